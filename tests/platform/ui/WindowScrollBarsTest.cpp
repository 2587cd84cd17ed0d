// The windows' own scroll bars: their information, showing and hiding, the user's scrolling as
// messages, and moving client-area pixels.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include <vector>

#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

struct ScrollMsg {
  MsgId msg;
  int code;
  int pos;
  LParam from;
};

class Scrolled : public Window {
 public:
  std::vector<ScrollMsg> heard;
  int sizes = 0;
  bool adoptThumb = false;

 protected:
  void onSize(std::uint32_t, int, int) override { ++sizes; }
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
      heard.push_back({msg, int(loWord(w)), int(hiWord(w)), l});
      if (adoptThumb && loWord(w) == SB_THUMBPOSITION) setScrollPos(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, int(hiWord(w)));
    }
    return 0;
  }
};

QScrollBar* barWidget(Window& w, Qt::Orientation o) {
  for (QScrollBar* b : w.widget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (b->orientation() == o) return b;
  return nullptr;
}

class WindowScrollBars : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateParams p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.rect = {0, 0, 200, 150};
    ASSERT_TRUE(win.create(p));
  }
  ScrollInfo range(int min, int max, unsigned page, int pos, std::uint32_t extra = 0) {
    ScrollInfo si;
    si.mask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
    si.nMin = min;
    si.nMax = max;
    si.nPage = page;
    si.nPos = pos;
    return si;
  }
  Scrolled win;
};

TEST_F(WindowScrollBars, InformationIsStoredPerBarAndPositionsStayInTheRange) {
  struct Case {
    int bar;
    int min, max;
    unsigned page;
    int pos;
    int wantPos;
    unsigned wantPage;
  } cases[] = {
      {SB_VERT, 0, 99, 10, 45, 45, 10},
      {SB_VERT, 0, 99, 10, 95, 90, 10},    // max - page + 1
      {SB_VERT, 0, 99, 10, -5, 0, 10},
      {SB_HORZ, 0, 300, 120, 60, 60, 120},
      {SB_HORZ, 10, 20, 50, 15, 10, 11},   // the page is cut to the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bar << " " << c.pos);
    EXPECT_EQ(win.setScrollInfo(c.bar, range(c.min, c.max, c.page, c.pos)), c.wantPos);
    ScrollInfo out;
    out.mask = SIF_ALL;
    ASSERT_TRUE(win.getScrollInfo(c.bar, &out));
    EXPECT_EQ(out.nMin, c.min);
    EXPECT_EQ(out.nMax, c.max);
    EXPECT_EQ(out.nPage, c.wantPage);
    EXPECT_EQ(out.nPos, c.wantPos);
    EXPECT_EQ(out.nTrackPos, c.wantPos);
    EXPECT_EQ(win.getScrollPos(c.bar), c.wantPos);
  }
  // Only what the mask names changes.
  ScrollInfo pos;
  pos.mask = SIF_POS;
  pos.nPos = 7;
  pos.nMax = 1;
  win.setScrollInfo(SB_VERT, pos);
  ScrollInfo out;
  out.mask = SIF_RANGE | SIF_POS;
  win.getScrollInfo(SB_VERT, &out);
  EXPECT_EQ(out.nMax, 99);
  EXPECT_EQ(out.nPos, 7);
  EXPECT_EQ(win.setScrollPos(SB_VERT, 12), 7);
  EXPECT_FALSE(win.getScrollInfo(SB_CTL, &out));
}

