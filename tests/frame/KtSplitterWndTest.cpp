// The program's splitter: the proportional layout of composite pages, drags, the fixed style,
// bar colours and keyboard navigation between panes.
#include "frame/KtSplitterWnd.h"

#include "tests/controls/ControlsTestApp.h"
#include "frame/ChildFrames.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace ktsplitterwndtest_local {

class PlainPane : public plat::View {
protected:
    void onDraw(plat::Dc&) override {}
};
class CutPane : public CViewCutPage {
protected:
    void onDraw(plat::Dc&) override {}
};
const plat::ClassRegistration<plat::View, PlainPane> g_plain("CTestSplitPlainPane");
const plat::ClassRegistration<plat::View, CutPane> g_cut("CTestSplitCutPane");

// The splitter's parent: it hears what the splitter passes on.
class Container : public plat::Window {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> passed;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == OstParentMessage()) {
            passed.push_back({w, l});
            return 77;
        }
        return 0;
    }
};

class SplitterWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ctltest::EnsureApp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry(kSplitBarColourName)) pd->LoadSettings();
    }
    void SetUp() override
    {
        plat::test::resetInjectedState();
        ASSERT_TRUE(main.createMain("main", {0, 0, 1000, 700}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 900, 600}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
        ASSERT_TRUE(container.createChild(*child, plat::Rect{0, 0, 400, 300}, 5));
    }
    void TearDown() override
    {
        split.destroy();
        container.destroy();
        SetMainFrameWindow(nullptr);
        main.destroy();
    }
    void MakeTwoColumns(int style, int first, const char* paneClass = "CTestSplitPlainPane")
    {
        ASSERT_TRUE(split.CreateStatic(&container, 1, 2));
        split.SetSplitStyle(style);
        ASSERT_TRUE(split.CreateView(0, 0, paneClass, plat::Size{first, 0}));
        ASSERT_TRUE(split.CreateView(0, 1, paneClass, plat::Size{0, 0}));
    }
    void Grow(int width)
    {
        split.moveWindow(plat::Rect{0, 0, width, 300});
        split.RecalcLayout();
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
    Container container;
    CKtSplitterWnd split;
};

}  // namespace ktsplitterwndtest_local
using namespace ktsplitterwndtest_local;

TEST_F(SplitterWndTest, CompositePagesKeepTheirProportionsWhenTheyGrow)
{
    MakeTwoColumns(kSplitStyleComposite, 100);
    EXPECT_EQ(split.gapX(), 2);
    EXPECT_EQ(split.GetSavedClientRect().width(), 400);
    Grow(800);
    EXPECT_EQ(split.idealColumnSize(0), 200);
    EXPECT_EQ(split.idealColumnSize(1), 600);
    EXPECT_EQ(split.GetPane(0, 0)->rectInParent().width(), 200);
    EXPECT_EQ(split.GetSavedClientRect().width(), 800);
    // Panes keep a one-pixel border.
    EXPECT_TRUE(split.GetPane(0, 1)->style() & plat::WS_BORDER);
}

TEST_F(SplitterWndTest, AnEmptyOrFullFirstColumnGetsHalfTheWidth)
{
    MakeTwoColumns(kSplitStyleComposite, 0);
    Grow(800);
    EXPECT_EQ(split.idealColumnSize(0), 400);
    EXPECT_EQ(split.idealColumnSize(1), 400);

    // A first column wider than the width it was laid out in.
    split.moveWindow(plat::Rect{0, 0, 400, 300});
    split.RecalcLayout();
    ChildFrameProbe::SetPageResizeAttributes(*child, true, false);  // no proportions for a moment
    split.setColumnInfo(0, 500, 0);
    Grow(800);
    EXPECT_EQ(split.GetSavedClientRect().width(), 400);
    ChildFrameProbe::SetPageResizeAttributes(*child, true, true);
    split.RecalcLayout();
    EXPECT_EQ(split.idealColumnSize(0), 400);
}

