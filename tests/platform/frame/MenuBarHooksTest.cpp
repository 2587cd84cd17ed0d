// The program's hooks on a frame's menu bar: the face it paints under the items, presses,
// double clicks and moves off the items, hover and leave, hiding the bar, and pop-ups that
// update their items each time they open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <vector>

#include "FrameTestUtil.h"
#include "platform/controls/Menu.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/MenuBarHooks.h"
#include "platform/paint/Dc.h"

namespace menu_bar_hooks_test {

using namespace plat;

struct Event {
  MsgId msg;
  Point pt;
};

class RecordingBarHooks : public MenuBarHooks {
 public:
  bool paintsFace = true;
  bool consume = true;
  int paints = 0;
  int itemsRight = -1;
  std::vector<Event> mice;
  std::vector<Point> hovers;
  int leaves = 0;

  bool paint(Dc& dc, const Rect& bar) override {
    ++paints;
    if (!paintsFace) return false;
    dc.fillSolidRect(bar, rgb(0, 128, 0));
    return true;
  }
  bool paintFace(Dc& dc, const Rect& bar, int right) override {
    itemsRight = right;
    return MenuBarHooks::paintFace(dc, bar, right);
  }
  bool mouse(std::uint32_t, Point pt, const Rect&, MsgId msg) override {
    mice.push_back({msg, pt});
    return consume;
  }
  void hover(Point pt) override { hovers.push_back(pt); }
  void leave() override { ++leaves; }
};

class HookFrame : public FrameWindow {
 public:
  int updates = 0;

 protected:
  bool onUpdateCommand(CmdUi& ui) override {
    if (ui.id() != 7) return false;
    ++updates;
    ui.setText("第" + std::to_string(updates) + "次");
    return true;
  }
  bool hasCommandHandler(std::uint32_t id) override { return id == 7; }
};

class MenuBarHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateParams p;
    p.text = "hooks";
    p.rect = Rect{0, 0, 600, 300};
    p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    ASSERT_TRUE(frame.createFrame(p));
    Menu sub;
    sub.appendMenu(MF_STRING, 7, "item");
    Menu bar;
    bar.appendPopup("文件(&F)", sub);
    frame.setMenu(bar);
    frame.setMenuBarHooks(&hooks);
    frametest::settle();
  }
  void TearDown() override { frame.destroy(); }

  QMenuBar* bar() const {
    auto* main = qobject_cast<QMainWindow*>(frame.widget());
    return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
  }
  void send(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(type, QPointF(pos), QPointF(bar()->mapToGlobal(pos)), button,
                  type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(bar(), &e);
  }
  QPoint emptyPoint() const { return QPoint(bar()->width() - 5, bar()->height() / 2); }
  QPoint itemPoint() const { return bar()->actionGeometry(bar()->actions().front()).center(); }

  HookFrame frame;
  RecordingBarHooks hooks;
};

TEST_F(MenuBarHooksTest, FacePaintedByTheProgramUnderTheItems) {
  ASSERT_NE(bar(), nullptr);
  const QImage shot = bar()->grab().toImage();
  EXPECT_GT(hooks.paints, 0);
  // The far end has no item: the program's green.
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() / 2), QColor(0, 128, 0));
  EXPECT_FALSE(frame.menuBarRect().isEmpty());
  // The free part of the bar begins behind the last item.
  const QRect item = bar()->actionGeometry(bar()->actions().front());
  EXPECT_EQ(hooks.itemsRight, item.right() + 1);
}

TEST_F(MenuBarHooksTest, BarsOwnFaceWhenTheHookDeclines) {
  hooks.paintsFace = false;
  const QImage shot = bar()->grab().toImage();
  EXPECT_NE(shot.pixelColor(shot.width() - 3, shot.height() / 2), QColor(0, 128, 0));
}

TEST_F(MenuBarHooksTest, PressesOffTheItemsGoToTheProgram) {
  send(QEvent::MouseButtonPress, emptyPoint());
  send(QEvent::MouseButtonDblClick, emptyPoint());
  ASSERT_EQ(hooks.mice.size(), 2u);
  EXPECT_EQ(hooks.mice[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(hooks.mice[1].msg, WM_LBUTTONDBLCLK);
  EXPECT_EQ(hooks.mice[0].pt.x, emptyPoint().x());
  EXPECT_EQ(hooks.mice[0].pt.y, emptyPoint().y());

  // On an item the bar keeps the press: the program is not asked.
  hooks.mice.clear();
  send(QEvent::MouseButtonPress, itemPoint());
  EXPECT_TRUE(hooks.mice.empty());
  if (QMenu* open = bar()->actions().front()->menu()) open->close();
  frametest::settle();
}

TEST_F(MenuBarHooksTest, MovesHoverEverywhereAndLeaveIsTold) {
  send(QEvent::MouseMove, itemPoint());
  send(QEvent::MouseMove, emptyPoint());
  ASSERT_EQ(hooks.hovers.size(), 2u);
  EXPECT_EQ(hooks.hovers[1].x, emptyPoint().x());
  // The move off the items also reaches the mouse hook; the one over the item does not.
  ASSERT_EQ(hooks.mice.size(), 1u);
  EXPECT_EQ(hooks.mice[0].msg, WM_MOUSEMOVE);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(bar(), &leave);
  EXPECT_EQ(hooks.leaves, 1);
}

TEST_F(MenuBarHooksTest, HiddenBarStaysHiddenWhenBuiltAgain) {
  EXPECT_TRUE(frame.isMenuBarVisible());
  frame.showMenuBar(false);
  EXPECT_FALSE(frame.isMenuBarVisible());
  frame.drawMenuBar();
  ASSERT_NE(bar(), nullptr);
  EXPECT_TRUE(bar()->isHidden());
  EXPECT_FALSE(frame.isMenuBarVisible());
  EXPECT_NE(frame.menu(), nullptr);
  frame.showMenuBar(true);
  EXPECT_TRUE(frame.isMenuBarVisible());
}

TEST_F(MenuBarHooksTest, TopPopupUpdatesItsItemsEachTimeItOpens) {
  QMenu* popup = bar()->actions().front()->menu();
  ASSERT_NE(popup, nullptr);
  emit popup->aboutToShow();
  ASSERT_EQ(popup->actions().size(), 1);
  EXPECT_EQ(popup->actions().front()->text().toStdString(), "第1次");
  emit popup->aboutToShow();
  EXPECT_EQ(popup->actions().front()->text().toStdString(), "第2次");
}

}  // namespace menu_bar_hooks_test
