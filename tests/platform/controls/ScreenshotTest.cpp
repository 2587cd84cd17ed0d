// Rendered windows: message boxes with Chinese text, owned or not, and a property sheet in tree style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "ControlsTestUtil.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

TEST(MessageBoxTest, ChineseTextIsRenderedAndTheHookAnswers) {
  const std::string text = "数据下载完成，是否立即刷新行情？";
  std::string path = ctltest::outputPath("messagebox_zh.png");
  int ink = 0;
  std::uint32_t seenType = 0;
  std::string caption;
  pushModalAnswer([&](const ModalRequest& req) {
    EXPECT_EQ(req.kind, ModalRequest::Kind::MessageBox);
    seenType = req.type;
    caption = req.caption;
    EXPECT_EQ(req.text, text);
    Window* box = Window::fromId(req.window);
    if (!box) return 0;
    box->show();
    QImage img = test::renderWindow(*box);
    img.save(QString::fromStdString(path));
    // The text's label: find the static with the text and count dark pixels inside it.
    for (Window* c : box->children()) {
      auto* s = dynamic_cast<Static*>(c);
      if (!s || s->text() != text) continue;
      Rect r = s->rectInParent();
      ink = ctltest::inkPixels(img, QRect(r.left, r.top, r.width(), r.height()), qRgb(240, 240, 240));
    }
    return IDNO;
  });
  EXPECT_EQ(messageBox(nullptr, text, "行情提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(seenType, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  EXPECT_EQ(caption, "行情提示");
  // Sixteen CJK glyphs leave plenty of ink; tofu boxes or nothing would not.
  EXPECT_GT(ink, 200);
  clearModalAnswers();
}

// A box with an owner, run by the real modal loop from a posted message: its own widget paints
// the dialog face and the text, and Return ends it.
TEST(MessageBoxTest, AnOwnedBoxFromAPostedMessagePaintsAndReturnEndsIt) {
  const std::string text = "委托已提交";
  for (std::uint32_t ownerStyle : {WS_OVERLAPPEDWINDOW, WS_POPUP}) {
    ctltest::Host owner;
    CreateParams p;
    p.style = ownerStyle;
    p.rect = Rect{40, 40, 640, 440};
    ASSERT_TRUE(owner.create(p));
    owner.show();
    int answer = -1, ink = 0, blackRows = 0;
    bool face = false;
    WindowId boxOwner = 0;
    owner.onMessageFn = [&](MsgId m, WParam, LParam) -> LParam {
      if (m != WM_APP) return 0;
      QTimer::singleShot(0, [&] {
        Window* box = Window::fromId(findWindow("#32770", "下单回报"));
        if (!box) {
          ADD_FAILURE() << "the box is not there";
          if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
          return;
        }
        boxOwner = box->owner();
        const QImage img = box->widget()->grab().toImage();
        for (int y = 0; y < img.height(); ++y) {
          bool black = true;
          for (int x = 0; x < img.width() && black; ++x) black = img.pixel(x, y) == qRgb(0, 0, 0);
          blackRows += black;
        }
        face = img.pixel(2, 2) == qRgb(240, 240, 240);
        for (Window* c : box->children())
          if (auto* s = dynamic_cast<Static*>(c); s && s->text() == text) {
            const Rect r = s->rectInParent();
            ink = ctltest::inkPixels(img, QRect(r.left, r.top, r.width(), r.height()), qRgb(240, 240, 240));
          }
        test::injectKeyStroke(*box, VK_RETURN);
      });
      answer = messageBox(&owner, text, "下单回报");
      return 1;
    };
    ASSERT_TRUE(owner.post(WM_APP));
    ASSERT_TRUE(ctltest::waitFor([&] { return answer != -1; })) << ownerStyle;
    EXPECT_EQ(answer, IDOK) << ownerStyle;
    EXPECT_EQ(boxOwner, owner.id()) << ownerStyle;
    EXPECT_TRUE(face) << ownerStyle;
    EXPECT_EQ(blackRows, 0) << ownerStyle;
    EXPECT_GT(ink, 50) << ownerStyle;
  }
}

// The underlined letter answers a box as its button does, without Alt, while the keyboard is on
// a button; a letter no button underlines answers nothing.
TEST(MessageBoxTest, TheUnderlinedLetterPressesItsButton) {
  struct Case {
    std::uint32_t type;
    std::uint32_t key;
    int expected;
  } cases[] = {
      {MB_YESNO, 'N', IDNO},
      {MB_YESNO | MB_DEFBUTTON2, 'Y', IDYES},
      {MB_YESNOCANCEL, 'N', IDNO},
      {MB_RETRYCANCEL, 'R', IDRETRY},
      {MB_ABORTRETRYIGNORE, 'I', IDIGNORE},
      {MB_OKCANCEL, 'Q', IDCANCEL},  // nothing underlined: Escape after it ends the box
  };
  for (const Case& c : cases) {
    pushModalAnswer([&c](const ModalRequest& req) {
      Window* box = Window::fromId(req.window);
      box->show();
      const WindowId focus = Window::focus();
      Window* button = Window::fromId(focus);
      if (!button || button->className() != "Button") {
        ADD_FAILURE() << "the keyboard is not on a button of box " << c.type;
        return IDCANCEL;
      }
      test::injectKeyStroke(*button, c.key);
      auto* dialog = dynamic_cast<Dialog*>(Window::fromId(req.window));
      if (dialog && !dialog->hasEnded()) test::injectKeyStroke(*button, VK_ESCAPE);
      return 0;
    });
    EXPECT_EQ(messageBox(nullptr, "x", "t", c.type), c.expected) << c.type << " " << char(c.key);
  }
  clearModalAnswers();
}

TEST(MessageBoxTest, ButtonsOfEachTypeAndTheirResults) {
  struct Case {
    std::uint32_t type;
    std::vector<int> ids;
    std::vector<std::string> texts;
  } cases[] = {
      {MB_OK, {IDOK}, {"确定"}},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, {"确定", "取消"}},
      {MB_YESNO, {IDYES, IDNO}, {"是(&Y)", "否(&N)"}},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"是(&Y)", "否(&N)", "取消"}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {"重试(&R)", "取消"}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {"中止(&A)", "重试(&R)", "忽略(&I)"}},
  };
  for (const Case& c : cases) {
    MessageBoxButton b[4];
    int n = messageBoxButtons(c.type, b);
    ASSERT_EQ(n, int(c.ids.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(b[i].id, c.ids[i]);
      EXPECT_EQ(b[i].text, c.texts[i]);
    }
    // Escape: IDCANCEL where there is a cancel button, the only button of a one-button box.
    pushModalAnswer([](const ModalRequest& req) {
      Window* box = Window::fromId(req.window);
      box->show();
      Window* focus = box;
      for (Window* c : box->children())
        if (c->className() == "Button") focus = c;
      focus->setFocus();
      ctltest::waitFor([&] { return Window::focus() == focus->id(); }, 500);
      test::injectKeyStroke(*focus, VK_ESCAPE);
      return 0;  // pressed nothing more
    });
    int expected = c.ids.size() == 1 ? IDOK : (std::find(c.ids.begin(), c.ids.end(), IDCANCEL) != c.ids.end() ? IDCANCEL : 0);
    int r = messageBox(nullptr, "x", "t", c.type);
    if (expected) { EXPECT_EQ(r, expected) << c.type; }
  }
  clearModalAnswers();
}

}  // namespace
