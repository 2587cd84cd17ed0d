// The common tool bar control: item rectangles with hidden, wrapped, list and mixed buttons,
// clicks and check buttons, tips asked of the owner, the saved arrangement as bytes, the
// customise dialog's lists and notifications, and the size a frame asks of a docked bar.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameTestUtil.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ToolTip.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/ui/ModalHook.h"

namespace {

// The parent: records commands and notifications and answers the tool bar's questions.
class TbHost : public plat::Window {
 public:
  std::vector<std::uint32_t> commands;
  std::vector<int> codes;
  std::vector<plat::TbButton> offered;  // TBN_GETBUTTONINFO answers
  bool allowDelete = true;
  std::uint32_t leading = 0xA1B2C3D4;

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override {
    commands.push_back(id);
    return true;
  }
  bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam* result) override {
    codes.push_back(h->code);
    switch (h->code) {
      case plat::TTN_GETDISPINFO: {
        auto* info = reinterpret_cast<plat::NmTtDispInfo*>(h);
        std::snprintf(info->szText, sizeof info->szText, "tip %u", unsigned(info->hdr.idFrom));
        return true;
      }
      case plat::TBN_GETBUTTONINFO: {
        auto* nm = reinterpret_cast<plat::NmToolBar*>(h);
        if (nm->item >= offered.size()) {
          *result = 0;
          return true;
        }
        nm->tbButton = offered[nm->item];
        std::snprintf(nm->text, std::size_t(nm->textMax), "b%u", unsigned(nm->tbButton.command));
        *result = 1;
        return true;
      }
      case plat::TBN_QUERYINSERT: *result = 1; return true;
      case plat::TBN_QUERYDELETE: *result = allowDelete; return true;
      case plat::TBN_SAVE: {
        auto* nm = reinterpret_cast<plat::NmTbSaveRestore*>(h);
        if (nm->item == -1) {
          for (int i = 0; i < 4; ++i) nm->data->push_back(std::uint8_t(leading >> (8 * i)));
          nm->current = 4;
        }
        return true;
      }
      case plat::TBN_RESTORE: {
        auto* nm = reinterpret_cast<plat::NmTbSaveRestore*>(h);
        if (nm->item == -1 && nm->dataSize >= 4) {
          std::memcpy(&leading, nm->data->data(), 4);
          nm->current = 4;
        }
        return true;
      }
      default: return false;
    }
  }
};

plat::TbButton btn(std::uint32_t cmd, int image, std::uint8_t style = plat::TBSTYLE_BUTTON,
                   std::uint8_t state = plat::TBSTATE_ENABLED, std::intptr_t str = -1) {
  plat::TbButton b;
  b.command = cmd;
  b.bitmap = image;
  b.style = style;
  b.state = state;
  b.string = str;
  return b;
}

plat::TbButton sep(std::uint8_t state = 0) { return btn(0, 0, plat::TBSTYLE_SEP, state); }

class ToolBarCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = plat::Rect{0, 0, 600, 200};
    ASSERT_TRUE(host.create(p));
    ASSERT_TRUE(bar.createCtrl(host, plat::Rect{0, 0, 600, 30}, 77, plat::TBSTYLE_FLAT));
    bar.setMaxTextRows(0);
  }
  void TearDown() override {
    bar.destroy();
    host.destroy();
    frametest::settle();
  }
  TbHost host;
  plat::ToolBarCtrl bar;
};

}  // namespace

TEST_F(ToolBarCtrlTest, ItemRectanglesFollowHiddenWrapAndSeparators) {
  bar.setMargins(plat::Rect{3, 2, 0, 0});
  ASSERT_TRUE(bar.addButton(btn(10, 0)));
  ASSERT_TRUE(bar.addButton(sep()));
  ASSERT_TRUE(bar.addButton(btn(11, 1, plat::TBSTYLE_BUTTON, plat::TBSTATE_ENABLED | plat::TBSTATE_HIDDEN)));
  ASSERT_TRUE(bar.addButton(btn(12, 2, plat::TBSTYLE_BUTTON, plat::TBSTATE_ENABLED | plat::TBSTATE_WRAP)));
  ASSERT_TRUE(bar.addButton(btn(13, 3)));
  const plat::Size b = bar.buttonSize();
  EXPECT_EQ(b.cx, 24);
  EXPECT_EQ(b.cy, 22);
  EXPECT_EQ(bar.itemRect(0), (plat::Rect{3, 2, 27, 24}));
  EXPECT_EQ(bar.itemRect(1), (plat::Rect{27, 2, 35, 24}));  // a separator 8 wide
  EXPECT_TRUE(bar.itemRect(2).isEmpty());                  // hidden
  EXPECT_EQ(bar.itemRect(3), (plat::Rect{35, 2, 59, 24}));
  EXPECT_EQ(bar.itemRect(4), (plat::Rect{3, 24, 27, 46}));  // the row after the wrap
  EXPECT_EQ(bar.contentSize(), (plat::Size{59, 46}));
  EXPECT_EQ(bar.hitTestButton(plat::Point{30, 10}), 1);
  EXPECT_EQ(bar.hitTestButton(plat::Point{100, 10}), -1);

  EXPECT_TRUE(bar.deleteButton(1));
  EXPECT_EQ(bar.commandToIndex(13), 3);
  plat::TbButton got;
  ASSERT_TRUE(bar.getButton(0, &got));
  EXPECT_EQ(got, btn(10, 0));
  EXPECT_FALSE(bar.getButton(4, &got));
  EXPECT_TRUE(bar.replaceButton(0, btn(20, 5)));
  EXPECT_EQ(bar.commandToIndex(20), 0);
}

