#include "dialogs/StartupDownload.h"

#include "dialogs/operator/DownloadLaunchers.h"
#include "common/RunLog.h"
#include "dialogs/operator/DataDownloadTempl.h"
#include "platform/controls/ControlConstants.h"

namespace {

constexpr std::uint16_t kStartupServerKind = 1;
constexpr std::uint16_t kShanghaiExchange = 0x1100;
constexpr std::uint16_t kShenzhenExchange = 0x1200;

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
    if (!CDataDownloadTempl::HasConfiguredServer(kStartupServerKind)) {
        WriteRunLog("start-up download: the communication settings name no quote server");
        return lastStartupRun() = plat::IDCANCEL;
    }
    CDataDownloadTempl link(nullptr, 0, kStartupServerKind, 0);
    // The start wiped the store: the exchanges' day bars come with the markets, so screenings,
    // reports and back-tests find every instrument's history, not only the charts opened.
    link.SetDayBarMarkets({kShanghaiExchange, kShenzhenExchange});
    return lastStartupRun() = link.DoModal();
}
