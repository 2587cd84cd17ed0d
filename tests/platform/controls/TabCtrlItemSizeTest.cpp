// A fixed tab size: every tab takes it, and clicks find the tab at its place.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/TabCtrl.h"

namespace TabCtrlItemSizeTest_local {

using namespace plat;

TEST(TabCtrlItemSize, EveryTabTakesTheSetSize) {
  ctltest::Host host;
  ASSERT_TRUE(host.make(500, 100));
  TabCtrl tab;
  ASSERT_TRUE(tab.create(WS_VISIBLE, Rect{0, 0, 400, 26}, host, 82));
  tab.insertItem(0, "账户信息");
  tab.insertItem(1, "持仓单");
  EXPECT_EQ(tab.setItemSize(80, 25), (Size{0, 0}));
  tab.insertItem(2, "委托单");  // added later: the same size
  for (int i = 0; i < 3; ++i) {
    Rect r;
    ASSERT_TRUE(tab.getItemRect(i, &r));
    EXPECT_EQ(r.width(), 80) << i;
    EXPECT_EQ(r.height(), 25) << i;
  }
  Rect second;
  ASSERT_TRUE(tab.getItemRect(1, &second));
  EXPECT_EQ(tab.hitTest(Point{second.left + 40, 10}), 1);
  // Back to sizes by text: the short text makes a narrower tab than the set size.
  EXPECT_EQ(tab.setItemSize(0, 0), (Size{80, 25}));
  Rect byText;
  ASSERT_TRUE(tab.getItemRect(1, &byText));
  EXPECT_NE(byText.width(), 80);
}

}  // namespace TabCtrlItemSizeTest_local
