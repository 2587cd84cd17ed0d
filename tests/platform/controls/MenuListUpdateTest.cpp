// Menu updates whose handlers build lists in the menu as it opens: the index and the limit the
// handler moves, the loop going on behind the inserted items, and items removed unannounced.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"

namespace menu_list_update_test {

using namespace plat;

struct Updater : CmdTarget {
  std::vector<std::uint32_t> asked;
};

std::vector<std::uint32_t> ids(const Menu& m) {
  std::vector<std::uint32_t> out;
  for (const auto& it : m.items()) out.push_back(it.id);
  return out;
}

TEST(MenuListUpdate, HandlerThatInsertsGoesOnBehindItsItems) {
  Updater u;
  u.addUpdateRange(1, 999, [&u](CmdUi& ui) {
    u.asked.push_back(ui.id());
    if (ui.id() != 10) return;
    // A placeholder replaced by three items; the update loop must not visit them.
    Menu* m = ui.menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ui.indexLimit(), 3);
    m->deleteMenu(10, MF_BYCOMMAND);
    for (std::uint32_t id : {500u, 501u, 502u}) m->insertMenu(ui.index() + (id - 500), MF_BYPOSITION, id, "x");
    ui.setIndex(ui.index() + 2);
    ui.setIndexLimit(m->getMenuItemCount());
  });
  Menu m;
  m.appendMenu(MF_STRING, 1, "a");
  m.appendMenu(MF_STRING, 10, "placeholder");
  m.appendMenu(MF_STRING, 2, "b");
  m.updateCommandUi(u);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{1, 500, 501, 502, 2}));
  EXPECT_EQ(u.asked, (std::vector<std::uint32_t>{1, 10, 2}));
}

TEST(MenuListUpdate, HandlerThatRemovesTheTailEndsTheLoop) {
  Updater u;
  u.addUpdateRange(1, 999, [&u](CmdUi& ui) {
    u.asked.push_back(ui.id());
    if (ui.id() != 20) return;
    Menu* m = ui.menu();
    while (m->getMenuItemCount() > ui.index() + 1) m->deleteMenu(ui.index() + 1, MF_BYPOSITION);
    ui.setIndexLimit(m->getMenuItemCount());
  });
  Menu m;
  m.appendMenu(MF_STRING, 20, "first");
  for (std::uint32_t id = 21; id < 25; ++id) m.appendMenu(MF_STRING, id, "old");
  m.updateCommandUi(u);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{20}));
  EXPECT_EQ(u.asked, (std::vector<std::uint32_t>{20}));
}

TEST(MenuListUpdate, UnannouncedRemovalStepsBackAsTheClassLibraryDoes) {
  Updater u;
  u.addUpdateRange(1, 999, [&u](CmdUi& ui) {
    u.asked.push_back(ui.id());
    // Removes itself and says nothing: the next item is still visited.
    if (ui.id() == 31) ui.menu()->deleteMenu(31, MF_BYCOMMAND);
    if (ui.id() == 32) ui.setText("seen");
  });
  Menu m;
  m.appendMenu(MF_STRING, 30, "a");
  m.appendMenu(MF_STRING, 31, "gone");
  m.appendMenu(MF_STRING, 32, "b");
  m.updateCommandUi(u);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{30, 32}));
  EXPECT_EQ(u.asked, (std::vector<std::uint32_t>{30, 31, 32}));
  EXPECT_EQ(m.getMenuString(32, MF_BYCOMMAND), "seen");
}

TEST(MenuListUpdate, IndexBeforeTheFirstItemStartsAgainAtTheTop) {
  Updater u;
  int calls = 0;
  u.addUpdateRange(1, 999, [&](CmdUi& ui) {
    ++calls;
    if (ui.id() != 41) return;
    Menu* m = ui.menu();
    m->deleteMenu(41, MF_BYCOMMAND);
    m->deleteMenu(40, MF_BYCOMMAND);
    ui.setIndex(ui.index() - 3);
    ui.setIndexLimit(m->getMenuItemCount());
  });
  Menu m;
  m.appendMenu(MF_STRING, 40, "a");
  m.appendMenu(MF_STRING, 41, "b");
  m.appendMenu(MF_STRING, 42, "c");
  m.updateCommandUi(u);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{42}));
  EXPECT_EQ(calls, 3);  // 40, 41, then 42 from the top
}

