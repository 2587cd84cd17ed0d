#include "dialogs/StartupDownload.h"

#include "chart/right/DownloadLaunchers.h"
#include "dialogs/operator/DataDownloadTempl.h"
#include "platform/controls/ControlConstants.h"

namespace {

constexpr std::uint16_t kStartupServerKind = 1;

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
    // Without a server to ask, nothing would ever end the hidden run.
    if (!CDataDownloadTempl::HasConfiguredServer(kStartupServerKind)) return lastStartupRun() = plat::IDCANCEL;
    CDataDownloadTempl link(nullptr, 0, kStartupServerKind, 0);
    return lastStartupRun() = link.DoModal();
}
