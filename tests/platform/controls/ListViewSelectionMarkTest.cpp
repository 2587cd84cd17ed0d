// A list view's selection mark moved to a row without touching the selection.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"

namespace ListViewSelectionMarkTest_local {

using namespace plat;

TEST(ListViewSelectionMark, MovesTheMarkButNotTheSelection) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 5));
  list.insertColumn(0, "a", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) list.insertItem(i, "row");
  EXPECT_EQ(list.getSelectionMark(), -1);
  EXPECT_EQ(list.setSelectionMark(2), -1);
  EXPECT_EQ(list.getSelectionMark(), 2);
  EXPECT_EQ(list.getSelectedCount(), 0) << "the selection stays as it was";
  EXPECT_EQ(list.setSelectionMark(7), 2) << "no such row";
  EXPECT_EQ(list.getSelectionMark(), 2);
}

}  // namespace ListViewSelectionMarkTest_local
