#include "dialogs/StartupDownload.h"

int RunStartupDownload(int mode) { return 0; }
