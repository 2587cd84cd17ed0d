// The sub-item post-paint stage of a list's custom draw: asked for by a cell's pre-paint
// answer, it lets the parent paint over the finished cell in list client coordinates.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ListView.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace ListViewPostPaintTest_local {

using namespace plat;

struct PostPaintSeen {
  int row, col;
  Rect rc;
};

struct ListViewPostPaint : ::testing::Test {
  ctltest::Host host;
  ListView list;
  bool askPost = true;
  std::vector<PostPaintSeen> posts;
  void SetUp() override {
    ASSERT_TRUE(host.make());
    host.onNotifyFn = [this](NotifyHeader* h) -> LParam {
      if (h->code != NM_CUSTOMDRAW) return 0;
      auto* cd = reinterpret_cast<NmLvCustomDraw*>(h);
      if (cd->drawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->drawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM))
        return askPost && cd->iSubItem == 0 ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
      if (cd->drawStage == (CDDS_ITEMPOSTPAINT | CDDS_SUBITEM)) {
        posts.push_back({int(cd->itemSpec), cd->iSubItem, cd->rc});
        // A mark in the cell's left 6 pixels, over what the list painted there.
        cd->dc->fillSolidRect(Rect{cd->rc.left, cd->rc.top, cd->rc.left + 6, cd->rc.bottom}, rgb(0, 160, 0));
      }
      return CDRF_DODEFAULT;
    };
    ASSERT_TRUE(list.create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 4, 0));
    list.insertColumn(0, "a", LVCFMT_LEFT, 100);
    list.insertColumn(1, "b", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i) {
      list.insertItem(i, "WWWWWWWW");
      list.setItemText(i, 1, "x");
    }
  }
};

TEST_F(ListViewPostPaint, OnlyTheCellsThatAskGetThePostPaintWithTheirRectangle) {
  const QImage img = test::renderWindow(host);
  ASSERT_FALSE(posts.empty());
  std::vector<bool> rows(3, false);
  for (const PostPaintSeen& s : posts) {
    EXPECT_EQ(s.col, 0);
    ASSERT_GE(s.row, 0);
    ASSERT_LT(s.row, 3);
    rows[s.row] = true;
    Rect cell;
    ASSERT_TRUE(list.getSubItemRect(s.row, 0, &cell));
    EXPECT_EQ(s.rc, cell) << s.row;
  }
  EXPECT_TRUE(rows[0] && rows[1] && rows[2]);
  // The mark shows on the screen, and the cell's text beside it is still there.
  Rect cell;
  ASSERT_TRUE(list.getSubItemRect(1, 0, &cell));
  const Point origin = list.clientToScreen(Point{0, 0});
  const Point hostOrigin = host.clientToScreen(Point{0, 0});
  const int dx = origin.x - hostOrigin.x, dy = origin.y - hostOrigin.y;
  EXPECT_EQ(img.pixelColor(dx + cell.left + 2, dy + (cell.top + cell.bottom) / 2), QColor(0, 160, 0));
  int dark = 0;
  for (int x = cell.left + 8; x < cell.right; ++x)
    for (int y = cell.top; y < cell.bottom; ++y)
      if (img.pixelColor(dx + x, dy + y).lightness() < 100) ++dark;
  EXPECT_GT(dark, 10);
}

TEST_F(ListViewPostPaint, NoPostPaintWithoutTheAsk) {
  askPost = false;
  test::renderWindow(host);
  EXPECT_TRUE(posts.empty());
}

}  // namespace ListViewPostPaintTest_local
