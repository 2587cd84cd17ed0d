#include "app/HaldenApp.h"

#include "AppTestSupport.h"
#include "common/settings/PublicData.h"
#include "dialogs/accounts/DlgLogin.h"
#include "view/core/PageRegistry.h"
#include "platform/system/ExitProcess.h"

#include <gtest/gtest.h>

#include <thread>

using apptest::ProgramDirTest;

namespace {

struct SwitchCase {
    std::vector<std::string> args;
    int autoConnect;
    int supper;
};

} // namespace

TEST(HaldenAppSwitches, OnlyTheFirstSwitchCountsAndNeedsItsMark)
{
    const SwitchCase cases[] = {
        {{"-StartAutoConnect", "/SUPPER"}, 1, 0},
        {{"/SUPPER", "-StartAutoConnect"}, 0, 1},
        {{"StartAutoConnect"}, 0, 0},
        {{"page.qte", "/startautoconnect"}, 1, 0},
        {{"-Other", "-StartAutoConnect"}, 0, 0},
        {{}, 0, 0},
    };
    for (const SwitchCase& c : cases) {
        ResetStartupFlagsForTests();
        CHaldenApp::EvaluateFirstSwitch(CHaldenApp::CollectSwitches(c.args));
        const std::string name = c.args.empty() ? "<none>" : c.args.front();
        EXPECT_EQ(GetAutoConnectFlag(), c.autoConnect) << name;
        EXPECT_EQ(GetSupperFlag(), c.supper) << name;
    }
    ResetStartupFlagsForTests();
    EXPECT_EQ(CHaldenApp::CollectSwitches({"-a", "b", "/c"}), (std::vector<std::string>{"a", "c"}));
}

