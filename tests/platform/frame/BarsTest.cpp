// Bars of a frame: tool bars from an image strip, dialog bars at each side or floating, the
// saved bar layout, the status bar panes and the replaceable menu bar; the caption-less frame
// moved by dragging and its window region.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenuBar>
#include <QMainWindow>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "platform/controls/Menu.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/StatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/paint/Region.h"
#include "platform/ui/TestSupport.h"

namespace {

class BarFrame : public plat::MdiFrame {
 public:
  std::vector<std::uint32_t> commands;
  std::vector<std::uint32_t> dropDowns;
  bool enable201 = true;

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override {
    commands.push_back(id);
    return true;
  }
  bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override {
    if (h->code != plat::TBN_DROPDOWN) return false;
    dropDowns.push_back(reinterpret_cast<plat::NmToolBar*>(h)->item);
    return true;
  }
  bool onUpdateCommand(plat::CmdUi& ui) override {
    if (ui.id() != 201) return false;
    ui.enable(enable201);
    return true;
  }
};

plat::Image strip(int tiles) {
  plat::Bitmap bmp(16 * tiles, 16);
  return plat::Image(bmp);
}

class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frame.createMain("bars", plat::Rect{0, 0, 800, 600})); }
  void TearDown() override {
    frame.destroy();
    frametest::settle();
  }
  BarFrame frame;
};

}  // namespace

TEST_F(BarsTest, ToolBarButtonsTipsDropDownsAndCommandState) {
  plat::ToolBar tb;
  ASSERT_TRUE(tb.createBar(frame, plat::CBRS_TOP, 0xE800));
  ASSERT_TRUE(tb.loadImageStrip(strip(3), 16));
  ASSERT_TRUE(tb.setButtons({{200, 0, plat::TBSTYLE_BUTTON, "新建", ""},
                             {0, -1, plat::TBSTYLE_SEP, "", ""},
                             {201, 1, plat::TBSTYLE_CHECK, "十字光标", ""},
                             {202, 2, plat::TBSTYLE_DROPDOWN, "周期", ""}}));
  EXPECT_EQ(tb.buttonCount(), 4);
  EXPECT_EQ(tb.commandToIndex(202), 3);
  EXPECT_EQ(tb.commandToIndex(0), -1);
  EXPECT_EQ(tb.buttonTip(201), "十字光标");
  EXPECT_TRUE(tb.setButtonTip(201, "光标"));
  EXPECT_EQ(tb.buttonTip(201), "光标");
  EXPECT_EQ(frame.controlBar(0xE800), &tb);
  EXPECT_EQ(tb.dockSide(), plat::DockSide::Top);

  EXPECT_TRUE(tb.clickButton(200));
  EXPECT_TRUE(tb.clickButton(201));
  EXPECT_TRUE(tb.isButtonChecked(201));
  frametest::settle();
  EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{200, 201}));
  EXPECT_TRUE(tb.dropDown(202));
  EXPECT_FALSE(tb.dropDown(200));  // no arrow on a plain button
  EXPECT_EQ(frame.dropDowns, std::vector<std::uint32_t>{202});

  // Buttons follow the route's command state; no handler at all disables.
  frame.enable201 = false;
  tb.updateCommandUi();
  EXPECT_FALSE(tb.isButtonEnabled(201));
  EXPECT_FALSE(tb.clickButton(201));
  frame.enable201 = true;
  plat::runIdleCommandUpdates();
  EXPECT_TRUE(tb.isButtonEnabled(201));
}

