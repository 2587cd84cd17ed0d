// Command 27197 shows and hides the main frame's order-entry bar and keeps its state in the
// filter menu settings.
#include "app/AppTestSupport.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/commands/MenuCommandServices.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"
#include "platform/system/ExitProcess.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "common/settings/IniFile.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/MdiClient.h"
#include "platform/ui/EndRequest.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace OrderBarCommandTest_local {

class OrderBarCommandTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::setModalHook([](const plat::ModalRequest&) { return 1; });
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        frame.show(plat::SW_SHOWNORMAL);  // a bar is visible only in a shown frame
    }
    void TearDown() override
    {
        frame.destroy();
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
    std::string Shown() { return IniGetStringDef("选项", "是否显示交易框", "", GetFilterMenuCfgPath()); }
    CMainFrame frame;
    CKtChildFrame child;
};

TEST_F(OrderBarCommandTest, TwiceLeavesTheBarHiddenAndTheSettingZero)
{
    ASSERT_EQ(frame.FindBar(kBarTypeOrderEntry), nullptr);
    // The pages' area and the status strip before the bar came.
    auto pagesArea = [this] {
        plat::App::processEvents(0);
        return frame.mdiClient() ? frame.mdiClient()->windowRect() : plat::Rect{};
    };
    const plat::Rect before = pagesArea();
    child.Commands().OnToolCommand(27197);
    plat::ControlBar* bar = frame.FindBar(kBarTypeOrderEntry);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(Shown(), "1");
    EXPECT_LT(pagesArea().height(), before.height()) << "the bar takes its room below the pages";
    child.Commands().OnToolCommand(27197);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(pagesArea(), before) << "the hidden bar leaves no band behind";
    child.Commands().OnToolCommand(27197);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(Shown(), "1");
}

#if defined(ORVEX_STANDIN_EXCHANGE)
// The dialogs of the menu answer OK without showing.
struct OkDialogs : MenuCommandServices {
    int RunDialog(const std::string& dialogClass, plat::Window*) override
    {
        ran.push_back(dialogClass);
        return plat::IDOK;
    }
    std::vector<std::string> ran;
};

TEST_F(OrderBarCommandTest, TheBarsClientHearsTheMenuLoginAndTheMainFramesCloseAndItsCodesJoinThePages)
{
    ClearAllBourses();
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {{"A股", 0x1101, 2, 0}},
                                                    {{"浦发银行", 0x1101, "600000", 1000, 0},
                                                     {"华夏银行", 0x1101, "600015", 1000, 0}})),
              nullptr);
    const std::string exchange = (dir / "Exchange").string();
    std::filesystem::create_directories(exchange + "/Setting");
    std::filesystem::copy_file(ORVEX_STANDIN_EXCHANGE, exchange + "/exchange");
    {
        std::ofstream ini(exchange + "/Setting/Config.ini");
        ini << "[CodeList]\n600015=A,a,1\n";
    }
    child.Commands().OnToolCommand(27197);
    auto* bar = dynamic_cast<CDlgToolBarInfoXiaDan*>(frame.FindBar(kBarTypeOrderEntry));
    ASSERT_NE(bar, nullptr);
    const std::uint64_t end = plat::tickCount() + 10000;
    while (!bar->ClientWindow() && plat::tickCount() < end) plat::App::processEvents(10);
    ASSERT_TRUE(bar->ClientWindow().has_value()) << "the client did not announce itself";
    const int pid = int(bar->ClientWindow()->pid);

    // While the bar shows, its instruments join the pages' code lists.
    std::vector<StockUserInfo*> codes;
    AddOrderBarCodes(&codes);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]->key.codeText(), "600015");
    child.Commands().OnToolCommand(27197);
    codes.clear();
    AddOrderBarCodes(&codes);
    EXPECT_TRUE(codes.empty()) << "a hidden bar adds nothing";

    OkDialogs dialogs;
    SetMenuCommandServicesForTests(&dialogs);
    child.handleCommand(30077, 0, 0);
    SetMenuCommandServicesForTests(nullptr);
    EXPECT_EQ(dialogs.ran, std::vector<std::string>{"CPropertyPageLogin"});
    frame.CloseLinkedPrograms();
    std::string log;
    EXPECT_TRUE(plat::readFile(exchange + "/log.txt", log));
    EXPECT_EQ(log, "command 2035\ncommand 2\n");
    const std::uint64_t gone = plat::tickCount() + 5000;
    while (plat::isProcessAlive(pid) && plat::tickCount() < gone) plat::App::processEvents(20);
    if (plat::isProcessAlive(pid)) plat::endProcess(pid, 500);
    ClearAllBourses();
}

TEST_F(OrderBarCommandTest, ARequestToEndClosesTheBarsClientFirst)
{
    // As the terminal takes SIGTERM: the client is told before anything else of the end runs.
    const std::string exchange = (dir / "Exchange").string();
    std::filesystem::create_directories(exchange + "/Setting");
    std::filesystem::copy_file(ORVEX_STANDIN_EXCHANGE, exchange + "/exchange");
    child.Commands().OnToolCommand(27197);
    auto* bar = dynamic_cast<CDlgToolBarInfoXiaDan*>(frame.FindBar(kBarTypeOrderEntry));
    ASSERT_NE(bar, nullptr);
    const std::uint64_t end = plat::tickCount() + 10000;
    while (!bar->ClientWindow() && plat::tickCount() < end) plat::App::processEvents(10);
    ASSERT_TRUE(bar->ClientWindow().has_value()) << "the client did not announce itself";
    const int pid = int(bar->ClientWindow()->pid);

    std::atomic<int> exitCode{-1};
    plat::setExitProcessHookForTests([&](int code) { exitCode = code; });
    ASSERT_TRUE(plat::setEndRequestHandler([&] { frame.CloseTradingClient(); }, 50));
    ::raise(SIGTERM);
    const std::uint64_t gone = plat::tickCount() + 10000;
    while ((plat::isProcessAlive(pid) || exitCode < 0) && plat::tickCount() < gone) plat::App::processEvents(20);
    plat::setEndRequestHandler(nullptr, 0);
    plat::setExitProcessHookForTests(nullptr);
    EXPECT_FALSE(plat::isProcessAlive(pid)) << "the client outlived the request";
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    std::string log;
    EXPECT_TRUE(plat::readFile(exchange + "/log.txt", log));
    EXPECT_EQ(log, "command 2\n");
    if (plat::isProcessAlive(pid)) plat::endProcess(pid, 500);
}
#endif

} // namespace OrderBarCommandTest_local
