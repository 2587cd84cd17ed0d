#include "dialogs/DlgToolBarInfoXiaDan.h"

#include "platform/controls/ControlConstants.h"

bool CDlgToolBarInfoXiaDan::CancelTradingWindow()
{
    plat::Window* trading = GetTradingWindow();
    if (!trading) return false;
    plat::sendMessage(trading->id(), plat::WM_COMMAND, plat::IDCANCEL, 0);
    return true;
}
