#include "app/mainframe/MainFrame.h"

#include "app/AppTestSupport.h"
#include "app/bars/DlgToolBarMain.h"
#include "app/resources/AppResources.h"
#include "controls/OstToolBarBase.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "dialogs/DialogFloat.h"
#include "view/ViewUserDefIndex.h"
#include "dialogs/DlgMini.h"
#include "platform/frame/HotKey.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/system/Library.h"
#include "platform/ui/TestSupport.h"

#include "platform/paint/Screen.h"
#include "platform/frame/ToolBarCtrl.h"

#include <gtest/gtest.h>

#include <map>

namespace MainFrameTimersTest_local {

// Options set for one test and put back after it.
class OptionScope {
public:
    ~OptionScope()
    {
        for (auto& [option, value] : m_saved)
            if (OstSettingProperty* p = GetPublicData()->LookupSetting(option)) p->strValue = value;
    }
    void Set(std::int32_t option, const std::string& value)
    {
        CPublicData* data = GetPublicData();
        if (!data->LookupSetting(option)) data->LoadSettings();
        OstSettingProperty* p = data->LookupSetting(option);
        ASSERT_NE(p, nullptr);
        m_saved.emplace(option, p->strValue);
        p->strValue = value;
    }

private:
    std::map<std::int32_t, std::string> m_saved;
};

class MainFrameTimersTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
        ResetStartTimerForTests();
        CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON);
        ASSERT_TRUE(fake.load(ORVEX_FAKE_QUILLON));
        fake.resolveFunction<void()>("FakeQuillonReset")();
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        ProgramDirTest::TearDown();
    }
    int ExpressCount() { return fake.resolveFunction<int()>("FakeQuillonExpressCount")(); }
    ExpressRequest LastExpress()
    {
        ExpressRequest request;
        int code = -1;
        fake.resolveFunction<bool(int*, ExpressRequest*, KeyboardLookupRecord*)>(
            "FakeQuillonLastExpress")(&code, &request, nullptr);
        return request;
    }
    // A visible window that takes injected keys, so hot keys work while the frame is hidden.
    bool CreateProbe(plat::Window& probe)
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{0, 0, 50, 50};
        if (!probe.create(p)) return false;
        probe.setFocus();
        return true;
    }
    plat::Library fake;
};

} // namespace MainFrameTimersTest_local
using namespace MainFrameTimersTest_local;

TEST_F(MainFrameTimersTest, AutoAlertGoesOutOnceAboutSixtyOneSecondsAfterTheFirstFrame)
{
    apptest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[选项]\n自动启动预警=1\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    plat::test::advanceSimulatedTime(60999);
    EXPECT_EQ(ExpressCount(), 0);
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(ExpressCount(), 1);
    const ExpressRequest request = LastExpress();
    EXPECT_EQ(request.kind, kExpressAutoAlert);
    EXPECT_EQ(request.reserved[0], static_cast<std::intptr_t>(frame.id()));
    EXPECT_EQ(request.reserved[2], 3);
    EXPECT_EQ(request.value, 0);
    plat::test::advanceSimulatedTime(10 * 60000);
    EXPECT_EQ(ExpressCount(), 1);
    frame.destroy();
}

TEST_F(MainFrameTimersTest, ScreeningToo_AndNothingWithoutTheSettings)
{
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        plat::test::advanceSimulatedTime(120000);
        EXPECT_EQ(ExpressCount(), 0);
        frame.destroy();
    }
    ResetStartTimerForTests();
    apptest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[选项]\n自动启动预警=0\n自动启动选股=2\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    plat::test::advanceSimulatedTime(61000);
    ASSERT_EQ(ExpressCount(), 1);
    EXPECT_EQ(LastExpress().kind, kExpressAutoScreen);
    frame.destroy();
}

