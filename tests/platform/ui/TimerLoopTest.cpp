// Timers, nested local loops with quit, idle processing and the drag tracking loop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

class TimerWindow : public Window {
 public:
  std::vector<std::uint32_t> fired;
  bool killInside = false;

 protected:
  void onTimer(std::uint32_t id) override {
    fired.push_back(id);
    if (killInside && id == 2) killTimer(2);  // a periodic timer ending itself
  }
};

bool createTop(Window& w) {
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 100, 100};
  return w.create(p);
}

int count(const std::vector<std::uint32_t>& v, std::uint32_t id) { return int(std::count(v.begin(), v.end(), id)); }

TEST(Timers, PeriodicRepeatsOneShotFiresOnce) {
  TimerWindow w;
  ASSERT_TRUE(createTop(w));
  ASSERT_TRUE(w.setTimer(1, 5));
  ASSERT_TRUE(w.setTimer(0xDEADBEEF, 5, true));  // any 32-bit id, e.g. a handle
  ASSERT_TRUE(uitest::waitFor([&] { return count(w.fired, 1) >= 4; }));
  App::processEvents(30);
  EXPECT_EQ(count(w.fired, 0xDEADBEEF), 1);
  EXPECT_FALSE(w.killTimer(0xDEADBEEF));  // already gone
  EXPECT_TRUE(w.killTimer(1));
  std::size_t n = w.fired.size();
  App::processEvents(30);
  EXPECT_EQ(w.fired.size(), n);
}

TEST(Timers, KillInsideTheHandlerAndOnDestroyedWindowsIsHarmless) {
  TimerWindow w;
  ASSERT_TRUE(createTop(w));
  w.killInside = true;
  w.setTimer(2, 1);
  ASSERT_TRUE(uitest::waitFor([&] { return count(w.fired, 2) == 1; }));
  App::processEvents(20);
  EXPECT_EQ(count(w.fired, 2), 1);
  // Replacing a timer keeps one timer under the id.
  w.setTimer(3, 1000);
  w.setTimer(3, 1);
  ASSERT_TRUE(uitest::waitFor([&] { return count(w.fired, 3) >= 1; }));
  WindowId id = w.id();
  w.setTimer(4, 1);
  w.destroy();
  EXPECT_FALSE(w.killTimer(4));
  EXPECT_FALSE(killTimer(id, 4));
  EXPECT_FALSE(w.setTimer(5, 1));
  std::size_t n = w.fired.size();
  App::processEvents(20);
  EXPECT_EQ(w.fired.size(), n);
}

TEST(Loops, QuitInsideANestedLoopEndsTheOuterLoopToo) {
  App* app = App::instance();
  ASSERT_NE(app, nullptr);
  app->resetQuit();
  int nestedResult = 99;
  bool afterNested = false;
  LocalLoop modal;
  // Start the nested loop from inside the main loop, then quit from inside it.
  TimerWindow w;
  ASSERT_TRUE(createTop(w));
  struct Driver : Window {
    LocalLoop* loop = nullptr;
    int* result = nullptr;
    bool* after = nullptr;
    void onTimer(std::uint32_t id) override {
      killTimer(id);
      if (id == 1) {
        setTimer(2, 1, true);
        *result = loop->exec();  // nested, ended by the quit below
        *after = true;
        LocalLoop again;
        EXPECT_EQ(again.exec(), -1);  // no new loop starts once quit was asked
      } else if (id == 2) {
        App::instance()->quit(7);
      }
    }
  } driver;
  driver.loop = &modal;
  driver.result = &nestedResult;
  driver.after = &afterNested;
  ASSERT_TRUE(createTop(driver));
  driver.setTimer(1, 1, true);
  EXPECT_EQ(app->run(), 7);
  EXPECT_EQ(nestedResult, -1);
  EXPECT_TRUE(afterNested);
  EXPECT_EQ(app->run(), 7);  // still quitting: returns at once
  app->resetQuit();
  // A loop ended by exit() before it ran returns that code at once.
  LocalLoop l;
  l.exit(3);
  EXPECT_EQ(l.exec(), 3);
}

TEST(Loops, IdleHandlerCountsUpWhileItHasWork) {
  App* app = App::instance();
  app->resetQuit();
  std::vector<long> counts;
  app->setIdleHandler([&](long n) {
    counts.push_back(n);
    if (n == 3) app->quit(0);
    return n < 3;
  });
  TimerWindow w;
  ASSERT_TRUE(createTop(w));
  app->run();
  app->setIdleHandler(nullptr);
  app->resetQuit();
  ASSERT_GE(counts.size(), 4u);
  for (long i = 0; i < 4; ++i) EXPECT_EQ(counts[counts.size() - 4 + i], i);
}

// A handler that waits inside (a connection's idle event) idles only while nothing is posted,
// and learns whether a posted message waits; it handles none itself.
TEST(Loops, IdleUntilMessageIdlesWhileNothingIsPostedAndTellsWhatWaits) {
  App* app = App::instance();
  TimerWindow w;
  ASSERT_TRUE(createTop(w));
  App::processEvents();
  std::vector<long> counts;
  app->setIdleHandler([&](long n) {
    counts.push_back(n);
    return n < 2;
  });
  EXPECT_FALSE(App::idleUntilMessage());
  EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));
  counts.clear();
  // Idle work that posts stops the idling at once.
  app->setIdleHandler([&](long n) {
    counts.push_back(n);
    w.post(WM_USER + 7);
    return true;
  });
  EXPECT_TRUE(App::idleUntilMessage());
  EXPECT_EQ(counts, (std::vector<long>{0}));
  // With a message waiting there is no idling, and the message is still there afterwards.
  counts.clear();
  EXPECT_TRUE(App::idleUntilMessage());
  EXPECT_TRUE(counts.empty());
  app->setIdleHandler(nullptr);
  App::processEvents();
  EXPECT_FALSE(postedMessagesWaiting());
  // A message to a window that went before it was handled waits no longer.
  {
    TimerWindow gone;
    ASSERT_TRUE(createTop(gone));
    gone.post(WM_USER + 8);
    EXPECT_TRUE(postedMessagesWaiting());
  }
  App::processEvents();
  EXPECT_FALSE(postedMessagesWaiting());
}

