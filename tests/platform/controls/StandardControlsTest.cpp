// The standard controls: the calls the system's code makes and the notifications the parent hears.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QAbstractScrollArea>
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ControlsTestUtil.h"
#include "platform/controls/AnimateCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/RichEdit.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/ToolTip.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.make(500, 400)); }
  void TearDown() override { host.destroy(); }
  ctltest::Host host;
};

TEST_F(ControlsTest, RadioGroupsAndCheckBoxesFollowTheirStyles) {
  Button r1, r2, r3, other, check, manual;
  ASSERT_TRUE(r1.create("日", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, Rect{0, 0, 60, 20}, host, 10));
  ASSERT_TRUE(r2.create("周", BS_AUTORADIOBUTTON | WS_VISIBLE, Rect{0, 20, 60, 40}, host, 11));
  ASSERT_TRUE(r3.create("月", BS_AUTORADIOBUTTON | WS_VISIBLE, Rect{0, 40, 60, 60}, host, 12));
  ASSERT_TRUE(other.create("另一组", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, Rect{0, 60, 60, 80}, host, 13));
  ASSERT_TRUE(check.create("网格", BS_AUTOCHECKBOX | WS_VISIBLE, Rect{80, 0, 160, 20}, host, 14));
  ASSERT_TRUE(manual.create("手动", BS_CHECKBOX | WS_VISIBLE, Rect{80, 20, 160, 40}, host, 15));
  other.setCheck(BST_CHECKED);
  r1.click();
  r3.click();
  EXPECT_EQ(r1.getCheck(), BST_UNCHECKED);
  EXPECT_EQ(r3.getCheck(), BST_CHECKED);
  EXPECT_EQ(other.getCheck(), BST_CHECKED);  // another group
  check.click();
  EXPECT_EQ(check.getCheck(), BST_CHECKED);
  check.click();
  EXPECT_EQ(check.getCheck(), BST_UNCHECKED);
  manual.click();  // a plain check box only notifies
  EXPECT_EQ(manual.getCheck(), BST_UNCHECKED);
  EXPECT_EQ(host.countCommand(15, BN_CLICKED), 1);
  EXPECT_EQ(host.countCommand(12, BN_CLICKED), 1);
  // A real click on the widget goes the same way.
  test::injectMouse(r2, WM_LBUTTONDOWN, Point{5, 5});
  test::injectMouse(r2, WM_LBUTTONUP, Point{5, 5});
  EXPECT_EQ(r2.getCheck(), BST_CHECKED);
  EXPECT_EQ(r3.getCheck(), BST_UNCHECKED);
  r2.enable(false);
  r2.click();
  EXPECT_EQ(host.countCommand(11, BN_CLICKED), 1);
}

TEST_F(ControlsTest, OwnerDrawnButtonAndListAskTheParentToDraw) {
  std::vector<DrawItemStruct> draws;
  host.onMessageFn = [&](MsgId m, WParam, LParam l) -> LParam {
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DrawItemStruct*>(l);
      dis->dc->fillSolidRect(dis->rcItem, rgb(255, 0, 0));
      draws.push_back(*dis);
      return 1;
    }
    if (m == WM_MEASUREITEM) {
      reinterpret_cast<MeasureItemStruct*>(l)->itemHeight = 22;
      return 1;
    }
    return 0;
  };
  Button b;
  ASSERT_TRUE(b.create("", BS_OWNERDRAW | WS_VISIBLE, Rect{10, 10, 90, 40}, host, 20));
  ListBox lb;
  ASSERT_TRUE(lb.create(LBS_OWNERDRAWFIXED | WS_VISIBLE, Rect{100, 10, 250, 150}, host, 21));
  lb.addString("a");
  lb.addString("b");
  lb.setItemData(1, 77);
  App::processEvents(10);  // the list lays its items out after the event loop runs
  QImage img = test::renderWindow(host);
  bool button = false, item1 = false;
  for (auto& d : draws) {
    if (d.ctlType == ODT_BUTTON && d.ctlId == 20) button = true;
    if (d.ctlType == ODT_LISTBOX && d.itemId == 1 && d.itemData == 77) item1 = true;
  }
  EXPECT_TRUE(button);
  EXPECT_TRUE(item1);
  EXPECT_EQ(img.pixel(50, 25), qRgb(255, 0, 0));
  Rect r;
  ASSERT_TRUE(lb.getItemRect(1, &r));
  EXPECT_EQ(r.height(), 22);
}

TEST_F(ControlsTest, AVariableListGivesEachItemItsOwnHeight) {
  ListBox lb;
  ASSERT_TRUE(lb.create(LBS_OWNERDRAWVARIABLE | WS_VISIBLE, Rect{100, 10, 250, 300}, host, 22));
  for (const char* s : {"a", "b", "c"}) lb.addString(s);
  lb.setItemHeight(18);
  EXPECT_TRUE(lb.setItemHeight(1, 47));
  EXPECT_FALSE(lb.setItemHeight(3, 10));  // past the items
  EXPECT_FALSE(lb.setItemHeight(-1, 10));
  App::processEvents(10);
  Rect r0, r1, r2;
  ASSERT_TRUE(lb.getItemRect(0, &r0));
  ASSERT_TRUE(lb.getItemRect(1, &r1));
  ASSERT_TRUE(lb.getItemRect(2, &r2));
  EXPECT_EQ(r0.height(), 18);
  EXPECT_EQ(r1.height(), 47);
  EXPECT_EQ(lb.getItemHeight(1), 47);
  EXPECT_EQ(r2.top, r1.bottom);  // the next item starts below the taller one
  EXPECT_EQ(lb.getItemHeight(5), LB_ERR);
  // 0: the common height again.
  lb.setItemHeight(1, 0);
  App::processEvents(10);
  EXPECT_EQ(lb.getItemHeight(1), 18);
}

