#include "updater/UpvaneApp.h"

#include "updater/UpvaneDlg.h"

#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"

bool CUpvaneApp::InitInstance()
{
    m_instance = std::make_unique<plat::SingleInstance>(kUpvaneInstanceName);
    // Another updater runs (or the lock can't be had): this one ends at once, without a window.
    if (!m_instance->acquired()) return false;
    // No administrator rights here: the program folder must be writable by this user.
    plat::setDefaultMessageBoxCaption("Orvex更新");
    CUpvaneDlg dlg;
    dlg.doModal();
    return false;
}
