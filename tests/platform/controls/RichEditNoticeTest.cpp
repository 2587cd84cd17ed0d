// Rich edit's notices before a change (with its cause and range), typing through characters,
// the line queries, the undoable whole-text replacement and tab stops.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/RichEdit.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/TestSupport.h"

namespace RichEditNoticeTest_local {

using namespace plat;

// Records each notice and, in the character handler, the text as it was when the character came.
class TypedEdit : public RichEdit {
 public:
  std::vector<std::string> textAtChar;

 protected:
  void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override {
    textAtChar.push_back(text());
    RichEdit::onChar(ch, repeat, flags);
  }
};

class RichEditNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 200));
    ASSERT_TRUE(edit.create(WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, Rect{0, 0, 280, 150}, host, 62));
    edit.setEventMask(ENM_CHANGE | ENM_PROTECTED);
    host.onNotifyFn = [this](NotifyHeader* h) -> LParam {
      if (h->code != EN_PROTECTED) return 0;
      notices.push_back(*reinterpret_cast<EnProtected*>(h));
      return refuse ? 1 : 0;
    };
    edit.setFocus();
    test::resetInjectedState();
  }
  struct Cause {
    MsgId msg;
    WParam w;
  };
  std::vector<Cause> causes() const {
    std::vector<Cause> out;
    for (const EnProtected& n : notices) out.push_back({n.msg, n.wParam});
    return out;
  }
  ctltest::Host host;
  TypedEdit edit;
  std::vector<EnProtected> notices;
  bool refuse = false;
};

TEST_F(RichEditNoticeTest, EachChangeIsAnnouncedWithItsCauseAndTheRangeItReplaces) {
  edit.setText("abc def");
  edit.setSel(1, 3);
  notices.clear();
  edit.replaceSel("X");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].msg, EM_REPLACESEL);
  EXPECT_EQ(notices[0].chrg, (CharRange{1, 3}));
  EXPECT_EQ(edit.text(), "aX def");

  struct Row {
    std::function<void()> act;
    MsgId msg;
    WParam w;
  } rows[] = {
      {[&] { test::injectKeyStroke(edit, VK_DELETE); }, WM_KEYDOWN, VK_DELETE},
      {[&] { test::injectKeyStroke(edit, VK_BACK, 0, "\b"); }, WM_KEYDOWN, VK_BACK},
      {[&] { edit.cut(); }, WM_CUT, 0},
      {[&] { edit.paste(); }, WM_PASTE, 0},
      {[&] { edit.undo(); }, EM_UNDO, 0},
      {[&] { edit.setText("new"); }, WM_SETTEXT, 0},
      {[&] { edit.replaceAll("whole"); }, WM_SETTEXT, 0},
  };
  for (const Row& r : rows) {
    edit.setSel(1, 2);
    notices.clear();
    r.act();
    ASSERT_EQ(notices.size(), 1u) << r.msg;
    EXPECT_EQ(notices[0].msg, r.msg);
    EXPECT_EQ(notices[0].wParam, r.w);
  }
  // Formats change no text and are not announced.
  notices.clear();
  edit.setSel(0, 2);
  CharFormat cf;
  cf.mask = CFM_COLOR;
  cf.color = rgb(0, 0, 255);
  edit.setSelectionCharFormat(cf);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(edit.colorAt(0), rgb(0, 0, 255));
  EXPECT_TRUE(edit.rangeHasFormat(0, 2, rgb(0, 0, 255), false));
  EXPECT_FALSE(edit.rangeHasFormat(0, 3, rgb(0, 0, 255), false));
  EXPECT_FALSE(edit.rangeHasFormat(0, 2, rgb(0, 0, 255), true));
}

TEST_F(RichEditNoticeTest, ARefusedChangeLeavesTheText) {
  edit.setText("keep");
  edit.setSel(0, 4);
  refuse = true;
  edit.replaceSel("gone");
  test::injectKeyStroke(edit, VK_DELETE);
  EXPECT_EQ(edit.text(), "keep");
}

