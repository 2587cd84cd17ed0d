// Check-box trees: items start clear, the box hit-tests as the state icon, a click toggles it
// unless NM_CLICK is answered non-zero; and a list's sideways scrolling reaches it as WM_HSCROLL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

class TreeCheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 300));
    host.onNotifyFn = [this](NotifyHeader* h) -> LParam {
      if (h->code != NM_CLICK) return 0;
      ++clicks;
      return clickAnswer;
    };
    ASSERT_TRUE(tree.create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, Rect{0, 0, 200, 200}, host, 1001));
  }
  void TearDown() override {
    test::resetInjectedState();
    tree.destroy();
    host.destroy();
  }
  // A point on the item's check box, in tree client coordinates.
  Point boxOf(TreeItem item) {
    Rect r;
    EXPECT_TRUE(tree.getItemRect(item, &r, true));
    for (int x = 0; x < 200; ++x) {
      std::uint32_t flags = 0;
      if (tree.hitTest(Point{x, (r.top + r.bottom) / 2}, &flags) == item && (flags & TVHT_ONITEMSTATEICON))
        return Point{x + 2, (r.top + r.bottom) / 2};
    }
    ADD_FAILURE() << "no check box found";
    return Point{};
  }
  // A press and a release on the items, where the user's mouse arrives.
  void click(Point p) {
    QWidget* vp = tree.treeWidget()->viewport();
    const QPoint local = vp->mapFrom(tree.treeWidget(), QPoint(p.x, p.y));
    QMouseEvent down(QEvent::MouseButtonPress, local, vp->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, vp->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &up);
  }
  ctltest::Host host;
  TreeView tree;
  LParam clickAnswer = 0;
  int clicks = 0;
};

TEST_F(TreeCheckBoxTest, ItemsStartClearAndSetCheckWritesTheStateImage) {
  const TreeItem a = tree.insertItem("a");
  EXPECT_EQ(tree.getItemState(a, TVIS_STATEIMAGEMASK), 1u << 12);
  EXPECT_FALSE(tree.getCheck(a));
  EXPECT_EQ(tree.qitem(a)->checkState(0), Qt::Unchecked);
  ASSERT_TRUE(tree.setCheck(a, true));
  EXPECT_TRUE(tree.getCheck(a));
  EXPECT_EQ(tree.getItemState(a, TVIS_STATEIMAGEMASK), 2u << 12);
  tree.setCheck(a, false);
  EXPECT_FALSE(tree.getCheck(a));
}

TEST_F(TreeCheckBoxTest, TheBoxIsTheStateIconAndTheLabelIsNot) {
  const TreeItem a = tree.insertItem("label text");
  const Point box = boxOf(a);
  Rect r;
  ASSERT_TRUE(tree.getItemRect(a, &r, false));
  std::uint32_t flags = 0;
  // Well right of the box lies the label.
  EXPECT_EQ(tree.hitTest(Point{box.x + 30, box.y}, &flags), a);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
}

TEST_F(TreeCheckBoxTest, AClickOnTheBoxTogglesUnlessTheParentRefuses) {
  const TreeItem a = tree.insertItem("a");
  const Point box = boxOf(a);
  click(box);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(tree.getCheck(a));
  EXPECT_EQ(tree.lastPressFlags(), TVHT_ONITEMSTATEICON);

  clickAnswer = 1;
  click(box);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(tree.getCheck(a));
}

TEST_F(TreeCheckBoxTest, APlainTreeHasNoBoxes) {
  TreeView plain;
  ASSERT_TRUE(plain.create(WS_CHILD | WS_VISIBLE, Rect{0, 0, 100, 100}, host, 1002));
  const TreeItem a = plain.insertItem("a");
  EXPECT_EQ(plain.getItemState(a, TVIS_STATEIMAGEMASK), 0u);
  Rect r;
  ASSERT_TRUE(plain.getItemRect(a, &r, true));
  for (int x = r.left; x < r.right; ++x) {
    std::uint32_t flags = 0;
    plain.hitTest(Point{x, (r.top + r.bottom) / 2}, &flags);
    EXPECT_NE(flags, TVHT_ONITEMSTATEICON);
  }
}

// Counts the WM_HSCROLL a list gets and keeps the last position.
class SidewaysList : public ListView {
 public:
  int notices = 0;
  int lastPos = -1;

 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_HSCROLL) {
      ++notices;
      lastPos = int((w >> 16) & 0xFFFF);
      EXPECT_EQ(int(w & 0xFFFF), SB_THUMBPOSITION);
      EXPECT_EQ(l, 0);
    }
    return ListView::onMessage(msg, w, l);
  }
};

TEST(ListSidewaysScroll, MovingTheRowsSidewaysReachesTheList) {
  ctltest::Host host;
  ASSERT_TRUE(host.make(300, 300));
  SidewaysList list;
  ASSERT_TRUE(list.create(WS_CHILD | WS_VISIBLE | LVS_REPORT, Rect{0, 0, 150, 150}, host, 1003));
  for (int c = 0; c < 6; ++c) list.insertColumn(c, "col", LVCFMT_LEFT, 80);
  list.insertItem(0, "row");
  ASSERT_TRUE(list.scroll(40, 0));
  EXPECT_EQ(list.notices, 1);
  EXPECT_EQ(list.lastPos, 40);
  // No move, no notice.
  list.scroll(0, 0);
  EXPECT_EQ(list.notices, 1);
  list.destroy();
  host.destroy();
}

}  // namespace
