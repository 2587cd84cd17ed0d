#include "dialogs/StartupDownload.h"

#include "dialogs/operator/DownloadLaunchers.h"
#include "common/RunLog.h"
#include "dialogs/operator/DataDownloadTempl.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"

#include <memory>

namespace {

constexpr std::uint16_t kStartupServerKind = 1;
constexpr std::uint16_t kShanghaiExchange = 0x1100;
constexpr std::uint16_t kShenzhenExchange = 0x1200;

int& lastStartupRun()
{
    static int result = 0;
    return result;
}

// The start-up's link while its day bars still come after the run.
std::unique_ptr<CDataDownloadTempl>& dayBarLink()
{
    static std::unique_ptr<CDataDownloadTempl> link;
    return link;
}

} // namespace

int LastStartupDownload() { return lastStartupRun(); }

bool StartupDayBarsComing() { return dayBarLink() && dayBarLink()->DayBarsComing(); }

bool StartupDayBarsAsked() { return dayBarLink() && dayBarLink()->DayBarsAsked(); }

void EndStartupDayBars() { dayBarLink().reset(); }

int RunStartupDownload(int mode)
{
    if (mode == 1) DownloadWindowCommand(1);
    if (mode != -1) return 0;
    // Without a server to ask, nothing would ever end the hidden run.
    if (!CDataDownloadTempl::HasConfiguredServer(kStartupServerKind)) {
        WriteRunLog("start-up download: the communication settings name no quote server");
        return lastStartupRun() = plat::IDCANCEL;
    }
    auto link = std::make_unique<CDataDownloadTempl>(nullptr, 0, kStartupServerKind, 0);
    // The start wiped the store: the exchanges' day bars come after the markets, so screenings,
    // reports and back-tests find every instrument's history, not only the charts opened. The
    // first page does not wait for them.
    link->SetDayBarMarkets({kShanghaiExchange, kShenzhenExchange});
    link->SetDayBarsAfterFirstPage(true);
    CDataDownloadTempl* const running = link.get();
    const int result = link->RunUntilMarkets([running] {
        // Not inside the link's own handler: it goes once that has returned.
        plat::App::postTask([running] {
            if (dayBarLink().get() == running) dayBarLink().reset();
        });
    });
    if (link->DayBarsComing()) dayBarLink() = std::move(link);
    return lastStartupRun() = result;
}
