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
  // A selected row stays selected, and the row marked is not selected by it.
  ASSERT_TRUE(list.setItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  list.setSelectionMark(1);
  EXPECT_EQ(list.getSelectionMark(), 1);
  EXPECT_EQ(list.getItemState(0, LVIS_SELECTED), LVIS_SELECTED);
  EXPECT_EQ(list.getItemState(1, LVIS_SELECTED), 0u);
  EXPECT_EQ(list.getSelectedCount(), 1);
}

}  // namespace ListViewSelectionMarkTest_local
