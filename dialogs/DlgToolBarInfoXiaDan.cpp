#include "dialogs/DlgToolBarInfoXiaDan.h"

#include "platform/controls/ControlConstants.h"

namespace {
constexpr plat::WParam kCmdTradingUserLogin = 2035;
}

bool CDlgToolBarInfoXiaDan::CancelTradingWindow()
{
    plat::Window* trading = GetTradingWindow();
    if (!trading) return false;
    plat::sendMessage(trading->id(), plat::WM_COMMAND, plat::IDCANCEL, 0);
    return true;
}

void CDlgToolBarInfoXiaDan::OnUserLogin()
{
    if (plat::Window* trading = GetTradingWindow()) plat::sendMessage(trading->id(), plat::WM_COMMAND, kCmdTradingUserLogin, 0);
}
