// Menus, command routing, command-state updates and accelerators.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/Accelerator.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowList.h"

#include <QMenu>
#include <QMenuBar>

using namespace plat;

namespace {

constexpr std::uint32_t ID_VIEW_DAY = 32771;
constexpr std::uint32_t ID_VIEW_WEEK = 32772;
constexpr std::uint32_t ID_VIEW_MONTH = 32773;
constexpr std::uint32_t ID_SHOW_GRID = 32780;
constexpr std::uint32_t ID_DELETE = 32781;
constexpr std::uint32_t ID_EXPORT = 32782;

Menu periodMenu() {
  Menu sub;
  sub.appendMenu(MF_STRING, ID_EXPORT, "导出(&E)");
  Menu m;
  m.appendMenu(MF_STRING, ID_VIEW_DAY, "日线");
  m.appendMenu(MF_STRING, ID_VIEW_WEEK, "周线");
  m.appendMenu(MF_STRING, ID_VIEW_MONTH, "月线");
  m.appendSeparator();
  m.appendMenu(MF_STRING | MF_CHECKED, ID_SHOW_GRID, "显示网格");
  m.appendMenu(MF_STRING, ID_DELETE, "删除\tDel");
  m.appendPopup("更多", sub);
  return m;
}

// A view whose command handlers and state updates the menu asks.
class ChartView : public Window, public CmdTarget {
 public:
  std::uint32_t period = ID_VIEW_WEEK;
  bool grid = true;
  bool canDelete = false;
  std::vector<std::uint32_t> ran;

  ChartView() {
    addCommandRange(ID_VIEW_DAY, ID_VIEW_MONTH, [this](std::uint32_t id) { period = id; });
    addUpdateRange(ID_VIEW_DAY, ID_VIEW_MONTH, [this](CmdUi& ui) { ui.setRadio(ui.id() == period); });
    addCommand(ID_SHOW_GRID, [this] { grid = !grid; });
    addUpdate(ID_SHOW_GRID, [this](CmdUi& ui) { ui.setCheck(grid ? 1 : 0); });
  }

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId) override {
    ran.push_back(id);
    return id == ID_DELETE;
  }
  bool hasCommandHandler(std::uint32_t id) override { return id == ID_DELETE; }
  bool onUpdateCommand(CmdUi& ui) override {
    if (ui.id() != ID_DELETE) return false;
    ui.enable(canDelete);
    return true;
  }
};

class MenuTest : public ::testing::Test {
 protected:
  void TearDown() override { setMenuTrackHook(nullptr); }
};

TEST_F(MenuTest, TrackedPopupReturnsChosenIdAfterStateUpdate) {
  ChartView view;
  ASSERT_TRUE(view.createPopup(0, Rect{0, 0, 100, 100}));
  Menu m = periodMenu();
  std::uint32_t weekState = 0, dayState = 0, gridState = 0, deleteState = 0, exportState = 0;
  setMenuTrackHook([&](const Menu& shown) {
    weekState = shown.getMenuState(ID_VIEW_WEEK, MF_BYCOMMAND);
    dayState = shown.getMenuState(ID_VIEW_DAY, MF_BYCOMMAND);
    gridState = shown.getMenuState(ID_SHOW_GRID, MF_BYCOMMAND);
    deleteState = shown.getMenuState(ID_DELETE, MF_BYCOMMAND);
    exportState = shown.getMenuState(ID_EXPORT, MF_BYCOMMAND);
    return ID_VIEW_MONTH;
  });
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, &view), ID_VIEW_MONTH);
  EXPECT_EQ(weekState & (MF_CHECKED | MFT_RADIOCHECK), MF_CHECKED | MFT_RADIOCHECK);
  EXPECT_EQ(dayState & MF_CHECKED, 0u);
  EXPECT_EQ(gridState & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(gridState & MFT_RADIOCHECK, 0u);
  // The view's update disabled delete; export has no handler anywhere on the route.
  EXPECT_EQ(deleteState & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(exportState & MF_GRAYED, MF_GRAYED);
  // With TPM_RETURNCMD the command is not sent.
  EXPECT_EQ(view.period, ID_VIEW_WEEK);
  view.routeCommand(ID_VIEW_MONTH);
  EXPECT_EQ(view.period, ID_VIEW_MONTH);
  view.destroy();
}

TEST_F(MenuTest, DisabledChoiceYieldsNothingAndEnabledOneIsPostedToTheOwner) {
  struct Owner : ChartView {
    std::vector<std::uint32_t> commands;
    bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override {
      commands.push_back(id);
      return ChartView::onCommand(id, code, from);
    }
  } view;
  ASSERT_TRUE(view.createPopup(0, Rect{0, 0, 100, 100}));
  Menu m = periodMenu();
  setMenuTrackHook([](const Menu&) { return ID_DELETE; });
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD, 0, 0, &view), 0u);
  view.canDelete = true;
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD, 0, 0, &view), ID_DELETE);
  // Without TPM_RETURNCMD the choice arrives as WM_COMMAND.
  EXPECT_EQ(m.trackPopupMenu(0, 0, 0, &view), 1u);
  ASSERT_TRUE(ctltest::waitFor([&] { return !view.commands.empty(); }));
  EXPECT_EQ(view.commands.back(), ID_DELETE);
  setMenuTrackHook([](const Menu&) { return 0u; });
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD, 0, 0, &view), 0u);
  view.destroy();
}

