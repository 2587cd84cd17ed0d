// A list view's fixed row and header heights.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"

namespace ListViewRowHeightTest_local {

using namespace plat;

TEST(ListViewRowHeight, RowsAndHeaderTakeTheSetHeights) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 6));
  list.insertColumn(0, "a", LVCFMT_LEFT, 100);
  list.insertItem(0, "row");
  list.setRowHeight(24);
  list.setHeaderHeight(30);
  list.insertItem(1, "added later");
  for (int i = 0; i < 2; ++i) {
    Rect r;
    ASSERT_TRUE(list.getItemRect(i, &r));
    EXPECT_EQ(r.height(), 24) << i;
  }
  EXPECT_EQ(list.headerClientRect().height(), 30);
  // Back to the font's height.
  list.setRowHeight(0);
  Rect byFont;
  ASSERT_TRUE(list.getItemRect(0, &byFont));
  EXPECT_NE(byFont.height(), 24);
  EXPECT_EQ(list.rowHeight(), 0);
  list.setHeaderHeight(0);
  EXPECT_NE(list.headerClientRect().height(), 30) << "the header goes back to its font's height";
  EXPECT_GT(list.headerClientRect().height(), 0);
}

}  // namespace ListViewRowHeightTest_local
