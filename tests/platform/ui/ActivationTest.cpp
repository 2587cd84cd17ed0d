// Activation notices: a top-level window hears WM_ACTIVATE when it gains or loses activation,
// and every top-level window hears WM_ACTIVATEAPP when the program's activation changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "UiTestUtil.h"
#include "platform/ui/ActiveWindow.h"
#include "platform/ui/Window.h"

namespace {

class ActivationListener : public plat::Window {
 public:
  struct Note {
    plat::MsgId msg;
    plat::WParam w;
    plat::LParam l;
  };
  std::vector<Note> notes;
  int count(plat::MsgId m, plat::WParam w) const {
    int n = 0;
    for (const Note& x : notes) n += x.msg == m && x.w == w;
    return n;
  }

 protected:
  plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override {
    if (msg == plat::WM_ACTIVATEAPP) notes.push_back({msg, w, l});
    return 0;
  }
  void onActivate(std::uint32_t state, plat::WindowId other) override {
    notes.push_back({plat::WM_ACTIVATE, plat::WParam(state), plat::LParam(other)});
  }
};

bool makeActivationTop(ActivationListener& w, int x) {
  plat::CreateParams p;
  p.style = plat::WS_POPUP | plat::WS_VISIBLE;
  p.rect = plat::Rect{x, 50, x + 120, 150};
  return w.create(p);
}

// What the window system reports when the program gains or loses the activation.
void setAppState(Qt::ApplicationState s) { emit qApp->applicationStateChanged(s); }

}  // namespace

TEST(ActivationTest, ActivatingAWindowTellsItAndTheOneThatLostIt) {
  ActivationListener a, b;
  ASSERT_TRUE(makeActivationTop(a, 10));
  ASSERT_TRUE(makeActivationTop(b, 200));
  a.widget()->activateWindow();
  ASSERT_TRUE(uitest::waitFor([&] { return a.count(plat::WM_ACTIVATE, plat::WA_ACTIVE) > 0; }));
  b.widget()->activateWindow();
  ASSERT_TRUE(uitest::waitFor([&] { return b.count(plat::WM_ACTIVATE, plat::WA_ACTIVE) > 0; }));
  EXPECT_TRUE(uitest::waitFor([&] { return a.count(plat::WM_ACTIVATE, plat::WA_INACTIVE) > 0; }));
}

TEST(ActivationTest, TheProgramsActivationReachesEveryTopLevelWindowOnce) {
  ActivationListener a, b;
  ASSERT_TRUE(makeActivationTop(a, 10));
  ASSERT_TRUE(makeActivationTop(b, 200));
  ActivationListener child;
  ASSERT_TRUE(child.createChild(a, plat::Rect{0, 0, 20, 20}, 5));
  setAppState(Qt::ApplicationActive);
  a.notes.clear();
  b.notes.clear();
  setAppState(Qt::ApplicationInactive);
  ASSERT_TRUE(uitest::waitFor([&] { return a.count(plat::WM_ACTIVATEAPP, 0) == 1; }));
  EXPECT_EQ(b.count(plat::WM_ACTIVATEAPP, 0), 1);
  EXPECT_TRUE(child.notes.empty());  // children are not told
  setAppState(Qt::ApplicationActive);
  ASSERT_TRUE(uitest::waitFor([&] { return a.count(plat::WM_ACTIVATEAPP, 1) == 1; }));
  EXPECT_EQ(b.count(plat::WM_ACTIVATEAPP, 1), 1);
  EXPECT_EQ(a.count(plat::WM_ACTIVATEAPP, 0), 1);
}

namespace {

// A pop-up menu of the program counts as open from its showing to its closing; other pop-ups
// do not count.
TEST(ActivationTest, AnOpenPopupMenuIsToldApartFromOtherPopups) {
  EXPECT_FALSE(plat::menuPopupOpen());
  QMenu menu;
  menu.addAction("一");
  menu.popup(QPoint(10, 10));
  ASSERT_TRUE(uitest::waitFor([&] { return menu.isVisible(); }));
  EXPECT_TRUE(plat::menuPopupOpen());
  menu.close();
  ASSERT_TRUE(uitest::waitFor([&] { return !menu.isVisible(); }));
  EXPECT_FALSE(plat::menuPopupOpen());
  QWidget popup(nullptr, Qt::Popup);
  popup.resize(20, 20);
  popup.show();
  ASSERT_TRUE(uitest::waitFor([&] { return popup.isVisible(); }));
  EXPECT_FALSE(plat::menuPopupOpen());
  popup.close();
}

// A notice window that comes on its own while the user has a menu open leaves the menu open; a
// window shown as usual closes it, as Qt closes pop-ups for it. The notice stays a plain window.
TEST(ActivationTest, AWindowShownWithoutActivationLeavesAnOpenMenuOpen) {
  struct Case {
    const char* name;
    std::uint32_t exStyle;
    int show;
    bool menuStays;
  };
  const Case cases[] = {
      {"notice", plat::WS_EX_NOACTIVATE, plat::SW_SHOWNOACTIVATE, true},
      {"shown without activation", 0, plat::SW_SHOWNOACTIVATE, true},
      {"shown as usual", 0, plat::SW_SHOW, false},
  };
  for (const Case& c : cases) {
    QMenu menu;
    menu.addAction("一");
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(uitest::waitFor([&] { return menu.isVisible(); })) << c.name;
    plat::Window notice;
    plat::CreateParams p;
    p.style = plat::WS_OVERLAPPEDWINDOW;
    p.exStyle = c.exStyle;
    p.rect = plat::Rect{300, 50, 420, 150};
    ASSERT_TRUE(notice.create(p)) << c.name;
    notice.show(c.show);
    EXPECT_TRUE(notice.isVisible()) << c.name;
    EXPECT_EQ(menu.isVisible(), c.menuStays) << c.name;
    EXPECT_EQ(plat::menuPopupOpen(), c.menuStays) << c.name;
    EXPECT_EQ(notice.widget()->windowType(), Qt::Window) << c.name;
    menu.close();
    notice.destroy();
  }
}

// Esc on a menu opened from the bar closes it and leaves the bar with the keyboard, its title
// lit; a second Esc gives the keyboard back to the window's own focus. Neither state is an open
// pop-up menu.
TEST(ActivationTest, TheMenuBarKeepsTheKeyboardUntilTheSecondEscape) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QMenuBar(&window);
  QMenu* menu = bar->addMenu("系统(&S)");
  menu->addAction("新建");
  layout->setMenuBar(bar);
  auto* field = new QWidget(&window);
  field->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(field);
  window.resize(300, 200);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(uitest::waitFor([&] { return QApplication::activeWindow() == &window; }));
  field->setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return QApplication::focusWidget() == field; }));
  EXPECT_FALSE(plat::menuBarHasKeyboard());

  bar->setActiveAction(menu->menuAction());
  ASSERT_TRUE(uitest::waitFor([&] { return menu->isVisible(); }));
  EXPECT_TRUE(plat::menuPopupOpen());
  EXPECT_FALSE(plat::menuBarHasKeyboard());

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(menu, &escape);
  ASSERT_TRUE(uitest::waitFor([&] { return !menu->isVisible(); }));
  EXPECT_FALSE(plat::menuPopupOpen());
  EXPECT_TRUE(plat::menuBarHasKeyboard());
  EXPECT_EQ(bar->activeAction(), menu->menuAction());

  QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(bar, &again);
  EXPECT_FALSE(plat::menuBarHasKeyboard());
  EXPECT_FALSE(plat::menuPopupOpen());
  EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace
