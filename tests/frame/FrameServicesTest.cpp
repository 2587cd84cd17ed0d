// The child frame's services around the page style, the period commands and the status bar.
#include "frame/KtChildFrame.h"

#include "frame/FrameServices.h"
#include "frame/FrameTestSupport.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <array>

namespace frameservicestest_local {

using namespace frametest;

class PeriodPage : public CViewCutPage {
public:
    ~PeriodPage() override { destroy(); }
    int SetPeriod(int period) override
    {
        periods.push_back(period);
        return 1;
    }
    std::vector<int> periods;
};

// A K-line page that records the keys reaching its handler.
class KLineKeyPage : public PeriodPage {
public:
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        keys.push_back({key, repeat, flags});
        return 1;
    }
    std::vector<std::array<std::uint32_t, 3>> keys;
};

// A frame whose layouts open as a new frame of the test.
class StyleFrame : public CKtChildFrame {
public:
    std::function<CKtChildFrame*(const std::string&)> open;
    std::vector<std::string> layouts;
    CKtChildFrame* OpenLayout(const std::string& name, int flag) override
    {
        layouts.push_back(name);
        return open ? open(name) : nullptr;
    }
};

class FrameServicesTest : public FrameTest {};

} // namespace frameservicestest_local
using namespace frameservicestest_local;

TEST(FrameServicesPeriods, CommandsGiveTheirPeriods)
{
    struct Case {
        std::uint32_t id;
        int period;
    } cases[] = {{29844, 1}, {29853, 10}, {29906, 29906}, {29907, 11}, {29910, 14},
                 {29911, 29911}, {29912, 29912}, {29843, 0}, {29854, 0}, {29913, 0}};
    for (const Case& c : cases) EXPECT_EQ(PeriodOfCommand(c.id), c.period) << c.id;
}

TEST_F(FrameServicesTest, APageWithoutKLineTakesThePeriodItself)
{
    CKtChildFrame* frame = Open("periods", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29853), 0);  // no page
    PeriodPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29853), 10);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29907), 11);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29911), 29911);
    EXPECT_EQ(frame->Commands().SwitchPeriod(30000), 0);
    EXPECT_EQ(page.periods, (std::vector<int>{10, 11, 29911}));
    EXPECT_EQ(frame->Commands().GetCommandOption(29853), 0);
    frame->setActiveView(nullptr, false);
}

// A K-line page takes the period as its next-period key carrying the period; it does not set it
// itself.
TEST_F(FrameServicesTest, AKLinePageTakesThePeriodThroughItsNextPeriodKey)
{
    CKtChildFrame* frame = Open("periods", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    KLineKeyPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    page.SetViewKind(4);
    frame->setActiveView(&page, false);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29853), 10);
    const std::uint32_t parent = plat::registerMessage("OST_PARENT_MSG") & 0xFFFF;
    EXPECT_EQ(page.keys, (std::vector<std::array<std::uint32_t, 3>>{{plat::VK_F8, parent, 10}}));
    EXPECT_TRUE(page.periods.empty());
    frame->setActiveView(nullptr, false);
}

