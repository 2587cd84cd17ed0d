// Window life, relations, geometry, styles, focus, capture and z-order.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Image.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

std::vector<std::string> g_log;

class Logged : public Window {
 public:
  explicit Logged(std::string name) : name_(std::move(name)) {}
  ~Logged() override { destroy(); }
  std::string name_;
  int createResult = 0;
  Size lastSize{-1, -1};
  Point lastMove{-1, -1};
  WindowId gotFocusFrom = 0xFFFFFFFF, lostFocusTo = 0xFFFFFFFF, captureTo = 0xFFFFFFFF;

 protected:
  int onCreate() override {
    g_log.push_back(name_ + ".create");
    return createResult;
  }
  void onDestroy() override {
    // The children still exist while the parent hears of its end.
    std::string kids;
    for (Window* c : children()) kids += static_cast<Logged*>(c)->name_;
    g_log.push_back(name_ + ".destroy" + (kids.empty() ? "" : "[" + kids + "]"));
  }
  void onNcDestroy() override { g_log.push_back(name_ + ".gone"); }
  void onSize(std::uint32_t, int cx, int cy) override { lastSize = {cx, cy}; }
  void onMove(int x, int y) override { lastMove = {x, y}; }
  void onSetFocus(WindowId prev) override { gotFocusFrom = prev; }
  void onKillFocus(WindowId next) override { lostFocusTo = next; }
  void onCaptureChanged(WindowId next) override { captureTo = next; }
};

CreateParams topParams(const Rect& r, std::uint32_t style = WS_POPUP | WS_VISIBLE) {
  CreateParams p;
  p.className = "TestTop";
  p.rect = r;
  p.style = style;
  return p;
}

TEST(Window, DestroyGoesOwnedFirstThenParentThenChildren) {
  g_log.clear();
  Logged top("T"), a("A"), b("B"), pop("P");
  ASSERT_TRUE(top.create(topParams({0, 0, 200, 100})));
  ASSERT_TRUE(a.createChild(top, {0, 0, 10, 10}, 1));
  ASSERT_TRUE(b.createChild(top, {10, 0, 20, 10}, 2));
  CreateParams pp = topParams({5, 5, 50, 50});
  pp.owner = top.id();
  ASSERT_TRUE(pop.create(pp));
  EXPECT_EQ(pop.owner(), top.id());
  EXPECT_EQ(a.parent(), &top);
  EXPECT_EQ(top.childById(2), &b);
  EXPECT_EQ(top.childById(3), nullptr);
  WindowId aid = a.id();
  g_log.clear();
  top.destroy();
  std::vector<std::string> want = {"P.destroy", "P.gone", "T.destroy[AB]", "B.destroy", "B.gone",
                                   "A.destroy", "A.gone", "T.gone"};
  EXPECT_EQ(g_log, want);
  EXPECT_FALSE(a.exists());
  EXPECT_FALSE(pop.exists());
  EXPECT_FALSE(isWindow(aid));
  EXPECT_EQ(Window::fromId(aid), nullptr);
  top.destroy();  // twice is harmless
}

TEST(Window, CreateFailsWhenOnCreateRefuses) {
  g_log.clear();
  Logged w("W");
  w.createResult = -1;
  EXPECT_FALSE(w.create(topParams({0, 0, 10, 10})));
  EXPECT_FALSE(w.exists());
  EXPECT_EQ(g_log, (std::vector<std::string>{"W.create", "W.destroy", "W.gone"}));
  Logged orphan("O");
  CreateParams p;
  p.style = WS_CHILD;  // a child without a parent
  EXPECT_FALSE(orphan.create(p));
}

