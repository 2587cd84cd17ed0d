#include "dialogs/DlgFinanceData.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr plat::DluRect kFinanceDataRect{0, 0, 300, 200};
constexpr plat::DluRect kFinanceDataOkRect{124, 178, 50, 14};

plat::DialogTemplate FinanceDataTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgFinanceData::kDialogId;
    tpl.caption = "财务数据";
    tpl.rect = kFinanceDataRect;
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kFinanceDataOkRect, plat::BS_DEFPUSHBUTTON);
    return tpl;
}

} // namespace

CDlgFinanceData::CDlgFinanceData(plat::Window* parent) : plat::Dialog(FinanceDataTemplate(), parent) {}
