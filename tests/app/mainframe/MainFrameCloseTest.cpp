#include "app/mainframe/MainFrame.h"

#include "app/AppTestSupport.h"
#include "app/HaldenApp.h"
#include "app/resources/AppResources.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgClose.h"
#include "dialogs/settings/DlgCloseNote.h"
#include "frame/NewsTicker.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/TrayArea.h"
#include "frame/requests/FormulaRequests.h"
#include "info/dialogs/NalStockYjbg.h"
#include "info/news/ScollNewsCtrl.h"
#include "platform/controls/ControlConstants.h"
#include "platform/system/ExitProcess.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/ModalHook.h"
#include "fixtures/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <map>

namespace MainFrameCloseTest_local {

// A window of another program as the close path meets it: it records the copy-data it gets.
class StandInWindow : public plat::Window {
public:
    std::vector<std::pair<std::intptr_t, std::size_t>> received;  // kind, bytes
    bool Create(const std::string& title)
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 10, 10};
        p.text = title;
        return create(p) && plat::Ipc::publish(id());
    }

protected:
    bool onCopyData(std::uint64_t, const plat::CopyData& data) override
    {
        received.push_back({data.kind, data.size});
        return true;
    }
};

class MainFrameCloseTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        // Windows published here are found only by this test: another program's window of the
        // same title (one an earlier test left) would be taken first.
        ASSERT_TRUE(runtime.isValid());
        ProgramDirTest::SetUp();
        exits.clear();
        plat::setExitProcessHookForTests([this](int code) { exits.push_back(code); });
        plat::setModalHook([this](const plat::ModalRequest& r) {
            dialogs.push_back(r.templateId);
            return answer;
        });
        CPublicData* data = GetPublicData();
        if (!data->LookupSetting(kOptionHideOnClose)) data->LoadSettings();
        for (std::int32_t option : {kOptionHideOnClose, kOptionAskOnClose}) {
            saved[option] = data->LookupSetting(option)->strValue;
            SetOption(option, "0");
        }
    }
    void TearDown() override
    {
        for (auto& [option, value] : saved) SetOption(option, value);
        plat::setModalHook(nullptr);
        plat::setExitProcessHookForTests(nullptr);
        g_bClosing = false;
        g_bAskOnClose = true;
        ProgramDirTest::TearDown();
    }
    static void SetOption(std::int32_t option, const std::string& value)
    {
        GetPublicData()->LookupSetting(option)->strValue = value;
    }
    std::vector<int> exits;
    std::vector<std::uint32_t> dialogs;
    int answer = plat::IDOK;
    std::map<std::int32_t, std::string> saved;
    testsupport::ScopedRuntimeFolder runtime;
};

} // namespace MainFrameCloseTest_local
using namespace MainFrameCloseTest_local;

TEST_F(MainFrameCloseTest, HideOptionOnlyHidesAndKeepsTheTrayIcon)
{
    SetOption(kOptionHideOnClose, "1");
    plat::setNotificationAreaForTests(true);
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    frame.send(plat::WM_CLOSE);
    EXPECT_TRUE(frame.exists());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(frame.GetTrayIcon().isAdded());
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(g_bClosing);
    frame.destroy();
    plat::setNotificationAreaForTests(std::nullopt);
}

// Without a notification area a hidden window could not be brought back: the close asks
// whether to exit instead, from the caption's close button as from WM_CLOSE.
TEST_F(MainFrameCloseTest, WithoutANotificationAreaTheHideOptionAsksToExit)
{
    SetOption(kOptionHideOnClose, "1");
    SetOption(kOptionAskOnClose, "1");
    plat::setNotificationAreaForTests(false);
    for (int answerGiven : {plat::IDCANCEL, plat::IDOK}) {
        answer = answerGiven;
        dialogs.clear();
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        frame.show(plat::SW_SHOW);
        frame.send(plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
        EXPECT_EQ(dialogs.size(), 1u) << answerGiven;
        if (answerGiven == plat::IDCANCEL) {
            EXPECT_TRUE(frame.exists());
            EXPECT_TRUE(frame.isVisible());  // neither hidden nor closed
            EXPECT_TRUE(exits.empty());
            frame.destroy();
        } else {
            EXPECT_FALSE(frame.exists());
            EXPECT_EQ(exits, std::vector<int>{0});
        }
    }
    plat::setNotificationAreaForTests(std::nullopt);
}

TEST_F(MainFrameCloseTest, ExitFromTheTraySkipsTheCloseNoteButAsks)
{
    CHaldenApp app({});
    app.SetProfileFile(Path("Setting/Brannock.ini"));
    apptest::WriteFile(dir / "Setting/Brannock.ini", "[关闭程序提示设置]\nNote=1\n");
    SetOption(kOptionHideOnClose, "1");
    SetOption(kOptionAskOnClose, "1");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));

    // Closing the window itself: the close note first, and cancelling it keeps everything.
    answer = plat::IDCANCEL;
    frame.send(plat::WM_CLOSE);
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{CDlgCloseNote::kDialogId});
    dialogs.clear();

    // From the tray: no close note, no hiding, the exit dialog; cancelled, nothing closes.
    frame.send(plat::WM_COMMAND, 30082, 0);
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{CDlgClose::kDialogId});
    EXPECT_TRUE(frame.exists());
    EXPECT_TRUE(frame.GetTrayIcon().isAdded());
    EXPECT_TRUE(exits.empty());
    dialogs.clear();

    answer = plat::IDOK;
    frame.send(plat::WM_COMMAND, 30082, 0);
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{CDlgClose::kDialogId});
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(g_bClosing);
    // The process did not end (the hook): the framework's close path destroyed the frame.
    EXPECT_FALSE(frame.exists());
}