TEST(Window, GeometryInClientAndScreenCoordinates) {
  Logged top("T"), child("C");
  ASSERT_TRUE(top.create(topParams({100, 80, 400, 280})));
  EXPECT_EQ(top.windowRect(), (Rect{100, 80, 400, 280}));
  EXPECT_EQ(top.clientRect(), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(top.lastSize, (Size{300, 200}));
  ASSERT_TRUE(child.createChild(top, {10, 20, 110, 70}, 7, WS_VISIBLE | WS_BORDER));
  EXPECT_EQ(child.rectInParent(), (Rect{10, 20, 110, 70}));
  EXPECT_EQ(child.windowRect(), (Rect{110, 100, 210, 150}));
  EXPECT_EQ(child.clientRect(), (Rect{0, 0, 98, 48}));  // the border takes a pixel each side
  EXPECT_EQ(child.clientToScreen(Point{0, 0}), (Point{111, 101}));
  EXPECT_EQ(child.screenToClient(Point{111, 101}), (Point{0, 0}));
  EXPECT_EQ(child.clientToScreen(Rect{1, 2, 11, 12}), (Rect{112, 103, 122, 113}));
  EXPECT_EQ(child.lastSize, (Size{98, 48}));
  EXPECT_EQ(child.lastMove, (Point{11, 21}));
  // onSize follows at once, as the system's layout code expects.
  child.moveWindow(0, 0, 50, 40);
  EXPECT_EQ(child.lastSize, (Size{48, 38}));
  EXPECT_EQ(child.rectInParent(), (Rect{0, 0, 50, 40}));
  child.setWindowPos(HWND_TOP, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(child.rectInParent(), (Rect{5, 6, 55, 46}));
  top.moveWindow(Rect{0, 0, 200, 100});
  EXPECT_EQ(top.lastSize, (Size{200, 100}));
  EXPECT_EQ(top.lastMove, (Point{0, 0}));
}

TEST(Window, ALeastSizeHoldsForMovesAndTheUsersResize) {
  Logged top("T");
  ASSERT_TRUE(top.create(topParams({100, 80, 400, 280})));
  top.setMinTrackSize(350, 250);  // larger than now: the window grows at once
  EXPECT_EQ(top.windowRect(), (Rect{100, 80, 450, 330}));
  EXPECT_EQ(top.minTrackSize(), (Size{350, 250}));
  top.moveWindow(10, 20, 100, 300);
  EXPECT_EQ(top.windowRect(), (Rect{10, 20, 360, 320}));
  top.moveWindow(10, 20, 500, 400);
  EXPECT_EQ(top.windowRect(), (Rect{10, 20, 510, 420}));
  EXPECT_GE(top.widget()->minimumWidth(), 350 - (top.windowRect().width() - top.clientRect().width()));
  top.setMinTrackSize(0, 0);
  top.moveWindow(10, 20, 100, 60);
  EXPECT_EQ(top.windowRect(), (Rect{10, 20, 110, 80}));
}

TEST(Window, StylesFollowShowEnableAndModify) {
  struct Case {
    std::uint32_t style;
    bool visible, disabled, child;
  } cases[] = {
      {WS_CHILD | WS_VISIBLE, true, false, true},
      {WS_CHILD, false, false, true},
      {WS_CHILD | WS_VISIBLE | WS_DISABLED, true, true, true},
      {WS_CHILD | WS_VISIBLE | WS_BORDER, true, false, true},
  };
  Logged top("T");
  ASSERT_TRUE(top.create(topParams({0, 0, 100, 100}, WS_POPUP | WS_CAPTION | WS_VISIBLE)));
  EXPECT_EQ(top.style() & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(top.style() & WS_POPUP);
  for (const Case& c : cases) {
    Logged w("W");
    CreateParams p;
    p.parent = &top;
    p.style = c.style;
    p.rect = {0, 0, 20, 20};
    ASSERT_TRUE(w.create(p));
    EXPECT_EQ((w.style() & WS_VISIBLE) != 0, c.visible) << std::hex << c.style;
    EXPECT_EQ((w.style() & WS_DISABLED) != 0, c.disabled) << std::hex << c.style;
    EXPECT_EQ(w.isChild(), c.child);
    EXPECT_EQ(w.isVisible(), c.visible);
    EXPECT_EQ(w.isEnabled(), !c.disabled);
    EXPECT_EQ((w.style() & WS_BORDER) != 0, (c.style & WS_BORDER) != 0);
  }
  Logged w("W");
  ASSERT_TRUE(w.createChild(top, {0, 0, 20, 20}, 1));
  EXPECT_TRUE(w.show(SW_HIDE));
  EXPECT_FALSE(w.style() & WS_VISIBLE);
  EXPECT_FALSE(w.show(SW_SHOW));
  top.show(SW_HIDE);
  EXPECT_TRUE(w.style() & WS_VISIBLE);
  EXPECT_FALSE(w.isVisible());  // a hidden parent hides it
  top.show(SW_SHOWNA);
  EXPECT_FALSE(w.enable(false));
  EXPECT_TRUE(w.style() & WS_DISABLED);
  w.modifyStyle(WS_DISABLED | WS_VISIBLE, WS_BORDER);
  EXPECT_TRUE(w.isEnabled());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.clientRect(), (Rect{0, 0, 18, 18}));
}

TEST(Window, TextFindWindowAndControlIds) {
  Logged top("T");
  CreateParams p = topParams({0, 0, 50, 50});
  p.className = "OSTDragWnd";
  p.text = "Delvane浏览器";
  ASSERT_TRUE(top.create(p));
  EXPECT_EQ(findWindow("OSTDragWnd", ""), top.id());
  EXPECT_EQ(findWindow("", "Delvane浏览器"), top.id());
  EXPECT_EQ(findWindow("OSTDragWnd", "other"), 0u);
  top.setText("renamed");
  EXPECT_EQ(findWindow("", "renamed"), top.id());
  Logged c("C");
  ASSERT_TRUE(c.createChild(top, {0, 0, 5, 5}, 10206));
  EXPECT_EQ(c.controlId(), 10206u);
  c.setControlId(10207);
  EXPECT_EQ(top.childById(10207), &c);
}

TEST(Window, PointsFindTheTopmostChild) {
  Logged top("T"), a("A"), b("B");
  ASSERT_TRUE(top.create(topParams({300, 300, 500, 400})));
  ASSERT_TRUE(a.createChild(top, {0, 0, 100, 100}, 1));
  ASSERT_TRUE(b.createChild(top, {50, 0, 150, 100}, 2));
  EXPECT_EQ(top.childFromPoint({10, 10}), &a);
  EXPECT_EQ(top.childFromPoint({60, 10}), &b);  // created later: above
  EXPECT_EQ(top.childFromPoint({180, 10}), &top);
  EXPECT_EQ(top.childFromPoint({500, 10}), nullptr);
  a.bringToTop();
  EXPECT_EQ(top.childFromPoint({60, 10}), &a);
  EXPECT_EQ(windowFromPoint({360, 310}), a.id());
  EXPECT_EQ(windowFromPoint({480, 310}), top.id());
  b.show(SW_HIDE);
  a.setWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(top.childFromPoint({120, 10}), &top);  // hidden windows are not hit
}

TEST(Window, FocusAndCaptureTellBothSides) {
  Logged top("T"), a("A"), b("B");
  ASSERT_TRUE(top.create(topParams({0, 0, 100, 100})));
  ASSERT_TRUE(a.createChild(top, {0, 0, 10, 10}, 1));
  ASSERT_TRUE(b.createChild(top, {20, 0, 30, 10}, 2));
  a.setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == a.id(); }));
  EXPECT_EQ(b.setFocus(), a.id());
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == b.id(); }));
  EXPECT_EQ(a.lostFocusTo, b.id());
  EXPECT_EQ(b.gotFocusFrom, a.id());

  EXPECT_EQ(a.setCapture(), 0u);
  EXPECT_EQ(Window::capture(), a.id());
  EXPECT_EQ(b.setCapture(), a.id());
  EXPECT_EQ(a.captureTo, b.id());
  Window::releaseCapture();
  EXPECT_EQ(b.captureTo, 0u);
  EXPECT_EQ(Window::capture(), 0u);
  b.setCapture();
  b.destroy();  // a destroyed window gives the capture up
  EXPECT_EQ(Window::capture(), 0u);
}