TEST(MenuListUpdate, StateLandsOnTheItemAfterInsertsBeforeIt) {
  Updater u;
  u.addUpdate(50, [](CmdUi& ui) {
    ui.menu()->insertMenu(0, MF_BYPOSITION, 600, "new");
    ui.setIndex(ui.index() + 1);
    ui.setIndexLimit(ui.menu()->getMenuItemCount());
    ui.setCheck(1);
  });
  Menu m;
  m.appendMenu(MF_STRING, 50, "checked");
  m.updateCommandUi(u, false);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{600, 50}));
  EXPECT_TRUE(m.getMenuState(50, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(m.getMenuState(600, MF_BYCOMMAND) & MF_CHECKED);
}

}  // namespace menu_list_update_test

namespace menu_list_update_test {

// A handler that inserts items in front of its own: the state it sets lands on its item where
// it now stands, read again after the handler, and a command item has no sub-menu.
TEST(MenuListUpdate, StateSetByAnInsertingHandlerLandsOnTheMovedItem) {
  Updater u;
  Menu* seenSub = reinterpret_cast<Menu*>(1);
  u.addUpdateRange(1, 999, [&](CmdUi& ui) {
    u.asked.push_back(ui.id());
    if (ui.id() != 40) return;
    seenSub = ui.subMenu();
    Menu* m = ui.menu();
    for (std::uint32_t id : {600u, 601u}) m->insertMenu(ui.index() + (id - 600), MF_BYPOSITION, id, "new");
    ui.setIndex(ui.index() + 2);
    ui.setIndexLimit(m->getMenuItemCount());
    ui.setText("moved");
    ui.setCheck(1);
  });
  Menu m;
  m.appendMenu(MF_STRING, 40, "own");
  m.appendMenu(MF_STRING, 41, "next");
  m.updateCommandUi(u);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{600, 601, 40, 41}));
  EXPECT_EQ(u.asked, (std::vector<std::uint32_t>{40, 41}));
  EXPECT_EQ(seenSub, nullptr);
  EXPECT_EQ(m.getMenuString(40, MF_BYCOMMAND), "moved");
  EXPECT_NE(m.getMenuState(40, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(m.getMenuString(600, MF_BYCOMMAND), "new");
}

TEST(MenuListUpdate, SubMenuIsSettableAndSurvivesAReset) {
  Menu sub;
  CmdUi ui(7);
  ui.setSubMenu(&sub);
  ui.setText("x");
  ui.resetState();
  EXPECT_EQ(ui.subMenu(), &sub);
  EXPECT_FALSE(ui.textSet());
}

}  // namespace menu_list_update_test