TEST(HaldenAppSwitches, UpdateCommandLineInAnyCaseSkipsTheCheckAndMeansNewFile)
{
    EXPECT_TRUE(CHaldenApp::IsUpdateCommandLine({"uPDate"}));
    EXPECT_TRUE(CHaldenApp::IsUpdateCommandLine({"UPDATE"}));
    EXPECT_FALSE(CHaldenApp::IsUpdateCommandLine({}));
    EXPECT_FALSE(CHaldenApp::IsUpdateCommandLine({"Update", "x"}));
    EXPECT_FALSE(CHaldenApp::IsUpdateCommandLine({"-Update"}));

    EXPECT_EQ(CHaldenApp::MakeShellCommand({"uPDate"}).m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_EQ(CHaldenApp::MakeShellCommand({}).m_nShellCommand, CCommandLineInfo::FileNew);
    const CCommandLineInfo open = CHaldenApp::MakeShellCommand({"page.qte"});
    EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(open.m_strFileName, "page.qte");
    const CCommandLineInfo embedded = CHaldenApp::MakeShellCommand({"-Embedding"});
    EXPECT_EQ(embedded.m_nShellCommand, CCommandLineInfo::FileNothing);
    EXPECT_FALSE(embedded.m_bShowSplash);
}

struct ExRightsCase {
    const char* stored;  // null: no value
    bool bitA, bitB;
};

class HaldenAppTest : public ProgramDirTest {};

TEST_F(HaldenAppTest, ExRightsModeSetsTheOptionBits)
{
    const ExRightsCase cases[] = {
        {"-1", true, false}, {"1", true, true}, {"2", false, false}, {"0", false, false},
        {nullptr, false, false},
    };
    for (const ExRightsCase& c : cases) {
        CKtControlApp app;
        if (c.stored) app.WriteProfileString(kExRightsSection, kExRightsKey, c.stored);
        CPublicData* data = GetPublicData();
        data->SetOptions(kExRightsBitA | kExRightsBitB | kExRightsBitClear, 0);
        ASSERT_TRUE(app.InitInstance());
        const std::string name = c.stored ? c.stored : "<missing>";
        EXPECT_EQ(data->HasOptions(kExRightsBitA, 0), c.bitA) << name;
        EXPECT_EQ(data->HasOptions(kExRightsBitB, 0), c.bitB) << name;
        EXPECT_FALSE(data->HasOptions(kExRightsBitClear, 0)) << name;
        EXPECT_EQ(app.GetProfileFile(), Path("Setting/Brannock.ini"));
        EXPECT_EQ(app.m_strStateFile, Path("Setting/Brannock.UIstate"));
        EXPECT_EQ(app.m_strStateProfile, "Brannock");
        app.DeleteProfileValue(kExRightsSection, kExRightsKey);
    }
}

TEST_F(HaldenAppTest, BaseShutDownWritesMinusOneAndTheAppEndsItsProcessWithZero)
{
    {
        CKtControlApp app;
        app.SetAppObject(3, std::make_unique<CKtAppObject>());
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(app.GetAppObject(3), nullptr);
        EXPECT_EQ(app.GetProfileInt(kExRightsSection, kExRightsKey, 0), -1);
    }
    EXPECT_EXIT(
        {
            CHaldenApp app({});
            app.ExitInstance();
            std::exit(5);  // only when the own process did not end
        },
        ::testing::ExitedWithCode(0), "");

    // With self-termination hooked the base's shut-down runs after it.
    int ended = -1;
    plat::setExitProcessHookForTests([&](int code) { ended = code; });
    {
        CHaldenApp app({});
        app.WriteProfileInt(kExRightsSection, kExRightsKey, 1);
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(app.GetProfileInt(kExRightsSection, kExRightsKey, 0), -1);
    }
    plat::setExitProcessHookForTests(nullptr);
    EXPECT_EQ(ended, 0);
}

TEST_F(HaldenAppTest, ConfigurationFileIsCommunicationIni)
{
    CHaldenApp app({});
    EXPECT_NE(app.GetFileName().find("Setting/Communication.ini"), std::string::npos);
}

TEST_F(HaldenAppTest, ThreadMessagesDriveTheConnectingWindow)
{
    CHaldenApp app({});
    ASSERT_TRUE(app.CreateMessageWindow());
    CDlgLogin& login = GetLoginDialog();
    login.destroy();
    ASSERT_TRUE(login.Create());
    const int ready = login.GetShowCount();
    EXPECT_GE(ready, 1);

    std::thread worker([] {
        PostAppMessage(kMsgShowLogin);
        PostAppMessage(kMsgLoginStatus, 0, "服务器连接成功");
    });
    worker.join();
    plat::App::processEvents(50);
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(login.GetStatusText(), "服务器连接成功");

    EXPECT_TRUE(PostAppMessage(kMsgHideLogin));
    plat::App::processEvents(50);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.GetShowCount(), ready + 1);

    // A closed window is made again when it is asked for.
    login.destroy();
    EXPECT_TRUE(PostAppMessage(kMsgLoginStatus, 0, "ignored"));
    plat::App::processEvents(50);
    EXPECT_FALSE(login.exists());
    EXPECT_TRUE(PostAppMessage(kMsgShowLogin));
    plat::App::processEvents(50);
    EXPECT_TRUE(login.exists());
    EXPECT_TRUE(login.isVisible());
    login.destroy();
}

// Page files name the view that fills a page; after start-up's registrations every view class of
// the page framework's map but the one without an implementation is made by its name.
TEST(HaldenAppClasses, EveryPageViewClassIsMadeByName)
{
    CHaldenApp::RegisterClasses();
    const char* const names[] = {"CViewQuote", "CViewReport", "CViewMulti", "CViewMenuPage", "CViewInfo",
                                 "CViewSpecial", "CViewDetail", "CViewReportAnalysis", "CViewSearch",
                                 "CKtSplitViewBase", "CViewRight", "CViewInfoIndex", "CViewQuickInfoIndex",
                                 "CViewUserDefIndex", "CViewSuspensionPage", "CViewTopPage", "CViewSortReport",
                                 "CViewBlockSortReport", "CViewExternExePage"};
    for (const char* name : names) {
        const PageViewClass* entry = FindViewClass(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_NE(CreatePageView(entry), nullptr) << name;
    }
    EXPECT_EQ(CreatePageView(FindViewClass("CViewFinanceAnalysis")), nullptr);
}
