#include "dialogs/DlgNewBlock.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr plat::DluRect kNewBlockRect{0, 0, 200, 64};
constexpr plat::DluRect kNewBlockLabelRect{10, 12, 50, 12};
constexpr plat::DluRect kNewBlockEditRect{62, 10, 128, 14};
constexpr plat::DluRect kNewBlockOkRect{46, 40, 50, 14};
constexpr plat::DluRect kNewBlockCancelRect{104, 40, 50, 14};

plat::DialogTemplate NewBlockTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgNewBlock::kDialogId;
    tpl.caption = "新建板块";
    tpl.rect = kNewBlockRect;
    tpl.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "板块名称:", kNewBlockLabelRect);
    tpl.add(plat::DlgItemKind::Edit, CDlgNewBlock::kNameEditId, "", kNewBlockEditRect);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kNewBlockOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kNewBlockCancelRect);
    return tpl;
}

} // namespace

CDlgNewBlock::CDlgNewBlock(plat::Window* parent) : plat::Dialog(NewBlockTemplate(), parent) {}

void CDlgNewBlock::onOK()
{
    m_strName = getDlgItemText(kNameEditId);
    plat::Dialog::onOK();
}