TEST_F(SplitterWndTest, AfterADragTheNextLayoutKeepsTheDraggedSizes)
{
    MakeTwoColumns(kSplitStyleComposite, 100);
    const plat::Rect bar = split.columnBarRect(0);
    ASSERT_EQ(bar.left, 100);
    bool ended = false;
    QTimer::singleShot(0, [&] {
        plat::test::injectMouse(split, plat::WM_MOUSEMOVE, plat::Point{150, 40}, plat::MK_LBUTTON);
        plat::test::injectMouse(split, plat::WM_LBUTTONUP, plat::Point{150, 40});
        ended = true;
    });
    plat::test::injectMouse(split, plat::WM_LBUTTONDOWN, plat::Point{bar.left, 40});
    for (int i = 0; i < 100 && !ended; ++i) plat::App::processEvents(10);
    ASSERT_TRUE(ended);
    EXPECT_EQ(split.GetPane(0, 0)->rectInParent().width(), 150);
    split.RecalcLayout();
    EXPECT_EQ(split.GetPane(0, 0)->rectInParent().width(), 150);
    EXPECT_EQ(split.GetSavedClientRect(), split.clientRect());
}

TEST_F(SplitterWndTest, TheFixedStyleIgnoresPressesOnBars)
{
    MakeTwoColumns(kSplitStyleFixed, 100);
    const plat::Rect bar = split.columnBarRect(0);
    bool ended = false;
    QTimer::singleShot(0, [&] {
        plat::test::injectMouse(split, plat::WM_MOUSEMOVE, plat::Point{180, 40}, plat::MK_LBUTTON);
        plat::test::injectMouse(split, plat::WM_LBUTTONUP, plat::Point{180, 40});
        ended = true;
    });
    plat::test::injectMouse(split, plat::WM_LBUTTONDOWN, plat::Point{bar.left, 40});
    for (int i = 0; i < 20 && !ended; ++i) plat::App::processEvents(10);
    EXPECT_EQ(split.GetPane(0, 0)->rectInParent().width(), 100);
    // And a page that forbids resizing stops the drag the same way.
    split.SetSplitStyle(kSplitStyleDefault);
    ChildFrameProbe::SetPageResizeAttributes(*child, false, true);
    plat::test::injectMouse(split, plat::WM_LBUTTONDOWN, plat::Point{bar.left, 40});
    plat::test::injectMouse(split, plat::WM_LBUTTONUP, plat::Point{180, 40});
    EXPECT_EQ(split.GetPane(0, 0)->rectInParent().width(), 100);
}

TEST_F(SplitterWndTest, BarsTakeTheColourBehindThePointerInStyles3To5)
{
    plat::Color mine = plat::rgb(255, 0, 0);
    MakeTwoColumns(kSplitStyleHistory, 100);
    split.SetSplitStyle(kSplitStyleHistory, &mine);
    QImage img = plat::test::renderWindow(split);
    EXPECT_EQ(img.pixelColor(100, 50), QColor(255, 0, 0));
    // Style 2: the named bar colour.
    split.SetSplitStyle(kSplitStyleDefault);
    img = plat::test::renderWindow(split);
    const plat::Color named = GetPublicData()->FindColorEntry(kSplitBarColourName)->crColor;
    EXPECT_EQ(img.pixelColor(100, 50), QColor(plat::redOf(named), plat::greenOf(named), plat::blueOf(named)));
}

TEST_F(SplitterWndTest, StyleFiveOnASplitterWithoutWindowChangesTheSizesOnly)
{
    CKtSplitterWnd later;
    later.SetSplitStyle(kSplitStyleComposite);
    EXPECT_EQ(later.gapX(), 2);
    EXPECT_EQ(later.barWidth(), 2);
    EXPECT_EQ(GetPublicData()->FindColorEntry(kSplitBarColourName)->nPenWidth, 2);
    EXPECT_FALSE(later.AdjustLayout(0));
    CKtSplitterWnd plain;
    EXPECT_EQ(plain.gapX(), 1);
    EXPECT_TRUE(plain.AdjustLayout(0));
}

TEST_F(SplitterWndTest, BackwardNavigationFromTheFirstPaneWrapsToTheLast)
{
    MakeTwoColumns(kSplitStyleComposite, 100);
    plat::Window* a = split.GetPane(0, 0);
    plat::Window* b = split.GetPane(0, 1);
    EXPECT_EQ(split.FindNeighbourPane(a, PaneDirection::Backward), b);
    EXPECT_EQ(split.FindNeighbourPane(b, PaneDirection::Backward), a);
    EXPECT_EQ(split.FindNeighbourPane(a, PaneDirection::Forward), b);
    EXPECT_EQ(split.FindNeighbourPane(b, PaneDirection::Forward), a);
    EXPECT_EQ(split.FindNeighbourPane(nullptr, PaneDirection::Upward), b);
    EXPECT_EQ(split.FindNeighbourPane(&container, PaneDirection::Downward), a);
}