TEST_F(WindowScrollBars, ABarTakesItsStripOffTheClientAreaWhileShown) {
  const int cx = getSystemMetrics(SM_CXVSCROLL);
  const int cy = getSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(win.clientRect(), (Rect{0, 0, 200, 150}));
  const int sizesBefore = win.sizes;
  win.setScrollInfo(SB_VERT, range(0, 499, 100, 0));  // something to scroll: shown
  EXPECT_TRUE(win.style() & WS_VSCROLL);
  EXPECT_EQ(win.clientRect(), (Rect{0, 0, 200 - cx, 150}));
  EXPECT_GT(win.sizes, sizesBefore);
  QScrollBar* v = barWidget(win, Qt::Vertical);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->geometry(), QRect(200 - cx, 0, cx, 150));

  win.showScrollBar(SB_HORZ, true);
  EXPECT_EQ(win.clientRect(), (Rect{0, 0, 200 - cx, 150 - cy}));
  win.showScrollBar(SB_BOTH, false);
  EXPECT_FALSE(win.style() & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(win.clientRect(), (Rect{0, 0, 200, 150}));
  EXPECT_FALSE(v->isVisible());

  // Nothing to scroll hides the bar, unless it is only to be disabled.
  win.setScrollInfo(SB_VERT, range(0, 499, 100, 0));
  win.setScrollInfo(SB_VERT, range(0, 50, 100, 0));
  EXPECT_FALSE(win.style() & WS_VSCROLL);
  win.setScrollInfo(SB_VERT, range(0, 50, 100, 0, SIF_DISABLENOSCROLL));
  EXPECT_TRUE(win.style() & WS_VSCROLL);
  EXPECT_FALSE(barWidget(win, Qt::Vertical)->isEnabled());
}

TEST_F(WindowScrollBars, TheUsersScrollingArrivesAsMessagesWithoutABar) {
  win.setScrollInfo(SB_VERT, range(0, 499, 100, 40));
  win.setScrollInfo(SB_HORZ, range(0, 399, 100, 0));
  QScrollBar* v = barWidget(win, Qt::Vertical);
  QScrollBar* h = barWidget(win, Qt::Horizontal);
  ASSERT_TRUE(v && h);
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  h->triggerAction(QAbstractSlider::SliderPageStepSub);
  ASSERT_EQ(win.heard.size(), 4u);
  EXPECT_EQ(win.heard[0].msg, WM_VSCROLL);
  EXPECT_EQ(win.heard[0].code, SB_LINEDOWN);
  EXPECT_EQ(win.heard[0].from, 0);
  EXPECT_EQ(win.heard[1].code, SB_ENDSCROLL);
  EXPECT_EQ(win.heard[2].msg, WM_HSCROLL);
  EXPECT_EQ(win.heard[2].code, SB_PAGEUP);
  EXPECT_EQ(win.heard[2].from, 0);
  // The window did not move: neither did the thumb.
  EXPECT_EQ(win.getScrollPos(SB_VERT), 40);
  EXPECT_EQ(v->value(), 40);

  // Dragging the thumb: tracking positions, then the release.
  win.heard.clear();
  win.adoptThumb = true;
  v->setSliderDown(true);
  v->setSliderPosition(120);
  ScrollInfo track;
  track.mask = SIF_TRACKPOS | SIF_POS;
  win.getScrollInfo(SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, 120);
  EXPECT_EQ(track.nPos, 40);
  v->setSliderDown(false);
  ASSERT_GE(win.heard.size(), 3u);
  EXPECT_EQ(win.heard[0].code, SB_THUMBTRACK);
  EXPECT_EQ(win.heard[0].pos, 120);
  EXPECT_EQ(win.heard[1].code, SB_THUMBPOSITION);
  EXPECT_EQ(win.heard[1].pos, 120);
  EXPECT_EQ(win.getScrollPos(SB_VERT), 120);
  EXPECT_EQ(v->value(), 120);
}

// Stripes of red y, or plain green once told: what shows green was painted again.
class Striped : public Window {
 public:
  bool green = false;

 protected:
  void onPaint(Dc& dc) override {
    for (int y = 0; y < 100; y += 10) dc.fillSolidRect({0, y, 100, y + 10}, green ? rgb(0, 255, 0) : rgb(y, 0, 0));
  }
};

