// The frame's full-screen switch: the popup style and back to the overlapped window, visibility
// kept, and the window maximised again afterwards.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include "platform/controls/Menu.h"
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

// The menu bar carries the program's caption: full screen takes it away (also when the menu is
// built again meanwhile) and gives back the bar that was asked for, hidden or shown.
TEST(FrameFullScreen, TheMenuBarGoesAndComesBackAsItWas) {
  const struct {
    bool barAsked;
    bool rebuiltMeanwhile;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar asked " << c.barAsked << ", rebuilt " << c.rebuiltMeanwhile);
    FrameWindow frame;
    CreateParams p;
    p.text = "frame";
    p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    p.rect = Rect{10, 10, 410, 310};
    ASSERT_TRUE(frame.createFrame(p));
    Menu sub;
    sub.appendMenu(MF_STRING, 7, "item");
    Menu bar;
    bar.appendPopup("文件(&F)", sub);
    frame.setMenu(bar);
    frame.showMenuBar(c.barAsked);
    App::processEvents(0);
    auto qtBar = [&frame] {
      auto* main = qobject_cast<QMainWindow*>(frame.widget());
      return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    };
    ASSERT_NE(qtBar(), nullptr);
    EXPECT_EQ(frame.isMenuBarVisible(), c.barAsked);

    frame.setFullScreen(true);
    frame.show(SW_SHOWMAXIMIZED);
    if (c.rebuiltMeanwhile) {
      frame.setMenu(bar);
      frame.drawMenuBar();
    }
    App::processEvents(0);
    EXPECT_FALSE(frame.isMenuBarVisible());
    EXPECT_TRUE(qtBar()->isHidden());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(frame.windowRect(), (Rect{screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1}));

    frame.setFullScreen(false);
    frame.show(SW_SHOWMAXIMIZED);
    App::processEvents(0);
    EXPECT_EQ(frame.isMenuBarVisible(), c.barAsked);
    EXPECT_EQ(qtBar()->isHidden(), !c.barAsked);
    frame.destroy();
  }
}

}  // namespace full_screen_test_local
