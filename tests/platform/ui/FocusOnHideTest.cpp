// Where the focus goes when the child holding it hides or goes, and a focus handed on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

#include "UiTestUtil.h"
#include "platform/ui/Window.h"

namespace focusonhidetest_local {

void activate(plat::Window& top) { uitest::activate(top.widget()); }

bool createTop(plat::Window& top, int x) {
  plat::CreateParams p;
  p.style = plat::WS_POPUP | plat::WS_VISIBLE;
  p.rect = plat::Rect{x, 10, x + 300, 210};
  return top.create(p);
}

// A page: a host with the child that has the focus, and beside it another tab stop (the one
// the tab chain leads to next).
struct Page {
  plat::Window top, host, other, box;
  std::unique_ptr<plat::Window> child = std::make_unique<plat::Window>();
  bool make() {
    return createTop(top, 10) &&
           host.createChild(top, plat::Rect{0, 0, 200, 200}, 1, plat::WS_VISIBLE) &&
           child->createChild(host, plat::Rect{10, 10, 100, 100}, 2, plat::WS_VISIBLE | plat::WS_TABSTOP) &&
           other.createChild(top, plat::Rect{210, 0, 300, 100}, 3, plat::WS_VISIBLE | plat::WS_TABSTOP);
  }
  // Another top level takes the activation while the page's child goes (a box asking first).
  void away() {
    ASSERT_TRUE(createTop(box, 400));
    activate(box);
  }
};

}  // namespace focusonhidetest_local
using namespace focusonhidetest_local;

TEST(FocusOnHideTest, AChildThatHidesOrGoesLeavesTheFocusWithItsParent) {
  struct Case {
    const char* what;
    bool destroy;
    bool windowInactive;
  } cases[] = {
      {"hidden", false, false},
      {"destroyed", true, false},
      {"hidden while another window is active", false, true},
      {"destroyed while another window is active", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page page;
    ASSERT_TRUE(page.make());
    activate(page.top);
    page.child->setFocus();
    ASSERT_EQ(plat::Window::focus(), page.child->id());
    if (c.windowInactive) page.away();
    if (c.destroy) page.child->destroy();
    else page.child->show(plat::SW_HIDE);
    if (c.windowInactive) activate(page.top);
    EXPECT_EQ(plat::Window::focus(), page.host.id());
  }
}

TEST(FocusOnHideTest, AFocusHeldIsHandedOnAndNoneIsHandedWhenHeldElsewhere) {
  for (const bool inactive : {false, true}) {
    SCOPED_TRACE(inactive ? "another window active" : "its window active");
    Page page;
    ASSERT_TRUE(page.make());
    activate(page.top);
    page.host.setFocus();
    if (inactive) page.away();
    ASSERT_TRUE(page.host.handFocusTo(*page.child));
    // The window asking stays active: handing the focus on activates nothing.
    EXPECT_EQ(QApplication::activeWindow(), inactive ? page.box.widget() : page.top.widget());
    if (inactive) activate(page.top);
    EXPECT_EQ(plat::Window::focus(), page.child->id());
    EXPECT_FALSE(page.host.handFocusTo(page.other));
    EXPECT_EQ(plat::Window::focus(), page.child->id());
  }
}
