#include "dialogs/StartupDownload.h"

#include "chart/right/DownloadLaunchers.h"

int RunStartupDownload(int mode)
{
    if (mode == 1) DownloadWindowCommand(1);
    return 0;
}
