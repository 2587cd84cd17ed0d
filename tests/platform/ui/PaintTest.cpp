// Painting into the back buffer: paint handlers, the update region, drawing outside a paint,
// and rendering windows to PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kBlue = rgb(0, 0, 255);
constexpr Color kGreen = rgb(0, 255, 0);

class Painted : public Window {
 public:
  int paints = 0;
  Color fill = kRed;
  Rect box{10, 10, 30, 30};

 protected:
  void onPaint(Dc& dc) override {
    ++paints;
    dc.fillSolidRect(box, fill);
  }
};

QRgb qcolor(Color c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

TEST(Paint, PaintAndChildrenLandInTheRenderedPng) {
  Painted top, child;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 120, 80};
  ASSERT_TRUE(top.create(p));
  child.fill = kBlue;
  child.box = {0, 0, 5, 5};
  ASSERT_TRUE(child.createChild(top, {60, 40, 100, 70}, 1, WS_VISIBLE | WS_BORDER));
  child.setBackgroundColor(kGreen);
  QTemporaryDir dir;
  std::string path = QDir(dir.path()).filePath("top.png").toStdString();
  ASSERT_TRUE(test::renderWindowToPng(top, path));
  QImage img(QString::fromStdString(path));
  ASSERT_EQ(img.size(), QSize(120, 80));
  EXPECT_EQ(img.pixel(15, 15), qcolor(kRed));
  EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));        // erased with the default white
  EXPECT_EQ(img.pixel(60, 40), qRgb(0, 0, 0));            // the child's border
  EXPECT_EQ(img.pixel(62, 42), qcolor(kBlue));            // its paint, inside the border
  EXPECT_EQ(img.pixel(80, 60), qcolor(kGreen));           // its own background
  EXPECT_GE(top.paints, 1);
}

TEST(Paint, InvalidRegionClipsThePaintAndDrawingOutsideShowsAtOnce) {
  Painted w;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 50, 50};
  ASSERT_TRUE(w.create(p));
  w.box = {0, 0, 50, 50};
  w.updateWindow();
  int paints = w.paints;
  EXPECT_GE(paints, 1);
  // Only the invalid part is painted again.
  w.fill = kBlue;
  w.invalidateRect({0, 0, 10, 10}, false);
  w.updateWindow();
  EXPECT_EQ(w.paints, paints + 1);
  QImage img = test::renderWindow(w);
  EXPECT_EQ(img.pixel(5, 5), qcolor(kBlue));
  EXPECT_EQ(img.pixel(20, 20), qcolor(kRed));
  // A cross cursor drawn outside the paint handler: in the buffer, no paint of the window.
  {
    ClientDc dc(w);
    dc->fillSolidRect(Rect{20, 0, 21, 50}, kGreen);
  }
  img = test::renderWindow(w);
  EXPECT_EQ(img.pixel(20, 25), qcolor(kGreen));
  EXPECT_EQ(w.paints, paints + 1);
  App::processEvents(10);
  EXPECT_EQ(w.paints, paints + 1);  // showing the buffer asks no new paint
  // A resize paints everything again.
  w.moveWindow(Rect{0, 0, 60, 60});
  img = test::renderWindow(w);
  EXPECT_EQ(img.pixel(20, 25), qcolor(kBlue));
}

// A window hidden after it showed keeps no back buffer (a main frame keeps a screenful of pixels
// under the windows that cover it): drawing on it outside a paint has no pixels to land on, a
// paint waits until it shows, and then it paints whole; hiding it lets its pixels go again. A
// window never shown keeps its pixels: pictures are taken of such windows.
TEST(Paint, AHiddenWindowKeepsNoPixelsAndPaintsWholeOnceShown) {
  Painted w;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 50, 50};
  ASSERT_TRUE(w.create(p));
  auto drawnPixel = [&w] {
    ClientDc dc(w);
    dc->fillSolidRect(Rect{0, 0, 50, 50}, kGreen);
    return dc->getPixel(20, 20);
  };
  EXPECT_EQ(drawnPixel(), kGreen) << "never shown";
  w.show(SW_SHOWNA);
  w.show(SW_HIDE);
  w.paints = 0;
  EXPECT_EQ(drawnPixel(), kNoColor);
  w.invalidate();
  w.updateWindow();
  EXPECT_EQ(w.paints, 0);
  for (int round = 1; round <= 2; ++round) {
    w.show(SW_SHOWNA);
    w.updateWindow();
    EXPECT_EQ(w.paints, round);
    const QImage img = test::renderWindow(w);
    EXPECT_EQ(img.pixel(15, 15), qcolor(kRed)) << round;
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255)) << round;  // erased: nothing left of the green
    EXPECT_EQ(drawnPixel(), kGreen) << round;                   // shown, drawing lands
    w.show(SW_HIDE);
    EXPECT_EQ(drawnPixel(), kNoColor) << round;
  }
}

}  // namespace