// A floating tool bar of plain buttons is a window as large as its buttons in their rows,
// whether it floats once or again at another place, never the few pixels of an empty dock.
TEST_F(BarsTest, AFloatingToolBarIsAsLargeAsItsButtons) {
  frame.show(plat::SW_SHOW);
  struct Case {
    int buttons;
    int perRow;
  };
  for (const Case c : {Case{1, 9}, Case{27, 9}, Case{12, 4}}) {
    plat::ToolBarCtrl bar;
    ASSERT_TRUE(bar.createBar(frame, 0x40400079 & ~plat::WS_VISIBLE, 0xE81F));
    plat::ImageList images;
    ASSERT_TRUE(images.createFromStrip(strip(c.buttons), 16, plat::rgb(192, 192, 192)));
    bar.setImageList(images);
    for (int i = 0; i < c.buttons; ++i) {
      plat::TbButton button;
      button.bitmap = i;
      button.command = std::uint32_t(300 + i);
      button.state = plat::TBSTATE_ENABLED;
      if ((i + 1) % c.perRow == 0 && i + 1 < c.buttons) button.state |= plat::TBSTATE_WRAP;
      ASSERT_TRUE(bar.addButton(button));
    }
    bar.autoSize();
    bar.enableDocking(0);
    for (const plat::Point at : {plat::Point{120, 135}, plat::Point{300, 200}}) {
      ASSERT_TRUE(frame.floatControlBar(bar, at));
      frametest::settle();
      ASSERT_TRUE(bar.isFloating());
      const plat::Size content = bar.contentSize();
      const int rows = (c.buttons + c.perRow - 1) / c.perRow;
      const int columns = std::min(c.buttons, c.perRow);
      EXPECT_GE(content.cx, columns * 16) << c.buttons;
      EXPECT_GE(content.cy, rows * 15) << c.buttons;
      const plat::Rect shown = bar.windowRect();
      EXPECT_GE(shown.width(), content.cx) << c.buttons;
      EXPECT_GE(shown.height(), content.cy) << c.buttons;
      // The last button lies inside the window, where a click reaches it.
      EXPECT_EQ(bar.hitTestButton(plat::Point{content.cx - 4, content.cy - 4}), c.buttons - 1) << c.buttons;
    }
    bar.destroy();
  }
}

// A floating tool bar holds only buttons, so its window asks not to be activated: a click on
// it left the page without the keyboard (the window system gave the bar the activation). A
// floating dialog bar may hold edits and takes the keyboard as before.
TEST_F(BarsTest, AFloatingToolBarLeavesTheKeyboardWhereItWas) {
  frame.show(plat::SW_SHOW);
  plat::ToolBarCtrl tools;
  ASSERT_TRUE(tools.createBar(frame, 0x40400079 & ~plat::WS_VISIBLE, 0xE81F));
  plat::ImageList images;
  ASSERT_TRUE(images.createFromStrip(strip(2), 16, plat::rgb(192, 192, 192)));
  tools.setImageList(images);
  plat::TbButton button;
  button.command = 300;
  button.state = plat::TBSTATE_ENABLED;
  ASSERT_TRUE(tools.addButton(button));
  tools.autoSize();
  tools.enableDocking(0);
  plat::DialogBar dialog;
  ASSERT_TRUE(dialog.createBar(frame, 30883, 0x4100, 0x1000, plat::Size{255, 200}));
  struct Case {
    const char* what;
    plat::ControlBar* bar;
    bool takesKeyboard;
  };
  const Case cases[] = {{"tool bar", &tools, false}, {"dialog bar", &dialog, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(frame.floatControlBar(*c.bar, plat::Point{120, 135}));
    frametest::settle();
    ASSERT_TRUE(c.bar->isFloating());
    QWidget* window = c.bar->widget()->window();
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(!window->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus), c.takesKeyboard);
    EXPECT_TRUE(window->isVisible());
  }
  dialog.destroy();
  tools.destroy();
}

