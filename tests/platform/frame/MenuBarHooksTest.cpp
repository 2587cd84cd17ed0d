// The program's hooks on a frame's menu bar: the face it paints under the items, presses,
// double clicks and moves off the items, hover and leave, hiding the bar, and pop-ups that
// update their items each time they open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <cstdlib>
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
  Color face = rgb(0, 128, 0);
  bool consume = true;
  int paints = 0;
  int itemsRight = -1;
  std::vector<Event> mice;
  std::vector<Point> hovers;
  int leaves = 0;

  bool paint(Dc& dc, const Rect& bar) override {
    ++paints;
    if (!paintsFace) return false;
    dc.fillSolidRect(bar, face);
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

// The item titles stay readable whatever the program paints under them: light text on a dark
// face, dark text on a light one.
TEST_F(MenuBarHooksTest, ItemTitlesStandOutFromTheFace) {
  struct Case {
    Color face;
    bool lightText;
  };
  for (const Case c : {Case{rgb(0, 0, 0), true}, Case{rgb(0, 128, 0), true}, Case{rgb(40, 40, 60), true},
                       Case{rgb(255, 255, 255), false}, Case{rgb(212, 208, 200), false},
                       Case{rgb(255, 255, 0), false}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.face);
    hooks.face = c.face;
    const QImage shot = bar()->grab().toImage();
    const QRect item = bar()->actionGeometry(bar()->actions().front());
    // The pixel of the title that differs most from the face is on the readable side of it.
    const QColor faceColour(redOf(c.face), greenOf(c.face), blueOf(c.face));
    int best = 0;
    int bestLightness = faceColour.lightness();
    for (int y = item.top(); y <= item.bottom(); ++y)
      for (int x = item.left(); x <= item.right(); ++x) {
        const int l = shot.pixelColor(x, y).lightness();
        if (std::abs(l - faceColour.lightness()) > best) {
          best = std::abs(l - faceColour.lightness());
          bestLightness = l;
        }
      }
    EXPECT_GT(best, 100) << "the title hardly shows on its face";
    if (c.lightText) EXPECT_GT(bestLightness, faceColour.lightness());
    else EXPECT_LT(bestLightness, faceColour.lightness());
  }
}

TEST(MenuBarTextColourTest, FollowsTheFaceUnderTheItemOnly) {
  // A face dark on the left half and white on the right.
  QImage face(200, 20, QImage::Format_RGB32);
  face.fill(Qt::white);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) face.setPixel(x, y, qRgb(10, 10, 30));
  EXPECT_GT(detail::menuBarTextOver(face, QRect(10, 0, 60, 20)).lightness(), 200);
  EXPECT_EQ(detail::menuBarTextOver(face, QRect(120, 0, 60, 20)), QColor(Qt::black));
  // An item off the face (or empty) gets the plain dark text.
  EXPECT_EQ(detail::menuBarTextOver(face, QRect(300, 0, 40, 20)), QColor(Qt::black));
  EXPECT_EQ(detail::menuBarTextOver(face, QRect()), QColor(Qt::black));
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
