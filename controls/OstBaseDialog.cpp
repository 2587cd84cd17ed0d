#include "controls/OstBaseDialog.h"

COstBaseDialog::COstBaseDialog(plat::DialogTemplate tpl, plat::Window* parent) : plat::Dialog(std::move(tpl), parent) {}

COstBaseDialog::~COstBaseDialog() = default;

void COstBaseDialog::ShowWindowEx(bool visible)
{
    if (!exists())
        return;
    if (visible) {
        show(plat::SW_SHOW);
        bringToTop();
    } else {
        show(plat::SW_HIDE);
    }
}

bool COstBaseDialog::onInitDialog()
{
    const bool focusFirst = plat::Dialog::onInitDialog();
    return OnInitDialog() && focusFirst;
}

void COstBaseDialog::onOK()
{
    if (!updateData(true))
        return;
    OnOK();
}

void COstBaseDialog::onCancel() { OnCancel(); }

bool COstBaseDialog::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_F1)
        return true;
    return plat::Dialog::preTranslateMessage(msg);
}
