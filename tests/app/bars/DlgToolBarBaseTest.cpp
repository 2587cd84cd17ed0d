// The dialog bar base: the bar commands' sizes, collapsing and expanding, the drag of the inner
// edge, the page-type reaction and keys passed on to the active page.
#include "frame/bars/DlgToolBarBase.h"

#include "app/AppTestSupport.h"
#include "frame/ChildFrames.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace dlgtoolbarbasetest_local {

// A bar with a default size that counts its layouts.
class CountingBar : public CDlgToolBarBase {
public:
    explicit CountingBar(plat::Size def = {30, 30}) : m_default(def) { m_size = def; }
    ~CountingBar() override { destroy(); }
    plat::Size GetDefaultSize() const override { return m_default; }
    void RecalcLayout() override { ++layouts; }
    void SaveSizes() override { ++saves; }
    using CDlgToolBarBase::preTranslateMessage;
    int layouts = 0;
    int saves = 0;
    plat::Size m_default;
};

// A page that keeps the keys it is sent.
class KeyPage : public CViewCutPage {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> keys;

protected:
    void onDraw(plat::Dc&) override {}
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_KEYDOWN || msg == plat::WM_CHAR) keys.push_back({msg, w});
        return CViewCutPage::windowProc(msg, w, l);
    }
};
const plat::ClassRegistration<plat::View, KeyPage> g_keyPage("CTestBarKeyPage");

class DlgToolBarBaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::EnsurePlatformApp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景")) pd->LoadSettings();
    }
    void SetUp() override
    {
        plat::test::resetInjectedState();
        CDlgToolBarBase::ResetLastPageTypeForTests();
        ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 1000, 700}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 900, 600}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
    }
    void TearDown() override
    {
        SetMainFrameWindow(nullptr);
        main.destroy();
        plat::App::processEvents(0);
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    }
    // Presses at from, moves by (dx, dy), ends with up (or Escape) on the bar.
    static void Drag(CDlgToolBarBase& bar, plat::Point from, int dx, int dy, bool escape = false)
    {
        bool ended = false;
        QTimer::singleShot(0, [&] {
            const plat::Point to{from.x + dx, from.y + dy};
            plat::test::injectMouse(bar, plat::WM_MOUSEMOVE, to, plat::MK_LBUTTON);
            if (escape)
                plat::test::injectKey(bar, plat::WM_KEYDOWN, plat::VK_ESCAPE);
            else
                plat::test::injectMouse(bar, plat::WM_LBUTTONUP, to);
            ended = true;
        });
        plat::test::injectMouse(bar, plat::WM_LBUTTONDOWN, from);
        for (int i = 0; i < 100 && !ended; ++i) plat::App::processEvents(10);
        if (plat::Window::capture() == bar.id()) plat::Window::releaseCapture();
        plat::test::resetInjectedState();
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
};

} // namespace dlgtoolbarbasetest_local
using namespace dlgtoolbarbasetest_local;

TEST_F(DlgToolBarBaseTest, ZoomCommandsTakeAShareOfTheFrameAndRepeatNothing)
{
    CountingBar top(plat::Size{65535, 27});
    ASSERT_TRUE(top.Create(&main, 30883, 0x2830, 30883));
    Settle();
    EXPECT_EQ(top.TestStyle(kBarDockMask), kBarDockTop);
    const int parentHeight = top.GetParentClientSize().cy;
    ASSERT_EQ(parentHeight, 700);
    top.layouts = 0;
    top.send(plat::WM_COMMAND, kBarCmdZoom30, 0);
    EXPECT_EQ(top.GetSize().cy, 210);
    EXPECT_EQ(top.GetAppliedSize().cy, 210);
    const int layouts = top.layouts;
    EXPECT_GE(layouts, 1);
    EXPECT_TRUE(top.GetCommandCheck(kBarCmdZoom30));
    top.send(plat::WM_COMMAND, kBarCmdZoom30, 0);
    Settle();
    EXPECT_EQ(top.GetSize().cy, 210);
    EXPECT_EQ(top.layouts, layouts);  // the same extent runs no layout
    top.send(plat::WM_COMMAND, kBarCmdZoom30 + 1, 0);
    EXPECT_EQ(top.GetSize().cy, 350);
    top.send(plat::WM_COMMAND, kBarCmdZoom100, 0);
    EXPECT_EQ(top.GetSize().cy, 700);
    EXPECT_TRUE(top.GetCommandCheck(kBarCmdDockTop));
    EXPECT_FALSE(top.GetCommandCheck(kBarCmdDockLeft));
}

