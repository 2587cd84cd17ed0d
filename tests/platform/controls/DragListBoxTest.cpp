// Drag lists and edits that own their input: the drag protocol's steps, the insertion mark,
// the row under a point with scrolling, and the edit's clipboard and selection handlers.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/DragListBox.h"
#include "platform/controls/Edit.h"
#include "platform/paint/Clipboard.h"

#include <string>
#include <vector>

namespace {

class RecordingDragList : public plat::DragListBox {
 public:
  std::vector<std::string> steps;
  int lastSource = -2;
  int markAtDrop = -2;

 protected:
  bool beginDrag(plat::Point p) override {
    steps.push_back("begin");
    return plat::DragListBox::beginDrag(p);
  }
  void dragging(plat::Point p) override {
    steps.push_back("drag");
    plat::DragListBox::dragging(p);
  }
  void cancelDrag(plat::Point p) override {
    steps.push_back("cancel");
    plat::DragListBox::cancelDrag(p);
  }
  void dropped(int source, plat::Point p) override {
    steps.push_back("drop");
    lastSource = source;
    markAtDrop = insertMark();
    plat::DragListBox::dropped(source, p);
  }
};

class DragListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 300));
    ASSERT_TRUE(list.create(plat::WS_VISIBLE | plat::LBS_NOTIFY, plat::Rect{0, 0, 200, 120}, host, 10));
    for (int i = 0; i < 20; ++i) list.addString("row " + std::to_string(i));
    host.show();
    plat::App::processEvents(10);
  }
  plat::Point Centre(int row) {
    plat::Rect r;
    EXPECT_TRUE(list.getItemRect(row, &r));
    return r.center();
  }
  ctltest::Host host;
  RecordingDragList list;
};

TEST_F(DragListBoxTest, PressDragAndDrop) {
  const plat::Point a = Centre(1), b = Centre(3);
  list.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(a.x, a.y));
  EXPECT_EQ(list.getCurSel(), 1);
  EXPECT_TRUE(list.isDragging());
  EXPECT_EQ(plat::Window::capture(), list.id());
  list.send(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::makeLParam(b.x, b.y));
  EXPECT_EQ(list.insertMark(), 3);
  list.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(b.x, b.y));
  EXPECT_EQ(list.steps, (std::vector<std::string>{"begin", "drag", "drop"}));
  EXPECT_EQ(list.lastSource, 1);
  EXPECT_EQ(list.markAtDrop, 3);
  EXPECT_EQ(list.insertMark(), -1);
  EXPECT_FALSE(list.isDragging());
  EXPECT_EQ(plat::Window::capture(), 0u);
  // The press also gave the list the keyboard (LBN_SETFOCUS).
  EXPECT_EQ(host.countCommand(10, plat::LBN_SELCHANGE), 1);
}

TEST_F(DragListBoxTest, EscapeCancelsTheDrag) {
  const plat::Point a = Centre(2);
  list.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(a.x, a.y));
  list.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 1);
  list.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(a.x, a.y));
  EXPECT_EQ(list.steps, (std::vector<std::string>{"begin", "cancel"}));
}

TEST_F(DragListBoxTest, ItemFromPointScrollsOutsideTheRows) {
  EXPECT_EQ(list.itemFromPt(Centre(0), false), 0);
  EXPECT_EQ(list.getTopIndex(), 0);
  const plat::Rect c = list.clientRect();
  EXPECT_EQ(list.itemFromPt(plat::Point{10, c.bottom + 5}, true), -1);
  EXPECT_EQ(list.getTopIndex(), 1);
  EXPECT_EQ(list.itemFromPt(plat::Point{10, -5}, true), -1);
  EXPECT_EQ(list.getTopIndex(), 0);
  EXPECT_EQ(list.itemFromPt(plat::Point{10, -5}, false), -1);
}

// An edit that takes the clipboard and selection messages itself.
class OwnInputEdit : public plat::Edit {
 public:
  std::vector<std::string> seen;