TEST_F(MenuTest, EditingByCommandAndByPosition) {
  Menu m = periodMenu();
  EXPECT_EQ(m.getMenuItemCount(), 7);
  EXPECT_EQ(m.getMenuItemId(3), 0);   // separator
  EXPECT_EQ(m.getMenuItemId(6), -1);  // sub-menu
  EXPECT_EQ(m.getMenuString(ID_EXPORT, MF_BYCOMMAND), "导出(&E)");  // found in the sub-menu
  EXPECT_TRUE(m.insertMenu(ID_VIEW_WEEK, MF_BYCOMMAND | MF_STRING, 40000, "分时"));
  EXPECT_EQ(m.getMenuItemId(1), 40000);
  EXPECT_TRUE(m.insertMenu(0, MF_BYPOSITION | MF_STRING | MF_MENUBARBREAK, 40001, "首"));
  EXPECT_EQ(m.getMenuItemId(0), 40001);
  EXPECT_EQ(m.getMenuState(0, MF_BYPOSITION) & MF_MENUBARBREAK, MF_MENUBARBREAK);
  EXPECT_TRUE(m.modifyMenu(40000, MF_BYCOMMAND | MF_STRING, 40002, "分时图"));
  EXPECT_EQ(m.getMenuString(40002, MF_BYCOMMAND), "分时图");
  EXPECT_EQ(m.getMenuState(40000, MF_BYCOMMAND), kMenuStateError);
  EXPECT_TRUE(m.deleteMenu(ID_EXPORT, MF_BYCOMMAND));
  EXPECT_EQ(m.getSubMenu(8)->getMenuItemCount(), 0);
  EXPECT_TRUE(m.deleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(m.deleteMenu(99, MF_BYPOSITION));
  EXPECT_EQ(m.checkMenuItem(ID_SHOW_GRID, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(m.enableMenuItem(ID_VIEW_DAY, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(m.enableMenuItem(ID_VIEW_DAY, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_TRUE(m.checkMenuRadioItem(ID_VIEW_DAY, ID_VIEW_MONTH, ID_VIEW_DAY, MF_BYCOMMAND));
  EXPECT_EQ(m.getMenuState(ID_VIEW_DAY, MF_BYCOMMAND) & MFT_RADIOCHECK, MFT_RADIOCHECK);
  EXPECT_EQ(m.getMenuState(ID_VIEW_MONTH, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // A copy is deep: changing it leaves the original alone.
  Menu copy = m;
  copy.getSubMenu(7)->appendMenu(MF_STRING, 1, "x");
  EXPECT_EQ(m.getSubMenu(7)->getMenuItemCount(), 0);
}

TEST_F(MenuTest, RouteAsksTargetsInOrderAndUpdateTextSticks) {
  struct Target : CmdTarget {
    std::string name;
    std::vector<std::string>* log;
    std::uint32_t handles;
    std::vector<CmdTarget*> next;
    bool onCommand(std::uint32_t id, std::uint32_t, WindowId) override {
      log->push_back(name);
      return id == handles;
    }
    bool hasCommandHandler(std::uint32_t id) override { return id == handles; }
  };
  std::vector<std::string> log;
  Target view, doc, frame, app;
  view.name = "view", doc.name = "doc", frame.name = "frame", app.name = "app";
  for (Target* t : {&view, &doc, &frame, &app}) t->log = &log;
  view.handles = 1, doc.handles = 2, frame.handles = 3, app.handles = 4;
  struct Route : CmdTarget {
    std::vector<CmdTarget*> targets;
    std::vector<CmdTarget*> commandRoute() override { return targets; }
  } route;
  route.targets = {&view, &doc, &frame, &app};
  EXPECT_TRUE(route.routeCommand(3));
  EXPECT_EQ(log, (std::vector<std::string>{"view", "doc", "frame"}));
  log.clear();
  EXPECT_FALSE(route.routeCommand(9));
  EXPECT_EQ(log.size(), 4u);

  doc.addUpdate(7, [](CmdUi& ui) { ui.setText("撤销 (3)"); });
  Menu m;
  m.appendMenu(MF_STRING, 7, "撤销");
  m.appendMenu(MF_STRING, 4, "退出");
  m.appendMenu(MF_STRING, 9, "无人处理");
  m.updateCommandUi(route);
  EXPECT_EQ(m.getMenuString(7, MF_BYCOMMAND), "撤销 (3)");
  EXPECT_EQ(m.getMenuState(4, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(m.getMenuState(9, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST_F(MenuTest, IdleUpdatesRunUntilRemoved) {
  int runs = 0;
  IdleUpdateToken t = addIdleCommandUpdate([&] { ++runs; });
  runIdleCommandUpdates();
  runIdleCommandUpdates();
  removeIdleCommandUpdate(t);
  runIdleCommandUpdates();
  EXPECT_EQ(runs, 2);
}

TEST_F(MenuTest, AcceleratorsMatchKeysWithShiftState) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  AcceleratorTable table({{FVIRTKEY, VK_F5, 100}, {FVIRTKEY | FCONTROL, 'S', 101}, {0, '+', 102}});
  Msg f5{host.id(), WM_KEYDOWN, VK_F5, 0, {}};
  EXPECT_EQ(table.match(f5), 100u);
  Msg s{host.id(), WM_KEYDOWN, 'S', 0, {}};
  EXPECT_EQ(table.match(s), 0u);  // Ctrl is not held
  Msg plus{host.id(), WM_CHAR, '+', 0, {}};
  EXPECT_TRUE(table.translate(host, plus));
  EXPECT_EQ(host.countCommand(102, 1), 1);
  host.destroy();
}

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnInTheRealMenu) {
  // The real Qt menu is built: owner-drawn items ask their handlers for size and paint.
  Menu m;
  m.appendMenu(MF_OWNERDRAW, 500, "画");
  m.setMenuItemData(500, MF_BYCOMMAND, 0xABC);
  int measured = 0;
  std::uintptr_t data = 0;
  m.setOwnerDraw([&](MeasureItemStruct& mis) {
    ++measured;
    data = mis.itemData;
    mis.itemWidth = 120;
    mis.itemHeight = 30;
  }, [](DrawItemStruct&) {});
  QMenu qm;
  m.fillQMenu(&qm, nullptr, nullptr, nullptr);
  EXPECT_EQ(measured, 1);
  EXPECT_EQ(data, 0xABCu);
  EXPECT_GE(qm.sizeHint().height(), 30);
}

TEST_F(MenuTest, AnOpenMenuListsItsOwnerDrawnItemsByTheirTexts) {
  // Checks that click an item by its text find the owner-drawn ones too.
  Menu m;
  m.appendMenu(MF_OWNERDRAW, 500, "返回\tEsc");
  m.appendMenu(MF_STRING, 501, "技术分析");
  m.setOwnerDraw([](MeasureItemStruct& mis) { mis.itemWidth = 80, mis.itemHeight = 20; }, [](DrawItemStruct&) {});
  QMenu qm;
  m.fillQMenu(&qm, nullptr, nullptr, nullptr);
  qm.popup(QPoint(20, 20));
  std::vector<std::string> texts;
  for (const MenuEntry& e : menuEntriesOnScreen())
    if (!e.inBar) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"返回", "技术分析"}));
  qm.hide();
}

TEST_F(MenuTest, AnOpenMenuTellsItsGreyedAndCheckedItemsAndTheItemsThatOpenASubMenu) {
  // Checks that walk every sub-menu rest the pointer on these, and leave greyed ones alone;
  // checks of a switch read its mark.
  Menu sub;
  sub.appendMenu(MF_STRING, 510, "日线");
  Menu m;
  m.appendMenu(MF_STRING, 500, "返回");
  m.appendMenu(MF_STRING | MF_GRAYED, 501, "删除叠加");
  m.appendMenu(MF_STRING | MF_CHECKED, 502, "十字光标");
  m.appendMenu(MF_STRING | MF_CHECKED | MF_GRAYED, 503, "自动换页");
  m.appendPopup("分析周期", sub);
  QMenu qm;
  m.fillQMenu(&qm, nullptr, nullptr, nullptr);
  qm.popup(QPoint(20, 20));
  std::vector<std::string> greyed, opening, checked;
  for (const MenuEntry& e : menuEntriesOnScreen()) {
    if (e.inBar) continue;
    if (!e.enabled) greyed.push_back(e.text);
    if (e.opensSub) opening.push_back(e.text);
    if (e.checked) checked.push_back(e.text);
  }
  EXPECT_EQ(greyed, (std::vector<std::string>{"删除叠加", "自动换页"}));
  EXPECT_EQ(opening, (std::vector<std::string>{"分析周期"}));
  EXPECT_EQ(checked, (std::vector<std::string>{"十字光标", "自动换页"}));
  qm.hide();
}

// A sub-menu with nothing to choose once its list is built (a dynamic list that found nothing
// removes its placeholder) is greyed, so resting on it opens nothing that could close the menu.
TEST_F(MenuTest, ASubMenuLeftWithNothingToChooseIsGreyed) {
  constexpr std::uint32_t kPlaceholder = 520;
  struct Case {
    const char* name;
    std::vector<std::uint32_t> items;  // 0: a separator
    bool greyed;
  };
  const Case cases[] = {
      {"no items", {}, true},
      {"only separators", {0, 0}, true},
      {"a placeholder its list removes", {kPlaceholder}, true},
      {"the placeholder and one item", {kPlaceholder, 511}, false},
      {"one item after a separator", {0, 511}, false},
  };
  for (const Case& c : cases) {
    Menu sub;
    for (std::uint32_t id : c.items) {
      if (id == 0) sub.appendMenu(MF_SEPARATOR, 0, "");
      else sub.appendMenu(MF_STRING, id, "项");
    }
    Menu m;
    m.appendMenu(MF_STRING, 500, "返回");
    m.appendPopup("新闻资讯", sub);
    CmdTarget lists;
    lists.addUpdate(kPlaceholder, [](CmdUi& ui) { ui.menu()->deleteMenu(std::uint32_t(ui.index()), MF_BYPOSITION); });
    m.updateCommandUi(lists);
    QMenu qm;
    m.fillQMenu(&qm, nullptr, &lists, nullptr);
    ASSERT_EQ(qm.actions().size(), 2) << c.name;
    QAction* popup = qm.actions()[1];
    ASSERT_NE(popup->menu(), nullptr) << c.name;
    EXPECT_EQ(popup->isEnabled(), !c.greyed) << c.name;
  }
}

TEST_F(MenuTest, MenuBarSubMenusUpdateAsTheyOpenAndSendTheChosenId) {
  ChartView view;
  ASSERT_TRUE(view.createPopup(0, Rect{0, 0, 100, 100}));
  Menu bar;
  bar.appendPopup("画面(&V)", periodMenu());
  QMenuBar qbar;
  std::vector<std::uint32_t> chosen;
  bar.fillQMenuBar(&qbar, &view, &view, [&](std::uint32_t id) { chosen.push_back(id); });
  ASSERT_EQ(qbar.actions().size(), 1);
  QMenu* sub = qbar.actions()[0]->menu();
  ASSERT_NE(sub, nullptr);
  emit sub->aboutToShow();
  QAction* del = nullptr;
  QAction* week = nullptr;
  for (QAction* a : sub->actions()) {
    // The label keeps room before the shortcut the menu sets in its own column.
    if (a->text() == "删除    \tDel") del = a;
    if (a->text() == "周线") week = a;
  }
  ASSERT_NE(del, nullptr);
  ASSERT_NE(week, nullptr);
  EXPECT_FALSE(del->isEnabled());
  EXPECT_TRUE(week->isChecked());
  week->trigger();
  EXPECT_EQ(chosen, (std::vector<std::uint32_t>{ID_VIEW_WEEK}));
  view.destroy();
}

}  // namespace
