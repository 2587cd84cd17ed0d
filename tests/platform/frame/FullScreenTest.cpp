// The frame's full-screen switch: the popup style and back to the overlapped window, visibility
// kept, and the window maximised again afterwards.
#include <gtest/gtest.h>

#include "platform/frame/FrameWindow.h"
#include "platform/ui/App.h"

namespace full_screen_test_local {

using namespace plat;

TEST(FrameFullScreen, SwitchesTheStyleWordAndBack) {
  FrameWindow frame;
  CreateParams p;
  p.text = "frame";
  p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  p.rect = Rect{10, 10, 410, 310};
  ASSERT_TRUE(frame.createFrame(p));
  App::processEvents(0);

  frame.setFullScreen(true);
  // The command's own maximise after the switch keeps the window over the whole screen.
  frame.show(SW_SHOWMAXIMIZED);
  App::processEvents(0);
  EXPECT_TRUE(frame.isFullScreen());
  EXPECT_TRUE(frame.widget()->isFullScreen());
  EXPECT_EQ(frame.style() & ~WS_VISIBLE, FrameWindow::kFullScreenStyle);
  EXPECT_NE(frame.style() & WS_VISIBLE, 0u);
  EXPECT_EQ(frame.style() & WS_CAPTION & ~WS_BORDER, 0u);

  frame.setFullScreen(false);
  frame.show(SW_SHOWMAXIMIZED);
  App::processEvents(0);
  EXPECT_FALSE(frame.isFullScreen());
  EXPECT_EQ(frame.style() & ~WS_VISIBLE, FrameWindow::kNormalFrameStyle);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_TRUE(frame.isZoomed());
  frame.destroy();
}

TEST(FrameFullScreen, AHiddenFrameStaysHidden) {
  FrameWindow frame;
  CreateParams p;
  p.style = WS_OVERLAPPEDWINDOW;
  p.rect = Rect{0, 0, 200, 100};
  ASSERT_TRUE(frame.createFrame(p));
  frame.setFullScreen(false);
  EXPECT_EQ(frame.style(), FrameWindow::kNormalFrameStyle);
  EXPECT_FALSE(frame.isVisible());
  frame.destroy();
}

}  // namespace full_screen_test_local