// An owner-drawn list without a horizontal scroll bar hands its owner rows as wide as the list,
// however long their strings: the owner wraps its text in the width that is shown.
TEST_F(ControlsTest, AnOwnerDrawnListsRowsAreAsWideAsTheList) {
  std::vector<int> widths;
  host.onMessageFn = [&](MsgId m, WParam, LParam l) -> LParam {
    if (m != WM_DRAWITEM) return 0;
    widths.push_back(reinterpret_cast<DrawItemStruct*>(l)->rcItem.width());
    return 1;
  };
  for (const std::uint32_t kind : {LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE}) {
    SCOPED_TRACE(kind);
    ListBox lb;
    ASSERT_TRUE(lb.create(kind | WS_VISIBLE | WS_VSCROLL, Rect{100, 10, 250, 150}, host, 23));
    lb.addString("short");
    lb.addString(std::string(200, 'W'));
    widths.clear();
    App::processEvents(10);
    test::renderWindow(host);
    ASSERT_FALSE(widths.empty());
    const int shown = lb.windowRect().width();
    for (const int w : widths) {
      EXPECT_GE(w, lb.clientRect().width());
      EXPECT_LE(w, shown);
    }
    Rect r;
    ASSERT_TRUE(lb.getItemRect(1, &r));
    EXPECT_LE(r.width(), shown);
  }
}

TEST_F(ControlsTest, ARoutedListHearsTheMouseOnItsRowsAndSetsItsCursor) {
  struct Routed : ListBox {
    std::vector<MsgId> heard;
    std::vector<Point> at;
    int cursorRounds = 0;
    void onMouseMove(std::uint32_t, Point p) override { heard.push_back(WM_MOUSEMOVE), at.push_back(p); }
    void onLButtonDown(std::uint32_t, Point p) override { heard.push_back(WM_LBUTTONDOWN), at.push_back(p); }
    void onLButtonUp(std::uint32_t, Point p) override { heard.push_back(WM_LBUTTONUP), at.push_back(p); }
    bool onSetCursor(WindowId, int, MsgId) override {
      ++cursorRounds;
      return true;
    }
  };
  Routed lb;
  ASSERT_TRUE(lb.create(LBS_OWNERDRAWVARIABLE | WS_VISIBLE, Rect{100, 10, 250, 300}, host, 23));
  for (const char* s : {"a", "b"}) lb.addString(s);
  lb.routeMouse(true);
  App::processEvents(10);
  Rect r1;
  ASSERT_TRUE(lb.getItemRect(1, &r1));
  const Point p{r1.left + 5, r1.top + 3};
  // What the user does lands on the list's viewport.
  QWidget* vp = static_cast<QAbstractScrollArea*>(lb.widget())->viewport();
  const QPointF local = vp->mapFrom(lb.widget(), QPointF(p.x, p.y));
  auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent ev(type, local, vp->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &ev);
  };
  send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(lb.heard, (std::vector<MsgId>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(lb.at[0], p);  // in the list's own coordinates
  EXPECT_EQ(lb.cursorRounds, 1);
  EXPECT_EQ(lb.getCurSel(), 1);  // the list still selects
  // Off again: nothing more is heard.
  lb.routeMouse(false);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(lb.heard.size(), 3u);
}

TEST_F(ControlsTest, AnOwnerDrawnListComboAsksItsParentToDrawTheChosenItemInItsField) {
  std::vector<DrawItemStruct> draws;
  host.onMessageFn = [&](MsgId m, WParam, LParam l) -> LParam {
    if (m != WM_DRAWITEM) return 0;
    auto* dis = reinterpret_cast<DrawItemStruct*>(l);
    if (dis->itemState & ODS_COMBOBOXEDIT) dis->dc->fillSolidRect(dis->rcItem, rgb(0, 0, 255));
    draws.push_back(*dis);
    return 1;
  };
  ComboBox combo;
  ASSERT_TRUE(combo.create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VISIBLE, Rect{10, 10, 130, 200}, host, 33));
  for (int i = 0; i < 3; ++i) combo.setItemData(combo.addString(""), std::uintptr_t(70 + i));
  const Rect field = combo.rectInParent();
  const auto fieldDraws = [&] {
    return std::count_if(draws.begin(), draws.end(), [](const DrawItemStruct& d) {
      return (d.itemState & ODS_COMBOBOXEDIT) != 0;
    });
  };
  // Nothing chosen: the field stays blank and the owner is not asked.
  QImage img = test::renderWindow(host);
  EXPECT_EQ(fieldDraws(), 0);
  EXPECT_NE(img.pixel(field.left + 8, field.top + field.height() / 2), qRgb(0, 0, 255));
  combo.setCurSel(2);
  img = test::renderWindow(host);
  ASSERT_GT(fieldDraws(), 0);
  const auto last = std::find_if(draws.rbegin(), draws.rend(), [](const DrawItemStruct& d) {
    return (d.itemState & ODS_COMBOBOXEDIT) != 0;
  });
  EXPECT_EQ(last->ctlType, ODT_COMBOBOX);
  EXPECT_EQ(last->ctlId, 33u);
  EXPECT_EQ(last->itemId, 2u);
  EXPECT_EQ(last->itemData, 72u);
  EXPECT_EQ(img.pixel(field.left + 8, field.top + field.height() / 2), qRgb(0, 0, 255));
  // A combo with text of its own still shows its text, not the owner's drawing.
  ComboBox plain;
  ASSERT_TRUE(plain.create(CBS_DROPDOWNLIST | WS_VISIBLE, Rect{10, 60, 130, 200}, host, 34));
  plain.addString("上海");
  plain.setCurSel(0);
  draws.clear();
  test::renderWindow(host);
  for (const DrawItemStruct& d : draws) EXPECT_NE(d.ctlId, 34u);
  EXPECT_EQ(plain.text(), "上海");
}

