// The caption buttons of the maximised child frame in the MDI frame's menu bar: which buttons
// the child's styles give, the size, paint and click hooks, and the group's own actions.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "FrameTestUtil.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/frame/CaptionButtonPlaces.h"
#include "platform/frame/CaptionButtons.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/paint/Screen.h"

#include <vector>

namespace caption_test {

using namespace plat;
using K = CaptionButtonKind;

class RecordingHooks : public CaptionButtonHooks {
 public:
  Size size{0, 0};
  bool paintAll = false;
  std::vector<K> painted;
  std::vector<std::uint32_t> clicked;
  bool takeClicks = true;

  void measure(Size& s) override {
    if (size.cx > 0) s = size;
  }
  bool paint(Dc& dc, const CaptionButtonInfo& b) override {
    painted.push_back(b.kind);
    if (!paintAll) return false;
    dc.fillSolidRect(b.rect, rgb(255, 0, 0));
    return true;
  }
  bool click(const CaptionButtonInfo& b, Point) override {
    clicked.push_back(b.command);
    return takeClicks;
  }
};

class ChildWithSysCommands : public MdiChild {
 public:
  std::vector<WParam> sysCommands;

 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_SYSCOMMAND) sysCommands.push_back(w);
    return 0;
  }
};

std::vector<K> kinds(const std::vector<CaptionButtonInfo>& list) {
  std::vector<K> out;
  for (const auto& b : list) out.push_back(b.kind);
  return out;
}

class CaptionButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.createMain("caption", Rect{0, 0, 800, 600}));
    Menu file;
    file.appendMenu(MF_STRING, 100, "打开");
    Menu bar;
    bar.appendPopup("文件", file);
    frame.setMenu(bar);
  }
  void TearDown() override {
    frame.destroy();
    frametest::settle();
  }
  MdiChild* maximisedChild(std::uint32_t removeStyle = 0, std::uint32_t exStyle = 0) {
    auto child = std::make_unique<ChildWithSysCommands>();
    if (!child->createChild(frame, "page", {}, (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~removeStyle))
      return nullptr;
    if (exStyle) child->modifyExStyle(0, exStyle);
    MdiChild* raw = child.get();
    frame.mdiClient()->adopt(std::move(child));
    frame.mdiMaximize(raw);
    return raw;
  }
  RecordingHooks hooks;  // outlives the frame, whose group may ask it while the frame goes
  MdiFrame frame;
};

TEST_F(CaptionButtonsTest, NoButtonsWithoutAMaximisedChild) {
  EXPECT_TRUE(frame.captionButtons().empty());
  EXPECT_TRUE(frame.renderCaptionButtons().isNull());
  MdiChild* child = frame.createChildFrame("", "page", {0, 0, 200, 100});
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(frame.captionButtons().empty());
  EXPECT_FALSE(frame.clickCaptionButton(K::Close));
}

TEST_F(CaptionButtonsTest, TheChildsStylesGiveTheButtons) {
  const struct {
    const char* name;
    std::uint32_t remove, ex;
    std::vector<K> expected;
  } cases[] = {
      {"overlapped", 0, 0, {K::Minimize, K::MaxRestore, K::Close}},
      {"with context help", 0, WS_EX_CONTEXTHELP, {K::Help, K::Minimize, K::MaxRestore, K::Close}},
      {"maximise box alone", WS_MINIMIZEBOX, 0, {K::Maximize, K::Close}},
      {"no system menu", WS_SYSMENU, 0, {K::Minimize, K::MaxRestore}},
  };
  for (const auto& c : cases) {
    MdiChild* child = maximisedChild(c.remove, c.ex);
    ASSERT_NE(child, nullptr) << c.name;
    EXPECT_EQ(kinds(frame.captionButtons()), c.expected) << c.name;
    child->destroy();
    frametest::settle();
  }
}

TEST_F(CaptionButtonsTest, SizeHookAndLayout) {
  ASSERT_NE(maximisedChild(), nullptr);
  const Size own = frame.captionButtonSize();
  EXPECT_EQ(own, (Size{getSystemMetrics(SM_CXSIZE) - 2, getSystemMetrics(SM_CYSIZE) - 2}));
  hooks.size = {28, 22};
  frame.setCaptionButtonHooks(&hooks);
  EXPECT_EQ(frame.captionButtonSize(), (Size{28, 22}));
  const auto list = frame.captionButtons();
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(list[i].rect, (Rect{int(i) * 28, 0, int(i) * 28 + 28, 22})) << i;
  EXPECT_EQ(list[0].command, SC_MINIMIZE);
  EXPECT_EQ(list[1].command, SC_RESTORE);
  EXPECT_EQ(list[2].command, SC_CLOSE);
}

