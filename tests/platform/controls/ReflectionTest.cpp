// Reflected notifications and owner-draw messages, the pushed state of buttons, and bound
// controls that insist on their styles before the template makes them.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/ScrollBar.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

namespace {

using namespace plat;

// A self-drawn button: paints its own face from WM_DRAWITEM and keeps its clicks when asked.
class SelfDrawn : public Button {
 public:
  int draws = 0;
  int commands = 0;
  bool keepClicks = false;
  void adjustCreateStyle(std::uint32_t& style, std::uint32_t&) override {
    style = (style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }

 protected:
  bool onReflect(MsgId msg, WParam, LParam l, LParam* result) override {
    if (msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DrawItemStruct*>(l);
      ++draws;
      dis->dc->fillSolidRect(dis->rcItem, rgb(0, 0, 255));
      *result = 1;
      return true;
    }
    if (msg == WM_COMMAND) {
      ++commands;
      return keepClicks;
    }
    return false;
  }
};

class Parent : public ctltest::Host {
 public:
  int drawItems = 0;

 protected:
  LParam windowProc(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_DRAWITEM) ++drawItems;
    return Host::windowProc(msg, w, l);
  }
};

TEST(Reflection, OwnerDrawReachesTheControlFirstAndTheParentNever) {
  Parent host;
  ASSERT_TRUE(host.make());
  SelfDrawn b;
  ASSERT_TRUE(b.create("x", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 60, 30}, host, 7));
  EXPECT_EQ(b.buttonType(), std::uint32_t(BS_OWNERDRAW));
  const QImage img = test::renderWindow(host);
  EXPECT_GT(b.draws, 0);
  EXPECT_EQ(host.drawItems, 0);
  EXPECT_EQ(img.pixel(30, 20) & 0xFFFFFF, 0x0000FFu);
}

TEST(Reflection, AConsumedCommandStaysWithTheControlAnUnusedOneGoesOn) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  SelfDrawn b;
  ASSERT_TRUE(b.create("x", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 60, 30}, host, 7));
  b.click();
  EXPECT_EQ(b.commands, 1);
  EXPECT_EQ(host.countCommand(7, BN_CLICKED), 1);
  b.keepClicks = true;
  b.click();
  EXPECT_EQ(b.commands, 2);
  EXPECT_EQ(host.countCommand(7, BN_CLICKED), 1);
}

// A scroll bar that keeps its own scroll notifications.
class OwnScroll : public ScrollBar {
 public:
  int seen = 0;

 protected:
  bool onReflect(MsgId msg, WParam, LParam, LParam*) override {
    if (msg != WM_VSCROLL) return false;
    ++seen;
    return true;
  }
};

class ScrollHost : public ctltest::Host {
 public:
  int scrolls = 0;

 protected:
  LParam windowProc(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_VSCROLL) ++scrolls;
    return Host::windowProc(msg, w, l);
  }
};

TEST(Reflection, ScrollNotificationsAreOfferedToTheBarFirst) {
  ScrollHost host;
  ASSERT_TRUE(host.make());
  OwnScroll bar;
  ASSERT_TRUE(bar.create(SBS_VERT | WS_VISIBLE, Rect{0, 0, 16, 100}, host, 9));
  bar.setScrollRange(0, 10);
  test::resetInjectedState();
  test::injectMouse(bar, WM_LBUTTONDOWN, {8, 95});
  test::injectMouse(bar, WM_LBUTTONUP, {8, 95});
  EXPECT_GT(bar.seen, 0);
  EXPECT_EQ(host.scrolls, 0);
}