TEST_F(FrameServicesTest, AStyleSwitchLeavesOnlyTheFrameOfTheStyleLayout)
{
    WriteFile(dir / "Setting" / "windowstyle.ini",
              "[页面风格]\n当前风格=经典\n[经典]\n默认页面=经典版面\n");
    auto style = std::make_unique<StyleFrame>();
    StyleFrame* first = style.get();
    ASSERT_TRUE(first->createChild(main, "one"));
    frames.push_back(std::move(style));
    CKtChildFrame* second = Open("two");
    CKtChildFrame* third = Open("three");
    ASSERT_TRUE(second && third);
    CKtChildFrame* made = nullptr;
    first->open = [&](const std::string& name) { return made = Open(name); };
    EXPECT_EQ(first->Commands().ApplyPageStyle(), made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(first->layouts, std::vector<std::string>{"经典版面"});
    EXPECT_TRUE(made->exists());
    for (CKtChildFrame* f : {static_cast<CKtChildFrame*>(first), second, third}) EXPECT_FALSE(f->exists());
}

TEST_F(FrameServicesTest, AStyleWithoutDefaultPageOpensNothing)
{
    WriteFile(dir / "Setting" / "windowstyle.ini", "[页面风格]\n当前风格=空\n[空]\n默认页面=\n");
    auto style = std::make_unique<StyleFrame>();
    StyleFrame* first = style.get();
    ASSERT_TRUE(first->createChild(main, "one"));
    frames.push_back(std::move(style));
    EXPECT_EQ(first->Commands().ApplyPageStyle(), nullptr);
    EXPECT_TRUE(first->layouts.empty());
    EXPECT_TRUE(first->exists());
}

TEST(FrameServicesStatusBar, WithoutAMainFrameThereIsNoBar)
{
    EnsurePlatformApp();
    SetMainFrameWindow(nullptr);
    EXPECT_FALSE(CreateStatusBar(nullptr));
    EXPECT_EQ(ToggleInfoTreeBar(0, 1), 0);
    EXPECT_FALSE(IsAlarmListAlive());
}

#include "app/bars/DlgToolBarInfoTree.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "frame/StatusStrip.h"
#include "view/OstCoolTab.h"

TEST_F(FrameServicesTest, TheMainFrameGetsOneStatusBarAndItsInfoTreeBarFlips)
{
    RegisterAppResources();
    CMainFrame mainFrame;
    ASSERT_TRUE(mainFrame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    mainFrame.show(plat::SW_SHOW);
    EXPECT_TRUE(CreateStatusBar(&mainFrame));
    EXPECT_TRUE(CreateStatusBar(&mainFrame));
    EXPECT_EQ(mainFrame.GetBarMap().count(kStatusStripBarKey), 1u);

    CDlgToolBarInfoTree* bar = CreateLeftDockBar(mainFrame);
    ASSERT_NE(bar, nullptr);
    plat::App::processEvents(0);
    EXPECT_EQ(ToggleInfoTreeBar(0, 1), 1);
    plat::App::processEvents(0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(ToggleInfoTreeBar(0, -1), 1);
    plat::App::processEvents(0);
    EXPECT_FALSE(bar->isVisible());
    if (COstCoolTab* strip = bar->GetTabStrip()) { EXPECT_EQ(strip->GetCurSel(), -1); }
    mainFrame.destroy();
}

#include "app/title/TitleServices.h"

// 资讯 > 资讯树 makes the bar on first use and shows it on its information tree, and the next
// time hides it with no page selected.
TEST_F(FrameServicesTest, TheInfoTreeItemShowsTheBarOnItsInformationTree)
{
    RegisterAppResources();
    CMainFrame mainFrame;
    ASSERT_TRUE(mainFrame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    mainFrame.show(plat::SW_SHOW);
    std::vector<int> pages;
    CDlgToolBarInfoTree* made = nullptr;
    SetInfoTreeBarHandlers([&](plat::ControlBar&, int page) { pages.push_back(page); },
                           [&](CMainFrame& main) -> plat::ControlBar* { return made = CreateLeftDockBar(main); });
    CKtChildFrame* frame = Open("info", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    const struct {
        bool shown;
        int page;
    } steps[] = {{true, kTabKindInformation}, {false, -1}, {true, kTabKindInformation}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown ? "shown" : "hidden");
        frame->send(plat::WM_COMMAND, 28508, 0);
        plat::App::processEvents(0);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isVisible(), step.shown);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back(), step.page);
    }
    EXPECT_EQ(pages.size(), 3u);
    SetInfoTreeBarHandlers(nullptr, nullptr);
    mainFrame.destroy();
}

#include "common/bindings/ApiCompile.h"
#include "quote/KtExchangeRate.h"
#include "frame/replay/HisMainWnd.h"

TEST_F(FrameServicesTest, ShutDownReleasesTheReplayWindowAndTheFormulaBinding)
{
    ASSERT_NE(GetReplayFrame(true), nullptr);
    ASSERT_NE(ApiCompileInstance(), nullptr);
    ASSERT_NE(EnsureExchangeRate(), nullptr);
    ReleaseProcessObjects();
    EXPECT_EQ(GetReplayWindow(), nullptr);
    EXPECT_EQ(GetExchangeRate(), nullptr);
    EXPECT_EQ(GetLocalStoreHandle(), 0u);
    EXPECT_EQ(ApiCompileInstance(), nullptr);
    ReleaseProcessObjects();  // a second time finds nothing left
    ApiCompileInstance() = new CApiCompile;
}

#include "frame/ChildFrame.h"
#include "view/TabManagerWnd.h"

TEST_F(FrameServicesTest, ActivatingAPageFrameSchedulesTheTabUpdateOnce)
{
    CTabManagerWnd tabs;
    ASSERT_TRUE(tabs.createChild(main, plat::Rect{0, 0, 300, 20}, 77));
    SetTabManager(&tabs);
    CChildFrame* one = Open<CChildFrame>("one");
    CChildFrame* two = Open<CChildFrame>("two");
    ASSERT_TRUE(one && two);
    main.mdiActivate(one);
    main.mdiActivate(two);
    EXPECT_TRUE(tabs.IsTabUpdateScheduled());
    SetTabManager(nullptr);
}