TEST_F(MainFrameCloseTest, CloseTellsTheOtherProgramsSavesStateAndDeletesTemporaryFiles)
{
    StandInWindow browser, chat;
    ASSERT_TRUE(browser.Create(kSiblingBrowserTitle));
    ASSERT_TRUE(chat.Create("chat"));
    GetPublicData()->GetUserRights()->chatWindow =
        plat::RemoteWindow{plat::currentProcessId(), chat.id(), {}, {}}.handle();
    apptest::WriteFile(dir / "SelfFunSouces/a.tmp", "a");
    apptest::WriteFile(dir / "b.klg", "b");
    apptest::WriteFile(dir / "c.txt", "c");

    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.send(plat::WM_CLOSE);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(browser.received, (std::vector<std::pair<std::intptr_t, std::size_t>>{{1, 0}}));
    EXPECT_EQ(chat.received, (std::vector<std::pair<std::intptr_t, std::size_t>>{{1001, 0}}));
    EXPECT_EQ(GetPublicData()->GetUserRights()->chatWindow, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "SelfFunSouces/a.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.klg"));
    EXPECT_TRUE(std::filesystem::exists(dir / "c.txt"));
    EXPECT_GT(std::filesystem::file_size(dir / "Setting/Brannock.UIstate"), 0u);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_FALSE(frame.GetTrayIcon().isAdded());
    EXPECT_FALSE(frame.exists());
    browser.destroy();
    chat.destroy();
}

TEST_F(MainFrameCloseTest, AskOnCloseClearedShowsNoDialogs)
{
    SetOption(kOptionHideOnClose, "1");
    SetOption(kOptionAskOnClose, "1");
    g_bAskOnClose = false;
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.send(plat::WM_CLOSE);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(MainFrameCloseTest, TheResearchWindowsCloseBeforeTheProcessEnds)
{
    g_bAskOnClose = false;
    ASSERT_NE(GetResearchReportWindow(nullptr, true), nullptr);
    ASSERT_EQ(ResearchReportWindows().size(), 1u);
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.send(plat::WM_CLOSE);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(ResearchReportWindows().empty());
}

TEST_F(MainFrameCloseTest, FailingStateWriteLeavesTheOldFile)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    apptest::WriteFile(dir / "Setting/Brannock.UIstate", "old");
    // A file-size limit holds for every user, so the write fails even for root.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = before;
    tight.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool saved = frame.SaveBarState();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(apptest::ReadFile(dir / "Setting/Brannock.UIstate"), "old");
    EXPECT_TRUE(frame.SaveBarState());
    EXPECT_NE(apptest::ReadFile(dir / "Setting/Brannock.UIstate"), "old");
    frame.destroy();
}

// The main tool bar shown at the close is shown again by the next start; a damaged archive
// changes nothing and says so.
TEST_F(MainFrameCloseTest, TheBarsComeBackAsTheLastCloseLeftThem)
{
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        EXPECT_FALSE(frame.RestoreBarState()) << "no archive yet";
        EXPECT_EQ(frame.GetMainToolBarStrip(), nullptr);
        ASSERT_TRUE(frame.ToggleMainToolBar());
        ASSERT_NE(frame.GetMainToolBarStrip(), nullptr);
        ASSERT_TRUE(frame.isControlBarVisible(*frame.GetMainToolBarStrip()));
        ASSERT_TRUE(frame.SaveBarState());
        frame.destroy();
    }
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        EXPECT_TRUE(frame.RestoreBarState());
        plat::ControlBar* bar = frame.GetMainToolBarStrip();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(frame.isControlBarVisible(*bar));
        // Hidden at this close, hidden at the next start.
        ASSERT_TRUE(frame.ToggleMainToolBar());
        ASSERT_TRUE(frame.SaveBarState());
        frame.destroy();
    }
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        EXPECT_TRUE(frame.RestoreBarState());
        ASSERT_NE(frame.GetMainToolBarStrip(), nullptr);
        EXPECT_FALSE(frame.isControlBarVisible(*frame.GetMainToolBarStrip()));
        frame.destroy();
    }
    apptest::WriteFile(dir / "Setting/Brannock.UIstate", "not a state");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_FALSE(frame.RestoreBarState());
    frame.destroy();
}

// When the process does not end itself, the close path hides the frames' ticker with the frame.
TEST_F(MainFrameCloseTest, TheFallbackCloseHidesTheTicker)
{
    plat::Window host;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = plat::Rect{0, 0, 400, 30};
    ASSERT_TRUE(host.create(p));
    CScollNewsCtrl* ticker = CScollNewsCtrl::CreateNewsTicker(&host, 0, "", nullptr);
    ASSERT_NE(ticker, nullptr);
    GetCompileWindows().newsTicker = ticker->id();
    ASSERT_TRUE(ticker->isVisible());

    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.send(plat::WM_CLOSE);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(ticker->exists());
    EXPECT_FALSE(ticker->isVisible());
    ReleaseNewsTickers();
    CScollNewsCtrl::ReleaseShared();
    host.destroy();
}