TEST_F(BarsTest, DialogBarsDockFloatHideAndTheLayoutRoundTrips) {
  plat::DialogBar right, bottom;
  ASSERT_TRUE(right.createBar(frame, 30883, 0x4100, 0x1000, plat::Size{255, 200}));
  ASSERT_TRUE(bottom.createBar(frame, 30883, 0x8208, 0x1001, plat::Size{200, 120}));
  frametest::settle();
  EXPECT_EQ(right.dockSide(), plat::DockSide::Right);
  EXPECT_EQ(bottom.dockSide(), plat::DockSide::Bottom);
  EXPECT_TRUE(frame.isControlBarVisible(right));
  EXPECT_NEAR(right.clientRect().width(), 255, 2);
  EXPECT_NEAR(bottom.clientRect().height(), 120, 2);
  // The client area lies beside the bars.
  const plat::Rect client = frame.clientWindow()->rectInParent();
  EXPECT_LE(client.right, right.windowRect().left - frame.windowRect().left);

  // A bar limited to the sides refuses the top.
  right.enableDocking(plat::CBRS_ALIGN_LEFT | plat::CBRS_ALIGN_RIGHT);
  EXPECT_FALSE(frame.dockControlBar(right, plat::DockSide::Top));
  EXPECT_TRUE(frame.dockControlBar(right, plat::DockSide::Left));
  EXPECT_EQ(right.dockSide(), plat::DockSide::Left);

  const std::vector<std::uint8_t> state = frame.barState();
  ASSERT_FALSE(state.empty());
  QTemporaryDir dir;
  const std::string file = dir.filePath("Brannock.UIstate").toStdString();
  ASSERT_TRUE(frame.saveBarState(file));

  frame.showControlBar(bottom, false);
  EXPECT_FALSE(frame.isControlBarVisible(bottom));
  ASSERT_TRUE(frame.floatControlBar(right, plat::Point{100, 100}));
  EXPECT_TRUE(right.isFloating());

  ASSERT_TRUE(frame.loadBarState(file));
  EXPECT_EQ(right.dockSide(), plat::DockSide::Left);
  EXPECT_TRUE(frame.isControlBarVisible(bottom));
  EXPECT_FALSE(frame.loadBarState(dir.filePath("missing").toStdString()));
  EXPECT_FALSE(frame.restoreBarState({1, 2, 3}));  // garbage changes nothing
  EXPECT_EQ(right.dockSide(), plat::DockSide::Left);

  // Commands of a dialog bar's controls reach the frame.
  right.send(plat::WM_COMMAND, plat::makeWParam(29875, 0), 0);
  EXPECT_EQ(frame.commands, std::vector<std::uint32_t>{29875});
}

