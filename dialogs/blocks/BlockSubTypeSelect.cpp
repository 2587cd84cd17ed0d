#include "dialogs/blocks/BlockSubTypeSelect.h"

#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "platform/controls/ControlConstants.h"

#include <vector>

namespace {

constexpr plat::DluRect kSubTypeSelectRect{0, 0, 227, 167};
constexpr plat::DluRect kSubTypeListRect{7, 7, 213, 132};
constexpr plat::DluRect kSubTypeOkRect{112, 146, 50, 14};
constexpr plat::DluRect kSubTypeCancelRect{170, 146, 50, 14};
constexpr const char* kSubTypeDefaultCaption = "板块类型选择";
constexpr const char* kSubTypeAllBlocks = "全部板块股";
constexpr int kSubTypeCategoryImage = 31;

plat::DialogTemplate SubTypeSelectTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CBlockSubTypeSelect::kDialogId;
    tpl.caption = kSubTypeDefaultCaption;
    tpl.rect = kSubTypeSelectRect;
    tpl.add(plat::DlgItemKind::ListView, CBlockSubTypeSelect::kListId, {}, kSubTypeListRect,
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | 0x00010000,
            plat::WS_EX_CLIENTEDGE);
    tpl.defPushButton("确定", plat::IDOK, kSubTypeOkRect);
    tpl.pushButton("取消", plat::IDCANCEL, kSubTypeCancelRect);
    return tpl;
}

} // namespace

CBlockSubTypeSelect::CBlockSubTypeSelect(plat::Window* parent, const std::string& caption)
    : COstBaseDialog(SubTypeSelectTemplate(), parent), m_strCaption(caption.empty() ? kSubTypeDefaultCaption : caption)
{
    bindControl(kListId, m_list);
}

bool CBlockSubTypeSelect::OnInitDialog()
{
    setText(m_strCaption);
    m_list.SetListType(16);
    m_list.insertColumn(0, {}, plat::LVCFMT_LEFT, m_list.clientRect().width() - 4);
    m_list.insertItem(0, kSubTypeAllBlocks, kSubTypeCategoryImage);
    std::vector<std::string> categories;
    if (CPublicData* settings = GetPublicData()) {
        settings->GetSectionKeys(nullptr, &categories, BlockDefPath());
        settings->GetSectionKeys(nullptr, &categories, UserBlockDefPath());
    }
    for (const std::string& c : categories) m_list.insertItem(m_list.getItemCount(), c, kSubTypeCategoryImage);
    SelectRow(m_list, 0);
    gotoDlgCtrl(&m_list);
    return false;
}

void CBlockSubTypeSelect::OnOK()
{
    const int row = m_list.getSelectionMark();
    if (row < 0) return;
    m_strChosen = m_list.getItemText(row, 0);
    COstBaseDialog::OnOK();
}

plat::LParam CBlockSubTypeSelect::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kListOwnerMessage && w == plat::WM_LBUTTONDBLCLK) {
        pressButton(plat::IDOK);
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}