// The group sits at the right end of the menu bar, clear of the menus: when a frame is
// maximised under a bar laid out before, and when the bar is made again (a new menu) while a
// frame is maximised.
TEST_F(CaptionButtonsTest, TheGroupSitsAtTheRightEndOfTheMenuBar) {
  frame.show(SW_SHOW);
  frametest::settle();
  auto* main = qobject_cast<QMainWindow*>(frame.widget());
  ASSERT_NE(main, nullptr);
  auto check = [&](const char* when) {
    frametest::settle();
    auto* bar = qobject_cast<QMenuBar*>(main->menuWidget());
    ASSERT_NE(bar, nullptr) << when;
    QWidget* group = bar->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(group, nullptr) << when;
    EXPECT_TRUE(group->isVisible()) << when;
    EXPECT_FALSE(group->isWindow()) << when;
    EXPECT_EQ(group->width(), frame.captionButtons().back().rect.right) << when;
    EXPECT_GT(group->x(), bar->width() / 2) << when;
    QAction* menu = bar->actions().value(0);
    ASSERT_NE(menu, nullptr) << when;
    EXPECT_FALSE(bar->actionGeometry(menu).intersects(group->geometry())) << when;
    // One group: none left lying over the menus.
    int shown = 0;
    for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && child->metaObject() == group->metaObject() && child->width() == group->width() &&
          child->height() == group->height())
        ++shown;
    EXPECT_EQ(shown, 1) << when;
  };
  ASSERT_NE(maximisedChild(), nullptr);
  frame.setCaptionButtonHooks(nullptr);  // the group looks again, as its poll does
  check("maximised");
  Menu file;
  file.appendMenu(MF_STRING, 100, "打开");
  Menu bar;
  bar.appendPopup("文件", file);
  bar.appendPopup("窗口", file);
  frame.setMenu(bar);
  check("a new menu bar");
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

TEST_F(CaptionButtonsTest, ThePollRepaintsOnlyWhenTheButtonsChangeAndNeverTheBarUnderThem) {
  frame.show(SW_SHOW);
  MdiChild* child = maximisedChild();
  ASSERT_NE(child, nullptr);
  frametest::settle();
  auto* main = qobject_cast<QMainWindow*>(frame.widget());
  ASSERT_NE(main, nullptr);
  auto* bar = qobject_cast<QMenuBar*>(main->menuWidget());
  ASSERT_NE(bar, nullptr);
  QWidget* group = bar->cornerWidget(Qt::TopRightCorner);
  ASSERT_NE(group, nullptr);
  auto* poll = group->findChild<QTimer*>();
  ASSERT_NE(poll, nullptr);
  ASSERT_TRUE(frametest::waitUntil([&] { return group->isVisible(); }));
  frametest::settle();
  PaintCounter barPaints(bar), groupPaints(group);
  // The poll's ticks, run at once rather than waited for.
  auto tick = [&] {
    QMetaObject::invokeMethod(poll, "timeout");
    frametest::settle();
  };
  for (int i = 0; i < 4; ++i) tick();
  EXPECT_EQ(groupPaints.count, 0) << "nothing changed";
  EXPECT_EQ(barPaints.count, 0) << "nothing changed";
  // A change the poll finds: the child is disabled, its buttons are drawn so.
  child->enable(false);
  tick();
  EXPECT_TRUE(frametest::waitUntil([&] { return groupPaints.count > 0; }));
  EXPECT_EQ(barPaints.count, 0) << "the group paints all of its place";
  const int afterChange = groupPaints.count;
  tick();
  EXPECT_EQ(groupPaints.count, afterChange);
}