TEST_F(ControlsTest, AComboBoxListOpensAtLeastAsWideAsAsked) {
  ComboBox narrow;
  ASSERT_TRUE(narrow.create(CBS_DROPDOWNLIST | WS_VISIBLE, Rect{0, 0, 20, 200}, host, 32));
  EXPECT_EQ(narrow.getDroppedWidth(), narrow.rectInParent().width());
  narrow.setDroppedWidth(90);
  EXPECT_EQ(narrow.getDroppedWidth(), 90);
  // Never narrower than the field itself.
  narrow.setDroppedWidth(5);
  EXPECT_EQ(narrow.getDroppedWidth(), narrow.rectInParent().width());
}

TEST_F(ControlsTest, ComboBoxEditPartSelectionAndNotifications) {
  ComboBox drop, list;
  ASSERT_TRUE(drop.create(CBS_DROPDOWN | WS_VISIBLE, Rect{0, 0, 150, 200}, host, 30));
  ASSERT_TRUE(list.create(CBS_DROPDOWNLIST | CBS_SORT | WS_VISIBLE, Rect{0, 40, 150, 240}, host, 31));
  EXPECT_LT(drop.rectInParent().height(), 200);  // the field, not the dropped list
  for (const char* s : {"深圳", "上海", "北京"}) list.addString(s);
  EXPECT_EQ(list.getCount(), 3);
  list.setItemData(list.findStringExact(-1, "上海"), 5);
  EXPECT_EQ(list.getCurSel(), CB_ERR);
  list.setCurSel(1);
  EXPECT_EQ(host.countCommand(31, CBN_SELCHANGE), 0);  // setCurSel does not notify
  list.chooseItem(2);
  EXPECT_EQ(host.countCommand(31, CBN_SELCHANGE), 1);
  EXPECT_EQ(list.text(), list.getLBText(2));
  EXPECT_EQ(list.getItemData(list.findStringExact(-1, "上海")), 5u);
  EXPECT_EQ(list.deleteString(7), CB_ERR);

  drop.addString("600000");
  drop.addString("600519");
  drop.setText("6005");
  EXPECT_EQ(drop.text(), "6005");
  EXPECT_EQ(drop.getCurSel(), CB_ERR);
  EXPECT_EQ(drop.selectString(-1, "6005"), 1);
  EXPECT_EQ(drop.text(), "600519");
  drop.setCurSel(-1);
  EXPECT_EQ(drop.text(), "");
}

TEST_F(ControlsTest, EditSelectionLimitAndMultiLine) {
  Edit e, m, pw;
  ASSERT_TRUE(e.create(ES_AUTOHSCROLL | WS_VISIBLE, Rect{0, 0, 200, 24}, host, 40));
  ASSERT_TRUE(m.create(ES_MULTILINE | ES_WANTRETURN | WS_VISIBLE, Rect{0, 30, 200, 130}, host, 41));
  ASSERT_TRUE(pw.create(ES_PASSWORD | WS_VISIBLE, Rect{0, 140, 200, 164}, host, 42));
  e.setText("浦发银行600000");
  EXPECT_EQ(host.countCommand(40, EN_CHANGE), 1);
  EXPECT_EQ(e.charCount(), 10);
  e.setSel(4, -1);
  int s = 0, t = 0;
  e.getSel(&s, &t);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(t, 10);
  EXPECT_EQ(e.selectedText(), "600000");
  e.replaceSel("A");
  EXPECT_EQ(e.text(), "浦发银行A");
  e.setLimitText(6);
  e.typeText("BCD");
  EXPECT_EQ(e.text(), "浦发银行AB");
  char buf[64];
  EXPECT_EQ(e.send(WM_GETTEXT, sizeof buf, reinterpret_cast<LParam>(buf)), LParam(std::string("浦发银行AB").size()));
  EXPECT_STREQ(buf, "浦发银行AB");
  e.send(WM_SETTEXT, 0, reinterpret_cast<LParam>("新"));
  EXPECT_EQ(e.text(), "新");
  m.setText("第一行\n第二行\n第三行");
  EXPECT_EQ(m.lineCount(), 3);
  EXPECT_EQ(m.line(1), "第二行");
  EXPECT_EQ(m.line(5), "");
  pw.setText("secret");
  EXPECT_EQ(pw.text(), "secret");
  e.setText("abcdef");
  Point p2 = e.posFromChar(2), p4 = e.posFromChar(4);
  EXPECT_GT(p4.x, p2.x);
  EXPECT_EQ(e.charFromPos(p4), 4);
  Point m1 = m.posFromChar(4);  // the first character of the second line
  EXPECT_GT(m1.y, m.posFromChar(0).y);
  EXPECT_EQ(m.charFromPos(Point{m1.x + 1, m1.y + 3}), 4);
  e.setText("新");
  e.setReadOnly(true);
  e.typeText("x");
  EXPECT_EQ(e.text(), "新");
}

TEST_F(ControlsTest, ACharFilterDropsAndReportsRefusedKeysOfBothEditKinds) {
  Edit line, multi;
  ASSERT_TRUE(line.create(ES_AUTOHSCROLL | WS_VISIBLE, Rect{0, 0, 200, 24}, host, 43));
  ASSERT_TRUE(multi.create(ES_MULTILINE | WS_VISIBLE, Rect{0, 30, 200, 130}, host, 44));
  std::u32string refused;
  for (Edit* e : {&line, &multi}) {
    e->setCharFilter([](char32_t ch) { return ch >= '0' && ch <= '9'; },
                     [&refused](char32_t ch) { refused += ch; });
    QWidget* w = e->widget();
    for (const char* key : {"1", "a", "2"}) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
      QApplication::sendEvent(w, &press);
    }
    EXPECT_EQ(e->text(), "12");
  }
  EXPECT_EQ(refused, U"aa");
  line.setCharFilter({});
  line.typeText("b");
  EXPECT_EQ(line.text(), "12b");
}