TEST_F(MainFrameTimersTest, BossKeyOptionChoosesTheModifier)
{
    struct Case {
        const char* name;
        const char* value;  // option 0x6674, or null for none
        std::uint32_t modifiers;
    };
    const Case cases[] = {
        {"plain F11 means Ctrl+F11", "122", plat::MOD_CONTROL},
        {"F11 with the Alt flag", "262266", plat::MOD_ALT},  // 0x4007A
        {"Shift and Ctrl flags", "196730", plat::MOD_SHIFT | plat::MOD_CONTROL},  // 0x3007A
    };
    for (const Case& c : cases) {
        OptionScope options;
        options.Set(kOptionBossKey, c.value);
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) << c.name;
        ASSERT_FALSE(frame.HasGlobalHotKeys()) << c.name;  // offscreen: in-app keys
        plat::Window probe;
        ASSERT_TRUE(CreateProbe(probe));
        // The combination is the frame's now; another window can't have it.
        EXPECT_EQ(plat::registerHotKey(probe.id(), 1, c.modifiers, plat::VK_F11), plat::HotKeyResult::InUse)
            << c.name;
        const std::uint32_t other = c.modifiers == plat::MOD_CONTROL ? plat::MOD_ALT : plat::MOD_CONTROL;
        EXPECT_EQ(plat::registerHotKey(probe.id(), 2, other, plat::VK_F11), plat::HotKeyResult::Ok) << c.name;
        EXPECT_EQ(plat::registerHotKey(probe.id(), 3, plat::MOD_CONTROL | plat::MOD_ALT | plat::MOD_SHIFT,
                                       plat::VK_F9),
                  plat::HotKeyResult::InUse)
            << c.name;
        probe.destroy();
        frame.destroy();
    }
}

TEST_F(MainFrameTimersTest, BossKeyTwiceHidesAndShowsNotTopmost)
{
    OptionScope options;
    options.Set(kOptionBossKey, "262266");  // Alt+F11
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    plat::Window probe;
    ASSERT_TRUE(CreateProbe(probe));
    plat::test::injectKeyStroke(probe, plat::VK_F11, plat::MK_CONTROL);  // not the key now
    plat::App::processEvents(0);
    EXPECT_TRUE(frame.isVisible());
    plat::test::injectKeyStroke(probe, plat::VK_F11, plat::test::kAltKey);
    plat::App::processEvents(0);
    EXPECT_FALSE(frame.isVisible());
    plat::test::injectKeyStroke(probe, plat::VK_F11, plat::test::kAltKey);
    plat::App::processEvents(0);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.isTopMost());

    // Ctrl+Alt+Shift+F9 twice: topmost, then not.
    frame.OnHotKey(kHotKeyTopMost);
    EXPECT_TRUE(frame.isTopMost());
    frame.OnHotKey(kHotKeyTopMost);
    EXPECT_FALSE(frame.isTopMost());
    EXPECT_EQ(frame.OnHotKey(kHotKeyReservedHome), 0);
    probe.destroy();
    frame.destroy();
}

TEST_F(MainFrameTimersTest, DataTipSettingsFromTheOptions)
{
    OptionScope options;
    options.Set(kOptionTipMaxLines, "12");
    options.Set(kOptionTipPeriod, "0");
    CKtDataTip::SetTimerPeriod(800);
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_EQ(CKtDataTip::GetMaxLineCount(), 12);
    EXPECT_EQ(CKtDataTip::GetTimerPeriod(), 800u);  // 0 leaves it
    options.Set(kOptionTipPeriod, "1500");
    frame.ApplySystemOptions();
    EXPECT_EQ(CKtDataTip::GetTimerPeriod(), 1500u);
    CKtDataTip::SetMaxLineCount(kTipMaxLines);
    CKtDataTip::SetTimerPeriod(kTipShowDelayMs);
    frame.destroy();
}

TEST_F(MainFrameTimersTest, TrayClickRestoresAndTheMenuIsTheIcons)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_MINIMIZE);
    frame.send(kTrayCallbackMessage, kIdiProgramIcon, plat::WM_LBUTTONUP);
    EXPECT_FALSE(frame.isIconic());
    EXPECT_TRUE(frame.isVisible());
    frame.show(plat::SW_HIDE);
    frame.send(kTrayCallbackMessage, kIdiProgramIcon, plat::WM_MOUSEMOVE);
    EXPECT_FALSE(frame.isVisible());
    frame.send(kTrayCallbackMessage, kIdiProgramIcon, plat::WM_LBUTTONDBLCLK);
    EXPECT_TRUE(frame.isVisible());
    frame.destroy();
}

