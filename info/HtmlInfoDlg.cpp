#include "info/HtmlInfoDlg.h"

CHtmlInfoDlg::CHtmlInfoDlg(plat::Window* owner, CHtmlInfoDlg** cell, const std::string& page,
                           int sourceKind, int displayKind, std::uint32_t templateId, int flag)
    : m_ppCell(cell), m_strPage(page), m_nSourceKind(sourceKind), m_nDisplayKind(displayKind),
      m_nTemplateId(templateId)
{
    if (m_ppCell) *m_ppCell = this;
    if (!owner || !owner->exists()) return;
    if (createChild(*owner, plat::Rect{0, 0, 0, 0}, templateId)) GetHtmlView()->Navigate(m_strPage);
}

CHtmlInfoDlg::~CHtmlInfoDlg()
{
    destroy();
    if (m_ppCell && *m_ppCell == this) *m_ppCell = nullptr;
}

CKtHtmlView* CHtmlInfoDlg::GetHtmlView()
{
    if (!m_pView) m_pView = std::make_unique<CKtHtmlView>();
    return m_pView.get();
}

void CHtmlInfoDlg::onNcDestroy()
{
    if (m_ppCell && *m_ppCell == this) *m_ppCell = nullptr;
}
