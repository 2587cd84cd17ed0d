// The shown part of a window: a child window with a hole shows its parent and gives the parent
// the pointer there; a null region shows all of it again.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/paint/PaintConstants.h"
#include "platform/paint/Region.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace WindowRegionTest_local {

using namespace plat;

TEST(WindowRegion, ChildWithAHoleShowsTheParentThere) {
  Window top;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {200, 200, 400, 300};
  ASSERT_TRUE(top.create(p));
  Window child;
  ASSERT_TRUE(child.createChild(top, Rect{0, 0, 200, 100}, 7));
  child.show(SW_SHOW);
  uitest::waitFor([&] { return child.isVisible(); });

  Region all(Rect{0, 0, 200, 100});
  Region hole(Rect{50, 20, 150, 80});
  Region shape;
  shape.combine(all, hole, RGN_DIFF);
  child.setWindowRegion(&shape);
  EXPECT_TRUE(child.widget()->mask().contains(QPoint(10, 10)));
  EXPECT_FALSE(child.widget()->mask().contains(QPoint(100, 50)));
  // The pointer over the hole finds the parent, beside it the child.
  EXPECT_EQ(windowFromPoint(Point{300, 250}), top.id());
  EXPECT_EQ(windowFromPoint(Point{210, 210}), child.id());

  child.setWindowRegion(nullptr);
  EXPECT_TRUE(child.widget()->mask().isEmpty());
  EXPECT_EQ(windowFromPoint(Point{300, 250}), child.id());
}

TEST(WindowRegion, WithoutAWindowNothingHappens) {
  Window none;
  Region r(Rect{0, 0, 10, 10});
  none.setWindowRegion(&r);  // no widget: ignored
  EXPECT_FALSE(none.exists());
}

}  // namespace WindowRegionTest_local
