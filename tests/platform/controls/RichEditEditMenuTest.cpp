// Rich edit's edit-menu operations: cut, copy and paste through the clipboard, undo of the
// user's typing, and the can-undo and can-paste queries the menu's states come from.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/RichEdit.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/TestSupport.h"

namespace RichEditEditMenuTest_local {

using namespace plat;

class RichEditEditMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 100));
    ASSERT_TRUE(edit.create(WS_VISIBLE, Rect{0, 0, 200, 30}, host, 61));
    edit.setFocus();
    test::resetInjectedState();
  }
  ctltest::Host host;
  RichEdit edit;
};

TEST_F(RichEditEditMenuTest, CutCopyAndPasteGoThroughTheClipboard) {
  edit.setText("apple pie");
  edit.setSel(0, 5);
  edit.copy();
  EXPECT_EQ(getClipboardText(), "apple");
  EXPECT_EQ(edit.text(), "apple pie");
  edit.setSel(5, 9);
  edit.cut();
  EXPECT_EQ(getClipboardText(), " pie");
  EXPECT_EQ(edit.text(), "apple");
  EXPECT_TRUE(edit.canPaste());
  edit.setSel(0, 0);
  edit.paste();
  EXPECT_EQ(edit.text(), " pieapple");
  emptyClipboard();
  EXPECT_FALSE(edit.canPaste());
}

TEST_F(RichEditEditMenuTest, UndoTakesBackTheLastEditAndTheTextSetIsNotOne) {
  edit.setText("ab");
  EXPECT_FALSE(edit.canUndo());
  edit.setSel(2, 2);
  test::injectKeyStroke(edit, 'C', 0, "c");
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_TRUE(edit.canUndo());
  edit.undo();
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_FALSE(edit.canUndo());
  edit.setReadOnly(true);
  edit.setSel(0, 1);
  edit.cut();
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_FALSE(edit.canUndo());
}

}  // namespace RichEditEditMenuTest_local
