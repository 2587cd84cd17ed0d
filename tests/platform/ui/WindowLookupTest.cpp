// A widget's window as the focus names it: the window it belongs to now, never one that went,
// though a widget made since may stand at the address the gone one had.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

#include "UiTestUtil.h"
#include "platform/ui/Window.h"

namespace windowlookuptest_local {

// A child window round a plain widget that the test may delete from under it.
class Wrapped : public plat::Window {
 public:
  bool create(plat::Window& parent) {
    plat::CreateParams p;
    p.parent = &parent;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    p.rect = {0, 0, 80, 20};
    p.id = 1001;
    inner = new QWidget;
    inner->setFocusPolicy(Qt::StrongFocus);
    return createWithWidget(p, inner);
  }
  QWidget* inner = nullptr;
};

struct Top {
  plat::Window window;
  bool create() {
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = {10, 10, 310, 210};
    if (!window.create(p)) return false;
    uitest::activate(window.widget());
    return true;
  }
};

}  // namespace windowlookuptest_local
using namespace windowlookuptest_local;

TEST(WindowLookupTest, TheFocusNamesTheWindowItsWidgetBelongsToNow) {
  Top top;
  ASSERT_TRUE(top.create());
  // Windows made one after the other where the last one went: their widgets often take its
  // address.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    auto child = std::make_unique<plat::Window>();
    ASSERT_TRUE(child->createChild(top.window, {0, 0, 50, 50}, 2, plat::WS_VISIBLE | plat::WS_TABSTOP));
    child->setFocus();
    EXPECT_EQ(plat::Window::focus(), child->id());
    child->destroy();
    EXPECT_NE(plat::Window::focus(), child->id());
  }
}

TEST(WindowLookupTest, AWidgetGoneFromUnderItsWindowLeavesItsAddressToNone) {
  Top top;
  ASSERT_TRUE(top.create());
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    Wrapped wrapped;
    ASSERT_TRUE(wrapped.create(top.window));
    wrapped.inner->setFocus();
    ASSERT_EQ(plat::Window::focus(), wrapped.id());
    // The toolkit takes the widget away while the window lives on.
    delete wrapped.inner;
    // A plain widget of the top-level window's own, most often at the address the gone one had,
    // is the top-level window's.
    auto plain = std::make_unique<QWidget>(top.window.widget());
    plain->setFocusPolicy(Qt::StrongFocus);
    plain->show();
    plain->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), plain.get());
    EXPECT_EQ(plat::Window::focus(), top.window.id()) << (plain.get() == wrapped.inner ? "same address" : "");
    plain.reset();
    wrapped.destroy();
  }
}
