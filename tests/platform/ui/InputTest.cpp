// Injected mouse and key input reaches the handlers with the original platform's flags and codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

struct Event {
  MsgId msg;
  std::uint32_t a;  // flags or key code
  int x, y;
  std::uint32_t extra;  // key flags, wheel delta
  bool operator==(const Event&) const = default;
};

class InputWindow : public Window {
 public:
  std::vector<Event> events;
  std::int16_t shiftStateInKeyDown = 0;
  bool swallowKeysInPreTranslate = false;

 protected:
  void onLButtonDown(std::uint32_t f, Point p) override { events.push_back({WM_LBUTTONDOWN, f, p.x, p.y, 0}); }
  void onLButtonUp(std::uint32_t f, Point p) override { events.push_back({WM_LBUTTONUP, f, p.x, p.y, 0}); }
  void onLButtonDblClk(std::uint32_t f, Point p) override { events.push_back({WM_LBUTTONDBLCLK, f, p.x, p.y, 0}); }
  void onRButtonDown(std::uint32_t f, Point p) override { events.push_back({WM_RBUTTONDOWN, f, p.x, p.y, 0}); }
  void onRButtonUp(std::uint32_t f, Point p) override { events.push_back({WM_RBUTTONUP, f, p.x, p.y, 0}); }
  void onMButtonDown(std::uint32_t f, Point p) override { events.push_back({WM_MBUTTONDOWN, f, p.x, p.y, 0}); }
  void onMouseMove(std::uint32_t f, Point p) override { events.push_back({WM_MOUSEMOVE, f, p.x, p.y, 0}); }
  bool onMouseWheel(std::uint32_t f, int delta, Point p) override {
    events.push_back({WM_MOUSEWHEEL, f, p.x, p.y, std::uint32_t(delta)});
    return true;
  }
  void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t flags) override {
    shiftStateInKeyDown = getKeyState(VK_SHIFT);
    events.push_back({WM_KEYDOWN, vk, 0, 0, flags & 0xFF00});
  }
  void onKeyUp(std::uint32_t vk, std::uint32_t, std::uint32_t flags) override {
    events.push_back({WM_KEYUP, vk, 0, 0, flags & 0xFF00});
  }
  void onSysKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t flags) override {
    events.push_back({WM_SYSKEYDOWN, vk, 0, 0, flags & 0xFF00});
  }
  void onChar(std::uint32_t ch, std::uint32_t, std::uint32_t) override { events.push_back({WM_CHAR, ch, 0, 0, 0}); }
  bool preTranslateMessage(Msg& m) override {
    return swallowKeysInPreTranslate && m.message == WM_KEYDOWN && m.wParam == VK_F1;
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateParams p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.rect = {40, 30, 240, 130};
    ASSERT_TRUE(top.create(p));
    ASSERT_TRUE(child.createChild(top, {100, 0, 200, 100}, 5, WS_VISIBLE | WS_BORDER));
    test::resetInjectedState();
  }
  void TearDown() override { test::resetInjectedState(); }
  InputWindow top, child;
};

TEST_F(InputTest, MouseMessagesCarryKeyFlagsAndClientPoints) {
  test::injectMouse(top, WM_LBUTTONDOWN, {10, 20}, MK_CONTROL);
  test::injectMouse(top, WM_MOUSEMOVE, {11, 21});
  test::injectMouse(top, WM_RBUTTONDOWN, {12, 22}, MK_SHIFT);
  test::injectMouse(top, WM_RBUTTONUP, {12, 22});
  test::injectMouse(top, WM_LBUTTONUP, {13, 23});
  test::injectMouse(top, WM_LBUTTONDBLCLK, {13, 23});
  test::injectMouse(top, WM_LBUTTONUP, {13, 23});
  test::injectMouse(top, WM_MBUTTONDOWN, {1, 2});
  test::injectMouse(top, WM_MBUTTONUP, {1, 2});
  test::injectMouse(top, WM_MOUSEWHEEL, {5, 5}, 0, -WHEEL_DELTA);
  std::vector<Event> want = {
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 10, 20, 0},
      {WM_MOUSEMOVE, MK_LBUTTON, 11, 21, 0},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, 12, 22, 0},
      {WM_RBUTTONUP, MK_LBUTTON, 12, 22, 0},
      {WM_LBUTTONUP, 0, 13, 23, 0},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 13, 23, 0},
      {WM_LBUTTONUP, 0, 13, 23, 0},
      {WM_MBUTTONDOWN, MK_MBUTTON, 1, 2, 0},
      {WM_MOUSEWHEEL, 0, 45, 35, std::uint32_t(-WHEEL_DELTA)},  // the wheel reports screen points
  };
  EXPECT_EQ(top.events, want);
  // A point over the child goes to the child, in its client coordinates (inside the border).
  test::injectMouse(top, WM_LBUTTONDOWN, {111, 12});
  ASSERT_EQ(child.events.size(), 1u);
  EXPECT_EQ(child.events[0], (Event{WM_LBUTTONDOWN, MK_LBUTTON, 10, 11, 0}));
  // With the capture, the top window gets it even over the child, in its own coordinates.
  top.setCapture();
  test::injectMouse(top, WM_LBUTTONUP, {150, 50});
  Window::releaseCapture();
  EXPECT_EQ(top.events.back(), (Event{WM_LBUTTONUP, 0, 150, 50, 0}));
  EXPECT_EQ(child.events.size(), 1u);
}