// A wrapable control starts a new row where a button would pass its width; one without the
// style keeps a single row however narrow it is.
TEST(ToolBarCtrlWrapTest, AWrapableControlWrapsAtItsWidth) {
  struct Case {
    std::uint32_t style;
    int width;
    std::vector<plat::Point> tops;  // each button's top left
  } cases[] = {
      {plat::TBSTYLE_WRAPABLE, 30, {{0, 0}, {0, 22}, {0, 44}}},
      {plat::TBSTYLE_WRAPABLE, 50, {{0, 0}, {24, 0}, {0, 22}}},
      {plat::TBSTYLE_WRAPABLE, 600, {{0, 0}, {24, 0}, {48, 0}}},
      {plat::TBSTYLE_FLAT, 30, {{0, 0}, {24, 0}, {48, 0}}},
  };
  for (const Case& c : cases) {
    plat::Window host;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = plat::Rect{0, 0, 600, 200};
    ASSERT_TRUE(host.create(p));
    plat::ToolBarCtrl bar;
    ASSERT_TRUE(bar.createCtrl(host, plat::Rect{0, 0, c.width, 100}, 77, c.style));
    bar.setMaxTextRows(0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(bar.addButton(btn(10 + std::uint32_t(i), i)));
    bar.setMargins(plat::Rect{0, 0, 0, 0});
    for (std::size_t i = 0; i < c.tops.size(); ++i) {
      const plat::Rect r = bar.itemRect(int(i));
      EXPECT_EQ((plat::Point{r.left, r.top}), c.tops[i]) << c.width << " button " << i;
    }
    bar.destroy();
    host.destroy();
  }
  frametest::settle();
}

TEST_F(ToolBarCtrlTest, LabelsShowBelowOrRightAndMixedButtonsOnlyWhenAsked) {
  const int a = bar.addString("打开");
  const int c = bar.addString("关闭文件");
  bar.addButton(btn(10, 0, plat::TBSTYLE_BUTTON, plat::TBSTATE_ENABLED, a));
  bar.addButton(btn(11, 1, plat::TBSTYLE_BUTTON, plat::TBSTATE_ENABLED, c));
  bar.addButton(btn(12, 2));
  EXPECT_EQ(bar.buttonText(0), "");  // no text rows
  bar.setMaxTextRows(1);
  EXPECT_EQ(bar.buttonText(0), "打开");
  const int below = bar.buttonSize().cy;
  EXPECT_GT(below, 22);  // room for the label below the image
  EXPECT_EQ(bar.itemRect(0).width(), bar.itemRect(2).width());

  bar.setCtrlStyle(plat::TBSTYLE_FLAT | plat::TBSTYLE_LIST);
  bar.setExtendedStyle(plat::TBSTYLE_EX_MIXEDBUTTONS);
  EXPECT_EQ(bar.buttonText(0), "");  // mixed: only with BTNS_SHOWTEXT
  bar.setStyleOf(10, plat::BTNS_SHOWTEXT | plat::TBSTYLE_AUTOSIZE);
  EXPECT_EQ(bar.buttonText(0), "打开");
  EXPECT_GT(bar.itemRect(0).width(), bar.itemRect(2).width());
  EXPECT_LT(bar.buttonSize().cy, below);  // the label is beside the image
}

TEST_F(ToolBarCtrlTest, ClicksSendCommandsAndToggleCheckButtons) {
  bar.addButton(btn(10, 0));
  bar.addButton(sep());
  bar.addButton(btn(11, 1, plat::TBSTYLE_CHECK));
  bar.addButton(btn(12, 2, plat::TBSTYLE_BUTTON, 0));  // disabled
  EXPECT_TRUE(bar.clickButton(10));
  EXPECT_TRUE(bar.clickButton(11));
  EXPECT_TRUE(bar.isButtonChecked(11));
  EXPECT_FALSE(bar.clickButton(12));
  EXPECT_FALSE(bar.clickButton(99));
  EXPECT_EQ(host.commands, (std::vector<std::uint32_t>{10, 11}));
  EXPECT_TRUE(bar.enableButton(12, true));
  EXPECT_TRUE(bar.isButtonEnabled(12));
  EXPECT_TRUE(bar.hideButton(12, true));
  EXPECT_TRUE(bar.isButtonHidden(12));
  EXPECT_EQ(bar.state(99), -1);
  EXPECT_EQ(bar.setHotItem(2), -1);
  EXPECT_EQ(bar.hotItem(), 2);
}

TEST_F(ToolBarCtrlTest, MessagesReachTheSameModel) {
  const plat::TbButton two[] = {btn(10, 0), btn(11, 1)};
  EXPECT_EQ(bar.send(plat::TB_ADDBUTTONS, 2, reinterpret_cast<plat::LParam>(two)), 1);
  EXPECT_EQ(bar.send(plat::TB_BUTTONCOUNT), 2);
  plat::TbButton got;
  EXPECT_EQ(bar.send(plat::TB_GETBUTTON, 1, reinterpret_cast<plat::LParam>(&got)), 1);
  EXPECT_EQ(got.command, 11u);
  EXPECT_EQ(bar.send(plat::TB_GETBUTTON, 2, reinterpret_cast<plat::LParam>(&got)), 0);
  plat::Rect r;
  EXPECT_EQ(bar.send(plat::TB_GETRECT, 11, reinterpret_cast<plat::LParam>(&r)), 1);
  EXPECT_EQ(r, bar.itemRect(1));
  EXPECT_EQ(bar.send(plat::TB_GETITEMRECT, 5, reinterpret_cast<plat::LParam>(&r)), 0);
  bar.send(plat::TB_HIDEBUTTON, 10, 1);
  EXPECT_TRUE(bar.isButtonHidden(10));
  bar.send(plat::TB_SETBITMAPSIZE, 0, plat::makeLParam(24, 24));
  EXPECT_EQ(bar.bitmapSize(), (plat::Size{24, 24}));
  bar.send(plat::TB_SETMAXTEXTROWS, 2);
  EXPECT_EQ(bar.maxTextRows(), 2);
  EXPECT_EQ(bar.send(plat::TB_ADDSTRING, 0, reinterpret_cast<plat::LParam>("标签")), 0);
  bar.send(plat::TB_SETSTYLE, 0, plat::TBSTYLE_LIST);
  EXPECT_EQ(std::uint32_t(bar.send(plat::TB_GETSTYLE)), plat::TBSTYLE_LIST);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(bar.send(plat::TB_SAVERESTORE, 1, reinterpret_cast<plat::LParam>(&bytes)), 1);
  EXPECT_EQ(bytes.size(), 4 + 2 * plat::kTbButtonRecordBytes);
  bar.send(plat::TB_DELETEBUTTON, 0);
  EXPECT_EQ(bar.send(plat::TB_SAVERESTORE, 0, reinterpret_cast<plat::LParam>(&bytes)), 1);
  EXPECT_EQ(bar.buttonCount(), 2);
}

TEST_F(ToolBarCtrlTest, TipsAreAskedOfTheOwner) {
  bar.addButton(btn(10, 0));
  EXPECT_EQ(bar.tipText(10), "tip 10");
}

TEST_F(ToolBarCtrlTest, SavedArrangementKeepsTheOwnersBytesAndRejectsCutStreams) {
  bar.addButton(btn(10, 3, plat::TBSTYLE_CHECK, plat::TBSTATE_ENABLED | plat::TBSTATE_CHECKED, 0));
  bar.addButton(sep());
  const std::vector<std::uint8_t> bytes = bar.saveState();
  ASSERT_EQ(bytes.size(), 4 + 2 * plat::kTbButtonRecordBytes);
  EXPECT_EQ(bytes[0], 0xD4);
  EXPECT_EQ(bytes[4], 3);   // the first record's bitmap
  EXPECT_EQ(bytes[8], 10);  // its command
  EXPECT_EQ(bytes[12], plat::TBSTATE_ENABLED | plat::TBSTATE_CHECKED);

  bar.deleteButton(0);
  host.leading = 0;
  ASSERT_TRUE(bar.restoreState(bytes));
  EXPECT_EQ(host.leading, 0xA1B2C3D4u);
  ASSERT_EQ(bar.buttonCount(), 2);
  EXPECT_TRUE(bar.isButtonChecked(10));

  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 2);
  EXPECT_TRUE(bar.restoreState(cut) == false || bar.buttonCount() == 0);
}