// A caption taken away or given back (the main window does it on maximise and restore) changes
// the shown window in place: it is never hidden in between, so it keeps the activation and the
// focus where no window manager would give them back.
TEST(Window, ACaptionChangeKeepsTheShownWindowActiveWithItsFocus) {
  struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide) ++hides;
      return false;
    }
  };
  Logged top("T"), child("C");
  ASSERT_TRUE(top.create(topParams({0, 0, 200, 100}, WS_POPUP | WS_VISIBLE)));
  ASSERT_TRUE(child.createChild(top, {0, 0, 20, 20}, 1));
  child.setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == child.id(); }));
  HideCounter counter;
  top.widget()->installEventFilter(&counter);
  const Qt::WindowFlags before = top.widget()->windowFlags();
  for (bool caption : {true, false, true}) {
    SCOPED_TRACE(caption);
    if (caption) top.modifyStyle(0, WS_CAPTION);
    else top.modifyStyle(WS_CAPTION, 0);
    App::processEvents(20);
    EXPECT_EQ((top.style() & WS_CAPTION) == WS_CAPTION, caption);
    EXPECT_EQ(top.widget()->windowFlags().testFlag(Qt::FramelessWindowHint), !caption);
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(top.isVisible());
    EXPECT_EQ(Window::focus(), child.id());
  }
  EXPECT_NE(top.widget()->windowFlags(), before);
  top.widget()->removeEventFilter(&counter);
}