// A move to the point the pointer rests at is a repeat for the window that had it, news for
// a window that has come to lie under it.
TEST_F(InputTest, AMoveToAnUnchangedPointReachesAWindowNewlyUnderIt) {
  test::injectMouse(top, WM_MOUSEMOVE, {150, 50});
  test::injectMouse(top, WM_MOUSEMOVE, {150, 50});
  EXPECT_EQ(child.events.size(), 1u) << "the child had it already";
  child.show(SW_HIDE);
  test::injectMouse(top, WM_MOUSEMOVE, {150, 50});
  ASSERT_EQ(top.events.size(), 1u);
  EXPECT_EQ(top.events[0], (Event{WM_MOUSEMOVE, 0, 150, 50, 0}));
}

TEST_F(InputTest, KeysArriveAsVirtualKeyCodesWithTheirCharacters) {
  child.setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == child.id(); }));
  struct Stroke {
    std::uint32_t vk;
    std::uint32_t keys;
    std::string text;
    std::uint32_t wantChar;  // 0: none
    std::uint32_t wantFlags;
  } strokes[] = {
      {'A', 0, "a", 'a', 0},
      {'A', MK_SHIFT, "A", 'A', 0},
      {VK_RETURN, 0, "\r", 0x0D, 0},
      {VK_LEFT, 0, "", 0, KF_EXTENDED},
      {VK_F1, 0, "", 0, 0},
      {VK_DELETE, 0, "\x7f", 0, KF_EXTENDED},
      {VK_NUMPAD5, 0, "5", '5', 0},
      {VK_OEM_PERIOD, 0, ".", '.', 0},
      {'3', 0, "3", '3', 0},
  };
  for (const Stroke& s : strokes) {
    child.events.clear();
    ASSERT_TRUE(test::injectKeyStroke(top, s.vk, s.keys, s.text));
    std::vector<Event> want = {{WM_KEYDOWN, s.vk, 0, 0, s.wantFlags}};
    if (s.wantChar) want.push_back({WM_CHAR, s.wantChar, 0, 0, 0});
    want.push_back({WM_KEYUP, s.vk, 0, 0, s.wantFlags | KF_REPEAT | KF_UP});
    EXPECT_EQ(child.events, want) << "vk " << std::hex << s.vk;
  }
  EXPECT_TRUE(top.events.empty());  // keys go to the focus window only
  // Key state while a key is held, and the toggle bit.
  test::injectKey(top, WM_KEYDOWN, VK_SHIFT, MK_SHIFT);
  EXPECT_LT(getKeyState(VK_SHIFT), 0);
  test::injectKey(top, WM_KEYDOWN, 'B', MK_SHIFT, "B");
  EXPECT_LT(child.shiftStateInKeyDown, 0);
  test::injectKey(top, WM_KEYUP, 'B', MK_SHIFT);
  test::injectKey(top, WM_KEYUP, VK_SHIFT, 0);
  EXPECT_GE(getKeyState(VK_SHIFT), 0);
  std::int16_t caps = getKeyState(VK_CAPITAL);
  test::injectKeyStroke(top, VK_CAPITAL);
  EXPECT_EQ(getKeyState(VK_CAPITAL) & 1, (caps & 1) ^ 1);
  // Alt makes system keys; preTranslateMessage of a parent, then the App's hook, can swallow a key.
  child.events.clear();
  test::injectKey(top, WM_KEYDOWN, 'F', test::kAltKey, "");
  test::injectKey(top, WM_KEYUP, 'F', 0);
  top.swallowKeysInPreTranslate = true;
  test::injectKeyStroke(top, VK_F1);
  std::vector<MsgId> hookSaw;
  App::instance()->setPreTranslateHook([&](Msg& m) {
    hookSaw.push_back(m.message);
    return m.message == WM_KEYDOWN && m.wParam == VK_F2;
  });
  test::injectKeyStroke(top, VK_F2);
  App::instance()->setPreTranslateHook(nullptr);
  std::vector<Event> want = {{WM_SYSKEYDOWN, 'F', 0, 0, KF_ALTDOWN},
                             {WM_KEYUP, 'F', 0, 0, KF_REPEAT | KF_UP},
                             {WM_KEYUP, VK_F1, 0, 0, KF_REPEAT | KF_UP},
                             {WM_KEYUP, VK_F2, 0, 0, KF_REPEAT | KF_UP}};
  EXPECT_EQ(child.events, want);
  EXPECT_EQ(hookSaw, (std::vector<MsgId>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(InputTest, MouseButtonsShowInKeyStateAndDisabledWindowsGetNothing) {
  test::injectMouse(top, WM_LBUTTONDOWN, {1, 1});
  EXPECT_LT(getKeyState(VK_LBUTTON), 0);
  test::injectMouse(top, WM_LBUTTONUP, {1, 1});
  EXPECT_GE(getKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(getCursorPos(), top.clientToScreen(Point{1, 1}));
  child.enable(false);
  test::injectMouse(top, WM_LBUTTONDOWN, {150, 50});
  test::injectMouse(top, WM_LBUTTONUP, {150, 50});
  EXPECT_TRUE(child.events.empty());
}

TEST(InputState, ClipCursorClampsThePointer) {
  Rect clip{100, 100, 200, 150};
  clipCursor(&clip);
  Rect got;
  EXPECT_TRUE(getClipCursor(&got));
  EXPECT_EQ(got, clip);
  setCursorPos({50, 300});
  EXPECT_EQ(getCursorPos(), (Point{100, 149}));
  EXPECT_EQ(clampToClip({250, 120}), (Point{199, 120}));
  clipCursor(nullptr);
  EXPECT_FALSE(getClipCursor(nullptr));
  setCursorPos({50, 300});
  EXPECT_EQ(getCursorPos(), (Point{50, 300}));
}

}  // namespace

namespace {

// Takes its own keys in preTranslateMessage, ahead of the parent that would swallow them.
class KeepingWindow : public InputWindow {
 public:
  bool keep = true;
  std::uint32_t dlgCode = 0;

 protected:
  bool preTranslateMessage(Msg& m) override {
    if (keep && (m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.window == id()) {
      dispatchPreTranslated(m);
      return true;
    }
    return false;
  }
  std::uint32_t onGetDlgCode() override { return dlgCode; }
};

class SwallowingParent : public Window {
 protected:
  bool preTranslateMessage(Msg& m) override { return m.message == WM_KEYDOWN || m.message == WM_KEYUP; }
};

TEST(InputDispatch, AWindowHandlesItsKeysBeforeItsParentsSeeThem) {
  SwallowingParent top;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {40, 30, 240, 130};
  ASSERT_TRUE(top.create(p));
  KeepingWindow inner;
  ASSERT_TRUE(inner.createChild(top, {0, 0, 100, 100}, 7, WS_VISIBLE));
  inner.setFocus();
  test::injectKeyStroke(inner, 'A', 0, "a");
  std::vector<Event> want = {{WM_KEYDOWN, 'A', 0, 0, 0}, {WM_CHAR, 'a', 0, 0, 0}, {WM_KEYUP, 'A', 0, 0, KF_REPEAT | KF_UP}};
  EXPECT_EQ(inner.events, want);
  // Without it the parent takes them; outside a pre-translation the call only dispatches.
  inner.events.clear();
  inner.keep = false;
  test::injectKeyStroke(inner, 'B', 0, "b");
  EXPECT_TRUE(inner.events.empty());
  Msg m;
  m.window = inner.id();
  m.message = WM_KEYDOWN;
  m.wParam = VK_F3;
  inner.dispatchPreTranslated(m);
  ASSERT_EQ(inner.events.size(), 1u);
  EXPECT_EQ(inner.events[0].a, VK_F3);
  // WM_GETDLGCODE asks the window which keys it keeps.
  inner.dlgCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  EXPECT_EQ(inner.send(WM_GETDLGCODE), LParam(0x84));
  test::resetInjectedState();
}

}  // namespace