TEST(ButtonState, SetStateShowsPushedWithoutAClickAndGetStateTellsIt) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  Button b;
  ASSERT_TRUE(b.create("按钮", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 80, 34}, host, 5));
  EXPECT_EQ(b.send(BM_GETSTATE) & BST_PUSHED, 0);
  b.send(BM_SETSTATE, 1);
  EXPECT_EQ(b.send(BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  EXPECT_EQ(b.drawState() & ODS_SELECTED, ODS_SELECTED);
  b.send(BM_SETSTATE, 0);
  EXPECT_EQ(b.send(BM_GETSTATE) & BST_PUSHED, 0);
  EXPECT_EQ(host.countCommand(5, BN_CLICKED), 0);
  Button check;
  ASSERT_TRUE(check.create("选", BS_AUTOCHECKBOX | WS_VISIBLE, Rect{10, 40, 80, 60}, host, 6));
  check.setCheck(BST_CHECKED);
  EXPECT_EQ(check.send(BM_GETSTATE) & 3, BST_CHECKED);
}

TEST(BoundControl, ItsStylesAreSetBeforeTheTemplateMakesIt) {
  DialogTemplate t;
  t.id = 301;
  t.caption = "绑定";
  t.rect = {0, 0, 120, 60};
  t.defPushButton("确定", IDOK, {10, 10, 50, 14}).pushButton("自绘", 1010, {10, 30, 50, 14});
  Dialog dlg(t);
  SelfDrawn own;
  dlg.bindControl(1010, own);
  ASSERT_TRUE(dlg.createModeless());
  EXPECT_EQ(dlg.item(1010), &own);
  EXPECT_EQ(own.buttonType(), std::uint32_t(BS_OWNERDRAW));
  EXPECT_EQ(own.style() & BS_TYPEMASK, std::uint32_t(BS_OWNERDRAW));
  test::renderWindow(dlg);
  EXPECT_GT(own.draws, 0);
  auto* ok = dlg.itemAs<Button>(IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->buttonType(), std::uint32_t(BS_DEFPUSHBUTTON));
  dlg.destroy();
}

// A report list that draws its own rows: each row arrives whole, by reflection.
class RowDrawn : public ListView {
 public:
  std::vector<std::uint32_t> rows;
  std::vector<Rect> rects;

 protected:
  bool onReflect(MsgId msg, WParam, LParam l, LParam* result) override {
    if (msg != WM_DRAWITEM) return false;
    auto* dis = reinterpret_cast<DrawItemStruct*>(l);
    if (dis->ctlType != ODT_LISTVIEW) return false;
    rows.push_back(dis->itemId);
    rects.push_back(dis->rcItem);
    dis->dc->fillSolidRect(dis->rcItem, dis->itemId == 1 ? rgb(255, 0, 0) : rgb(0, 0, 255));
    *result = 1;
    return true;
  }
};

TEST(Reflection, OwnerDrawnListRowsAreDrawnWholeByTheList) {
  Parent host;
  ASSERT_TRUE(host.make());
  RowDrawn list;
  ASSERT_TRUE(list.create(LVS_REPORT | LVS_OWNERDRAWFIXED | WS_VISIBLE, Rect{10, 10, 300, 200}, host, 9, 0));
  list.insertColumn(0, "a", LVCFMT_LEFT, 80);
  list.insertColumn(1, "b", LVCFMT_LEFT, 80);
  for (int i = 0; i < 3; ++i) {
    list.insertItem(i, "row " + std::to_string(i));
    list.setItemText(i, 1, "x");
  }
  QImage img = plat::test::renderWindow(host);
  ASSERT_GE(list.rows.size(), 3u);
  EXPECT_EQ(host.drawItems, 0);
  Rect r1;
  ASSERT_TRUE(list.getItemRect(1, &r1));
  // One call per row (not per cell), over both columns, in the list's client coordinates.
  for (std::size_t k = 0; k < list.rows.size(); ++k)
    if (list.rows[k] == 1) {
      EXPECT_EQ(list.rects[k].top, r1.top);
      EXPECT_GE(list.rects[k].width(), 160);
    }
  const Point inRow1 = list.clientToScreen(Point{120, (r1.top + r1.bottom) / 2});
  const Point origin = host.clientToScreen(Point{0, 0});
  EXPECT_EQ(img.pixelColor(inRow1.x - origin.x, inRow1.y - origin.y), QColor(255, 0, 0));
  // Without the style the list paints its cells itself.
  RowDrawn plain;
  ASSERT_TRUE(plain.create(LVS_REPORT | WS_VISIBLE, Rect{10, 210, 300, 290}, host, 10, 0));
  plain.insertColumn(0, "a", LVCFMT_LEFT, 80);
  plain.insertItem(0, "r");
  plat::test::renderWindow(host);
  EXPECT_TRUE(plain.rows.empty());
}

TEST(ControlFrame, AFrameColourDrawsOverTheControlsEdge) {
  Parent host;
  ASSERT_TRUE(host.make());
  Button b;
  ASSERT_TRUE(b.create("x", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 90, 40}, host, 7));
  b.setFrameColor(rgb(255, 0, 0));
  EXPECT_EQ(b.frameColor(), rgb(255, 0, 0));
  QImage img = plat::test::renderWindow(host);
  const Point o = b.clientToScreen(Point{0, 0});
  const Point h = host.clientToScreen(Point{0, 0});
  EXPECT_EQ(img.pixelColor(o.x - h.x, o.y - h.y + 15), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(o.x - h.x + 79, o.y - h.y + 15), QColor(255, 0, 0));
  EXPECT_NE(img.pixelColor(o.x - h.x + 40, o.y - h.y + 15), QColor(255, 0, 0));  // inside: the button
  b.setFrameColor(kNoColor);
  img = plat::test::renderWindow(host);
  EXPECT_NE(img.pixelColor(o.x - h.x, o.y - h.y + 15), QColor(255, 0, 0));
}

}  // namespace