// A saved layout cut short (a file damaged by hand or by a disk) is refused and leaves every
// bar where it was: one that Qt began to apply before it met the end showed a hidden bar as an
// empty strip at the frame's side, and the next close saved that strip as the layout.
TEST_F(BarsTest, ALayoutCutShortLeavesEveryBarAsItWas) {
  plat::DialogBar top, bottom;
  ASSERT_TRUE(top.createBar(frame, 30883, 0x2000, 0x1002, plat::Size{200, 30}));
  ASSERT_TRUE(bottom.createBar(frame, 30883, 0x8230, 0x1003, plat::Size{200, 20}));
  plat::ToolBarCtrl tools;
  ASSERT_TRUE(tools.createBar(frame, plat::CBRS_TOP, 0xE81F));
  frametest::settle();
  ASSERT_TRUE(frame.floatControlBar(tools, plat::Point{120, 135}));
  frame.showControlBar(top, false);
  frametest::settle();
  const std::vector<std::uint8_t> state = frame.barState();
  ASSERT_GT(state.size(), 40u);

  struct Seen {
    bool topShown, bottomShown, toolsShown;
    plat::DockSide topSide, bottomSide, toolsSide;
    plat::Rect client;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [&] {
    frametest::settle();
    return Seen{frame.isControlBarVisible(top), frame.isControlBarVisible(bottom),
                frame.isControlBarVisible(tools), top.dockSide(), bottom.dockSide(), tools.dockSide(),
                frame.clientWindow()->rectInParent()};
  };
  const Seen before = seen();
  for (std::size_t keep = 0; keep < state.size(); ++keep) {
    EXPECT_FALSE(frame.restoreBarState({state.begin(), state.begin() + std::ptrdiff_t(keep)}))
        << "cut after " << keep << " of " << state.size() << " bytes";
    EXPECT_TRUE(seen() == before) << "cut after " << keep << " of " << state.size() << " bytes";
  }
  std::vector<std::uint8_t> flipped = state;
  flipped[flipped.size() / 2] ^= 0x80;
  EXPECT_FALSE(frame.restoreBarState(flipped));
  // A layout an earlier build wrote, without the head: one Qt refuses changes nothing either.
  const std::vector<std::uint8_t> older(state.begin() + 16, state.end());
  for (std::size_t keep = 9; keep < older.size(); ++keep) {
    if (frame.restoreBarState({older.begin(), older.begin() + std::ptrdiff_t(keep)})) {
      ASSERT_TRUE(frame.restoreBarState(state));
      continue;
    }
    EXPECT_TRUE(seen() == before) << "older layout cut after " << keep << " bytes";
  }
  EXPECT_TRUE(frame.restoreBarState(older));
  EXPECT_TRUE(seen() == before);
  EXPECT_TRUE(frame.restoreBarState(state));
  EXPECT_TRUE(seen() == before);
  tools.destroy();
}

// Docking or floating a dialog bar gives its dock a size Qt accepts: the dock's empty title
// bar once added a negative height ("Negative sizes (0,-1)" in the log).
std::vector<std::string>& QtWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

TEST_F(BarsTest, DialogBarsOnEverySideGiveTheirDockNoNegativeSize) {
  QtWarnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg) QtWarnings().push_back(text.toStdString());
  });
  const struct {
    const char* name;
    std::uint32_t style;
  } cases[] = {{"bottom", 0x8208}, {"status strip", 0x8230}, {"right", 0x4100}, {"left", 0x1000}, {"top", 0x2000}};
  std::uint32_t id = 0x1200;
  std::vector<std::unique_ptr<plat::DialogBar>> bars;
  for (const auto& c : cases) {
    bars.push_back(std::make_unique<plat::DialogBar>());
    EXPECT_TRUE(bars.back()->createBar(frame, 30883, c.style, id++, plat::Size{200, 40})) << c.name;
    frametest::settle();
  }
  EXPECT_TRUE(frame.floatControlBar(*bars.front(), plat::Point{120, 120}));
  frametest::settle();
  qInstallMessageHandler(previous);
  for (const std::string& text : QtWarnings()) EXPECT_EQ(text.find("Negative sizes"), std::string::npos) << text;
}

TEST_F(BarsTest, BarsDockedOnOneSideTakeARowOrAColumnEach) {
  // A thin bar and a tall one, as the status strip and the order bar under the pages.
  const struct {
    const char* name;
    std::uint32_t style;
    plat::DockSide side;
  } cases[] = {
      {"bottom", 0x8208, plat::DockSide::Bottom},
      {"right", 0x4100, plat::DockSide::Right},
  };
  std::uint32_t id = 0x1100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool rows = c.side == plat::DockSide::Bottom;
    plat::DialogBar thin, tall;
    ASSERT_TRUE(thin.createBar(frame, 30883, c.style, id++, rows ? plat::Size{200, 30} : plat::Size{60, 200}));
    ASSERT_TRUE(tall.createBar(frame, 30883, c.style, id++, rows ? plat::Size{200, 180} : plat::Size{255, 200}));
    frametest::settle();
    ASSERT_EQ(thin.dockSide(), c.side);
    ASSERT_EQ(tall.dockSide(), c.side);
    const plat::Rect a = thin.windowRect(), b = tall.windowRect();
    // Each keeps its own thickness and spans the side, not squeezed beside the other.
    EXPECT_NEAR(rows ? a.height() : a.width(), rows ? 30 : 60, 2);
    EXPECT_NEAR(rows ? b.height() : b.width(), rows ? 180 : 255, 2);
    EXPECT_NEAR(rows ? a.width() : a.height(), rows ? b.width() : b.height(), 2);
    EXPECT_TRUE(rows ? (a.bottom <= b.top || b.bottom <= a.top) : (a.right <= b.left || b.right <= a.left));
    frame.showControlBar(thin, false);
    frame.showControlBar(tall, false);
  }
}

