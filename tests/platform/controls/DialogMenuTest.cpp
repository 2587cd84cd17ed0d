// A dialog's menu bar: above the client area, its items reaching the dialog's commands and
// updated as their pop-up opens, the controls below it reachable by the mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ControlsTestUtil.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowList.h"

using namespace plat;

namespace {

constexpr int kIdName = 1001;
constexpr int kIdCompile = 2001;
constexpr std::uint32_t kCmdCompile = 10000;
constexpr std::uint32_t kCmdSaveExit = 10001;
constexpr std::uint32_t kCmdInsert = 10024;
constexpr std::uint32_t kCmdFinance = 10070;

Menu editMenu() {
  const MenuTemplate t{{menuPopup("文件(&F)", {menuItem(kCmdCompile, "编译公式"), menuItem(kCmdSaveExit, "保存/退出")}),
                        menuPopup("编辑(&E)", {menuItem(kCmdInsert, "插入函数")}),
                        menuPopup("属性(&P)", {menuItem(kCmdFinance, "设置公式为财务数据输出")})}};
  return t.build();
}

DialogTemplate editTemplate() {
  DialogTemplate t;
  t.caption = "公式";
  t.rect = {0, 0, 200, 120};
  t.editText(kIdName, {0, 0, 80, 13});
  t.pushButton("编译公式", kIdCompile, {7, 100, 50, 14});
  return t;
}

class MenuDialog : public Dialog {
 public:
  explicit MenuDialog(bool withMenu) : Dialog(editTemplate()) {
    if (withMenu) setMenu(editMenu());
  }
  ~MenuDialog() override { destroy(); }
  std::vector<std::uint32_t> commands;
  bool finance = false;
  int initPopups = 0;

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override {
    // Menu items and button clicks (code 0), not the edit's focus notices.
    if (code != 0) return false;
    commands.push_back(id);
    if (id == kCmdFinance) finance = !finance;
    return true;
  }
  bool hasCommandHandler(std::uint32_t id) override { return id != kCmdSaveExit; }
  bool onUpdateCommand(CmdUi& ui) override {
    if (ui.id() != kCmdFinance) return false;
    ui.setCheck(finance ? 1 : 0);
    return true;
  }
  LParam windowProc(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_INITMENUPOPUP) ++initPopups;
    return Dialog::windowProc(msg, w, l);
  }
};

QMenuBar* barOf(Dialog& d) { return d.widget()->findChild<QMenuBar*>(); }

// Opens the bar's pop-up at `index` as the user would and returns its item with `text`.
QAction* openItem(Dialog& d, int index, const QString& text) {
  QMenuBar* bar = barOf(d);
  if (!bar || index >= bar->actions().size()) return nullptr;
  QMenu* popup = bar->actions().at(index)->menu();
  if (!popup) return nullptr;
  emit popup->aboutToShow();
  for (QAction* a : popup->actions())
    if (a->text().remove('&') == text) return a;
  return nullptr;
}

}  // namespace

TEST(DialogMenuTest, TheBarSitsAboveTheClientAreaWhichKeepsTheTemplatesSize) {
  MenuDialog plain(false), menued(true);
  ASSERT_TRUE(plain.createModeless());
  ASSERT_TRUE(menued.createModeless());
  EXPECT_EQ(barOf(plain), nullptr);
  EXPECT_TRUE(plain.menuBarRect().isEmpty());
  const Rect bar = menued.menuBarRect();
  ASSERT_GT(bar.height(), 0);
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(bar.width(), menued.widget()->width());

  // The client area is the template's; the window is the bar taller.
  EXPECT_EQ(menued.clientRect(), plain.clientRect());
  EXPECT_EQ(menued.widget()->height(), plain.widget()->height() + bar.height());

  // A control at the client's origin lies below the bar, on screen as in the client area.
  Window* name = menued.item(kIdName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->rectInParent().topLeft(), (Point{0, 0}));
  EXPECT_EQ(name->widget()->y(), bar.height());
  const Point origin = menued.clientToScreen(Point{0, 0});
  EXPECT_EQ(name->windowRect().topLeft(), origin);
  EXPECT_EQ(menued.screenToClient(origin), (Point{0, 0}));
  EXPECT_EQ(menued.childFromPoint(Point{2, 2}), name);
}

