// The application-wide input observer, dragging a window by a caption press, and captions set
// through the virtual text calls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

// Records what reaches its handlers, and whether the observer had seen it by then.
class Target : public Window {
 public:
  std::vector<MsgId> handled;
  const std::vector<Msg>* observed = nullptr;
  std::vector<std::size_t> observedBefore;
  bool swallowKeys = false;

 protected:
  void onLButtonDown(std::uint32_t, Point) override { note(WM_LBUTTONDOWN); }
  void onMouseMove(std::uint32_t, Point) override { note(WM_MOUSEMOVE); }
  void onKeyDown(std::uint32_t, std::uint32_t, std::uint32_t) override { note(WM_KEYDOWN); }
  bool preTranslateMessage(Msg& m) override { return swallowKeys && m.message == WM_KEYDOWN; }

 private:
  void note(MsgId m) {
    handled.push_back(m);
    observedBefore.push_back(observed ? observed->size() : 0);
  }
};

bool makePopup(Window& w, const Rect& r) {
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = r;
  return w.create(p);
}

TEST(InputObserver, SeesMouseAndKeysBeforeTheTargetAndPassesThemOn) {
  Target w;
  ASSERT_TRUE(makePopup(w, {100, 100, 300, 200}));
  std::vector<Msg> seen;
  w.observed = &seen;
  const int cookie = addInputObserver([&](const Msg& m) { seen.push_back(m); });
  ASSERT_NE(cookie, 0);
  test::resetInjectedState();
  test::injectMouse(w, WM_LBUTTONDOWN, {20, 30});
  test::injectMouse(w, WM_LBUTTONUP, {20, 30});
  w.setFocus();
  test::injectKey(w, WM_KEYDOWN, 'A', 0, "a");
  test::injectKey(w, WM_KEYUP, 'A');
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[0].window, w.id());
  EXPECT_EQ(seen[0].pt.x, 120);
  EXPECT_EQ(seen[0].pt.y, 130);
  EXPECT_EQ(xFromLParam(seen[0].lParam), 20);
  ASSERT_EQ(w.handled.size(), 2u);
  EXPECT_EQ(w.handled[0], WM_LBUTTONDOWN);
  EXPECT_EQ(w.observedBefore[0], 1u);  // seen by the observer first
  EXPECT_EQ(w.handled[1], WM_KEYDOWN);
  bool sawKey = false;
  for (const Msg& m : seen) sawKey |= m.message == WM_KEYDOWN && m.wParam == 'A';
  EXPECT_TRUE(sawKey);
  removeInputObserver(cookie);
  const std::size_t before = seen.size();
  test::injectMouse(w, WM_LBUTTONDOWN, {20, 30});
  test::injectMouse(w, WM_LBUTTONUP, {20, 30});
  EXPECT_EQ(seen.size(), before);
}

TEST(InputObserver, SeesKeysThatAWindowSwallowsInPreTranslate) {
  Target w;
  ASSERT_TRUE(makePopup(w, {100, 100, 300, 200}));
  w.swallowKeys = true;
  int keys = 0;
  const int cookie = addInputObserver([&](const Msg& m) { keys += m.message == WM_KEYDOWN; });
  w.setFocus();
  test::injectKey(w, WM_KEYDOWN, VK_ESCAPE);
  test::injectKey(w, WM_KEYUP, VK_ESCAPE);
  removeInputObserver(cookie);
  EXPECT_EQ(keys, 1);
  EXPECT_TRUE(w.handled.empty());
}

TEST(InputObserver, AnObserverMayRemoveItselfWhileCalled) {
  Target w;
  ASSERT_TRUE(makePopup(w, {100, 100, 300, 200}));
  int calls = 0;
  int cookie = 0;
  cookie = addInputObserver([&](const Msg&) {
    ++calls;
    removeInputObserver(cookie);
  });
  test::resetInjectedState();
  test::injectMouse(w, WM_MOUSEMOVE, {5, 5});
  test::injectMouse(w, WM_MOUSEMOVE, {6, 6});
  EXPECT_EQ(calls, 1);
}

TEST(DragMove, ACaptionPressPostedToAPopupDragsItWithThePointer) {
  Window w;
  ASSERT_TRUE(makePopup(w, {100, 100, 250, 180}));
  test::resetInjectedState();
  test::injectMouse(w, WM_LBUTTONDOWN, {10, 10});
  const Point start = w.clientToScreen(Point{10, 10});
  // The press is posted, as a tip body posts it; the drag runs when it is handled.
  ASSERT_TRUE(w.post(WM_NCLBUTTONDOWN, HTCAPTION, makeLParam(start.x, start.y)));
  // Feeds the drag from a timer, which runs inside the tracking loop.
  int ticks = 0;
  struct Ticker : public Window {
    std::function<void()> tick;
    void onTimer(std::uint32_t) override { if (tick) tick(); }
  } ticker;
  ASSERT_TRUE(makePopup(ticker, {0, 0, 5, 5}));
  ticker.tick = [&] {
    ++ticks;
    if (ticks == 1) test::injectMouse(w, WM_MOUSEMOVE, {40, 30}, MK_LBUTTON);
    if (ticks == 2) test::injectMouse(w, WM_LBUTTONUP, {40, 30});
    if (ticks >= 2) ticker.killTimer(1);
  };
  ticker.setTimer(1, 20);
  uitest::waitFor([&] { return ticks >= 2; });
  App::processEvents(20);
  const Rect r = w.windowRect();
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 120);
  EXPECT_NE(Window::capture(), w.id());
}