TEST_F(RichEditNoticeTest, TypingThroughCharactersChangesTheTextOnlyInTheCharacterHandler) {
  edit.setText("ab");
  edit.setSel(2, 2);
  test::injectKeyStroke(edit, 'C', 0, "c");
  EXPECT_EQ(edit.text(), "abc");  // typed on the key-down
  EXPECT_EQ(edit.textAtChar.back(), "abc");

  edit.setTypingByChar(true);
  notices.clear();
  test::injectKeyStroke(edit, 'D', 0, "d");
  EXPECT_EQ(edit.text(), "abcd");
  EXPECT_EQ(edit.textAtChar.back(), "abc");  // the handler ran before the change
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].msg, WM_CHAR);
  EXPECT_EQ(notices[0].wParam, WParam('d'));
  test::injectKeyStroke(edit, VK_RETURN, 0, "\r");
  EXPECT_EQ(edit.text(), "abcd\n");
  // A character sent as a message types as well; control characters do not.
  edit.send(WM_CHAR, WParam(U'中'), 1);
  edit.send(WM_CHAR, 0x1B, 1);
  EXPECT_EQ(edit.text(), "abcd\n中");
  test::injectKeyStroke(edit, VK_BACK, 0, "\b");
  EXPECT_EQ(edit.text(), "abcd\n");
  // Ctrl+key shortcuts stay the edit's own.
  edit.setSel(0, 2);
  test::injectKeyStroke(edit, 'X', MK_CONTROL);
  EXPECT_EQ(edit.text(), "cd\n");
  EXPECT_EQ(getClipboardText(), "ab");
}

TEST_F(RichEditNoticeTest, LinesAreCountedInCharacters) {
  edit.setText("中文 x\n\nthird line");
  EXPECT_EQ(edit.lineCount(), 3);
  EXPECT_EQ(edit.lineIndex(0), 0);
  EXPECT_EQ(edit.lineIndex(1), 5);
  EXPECT_EQ(edit.lineIndex(2), 6);
  EXPECT_EQ(edit.lineIndex(3), -1);
  EXPECT_EQ(edit.lineLength(2), 4);
  EXPECT_EQ(edit.lineLength(5), 0);
  EXPECT_EQ(edit.lineLength(8), 10);
  EXPECT_EQ(edit.lineFromChar(4), 0);
  EXPECT_EQ(edit.lineFromChar(7), 2);
  EXPECT_EQ(edit.lineText(2), "third line");
  edit.setSel(7, 7);
  EXPECT_EQ(edit.lineFromChar(), 2);
  EXPECT_EQ(edit.lineIndex(), 6);
  // Long lines stay unwrapped in a sideways-scrolling editor.
  edit.setText(std::string(400, 'w'));
  EXPECT_EQ(edit.posFromChar(0).y, edit.posFromChar(399).y);
}

TEST_F(RichEditNoticeTest, TheWholeTextIsReplacedAsOneUndoableEdit) {
  edit.setText("old text");
  edit.replaceAll("new");
  EXPECT_EQ(edit.text(), "new");
  ASSERT_TRUE(edit.canUndo());
  edit.undo();
  EXPECT_EQ(edit.text(), "old text");
}

TEST_F(RichEditNoticeTest, TabStopsSetTheTabWidth) {
  edit.setText("\tx");
  edit.setTabStops(288);
  const int fifth = edit.posFromChar(1).x;
  edit.setTabStops(288 * 8);
  EXPECT_GT(edit.posFromChar(1).x, fifth + 50);
  edit.setSel(1, 1);
  edit.setRedraw(false);
  edit.replaceSel("y");
  edit.setRedraw(true);
  EXPECT_EQ(edit.text(), "\tyx");
}

}  // namespace RichEditNoticeTest_local
