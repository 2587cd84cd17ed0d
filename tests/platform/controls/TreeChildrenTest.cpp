// Trees read on demand: an expand button before any child exists, and a user's expansion
// telling the parent.
#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include "ControlsTestUtil.h"
#include "platform/controls/TreeView.h"

using namespace plat;

namespace {

class TreeChildrenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.make(300, 300)); }
  void TearDown() override { host.destroy(); }
  ctltest::Host host;
};

TEST_F(TreeChildrenTest, ButtonBeforeChildrenAndUserExpansionNotifies) {
  TreeView tree;
  ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS, Rect{0, 0, 280, 280}, host, 70));
  const TreeItem a = tree.insertItem("a");
  EXPECT_TRUE(tree.setItemHasChildren(a, true));
  EXPECT_EQ(tree.qitem(a)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_FALSE(tree.setItemHasChildren(0, true));

  // Programmatic expansion says nothing, a user's tells the parent, children or not.
  tree.expand(a, TVE_EXPAND);
  tree.expand(a, TVE_COLLAPSE);
  EXPECT_EQ(host.countNotify(TVN_ITEMEXPANDING), 0);
  std::vector<std::uint32_t> actions;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == TVN_ITEMEXPANDING) {
      auto* nm = reinterpret_cast<NmTreeView*>(h);
      actions.push_back(nm->action);
      EXPECT_EQ(nm->itemNew.hItem, a);
    }
    return 0;
  };
  EXPECT_TRUE(tree.expandByUser(a));
  EXPECT_TRUE(tree.isExpanded(a));
  EXPECT_TRUE(tree.expandByUser(a));
  EXPECT_FALSE(tree.isExpanded(a));
  EXPECT_TRUE(tree.expandByUser(a, TVE_EXPAND));
  EXPECT_EQ(actions, (std::vector<std::uint32_t>{TVE_EXPAND, TVE_COLLAPSE, TVE_EXPAND}));
  EXPECT_EQ(host.countNotify(TVN_ITEMEXPANDED), 3);
  EXPECT_FALSE(tree.expandByUser(0));

  EXPECT_TRUE(tree.setItemHasChildren(a, false));
  EXPECT_EQ(tree.qitem(a)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

}  // namespace

namespace {

// A tree that handles its own double clicks.
class DoubleClickTree : public TreeView {
 public:
  std::vector<TreeItem> clicked;

 protected:
  void onItemDoubleClicked(TreeItem item) override { clicked.push_back(item); }
};

TEST_F(TreeChildrenTest, ADoubleClickReachesTheParentThenTheTree) {
  DoubleClickTree tree;
  ASSERT_TRUE(tree.create(WS_VISIBLE, Rect{0, 0, 280, 280}, host, 71));
  const TreeItem a = tree.insertItem("a");
  const TreeItem b = tree.insertItem("b", a);
  std::vector<std::string> order;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == NM_DBLCLK) order.push_back("parent");
    return 0;
  };
  emit tree.treeWidget()->itemDoubleClicked(tree.qitem(b), 0);
  EXPECT_EQ(host.countNotify(NM_DBLCLK), 1);
  EXPECT_EQ(tree.clicked, std::vector<TreeItem>{b});
  EXPECT_EQ(order, std::vector<std::string>{"parent"});
}

}  // namespace