TEST(Loops, LocalLoopIdlesFromZeroAndInputStartsTheCountAgain) {
  App::instance()->resetQuit();
  TimerWindow w;
  ASSERT_TRUE(createTop(w));
  LocalLoop loop;
  std::vector<long> counts;
  bool typed = false;
  loop.setIdleHandler([&](long n) {
    counts.push_back(n);
    if (n == 2 && !typed) {
      // Input arrives while the loop still has idle work: the next idle pass starts at 0.
      typed = true;
      test::injectKey(w, WM_KEYDOWN, VK_SPACE);
      return true;
    }
    if (n == 1 && typed) {
      loop.exit(7);
      return false;
    }
    return true;
  });
  EXPECT_EQ(loop.exec(), 7);
  const std::vector<long> expected = {0, 1, 2, 0, 1};
  EXPECT_EQ(counts, expected);
}

TEST(Loops, AnOuterLoopDoesNotIdleWhileANestedOneRuns) {
  App::instance()->resetQuit();
  LocalLoop outer;
  LocalLoop inner;
  int outerIdles = 0;
  int innerIdles = 0;
  bool nested = false;
  outer.setIdleHandler([&](long) {
    ++outerIdles;
    if (!nested) {
      nested = true;
      inner.exec();
      outer.exit(0);
    }
    return false;
  });
  inner.setIdleHandler([&](long n) {
    ++innerIdles;
    if (n == 5) inner.exit(0);
    return n < 5;
  });
  outer.exec();
  EXPECT_EQ(innerIdles, 6);
  EXPECT_EQ(outerIdles, 1);
}

class DragView : public Window {
 public:
  std::vector<Point> moves;
  bool result = false;
  bool released = false;
  std::vector<MsgId> dispatched;

 protected:
  void onLButtonDown(std::uint32_t, Point p) override {
    setCapture();
    Rect clip = clientToScreen(Rect{0, 0, 100, 50});
    clipCursor(&clip);
    // The loop of a drag: moves and keys come here until Escape or the release.
    result = trackInput(*this, [&](Msg& m) {
      switch (m.message) {
        case WM_MOUSEMOVE:
          moves.push_back({xFromLParam(m.lParam), yFromLParam(m.lParam)});
          return TrackAction::Consume;
        case WM_KEYDOWN:
          return m.wParam == VK_ESCAPE ? TrackAction::Stop : TrackAction::Consume;
        case WM_LBUTTONUP:
          released = true;
          return TrackAction::Stop;
        default:
          return TrackAction::Dispatch;
      }
    });
    clipCursor(nullptr);
    releaseCapture();
  }
  void onMouseMove(std::uint32_t, Point) override { dispatched.push_back(WM_MOUSEMOVE); }
};

TEST(Loops, TrackingLoopSeesInputClampedAndEndsOnReleaseOrCaptureLoss) {
  DragView v;
  ASSERT_TRUE(createTop(v));
  v.moveWindow(Rect{0, 0, 300, 200});
  v.setFocus();
  bool scripted = false;
  struct Script : Window {
    DragView* v = nullptr;
    bool* done = nullptr;
    int step = 0;
    void onTimer(std::uint32_t) override {
      switch (step++) {
        case 0: test::injectMouse(*v, WM_MOUSEMOVE, {10, 10}, 0); break;
        case 1: test::injectMouse(*v, WM_MOUSEMOVE, {250, 150}, 0); break;  // clamped into the clip
        case 2: test::injectMouse(*v, WM_LBUTTONUP, {20, 20}); break;
        default:
          killTimer(1);
          *done = true;
      }
    }
  } script;
  script.v = &v;
  script.done = &scripted;
  ASSERT_TRUE(createTop(script));
  script.setTimer(1, 1);
  test::injectMouse(v, WM_LBUTTONDOWN, {5, 5});  // runs the loop until the release
  EXPECT_TRUE(v.result);
  EXPECT_TRUE(v.released);
  ASSERT_EQ(v.moves.size(), 2u);
  EXPECT_EQ(v.moves[0], (Point{10, 10}));
  EXPECT_EQ(v.moves[1], (Point{99, 49}));
  EXPECT_TRUE(v.dispatched.empty());
  EXPECT_FALSE(getClipCursor(nullptr));
  EXPECT_EQ(Window::capture(), 0u);
  uitest::waitFor([&] { return scripted; });

  // Losing the capture ends the loop as well, answering false.
  DragView w;
  ASSERT_TRUE(createTop(w));
  struct Thief : Window {
    void onTimer(std::uint32_t) override {
      killTimer(1);
      setCapture();
    }
  } thief;
  ASSERT_TRUE(createTop(thief));
  thief.setTimer(1, 1);
  test::injectMouse(w, WM_LBUTTONDOWN, {5, 5});
  EXPECT_FALSE(w.result);
  Window::releaseCapture();
  test::resetInjectedState();
}

}  // namespace

namespace {

TEST(Loops, QuitFromAWorkerThreadEndsTheMainLoop) {
  App* app = App::instance();
  app->resetQuit();
  std::thread worker([app] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    app->quit(5);
  });
  EXPECT_EQ(app->run(), 5);
  worker.join();
  app->resetQuit();
}

}  // namespace