// A key an edit takes before the frame's accelerators (an in-place edit's Enter) is spent there:
// the control ignoring it passes it on to no parent.
TEST(EditKeys, AKeyTakenBeforeTranslationReachesNoParent) {
  class KeyHost : public ctltest::Host {
   public:
    std::vector<std::uint32_t> keys;

   protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
  };
  class OwnKeysEdit : public Edit {
   public:
    bool preTranslateMessage(Msg& msg) override {
      if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return Edit::preTranslateMessage(msg);
      dispatchPreTranslated(msg);
      return true;
    }
  };
  KeyHost host;
  ASSERT_TRUE(host.make(300, 100));
  OwnKeysEdit edit;
  ASSERT_TRUE(edit.create(ES_AUTOHSCROLL | WS_VISIBLE, Rect{0, 0, 200, 24}, host, 45));
  for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_Enter, "\r"}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(edit.widget(), &press);
  }
  EXPECT_TRUE(host.keys.empty());
  host.destroy();
}

TEST_F(ControlsTest, AFontSetOnAnEditLaysItsTextOutInThatFont) {
  Edit e, m;
  ASSERT_TRUE(e.create(ES_AUTOHSCROLL | WS_VISIBLE, Rect{0, 0, 400, 40}, host, 43));
  ASSERT_TRUE(m.create(ES_MULTILINE | WS_VISIBLE, Rect{0, 50, 400, 250}, host, 44));
  LogFont small, large;
  small.height = -10;
  large.height = -30;
  small.faceName = large.faceName = "Arial";
  for (Edit* edit : {&e, &m}) {
    edit->setText(edit == &m ? "WWWWWW\nWWWWWW" : "WWWWWW");
    edit->setFont(Font(small));
    const int narrow = edit->posFromChar(4).x - edit->posFromChar(0).x;
    edit->setFont(Font(large));
    const int wide = edit->posFromChar(4).x - edit->posFromChar(0).x;
    EXPECT_GT(wide, 2 * narrow) << (edit == &m ? "multi-line" : "single-line");
    EXPECT_EQ(edit->font().logFont().height, -30);
  }
  // The second line of the multi-line edit starts lower in the larger font.
  m.setFont(Font(small));
  const int lowSmall = m.posFromChar(7).y - m.posFromChar(0).y;
  m.setFont(Font(large));
  EXPECT_GT(m.posFromChar(7).y - m.posFromChar(0).y, 2 * lowSmall);
}

TEST_F(ControlsTest, RichEditColoursAndTrimming) {
  RichEdit r;
  ASSERT_TRUE(r.create(ES_MULTILINE | ES_READONLY | WS_VISIBLE, Rect{0, 0, 300, 200}, host, 50));
  r.appendText("上涨", rgb(255, 0, 0));
  r.appendText(" 下跌\n", rgb(0, 128, 0));
  EXPECT_EQ(r.text(), "上涨 下跌\n");
  EXPECT_EQ(r.colorAt(0), rgb(255, 0, 0));
  EXPECT_EQ(r.colorAt(3), rgb(0, 128, 0));
  r.setSel(0, 2);
  EXPECT_EQ(r.selectedText(), "上涨");
  CharFormat cf;
  cf.mask = CFM_BOLD;
  cf.effects = CFE_BOLD;
  r.setSelectionCharFormat(cf);
  EXPECT_TRUE(r.selectionCharFormat().effects & CFE_BOLD);
  for (int i = 0; i < 10; ++i) r.appendText("行" + std::to_string(i) + "\n");
  r.trimToLines(4);
  EXPECT_EQ(r.lineCount(), 4);
  EXPECT_EQ(r.text().substr(0, 5), "行7\n");
}

TEST_F(ControlsTest, SpinStepsItsBuddyWrapsAndCanBeRefused) {
  Edit buddy;
  SpinButton spin;
  ASSERT_TRUE(buddy.create(ES_NUMBER | WS_VISIBLE, Rect{0, 0, 60, 22}, host, 60));
  ASSERT_TRUE(spin.create(UDS_SETBUDDYINT | UDS_WRAP | WS_VISIBLE, Rect{60, 0, 76, 22}, host, 61));
  spin.setBuddy(&buddy);
  spin.setRange(1, 3);
  spin.setPos(2);
  EXPECT_EQ(buddy.text(), "2");
  std::vector<std::pair<int, int>> deltas;
  int scrolls = 0;
  bool refuse = false;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code != UDN_DELTAPOS) return 0;
    auto* nm = reinterpret_cast<NmUpDown*>(h);
    deltas.push_back({nm->iPos, nm->iDelta});
    return refuse ? 1 : 0;
  };
  host.onMessageFn = [&](MsgId m, WParam w, LParam) -> LParam {
    if (m == WM_VSCROLL && loWord(w) == std::uint32_t(SB_THUMBPOSITION)) ++scrolls;
    return 0;
  };
  spin.step(true);
  EXPECT_EQ(spin.getPos(), 3);
  spin.step(true);
  EXPECT_EQ(spin.getPos(), 1);  // wrapped
  EXPECT_EQ(buddy.text(), "1");
  buddy.setText("3");  // typed into the buddy: the next step starts there
  spin.step(false);
  EXPECT_EQ(spin.getPos(), 2);
  refuse = true;
  spin.step(true);
  EXPECT_EQ(spin.getPos(), 2);
  EXPECT_EQ(deltas.size(), 4u);
  EXPECT_EQ(deltas[0], std::make_pair(2, 1));
  EXPECT_EQ(scrolls, 3);
  // A click on the upper half steps up.
  refuse = false;
  test::injectMouse(spin, WM_LBUTTONDOWN, Point{8, 3});
  test::injectMouse(spin, WM_LBUTTONUP, Point{8, 3});
  EXPECT_EQ(spin.getPos(), 3);
}

