// Handing a window a splitter or a frame keeps over to another keeper: the window stays where
// it is, and the new keeper frees it.
#include <gtest/gtest.h>

#include "platform/frame/FrameWindow.h"
#include "platform/frame/SplitterWindow.h"
#include "platform/ui/Window.h"

#include <memory>

namespace windowkeepingtest_local {

using namespace plat;

// Counts its own deletion.
class CountedWindow : public Window {
 public:
  explicit CountedWindow(int* freed) : freed_(freed) {}
  ~CountedWindow() override { ++*freed_; }

 private:
  int* freed_;
};

TEST(WindowKeeping, ASplitterHandsAPaneBackAndKeepsAnAdoptedOne) {
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 300, 200};
  Window top;
  ASSERT_TRUE(top.create(p));
  int freed = 0;
  auto split = std::make_unique<SplitterWindow>();
  ASSERT_TRUE(split->createStatic(top, 1, 2));
  auto pane = std::make_unique<CountedWindow>(&freed);
  ASSERT_TRUE(pane->createChild(*split, Rect{0, 0, 10, 10}, split->idFromRowCol(0, 0)));
  Window* raw = pane.get();
  split->adoptPane(std::move(pane));
  split->adoptPane(nullptr);
  Window stranger;
  EXPECT_EQ(split->releasePane(stranger), nullptr);
  std::unique_ptr<Window> back = split->releasePane(*raw);
  ASSERT_EQ(back.get(), raw);
  EXPECT_EQ(split->releasePane(*raw), nullptr);  // only once
  EXPECT_EQ(split->pane(0, 0), raw);              // its place is unchanged
  split->adoptPane(std::move(back));
  split.reset();
  EXPECT_EQ(freed, 1);
}

TEST(WindowKeeping, AFrameHandsBackAWindowItKeeps) {
  FrameWindow frame;
  CreateParams p;
  p.style = WS_OVERLAPPEDWINDOW;
  p.rect = {0, 0, 300, 200};
  ASSERT_TRUE(frame.createFrame(p));
  int freed = 0;
  auto child = std::make_unique<CountedWindow>(&freed);
  ASSERT_TRUE(child->createChild(frame, Rect{0, 0, 10, 10}, 5));
  CountedWindow* raw = frame.adopt(std::move(child));
  std::unique_ptr<Window> back = frame.releaseWindow(*raw);
  ASSERT_EQ(back.get(), raw);
  EXPECT_EQ(frame.releaseWindow(*raw), nullptr);
  back.reset();
  EXPECT_EQ(freed, 1);
  frame.destroy();
}

}  // namespace windowkeepingtest_local
