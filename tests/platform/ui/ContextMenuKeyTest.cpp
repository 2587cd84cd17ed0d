// The keyboard's menu key and Shift+F10 send WM_CONTEXTMENU with the cursor's screen point; a
// child that shows no menu hands it to its parent.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace ContextMenuKeyTest_local {

using namespace plat;

struct MenuCall {
  WindowId window;
  Point at;
};

class MenuWindow : public Window {
 public:
  std::vector<MenuCall> calls;
  bool passOn = false;  // a child that shows no menu of its own

 protected:
  void onContextMenu(WindowId window, Point screenPt) override {
    if (passOn) {
      Window::onContextMenu(window, screenPt);
      return;
    }
    calls.push_back({window, screenPt});
  }
};

class ContextMenuKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateParams p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.rect = {60, 50, 260, 150};
    ASSERT_TRUE(top.create(p));
    ASSERT_TRUE(child.createChild(top, {0, 0, 100, 100}, 7, WS_VISIBLE));
    child.setFocus();
    setCursorPos({90, 70});
    test::resetInjectedState();
  }
  MenuWindow top, child;
};

TEST_F(ContextMenuKeyTest, MenuKeyAndShiftF10SendTheCursorPoint) {
  struct Case {
    const char* name;
    std::uint32_t vk;
    std::uint32_t keys;
    std::size_t expected;
  };
  const Case cases[] = {
      {"menu key", VK_APPS, 0, 1},
      {"shift+F10", VK_F10, MK_SHIFT, 1},
      {"plain F10", VK_F10, 0, 0},
      {"shift+F9", VK_F9, MK_SHIFT, 0},
  };
  for (const Case& c : cases) {
    child.calls.clear();
    test::injectKeyStroke(child, c.vk, c.keys);
    ASSERT_EQ(child.calls.size(), c.expected) << c.name;
    if (!c.expected) continue;
    EXPECT_EQ(child.calls[0].window, child.id()) << c.name;
    EXPECT_EQ(child.calls[0].at, getCursorPos()) << c.name;
  }
  EXPECT_TRUE(top.calls.empty());
}

TEST_F(ContextMenuKeyTest, OnlyTheReleaseSendsIt) {
  test::injectKey(child, WM_KEYDOWN, VK_APPS);
  EXPECT_TRUE(child.calls.empty());
  test::injectKey(child, WM_KEYUP, VK_APPS);
  EXPECT_EQ(child.calls.size(), 1u);
}

TEST_F(ContextMenuKeyTest, AChildWithoutAMenuPassesItToItsParent) {
  child.passOn = true;
  test::injectKeyStroke(child, VK_APPS);
  EXPECT_TRUE(child.calls.empty());
  ASSERT_EQ(top.calls.size(), 1u);
  EXPECT_EQ(top.calls[0].window, child.id());
  EXPECT_EQ(top.calls[0].at, getCursorPos());
}

}  // namespace ContextMenuKeyTest_local