TEST_F(DlgToolBarBaseTest, CollapseAndExpandGiveOneAndTheDefaultWidth)
{
    CountingBar left;
    ASSERT_TRUE(left.Create(&main, 30883, 0x1400, 30883));
    Settle();
    EXPECT_EQ(left.TestStyle(kBarDockMask), kBarDockLeft);
    EXPECT_TRUE(left.IsBarVisible());
    left.send(plat::WM_COMMAND, kBarCmdCollapse, 0);
    EXPECT_EQ(left.GetSize().cx, 1);
    EXPECT_FALSE(left.IsBarVisible());
    Settle();
    // The frame keeps a collapsed bar one pixel wide, still docked.
    EXPECT_EQ(left.clientRect().width(), 1);
    EXPECT_TRUE(main.isControlBarVisible(left));
    left.send(plat::WM_COMMAND, kBarCmdExpand, 0);
    EXPECT_EQ(left.GetSize().cx, 30);
    EXPECT_TRUE(left.IsBarVisible());
    // ShowBar's modes: -1 toggles, 0 only hides, 5 only shows.
    left.ShowBar(5);
    EXPECT_EQ(left.GetSize().cx, 30);
    left.ShowBar(-1);
    EXPECT_EQ(left.GetSize().cx, 1);
    left.ShowBar(0);
    EXPECT_EQ(left.GetSize().cx, 1);
    left.ShowBar(5);
    EXPECT_EQ(left.GetSize().cx, 30);

    // A bar at the top collapses to one pixel too: the dock keeps no title or minimum height.
    CountingBar top(plat::Size{65535, 27});
    ASSERT_TRUE(top.Create(&main, 30883, 0x2830, 30884));
    top.send(plat::WM_COMMAND, kBarCmdCollapse, 0);
    Settle();
    EXPECT_EQ(top.clientRect().height(), 1);
}

TEST_F(DlgToolBarBaseTest, RedockingMovesTheSideAndTakesTheDefaultExtent)
{
    CountingBar bar(plat::Size{40, 60});
    ASSERT_TRUE(bar.Create(&main, 30883, 0x4100, 30883));
    bar.send(plat::WM_COMMAND, kBarCmdDockBottom, 0);
    EXPECT_EQ(bar.TestStyle(kBarDockMask), kBarDockBottom);
    EXPECT_EQ(bar.barStyle(), kBarDockBottom);
    EXPECT_EQ(bar.dockSide(), plat::DockSide::Bottom);
    EXPECT_EQ(bar.GetSize().cy, 60);
}

