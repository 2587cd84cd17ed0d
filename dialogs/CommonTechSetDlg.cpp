#include "dialogs/CommonTechSetDlg.h"

#include "controls/OkCancelTemplate.h"
#include "platform/controls/ControlConstants.h"

namespace {
constexpr std::uint32_t kTechListStyle =
    plat::WS_VISIBLE | plat::WS_VSCROLL | plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS;
} // namespace

CCommonTechSetDlg::CCommonTechSetDlg() : COstBaseDialog(OkCancelTemplate("常用指标设置", 260, 180)) {}

bool CCommonTechSetDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_listLeft.create(kTechListStyle, plat::Rect{8, 8, 180, 220}, *this, kLeftListId);
    m_listRight.create(kTechListStyle, plat::Rect{200, 8, 372, 220}, *this, kRightListId);
    m_listLeft.SetMode(CKtDragListBox::kModeIndicators);
    m_listRight.SetMode(CKtDragListBox::kModeIndicators);
    return true;
}

void CCommonTechSetDlg::MoveSelectedEntry(plat::ListBox* source, const std::string&)
{
    if (source != &m_listLeft && source != &m_listRight) return;
    plat::ListBox& target = source == &m_listLeft ? static_cast<plat::ListBox&>(m_listRight) : m_listLeft;
    const int row = source->getCurSel();
    if (row < 0) return;
    const std::string text = source->getText(row);
    const std::uintptr_t data = source->getItemData(row);
    source->deleteString(row);
    const int at = target.addString(text);
    target.setItemData(at, data);
}
