// Control messages sent by number reach the same calls as the methods.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TabCtrl.h"

using namespace plat;

namespace {

TEST(ControlMessagesTest, MessagesByNumberMatchTheCalls) {
  ctltest::Host host;
  ASSERT_TRUE(host.make(500, 400));

  ScrollBar sb;
  ASSERT_TRUE(sb.create(SBS_HORZ | WS_VISIBLE, Rect{0, 0, 200, 17}, host, 1));
  ScrollInfo si;
  si.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 49;
  si.nPage = 10;
  si.nPos = 12;
  sb.send(SBM_SETSCROLLINFO, 1, reinterpret_cast<LParam>(&si));
  ScrollInfo out;
  out.mask = SIF_ALL;
  EXPECT_EQ(sb.send(SBM_GETSCROLLINFO, 0, reinterpret_cast<LParam>(&out)), 1);
  EXPECT_EQ(out.nPos, 12);
  EXPECT_EQ(out.nPage, 10u);
  EXPECT_EQ(sb.send(SBM_SETPOS, 60, 1), 12);  // the old position; the new one is clamped
  EXPECT_EQ(sb.send(SBM_GETPOS), 40);

  Edit e;
  ASSERT_TRUE(e.create(WS_VISIBLE, Rect{0, 20, 200, 44}, host, 2));
  e.setText("abcdef");
  e.send(EM_SETSEL, 1, 3);
  std::uint32_t s = 0, t = 0;
  e.send(EM_GETSEL, reinterpret_cast<WParam>(&s), reinterpret_cast<LParam>(&t));
  EXPECT_EQ(s, 1u);
  EXPECT_EQ(t, 3u);
  e.send(EM_REPLACESEL, 0, reinterpret_cast<LParam>("中"));
  EXPECT_EQ(e.text(), "a中def");
  e.send(EM_LIMITTEXT, 4);
  EXPECT_EQ(e.send(EM_GETLIMITTEXT), 4);
  EXPECT_EQ(e.send(WM_GETTEXTLENGTH), LParam(std::string("a中def").size()));

  ComboBox cb;
  ASSERT_TRUE(cb.create(CBS_DROPDOWNLIST | WS_VISIBLE, Rect{0, 50, 200, 150}, host, 3));
  EXPECT_EQ(cb.send(CB_ADDSTRING, 0, reinterpret_cast<LParam>("一")), 0);
  EXPECT_EQ(cb.send(CB_ADDSTRING, 0, reinterpret_cast<LParam>("二")), 1);
  EXPECT_EQ(cb.send(CB_SETITEMDATA, 1, 33), 0);
  EXPECT_EQ(cb.send(CB_GETITEMDATA, 1), 33);
  EXPECT_EQ(cb.send(CB_GETITEMDATA, 5), CB_ERR);
  EXPECT_EQ(cb.send(CB_GETCURSEL), CB_ERR);
  cb.send(CB_SETCURSEL, 1);
  EXPECT_EQ(cb.send(CB_GETCURSEL), 1);

  ListBox lb;
  ASSERT_TRUE(lb.create(WS_VISIBLE, Rect{0, 160, 200, 260}, host, 4));
  lb.send(LB_ADDSTRING, 0, reinterpret_cast<LParam>("x"));
  lb.send(LB_ADDSTRING, 0, reinterpret_cast<LParam>("y"));
  EXPECT_EQ(lb.send(LB_GETCOUNT), 2);
  Rect r;
  App::processEvents(5);
  ASSERT_TRUE(lb.getItemRect(1, &r));
  LParam hit = lb.send(LB_ITEMFROMPOINT, 0, makeLParam(r.left + 2, r.top + 2));
  EXPECT_EQ(loWord(std::uintptr_t(hit)), 1u);
  EXPECT_EQ(hiWord(std::uintptr_t(hit)), 0u);

  ListView lv;
  ASSERT_TRUE(lv.create(LVS_REPORT | WS_VISIBLE, Rect{210, 0, 490, 200}, host, 5));
  lv.insertColumn(0, "a");
  LvItem item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = 0;
  item.text = "第一";
  item.lParam = 8;
  EXPECT_EQ(lv.send(LVM_INSERTITEM, 0, reinterpret_cast<LParam>(&item)), 0);
  EXPECT_EQ(lv.send(LVM_GETITEMCOUNT), 1);
  lv.send(LVM_SETBKCOLOR, 0, LParam(rgb(0, 0, 0)));
  EXPECT_EQ(Color(lv.send(LVM_GETBKCOLOR)), rgb(0, 0, 0));
  lv.send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  EXPECT_EQ(std::uint32_t(lv.send(LVM_GETEXTENDEDLISTVIEWSTYLE)), LVS_EX_CHECKBOXES);
  LvItem get;
  get.mask = LVIF_TEXT | LVIF_PARAM;
  get.iItem = 0;
  EXPECT_EQ(lv.send(LVM_GETITEM, 0, reinterpret_cast<LParam>(&get)), 1);
  EXPECT_EQ(get.text, "第一");
  EXPECT_EQ(get.lParam, 8u);
  EXPECT_EQ(lv.send(LVM_DELETEALLITEMS), 1);
  EXPECT_EQ(lv.getItemCount(), 0);

  SpinButton spin;
  ASSERT_TRUE(spin.create(WS_VISIBLE, Rect{210, 210, 226, 232}, host, 6));
  spin.send(UDM_SETRANGE32, 0, 500);
  spin.send(UDM_SETPOS32, 0, 600);
  EXPECT_EQ(spin.send(UDM_GETPOS32), 500);

  TabCtrl tab;
  ASSERT_TRUE(tab.create(WS_VISIBLE, Rect{210, 240, 490, 300}, host, 7));
  tab.insertItem(0, "甲");
  tab.insertItem(1, "乙");
  EXPECT_EQ(tab.send(TCM_GETITEMCOUNT), 2);
  EXPECT_EQ(tab.send(TCM_SETCURSEL, 1), 0);
  EXPECT_EQ(tab.send(TCM_GETCURSEL), 1);

  ProgressCtrl p;
  ASSERT_TRUE(p.create(WS_VISIBLE, Rect{0, 300, 200, 320}, host, 8));
  p.send(PBM_SETRANGE32, 0, 10);
  p.send(PBM_SETPOS, 7);
  EXPECT_EQ(p.send(PBM_GETPOS), 7);

  Button b;
  ASSERT_TRUE(b.create("检查", BS_AUTOCHECKBOX | WS_VISIBLE, Rect{0, 330, 100, 350}, host, 9));
  b.send(BM_CLICK);
  EXPECT_EQ(b.send(BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(host.countCommand(9, BN_CLICKED), 1);
  host.destroy();
}

}  // namespace
