// Where a window's scroll bar lies and how its arrows and thumb are laid out: a list control's
// own bar, a plain window's edge bar, and windows without one.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ScrollBarGeometry.h"
#include "platform/paint/Screen.h"
#include "platform/ui/TestSupport.h"

#include <QScrollBar>
#include <QTreeWidget>

namespace ScrollBarGeometryTest_local {

using namespace plat;

struct ScrollBarGeometry : ::testing::Test {
  ctltest::Host host;
  void SetUp() override { ASSERT_TRUE(host.make()); }
};

TEST_F(ScrollBarGeometry, AListWithMoreRowsThanFitShowsItsVerticalBarAtTheRightEdge) {
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{10, 10, 210, 160}, host, 5, 0));
  list.insertColumn(0, "a", LVCFMT_LEFT, 120);
  for (int i = 0; i < 60; ++i) list.insertItem(i, "row");
  test::renderWindow(host);
  ScrollBarInfo info;
  // The list lays its rows out (and shows its bar) from the event loop.
  EXPECT_TRUE(ctltest::waitFor([&] { return getScrollBarInfo(list, OBJID_VSCROLL, &info) && info.visible; }));
  ASSERT_TRUE(info.visible) << list.treeWidget()->verticalScrollBar()->maximum() << " "
                            << list.treeWidget()->verticalScrollBar()->isVisible();
  ASSERT_FALSE(info.rcScrollBar.isEmpty());
  const Rect listOnScreen = list.windowRect();
  EXPECT_EQ(info.rcScrollBar.right, listOnScreen.right);
  EXPECT_GE(info.rcScrollBar.top, listOnScreen.top);
  EXPECT_LE(info.rcScrollBar.bottom, listOnScreen.bottom);
  EXPECT_EQ(info.rcScrollBar.width(), list.treeWidget()->verticalScrollBar()->width());
  EXPECT_GT(info.dxyLineButton, 0);
  EXPECT_GE(info.xyThumbTop, info.dxyLineButton);
  EXPECT_LT(info.xyThumbTop, info.xyThumbBottom);
  EXPECT_LE(info.xyThumbBottom, info.rcScrollBar.height() - info.dxyLineButton);

  // Scrolled to the end, the thumb sits against the lower arrow.
  list.ensureVisible(59);
  ScrollBarInfo end;
  ASSERT_TRUE(getScrollBarInfo(list, OBJID_VSCROLL, &end));
  EXPECT_GT(end.xyThumbTop, info.xyThumbTop);
  EXPECT_EQ(end.xyThumbBottom, end.rcScrollBar.height() - end.dxyLineButton);
}

TEST_F(ScrollBarGeometry, ABarThatIsNotShownHasAnEmptyRectangle) {
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{10, 10, 210, 160}, host, 5, 0));
  list.insertColumn(0, "a", LVCFMT_LEFT, 50);
  list.insertItem(0, "row");
  test::renderWindow(host);
  ScrollBarInfo info;
  ASSERT_TRUE(getScrollBarInfo(list, OBJID_VSCROLL, &info));
  EXPECT_FALSE(info.visible);
  EXPECT_TRUE(info.rcScrollBar.isEmpty());
  ASSERT_TRUE(getScrollBarInfo(list, OBJID_HSCROLL, &info));
  EXPECT_TRUE(info.rcScrollBar.isEmpty());
}

TEST_F(ScrollBarGeometry, APlainWindowsEdgeBarIsFoundAndChildBarsAreNot) {
  Window pane;
  CreateParams p;
  p.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
  p.parent = &host;
  p.rect = Rect{0, 0, 100, 200};
  ASSERT_TRUE(pane.create(p));
  ScrollInfo si;
  si.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 50;
  pane.setScrollInfo(SB_VERT, si);
  test::renderWindow(host);
  ScrollBarInfo info;
  ASSERT_TRUE(getScrollBarInfo(pane, OBJID_VSCROLL, &info));
  ASSERT_TRUE(info.visible);
  EXPECT_EQ(info.rcScrollBar.width(), getSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(info.rcScrollBar.right, pane.windowRect().right);
  // Half the range in view: the thumb takes about half the track.
  const int track = info.rcScrollBar.height() - 2 * info.dxyLineButton;
  EXPECT_NEAR(info.xyThumbBottom - info.xyThumbTop, track / 2, 2);
  ASSERT_TRUE(getScrollBarInfo(host, OBJID_VSCROLL, &info));
  EXPECT_FALSE(info.visible);
}

TEST_F(ScrollBarGeometry, AnotherObjectOrAMissingWindowFails) {
  ScrollBarInfo info;
  EXPECT_FALSE(getScrollBarInfo(host, 0, &info));
  EXPECT_FALSE(getScrollBarInfo(host, OBJID_VSCROLL, nullptr));
  Window gone;
  EXPECT_FALSE(getScrollBarInfo(gone, OBJID_VSCROLL, &info));
}

}  // namespace ScrollBarGeometryTest_local

namespace ScrollBarGeometryTest_local {

// Records the presses that reach it.
class PressCounter : public Window {
 public:
  int presses = 0;

 protected:
  void onLButtonDown(std::uint32_t, Point) override { ++presses; }
};

TEST_F(ScrollBarGeometry, AMouseTransparentOverlayLetsThePressThroughToTheWindowBeneath) {
  PressCounter below, overlay;
  CreateParams p;
  p.style = WS_CHILD | WS_VISIBLE;
  p.parent = &host;
  p.rect = Rect{0, 0, 100, 100};
  ASSERT_TRUE(below.create(p));
  ASSERT_TRUE(overlay.create(p));
  test::renderWindow(host);
  auto click = [&] {
    test::injectMouse(host, WM_LBUTTONDOWN, Point{50, 50});
    test::injectMouse(host, WM_LBUTTONUP, Point{50, 50});
    test::resetInjectedState();
  };
  click();
  EXPECT_EQ(overlay.presses, 1);
  EXPECT_EQ(below.presses, 0);
  ASSERT_TRUE(setMouseTransparent(overlay, true));
  click();
  EXPECT_EQ(overlay.presses, 1);
  EXPECT_EQ(below.presses, 1);
  Window gone;
  EXPECT_FALSE(setMouseTransparent(gone, true));
}

}  // namespace ScrollBarGeometryTest_local