// A side bar hidden before the frame first laid it out (the information tree bar, shown on
// demand) comes back at its own width, not the few pixels of an empty dock.
TEST_F(BarsTest, ASideBarShownLaterTakesItsWidth) {
  plat::DialogBar left;
  ASSERT_TRUE(left.createBar(frame, 30883, 0x1000, 0x1005, plat::Size{200, 200}));
  ASSERT_TRUE(frame.dockControlBar(left, plat::DockSide::Left));
  frame.showControlBar(left, false);
  frametest::settle();
  ASSERT_FALSE(frame.isControlBarVisible(left));
  for (int round = 0; round < 2; ++round) {
    frame.showControlBar(left, true);
    frametest::settle();
    EXPECT_TRUE(frame.isControlBarVisible(left)) << round;
    EXPECT_NEAR(left.clientRect().width(), 200, 2) << round;
    frame.showControlBar(left, false);
    frametest::settle();
  }
}

// Dragging the separator of a docked bar gives it a new size that the frame keeps: hidden and
// shown again, or laid out again for another bar, it comes back as the user left it (the
// frame's layout put it back at its first size, and a bar that saves its size saved that one).
TEST_F(BarsTest, ABarResizedByItsSeparatorKeepsTheNewSize) {
  const struct {
    const char* name;
    std::uint32_t style;
    int drag;  // pixels the separator moves, into the client area
  } cases[] = {{"bottom", 0x8208, -40}, {"left", 0x1000, 50}};
  std::uint32_t id = 0x1300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::DialogBar bar;
    ASSERT_TRUE(bar.createBar(frame, 30883, c.style, id++, plat::Size{150, 120}));
    frametest::settle();
    const bool rows = bar.dockSide() == plat::DockSide::Bottom;
    auto* dock = qobject_cast<QDockWidget*>(bar.widget()->parentWidget());
    ASSERT_NE(dock, nullptr);
    auto* main = qobject_cast<QMainWindow*>(dock->parentWidget());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->windowHandle(), nullptr);
    const int before = rows ? dock->height() : dock->width();
    ASSERT_NEAR(before, rows ? 120 : 150, 2);
    // The drag on the main window, where its separator lies: pressed, moved, released.
    const QRect d = dock->geometry();
    const QPoint from = rows ? QPoint(d.center().x(), d.top() - 2) : QPoint(d.right() + 2, d.center().y());
    const QPoint to = from + (rows ? QPoint(0, c.drag) : QPoint(c.drag, 0));
    auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(at), QPointF(main->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
      QApplication::sendEvent(main, &e);
    };
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The main window moves its separator on a timer of its own: each step is let run.
    for (int step = 1; step <= 4; ++step) {
      mouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
      frametest::settle();
    }
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    frametest::settle();
    const int dragged = rows ? dock->height() : dock->width();
    ASSERT_NEAR(dragged, before + std::abs(c.drag), 3) << "the separator did not move";
    EXPECT_EQ(rows ? bar.barSize().cy : bar.barSize().cx, dragged);
    frame.recalcLayout();
    frame.showControlBar(bar, false);
    frametest::settle();
    frame.showControlBar(bar, true);
    frametest::settle();
    EXPECT_EQ(rows ? dock->height() : dock->width(), dragged);
    frame.showControlBar(bar, false);
  }
}

// A bar that asks for the frame's handling: the press and the drag float it, a double click
// docks it back where it was.
class DraggedBar : public plat::DialogBar {
 protected:
  void onLButtonDown(std::uint32_t, plat::Point p) override { startBarDrag(p); }
  void onLButtonDblClk(std::uint32_t, plat::Point) override { toggleDocking(); }
};

