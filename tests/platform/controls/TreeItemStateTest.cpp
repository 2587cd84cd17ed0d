// Tree item states set and read through setItemState: bold, drop highlight and the state image.
#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include "ControlsTestUtil.h"
#include "platform/controls/TreeView.h"

using namespace plat;

namespace {

class TreeItemStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 300));
    ASSERT_TRUE(tree.create(WS_CHILD | WS_VISIBLE, Rect{0, 0, 200, 200}, host, 1001));
  }
  void TearDown() override {
    tree.destroy();
    host.destroy();
  }
  ctltest::Host host;
  TreeView tree;
};

TEST_F(TreeItemStateTest, BoldAndDropHighlightAreStatesOfTheirOwn) {
  const TreeItem a = tree.insertItem("a");
  EXPECT_EQ(tree.getItemState(a, TVIS_BOLD | TVIS_DROPHILITED), 0u);
  ASSERT_TRUE(tree.setItemState(a, TVIS_BOLD | TVIS_DROPHILITED, TVIS_BOLD | TVIS_DROPHILITED));
  EXPECT_EQ(tree.getItemState(a, TVIS_BOLD | TVIS_DROPHILITED), TVIS_BOLD | TVIS_DROPHILITED);
  EXPECT_TRUE(tree.qitem(a)->font(0).bold());
  // Only the bits of the mask change.
  tree.setItemState(a, 0, TVIS_DROPHILITED);
  EXPECT_EQ(tree.getItemState(a, TVIS_BOLD | TVIS_DROPHILITED), TVIS_BOLD);
  tree.setItemBold(a, false);
  EXPECT_EQ(tree.getItemState(a, TVIS_BOLD), 0u);
}

TEST_F(TreeItemStateTest, TheStateImageHoldsATriStateCheck) {
  const TreeItem a = tree.insertItem("a");
  const struct {
    unsigned image;
    Qt::CheckState check;
  } cases[] = {{2, Qt::Checked}, {3, Qt::PartiallyChecked}, {1, Qt::Unchecked}};
  for (const auto& c : cases) {
    tree.setItemState(a, c.image << 12, TVIS_STATEIMAGEMASK);
    EXPECT_EQ(tree.getItemState(a, TVIS_STATEIMAGEMASK), c.image << 12);
    EXPECT_EQ(tree.qitem(a)->checkState(0), c.check) << c.image;
  }
  EXPECT_EQ(tree.getItemState(a, TVIS_SELECTED), 0u);
}

}  // namespace