TEST_F(ControlsTest, ScrollBarReportsAndMovesOnlyWhenTold) {
  ScrollBar sb;
  ASSERT_TRUE(sb.create(SBS_VERT | WS_VISIBLE, Rect{300, 0, 317, 200}, host, 70));
  ScrollInfo si;
  si.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 10;
  si.nPos = 95;
  sb.setScrollInfo(si);
  EXPECT_EQ(sb.getScrollPos(), 90);  // clamped to max - page + 1
  EXPECT_EQ(sb.getScrollLimit(), 90);
  std::vector<std::pair<int, int>> got;
  host.onMessageFn = [&](MsgId m, WParam w, LParam l) -> LParam {
    if (m == WM_VSCROLL) {
      EXPECT_EQ(WindowId(l), sb.id());
      got.push_back({int(loWord(w)), int(hiWord(w))});
    }
    return 0;
  };
  sb.userScroll(SB_LINEUP);
  EXPECT_EQ(sb.getScrollPos(), 90);
  sb.userScroll(SB_THUMBTRACK, 40);
  ScrollInfo now;
  sb.getScrollInfo(&now);
  EXPECT_EQ(now.nTrackPos, 40);
  EXPECT_EQ(now.nPos, 90);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], std::make_pair(SB_LINEUP, 90));
  EXPECT_EQ(got[1], std::make_pair(SB_ENDSCROLL, 0));
  EXPECT_EQ(got[2], std::make_pair(SB_THUMBTRACK, 40));
  sb.setScrollPos(-5);
  EXPECT_EQ(sb.getScrollPos(), 0);
}

