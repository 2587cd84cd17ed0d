// Painting into the back buffer: paint handlers, the update region, drawing outside a paint,
// and rendering windows to PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/ShownChanges.h"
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

// A window whose client area its shown children cover keeps no back buffer (each frame under a
// view would keep a screenful): it paints nothing while covered, and once something of it shows
// again it paints whole. A window only partly covered keeps its pixels.
TEST(Paint, AWindowItsChildrenCoverKeepsNoPixelsUntilItShowsAgain) {
  struct Case {
    const char* name;
    std::vector<Rect> children;  // in the 120 x 80 client area
    bool covered;
  };
  const Case cases[] = {
      {"one child over all of it", {{0, 0, 120, 80}}, true},
      {"a child larger than it", {{-5, -5, 130, 90}}, true},
      {"two children side by side", {{0, 0, 60, 80}, {60, 0, 120, 80}}, true},
      {"a strip of one pixel left", {{0, 0, 120, 79}}, false},
      {"two children with a gap", {{0, 0, 59, 80}, {60, 0, 120, 80}}, false},
  };
  for (const Case& c : cases) {
    Painted top;
    CreateParams p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.rect = {0, 0, 120, 80};
    ASSERT_TRUE(top.create(p)) << c.name;
    top.box = {0, 0, 120, 80};
    top.updateWindow();
    ASSERT_GT(test::backBufferBytes(top), 0u) << c.name;
    std::vector<std::unique_ptr<Painted>> children;
    for (const Rect& r : c.children) {
      children.push_back(std::make_unique<Painted>());
      children.back()->fill = kBlue;
      ASSERT_TRUE(children.back()->createChild(top, r, std::uint32_t(children.size()), WS_VISIBLE)) << c.name;
    }
    const int paints = top.paints;
    top.invalidate();
    top.updateWindow();
    EXPECT_EQ(test::backBufferBytes(top) == 0, c.covered) << c.name;
    EXPECT_EQ(top.paints, c.covered ? paints : paints + 1) << c.name;
    if (!c.covered) continue;
    // Uncovered: its own pixels are painted whole again.
    for (auto& child : children) child->show(SW_HIDE);
    const QImage img = test::renderWindow(top);
    EXPECT_EQ(img.pixel(30, 40), qcolor(kRed)) << c.name;
    EXPECT_EQ(img.pixel(90, 40), qcolor(kRed)) << c.name;
    EXPECT_GT(test::backBufferBytes(top), 0u) << c.name;
    // Covered again, by the child showing once more.
    children.front()->show(SW_SHOWNA);
    for (auto& child : children) child->show(SW_SHOWNA);
    EXPECT_EQ(test::backBufferBytes(top), 0u) << c.name;
  }
}

// A bordered child whose own child covers its client area draws its border without keeping
// pixels of its client area.
TEST(Paint, ABorderAroundACoveredClientNeedsNoPixels) {
  Painted top, framed, inner;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 120, 80};
  ASSERT_TRUE(top.create(p));
  ASSERT_TRUE(framed.createChild(top, {10, 10, 110, 70}, 1, WS_VISIBLE | WS_BORDER));
  const Rect client = framed.clientRect();
  inner.fill = kBlue;
  inner.box = {0, 0, client.width(), client.height()};
  ASSERT_TRUE(inner.createChild(framed, client, 2, WS_VISIBLE));
  const QImage img = test::renderWindow(top);
  EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));   // the border
  EXPECT_EQ(img.pixel(60, 40), qcolor(kBlue));   // the inner child
  EXPECT_EQ(test::backBufferBytes(framed), 0u);
  EXPECT_EQ(framed.paints, 0);
}

// A new size lets the old pixels go at once; the next paint makes the buffer at the new size.
// A window round a Qt widget that paints itself (a frame's main window): its own paint would
// land in pixels nothing shows, a screenful for a maximised frame at start.
TEST(Paint, AWindowRoundAWidgetThatPaintsItselfPaintsNothingOnUpdate) {
  class WrappedPainted : public Painted {
   public:
    bool create() {
      CreateParams p;
      p.style = WS_POPUP | WS_VISIBLE;
      p.rect = {0, 0, 400, 300};
      return createWithWidget(p, new QMainWindow);
    }
  } w;
  ASSERT_TRUE(w.create());
  w.updateWindow();
  w.invalidate();
  w.updateWindow();
  App::processEvents(10);
  EXPECT_EQ(w.paints, 0);
  EXPECT_TRUE(w.widget()->isVisible());
}

TEST(Paint, ANewSizeMakesTheBufferOnTheNextPaint) {
  Painted w;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 50, 50};
  ASSERT_TRUE(w.create(p));
  w.updateWindow();
  EXPECT_EQ(test::backBufferBytes(w), std::size_t(50 * 50 * 4));
  w.moveWindow(Rect{0, 0, 80, 60});
  EXPECT_EQ(test::backBufferBytes(w), 0u);
  const QImage img = test::renderWindow(w);
  EXPECT_EQ(img.pixel(15, 15), qcolor(kRed));
  EXPECT_EQ(test::backBufferBytes(w), std::size_t(80 * 60 * 4));
}

// What a window shows may change with a paint, a new caption and a show or hide: each counts
// for the window and for all; another window's count stands, and a caption set again unchanged
// is no change.
TEST(Paint, ShownChangesCountAPaintACaptionAndAShowOrHide) {
  Painted w, other;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 50, 50};
  p.text = "one";
  ASSERT_TRUE(w.create(p));
  ASSERT_TRUE(other.create(p));
  w.updateWindow();
  other.updateWindow();
  const struct {
    const char* what;
    std::function<void()> change;
    bool counts;
  } cases[] = {
      {"a paint", [&] { w.invalidateRect({0, 0, 10, 10}, false); w.updateWindow(); }, true},
      {"another caption", [&] { w.setText("two"); }, true},
      {"the same caption", [&] { w.setText("two"); }, false},
      {"a hide", [&] { w.show(SW_HIDE); }, true},
      {"a hide again", [&] { w.show(SW_HIDE); }, false},
      {"a show", [&] { w.show(SW_SHOWNA); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t all = shownChanges(), own = shownChanges(w), others = shownChanges(other);
    c.change();
    EXPECT_EQ(shownChanges(w) > own, c.counts);
    EXPECT_EQ(shownChanges() > all, c.counts);
    EXPECT_EQ(shownChanges(other), others);
  }
}

}  // namespace
