// Cursors chosen through onSetCursor, the modal-answer hook, and wrapped Qt controls whose
// default handling runs through the base handlers.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "platform/paint/Cursor.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

// A grid's divider cursor: west-east over the right half, the class cursor elsewhere.
class Divided : public Window {
 protected:
  bool onSetCursor(WindowId, int hitTest, MsgId) override {
    Point p = screenToClient(getCursorPos());
    if (hitTest != HTCLIENT || p.x < clientRect().width() / 2) return false;
    setCursor(Cursor::standard(IDC_SIZEWE));
    return true;
  }
};

TEST(Hooks, OnSetCursorPicksTheCursorElseTheClassCursorShows) {
  Divided w;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 100, 40};
  ASSERT_TRUE(w.create(p));
  w.setClassCursor(Cursor::standard(IDC_CROSS));
  test::resetInjectedState();
  test::injectMouse(w, WM_MOUSEMOVE, {80, 10});
  EXPECT_EQ(getCursor().standardId(), IDC_SIZEWE);
  test::injectMouse(w, WM_MOUSEMOVE, {10, 10});
  EXPECT_EQ(getCursor().standardId(), IDC_CROSS);
}

TEST(Hooks, ModalAnswersAreUsedInOrderThenTheStandingHook) {
  clearModalAnswers();
  int before = modalRequestCount();
  ModalRequest box;
  box.kind = ModalRequest::Kind::MessageBox;
  box.text = "确定要退出吗?";
  int r = 0;
  EXPECT_FALSE(takeModalAnswer(box, &r));  // nobody answers: the dialog runs for real
  pushModalAnswer([](const ModalRequest& q) { return q.kind == ModalRequest::Kind::MessageBox ? 6 : 0; });
  pushModalAnswer([](const ModalRequest&) { return 2; });
  setModalHook([](const ModalRequest&) { return 1; });
  ASSERT_TRUE(takeModalAnswer(box, &r));
  EXPECT_EQ(r, 6);
  ASSERT_TRUE(takeModalAnswer(box, &r));
  EXPECT_EQ(r, 2);
  ASSERT_TRUE(takeModalAnswer(box, &r));
  EXPECT_EQ(r, 1);
  ASSERT_TRUE(takeModalAnswer(box, &r));
  EXPECT_EQ(r, 1);
  clearModalAnswers();
  EXPECT_FALSE(takeModalAnswer(box, &r));
  EXPECT_EQ(modalRequestCount(), before + 6);
}

// An edit control wrapped as a window: the base handler is the control's own handling.
class Edit : public Window {
 public:
  bool create(Window& parent, bool swallowKeys) {
    swallow = swallowKeys;
    CreateParams p;
    p.parent = &parent;
    p.style = WS_CHILD | WS_VISIBLE;
    p.rect = {0, 0, 80, 20};
    p.id = 1001;
    edit = new QLineEdit;
    return createWithWidget(p, edit);
  }
  QLineEdit* edit = nullptr;
  bool swallow = false;
  std::vector<std::uint32_t> keys, chars;

 protected:
  void onKeyDown(std::uint32_t vk, std::uint32_t r, std::uint32_t f) override {
    keys.push_back(vk);
    if (!swallow) Window::onKeyDown(vk, r, f);
  }
  void onChar(std::uint32_t ch, std::uint32_t r, std::uint32_t f) override {
    chars.push_back(ch);
    Window::onChar(ch, r, f);
  }
};

TEST(Hooks, WrappedControlsGetTheirDefaultHandlingThroughTheBaseHandlers) {
  Window top;
  CreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.rect = {0, 0, 200, 100};
  ASSERT_TRUE(top.create(p));
  Edit typing, blocked;
  ASSERT_TRUE(typing.create(top, false));
  typing.setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == typing.id(); }));
  test::injectKeyStroke(top, 'A', 0, "a");
  test::injectKeyStroke(top, 'B', MK_SHIFT, "B");
  EXPECT_EQ(typing.edit->text().toStdString(), "aB");
  EXPECT_EQ(typing.keys, (std::vector<std::uint32_t>{'A', 'B'}));
  EXPECT_EQ(typing.chars, (std::vector<std::uint32_t>{'a', 'B'}));
  EXPECT_EQ(top.childById(1001), &typing);

  ASSERT_TRUE(blocked.create(top, true));
  blocked.setFocus();
  ASSERT_TRUE(uitest::waitFor([&] { return Window::focus() == blocked.id(); }));
  test::injectKeyStroke(top, 'C', 0, "c");
  EXPECT_EQ(blocked.edit->text().toStdString(), "");  // the handler kept the key from the control
  EXPECT_EQ(blocked.chars, (std::vector<std::uint32_t>{'c'}));
  // Destroying the window deletes the control.
  QPointer<QLineEdit> guard(blocked.edit);
  blocked.destroy();
  EXPECT_TRUE(guard.isNull());
}

}  // namespace
