// Owner-drawn report rows: the row height asked with WM_MEASUREITEM, the clip box of a partial
// repaint, columns that carry their own sub-item numbers, the painting of an empty list and over
// the rows.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

#include <QImage>
#include <QTreeWidget>

namespace ListViewOwnerRowsTest_local {

using namespace plat;

// Answers the row height and records the clip box of every row it draws.
class MeasuredRows : public ListView {
 public:
  int height = 30;
  int measures = 0;
  std::vector<Rect> clips;
  std::vector<Rect> rects;
  int emptyPaints = 0;
  int overPaints = 0;
  Rect overArea;

  void onPaintEmpty(Dc& dc, const Rect& area) override {
    ++emptyPaints;
    dc.fillSolidRect(area, rgb(0, 200, 0));
  }
  // A line across the whole width at the second row's middle.
  void onPaintOver(Dc& dc, const Rect& area) override {
    ++overPaints;
    overArea = area;
    Rect row;
    if (getItemRect(1, &row)) dc.fillSolidRect(Rect{area.left, row.top + 10, area.right, row.top + 12}, rgb(0, 0, 200));
  }

 protected:
  bool onReflect(MsgId msg, WParam, LParam l, LParam* result) override {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MeasureItemStruct*>(l);
      if (mis->ctlType != ODT_LISTVIEW) return false;
      ++measures;
      mis->itemHeight = height;
      *result = 1;
      return true;
    }
    if (msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DrawItemStruct*>(l);
      Rect clip;
      dis->dc->getClipBox(clip);
      clips.push_back(clip);
      rects.push_back(dis->rcItem);
      dis->dc->fillSolidRect(dis->rcItem, rgb(255, 0, 0));
      *result = 1;
      return true;
    }
    return false;
  }
};

struct ListViewOwnerRows : ::testing::Test {
  ctltest::Host host;
  MeasuredRows list;
  void SetUp() override {
    ASSERT_TRUE(host.make());
    ASSERT_TRUE(list.create(LVS_REPORT | LVS_OWNERDRAWFIXED | WS_VISIBLE, Rect{10, 10, 310, 250}, host, 9, 0));
    list.insertColumn(0, "a", LVCFMT_LEFT, 100);
    list.insertColumn(1, "b", LVCFMT_RIGHT, 100);
    for (int i = 0; i < 4; ++i) list.insertItem(i, "row");
  }
};

TEST_F(ListViewOwnerRows, RowsTakeTheMeasuredHeightAndMeasureAgainOnAPositionChange) {
  EXPECT_GE(list.measures, 1);
  Rect r0, r1;
  ASSERT_TRUE(list.getItemRect(0, &r0));
  ASSERT_TRUE(list.getItemRect(1, &r1));
  EXPECT_EQ(r0.height(), 30);
  EXPECT_EQ(r1.top - r0.top, 30);
  list.height = 22;
  const int before = list.measures;
  WindowPos pos;
  pos.hwnd = list.id();
  pos.flags = 0x0216;
  list.send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LParam>(&pos));
  EXPECT_EQ(list.measures, before + 1);
  ASSERT_TRUE(list.getItemRect(1, &r1));
  ASSERT_TRUE(list.getItemRect(0, &r0));
  EXPECT_EQ(r1.top - r0.top, 22);
}

TEST_F(ListViewOwnerRows, APartialRepaintGivesTheRowsThatPartAsTheirClipBox) {
  test::renderWindow(host);
  Rect r1;
  ASSERT_TRUE(list.getItemRect(1, &r1));
  list.clips.clear();
  list.rects.clear();
  // The viewport repaints just that part, as the window system asks after an overlap.
  const int top = r1.top - list.headerHeight();
  QWidget* vp = list.treeWidget()->viewport();
  QImage out(vp->size(), QImage::Format_RGB32);
  vp->render(&out, QPoint(), QRegion(0, top, 60, r1.height()));
  ASSERT_FALSE(list.clips.empty());
  for (std::size_t k = 0; k < list.clips.size(); ++k) {
    EXPECT_LE(list.clips[k].right, 60) << k;
    EXPECT_GE(list.rects[k].width(), 200) << k;  // the row itself still spans the columns
  }
}