// The press was posted and the button came up before it was handled (a quick click): the
// window stays where it was however the pointer moves afterwards.
TEST(DragMove, ACaptionPressHandledAfterTheReleaseMovesNothing) {
  Window w;
  ASSERT_TRUE(makePopup(w, {100, 100, 250, 180}));
  test::resetInjectedState();
  test::injectMouse(w, WM_LBUTTONDOWN, {10, 10});
  test::injectMouse(w, WM_LBUTTONUP, {10, 10});
  const Point start = w.clientToScreen(Point{10, 10});
  ASSERT_TRUE(w.post(WM_NCLBUTTONDOWN, HTCAPTION, makeLParam(start.x, start.y)));
  int ticks = 0;
  struct Ticker : public Window {
    std::function<void()> tick;
    void onTimer(std::uint32_t) override { if (tick) tick(); }
  } ticker;
  ASSERT_TRUE(makePopup(ticker, {0, 0, 5, 5}));
  ticker.tick = [&] {
    ++ticks;
    if (ticks == 1) test::injectMouse(w, WM_MOUSEMOVE, {-200, 60});
    if (ticks == 2) test::injectMouse(w, WM_MOUSEMOVE, {-300, 90});
    if (ticks >= 2) ticker.killTimer(1);
  };
  ticker.setTimer(1, 20);
  uitest::waitFor([&] { return ticks >= 2; });
  App::processEvents(20);
  EXPECT_EQ(w.windowRect(), (Rect{100, 100, 250, 180}));
  EXPECT_NE(Window::capture(), w.id());
}

// A press on a sizing corner or edge, posted as a frame body posts it: the window follows the
// pointer by that corner or edge, its opposite edges stay and its track sizes hold.
TEST(DragResize, ASizingPressResizesByThatEdgeWithinTheTrackSizes) {
  const struct {
    int hit;
    Point press, to;  // client points
    Rect want;
  } cases[] = {
      {HTBOTTOMRIGHT, {148, 78}, {188, 108}, {100, 100, 270, 210}},  // wider than the largest: 170
      {HTTOPLEFT, {1, 1}, {101, -9}, {160, 90, 250, 180}},           // narrower than the least: 90
      {HTLEFT, {1, 40}, {-19, 90}, {80, 100, 250, 180}},             // the height stays
  };
  for (const auto& c : cases) {
    Window w;
    ASSERT_TRUE(makePopup(w, {100, 100, 250, 180}));
    w.setMinTrackSize(90, 40);
    w.setMaxTrackSize(170, 200);
    test::resetInjectedState();
    test::injectMouse(w, WM_LBUTTONDOWN, c.press);
    const Point start = w.clientToScreen(c.press);
    ASSERT_TRUE(w.post(WM_NCLBUTTONDOWN, WParam(c.hit), makeLParam(start.x, start.y)));
    int ticks = 0;
    struct Ticker : public Window {
      std::function<void()> tick;
      void onTimer(std::uint32_t) override { if (tick) tick(); }
    } ticker;
    ASSERT_TRUE(makePopup(ticker, {0, 0, 5, 5}));
    ticker.tick = [&] {
      ++ticks;
      if (ticks == 1) test::injectMouse(w, WM_MOUSEMOVE, c.to, MK_LBUTTON);
      if (ticks == 2) test::injectMouse(w, WM_LBUTTONUP, c.to);
      if (ticks >= 2) ticker.killTimer(1);
    };
    ticker.setTimer(1, 20);
    uitest::waitFor([&] { return ticks >= 2; });
    App::processEvents(20);
    EXPECT_EQ(w.windowRect(), c.want) << c.hit;
    EXPECT_NE(Window::capture(), w.id()) << c.hit;
  }
}

// A window that draws its own caption keeps it in its own member.
class OwnCaption : public Window {
 public:
  std::string caption;
  int sets = 0;
  void setText(const std::string& t) override {
    caption = t;
    ++sets;
  }
  std::string text() const override { return "[" + caption + "]"; }
};

TEST(WindowText, CaptionsSetThroughAWindowPointerOrWmSetTextReachTheWindow) {
  OwnCaption own;
  ASSERT_TRUE(makePopup(own, {0, 0, 50, 20}));
  Window* base = &own;
  base->setText("标题");
  EXPECT_EQ(own.caption, "标题");
  own.send(WM_SETTEXT, 0, reinterpret_cast<LParam>("新"));
  EXPECT_EQ(own.caption, "新");
  EXPECT_EQ(base->text(), "[新]");
  char buf[16] = {};
  own.send(WM_GETTEXT, sizeof buf, reinterpret_cast<LParam>(buf));
  EXPECT_STREQ(buf, "[新]");
  EXPECT_EQ(own.sets, 2);
}

}  // namespace