TEST(Window, TopMostAndNonActivatingPopups) {
  Logged main("M"), edit("E"), tip("P");
  ASSERT_TRUE(main.create(topParams({0, 0, 100, 100}, WS_POPUP | WS_CAPTION | WS_VISIBLE)));
  ASSERT_TRUE(edit.createChild(main, {0, 0, 10, 10}, 1));
  edit.setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == edit.id(); }));
  CreateParams p = topParams({10, 10, 60, 30}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
  p.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  p.owner = main.id();
  ASSERT_TRUE(tip.create(p));
  EXPECT_TRUE(tip.isTopMost());
  EXPECT_TRUE(tip.isVisible());
  EXPECT_FALSE(tip.isEnabled());
  App::processEvents(20);
  EXPECT_EQ(Window::focus(), edit.id());  // showing the pop-up took nothing away
  tip.setWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(tip.isTopMost());
  EXPECT_TRUE(tip.isVisible());
}

// A window that owns itself, as drag feedback windows do: it ends in its own click handler.
class SelfOwned : public Window {
 public:
  static int gone;

 protected:
  void onLButtonDown(std::uint32_t, Point) override { destroy(); }
  void onNcDestroy() override {
    ++gone;
    delete this;
  }
};
int SelfOwned::gone = 0;

TEST(Window, AWindowMayDeleteItselfInsideItsHandler) {
  Logged top("T");
  ASSERT_TRUE(top.create(topParams({0, 0, 100, 100})));
  auto* w = new SelfOwned;
  ASSERT_TRUE(w->createChild(top, {0, 0, 50, 50}, 1));
  WindowId id = w->id();
  SelfOwned::gone = 0;
  test::injectMouse(top, WM_LBUTTONDOWN, {10, 10});
  test::injectMouse(top, WM_LBUTTONUP, {10, 10});
  App::processEvents();
  EXPECT_EQ(SelfOwned::gone, 1);
  EXPECT_FALSE(isWindow(id));
}

}  // namespace

namespace {

TEST(Window, SetParentMovesAChildUnderAnotherWindow) {
  Logged top("T"), left("L"), right("R"), c("C");
  ASSERT_TRUE(top.create(topParams({0, 0, 200, 100})));
  ASSERT_TRUE(left.createChild(top, {0, 0, 100, 100}, 1));
  ASSERT_TRUE(right.createChild(top, {100, 0, 200, 100}, 2, WS_VISIBLE | WS_BORDER));
  ASSERT_TRUE(c.createChild(left, {10, 10, 30, 30}, 9));
  EXPECT_FALSE(left.setParent(c));  // not under its own child
  ASSERT_TRUE(c.setParent(right));
  EXPECT_EQ(c.parent(), &right);
  EXPECT_EQ(left.childById(9), nullptr);
  EXPECT_EQ(right.childById(9), &c);
  EXPECT_EQ(c.rectInParent(), (Rect{10, 10, 30, 30}));
  EXPECT_EQ(c.windowRect(), (Rect{111, 11, 131, 31}));
  EXPECT_TRUE(c.isVisible());
  g_log.clear();
  right.destroy();
  EXPECT_FALSE(c.exists());
}

TEST(WindowIcon, BigAndSmallIconsAreKeptApartAndReachTheTopLevelWidget) {
  Window w;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 50, 50};
  ASSERT_TRUE(w.create(p));
  EXPECT_EQ(w.icon(true), nullptr);
  w.setIcon(Icon(Image(Bitmap(32, 32))), true);
  w.setIcon(Icon(Image(Bitmap(16, 16))), false);
  ASSERT_NE(w.icon(true), nullptr);
  EXPECT_EQ(w.icon(true)->size(), (Size{32, 32}));
  EXPECT_EQ(w.icon(false)->size(), (Size{16, 16}));
  EXPECT_FALSE(w.widget()->windowIcon().isNull());
}

}  // namespace