TEST_F(ControlsTest, TabsProgressSliderAndDateTime) {
  TabCtrl tab;
  ASSERT_TRUE(tab.create(WS_VISIBLE, Rect{0, 0, 300, 100}, host, 80));
  tab.insertItem(0, "分时");
  tab.insertItem(1, "日线", 9);
  EXPECT_EQ(tab.getCurSel(), 0);
  EXPECT_EQ(tab.getItemData(1), 9u);
  host.notifyCodes.clear();
  EXPECT_TRUE(tab.chooseTab(1));
  EXPECT_EQ(host.notifyCodes, (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(tab.setCurSel(0), 1);
  Rect r;
  ASSERT_TRUE(tab.getItemRect(1, &r));
  EXPECT_EQ(tab.hitTest(r.center()), 1);
  EXPECT_GT(tab.displayRect().top, 10);

  ProgressCtrl p;
  ASSERT_TRUE(p.create(WS_VISIBLE, Rect{0, 110, 200, 130}, host, 81));
  p.setRange(0, 20);
  p.setStep(8);
  p.stepIt();
  p.stepIt();
  EXPECT_EQ(p.getPos(), 16);
  p.stepIt();  // past the end wraps to the start, as the original's
  EXPECT_LT(p.getPos(), 8);
  const int before = p.getPos();
  EXPECT_EQ(p.setPos(50), before);  // the previous position; 50 is clamped into the range
  EXPECT_EQ(p.getPos(), 20);

  SliderCtrl s;
  ASSERT_TRUE(s.create(TBS_HORZ | WS_VISIBLE, Rect{0, 140, 200, 170}, host, 82));
  s.setRange(0, 10);
  s.setPos(4);
  EXPECT_EQ(s.getPos(), 4);

  DateTimeCtrl d;
  {
    // A new control shows the program's clock, on the machine's dial.
    const std::int64_t moment = makeTime(fromPacked(20261231, 160005), 0);
    const test::TestClockScope clock(moment);
    ASSERT_TRUE(d.create(WS_VISIBLE, Rect{0, 180, 150, 204}, host, 83));
    DateTimeCtrl hours;
    ASSERT_TRUE(hours.create(DTS_TIMEFORMAT | WS_VISIBLE, Rect{160, 180, 250, 204}, host, 84));
    const DateTime dial = localTime(moment, machineUtcOffsetMinutes(moment));
    EXPECT_EQ(packDate(d.getTime()), packDate(dial));
    EXPECT_EQ(packTime(hours.getTime()), packTime(dial));
  }
  DateTime t;
  t.year = 2024;
  t.month = 2;
  t.day = 29;
  EXPECT_TRUE(d.setTime(t));
  EXPECT_EQ(d.getTime().day, 29);
  DateTime bad = t;
  bad.month = 13;
  EXPECT_FALSE(d.setTime(bad));
  EXPECT_EQ(d.getTime().month, 2);
  // A format with the day's name writes it in the program's language.
  d.setFormat("yyyy年MM月dd日 dddd");
  t.year = 2025;
  t.month = 12;
  t.day = 18;
  ASSERT_TRUE(d.setTime(t));
  auto* edit = qobject_cast<QDateTimeEdit*>(d.widget());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "2025年12月18日 星期四");
}

// A static without SS_NOTIFY lets the mouse through to the window beneath; one with it takes
// the click and tells its parent.
TEST_F(ControlsTest, OnlyANotifyingStaticTakesTheMouse) {
  Static plain, notifying;
  ASSERT_TRUE(plain.create("说明", WS_VISIBLE, Rect{10, 10, 110, 40}, host, 91));
  ASSERT_TRUE(notifying.create("链接", SS_NOTIFY | WS_VISIBLE, Rect{10, 60, 110, 90}, host, 92));
  EXPECT_EQ(host.childFromPoint(Point{20, 20}), &host);
  EXPECT_EQ(host.childFromPoint(Point{20, 70}), &notifying);
  test::injectMouse(host, WM_LBUTTONDOWN, Point{20, 70});
  test::injectMouse(host, WM_LBUTTONUP, Point{20, 70});
  EXPECT_EQ(host.countCommand(92, STN_CLICKED), 1);
}

TEST_F(ControlsTest, ToolTipShowsMultiLineTextOverItsTool) {
  Static target;
  ASSERT_TRUE(target.create("悬停", SS_NOTIFY | WS_VISIBLE, Rect{10, 10, 110, 40}, host, 90));
  ToolTip tip;
  ASSERT_TRUE(tip.create(&host));
  tip.setDelayTime(1);
  tip.setMaxTipWidth(300);
  ASSERT_TRUE(tip.addTool(target, "最新价: 10.25\n涨跌幅: +1.2%"));
  EXPECT_EQ(tip.getText(target), "最新价: 10.25\n涨跌幅: +1.2%");
  Msg move{target.id(), WM_MOUSEMOVE, 0, makeLParam(20, 10), target.clientToScreen(Point{20, 10})};
  tip.relayEvent(move);
  ASSERT_TRUE(ctltest::waitFor([&] { return tip.isShowing(); }));
  EXPECT_EQ(tip.shownText(), "最新价: 10.25\n涨跌幅: +1.2%");
  Rect wr = tip.windowRect();
  EXPECT_GT(wr.height(), 24);  // two lines
  QImage img = test::renderWindow(tip);
  EXPECT_GT(ctltest::inkPixels(img, img.rect(), qRgb(255, 255, 225)), 50);
  Msg click{target.id(), WM_LBUTTONDOWN, 0, makeLParam(20, 10), move.pt};
  tip.relayEvent(click);
  EXPECT_FALSE(tip.isShowing());
  EXPECT_TRUE(tip.delTool(target));
  EXPECT_FALSE(tip.delTool(target));
}

TEST_F(ControlsTest, ToolTipGoesWhenThePointerLeavesItsToolsWindow) {
  Static target, other;
  ASSERT_TRUE(target.create("悬停", SS_NOTIFY | WS_VISIBLE, Rect{10, 10, 110, 40}, host, 90));
  ASSERT_TRUE(other.create("旁边", SS_NOTIFY | WS_VISIBLE, Rect{120, 10, 220, 40}, host, 93));
  ToolTip tip;
  ASSERT_TRUE(tip.create(&host));
  tip.setDelayTime(1);
  ASSERT_TRUE(tip.addTool(target, "选择股票"));
  Msg move{target.id(), WM_MOUSEMOVE, 0, makeLParam(20, 10), target.clientToScreen(Point{20, 10})};
  tip.relayEvent(move);
  ASSERT_TRUE(ctltest::waitFor([&] { return tip.isShowing(); }));
  tip.relayEvent(Msg{other.id(), WM_MOUSELEAVE, 0, 0, {}});
  EXPECT_TRUE(tip.isShowing()) << "another window's leave is not this tool's";
  tip.relayEvent(Msg{target.id(), WM_MOUSELEAVE, 0, 0, {}});
  EXPECT_FALSE(tip.isShowing());
  // A tip still waiting for its delay does not come once the pointer is gone.
  tip.setDelayTime(50);
  tip.relayEvent(move);
  tip.relayEvent(Msg{target.id(), WM_MOUSELEAVE, 0, 0, {}});
  tip.send(WM_TIMER, 1, 0);
  EXPECT_FALSE(tip.isShowing());
}

// A tip asked for at a point near the screen's edge is moved back onto the screen whole; one
// with room stays where it was asked for. The status bar's connection tip ran off the screen.
TEST_F(ControlsTest, ATipShownAtTheScreensEdgeStaysOnTheScreen) {
  ToolTip tip;
  ASSERT_TRUE(tip.create(&host));
  const std::string text = "行情-本地演示: 连接 127.0.0.1:7709";
  const Rect work = workArea();
  // Shown once first: the first showing of a window reports its rectangle with a frame.
  tip.showTip(text, Point{work.left + 100, work.top + 100});
  // Where the tip's left and top edges go: where asked, against the far edge, or the near one.
  enum Edge { kAsked, kFar, kNear };
  struct Case {
    const char* what;
    Point asked;
    Edge x, y;
  };
  const Case cases[] = {
      {"with room", {work.left + 10, work.top + 10}, kAsked, kAsked},
      {"at the right edge", {work.right - 5, work.top + 10}, kFar, kAsked},
      {"at the bottom", {work.left + 10, work.bottom - 5}, kAsked, kFar},
      {"in the corner", {work.right - 5, work.bottom - 5}, kFar, kFar},
      {"before the screen", {work.left - 50, work.top - 50}, kNear, kNear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tip.showTip(text, c.asked);
    ASSERT_TRUE(tip.isShowing());
    const Rect at = tip.windowRect();
    ASSERT_LT(at.width(), work.width() / 2);
    const int x = c.x == kAsked ? c.asked.x : c.x == kFar ? work.right - at.width() : work.left;
    const int y = c.y == kAsked ? c.asked.y : c.y == kFar ? work.bottom - at.height() : work.top;
    EXPECT_EQ(at.left, x);
    EXPECT_EQ(at.top, y);
  }
}

// A tip shown over a place (the status bar's connection light, a caption button) goes when the
// pointer moves out of it, and stays while it moves inside; one shown at a bare point stays. The
// connection tip stayed over the clock after the pointer had gone.
TEST_F(ControlsTest, ATipShownOverAPlaceGoesWhenThePointerLeavesIt) {
  ToolTip tip;
  ASSERT_TRUE(tip.create(&host));
  tip.activate(true);
  const Rect place{200, 300, 226, 320};
  struct Case {
    const char* what;
    Rect over;
    Point moved;
    bool shown;
  };
  const Case cases[] = {
      {"moved inside", place, {210, 310}, true},
      {"moved out", place, {260, 310}, false},
      {"moved onto the right edge", place, {226, 310}, false},
      {"at a bare point", Rect{}, {260, 310}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tip.showTip("行情-本地演示：连接 1", Point{place.left, place.top}, c.over);
    ASSERT_TRUE(tip.isShowing());
    tip.relayEvent(Msg{host.id(), WM_MOUSEMOVE, 0, makeLParam(c.moved.x, c.moved.y), c.moved});
    EXPECT_EQ(tip.isShowing(), c.shown);
    tip.hideTip();
  }
}

namespace {
// Answers a tip's text request with the tool id in the text.
class TipOwner : public Window {
 public:
  int asked = 0;

 protected:
  bool onNotify(WParam, NotifyHeader* h, LParam*) override {
    if (h->code != TTN_GETDISPINFO) return false;
    ++asked;
    auto* info = reinterpret_cast<NmTtDispInfo*>(h);
    std::snprintf(info->szText, sizeof info->szText, "工具 %u", unsigned(info->hdr.idFrom));
    return true;
  }
};
}  // namespace

TEST_F(ControlsTest, CallbackToolAsksItsWindowForTheTextEachTimeItShows) {
  TipOwner owner;
  ASSERT_TRUE(owner.createChild(host, Rect{10, 10, 110, 40}, 91));
  ToolTip tip;
  ASSERT_TRUE(tip.create(&host));
  tip.setDelayTime(1);
  ASSERT_TRUE(tip.addCallbackTool(owner, Rect{0, 0, 50, 30}, 7));
  EXPECT_EQ(tip.tipTextOf(owner, 7), "工具 7");
  Msg move{owner.id(), WM_MOUSEMOVE, 0, makeLParam(20, 10), owner.clientToScreen(Point{20, 10})};
  tip.relayEvent(move);
  ASSERT_TRUE(ctltest::waitFor([&] { return tip.isShowing(); }));
  EXPECT_EQ(tip.shownText(), "工具 7");
  EXPECT_EQ(owner.asked, 2);
  EXPECT_EQ(tip.tipTextOf(owner, 8), "");  // no such tool
}

TEST_F(ControlsTest, AnimationPlaysAGifAndRefusesWhatIsNotOne) {
  AnimateCtrl a;
  ASSERT_TRUE(a.create(WS_VISIBLE, Rect{0, 0, 50, 50}, host, 95));
  EXPECT_FALSE(a.open("/nonexistent/loading.gif"));
  EXPECT_FALSE(a.play());
  EXPECT_FALSE(a.isPlaying());
  // Two 1x1 frames, 10 ms apart.
  static const unsigned char frame[] = {0x21, 0xF9, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00};
  std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00", 19);
  gif.append(reinterpret_cast<const char*>(frame), sizeof frame);
  gif.append(reinterpret_cast<const char*>(frame), sizeof frame);
  gif.push_back(0x3B);
  std::string path = ctltest::outputPath("anim.gif");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(gif.data(), 1, gif.size(), f);
    std::fclose(f);
  }
  ASSERT_TRUE(a.open(path));
  EXPECT_EQ(a.frameCount(), 2);
  EXPECT_TRUE(a.play());
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(a.stop());
  EXPECT_FALSE(a.isPlaying());
  a.close();
  EXPECT_EQ(a.frameCount(), 0);
}

}  // namespace

namespace {

// Fills the control in one colour and remembers the state bits it was given.
class FillPainter : public ControlPainter {
 public:
  explicit FillPainter(Color c) : colour(c) {}
  void paint(Control& control, Dc& dc, const Rect& rect, std::uint32_t state) override {
    dc.fillSolidRect(rect, colour);
    states.push_back(state);
    painted = &control;
  }
  Color colour;
  std::vector<std::uint32_t> states;
  Control* painted = nullptr;
};

TEST_F(ControlsTest, APainterAttachedAtRunTimePaintsTheControlAndDetachesAgain) {
  // The painters outlive the controls: a control tells its painter when it goes.
  FillPainter blue(rgb(0, 0, 255));
  FillPainter green(rgb(0, 255, 0));
  Button b;
  ASSERT_TRUE(b.create("OK", BS_DEFPUSHBUTTON | WS_VISIBLE, Rect{10, 10, 90, 40}, host, 30));
  ProgressCtrl bar;
  ASSERT_TRUE(bar.create(WS_VISIBLE, Rect{10, 60, 210, 80}, host, 31));
  QImage before = test::renderWindow(host);
  EXPECT_NE(before.pixel(50, 25), qRgb(0, 0, 255));

  b.setPainter(&blue);
  bar.setPainter(&green);
  EXPECT_EQ(b.painter(), &blue);
  QImage img = test::renderWindow(host);
  EXPECT_EQ(img.pixel(50, 25), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(11, 11), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(100, 70), qRgb(0, 255, 0));
  ASSERT_FALSE(blue.states.empty());
  EXPECT_EQ(blue.painted, &b);
  EXPECT_NE(blue.states.back() & ODS_DEFAULT, 0u);
  b.enable(false);
  test::renderWindow(host);
  EXPECT_NE(blue.states.back() & ODS_DISABLED, 0u);

  b.setPainter(nullptr);
  const std::size_t painted = blue.states.size();
  img = test::renderWindow(host);
  EXPECT_NE(img.pixel(50, 25), qRgb(0, 0, 255));
  EXPECT_EQ(blue.states.size(), painted);
  EXPECT_EQ(img.pixel(100, 70), qRgb(0, 255, 0));
}

// Counts the controls that went while it painted them.
class GonePainter : public FillPainter {
 public:
  GonePainter() : FillPainter(rgb(0, 0, 255)) {}
  void controlGone(Control& control) override {
    ++gone;
    wasPainter = control.painter();
  }
  int gone = 0;
  ControlPainter* wasPainter = this;
};

TEST_F(ControlsTest, APainterIsToldOnceWhenItsControlIsDeleted) {
  GonePainter attached, detached;
  {
    auto b = std::make_unique<Button>();
    ASSERT_TRUE(b->create("OK", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 90, 40}, host, 32));
    b->setPainter(&attached);
    test::renderWindow(host);
    b.reset();
  }
  EXPECT_EQ(attached.gone, 1);
  EXPECT_EQ(attached.wasPainter, nullptr);  // already let go of when told
  {
    Button b;
    ASSERT_TRUE(b.create("OK", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 90, 40}, host, 33));
    b.setPainter(&detached);
    b.setPainter(nullptr);
  }
  EXPECT_EQ(detached.gone, 0);
  test::renderWindow(host);
}

}  // namespace