TEST_F(MainFrameTimersTest, MinimisingBringsBackTheFloatingWindowsMarkedToStay)
{
    // Items 0 and 1 have made windows, kept open and closed by the user; item 2 never made one.
    std::vector<UserItemData>& items = FloatItemList();
    items.resize(3);
    for (int i = 0; i < 3; ++i) {
        items[i].floatWnd = std::make_unique<CDialogFloat>();
        items[i].floatWnd->m_nIndex = i;
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(items[i].floatWnd->CreateFloat());
        items[i].floatWnd->m_bCreated = true;
    }
    items[0].floatWnd->m_bOpen = true;
    CDlgMini mini;
    ASSERT_TRUE(mini.Create());
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    // The tray's mini-window command shows it and marks it to stay.
    frame.send(plat::WM_COMMAND, 30083, 0);
    EXPECT_TRUE(mini.isVisible());
    EXPECT_TRUE(mini.m_bStayShown);
    mini.show(plat::SW_HIDE);
    frame.send(plat::WM_SIZE, plat::SIZE_MINIMIZED, 0);
    EXPECT_TRUE(items[0].floatWnd->isVisible());
    EXPECT_FALSE(items[1].floatWnd->isVisible());
    EXPECT_FALSE(items[2].floatWnd->exists());
    EXPECT_TRUE(mini.isVisible());
    items.clear();
    frame.destroy();
}

TEST_F(MainFrameTimersTest, ADrawingBarWiderThanTheRoomBesideTheRightEdgeStaysOnTheScreen)
{
    const plat::Rect screen = plat::workArea();
    ASSERT_GT(screen.width(), 400);
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.moveWindow(plat::Rect{screen.left, screen.top, screen.right, screen.bottom});
    frame.show(plat::SW_SHOW);
    ASSERT_TRUE(frame.ToggleDrawToolBar());
    plat::ToolBarCtrl* bar = frame.GetDrawToolBar();
    ASSERT_NE(bar, nullptr);
    // Nine tools a row are wider than the 200 pixels the bar opens left of the edge.
    ASSERT_GT(bar->windowRect().width(), 200);
    EXPECT_LE(bar->windowRect().right, screen.right);
    EXPECT_GE(bar->windowRect().left, screen.left);
    const plat::Rect last = bar->itemRect(bar->buttonCount() - 1);
    EXPECT_LE(bar->clientToScreen(plat::Point{last.right, last.bottom}).x, screen.right);
    frame.destroy();
}

// The floating drawing bar opens as high as its three rows of tools, at the first show and
// again after hiding (it opened a title row higher, an empty band under the tools, until the
// next layout of the frame).
TEST_F(MainFrameTimersTest, TheDrawingBarOpensAsHighAsItsRowsOfTools)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    for (const char* round : {"first show", "shown again"}) {
        ASSERT_TRUE(frame.ToggleDrawToolBar());
        plat::ToolBarCtrl* bar = frame.GetDrawToolBar();
        ASSERT_NE(bar, nullptr);
        const plat::Rect last = bar->itemRect(bar->buttonCount() - 1);
        const int opened = bar->windowRect().height();
        EXPECT_EQ(opened, bar->clientToScreen(plat::Point{0, last.bottom}).y - bar->windowRect().top) << round;
        frame.recalcLayout();
        EXPECT_EQ(bar->windowRect().height(), opened) << round << ": the frame's layout gives it another height";
        ASSERT_TRUE(frame.ToggleDrawToolBar());
    }
    frame.destroy();
}

// The drawing bar goes with the chart: leaving the chart hides it, coming back shows it where it
// was; a bar the user hid stays hidden, and one opened without a chart stays until a chart is left.
TEST_F(MainFrameTimersTest, TheDrawingBarHidesWhenTheChartIsLeftAndComesBackWithIt)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    frame.FollowChartWithDrawToolBar(true);
    ASSERT_TRUE(frame.ToggleDrawToolBar());
    plat::ToolBarCtrl* bar = frame.GetDrawToolBar();
    ASSERT_NE(bar, nullptr);
    const plat::Rect shown = bar->windowRect();
    const auto visible = [&] { return frame.isControlBarVisible(*bar); };
    frame.FollowChartWithDrawToolBar(false);
    EXPECT_FALSE(visible()) << "over the quote table";
    frame.FollowChartWithDrawToolBar(false);
    EXPECT_FALSE(visible());
    frame.FollowChartWithDrawToolBar(true);
    EXPECT_TRUE(visible()) << "back on the chart";
    EXPECT_EQ(bar->windowRect(), shown);
    // Hidden by the user (Ctrl+X) on the chart: a chart shown again does not bring it back.
    ASSERT_TRUE(frame.ToggleDrawToolBar());
    frame.FollowChartWithDrawToolBar(false);
    frame.FollowChartWithDrawToolBar(true);
    EXPECT_FALSE(visible());
    // Opened away from a chart: it shows until a chart is left, the next one brings it back.
    frame.FollowChartWithDrawToolBar(false);
    ASSERT_TRUE(frame.ToggleDrawToolBar());
    EXPECT_TRUE(visible());
    frame.FollowChartWithDrawToolBar(true);
    EXPECT_TRUE(visible());
    frame.FollowChartWithDrawToolBar(false);
    EXPECT_FALSE(visible());
    // Hidden with the chart, Ctrl+X on the table shows it (the user asks for it).
    ASSERT_TRUE(frame.ToggleDrawToolBar());
    EXPECT_TRUE(visible());
    frame.destroy();
}

