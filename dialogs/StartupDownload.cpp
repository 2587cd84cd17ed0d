#include "dialogs/StartupDownload.h"

#include "chart/right/DownloadLaunchers.h"

namespace {

int& lastStartupRun()
{
    static int result = 0;
    return result;
}

} // namespace

int LastStartupDownload() { return lastStartupRun(); }

int RunStartupDownload(int mode)
{
    if (mode == 1) DownloadWindowCommand(1);
    if (mode != -1) return 0;
    // The hidden initialisation link is not run at start: while it ran, a K-line page opened
    // before its initialisation came stayed without bars on a loaded machine.
    return 0;
}
