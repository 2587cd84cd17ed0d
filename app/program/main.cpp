// The terminal program: the crash report, the embedded browser, then the resources, the application
// object, its start-up and the message loop.
#include "app/CrashReporter.h"
#include "app/HaldenApp.h"
#include "app/ProgramState.h"
#include "app/mainframe/DamagedFileNoticeImpl.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "common/SharedUiResources.h"
#include "common/bindings/ProcessManager.h"
#include "common/resources/CommonResources.h"
#include "common/settings/KtConfigBase.h"
#include "controls/resources/ControlResources.h"
#include "quote/KtGridTable.h"
#include "platform/base/CacheFile.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "platform/ui/EndRequest.h"
#include "platform/web/Browser.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// For tests that start the program: ORVEX_QUIT_AFTER_MS=<ms> sends the exit command once
// that time has passed after start-up.
constexpr const char* kQuitAfterVariable = "ORVEX_QUIT_AFTER_MS";
constexpr std::uint32_t kQuitTimerId = 1;
// For checks that drive the running program: ORVEX_STATE_FILE=<path> keeps a picture of what
// the program shows in that file (app/ProgramState.h).
constexpr const char* kStateFileVariable = "ORVEX_STATE_FILE";
// For a measurement of the start without the state writer: ORVEX_PRICED_FILE=<path> gets
// "priced=1" once the first row of a quote table shows a price on the screen.
constexpr const char* kPricedFileVariable = "ORVEX_PRICED_FILE";
// Asked by the system to end, the program has this long for its orderly end; the trading
// client is told first, so what is cut short after it is only our own.
constexpr int kEndRequestBoundMs = 5000;

// The program closes itself: no close prompts, as other self-closing paths do.
void exitWithoutPrompts(CKtControlApp& app)
{
    g_bAskOnClose = false;
    app.OnAppExit();
}

// SIGTERM and the like: the trading client ends first, then the program the exit command's way
// (the other programs told, the state saved); before the main frame exists, or when its close
// stopped short, the program still ends.
void endOnRequest(CKtControlApp& app)
{
    if (auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWnd())) frame->CloseTradingClient();
    exitWithoutPrompts(app);
    ForceExitProcess(plat::currentProcessId());
}

class QuitTimer : public plat::Window {
public:
    explicit QuitTimer(CKtControlApp& app) : m_app(app) {}

protected:
    void onTimer(std::uint32_t timerId) override
    {
        killTimer(timerId);
        exitWithoutPrompts(m_app);
    }

private:
    CKtControlApp& m_app;
};

int quitAfterMs()
{
    const char* value = std::getenv(kQuitAfterVariable);
    if (!value || !*value) return -1;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    return (*end == 0 && ms >= 0 && ms < 3600000) ? int(ms) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    static CrashReporter crashReporter;  // before anything else, as static initialisation did
    // The browser engine has to be set up before the application object exists.
    plat::Browser::initBeforeApp();
    RegisterCommonResources();
    RegisterControlResources();
    RegisterAppResources();
    plat::App app(argc, argv);
    // Before the first settings file is read: a damaged one is named to the user, and a cut
    // Communication.ini is found for one.
    InstallDamagedFileNotice();
    CommIniFilePath();
    GetSharedUiResources();  // the controls' fonts and brushes, before any window

    CHaldenApp theApp(std::vector<std::string>(argv + 1, argv + argc));
    app.setIdleHandler([&theApp](long count) { return theApp.OnIdle(count); });
    app.setPreTranslateHook([&theApp](plat::Msg& msg) { return theApp.PreTranslateMessage(msg); });

    // Started before the start-up, so what its modal windows (the tip of the day) show is seen.
    std::unique_ptr<CProgramStateWriter> stateWriter;
    if (const char* path = std::getenv(kStateFileVariable); path && *path) {
        stateWriter = std::make_unique<CProgramStateWriter>(path);
        if (!stateWriter->Start()) stateWriter.reset();
    }
    if (const char* path = std::getenv(kPricedFileVariable); path && *path) {
        CKtGridTable::WhenFirstPricePainted([file = std::string(path)] {
            // Called inside the paint that drew it: once that paint is on the screen, ahead of
            // the work queued behind the paints (as the floor's zero timer runs).
            plat::App::postTask([file] { plat::writeCacheFileAtomic(file, "priced=1\n"); });
        });
    }
    plat::setEndRequestHandler([&theApp] { endOnRequest(theApp); }, kEndRequestBoundMs);
    if (!theApp.InitInstance()) return theApp.ExitInstance();

    QuitTimer quitTimer(theApp);
    if (const int ms = quitAfterMs(); ms >= 0) {
        quitTimer.createPopup(0, plat::Rect{0, 0, 1, 1}, plat::WS_POPUP);
        quitTimer.setTimer(kQuitTimerId, std::uint32_t(ms), true);
    }
    app.run();
    return theApp.ExitInstance();
}