TEST_F(ToolBarCtrlTest, CustomiseDialogListsTheOwnersButtonsAndAsksBeforeChanges) {
  bar.addButton(btn(10, 0));
  bar.addButton(btn(11, 1));
  host.offered = {btn(10, 0), btn(11, 1), btn(12, 2)};
  int availableCount = -1, currentCount = -1;
  plat::pushModalAnswer([&](const plat::ModalRequest&) {
    const plat::TbCustomizeDialog* d = bar.customizeDialog();
    if (!d) return 2;
    availableCount = d->available->getCount();
    currentCount = d->current->getCount();
    bar.customizeAdd(1, 0);  // the button 12 before the first
    EXPECT_TRUE(bar.customizeMove(0, 2));   // and to the end again
    EXPECT_TRUE(bar.customizeMove(2, 0));   // and back
    EXPECT_FALSE(bar.customizeMove(0, 3));  // past the last
    host.allowDelete = false;
    bar.customizeRemove(0);  // refused
    return 2;
  });
  EXPECT_EQ(bar.customize(), 2);
  EXPECT_EQ(availableCount, 2);  // the separator and button 12
  EXPECT_EQ(currentCount, 2);
  EXPECT_EQ(bar.commandToIndex(12), 0);
  EXPECT_EQ(bar.buttonCount(), 3);
  const std::vector<int> want = {plat::TBN_BEGINADJUST, plat::TBN_INITCUSTOMIZE};
  ASSERT_GE(host.codes.size(), 2u);
  EXPECT_EQ(host.codes[0], want[0]);
  EXPECT_EQ(host.codes[1], want[1]);
  EXPECT_EQ(host.codes.back(), plat::TBN_ENDADJUST);
  EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), plat::TBN_TOOLBARCHANGE), host.codes.end());
  EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), plat::TBN_QUERYDELETE), host.codes.end());
  EXPECT_EQ(bar.customizeDialog(), nullptr);
}