namespace menu_list_update_test {

// Warnings of the platform, caught while the fixture lives.
class CaughtWarnings {
 public:
  CaughtWarnings() {
    caught().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      caught().push_back(text.toStdString());
    });
  }
  ~CaughtWarnings() { qInstallMessageHandler(previous_); }
  static std::vector<std::string>& caught() {
    static std::vector<std::string> all;
    return all;
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

// Handlers that would keep the loop on their own item for good: each pass ends (and says so in
// the log) after a bounded number of calls, and the items before the faulty one are updated.
TEST(MenuListUpdate, AHandlerThatDoesNotLetTheLoopAdvanceEndsThePass) {
  struct Case {
    const char* name;
    std::function<void(CmdUi&)> spin;
  };
  const Case cases[] = {
      {"steps back onto itself, removing nothing",
       [](CmdUi& ui) {
         ui.setIndex(ui.index() - 1);
         ui.setIndexLimit(ui.menu()->getMenuItemCount());
       }},
      {"inserts in front of itself and stays",
       [](CmdUi& ui) {
         ui.menu()->insertMenu(std::uint32_t(ui.index()), MF_BYPOSITION, 0, "more");
         ui.setIndexLimit(ui.menu()->getMenuItemCount());
       }},
      {"appends behind itself and says it handled one item less than it added",
       [](CmdUi& ui) {
         ui.menu()->appendMenu(MF_STRING, 0, "more");
         ui.setIndex(ui.index() - 1);
         ui.setIndexLimit(ui.menu()->getMenuItemCount());
       }},
  };
  for (const Case& c : cases) {
    CaughtWarnings warnings;
    Updater u;
    int calls = 0;
    u.addUpdateRange(1, 999, [&](CmdUi& ui) {
      u.asked.push_back(ui.id());
      if (ui.id() != 70) return ui.setText("seen");
      if (++calls > 100) return;  // the fault: the loop came back far too often
      c.spin(ui);
    });
    Menu m;
    m.appendMenu(MF_STRING, 69, "before");
    m.appendMenu(MF_STRING, 70, "spins");
    m.updateCommandUi(u);
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(m.getMenuString(69, MF_BYCOMMAND), "seen") << c.name;
    ASSERT_EQ(CaughtWarnings::caught().size(), 1u) << c.name;
    EXPECT_NE(CaughtWarnings::caught()[0].find("menu item 70"), std::string::npos) << c.name;
  }
}

// A list that replaces its placeholder by a separator and pop-ups appended behind it (the
// information items) leaves more items ahead, and none of them its own: the pass goes on, with
// nothing said, and the items after it are updated.
TEST(MenuListUpdate, APlaceholderReplacedBySeveralItemsIsNoFault) {
  CaughtWarnings warnings;
  Updater u;
  u.addUpdateRange(1, 999, [&u](CmdUi& ui) {
    u.asked.push_back(ui.id());
    if (ui.id() != 90) return ui.setText("seen");
    Menu* menu = ui.menu();
    menu->deleteMenu(90, MF_BYCOMMAND);
    menu->insertMenu(std::uint32_t(ui.index()), MF_BYPOSITION | MF_SEPARATOR, 0, "");
    Menu one, two;
    one.appendMenu(MF_STRING, 95, "in one");
    menu->insertPopup(std::uint32_t(ui.index() + 1), MF_BYPOSITION, "one", one);
    menu->insertPopup(std::uint32_t(ui.index() + 2), MF_BYPOSITION, "two", two);
    ui.setIndexLimit(menu->getMenuItemCount());
  });
  Menu m;
  m.appendMenu(MF_STRING, 90, "placeholder");
  m.appendMenu(MF_STRING, 91, "after");
  m.updateCommandUi(u);
  EXPECT_TRUE(CaughtWarnings::caught().empty());
  EXPECT_EQ(u.asked, (std::vector<std::uint32_t>{90, 95, 91}));
  EXPECT_EQ(m.getMenuString(91, MF_BYCOMMAND), "seen");
}

// A handler that removes its item and the one before it, as empty lists do, is progress.
TEST(MenuListUpdate, RemovingTheItemAndTheOneBeforeItIsNoFault) {
  CaughtWarnings warnings;
  Updater u;
  u.addUpdateRange(1, 999, [&u](CmdUi& ui) {
    u.asked.push_back(ui.id());
    if (ui.id() != 81) return;
    ui.menu()->deleteMenu(81, MF_BYCOMMAND);
    ui.menu()->deleteMenu(std::uint32_t(ui.index() - 1), MF_BYPOSITION);
    ui.setIndex(ui.index() - 2);
    ui.setIndexLimit(ui.menu()->getMenuItemCount());
  });
  Menu m;
  m.appendMenu(MF_STRING, 79, "a");
  m.appendSeparator();
  m.appendMenu(MF_STRING, 81, "placeholder");
  m.appendMenu(MF_STRING, 82, "b");
  m.updateCommandUi(u);
  EXPECT_EQ(ids(m), (std::vector<std::uint32_t>{79, 82}));
  EXPECT_EQ(u.asked, (std::vector<std::uint32_t>{79, 81, 82}));
  EXPECT_TRUE(CaughtWarnings::caught().empty());
}

}  // namespace menu_list_update_test
