// Self-drawn tree views (items of several lines, several selected items, the visible walk,
// scroll information, whole-client painting and mouse) and list boxes painting their own
// background.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

#include "ControlsTestUtil.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

// Paints every item's rectangle in its own colour and records the mouse.
class PaintedTree : public TreeView {
 public:
  std::vector<Point> downs;
  int paints = 0;

 protected:
  void onPaint(Dc& dc) override {
    ++paints;
    dc.fillSolidRect(clientRect(), rgb(10, 20, 30));
    int shade = 0;
    for (TreeItem it = getFirstVisibleItem(); it; it = getNextVisibleItem(it)) {
      Rect r;
      if (!getItemRect(it, &r, false)) break;
      dc.fillSolidRect(r, rgb(100 + 40 * (shade++ % 3), 0, 0));
    }
  }
  void onLButtonDown(std::uint32_t, Point p) override { downs.push_back(p); }
};

class SelfDrawnTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 300));
    ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_SHOWSELALWAYS, Rect{0, 0, 200, 200}, host, 310, 0));
    tree.setItemHeight(20);
    tree.setSelfDrawn(true);
    a = tree.insertItem("甲", TVI_ROOT);
    a1 = tree.insertItem("甲一", a);
    a2 = tree.insertItem("甲二", a);
    b = tree.insertItem("乙", TVI_ROOT);
    tree.expand(a, TVE_EXPAND);
  }
  void TearDown() override { host.destroy(); }
  ctltest::Host host;
  PaintedTree tree;
  TreeItem a = 0, a1 = 0, a2 = 0, b = 0;
};

TEST_F(SelfDrawnTreeTest, AnItemOfTwoLinesIsTwiceAsHigh) {
  EXPECT_EQ(tree.getItemIntegral(a1), 1);
  ASSERT_TRUE(tree.setItemIntegral(a1, 2));
  EXPECT_EQ(tree.getItemIntegral(a1), 2);
  App::processEvents(5);
  Rect ra, r1, r2;
  ASSERT_TRUE(tree.getItemRect(a, &ra, false));
  ASSERT_TRUE(tree.getItemRect(a1, &r1, false));
  ASSERT_TRUE(tree.getItemRect(a2, &r2, false));
  EXPECT_EQ(ra.height(), 20);
  EXPECT_EQ(r1.height(), 40);
  EXPECT_EQ(r2.top, r1.bottom);
  EXPECT_FALSE(tree.setItemIntegral(a1, 0));
  EXPECT_FALSE(tree.setItemIntegral(0, 2));
}

TEST_F(SelfDrawnTreeTest, ManyItemsHoldTheSelectedStateAndTheCaretMovesItsOwn) {
  ASSERT_TRUE(tree.setItemState(a1, TVIS_SELECTED, TVIS_SELECTED));
  ASSERT_TRUE(tree.setItemState(a2, TVIS_SELECTED, TVIS_SELECTED));
  EXPECT_EQ(tree.getItemState(a1, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(tree.getItemState(a2, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(tree.getItemState(b, TVIS_SELECTED), 0u);
  EXPECT_EQ(tree.getItemState(a, TVIS_EXPANDED), TVIS_EXPANDED);

  // Moving the caret from a2 to b takes a2's mark along; a1 keeps its own.
  ASSERT_TRUE(tree.selectItem(a2));
  ASSERT_TRUE(tree.selectItem(b));
  EXPECT_EQ(tree.getItemState(b, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(tree.getItemState(a2, TVIS_SELECTED), 0u);
  EXPECT_EQ(tree.getItemState(a1, TVIS_SELECTED), TVIS_SELECTED);

  ASSERT_TRUE(tree.setItemState(a, 0, TVIS_EXPANDED));
  EXPECT_FALSE(tree.isExpanded(a));
  EXPECT_EQ(tree.getItemState(0, TVIS_SELECTED), 0u);
}

TEST_F(SelfDrawnTreeTest, TheVisibleWalkFollowsExpansion) {
  App::processEvents(5);
  std::vector<TreeItem> seen;
  for (TreeItem it = tree.getFirstVisibleItem(); it; it = tree.getNextVisibleItem(it)) seen.push_back(it);
  EXPECT_EQ(seen, (std::vector<TreeItem>{a, a1, a2, b}));
  tree.expand(a, TVE_COLLAPSE);
  seen.clear();
  for (TreeItem it = tree.getFirstVisibleItem(); it; it = tree.getNextVisibleItem(it)) seen.push_back(it);
  EXPECT_EQ(seen, (std::vector<TreeItem>{a, b}));
  EXPECT_EQ(tree.getNextVisibleItem(0), 0u);
}

TEST_F(SelfDrawnTreeTest, ScrollInformationCountsItemHeights) {
  ScrollInfo si;
  EXPECT_FALSE(tree.getTreeScrollInfo(SB_VERT, &si));  // everything fits
  for (int i = 0; i < 30; ++i) tree.insertItem("行" + std::to_string(i), b);
  tree.expand(b, TVE_EXPAND);
  App::processEvents(5);
  ASSERT_TRUE(tree.getTreeScrollInfo(SB_VERT, &si));
  // 34 rows of 20 pixels: units 0 ... 33, a page of what fits.
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 33);
  EXPECT_GE(si.nPage, 8u);
  EXPECT_LE(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 0);
  EXPECT_EQ(tree.setTreeScrollPos(SB_VERT, 3), 3);
  ASSERT_TRUE(tree.getTreeScrollInfo(SB_VERT, &si));
  EXPECT_EQ(si.nPos, 3);
  EXPECT_EQ(tree.getItemRect(b, nullptr, false), false);
  Rect rb;
  ASSERT_TRUE(tree.getItemRect(b, &rb, false));
  EXPECT_EQ(rb.top, 0);  // b, the fourth row, is now the top one
  EXPECT_EQ(tree.getFirstVisibleItem(), b);
  EXPECT_FALSE(tree.getTreeScrollInfo(5, &si));
}

TEST_F(SelfDrawnTreeTest, TheControlPaintsItsWholeClientAreaAndGetsTheMouse) {
  App::processEvents(5);
  QImage img = test::renderWindow(tree);
  EXPECT_GT(tree.paints, 0);
  Rect r1;
  ASSERT_TRUE(tree.getItemRect(a1, &r1, false));
  EXPECT_EQ(img.pixel(190, r1.top + 5), qRgb(140, 0, 0));  // the whole row, to the right edge
  EXPECT_EQ(img.pixel(5, 195), qRgb(10, 20, 30));          // below the items
  ASSERT_TRUE(test::injectMouse(tree, WM_LBUTTONDOWN, Point{30, r1.top + 4}));
  test::injectMouse(tree, WM_LBUTTONUP, Point{30, r1.top + 4});
  ASSERT_EQ(tree.downs.size(), 1u);
  EXPECT_EQ(tree.downs[0], (Point{30, r1.top + 4}));
  EXPECT_EQ(tree.getSelectedItem(), 0u);  // the handler took the click; the tree did nothing
  test::resetInjectedState();

  // A press that arrives on the item area itself reaches the handler too.
  QWidget* vp = tree.treeWidget()->viewport();
  const QPoint local = vp->mapFrom(tree.treeWidget(), QPoint(40, r1.top + 6));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(vp->mapToGlobal(local)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &press);
  ASSERT_EQ(tree.downs.size(), 2u);
  EXPECT_EQ(tree.downs[1], (Point{40, r1.top + 6}));
  EXPECT_EQ(tree.getSelectedItem(), 0u);
}

class ErasedList : public ListBox {
 protected:
  bool onEraseBkgnd(Dc& dc) override {
    dc.fillSolidRect(clientRect(), rgb(0, 90, 0));
    return true;
  }
};

TEST(ListBoxSelfEraseTest, TheBackgroundComesFromTheEraseHandler) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  ErasedList list;
  ASSERT_TRUE(list.create(WS_VISIBLE, Rect{0, 0, 120, 100}, host, 311, 0));
  App::processEvents(5);
  EXPECT_NE(test::renderWindow(list).pixel(60, 50), qRgb(0, 90, 0));
  list.setSelfErase(true);
  App::processEvents(5);
  EXPECT_EQ(test::renderWindow(list).pixel(60, 50), qRgb(0, 90, 0));
  list.setSelfErase(false);
  App::processEvents(5);
  EXPECT_NE(test::renderWindow(list).pixel(60, 50), qRgb(0, 90, 0));
  host.destroy();
}

class DoubleClickedList : public ListBox {
 public:
  std::vector<Point> clicks;

 protected:
  void onLButtonDblClk(std::uint32_t flags, Point p) override {
    clicks.push_back(p);
    defaultProc();
  }
};

TEST(ListBoxDoubleClickTest, ADoubleClickOnTheItemsAreaReachesTheHandler) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  DoubleClickedList list;
  ASSERT_TRUE(list.create(WS_VISIBLE | LBS_NOTIFY, Rect{0, 0, 120, 100}, host, 312, 0));
  list.addString("甲");
  QWidget* rows = static_cast<QAbstractScrollArea*>(list.widget())->viewport();
  auto doubleClick = [&](QPoint at) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), QPointF(rows->mapToGlobal(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &e);
  };
  doubleClick(QPoint(30, 80));
  EXPECT_TRUE(list.clicks.empty());
  list.routeDoubleClicks(true);
  doubleClick(QPoint(30, 80));  // below the item
  ASSERT_EQ(list.clicks.size(), 1u);
  EXPECT_EQ(list.clicks[0], (Point{30, 80}));
  list.routeDoubleClicks(false);
  doubleClick(QPoint(30, 80));
  EXPECT_EQ(list.clicks.size(), 1u);
  host.destroy();
}

}  // namespace

namespace {

TEST_F(SelfDrawnTreeTest, ARowAnswersTheHitTestRightOfItsText) {
  App::processEvents(5);
  Rect r;
  ASSERT_TRUE(tree.getItemRect(a1, &r, false));
  std::uint32_t flags = 0;
  EXPECT_EQ(tree.hitTest(Point{190, r.top + 2}, &flags), a1);
  EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
  EXPECT_EQ(tree.hitTest(Point{190, 199}, &flags), 0u);  // below the last row
  EXPECT_EQ(flags, TVHT_NOWHERE);
}

}  // namespace

// A tree whose items change (a quote list's new prices) repaints them: the items' area covers
// the control, so only its own repaint shows the change.
TEST_F(SelfDrawnTreeTest, InvalidatingTheItemsRepaintsThem) {
  App::processEvents(5);
  test::renderWindow(tree);
  for (int round = 0; round < 2; ++round) {
    tree.paints = 0;
    tree.invalidateItems();
    for (int i = 0; i < 20 && tree.paints == 0; ++i) App::processEvents(5);
    EXPECT_GT(tree.paints, 0) << round;
  }
}