TEST(WindowScrolling, PixelsMoveAndTheUncoveredStripIsInvalid) {
  Striped win;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 100, 100};
  ASSERT_TRUE(win.create(p));
  win.updateWindow();
  QImage before = test::renderWindow(win);
  ASSERT_EQ(QColor(before.pixel(5, 35)).red(), 30);

  // The body below a 20-px header moves up by 10 px.
  Rect body{0, 20, 100, 100};
  win.validate();
  win.green = true;
  win.scrollWindow(0, -10, &body, &body);
  QImage after = test::renderWindow(win);
  EXPECT_EQ(after.pixel(5, 5), qRgb(0, 0, 0));       // the header stays
  EXPECT_EQ(after.pixel(5, 25), qRgb(30, 0, 0));     // the stripe at 30 is now at 20
  EXPECT_EQ(after.pixel(5, 85), qRgb(90, 0, 0));
  EXPECT_EQ(after.pixel(5, 95), qRgb(0, 255, 0));    // uncovered: painted again

  // A pending repaint moves with its pixels; a clip keeps the rest still.
  win.green = false;
  win.invalidateRect({0, 50, 100, 60}, false);
  win.green = true;
  Rect clip{0, 20, 50, 100};
  win.scrollWindow(0, -10, &body, &clip);
  after = test::renderWindow(win);
  EXPECT_EQ(after.pixel(5, 45), qRgb(0, 255, 0));    // the invalid band, now 40 ... 50
  EXPECT_EQ(after.pixel(5, 55), qRgb(70, 0, 0));
  EXPECT_EQ(after.pixel(75, 25), qRgb(30, 0, 0));    // outside the clip: not moved
}

// A child's scroll notification comes back to it only through its parent's default handling.
class ReflectedBar : public Window {
 public:
  std::vector<ScrollMsg> reflected;
  bool use = true;

 protected:
  bool onParentReflect(MsgId msg, WParam w, LParam l, LParam* result) override {
    reflected.push_back({msg, int(loWord(w)), int(hiWord(w)), l});
    *result = 7;
    return use;
  }
};

TEST(WindowScrollReflection, TheParentsDefaultHandsAChildsScrollingBack) {
  Window parent;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 100, 100};
  ASSERT_TRUE(parent.create(p));
  ReflectedBar child;
  CreateParams c;
  c.style = WS_CHILD | WS_VISIBLE;
  c.parent = &parent;
  c.rect = {0, 0, 10, 10};
  ASSERT_TRUE(child.create(c));
  EXPECT_EQ(parent.send(WM_VSCROLL, makeWParam(SB_LINEDOWN, 0), LParam(child.id())), 7);
  ASSERT_EQ(child.reflected.size(), 1u);
  EXPECT_EQ(child.reflected[0].code, SB_LINEDOWN);
  child.use = false;
  EXPECT_EQ(parent.send(WM_HSCROLL, makeWParam(SB_THUMBTRACK, 12), LParam(child.id())), 0);
  EXPECT_EQ(child.reflected.back().pos, 12);

  // Not a child of this window, or no window at all: nothing is handed on.
  Window other;
  ASSERT_TRUE(other.create(p));
  EXPECT_EQ(other.send(WM_VSCROLL, 0, LParam(child.id())), 0);
  EXPECT_EQ(parent.send(WM_VSCROLL, 0, 0), 0);
  EXPECT_EQ(child.reflected.size(), 2u);

  // A parent that handles its scrolling itself reflects nothing.
  Scrolled keeper;
  ASSERT_TRUE(keeper.create(p));
  ReflectedBar kept;
  c.parent = &keeper;
  ASSERT_TRUE(kept.create(c));
  keeper.send(WM_VSCROLL, 0, LParam(kept.id()));
  EXPECT_EQ(keeper.heard.size(), 1u);
  EXPECT_TRUE(kept.reflected.empty());
}

}  // namespace