TEST_F(DlgToolBarBaseTest, DraggingTheInnerEdgeResizesResizableBarsOnly)
{
    CountingBar bottom(plat::Size{200, 100});
    ASSERT_TRUE(bottom.Create(&main, 30883, 0x8208, 30883));
    Settle();
    ASSERT_TRUE(bottom.TestStyle(kBarResizable));
    Drag(bottom, plat::Point{50, 2}, 0, -40);
    EXPECT_EQ(bottom.GetSize().cy, 140);
    EXPECT_EQ(bottom.GetAppliedSize().cy, 140);
    EXPECT_EQ(bottom.saves, 1);
    // Past the opposite side leaves one pixel.
    Drag(bottom, plat::Point{50, 2}, 0, 400);
    EXPECT_EQ(bottom.GetSize().cy, 1);
    // Escape ends the drag and keeps the distance reached.
    bottom.SetSize(plat::Size{200, 100});
    Drag(bottom, plat::Point{50, 2}, 0, -25, true);
    EXPECT_EQ(bottom.GetSize().cy, 125);
    // A press outside the sizing strip starts nothing.
    Drag(bottom, plat::Point{50, 20}, 0, -30);
    EXPECT_EQ(bottom.GetSize().cy, 125);

    CountingBar fixed(plat::Size{200, 100});
    ASSERT_TRUE(fixed.Create(&main, 30883, 0x8200, 30884));
    Settle();
    Drag(fixed, plat::Point{50, 2}, 0, -40);
    EXPECT_EQ(fixed.GetSize().cy, 100);
    EXPECT_EQ(fixed.saves, 0);
}

TEST_F(DlgToolBarBaseTest, PageTypeChangesCollapseOnceAndBringBackCollapsedBars)
{
    CountingBar right(plat::Size{255, 200});
    ASSERT_TRUE(right.Create(&main, 30883, 0x4100, 30883));
    right.OnPageTypeChanged(0, 8, nullptr);
    EXPECT_EQ(right.GetSize().cx, 1);
    EXPECT_EQ(CDlgToolBarBase::GetLastPageType(), 8);
    right.layouts = 0;
    right.OnPageTypeChanged(0, 8, nullptr);
    EXPECT_EQ(right.layouts, 0);  // collapsed once only
    // Shown again: a collapsed bar comes back at its default width...
    right.OnPageTypeChanged(1, 3, nullptr);
    EXPECT_EQ(right.GetSize().cx, 255);
    EXPECT_TRUE(right.TestStyle(kBarWidePage));
    EXPECT_FALSE(right.TestStyle(kBarKeepSize));
    // ...and an expanded one keeps its width when the type changes.
    right.SetSize(plat::Size{300, 200});
    right.send(plat::WM_COMMAND, kBarCmdDockRight, 0);  // applied size now the default
    right.SetSize(plat::Size{300, 200});
    right.OnPageTypeChanged(1, 8, nullptr);
    EXPECT_EQ(right.GetSize().cx, 255);
    EXPECT_FALSE(right.TestStyle(kBarWidePage));
}

TEST_F(DlgToolBarBaseTest, ToggleCommandsFindBarsInTheFrameMap)
{
    CountingBar info(plat::Size{200, 120}), other(plat::Size{30, 30});
    ASSERT_TRUE(info.Create(child, 30883, 0x8208, 30883));
    ASSERT_TRUE(other.Create(child, 30883, 0x1400, 30884));
    // Without an information bar 111 asks the child frame.
    ChildFrameProbe::ClearReceivedCommands(*child);
    other.send(plat::WM_COMMAND, kBarCmdToggleInfo, 0);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), std::vector<std::uint32_t>{kCmdShowInfoBar});
    child->GetBarMap()[kBarTypeInfo] = &info;
    other.send(plat::WM_COMMAND, kBarCmdToggleInfo, 0);
    EXPECT_EQ(info.GetSize().cy, 1);
    EXPECT_FALSE(other.GetCommandCheck(kBarCmdToggleInfo));
    other.send(plat::WM_COMMAND, kBarCmdToggleInfo, 0);
    EXPECT_EQ(info.GetSize().cy, 120);
    // 115 hides every bar of the map through the frame.
    child->GetBarMap()[0x1002] = &other;
    other.send(plat::WM_COMMAND, kBarCmdHideAll, 0);
    EXPECT_FALSE(child->isControlBarVisible(info));
    EXPECT_FALSE(child->isControlBarVisible(other));
    child->GetBarMap().clear();
}