TEST_F(ListViewOwnerRows, ColumnsKeepTheirSubItemNumbersAndFormatsAcrossInsertions) {
  EXPECT_EQ(list.getColumnSubItem(1), 1);  // the position until one is set
  ASSERT_TRUE(list.setColumnSubItem(0, 7));
  ASSERT_TRUE(list.setColumnSubItem(1, 5));
  list.insertColumn(0, "new", LVCFMT_CENTER, 40);
  EXPECT_EQ(list.getColumnSubItem(0), 0);
  EXPECT_EQ(list.getColumnSubItem(1), 7);
  EXPECT_EQ(list.getColumnSubItem(2), 5);
  EXPECT_EQ(list.getColumnFormat(0), LVCFMT_CENTER);
  EXPECT_EQ(list.getColumnFormat(2), LVCFMT_RIGHT);
  ASSERT_TRUE(list.deleteColumn(1));
  EXPECT_EQ(list.getColumnSubItem(1), 5);
  EXPECT_EQ(list.getColumnSubItem(9), -1);
  EXPECT_GT(list.headerHeight(), 0);
}

TEST_F(ListViewOwnerRows, AnEmptyListIsPaintedByItsOwnHandlerWhenAsked) {
  list.deleteAllItems();
  QImage img = test::renderWindow(host);
  EXPECT_EQ(list.emptyPaints, 0);
  list.setPaintEmpty(true);
  img = test::renderWindow(host);
  EXPECT_GT(list.emptyPaints, 0);
  const Point inside = list.clientToScreen(Point{150, list.headerHeight() + 40});
  const Point origin = host.clientToScreen(Point{0, 0});
  EXPECT_EQ(img.pixelColor(inside.x - origin.x, inside.y - origin.y), QColor(0, 200, 0));
}

TEST_F(ListViewOwnerRows, ARowListPaintsOverItsRowsWhenAskedPastTheLastColumn) {
  test::renderWindow(host);
  EXPECT_EQ(list.overPaints, 0);
  list.setPaintOver(true);
  const QImage img = test::renderWindow(host);
  ASSERT_GT(list.overPaints, 0);
  Rect row;
  ASSERT_TRUE(list.getItemRect(1, &row));
  const Point origin = host.clientToScreen(Point{0, 0});
  // Over the owner-drawn row and right of the last column (the columns end at 200).
  for (int x : {50, 150, 250}) {
    const Point at = list.clientToScreen(Point{x, row.top + 10});
    EXPECT_EQ(img.pixelColor(at.x - origin.x, at.y - origin.y), QColor(0, 0, 200)) << x;
  }
  EXPECT_EQ(list.overArea.right, list.clientRect().right);
  // An empty list paints its empty area, not over rows.
  list.deleteAllItems();
  list.overPaints = 0;
  test::renderWindow(host);
  EXPECT_EQ(list.overPaints, 0);
}

}  // namespace ListViewOwnerRowsTest_local

namespace ListViewOwnerRowsTest_local {

TEST_F(ListViewOwnerRows, RowsSortByWhatTheCallerComparesAndKeepTheirData)
{
  const char* texts[] = {"c", "a", "d", "b"};
  for (int i = 0; i < 4; ++i) {
    list.setItemText(i, 1, texts[i]);
    list.setItemData(i, 100 + i);
  }
  list.setItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<std::string> keys;
  for (int i = 0; i < 4; ++i) keys.push_back(list.getItemText(i, 1));
  ASSERT_TRUE(list.sortRows([&](int a, int b) { return keys[a].compare(keys[b]); }));
  EXPECT_EQ(list.getItemText(0, 1), "a");
  EXPECT_EQ(list.getItemData(0), 101u);
  EXPECT_EQ(list.getItemText(3, 1), "d");
  EXPECT_EQ(list.getItemData(3), 102u);
  EXPECT_NE(list.getItemState(3, LVIS_SELECTED), 0u);
  EXPECT_EQ(list.getItemState(0, LVIS_SELECTED), 0u);
}

}  // namespace ListViewOwnerRowsTest_local

