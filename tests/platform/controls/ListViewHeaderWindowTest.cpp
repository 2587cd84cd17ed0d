// A list view's header as a window of its own: its mouse handed to a hook that may keep it from
// the header, drawing over it, its items' rectangles and dividers, and the pressed item.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"
#include "platform/paint/Dc.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace ListViewHeaderWindowTest_local {

using namespace plat;

struct ListViewHeaderWindow : ::testing::Test {
  ctltest::Host host;
  ListView list;
  struct Got {
    MsgId msg;
    std::uint32_t flags;
    Point pt;
  };
  std::vector<Got> got;
  void SetUp() override {
    ASSERT_TRUE(host.make());
    ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 5));
    list.insertColumn(0, "a", LVCFMT_LEFT, 100);
    list.insertColumn(1, "b", LVCFMT_LEFT, 100);
    list.insertItem(0, "x");
    host.updateWindow();
    QApplication::processEvents();
  }
  void Send(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* vp = list.treeWidget()->header()->viewport();
    const QPointF at(x, vp->height() / 2);
    QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
};

TEST_F(ListViewHeaderWindow, TheHookSeesTheMouseInHeaderCoordinatesAndMayKeepIt) {
  bool keep = false;
  list.setHeaderMouseHook([&](MsgId msg, std::uint32_t flags, Point pt) {
    got.push_back({msg, flags, pt});
    return keep;
  });
  Send(QEvent::MouseButtonPress, 150, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(list.headerPressedItem(), 1);
  Send(QEvent::MouseMove, 160, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 160, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(list.headerPressedItem(), -1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(got[0].pt.x, 150);
  EXPECT_EQ(got[1].msg, WM_MOUSEMOVE);
  EXPECT_EQ(got[1].flags & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(got[2].msg, WM_LBUTTONUP);
  EXPECT_EQ(host.countNotify(LVN_COLUMNCLICK), 1);  // passed on: the header clicked
  // Kept: the header neither clicks nor resizes.
  keep = true;
  Send(QEvent::MouseButtonPress, 150, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 150, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(host.countNotify(LVN_COLUMNCLICK), 1);
  Send(QEvent::MouseButtonPress, 99, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, 140, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 140, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(list.getColumnWidth(0), 100);
}

TEST_F(ListViewHeaderWindow, ItemRectanglesDividersAndTheOverlay) {
  Rect r;
  ASSERT_TRUE(list.getHeaderItemRect(1, &r));
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, list.headerClientRect().height());
  EXPECT_FALSE(list.getHeaderItemRect(2, &r));
  EXPECT_TRUE(list.headerDividerAt(Point{99, 3}));
  EXPECT_TRUE(list.headerDividerAt(Point{100, 3}));
  EXPECT_FALSE(list.headerDividerAt(Point{150, 3}));
  EXPECT_FALSE(list.headerDividerAt(Point{0, 3}));
  list.setHeaderOverlay([](Dc& dc) { dc.fillSolidRect(Rect{10, 2, 14, 6}, rgb(0, 255, 0)); });
  const QImage img = list.treeWidget()->header()->viewport()->grab().toImage();
  EXPECT_EQ(img.pixelColor(11, 3), QColor(0, 255, 0));
  EXPECT_NE(img.pixelColor(50, 3), QColor(0, 255, 0));
  EXPECT_NE(img.pixelColor(50, 3), QColor(0, 0, 0, 0));
}

TEST_F(ListViewHeaderWindow, TheRightButtonReachesTheHookWithoutPressingAnItem) {
  list.setHeaderMouseHook([&](MsgId msg, std::uint32_t flags, Point pt) {
    got.push_back({msg, flags, pt});
    return false;
  });
  Send(QEvent::MouseButtonPress, 150, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(list.headerPressedItem(), -1);
  Send(QEvent::MouseButtonRelease, 150, Qt::RightButton, Qt::NoButton);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].msg, WM_RBUTTONDOWN);
  EXPECT_EQ(got[0].flags & MK_RBUTTON, MK_RBUTTON);
  EXPECT_EQ(got[0].pt.x, 150);
  EXPECT_EQ(got[1].msg, WM_RBUTTONUP);
  EXPECT_EQ(host.countNotify(LVN_COLUMNCLICK), 0);
}

}  // namespace ListViewHeaderWindowTest_local
