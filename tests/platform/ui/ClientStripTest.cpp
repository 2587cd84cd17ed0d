// The strip above a top-level window's client area, and the list of top-level windows.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>

#include "platform/ui/ClientStrip.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

namespace {

using namespace plat;

class Sized : public Window {
 public:
  ~Sized() override { destroy(); }
  Size lastSize{-1, -1};

 protected:
  void onSize(std::uint32_t, int cx, int cy) override { lastSize = Size{cx, cy}; }
};

CreateParams TopAt(Rect r) {
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = r;
  return p;
}

TEST(ClientStrip, TheClientAreaStartsBelowTheStripAndTheWindowKeepsItsRectangle) {
  Sized top, child;
  ASSERT_TRUE(top.create(TopAt({100, 80, 400, 280})));
  ASSERT_TRUE(child.createChild(top, {10, 20, 110, 70}, 7, WS_VISIBLE));
  const Rect window = top.windowRect();
  setClientStrip(top, 24);
  EXPECT_EQ(clientStrip(top), 24);
  EXPECT_EQ(top.windowRect(), window);
  EXPECT_EQ(top.clientRect(), (Rect{0, 0, 300, 176}));
  EXPECT_EQ(top.lastSize, (Size{300, 176}));
  // Client coordinates of the window and of its children are counted from below the strip.
  EXPECT_EQ(top.clientToScreen(Point{0, 0}), (Point{100, 104}));
  EXPECT_EQ(top.screenToClient(Point{100, 104}), (Point{0, 0}));
  EXPECT_EQ(child.rectInParent(), (Rect{10, 20, 110, 70}));
  EXPECT_EQ(child.windowRect(), (Rect{110, 124, 210, 174}));
  EXPECT_EQ(top.childFromPoint(Point{15, 25}), &child);
  child.moveWindow(0, 0, 50, 40);
  EXPECT_EQ(child.windowRect(), (Rect{100, 104, 150, 144}));
  // A later child too.
  Sized second;
  ASSERT_TRUE(second.createChild(top, {0, 0, 10, 10}, 8, WS_VISIBLE));
  EXPECT_EQ(second.widget()->y(), 24);
  // Gone again: the client area is the whole window.
  setClientStrip(top, 0);
  EXPECT_EQ(top.clientRect(), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(child.windowRect(), (Rect{100, 80, 150, 120}));
}

TEST(ClientStrip, TheTopLevelWindowsAreListedWithoutTheirChildren) {
  Sized first, second, child;
  ASSERT_TRUE(first.create(TopAt({0, 0, 50, 50})));
  ASSERT_TRUE(second.create(TopAt({0, 0, 50, 50})));
  ASSERT_TRUE(child.createChild(first, {0, 0, 10, 10}, 1, WS_VISIBLE));
  const std::vector<WindowId> tops = topLevelWindows();
  auto at = [&](WindowId id) { return std::find(tops.begin(), tops.end(), id); };
  ASSERT_NE(at(first.id()), tops.end());
  ASSERT_NE(at(second.id()), tops.end());
  EXPECT_LT(at(first.id()), at(second.id()));
  EXPECT_EQ(at(child.id()), tops.end());
  const WindowId gone = second.id();
  second.destroy();
  const std::vector<WindowId> after = topLevelWindows();
  EXPECT_EQ(std::find(after.begin(), after.end(), gone), after.end());
}

}  // namespace