TEST_F(DlgToolBarBaseTest, TypedLettersGoToTheActivePageArrowsStay)
{
    auto* page = dynamic_cast<KeyPage*>(child->createView("CTestBarKeyPage", nullptr));
    ASSERT_NE(page, nullptr);
    child->setActiveView(page);
    CountingBar bar;
    ASSERT_TRUE(bar.Create(&main, 30883, 0x1400, 30883));
    plat::Msg letter{bar.id(), plat::WM_CHAR, 'a', 0, {}};
    EXPECT_TRUE(bar.preTranslateMessage(letter));
    plat::Msg key{bar.id(), plat::WM_KEYDOWN, 'A', 0, {}};
    EXPECT_TRUE(bar.preTranslateMessage(key));
    plat::Msg up{bar.id(), plat::WM_KEYDOWN, plat::VK_UP, 0, {}};
    EXPECT_FALSE(bar.preTranslateMessage(up));
    plat::Msg down{bar.id(), plat::WM_KEYDOWN, plat::VK_DOWN, 0, {}};
    EXPECT_FALSE(bar.preTranslateMessage(down));
    ASSERT_EQ(page->keys.size(), 2u);
    EXPECT_EQ(page->keys[0].first, plat::WM_CHAR);
    EXPECT_EQ(page->keys[1].second, plat::WParam('A'));
    EXPECT_EQ(child->activeView(), page);
}

TEST_F(DlgToolBarBaseTest, GeometryOfTheSizingStripGripAndContent)
{
    struct Case {
        std::uint32_t style;
        plat::Rect strip, grip, content;
    };
    const Case cases[] = {
        {0x1400, {95, 0, 100, 50}, {90, 40, 100, 50}, {0, 0, 99, 40}},
        {0x2800, {0, 45, 100, 50}, {90, 40, 100, 50}, {0, 0, 90, 49}},
        {0x4100, {0, 0, 5, 50}, {0, 40, 10, 50}, {1, 0, 100, 40}},
        {0x8200, {0, 0, 100, 5}, {90, 0, 100, 10}, {0, 1, 90, 50}},
    };
    for (const Case& c : cases) {
        CountingBar bar;
        ASSERT_TRUE(bar.Create(&main, 30883, c.style, 30883)) << c.style;
        plat::Rect r{0, 0, 100, 50};
        bar.CalcResizeRect(r, 5, 1);
        EXPECT_EQ(r, c.strip) << c.style;
        r = plat::Rect{0, 0, 100, 50};
        bar.CalcResizeRect(r, 10, 0);
        EXPECT_EQ(r, c.grip) << c.style;
        r = plat::Rect{0, 0, 100, 50};
        bar.CalcResizeRect(r, 10, 2);
        EXPECT_EQ(r, c.content) << c.style;
    }
}

TEST_F(DlgToolBarBaseTest, TheBarMenuOffersWhatTheBarCanDo)
{
    auto ids = [](const CDlgToolBarBase& bar) {
        plat::Menu menu;
        bar.BuildContextMenu(menu);
        std::vector<int> out;
        for (int i = 0; i < menu.getMenuItemCount(); ++i) out.push_back(menu.getMenuItemId(i));
        return out;
    };
    CountingBar fixed(plat::Size{30, 30});
    ASSERT_TRUE(fixed.Create(&main, 30883, 0x1400, 30883));
    EXPECT_EQ(ids(fixed), (std::vector<int>{100, 0, 106, 107, 108, 109}));
    CountingBar sizable(plat::Size{200, 100});
    ASSERT_TRUE(sizable.Create(&main, 30883, 0x8208, 30884));
    sizable.send(plat::WM_COMMAND, kBarCmdCollapse, 0);
    EXPECT_EQ(ids(sizable), (std::vector<int>{101, 0, 102, 103, 104, 105, 0, 106, 107, 108, 109}));
    plat::Menu menu;
    sizable.BuildContextMenu(menu);
    EXPECT_TRUE(menu.getMenuState(107, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_FALSE(menu.getMenuState(106, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
}