TEST(Window, AResizeByAnEdgeOrCornerKeepsTheOppositeEdgesAndTheTrackSizes) {
  const Rect start{100, 100, 400, 300};  // 300 x 200
  const Size least{282, 80}, most{328, 614};
  const struct {
    int hit, dx, dy;
    Rect want;
  } cases[] = {
      {HTRIGHT, 20, 50, {100, 100, 420, 300}},
      {HTRIGHT, 100, 0, {100, 100, 428, 300}},      // stops at the largest width
      {HTLEFT, 10, 0, {110, 100, 400, 300}},
      {HTLEFT, 40, 0, {118, 100, 400, 300}},        // stops at the least width, right edge kept
      {HTTOP, 0, -30, {100, 70, 400, 300}},
      {HTBOTTOM, 0, -500, {100, 100, 400, 180}},    // the least height
      {HTTOPLEFT, -20, 150, {80, 220, 400, 300}},   // the least height, bottom kept
      {HTBOTTOMRIGHT, 500, 900, {100, 100, 428, 714}},
      {HTTOPRIGHT, 5, -5, {100, 95, 405, 300}},
      {HTBOTTOMLEFT, -5, 5, {95, 100, 400, 305}},
      {HTCAPTION, 50, 50, {100, 100, 400, 300}},    // not a sizing code
  };
  for (const auto& c : cases)
    EXPECT_EQ(Window::resizedRect(start, c.hit, c.dx, c.dy, least, most), c.want) << c.hit << " " << c.dx;
  // No largest size: no limit.
  EXPECT_EQ(Window::resizedRect(start, HTRIGHT, 1000, 0, least, Size{0, 0}), (Rect{100, 100, 1400, 300}));
}

TEST(Window, ALargestSizeHoldsForMoves) {
  Logged top("T");
  ASSERT_TRUE(top.create(topParams({100, 80, 500, 780})));
  top.setMinTrackSize(282, 80);
  top.setMaxTrackSize(328, 614);  // smaller than now: the window shrinks at once
  EXPECT_EQ(top.windowRect(), (Rect{100, 80, 428, 694}));
  EXPECT_EQ(top.maxTrackSize(), (Size{328, 614}));
  top.moveWindow(0, 0, 1000, 1000);
  EXPECT_EQ(top.windowRect(), (Rect{0, 0, 328, 614}));
  top.moveWindow(0, 0, 10, 10);
  EXPECT_EQ(top.windowRect(), (Rect{0, 0, 282, 80}));
  top.setMaxTrackSize(0, 0);
  top.moveWindow(0, 0, 1000, 700);
  EXPECT_EQ(top.windowRect(), (Rect{0, 0, 1000, 700}));
}

// A window the window system has not shown yet has no frame: its rectangle (which holds the
// frame) must put the client where the frame will not cover it, as a shown window's frame says.
TEST(Window, ANeverShownCaptionedWindowIsPlacedAndMeasuredWithTheFrameItWillGet) {
  test::assumeWindowFrame(4, 24, 4, 4);
  struct Case {
    const char* what;
    std::uint32_t style;
    QRect client;  // the widget's geometry for the window rectangle {100, 80, 400, 280}
  } cases[] = {
      {"captioned", WS_POPUP | WS_CAPTION, QRect(104, 104, 292, 172)},
      {"without a caption", WS_POPUP, QRect(100, 80, 300, 200)},
  };
  for (const Case& c : cases) {
    for (bool byMove : {false, true}) {
      Logged top("T");
      ASSERT_TRUE(top.create(topParams(byMove ? Rect{0, 0, 50, 50} : Rect{100, 80, 400, 280}, c.style)));
      if (byMove) top.moveWindow(100, 80, 300, 200);
      EXPECT_EQ(top.widget()->geometry(), c.client) << c.what << (byMove ? ", moved" : ", created");
      EXPECT_EQ(top.windowRect(), (Rect{100, 80, 400, 280})) << c.what << (byMove ? ", moved" : ", created");
    }
  }
  test::assumeWindowFrame(0, 0, 0, 0);
}