TEST_F(SplitterWndTest, TabFromAPageSwitchesTheFocusPageAndLeftGoesOnToTheParent)
{
    MakeTwoColumns(kSplitStyleComposite, 100, "CTestSplitCutPane");
    auto* a = dynamic_cast<CViewCutPage*>(split.GetPane(0, 0));
    auto* b = dynamic_cast<CViewCutPage*>(split.GetPane(0, 1));
    ASSERT_TRUE(a && b);
    child->SetFocusView(a);
    plat::Msg key;
    key.message = plat::WM_KEYDOWN;
    key.wParam = plat::VK_TAB;
    const plat::WParam from = reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(a));
    EXPECT_EQ(split.send(OstParentMessage(), from, reinterpret_cast<plat::LParam>(&key)), 1);
    ASSERT_EQ(ChildFrameProbe::GetSwitchedPages(*child).size(), 1u);
    EXPECT_EQ(ChildFrameProbe::GetSwitchedPages(*child)[0], b->id());
    EXPECT_EQ(a->Steps().invalidatedObjects, 1);
    EXPECT_EQ(b->Steps().invalidatedObjects, 1);
    EXPECT_TRUE(container.passed.empty());

    child->SetFocusView(a);
    key.wParam = plat::VK_LEFT;
    EXPECT_EQ(split.send(OstParentMessage(), from, reinterpret_cast<plat::LParam>(&key)), 77);
    ASSERT_EQ(container.passed.size(), 1u);
    EXPECT_EQ(container.passed[0].first, from);
    EXPECT_EQ(container.passed[0].second, reinterpret_cast<plat::LParam>(&key));
    EXPECT_EQ(ChildFrameProbe::GetSwitchedPages(*child).size(), 1u);
    // Other keys go on too; a missing record answers 0.
    key.wParam = 'X';
    EXPECT_EQ(split.send(OstParentMessage(), from, reinterpret_cast<plat::LParam>(&key)), 77);
    EXPECT_EQ(split.send(OstParentMessage(), from, 0), 0);
}

TEST_F(SplitterWndTest, TabFromAPlainPaneMovesTheFocusViewUpAndDownNeedAGrid)
{
    MakeTwoColumns(kSplitStyleComposite, 100);
    plat::Window* a = split.GetPane(0, 0);
    plat::Window* b = split.GetPane(0, 1);
    child->SetFocusView(a);
    plat::Msg key;
    key.message = plat::WM_KEYDOWN;
    key.wParam = plat::VK_RIGHT;
    const plat::WParam from = reinterpret_cast<plat::WParam>(a);
    EXPECT_EQ(split.send(OstParentMessage(), from, reinterpret_cast<plat::LParam>(&key)), 1);
    EXPECT_EQ(child->GetFocusView(), b);
    key.wParam = plat::VK_DOWN;
    EXPECT_EQ(split.send(OstParentMessage(), reinterpret_cast<plat::WParam>(b), reinterpret_cast<plat::LParam>(&key)), 0);
    EXPECT_EQ(child->GetFocusView(), b);
}

TEST_F(SplitterWndTest, PagePanesKeepTheirWindowsUntilTheSplitterGoes)
{
    MakeTwoColumns(kSplitStyleComposite, 100, "CTestSplitCutPane");
    auto* a = dynamic_cast<CViewCutPage*>(split.GetPane(0, 0));
    ASSERT_NE(a, nullptr);
    split.destroy();
    EXPECT_FALSE(a->exists() && a->parent() == &split);
}

TEST_F(SplitterWndTest, ReturnEndsAKeyboardSplitLeavesThePointerAndActivatesTheLastPane)
{
    MakeTwoColumns(kSplitStyleDefault, 100);
    ASSERT_TRUE(split.startKeyboardTracking(false, 0));
    const plat::Point pointer = plat::getCursorPos();
    plat::test::injectKeyStroke(split, plat::VK_RIGHT);
    plat::test::injectKeyStroke(split, plat::VK_RETURN);
    EXPECT_FALSE(split.isTracking());
    EXPECT_EQ(plat::getCursorPos(), pointer);  // not sent to the screen's corner
    EXPECT_EQ(plat::Window::capture(), 0u);
    EXPECT_EQ(split.GetPane(0, 0)->rectInParent().width(), 100 + plat::SplitterWindow::kKeyboardStep);
    int row = -1, col = -1;
    EXPECT_EQ(split.getActivePane(&row, &col), split.GetPane(0, 1));
    EXPECT_EQ(col, 1);
}
