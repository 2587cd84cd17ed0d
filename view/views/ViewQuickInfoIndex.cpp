// The flash-news page.
#include "view/views/ViewQuickInfoIndex.h"

#include "view/PageFrame.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "info/news/ViewQuickinfo.h"
#include "platform/base/Archive.h"

CViewQuickInfoIndex::CViewQuickInfoIndex() = default;

CViewQuickInfoIndex::~CViewQuickInfoIndex()
{
    m_pQuickInfo.reset();
    destroy();
}

void CViewQuickInfoIndex::SetListDocument(std::unique_ptr<QuickInfoDocument> document)
{
    m_pDocument = std::move(document);
}

int CViewQuickInfoIndex::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    if (!m_pQuickInfo) m_pQuickInfo = CreateQuickInfoView(this, std::move(m_pDocument));
    if (m_pQuickInfo) m_pQuickInfo->show(plat::SW_SHOW);
    return 0;
}

void CViewQuickInfoIndex::onSize(std::uint32_t type, int cx, int cy)
{
    if (!m_pQuickInfo || !m_pQuickInfo->exists()) return;
    m_pQuickInfo->moveWindow(clientRect());
    m_pQuickInfo->invalidate();
}

void CViewQuickInfoIndex::onDraw(plat::Dc& dc)
{
    if (m_pQuickInfo && m_pQuickInfo->exists()) m_pQuickInfo->invalidate();
}

int CViewQuickInfoIndex::RefreshPage(int code, int arg)
{
    CViewCutPage::RefreshPage(code, arg);
    if (m_pQuickInfo && m_pQuickInfo->exists()) m_pQuickInfo->invalidate();
    return 1;
}

void CViewQuickInfoIndex::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    if (PageFrame* frame = GetPageFrame()) frame->ActivatePage(this, 1);
}

void CViewQuickInfoIndex::BuildContextMenu(std::uint32_t mode, int x, int y) { ShowQuickInfoContextMenu(*this, x, y); }

void CViewQuickInfoIndex::SerializeSubView(plat::Archive& ar) { SerializeNewsPaneName(ar, m_strName, m_nArchived); }

plat::LParam CViewQuickInfoIndex::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoModuleOperateMessage()) return OnInfoModuleOperate(w, l);
    return CViewCutPage::onMessage(msg, w, l);
}
