// Tab images: a tab shows the picture of its image index from the strip's image list, and
// none without a list or with an index the list does not have.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QTabBar>

#include "ControlsTestUtil.h"
#include "platform/controls/TabCtrl.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"

namespace TabCtrlImagesTest_local {

using namespace plat;

QRgb CentreOf(const QIcon& icon) {
  const QImage picture = icon.pixmap(16, 16).toImage();
  return picture.pixel(8, 8);
}

TEST(TabCtrlImages, ATabShowsThePictureOfItsImageIndex) {
  ctltest::Host host;
  ASSERT_TRUE(host.make(300, 100));
  TabCtrl tab;
  ASSERT_TRUE(tab.create(WS_VISIBLE, Rect{0, 0, 300, 40}, host, 81));
  ImageList images(16, 16);
  for (Color c : {rgb(255, 0, 0), rgb(0, 0, 255)}) {
    Bitmap tile(16, 16);
    tile.fill(c);
    images.add(Image(tile));
  }
  auto* bar = qobject_cast<QTabBar*>(tab.widget());
  ASSERT_NE(bar, nullptr);
  tab.insertItemWithImage(0, "技术指标", 1, 0);
  tab.insertItem(1, "交易系统");
  EXPECT_TRUE(bar->tabIcon(0).isNull()); // no list yet
  tab.setImageList(&images);
  EXPECT_EQ(tab.imageList(), &images);
  ASSERT_FALSE(bar->tabIcon(0).isNull());
  EXPECT_EQ(qBlue(CentreOf(bar->tabIcon(0))), 255);
  EXPECT_TRUE(bar->tabIcon(1).isNull()); // no image index
  tab.setItemImage(1, 0);
  ASSERT_FALSE(bar->tabIcon(1).isNull());
  EXPECT_EQ(qRed(CentreOf(bar->tabIcon(1))), 255);
  tab.insertItemWithImage(2, "条件选股", 7, 0); // past the list
  EXPECT_TRUE(bar->tabIcon(2).isNull());
  tab.setImageList(nullptr);
  EXPECT_TRUE(bar->tabIcon(0).isNull());
  host.destroy();
}

}  // namespace TabCtrlImagesTest_local