TEST_F(BarsTest, ADockableBarFloatsWhenDraggedAndDocksBackOnADoubleClick) {
  DraggedBar bar;
  ASSERT_TRUE(bar.createBar(frame, 30883, 0x4100, 0x1002, plat::Size{120, 200}));
  frametest::settle();
  auto mouse = [&](plat::MsgId msg, int x, int y) {
    bar.send(msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON, plat::makeLParam(x, y));
  };
  // Not dockable: the press does nothing.
  mouse(plat::WM_LBUTTONDOWN, 10, 10);
  EXPECT_FALSE(bar.isDraggingBar());
  EXPECT_FALSE(bar.toggleDocking());

  bar.enableDocking(plat::CBRS_ALIGN_ANY);
  mouse(plat::WM_LBUTTONDOWN, 10, 10);
  EXPECT_TRUE(bar.isDraggingBar());
  mouse(plat::WM_MOUSEMOVE, 12, 13);  // inside the threshold
  EXPECT_EQ(bar.dockSide(), plat::DockSide::Right);
  mouse(plat::WM_MOUSEMOVE, 60, 70);
  EXPECT_TRUE(bar.isFloating());
  mouse(plat::WM_LBUTTONUP, 60, 70);
  EXPECT_FALSE(bar.isDraggingBar());

  mouse(plat::WM_LBUTTONDBLCLK, 5, 5);
  EXPECT_EQ(bar.dockSide(), plat::DockSide::Right);
  mouse(plat::WM_LBUTTONDBLCLK, 5, 5);
  EXPECT_TRUE(bar.isFloating());
}

TEST_F(BarsTest, StatusBarPanesAndTheReplaceableMenuBar) {
  plat::StatusBar sb;
  ASSERT_TRUE(sb.createBar(frame));
  EXPECT_EQ(frame.statusBar(), &sb);
  ASSERT_TRUE(sb.setIndicators({plat::ID_SEPARATOR, 0xE700, 0xE701}));
  EXPECT_EQ(sb.paneCount(), 3);
  EXPECT_EQ(sb.commandToIndex(0xE701), 2);
  ASSERT_TRUE(sb.setPaneInfo(1, 0xE700, plat::SBPS_NORMAL, 120));
  EXPECT_TRUE(sb.setPaneText(0, "就绪"));
  EXPECT_TRUE(sb.setPaneText(2, "NUM"));
  EXPECT_FALSE(sb.setPaneText(3, "x"));
  EXPECT_EQ(sb.paneText(0), "就绪");
  frametest::settle();
  std::uint32_t id = 0, style = 0;
  int width = 0;
  ASSERT_TRUE(sb.paneInfo(1, &id, &style, &width));
  EXPECT_EQ(width, 120);
  ASSERT_TRUE(sb.paneInfo(0, &id, &style, &width));
  EXPECT_TRUE(style & plat::SBPS_STRETCH);
  EXPECT_GT(width, 300);  // the first pane takes what the others leave

  plat::Menu file, menu;
  file.appendMenu(plat::MF_STRING, 300, "打开(&O)");
  menu.appendPopup("文件(&F)", file);
  menu.appendMenu(plat::MF_STRING, 301, "帮助");
  frame.setMenu(menu);
  auto* mw = qobject_cast<QMainWindow*>(frame.widget());
  ASSERT_NE(mw, nullptr);
  QMenuBar* bar = mw->menuBar();
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text().toStdString(), "文件(&F)");
  bar->actions()[1]->trigger();
  frametest::settle();
  EXPECT_EQ(frame.commands, std::vector<std::uint32_t>{301});
  plat::Menu other;
  other.appendMenu(plat::MF_STRING, 302, "行情");
  frame.setMenu(other);  // replaced, not added to
  ASSERT_EQ(mw->menuBar()->actions().size(), 1);
  EXPECT_EQ(mw->menuBar()->actions()[0]->text().toStdString(), "行情");
}

