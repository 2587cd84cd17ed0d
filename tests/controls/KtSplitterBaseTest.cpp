// The bar mixin: dragging the bar between two panes of a host, the clamped tracker and the
// moved message.
#include "controls/KtSplitterBase.h"

#include "ControlsTestApp.h"
#include "controls/resources/ControlResources.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace ktsplitterbasetest_local {

constexpr plat::Color kHostBack = 0xFFFFFF;

// Two panes side by side (or stacked) with a 6-pixel gap, and the mixin's bar between them.
class BarHost : public plat::Window, public CKtSplitterBase {
public:
    struct Moved {
        plat::WParam w;
        plat::LParam l;
    };
    std::vector<Moved> moved;
    plat::Window first, second;

    bool Make(bool across)
    {
        SetOrientation(across ? 1 : 0);
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{100, 100, 500, 400};
        if (!create(p)) return false;
        setBackgroundColor(kHostBack);
        const plat::Rect a = across ? plat::Rect{0, 0, 200, 300} : plat::Rect{0, 0, 400, 100};
        const plat::Rect b = across ? plat::Rect{206, 0, 400, 300} : plat::Rect{0, 106, 400, 300};
        if (!first.createChild(*this, a, 1) || !second.createChild(*this, b, 2)) return false;
        first.setBackgroundColor(0x00FF00);
        second.setBackgroundColor(0x00FF00);
        return AttachPanes();
    }
    bool AttachPanes() override
    {
        SetHost(this);
        if (!first.exists() || !second.exists()) return false;
        SetFirstPane(&first);
        SetSecondPane(&second);
        return true;
    }

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { OnLButtonDown(flags, p); }
    void onMouseMove(std::uint32_t flags, plat::Point p) override { OnMouseMove(flags, p); }
    void onLButtonUp(std::uint32_t flags, plat::Point p) override { OnLButtonUp(flags, p); }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kSplitterMovedMessage) moved.push_back({w, l});
        return 0;
    }
};

class SplitterBaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override { plat::test::resetInjectedState(); }
    void Drag(BarHost& host, plat::Point from, plat::Point to)
    {
        plat::test::injectMouse(host, plat::WM_LBUTTONDOWN, from);
        plat::test::injectMouse(host, plat::WM_MOUSEMOVE, to, plat::MK_LBUTTON);
        plat::test::injectMouse(host, plat::WM_LBUTTONUP, to);
    }
};

}  // namespace ktsplitterbasetest_local
using namespace ktsplitterbasetest_local;

TEST_F(SplitterBaseTest, AThirtyPixelDragAcrossSendsTheMovedMessage)
{
    BarHost host;
    ASSERT_TRUE(host.Make(true));
    plat::Rect bar;
    ASSERT_TRUE(host.GetSplitterRect(bar));
    EXPECT_EQ(bar, (plat::Rect{200, 0, 206, 300}));
    Drag(host, plat::Point{203, 50}, plat::Point{233, 60});
    ASSERT_EQ(host.moved.size(), 1u);
    EXPECT_EQ(host.moved[0].w, 1u);
    EXPECT_EQ(host.moved[0].l, 30);
    EXPECT_FALSE(host.IsTracking());
    EXPECT_EQ(plat::Window::capture(), 0u);
    // Stacked panes: wParam 0 and the vertical distance.
    BarHost down;
    ASSERT_TRUE(down.Make(false));
    Drag(down, plat::Point{50, 103}, plat::Point{80, 80});
    ASSERT_EQ(down.moved.size(), 1u);
    EXPECT_EQ(down.moved[0].w, 0u);
    EXPECT_EQ(down.moved[0].l, -23);
}

TEST_F(SplitterBaseTest, AZeroPixelDragSendsNothingButEndsTrackingAndRepaintsTheTracker)
{
    BarHost host;
    ASSERT_TRUE(host.Make(true));
    plat::test::renderWindow(host);
    plat::test::injectMouse(host, plat::WM_LBUTTONDOWN, plat::Point{203, 50});
    EXPECT_TRUE(host.IsTracking());
    {
        // The tracker is drawn inverted over the bar.
        auto dc = host.getDc();
        EXPECT_NE(dc->dc().getPixel(203, 150), kHostBack);
    }
    plat::test::injectMouse(host, plat::WM_LBUTTONUP, plat::Point{203, 50});
    EXPECT_TRUE(host.moved.empty());
    EXPECT_FALSE(host.IsTracking());
    const QImage img = plat::test::renderWindow(host);
    EXPECT_EQ(img.pixelColor(203, 150), QColor(255, 255, 255));  // repainted, not left inverted
}

TEST_F(SplitterBaseTest, TheTrackerStaysInsideTheHostLessTwiceTheBarAtEachEnd)
{
    BarHost host;
    ASSERT_TRUE(host.Make(true));
    const int inset = 2 * 6;
    plat::test::injectMouse(host, plat::WM_LBUTTONDOWN, plat::Point{203, 50});
    plat::test::injectMouse(host, plat::WM_MOUSEMOVE, plat::Point{-80, 50}, plat::MK_LBUTTON);
    EXPECT_EQ(host.GetTrackerRect().left, 200 + inset - 203);
    plat::test::injectMouse(host, plat::WM_MOUSEMOVE, plat::Point{900, 50}, plat::MK_LBUTTON);
    EXPECT_EQ(host.GetTrackerRect().left, 200 + (400 - inset) - 203);
    EXPECT_EQ(host.GetTrackerRect().top, 0);  // only the moving axis follows
    plat::test::injectMouse(host, plat::WM_LBUTTONUP, plat::Point{900, 50});
    ASSERT_EQ(host.moved.size(), 1u);
    EXPECT_EQ(host.moved[0].l, (400 - inset) - 203);
}

TEST_F(SplitterBaseTest, NoBarWithoutPanesAndResizingMovesOneEdge)
{
    BarHost host;
    ASSERT_TRUE(host.Make(true));
    host.first.destroy();
    plat::Rect bar;
    EXPECT_FALSE(host.GetSplitterRect(bar));
    EXPECT_FALSE(host.OnLButtonDown(0, plat::Point{203, 50}));
    host.ResizeWindowEdge(&host.second, 10, kEdgeLeading, true);
    EXPECT_EQ(host.second.rectInParent(), (plat::Rect{216, 0, 400, 300}));
    host.ResizeWindowEdge(&host.second, -6, kEdgeWhole, true);
    EXPECT_EQ(host.second.rectInParent(), (plat::Rect{210, 0, 394, 300}));
    host.ResizeWindowEdge(&host.second, -50, kEdgeTrailing, false);
    EXPECT_EQ(host.second.rectInParent(), (plat::Rect{210, 0, 394, 250}));
}