#include <QMouseEvent>
#include <QHeaderView>

namespace ListViewOwnerRowsTest_local {

// Refuses drags of column 1 and any width under 16 of the others.
class Refusing : public ctltest::Host {
 public:
  std::vector<int> codes;

 protected:
  bool onNotify(WParam, NotifyHeader* h, LParam* result) override {
    codes.push_back(h->code);
    const auto* nm = reinterpret_cast<const NmHeader*>(h);
    if (h->code == HDN_BEGINTRACK && nm->iItem == 1) {
      *result = 1;
      return true;
    }
    if (h->code == HDN_ITEMCHANGING && nm->width < 16) {
      *result = 1;
      return true;
    }
    return false;
  }
};

void dragDivider(QHeaderView* header, int fromX, int toX) {
  QWidget* vp = header->viewport();
  const int y = header->height() / 2;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(fromX, y), vp->mapToGlobal(QPointF(fromX, y)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), vp->mapToGlobal(QPointF(toX, y)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(toX, y), vp->mapToGlobal(QPointF(toX, y)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &release);
}

TEST(ListViewHeader, TheParentCanRefuseAResizeTheProgramsWidthsPass) {
  Refusing host;
  ASSERT_TRUE(host.make());
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 3, 0));
  list.insertColumn(0, "a", LVCFMT_LEFT, 60);
  list.insertColumn(1, "b", LVCFMT_LEFT, 60);
  list.insertColumn(2, "c", LVCFMT_LEFT, 60);
  list.setColumnWidth(2, 5);  // the program's own width: not asked
  EXPECT_EQ(list.getColumnWidth(2), 5);
  list.setColumnWidth(2, 60);
  test::renderWindow(host);
  QHeaderView* header = list.treeWidget()->header();
  host.codes.clear();
  dragDivider(header, 119, 150);  // column 1's divider: refused at the start
  EXPECT_EQ(list.getColumnWidth(1), 60);
  EXPECT_EQ(std::count(host.codes.begin(), host.codes.end(), HDN_BEGINTRACK), 1);
  dragDivider(header, 59, 20);  // column 0 to 21 pixels: allowed
  EXPECT_EQ(list.getColumnWidth(0), 21);
  dragDivider(header, 80, 30);  // column 0 below 16: refused
  EXPECT_EQ(list.getColumnWidth(0), 21);
}

}  // namespace ListViewOwnerRowsTest_local

namespace ListViewOwnerRowsTest_local {

// Keeps the notifications reflected to it.
class ReflectedNotes : public ListView {
 public:
  std::vector<NmListView> seen;

 protected:
  bool onReflect(MsgId msg, WParam, LParam l, LParam*) override {
    if (msg == WM_NOTIFY && reinterpret_cast<NotifyHeader*>(l)->code == NM_RCLICK)
      seen.push_back(*reinterpret_cast<NmListView*>(l));
    return false;
  }
};

TEST(ListViewHeaderMenu, ARightClickOnTheHeaderReachesTheListOnly)
{
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  int atHost = 0;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    atHost += h->code == NM_RCLICK;
    return 0;
  };
  ReflectedNotes list;
  ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 4, 0));
  list.insertColumn(0, "a", LVCFMT_LEFT, 100);
  list.insertColumn(1, "b", LVCFMT_LEFT, 100);
  emit list.treeWidget()->header()->customContextMenuRequested(QPoint(150, 3));
  ASSERT_EQ(list.seen.size(), 1u);
  EXPECT_EQ(list.seen[0].iItem, -1);
  EXPECT_EQ(list.seen[0].iSubItem, 1);
  EXPECT_EQ(list.seen[0].hdr.idFrom, 0u);
  EXPECT_EQ(list.seen[0].ptAction.x, 150);
  EXPECT_LT(list.seen[0].ptAction.y, list.headerHeight());
  EXPECT_EQ(atHost, 0);
}

}  // namespace ListViewOwnerRowsTest_local