TEST(DialogMenuTest, ItemsPostTheirCommandsAndAreUpdatedAsTheirPopUpOpens) {
  MenuDialog d(true);
  ASSERT_TRUE(d.createModeless());
  ASSERT_EQ(barOf(d)->actions().size(), 3);
  EXPECT_EQ(barOf(d)->actions().at(0)->text(), "文件(&F)");

  struct Case {
    int popup;
    const char* text;
    std::uint32_t command;
    bool enabled;
  } cases[] = {{0, "编译公式", kCmdCompile, true}, {0, "保存/退出", kCmdSaveExit, false},
               {1, "插入函数", kCmdInsert, true}, {2, "设置公式为财务数据输出", kCmdFinance, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int popups = d.initPopups;
    QAction* item = openItem(d, c.popup, QString::fromUtf8(c.text));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(d.initPopups, popups + 1) << "the dialog hears the pop-up open";
    EXPECT_EQ(item->isEnabled(), c.enabled);
    if (!c.enabled) continue;
    d.commands.clear();
    item->trigger();
    EXPECT_TRUE(ctltest::waitFor([&] { return !d.commands.empty(); }));
    EXPECT_EQ(d.commands, (std::vector<std::uint32_t>{c.command}));
  }
  // The check mark follows the dialog's state at the next opening.
  QAction* finance = openItem(d, 2, "设置公式为财务数据输出");
  ASSERT_NE(finance, nullptr);
  EXPECT_TRUE(finance->isChecked());
}

TEST(DialogMenuTest, AClickBelowTheBarReachesTheControlAtThatClientPoint) {
  MenuDialog d(true);
  ASSERT_TRUE(d.createModeless());
  d.show(SW_SHOW);
  Window* button = d.item(kIdCompile);
  ASSERT_NE(button, nullptr);
  const Rect at = button->rectInParent();
  const Point middle{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
  ASSERT_TRUE(test::injectMouse(d, WM_LBUTTONDOWN, middle));
  ASSERT_TRUE(test::injectMouse(d, WM_LBUTTONUP, middle));
  EXPECT_TRUE(ctltest::waitFor([&] { return !d.commands.empty(); }));
  EXPECT_EQ(d.commands, (std::vector<std::uint32_t>{std::uint32_t(kIdCompile)}));
}

TEST(DialogMenuTest, AMenuGivenLaterKeepsTheWindowAndMovesTheClientAreaDown) {
  MenuDialog d(false);
  ASSERT_TRUE(d.createModeless());
  const Rect window = d.windowRect();
  const Rect client = d.clientRect();
  Window* name = d.item(kIdName);
  d.setMenu(editMenu());
  const int bar = d.menuBarRect().height();
  ASSERT_GT(bar, 0);
  EXPECT_EQ(d.windowRect(), window);
  EXPECT_EQ(d.clientRect().height(), client.height() - bar);
  EXPECT_EQ(name->rectInParent().topLeft(), (Point{0, 0}));
  EXPECT_EQ(name->widget()->y(), bar);
  // Given again, the bar is refilled, not doubled.
  d.setMenu(editMenu());
  EXPECT_EQ(d.widget()->findChildren<QMenuBar*>().size(), 1);
  EXPECT_EQ(d.clientRect().height(), client.height() - bar);
}

TEST(DialogMenuTest, TheBarsTitlesOnTheScreenAreListedWithTheirPlacesWhileTheDialogShows) {
  MenuDialog d(true);
  ASSERT_TRUE(d.createModeless());
  d.show(SW_SHOW);
  std::vector<MenuEntry> entries = menuEntriesOnScreen();
  std::vector<std::string> titles;
  const Rect bar = d.menuBarRect();
  const Point barOrigin = d.clientToScreen(Point{0, 0});  // the client starts below the bar
  for (const MenuEntry& e : entries) {
    if (!e.inBar) continue;
    titles.push_back(e.text);
    // Each title's middle lies on the bar, which ends where the client area starts.
    EXPECT_LT(e.centre.y, barOrigin.y) << e.text;
    EXPECT_GE(e.centre.y, barOrigin.y - bar.height()) << e.text;
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"文件(F)", "编辑(E)", "属性(P)"}));

  d.show(SW_HIDE);
  for (const MenuEntry& e : menuEntriesOnScreen()) EXPECT_NE(e.text, "文件(F)");
}
