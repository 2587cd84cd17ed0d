// Top-level windows hear when they become active and when they lose it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"

namespace activation_handler_test {

using namespace plat;

class ActivationLog : public Window {
 public:
  ~ActivationLog() override { destroy(); }
  std::vector<std::uint32_t> states;
  WindowId lastOther = 0xFFFFFFFF;

  bool make(int x) {
    CreateParams p;
    p.style = WS_POPUP;
    p.rect = Rect{x, 50, x + 100, 150};
    return create(p);
  }

 protected:
  void onActivate(std::uint32_t state, WindowId other) override {
    states.push_back(state);
    lastOther = other;
  }
};

TEST(ActivationHandlerTest, ActiveThenInactiveWhenAnotherWindowTakesOver) {
  ActivationLog a, b;
  ASSERT_TRUE(a.make(10));
  ASSERT_TRUE(b.make(200));
  a.show();
  App::processEvents(10);
  ASSERT_FALSE(a.states.empty());
  EXPECT_EQ(a.states.back(), WA_ACTIVE);
  b.show();
  App::processEvents(10);
  ASSERT_FALSE(b.states.empty());
  EXPECT_EQ(b.states.back(), WA_ACTIVE);
  EXPECT_EQ(a.states.back(), WA_INACTIVE);
}

TEST(ActivationHandlerTest, TheMessageReachesTheHandler) {
  ActivationLog a;
  ASSERT_TRUE(a.make(10));
  a.send(WM_ACTIVATE, WA_INACTIVE, 77);
  ASSERT_EQ(a.states.size(), 1u);
  EXPECT_EQ(a.states[0], WA_INACTIVE);
  EXPECT_EQ(a.lastOther, 77u);
}

}  // namespace activation_handler_test
