// The input watch without capture: it sees the input of any window, ends on its filter and
// when its window goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace watchinputtest_local {

using namespace plat;

bool WatchTop(Window& w) {
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 100, 100};
  return w.create(p);
}

// Injects one scripted step per timer tick.
struct WatchScript : Window {
  std::function<void(int)> step;
  int n = 0;
  void onTimer(std::uint32_t) override { step(n++); }
};

class MoveCounter : public Window {
 public:
  int moves = 0;

 protected:
  void onMouseMove(std::uint32_t, Point) override { ++moves; }
};

TEST(WatchInput, SeesInputOfAnyWindowWithoutCaptureAndDropsIt) {
  Window watcher;
  MoveCounter other;
  ASSERT_TRUE(WatchTop(watcher));
  ASSERT_TRUE(WatchTop(other));
  other.moveWindow(Rect{0, 0, 200, 100});
  WatchScript script;
  ASSERT_TRUE(WatchTop(script));
  script.step = [&](int n) {
    if (n == 0) test::injectMouse(other, WM_MOUSEMOVE, {10, 10}, 0);
    else script.killTimer(1);
  };
  script.setTimer(1, 1);
  MsgId seen = 0;
  EXPECT_EQ(Window::capture(), 0u);
  const bool stopped = watchInput(watcher, [&](Msg& m) {
    seen = m.message;
    return m.message == WM_MOUSEMOVE ? TrackAction::Stop : TrackAction::Dispatch;
  });
  EXPECT_TRUE(stopped);
  EXPECT_EQ(seen, WM_MOUSEMOVE);
  EXPECT_EQ(other.moves, 0);  // dropped
  test::resetInjectedState();
}

TEST(WatchInput, EndsWhenItsWindowGoes) {
  auto watcher = std::make_unique<Window>();
  ASSERT_TRUE(WatchTop(*watcher));
  WatchScript script;
  ASSERT_TRUE(WatchTop(script));
  script.step = [&](int n) {
    if (n == 0) watcher->destroy();
    else if (n == 1) test::injectMouse(script, WM_MOUSEMOVE, {5, 5}, 0);
    else script.killTimer(1);
  };
  script.setTimer(1, 1);
  const bool stopped = watchInput(*watcher, [&](Msg&) { return TrackAction::Consume; });
  EXPECT_FALSE(stopped);
  test::resetInjectedState();
}

}  // namespace watchinputtest_local
