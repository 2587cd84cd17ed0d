// The drag image pop-up that follows the pointer.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/paint/Dc.h"
#include "platform/ui/DragImage.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

using namespace plat;

namespace dragimage_local {

Bitmap filled(int w, int h, Color c) {
  Bitmap b(w, h);
  Dc dc;
  dc.selectBitmap(b);
  dc.fillSolidRect(Rect{0, 0, w, h}, c);
  return b;
}

}  // namespace dragimage_local
using namespace dragimage_local;

TEST(DragImage, ShowsTheImageTopMostWithItsHotSpotAtThePoint) {
  DragImage drag;
  EXPECT_FALSE(drag.isShown());
  EXPECT_TRUE(drag.screenRect().isEmpty());
  ASSERT_TRUE(drag.begin(filled(30, 20, rgb(200, 10, 10)), Point{5, 4}, Point{100, 80}));
  EXPECT_TRUE(drag.isShown());
  EXPECT_EQ(drag.screenRect(), (Rect{95, 76, 125, 96}));
  Window* popup = Window::fromId(drag.windowId());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isTopMost());
  EXPECT_EQ(popup->style() & WS_CHILD, 0u);
  const QImage shot = test::renderWindow(*popup);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(200, 10, 10));
}

TEST(DragImage, FollowsThePointerAndGoesAtTheEnd) {
  DragImage drag;
  ASSERT_TRUE(drag.begin(filled(16, 16, rgb(0, 0, 255)), Point{0, 0}, Point{10, 10}));
  drag.moveTo(Point{200, 150});
  EXPECT_TRUE(uitest::waitFor([&] { return drag.screenRect().left == 200; }, 1000));
  EXPECT_EQ(drag.screenRect(), (Rect{200, 150, 216, 166}));
  const WindowId id = drag.windowId();
  drag.end();
  EXPECT_FALSE(drag.isShown());
  EXPECT_EQ(Window::fromId(id), nullptr);
  drag.moveTo(Point{1, 1});  // nothing after the end
  EXPECT_FALSE(drag.isShown());
}

TEST(DragImage, AnEmptyImageShowsNothing) {
  DragImage drag;
  EXPECT_FALSE(drag.begin(Bitmap(), Point{0, 0}, Point{1, 1}));
  EXPECT_FALSE(drag.isShown());
  EXPECT_EQ(drag.windowId(), 0u);
}

TEST(DragImage, TheMaskColourIsLeftOut) {
  Bitmap picture = filled(20, 10, rgb(0, 128, 128));
  {
    Dc dc;
    dc.selectBitmap(picture);
    dc.fillSolidRect(Rect{0, 0, 8, 10}, rgb(200, 10, 10));
  }
  DragImage drag;
  ASSERT_TRUE(drag.begin(picture, Point{0, 0}, Point{30, 30}, rgb(0, 128, 128)));
  Window* popup = Window::fromId(drag.windowId());
  ASSERT_NE(popup, nullptr);
  const QRegion shape = popup->widget()->mask();
  EXPECT_TRUE(shape.contains(QPoint(3, 5)));
  EXPECT_FALSE(shape.contains(QPoint(12, 5)));
  // Without a mask colour the whole image shows.
  ASSERT_TRUE(drag.begin(picture, Point{0, 0}, Point{30, 30}));
  EXPECT_TRUE(Window::fromId(drag.windowId())->widget()->mask().isEmpty());
}