TEST_F(MainFrameTimersTest, DrawingBarOpensBesideTheTopRightAndThenWhereItWasLeft)
{
    plat::Point first{};
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        // Room on the screen beside the frame for the whole bar (it stays on the screen).
        const plat::Rect screen = plat::workArea();
        frame.moveWindow(plat::Rect{screen.left + 50, screen.top + 40, screen.right - 100, screen.bottom - 40});
        frame.show(plat::SW_SHOW);
        ASSERT_TRUE(frame.ToggleDrawToolBar());
        plat::ToolBarCtrl* bar = frame.GetDrawToolBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(frame.isControlBarVisible(*bar));
        EXPECT_TRUE(bar->isFloating());
        const plat::Rect frameRect = frame.windowRect();
        const plat::Rect placed = bar->windowRect();
        first = {placed.left, placed.top};
        // Where it landed, less the offset written for the next time.
        const std::string ini = Path("Setting/UserSeting/UserSeting.ini");
        const int dx = IniGetIntDef("画图工具工具", "Point_Offset.x", -99, ini);
        const int dy = IniGetIntDef("画图工具工具", "Point_Offset.y", -99, ini);
        EXPECT_EQ(placed.left - dx, frameRect.right - 200);
        EXPECT_EQ(placed.top - dy, frameRect.top + 50);

        frame.floatControlBar(*bar, plat::Point{300, 320});
        const plat::Rect moved = bar->windowRect();
        first = {moved.left, moved.top};
        ASSERT_TRUE(frame.ToggleDrawToolBar());  // hidden again
        EXPECT_FALSE(frame.isControlBarVisible(*bar));
        ASSERT_TRUE(frame.ToggleDrawToolBar());
        frame.floatControlBar(*bar, plat::Point{300, 320});
        frame.SaveDrawToolBarPos();
        frame.destroy();
    }
    CMainFrame again;
    ASSERT_TRUE(again.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    again.show(plat::SW_SHOW);
    ASSERT_TRUE(again.ToggleDrawToolBar());
    const plat::Rect restored = again.GetDrawToolBar()->windowRect();
    EXPECT_EQ(restored.left, first.x);
    EXPECT_EQ(restored.top, first.y);
    again.destroy();
}

// 主工具条: the strip of the eleven chart commands, made at the first toggle and docked at the
// left; each toggle turns it over and the menu's check follows.
TEST_F(MainFrameTimersTest, TheMainToolBarStripShowsAtTheLeftAndTogglesWithItsCommands)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    EXPECT_EQ(frame.GetMainToolBarStrip(), nullptr);
    ASSERT_TRUE(frame.ToggleMainToolBar());
    plat::ControlBar* strip = frame.GetMainToolBarStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(frame.isControlBarVisible(*strip));
    EXPECT_EQ(strip->dockSide(), plat::DockSide::Left);
    auto* main = dynamic_cast<CDlgToolBarMain*>(strip);
    ASSERT_TRUE(main && main->GetToolBar());
    EXPECT_EQ(main->GetToolBar()->GetCommandList().size(), 11u);
    for (bool shownAfter : {false, true, false}) {
        ASSERT_TRUE(frame.ToggleMainToolBar());
        EXPECT_EQ(frame.GetMainToolBarStrip(), strip);  // the same strip, never a second one
        EXPECT_EQ(frame.isControlBarVisible(*strip), shownAfter);
    }
    frame.destroy();
}