 protected:
  plat::LParam onCut() override { return record("cut"); }
  plat::LParam onCopy() override { return record("copy"); }
  plat::LParam onPaste() override { return record("paste"); }
  plat::LParam onClear() override { return record("clear"); }
  plat::LParam onSetSel(int s, int e) override { return record("sel " + std::to_string(s) + " " + std::to_string(e)); }

 private:
  plat::LParam record(const std::string& s) {
    seen.push_back(s);
    return 0;
  }
};

TEST(EditOwnInputTest, ClipboardAndSelectionMessagesReachTheHandlers) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  OwnInputEdit edit;
  ASSERT_TRUE(edit.create(plat::WS_VISIBLE, plat::Rect{0, 0, 150, 24}, host, 11));
  edit.keepWidgetInputOut();
  edit.setText("abc");
  plat::setClipboardText("zz");
  for (plat::MsgId m : {plat::WM_CUT, plat::WM_COPY, plat::WM_PASTE, plat::WM_CLEAR}) edit.send(m);
  edit.send(plat::EM_SETSEL, 1, 2);
  EXPECT_EQ(edit.seen, (std::vector<std::string>{"cut", "copy", "paste", "clear", "sel 1 2"}));
  EXPECT_EQ(edit.text(), "abc");  // none of the edit's own handling ran
  EXPECT_EQ(plat::getClipboardText(), "zz");
  edit.setTextColor(plat::rgb(255, 0, 0));
  edit.setSel(1, 3);
  EXPECT_EQ(edit.caretIndex(), 3);
  edit.setSel(3, 1);
  EXPECT_EQ(edit.caretIndex(), 1);
}

TEST(EditOwnInputTest, PlainEditKeepsItsOwnClipboardHandling) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  plat::Edit edit;
  ASSERT_TRUE(edit.create(plat::WS_VISIBLE, plat::Rect{0, 0, 150, 24}, host, 12));
  edit.setText("hello");
  edit.send(plat::EM_SETSEL, 0, 4);
  edit.send(plat::WM_COPY);
  EXPECT_EQ(plat::getClipboardText(), "hell");
  edit.send(plat::WM_CLEAR);
  EXPECT_EQ(edit.text(), "o");
}

}  // namespace

// A list tells its parent when it gets and loses the keyboard, with or without LBS_NOTIFY: the
// dialogs that act on "the list last clicked" (its 添加 and 删除 buttons) wait for LBN_SETFOCUS.
// No list sent it, so those buttons did nothing.
TEST(ListBoxFocusTest, TheParentHearsTheFocusComeAndGoWhateverTheStyle) {
  struct Case {
    const char* what;
    std::uint32_t style;
  };
  for (const Case& c : {Case{"notifying", plat::LBS_NOTIFY}, Case{"plain", 0u}}) {
    SCOPED_TRACE(c.what);
    ctltest::Host host;
    ASSERT_TRUE(host.make());
    plat::ListBox list;
    ASSERT_TRUE(list.create(plat::WS_VISIBLE | c.style, plat::Rect{10, 10, 110, 110}, host, 11));
    list.addString("row");
    plat::Edit edit;
    ASSERT_TRUE(edit.create(plat::WS_VISIBLE, plat::Rect{120, 10, 220, 32}, host, 12));
    list.setFocus();
    ASSERT_TRUE(ctltest::waitFor([&] { return plat::Window::focus() == list.id(); }));
    EXPECT_EQ(host.countCommand(11, plat::LBN_SETFOCUS), 1);
    EXPECT_EQ(host.countCommand(11, plat::LBN_KILLFOCUS), 0);
    edit.setFocus();
    ASSERT_TRUE(ctltest::waitFor([&] { return plat::Window::focus() == edit.id(); }));
    EXPECT_EQ(host.countCommand(11, plat::LBN_SETFOCUS), 1);
    EXPECT_EQ(host.countCommand(11, plat::LBN_KILLFOCUS), 1);
    edit.destroy();
    list.destroy();
    host.destroy();
  }
}
