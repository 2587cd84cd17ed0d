// WM_SYSCOLORCHANGE reaches every window when the application palette changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SysColorChange.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace sys_color_change_test {

using namespace plat;

class ColourWatcher : public Window {
 public:
  int changes = 0;
  Color faceSeen = 0;
  Window* destroyOther = nullptr;

 protected:
  LParam onMessage(MsgId msg, WParam, LParam) override {
    if (msg == WM_SYSCOLORCHANGE) {
      ++changes;
      faceSeen = getSysColor(COLOR_BTNFACE);
      if (destroyOther) destroyOther->destroy();
    }
    return 0;
  }
};

bool makePopup(Window& w, int x) {
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {x, 0, x + 50, 40};
  return w.create(p);
}

TEST(SysColorChange, APaletteChangeIsSentToEveryWindowOnce) {
  watchPaletteChanges();
  watchPaletteChanges();  // a second call adds no second filter
  ColourWatcher a, b, child;
  ASSERT_TRUE(makePopup(a, 0));
  ASSERT_TRUE(makePopup(b, 60));
  ASSERT_TRUE(child.createChild(a, Rect{0, 0, 10, 10}, 5));
  const QPalette old = QApplication::palette();
  QPalette p = old;
  p.setColor(QPalette::Button, QColor(10, 20, 30));
  QApplication::setPalette(p);
  EXPECT_EQ(a.changes, 1);
  EXPECT_EQ(b.changes, 1);
  EXPECT_EQ(child.changes, 1);
  // The handler already sees the new colours.
  EXPECT_EQ(a.faceSeen, rgb(10, 20, 30));
  QApplication::setPalette(old);
  EXPECT_EQ(a.changes, 2);
}

TEST(SysColorChange, AWindowDestroyedByAnotherHandlerIsSkipped) {
  ColourWatcher a, b;
  ASSERT_TRUE(makePopup(a, 0));
  ASSERT_TRUE(makePopup(b, 60));
  a.destroyOther = &b;
  b.destroyOther = &a;
  broadcastSysColorChange();
  EXPECT_EQ(a.changes + b.changes, 1);
}

}  // namespace sys_color_change_test
