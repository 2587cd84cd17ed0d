// Tab strips: images and states of the tabs, and the scroll arrows an owner-drawn strip moves.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/TabCtrl.h"

using namespace plat;

namespace {

class TabStripTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.make(500, 300)); }
  void TearDown() override { host.destroy(); }
  ctltest::Host host;
};

// A strip that counts its layouts.
class CountingTabs : public TabCtrl {
 public:
  int layouts = 0;

 protected:
  void onTabsLaidOut() override { ++layouts; }
};

TEST_F(TabStripTest, ImagesStatesAndHighlightFollowTheTabs) {
  TabCtrl tab;
  ASSERT_TRUE(tab.create(WS_VISIBLE, Rect{0, 0, 300, 40}, host, 90));
  EXPECT_EQ(tab.insertItemWithImage(0, "分时", 3, 11), 0);
  EXPECT_EQ(tab.insertItem(1, "日线", 12), 1);
  EXPECT_EQ(tab.getItemImage(0), 3);
  EXPECT_EQ(tab.getItemImage(1), -1);
  EXPECT_EQ(tab.getItemImage(5), -1);
  EXPECT_EQ(tab.getItemData(0), 11u);
  EXPECT_TRUE(tab.setItemData(0, 21));
  EXPECT_EQ(tab.getItemImage(0), 3);  // the data and the image are kept apart
  EXPECT_EQ(tab.getItemData(0), 21u);
  EXPECT_EQ(tab.getItemState(0), TCIS_BUTTONPRESSED);
  EXPECT_EQ(tab.getItemState(1), 0u);
  tab.setCurSel(1);
  EXPECT_EQ(tab.getItemState(0), 0u);
  EXPECT_EQ(tab.getItemState(1), TCIS_BUTTONPRESSED);
  EXPECT_EQ(tab.send(TCM_HIGHLIGHTITEM, 0, makeWParam(1, 0)), 1);
  EXPECT_EQ(tab.getItemState(0), TCIS_HIGHLIGHTED);
  EXPECT_TRUE(tab.highlightItem(0, false));
  EXPECT_EQ(tab.getItemState(0), 0u);
  EXPECT_FALSE(tab.highlightItem(7, true));
  EXPECT_EQ(tab.getItemState(7), 0u);
}

TEST_F(TabStripTest, ScrollArrowsShowWhenTabsOverflowAndMove) {
  CountingTabs tab;
  ASSERT_TRUE(tab.create(WS_VISIBLE, Rect{0, 0, 200, 40}, host, 91));
  Rect arrows;
  EXPECT_FALSE(tab.scrollArrowsRect(&arrows));  // no tabs, no arrows
  EXPECT_FALSE(tab.moveScrollArrows(Rect{0, 0, 10, 10}));
  for (int i = 0; i < 12; ++i) tab.insertItem(i, "第" + std::to_string(i) + "页报表");
  Rect item;
  ASSERT_TRUE(tab.getItemRect(0, &item));  // lays the strip out
  ctltest::waitFor([&] { return tab.scrollArrowsRect(&arrows); });
  ASSERT_TRUE(tab.scrollArrowsRect(&arrows));
  EXPECT_GT(arrows.width(), 0);
  EXPECT_LE(arrows.right, 200);
  EXPECT_GT(tab.layouts, 0);

  const Rect target{arrows.left - 20, arrows.top + 2, arrows.right - 30, arrows.bottom - 2};
  ASSERT_TRUE(tab.moveScrollArrows(target));
  Rect moved;
  ASSERT_TRUE(tab.scrollArrowsRect(&moved));
  EXPECT_EQ(moved.left, target.left);
  EXPECT_EQ(moved.top, target.top);
  EXPECT_EQ(moved.right, target.right);
  EXPECT_EQ(moved.bottom, target.bottom);

  // A new size lays the arrows out again in the system's place and tells the strip.
  const int before = tab.layouts;
  tab.moveWindow(Rect{0, 0, 220, 40});
  ctltest::waitFor([&] { return tab.layouts > before; });
  EXPECT_GT(tab.layouts, before);
  ASSERT_TRUE(tab.scrollArrowsRect(&moved));
  EXPECT_EQ(moved.right, 220);
}

}  // namespace
