// The context-help button: a 16 x 16 button at the top right of the client area of a window
// with WS_EX_CONTEXTHELP, whose press reaches onNcLButtonDown as HTHELP with the screen point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"

namespace {

using namespace plat;

class HelpWindow : public Window {
 public:
  std::vector<std::pair<int, Point>> presses;

 protected:
  void onNcLButtonDown(int hit, Point pt) override { presses.push_back({hit, pt}); }
};

QWidget* helpButtonOf(Window& w) { return w.widget()->findChild<QWidget*>(QStringLiteral("plat-context-help")); }

bool createTop(Window& w, std::uint32_t exStyle) {
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  p.exStyle = exStyle;
  p.rect = {100, 100, 300, 250};
  return w.create(p);
}

TEST(ContextHelp, ButtonSitsTopRightAndReportsHthelpWithTheScreenPoint) {
  HelpWindow w;
  ASSERT_TRUE(createTop(w, WS_EX_CONTEXTHELP));
  QWidget* button = helpButtonOf(w);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry(), QRect(200 - 16, 0, 16, 16));
  w.moveWindow(100, 100, 260, 150);
  App::processEvents();
  ASSERT_NE(w.clientRect().width(), 200);
  EXPECT_EQ(button->geometry(), QRect(w.clientRect().width() - 16, 0, 16, 16));

  const QPoint local(5, 6);
  const QPoint global = button->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  ASSERT_EQ(w.presses.size(), 1u);
  EXPECT_EQ(w.presses[0].first, HTHELP);
  EXPECT_EQ(w.presses[0].second, (Point{global.x(), global.y()}));
}

TEST(ContextHelp, TheStyleAddsAndRemovesTheButton) {
  HelpWindow w;
  ASSERT_TRUE(createTop(w, 0));
  EXPECT_EQ(helpButtonOf(w), nullptr);
  w.modifyExStyle(0, WS_EX_CONTEXTHELP);
  ASSERT_NE(helpButtonOf(w), nullptr);
  // The button is no window of ours: the window's children stay as they were.
  EXPECT_TRUE(w.children().empty());
  w.modifyExStyle(WS_EX_CONTEXTHELP, 0);
  App::processEvents();
  EXPECT_EQ(helpButtonOf(w), nullptr);
  // A child window never gets one.
  HelpWindow child;
  ASSERT_TRUE(child.createChild(w, {0, 0, 50, 50}, 1, WS_VISIBLE, WS_EX_CONTEXTHELP));
  EXPECT_EQ(helpButtonOf(child), nullptr);
}

}  // namespace
