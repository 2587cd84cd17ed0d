// Named values on a window and the maximised and minimised states of a top-level window.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace props_test {

using namespace plat;

Window* makePopup(Window& w) {
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 50, 40};
  return w.create(p) ? &w : nullptr;
}

TEST(WindowProps, SetReadRemoveAndGoWithTheWindow) {
  Window w;
  EXPECT_FALSE(w.setProp("XPWndProp_MenuXP", 1));  // no window yet
  ASSERT_TRUE(makePopup(w));
  EXPECT_FALSE(w.hasProp("XPWndProp_MenuXP"));
  EXPECT_EQ(w.getProp("XPWndProp_MenuXP"), 0);
  EXPECT_TRUE(w.setProp("XPWndProp_MenuXP", 1));
  EXPECT_TRUE(w.setProp("other", -7));
  EXPECT_TRUE(w.hasProp("XPWndProp_MenuXP"));
  EXPECT_EQ(w.getProp("XPWndProp_MenuXP"), 1);
  EXPECT_EQ(w.getProp("other"), -7);
  EXPECT_TRUE(w.setProp("other", 9));  // replaced
  EXPECT_EQ(w.getProp("other"), 9);
  EXPECT_EQ(w.removeProp("other"), 9);
  EXPECT_FALSE(w.hasProp("other"));
  EXPECT_EQ(w.removeProp("other"), 0);

  // A window made again on the same object starts without the old values.
  w.destroy();
  EXPECT_FALSE(w.hasProp("XPWndProp_MenuXP"));
  ASSERT_TRUE(makePopup(w));
  EXPECT_FALSE(w.hasProp("XPWndProp_MenuXP"));
}

TEST(WindowProps, ZoomedAndIconicFollowTheShowCommand) {
  Window w;
  CreateParams p;
  p.style = WS_OVERLAPPEDWINDOW;
  p.rect = {0, 0, 200, 100};
  ASSERT_TRUE(w.create(p));
  w.show(SW_SHOWNORMAL);
  EXPECT_FALSE(w.isZoomed());
  EXPECT_FALSE(w.isIconic());
  w.show(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(w.isZoomed());
  w.show(SW_RESTORE);
  EXPECT_FALSE(w.isZoomed());
  w.show(SW_MINIMIZE);
  EXPECT_TRUE(w.isIconic());
  Window child;
  ASSERT_TRUE(child.createChild(w, Rect{0, 0, 10, 10}, 1));
  EXPECT_FALSE(child.isZoomed());  // only top-level windows are
}

}  // namespace props_test