namespace {
class SizedBar : public plat::ToolBarCtrl {
 public:
  std::uint32_t askedMode = 0;
  plat::Size calcDynamicLayout(int, std::uint32_t mode) override {
    askedMode = mode;
    return plat::Size{300, 37};
  }
};
}  // namespace

TEST(ToolBarCtrlFrameTest, TheFrameAsksADockedBarForItsSize) {
  plat::FrameWindow frame;
  plat::CreateParams p;
  p.style = plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE;
  p.rect = plat::Rect{0, 0, 640, 480};
  ASSERT_TRUE(frame.createFrame(p));
  SizedBar bar;
  ASSERT_TRUE(bar.createBar(frame, plat::CBRS_TOP, 0xE801));
  frame.recalcLayout();
  EXPECT_EQ(bar.askedMode, plat::LM_HORZ | plat::LM_HORZDOCK);
  EXPECT_EQ(bar.barSize(), (plat::Size{300, 37}));
  bar.destroy();
  frame.destroy();
  frametest::settle();
}

namespace {
class UpdatingFrame : public plat::FrameWindow {
 protected:
  bool onUpdateCommand(plat::CmdUi& ui) override {
    if (ui.id() == 201) ui.enable(false);
    if (ui.id() == 202) ui.setCheck(1);
    return ui.id() == 201 || ui.id() == 202;
  }
};
}  // namespace

TEST(ToolBarCtrlFrameTest, IdleUpdatesTakeTheButtonsStateFromTheFrame) {
  UpdatingFrame frame;
  plat::CreateParams p;
  p.style = plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE;
  p.rect = plat::Rect{0, 0, 640, 480};
  ASSERT_TRUE(frame.createFrame(p));
  plat::ToolBarCtrl bar;
  ASSERT_TRUE(bar.createBar(frame, plat::CBRS_TOP, 0xE802));
  bar.addButton(btn(201, 0));
  bar.addButton(btn(202, 1, plat::TBSTYLE_CHECK));
  bar.addButton(btn(203, 2));
  plat::runIdleCommandUpdates();
  EXPECT_FALSE(bar.isButtonEnabled(201));
  EXPECT_TRUE(bar.isButtonChecked(202));
  EXPECT_FALSE(bar.isButtonEnabled(203));  // no handler anywhere on the route
  bar.destroy();
  frame.destroy();
  frametest::settle();
}
