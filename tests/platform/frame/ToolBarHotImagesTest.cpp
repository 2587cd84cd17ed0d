// The hot button of a tool bar control draws from the hot image list, the others from the
// normal one; without hot images the hot button keeps its normal image.
#include <gtest/gtest.h>

#include <QImage>

#include "FrameTestUtil.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/TestSupport.h"

namespace ToolBarHotImagesTest_local {

plat::ImageList SolidTiles(plat::Color c, int count) {
  plat::ImageList list(16, 15);
  for (int i = 0; i < count; ++i) {
    plat::Bitmap bitmap(16, 15);
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, 16, 15}, c);
    dc.selectBitmap(old);
    list.add(plat::Image(bitmap));
  }
  return list;
}

plat::Color PixelAt(plat::ToolBarCtrl& bar, plat::Point p) {
  const QImage image = plat::test::renderWindow(bar);
  const QRgb px = image.pixel(p.x, p.y);
  return plat::rgb(qRed(px), qGreen(px), qBlue(px));
}

TEST(ToolBarHotImages, TheHotButtonDrawsFromTheHotList) {
  plat::Window host;
  plat::CreateParams p;
  p.style = plat::WS_POPUP | plat::WS_VISIBLE;
  p.rect = plat::Rect{0, 0, 300, 60};
  ASSERT_TRUE(host.create(p));
  plat::ToolBarCtrl bar;
  ASSERT_TRUE(bar.createCtrl(host, plat::Rect{0, 0, 300, 30}, 5, plat::TBSTYLE_FLAT));
  bar.setMaxTextRows(0);
  const plat::Color normal = plat::rgb(0, 0, 200);
  const plat::Color hot = plat::rgb(220, 40, 0);
  bar.setImageList(SolidTiles(normal, 2));
  for (int i = 0; i < 2; ++i) {
    plat::TbButton b;
    b.bitmap = i;
    b.command = 100 + static_cast<std::uint32_t>(i);
    b.state = plat::TBSTATE_ENABLED;
    ASSERT_TRUE(bar.addButton(b));
  }
  const plat::Rect first = bar.itemRect(0);
  const plat::Rect second = bar.itemRect(1);
  const plat::Point c0{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
  const plat::Point c1{(second.left + second.right) / 2, (second.top + second.bottom) / 2};

  bar.setHotItem(0);
  EXPECT_EQ(PixelAt(bar, c0), normal);  // no hot images yet
  bar.setHotImageList(SolidTiles(hot, 2));
  EXPECT_EQ(bar.hotImageList().count(), 2);
  EXPECT_EQ(PixelAt(bar, c0), hot);
  EXPECT_EQ(PixelAt(bar, c1), normal);
  bar.setHotItem(1);
  EXPECT_EQ(PixelAt(bar, c0), normal);
  EXPECT_EQ(PixelAt(bar, c1), hot);
  bar.destroy();
  host.destroy();
  frametest::settle();
}

}  // namespace ToolBarHotImagesTest_local