// Pages of other frames bring menus of the same titles: the bar shown stays (a new one would lay
// out and paint every page twice at each switch), and its pop-ups open the new menu's items.
TEST_F(BarsTest, AMenuOfTheSameTitlesKeepsTheBarAndOpensItsOwnItems) {
  const auto menuOf = [](std::uint32_t id, const char* text) {
    plat::Menu popup, menu;
    popup.appendMenu(plat::MF_STRING, id, text);
    menu.appendPopup("画面(&V)", popup);
    menu.appendMenu(plat::MF_STRING, 301, "帮助");
    return menu;
  };
  frame.show(plat::SW_SHOW);
  frame.setMenu(menuOf(310, "分时图"));
  frametest::settle();
  auto* mw = qobject_cast<QMainWindow*>(frame.widget());
  ASSERT_NE(mw, nullptr);
  QMenuBar* bar = mw->menuBar();
  const plat::Rect client = frame.clientWindow()->rectInParent();

  frame.setMenu(menuOf(311, "K线图"));
  frametest::settle();
  ASSERT_EQ(mw->menuBar(), bar);
  EXPECT_EQ(frame.clientWindow()->rectInParent(), client);
  QMenu* popup = bar->actions()[0]->menu();
  ASSERT_NE(popup, nullptr);
  emit popup->aboutToShow();
  ASSERT_EQ(popup->actions().size(), 1);
  EXPECT_EQ(popup->actions()[0]->text().toStdString(), "K线图");

  // Other titles make a new bar.
  plat::Menu other;
  other.appendMenu(plat::MF_STRING, 302, "行情");
  frame.setMenu(other);
  frametest::settle();
  ASSERT_EQ(mw->menuBar()->actions().size(), 1);
  EXPECT_EQ(mw->menuBar()->actions()[0]->text().toStdString(), "行情");
}

TEST(CaptionlessFrameTest, DraggingABarMovesTheWindowAndTheRegionClipsIt) {
  plat::MdiFrame frame;
  ASSERT_TRUE(frame.createMain("", plat::Rect{100, 100, 500, 400}, plat::WS_POPUP | plat::WS_VISIBLE));
  frametest::settle();
  EXPECT_TRUE(frame.widget()->windowFlags() & Qt::FramelessWindowHint);  // the program draws the caption
  const plat::Rect before = frame.windowRect();
  // A bar posts WM_NCLBUTTONDOWN / HTCAPTION with the press point; the frame follows the mouse.
  const plat::Point press = frame.clientToScreen(plat::Point{50, 10});
  plat::test::resetInjectedState();
  bool done = false;
  QTimer::singleShot(0, [&] {
    // The button is held: a move without it ends the drag.
    plat::test::injectMouse(frame, plat::WM_LBUTTONDOWN, plat::Point{50, 10}, plat::MK_LBUTTON);
    plat::test::injectMouse(frame, plat::WM_MOUSEMOVE, plat::Point{80, 30}, plat::MK_LBUTTON);
    plat::test::injectMouse(frame, plat::WM_LBUTTONUP, plat::Point{80, 30});
    done = true;
  });
  // The drag runs its own loop inside the handler; the input above arrives in it.
  frame.send(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(press.x, press.y));
  EXPECT_TRUE(frametest::waitUntil([&] { return done; }));
  frametest::settle();
  const plat::Rect after = frame.windowRect();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(after.width(), before.width());

  plat::Region round = plat::Region::ellipse(plat::Rect{0, 0, 400, 300});
  frame.setWindowRegion(&round);
  EXPECT_FALSE(frame.widget()->mask().isEmpty());
  EXPECT_FALSE(frame.widget()->mask().contains(QPoint(1, 1)));  // the corner is cut away
  frame.setWindowRegion(nullptr);
  EXPECT_TRUE(frame.widget()->mask().isEmpty());
}