TEST_F(CaptionButtonsTest, PaintHookOrFallback) {
  ASSERT_NE(maximisedChild(0, WS_EX_CONTEXTHELP), nullptr);
  const Bitmap own = frame.renderCaptionButtons();
  ASSERT_FALSE(own.isNull());
  frame.setCaptionButtonHooks(&hooks);
  // Declining hooks: the group's own look, painted in the order help, pair, close.
  EXPECT_TRUE(Image(frame.renderCaptionButtons()).samePixels(Image(own)));
  EXPECT_EQ(hooks.painted, (std::vector<K>{K::Help, K::MaxRestore, K::Minimize, K::Close}));
  hooks.paintAll = true;
  const Bitmap red = frame.renderCaptionButtons();
  EXPECT_EQ(red.pixel(5, 5), rgb(255, 0, 0));
  EXPECT_NE(own.pixel(own.width() / 2, own.height() / 2), rgb(255, 0, 0));
}

TEST_F(CaptionButtonsTest, ClickHookTakesTheClickOrTheGroupActsOnTheChild) {
  auto* child = static_cast<ChildWithSysCommands*>(maximisedChild(0, WS_EX_CONTEXTHELP));
  ASSERT_NE(child, nullptr);
  frame.setCaptionButtonHooks(&hooks);
  EXPECT_TRUE(frame.clickCaptionButton(K::Close));
  EXPECT_EQ(hooks.clicked, std::vector<std::uint32_t>{SC_CLOSE});
  EXPECT_TRUE(child->exists());  // taken by the hook

  hooks.takeClicks = false;
  EXPECT_TRUE(frame.clickCaptionButton(K::Help));
  EXPECT_EQ(child->sysCommands, std::vector<WParam>{SC_CONTEXTHELP});
  EXPECT_TRUE(frame.clickCaptionButton(K::MaxRestore));
  EXPECT_FALSE(child->isMaximized());  // restored: the group goes
  EXPECT_TRUE(frame.captionButtons().empty());
  frame.mdiMaximize(child);
  EXPECT_TRUE(frame.clickCaptionButton(K::Close));
  frametest::settle();
  EXPECT_TRUE(frame.windowList().empty());
}

// Where a check clicks: each shown button's place on the screen, inside the menu bar's corner.
TEST_F(CaptionButtonsTest, TheButtonsPlacesOnTheScreenAreTheGroups) {
  frame.show(SW_SHOW);
  EXPECT_TRUE(captionButtonOnScreen(frame, K::Close).isEmpty());  // no maximised child: none
  ASSERT_NE(maximisedChild(), nullptr);
  frametest::settle();
  const std::vector<CaptionButtonInfo> shown = frame.captionButtons();
  ASSERT_FALSE(shown.empty());
  const Rect frameOnScreen = frame.windowRect();
  int previousLeft = -1;
  for (const CaptionButtonInfo& b : shown) {
    const Rect r = captionButtonOnScreen(frame, b.kind);
    EXPECT_EQ(r.width(), b.rect.width()) << int(b.kind);
    EXPECT_GT(r.left, previousLeft) << int(b.kind);
    EXPECT_GE(r.left, frameOnScreen.left + frameOnScreen.width() / 2) << int(b.kind);
    EXPECT_LE(r.right, frameOnScreen.right) << int(b.kind);
    previousLeft = r.left;
  }
  EXPECT_TRUE(captionButtonOnScreen(frame, K::Help).isEmpty());
}

// The window commands a frame gets from its caption buttons act as the default handling does.
class SysCommandFrame : public MdiFrame {
 public:
  int closes = 0;

 protected:
  void onClose() override { ++closes; }
};

TEST(FrameSysCommands, CloseAsksTheFrameAndMaximiseAndRestoreChangeTheShowState) {
  SysCommandFrame frame;
  ASSERT_TRUE(frame.createMain("sys", Rect{10, 10, 500, 400}));
  frame.show(SW_SHOW);
  frametest::settle();
  frame.send(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  frametest::settle();
  EXPECT_TRUE(frame.isZoomed());
  frame.send(WM_SYSCOMMAND, SC_RESTORE, 0);
  frametest::settle();
  EXPECT_FALSE(frame.isZoomed());
  EXPECT_EQ(frame.closes, 0);
  frame.send(WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);  // the low bits are the system's own
  EXPECT_EQ(frame.closes, 1);
  EXPECT_TRUE(frame.exists());  // the handler decides
  frame.destroy();
  frametest::settle();
}

}  // namespace caption_test
