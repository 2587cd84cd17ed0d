// A tab stop that takes the focus only when clicked: activating its window gives it nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "UiTestUtil.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace clickfocustest_local {

class FocusNotes : public plat::Window {
 public:
  int gained = 0;

 protected:
  void onSetFocus(plat::WindowId) override { ++gained; }
  void onLButtonDown(std::uint32_t, plat::Point) override { setFocus(); }
};

}  // namespace clickfocustest_local
using namespace clickfocustest_local;

TEST(ClickFocusTest, ActivationPassesOverTheWindowAndAClickFocusesIt) {
  {
    plat::Window top;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = plat::Rect{10, 10, 210, 110};
    ASSERT_TRUE(top.create(p));
    FocusNotes box;
    ASSERT_TRUE(box.createChild(top, plat::Rect{10, 10, 100, 30}, 5, plat::WS_VISIBLE | plat::WS_TABSTOP));
    box.setFocusOnClickOnly();
    top.widget()->activateWindow();
    QApplication::setActiveWindow(top.widget());
    uitest::waitFor([&] { return box.gained > 0; }, 300);
    EXPECT_EQ(box.gained, 0);
    plat::test::injectMouse(box, plat::WM_LBUTTONDOWN, plat::Point{5, 5});
    plat::test::injectMouse(box, plat::WM_LBUTTONUP, plat::Point{5, 5});
    EXPECT_EQ(plat::Window::focus(), box.id());
    plat::test::resetInjectedState();
  }
}
