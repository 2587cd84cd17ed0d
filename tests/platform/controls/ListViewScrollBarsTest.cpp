// A list view's scroll bars shown whether needed or not, each enabled on its own.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"
#include "platform/ui/ScrollInfo.h"

#include <QScrollBar>
#include <QTreeWidget>

namespace ListViewScrollBarsTest_local {

using namespace plat;

TEST(ListViewScrollBars, AlwaysShownAndEnabledOneByOne) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 5));
  list.insertColumn(0, "a", LVCFMT_LEFT, 100);
  list.setScrollBarsAlwaysShown(true);
  EXPECT_EQ(list.treeWidget()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(list.treeWidget()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  list.enableScrollBarCtrl(SB_VERT, false);
  list.enableScrollBarCtrl(SB_HORZ, true);
  EXPECT_FALSE(list.isScrollBarCtrlEnabled(SB_VERT));
  EXPECT_TRUE(list.isScrollBarCtrlEnabled(SB_HORZ));
  list.setScrollBarsAlwaysShown(false);
  EXPECT_EQ(list.treeWidget()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

}  // namespace ListViewScrollBarsTest_local