namespace {

// The ink of each pixel row, and the leftmost and rightmost inked columns of a band of rows.
struct InkBand {
  int rows = 0;
  int left = 1 << 20;
  int right = -1;
  int pixels = 0;
};

bool isInk(QRgb p, QRgb background) {
  return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
             std::abs(qBlue(p) - qBlue(background)) > 150;
}

// Bands of consecutive inked rows inside the border, top to bottom.
std::vector<InkBand> inkBands(const QImage& img, QRgb background) {
  std::vector<InkBand> bands;
  bool inBand = false;
  for (int y = 1; y < img.height() - 1; ++y) {
    InkBand row;
    for (int x = 1; x < img.width() - 1; ++x)
      if (isInk(img.pixel(x, y), background)) {
        ++row.pixels;
        row.left = std::min(row.left, x);
        row.right = std::max(row.right, x);
      }
    if (row.pixels == 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back({});
    inBand = true;
    InkBand& b = bands.back();
    ++b.rows;
    b.pixels += row.pixels;
    b.left = std::min(b.left, row.left);
    b.right = std::max(b.right, row.right);
  }
  return bands;
}

}  // namespace

TEST(ToolTipMarkup, LinesOfTheMarkup) {
  struct Case {
    std::string text;
    std::vector<TipLine> lines;
  };
  const std::vector<Case> cases = {
      {"plain", {{"plain", false, false, 0}}},
      {"a\nb", {{"a", false, false, 0}, {"b", false, false, 0}}},
      {"<b><al_c>T</b></al><br><hr=100%><br>body",
       {{"T", true, true, 0}, {"", false, false, 100}, {"body", false, false, 0}}},
      {"<al_c>mid</al><br>left", {{"mid", false, true, 0}, {"left", false, false, 0}}},
      {"<hr=50%>", {{"", false, false, 50}}},
      {"<hr=250%>x", {{"", false, false, 100}, {"x", false, false, 0}}},
      {"a<br><br>b", {{"a", false, false, 0}, {"", false, false, 0}, {"b", false, false, 0}}},
      // A tag left open, or an unknown one, is text.
      {"<hr=50", {{"<hr=50", false, false, 0}}},
      {"<i>x", {{"<i>x", false, false, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<TipLine> got = ToolTip::parseMarkup(c.text);
    ASSERT_EQ(got.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.lines[i].text) << c.text << " line " << i;
      EXPECT_EQ(got[i].bold, c.lines[i].bold) << c.text << " line " << i;
      EXPECT_EQ(got[i].centered, c.lines[i].centered) << c.text << " line " << i;
      EXPECT_EQ(got[i].rulePercent, c.lines[i].rulePercent) << c.text << " line " << i;
    }
  }
  EXPECT_FALSE(ToolTip::hasMarkup("a < b > c"));
  EXPECT_TRUE(ToolTip::hasMarkup("x<br>y"));
}

TEST_F(ControlsTest, ToolTipDrawsABoldCentredTitleARuleAndTheBody) {
  const QRgb back = qRgb(255, 255, 255);
  auto render = [&](const std::string& text) {
    ToolTip tip;
    EXPECT_TRUE(tip.create(&host));
    tip.setTipColors(rgb(0, 0, 0), rgb(255, 255, 255));
    tip.showTip(text, Point{100, 120});
    EXPECT_NEAR(tip.windowRect().left, 100, 3);
    EXPECT_NEAR(tip.windowRect().top, 120, 3);
    return test::renderWindow(tip);
  };
  const QImage img = render("<b><al_c>涨停</b></al><br><hr=100%><br>今日涨停家数与跌停家数的对比说明");
  const std::vector<InkBand> bands = inkBands(img, back);
  ASSERT_EQ(bands.size(), 3u);
  const InkBand& title = bands[0];
  const InkBand& rule = bands[1];
  const InkBand& body = bands[2];
  // The rule: one row across the whole text width.
  EXPECT_LE(rule.rows, 2);
  EXPECT_LE(rule.left, body.left + 1);
  EXPECT_GE(rule.right, body.right - 1);
  // The title in the middle, the body from the left.
  const int centre = (rule.left + rule.right) / 2;
  EXPECT_NEAR((title.left + title.right) / 2, centre, 3);
  EXPECT_GT(title.left, body.left + 20);
  // Bold: more ink than the same title drawn plain.
  const std::vector<InkBand> plain = inkBands(render("<al_c>涨停</al><br><hr=100%><br>今日涨停家数与跌停家数的对比说明"), back);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_GT(title.pixels, plain[0].pixels);
  // Only the body: one band.
  EXPECT_EQ(inkBands(render("今日涨停家数"), back).size(), 1u);
}

TEST_F(ControlsTest, AStaticDrawsItsMnemonicAsAnUnderlineNotAsText) {
  const struct {
    const char* text;
    std::uint32_t style;
    const char* shown;  // what the label holds
    bool rich;
  } cases[] = {
      {"打印机(&P):", 0, "打印机(<u>P</u>):", true},
      {"A && B", 0, "A & B", false},
      {"无助记", 0, "无助记", false},
      {"R&&D &x<y>", 0, "R&amp;D <u>x</u>&lt;y&gt;", true},
      {"用户名称(&U)：", SS_NOPREFIX, "用户名称(&U)：", false},
      {"末尾&", 0, "末尾&", false},
      {"两行&A\n第二行", 0, "两行<u>A</u><br>第二行", true},
  };
  for (const auto& c : cases) {
    bool rich = true;
    EXPECT_EQ(staticLabelText(c.text, c.style & SS_NOPREFIX, &rich).toStdString(), c.shown) << c.text;
    EXPECT_EQ(rich, c.rich) << c.text;
  }
  // The control keeps its text as given, and shows the underline instead of "(&P)".
  Static label;
  ASSERT_TRUE(label.create("打印机(&P):", WS_VISIBLE, Rect{0, 0, 120, 20}, host, 91));
  EXPECT_EQ(label.text(), "打印机(&P):");
  auto* shown = qobject_cast<QLabel*>(label.widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->textFormat(), Qt::RichText);
  EXPECT_FALSE(shown->text().contains(QStringLiteral("&P")));
  label.setText("无助记");
  EXPECT_EQ(shown->textFormat(), Qt::PlainText);
  EXPECT_EQ(shown->text(), QStringLiteral("无助记"));
}
