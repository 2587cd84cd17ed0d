// The constant opacity of a layered top-level window.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace opacity_test {

using namespace plat;

TEST(WindowOpacity, APopupBecomesLayeredWithItsOpacity) {
  Window w;
  EXPECT_FALSE(w.setLayeredOpacity(180)) << "no window yet";
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 50, 40};
  ASSERT_TRUE(w.create(p));
  EXPECT_EQ(w.layeredOpacity(), 255);
  EXPECT_FALSE(w.exStyle() & WS_EX_LAYERED);
  ASSERT_TRUE(w.setLayeredOpacity(180));
  EXPECT_TRUE(w.exStyle() & WS_EX_LAYERED);
  EXPECT_EQ(w.layeredOpacity(), 180);
  EXPECT_NEAR(w.widget()->window()->windowOpacity(), 180 / 255.0, 0.01);
}

TEST(WindowOpacity, AChildWindowIsRefused) {
  Window top;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 50, 40};
  ASSERT_TRUE(top.create(p));
  Window child;
  ASSERT_TRUE(child.createChild(top, {0, 0, 10, 10}, 5));
  EXPECT_FALSE(child.setLayeredOpacity(100));
  EXPECT_EQ(child.layeredOpacity(), 255);
}

}  // namespace opacity_test
