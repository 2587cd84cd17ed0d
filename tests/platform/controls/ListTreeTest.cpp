// List views and tree views: sorting, item data, notifications, label editing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

#include "ControlsTestUtil.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/TreeView.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

struct Row {
  const char* code;
  const char* name;
  double price;
};

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(500, 300));
    ASSERT_TRUE(list.create(LVS_REPORT | LVS_EDITLABELS | WS_VISIBLE, Rect{0, 0, 480, 280}, host, 200));
    list.insertColumn(0, "代码", LVCFMT_LEFT, 80);
    list.insertColumn(1, "名称", LVCFMT_LEFT, 100);
    list.insertColumn(2, "现价", LVCFMT_RIGHT, 80);
    const Row rows[] = {{"600000", "浦发银行", 7.5}, {"000001", "平安银行", 11.2}, {"600519", "贵州茅台", 1700.0},
                        {"000002", "万科A", 9.9}};
    for (int i = 0; i < 4; ++i) {
      list.insertItem(i, rows[i].code);
      list.setItemText(i, 1, rows[i].name);
      list.setItemText(i, 2, std::to_string(rows[i].price));
      list.setItemData(i, std::uintptr_t(1000 + i));
      prices[1000 + i] = rows[i].price;
    }
  }
  void TearDown() override { host.destroy(); }
  ctltest::Host host;
  ListView list;
  std::map<std::uintptr_t, double> prices;
};

TEST_F(ListViewTest, SortsThroughCompareCallbackAndKeepsItemData) {
  struct Param {
    std::map<std::uintptr_t, double>* prices;
    bool descending;
  } param{&prices, true};
  list.setItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  auto byPrice = [](std::uintptr_t a, std::uintptr_t b, std::uintptr_t p) {
    auto* pr = reinterpret_cast<Param*>(p);
    double da = pr->prices->at(a), db = pr->prices->at(b);
    int r = da < db ? -1 : da > db ? 1 : 0;
    return pr->descending ? -r : r;
  };
  ASSERT_TRUE(list.sortItems(byPrice, reinterpret_cast<std::uintptr_t>(&param)));
  const char* expected[] = {"600519", "000001", "000002", "600000"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.getItemText(i, 0), expected[i]);
    // Text of other columns and the data word went with the item.
    EXPECT_EQ(prices.at(list.getItemData(i)), std::stod(list.getItemText(i, 2)));
  }
  EXPECT_EQ(list.getItemData(0), 1002u);
  EXPECT_EQ(list.getItemText(0, 1), "贵州茅台");
  // The selection stays on the same item.
  EXPECT_EQ(list.getNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_EQ(list.findItemByData(1003), 2);

  param.descending = false;
  list.sortItems(byPrice, reinterpret_cast<std::uintptr_t>(&param));
  EXPECT_EQ(list.getItemText(0, 0), "600000");
  EXPECT_EQ(list.getItemData(3), 1002u);
}

TEST_F(ListViewTest, ColumnsInsertDeleteAndReorder) {
  list.insertColumn(1, "市场", LVCFMT_CENTER, 50);
  EXPECT_EQ(list.columnCount(), 4);
  EXPECT_EQ(list.getColumnText(1), "市场");
  EXPECT_EQ(list.getColumnText(2), "名称");
  EXPECT_EQ(list.getItemText(0, 2), "浦发银行");  // sub-items moved with their column
  EXPECT_EQ(list.getItemText(0, 1), "");
  EXPECT_TRUE(list.deleteColumn(1));
  EXPECT_EQ(list.getItemText(0, 1), "浦发银行");
  EXPECT_EQ(list.getColumnWidth(2), 80);
  EXPECT_TRUE(list.setColumnOrderArray({2, 0, 1}));
  EXPECT_EQ(list.getColumnOrderArray(), (std::vector<int>{2, 0, 1}));
  EXPECT_FALSE(list.setColumnOrderArray({0, 0, 1}));
  EXPECT_FALSE(list.deleteColumn(5));
}

TEST_F(ListViewTest, SelectionChangeAndChecksNotifyTheParent) {
  std::vector<std::pair<int, std::uint32_t>> changes;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == LVN_ITEMCHANGED) {
      auto* nm = reinterpret_cast<NmListView*>(h);
      EXPECT_EQ(h->idFrom, 200u);
      changes.push_back({nm->iItem, nm->uNewState});
    }
    return 0;
  };
  list.setItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().first, 1);
  EXPECT_TRUE(changes.back().second & LVIS_SELECTED);
  EXPECT_EQ(list.getSelectedCount(), 1);
  changes.clear();
  list.setExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(list.getCheck(3));
  list.setCheck(3, true);
  EXPECT_TRUE(list.getCheck(3));
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().first, 3);
  EXPECT_EQ(changes.back().second & LVIS_STATEIMAGEMASK, 2u << 12);
}

TEST_F(ListViewTest, MovingTheFocusMarkIsAChangeOfItsOwn) {
  std::vector<std::pair<int, std::uint32_t>> changes;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == LVN_ITEMCHANGED) {
      auto* nm = reinterpret_cast<NmListView*>(h);
      changes.push_back({nm->iItem, nm->uNewState});
    }
    return 0;
  };
  list.setItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].second, LVIS_SELECTED);
  list.setItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1], (std::pair<int, std::uint32_t>{2, LVIS_SELECTED | LVIS_FOCUSED}));
}

TEST_F(ListViewTest, DoubleClickAndEnterActivateTheRow) {
  std::vector<std::pair<int, std::uintptr_t>> activated;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == LVN_ITEMACTIVATE) {
      auto* nm = reinterpret_cast<NmItemActivate*>(h);
      activated.push_back({nm->iItem, nm->lParam});
    }
    return 0;
  };
  Rect r;
  ASSERT_TRUE(list.getItemRect(2, &r));
  QWidget* vp = list.treeWidget()->viewport();
  const QPoint at = vp->mapFrom(list.treeWidget(), QPoint(r.left + 10, (r.top + r.bottom) / 2));
  auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0], (std::pair<int, std::uintptr_t>{2, 1002}));
  list.setItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.send(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(activated.size(), 2u);
  EXPECT_EQ(activated[1], (std::pair<int, std::uintptr_t>{1, 1001}));
}

namespace {

// A list that keeps what its mouse handlers saw and can keep the tree from selecting.
class MouseList : public ListView {
 public:
  std::vector<Point> presses;
  bool keep = false;

 protected:
  void onLButtonDown(std::uint32_t, Point p) override {
    presses.push_back(p);
    if (keep) skipDefaultMouse();
    else defaultProc();
  }
};

}  // namespace

TEST(ListViewMouseTest, PressesOnTheRowsReachTheHandlersBeforeTheTree) {
  ctltest::Host host;
  ASSERT_TRUE(host.make(300, 200));
  MouseList list;
  ASSERT_TRUE(list.create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, Rect{0, 0, 280, 180}, host, 9, 0));
  list.insertColumn(0, "a", LVCFMT_LEFT, 100);
  list.insertItem(0, "r0");
  list.insertItem(1, "r1");
  Rect r;
  ASSERT_TRUE(list.getItemRect(1, &r));
  QWidget* vp = list.treeWidget()->viewport();
  const QPoint at = vp->mapFrom(list.treeWidget(), QPoint(r.left + 10, (r.top + r.bottom) / 2));
  auto click = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
  };
  list.keep = true;
  click();
  ASSERT_EQ(list.presses.size(), 1u);
  EXPECT_EQ(list.presses[0].y, (r.top + r.bottom) / 2);  // in the list's client coordinates
  EXPECT_EQ(list.getSelectedCount(), 0);                 // the tree never saw it
  list.keep = false;
  click();
  EXPECT_EQ(list.presses.size(), 2u);
  EXPECT_EQ(list.getNextItem(-1, LVNI_SELECTED), 1);
}

TEST_F(ListViewTest, LabelEditSendsBeginAndEndWithTheNewText) {
  int begins = 0;
  std::string endText;
  bool endHadText = false;
  bool accept = true;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == LVN_BEGINLABELEDIT) {
      ++begins;
      EXPECT_EQ(reinterpret_cast<NmLvDispInfo*>(h)->item.iItem, 1);
      return 0;
    }
    if (h->code == LVN_ENDLABELEDIT) {
      auto* info = reinterpret_cast<NmLvDispInfo*>(h);
      endText = info->item.text;
      endHadText = info->hasText;
      return accept ? 1 : 0;
    }
    return 0;
  };
  ASSERT_TRUE(list.editLabel(1));
  EXPECT_EQ(list.labelEditText(), "000001");
  list.setLabelEditText("000001X");
  EXPECT_TRUE(list.endLabelEdit());
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(endText, "000001X");
  EXPECT_TRUE(endHadText);
  EXPECT_EQ(list.getItemText(1, 0), "000001X");
  // The parent refuses: the old text stays. Escape cancels with no text.
  accept = false;
  ASSERT_TRUE(list.editLabel(1));
  list.setLabelEditText("拒绝");
  EXPECT_FALSE(list.endLabelEdit());
  EXPECT_EQ(list.getItemText(1, 0), "000001X");
  accept = true;
  ASSERT_TRUE(list.editLabel(1));
  list.endLabelEdit(true);
  EXPECT_FALSE(endHadText);
  EXPECT_EQ(list.getItemText(1, 0), "000001X");
}

TEST_F(ListViewTest, TheSelectionStyleCanChangeAfterCreation) {
  list.setItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.setItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(list.getSelectedCount(), 2);
  // Single selection keeps the focused row.
  list.setListStyle(0, LVS_SINGLESEL);
  EXPECT_TRUE(list.listStyle() & LVS_SINGLESEL);
  EXPECT_EQ(list.getSelectedCount(), 1);
  EXPECT_EQ(list.getNextItem(-1, LVNI_SELECTED), 2);
  list.setItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.getSelectedCount(), 1);
  EXPECT_EQ(list.getNextItem(-1, LVNI_SELECTED), 1);
  // Back to several rows.
  list.setListStyle(LVS_SINGLESEL, 0);
  list.setItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.getSelectedCount(), 2);
  // F2 starts a label edit only with LVS_EDITLABELS.
  list.setListStyle(LVS_EDITLABELS, 0);
  list.setItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
  list.send(WM_KEYDOWN, VK_F2, 0);
  EXPECT_FALSE(list.isEditingLabel());
  list.setListStyle(0, LVS_EDITLABELS);
  list.send(WM_KEYDOWN, VK_F2, 0);
  EXPECT_TRUE(list.isEditingLabel());
  list.endLabelEdit(true);
}

TEST_F(ListViewTest, OwnerDrawnHeaderAndCustomDrawColours) {
  std::vector<std::uint32_t> columns;
  host.onMessageFn = [&](MsgId m, WParam, LParam l) -> LParam {
    if (m != WM_DRAWITEM) return 0;
    auto* dis = reinterpret_cast<DrawItemStruct*>(l);
    if (dis->ctlType != ODT_HEADER) return 0;
    columns.push_back(dis->itemId);
    dis->dc->fillSolidRect(dis->rcItem, rgb(0, 255, 0));
    return 1;
  };
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NmLvCustomDraw*>(h);
    if (cd->drawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->itemSpec == 0) cd->clrTextBk = rgb(255, 255, 0);
    return CDRF_DODEFAULT;
  };
  list.setHeaderOwnerDraw(true);
  App::processEvents(5);
  QImage img = test::renderWindow(list);
  EXPECT_NE(std::find(columns.begin(), columns.end(), 2u), columns.end());
  EXPECT_EQ(img.pixel(5, 5), qRgb(0, 255, 0));
  Rect r;
  ASSERT_TRUE(list.getSubItemRect(0, 1, &r));
  EXPECT_EQ(img.pixel(r.right - 3, r.top + 2), qRgb(255, 255, 0));
}

TEST_F(ListViewTest, HitTestAndItemRectsAgree) {
  Rect r;
  ASSERT_TRUE(list.getItemRect(2, &r, LVIR_BOUNDS));
  std::uint32_t flags = 0;
  int sub = -1;
  EXPECT_EQ(list.hitTest(Point{r.left + 100, r.top + r.height() / 2}, &flags, &sub), 2);
  EXPECT_EQ(sub, 1);
  EXPECT_TRUE(flags & LVHT_ONITEM);
  EXPECT_EQ(list.hitTest(Point{10, 270}, &flags), -1);
  EXPECT_EQ(flags, LVHT_NOWHERE);
  EXPECT_TRUE(list.deleteItem(0));
  EXPECT_EQ(list.getItemCount(), 3);
  EXPECT_EQ(list.getItemData(0), 1001u);
  EXPECT_FALSE(list.deleteItem(7));
  EXPECT_EQ(list.getItemText(9, 0), "");
}

TEST(ListViewOwnerDataTest, VirtualListAsksTheParentForEveryCell) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  ListView list;
  ASSERT_TRUE(list.create(LVS_REPORT | LVS_OWNERDATA | WS_VISIBLE, Rect{0, 0, 380, 280}, host, 210));
  list.insertColumn(0, "代码", LVCFMT_LEFT, 100);
  list.insertColumn(1, "序号", LVCFMT_LEFT, 100);
  int asked = 0;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code != LVN_GETDISPINFO) return 0;
    ++asked;
    auto* info = reinterpret_cast<NmLvDispInfo*>(h);
    info->item.text = info->item.iSubItem == 0 ? "股" + std::to_string(info->item.iItem) : std::to_string(info->item.iItem * 10);
    return 0;
  };
  ASSERT_TRUE(list.setItemCountEx(5000));
  EXPECT_EQ(list.getItemCount(), 5000);
  EXPECT_EQ(list.getItemText(4321, 0), "股4321");
  EXPECT_EQ(list.getItemText(12, 1), "120");
  asked = 0;
  App::processEvents(5);
  QImage img = test::renderWindow(list);
  EXPECT_GT(asked, 0);      // painting asks for the visible cells
  EXPECT_LT(asked, 1000);   // and only for those
  ASSERT_TRUE(list.setItemCountEx(3));
  EXPECT_EQ(list.getItemCount(), 3);
  EXPECT_EQ(list.getItemText(3, 0), "");
  host.destroy();
}

TEST(TreeViewTest, LabelEditSendsBeginAndEndNotificationsWithTheNewText) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  TreeView tree;
  ASSERT_TRUE(tree.create(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS | WS_VISIBLE, Rect{0, 0, 300, 250}, host, 300));
  TreeItem root = tree.insertItem("自选股", TVI_ROOT);
  TreeItem a = tree.insertItem("板块一", root);
  TreeItem b = tree.insertItem("板块二", root);
  tree.setItemData(b, 42);
  tree.expand(root, TVE_EXPAND);
  std::vector<int> codes;
  std::string begun, ended;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    codes.push_back(h->code);
    auto* info = reinterpret_cast<NmTvDispInfo*>(h);
    if (h->code == TVN_BEGINLABELEDIT) begun = info->item.text;
    if (h->code == TVN_ENDLABELEDIT) {
      ended = info->item.text;
      EXPECT_EQ(info->item.lParam, 42u);
      return info->hasText ? 1 : 0;
    }
    return 0;
  };
  ASSERT_TRUE(tree.editLabel(b));
  tree.setLabelEditText("我的板块");
  EXPECT_TRUE(tree.endLabelEdit());
  EXPECT_EQ(begun, "板块二");
  EXPECT_EQ(ended, "我的板块");
  EXPECT_EQ(tree.getItemText(b), "我的板块");
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.front(), TVN_BEGINLABELEDIT);
  EXPECT_EQ(codes.back(), TVN_ENDLABELEDIT);
  // The parent may hand the edit box another starting text.
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    codes.push_back(h->code);
    if (h->code == TVN_BEGINLABELEDIT) reinterpret_cast<NmTvDispInfo*>(h)->item.text = "名称";
    return 0;
  };
  ASSERT_TRUE(tree.editLabel(a));
  EXPECT_EQ(tree.labelEditText(), "名称");
  tree.endLabelEdit(true);
  EXPECT_EQ(tree.getItemText(a), "板块一");

  // Navigation, hit test, selection notifications and deletion.
  EXPECT_EQ(tree.getParentItem(a), root);
  EXPECT_EQ(tree.getNextSiblingItem(a), b);
  EXPECT_EQ(tree.getChildItem(root), a);
  EXPECT_EQ(tree.findItemByData(42), b);
  Rect r;
  ASSERT_TRUE(tree.getItemRect(a, &r, true));
  std::uint32_t flags = 0;
  EXPECT_EQ(tree.hitTest(Point{r.left + 3, r.top + r.height() / 2}, &flags), a);
  EXPECT_TRUE(flags & TVHT_ONITEM);
  codes.clear();
  EXPECT_TRUE(tree.selectItem(a));
  EXPECT_EQ(codes, (std::vector<int>{TVN_SELCHANGING, TVN_SELCHANGED}));
  EXPECT_EQ(tree.getSelectedItem(), a);
  host.onNotifyFn = [](NotifyHeader* h) -> LParam { return h->code == TVN_SELCHANGING ? 1 : 0; };
  EXPECT_FALSE(tree.selectItem(b));
  EXPECT_EQ(tree.getSelectedItem(), a);
  host.onNotifyFn = nullptr;
  EXPECT_TRUE(tree.deleteItem(root));
  EXPECT_EQ(tree.getCount(), 0);
  EXPECT_EQ(tree.getItemText(a), "");
  EXPECT_EQ(tree.getSelectedItem(), 0u);
  host.destroy();
}

TEST(TreeViewTest, CustomDrawLetsTheParentDrawItems) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  TreeView tree;
  ASSERT_TRUE(tree.create(WS_VISIBLE, Rect{0, 0, 200, 200}, host, 302));
  TreeItem a = tree.insertItem("甲", TVI_ROOT);
  TreeItem b = tree.insertItem("乙", TVI_ROOT);
  std::vector<std::uintptr_t> items;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NmTvCustomDraw*>(h);
    if (cd->drawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    items.push_back(cd->itemSpec);
    if (cd->itemSpec == b) {
      cd->dc->fillSolidRect(cd->rc, rgb(0, 0, 255));
      return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
  };
  App::processEvents(5);
  QImage img = test::renderWindow(tree);
  EXPECT_NE(std::find(items.begin(), items.end(), a), items.end());
  Rect r;
  ASSERT_TRUE(tree.getItemRect(b, &r, false));
  EXPECT_EQ(img.pixel(r.left + 20, r.top + r.height() / 2), qRgb(0, 0, 255));
  host.destroy();
}

TEST(TreeViewTest, DraggingAnItemTellsTheParentWhereItStarted) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  TreeView tree;
  ASSERT_TRUE(tree.create(WS_VISIBLE, Rect{0, 0, 200, 200}, host, 303));
  tree.insertItem("甲", TVI_ROOT);
  TreeItem b = tree.insertItem("乙", TVI_ROOT);
  TreeItem dragged = 0;
  Point at;
  host.onNotifyFn = [&](NotifyHeader* h) -> LParam {
    if (h->code == TVN_BEGINDRAG) {
      auto* nm = reinterpret_cast<NmTreeView*>(h);
      dragged = nm->itemNew.hItem;
      at = nm->ptDrag;
    }
    return 0;
  };
  App::processEvents(5);
  Rect r;
  ASSERT_TRUE(tree.getItemRect(b, &r, true));
  // The mouse of a tree goes to its viewport.
  QWidget* vp = tree.treeWidget()->viewport();
  QPoint start = vp->mapFrom(tree.treeWidget(), QPoint(r.left + 4, r.top + 4));
  auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent ev(type, QPointF(pos), QPointF(vp->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                   buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &ev);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPoint(30, 0), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::NoButton);
  EXPECT_EQ(dragged, b);
  EXPECT_EQ(tree.hitTest(at), b);
  host.destroy();
}

TEST(TreeViewTest, InfoTipAsksTheParent) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  TreeView tree;
  ASSERT_TRUE(tree.create(TVS_INFOTIP | WS_VISIBLE, Rect{0, 0, 200, 200}, host, 301));
  TreeItem it = tree.insertItem("指标", TVI_ROOT);
  tree.setItemData(it, 7);
  host.onNotifyFn = [](NotifyHeader* h) -> LParam {
    if (h->code == TVN_GETINFOTIP) {
      auto* tip = reinterpret_cast<NmTvGetInfoTip*>(h);
      tip->text = "第一行\n第二行 " + std::to_string(tip->lParam);
    }
    return 0;
  };
  EXPECT_EQ(tree.infoTip(it), "第一行\n第二行 7");
  host.destroy();
}

TEST(ListBoxTest, MultipleSelectionAndItemFromPoint) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  ListBox box;
  ASSERT_TRUE(box.create(LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_SORT | WS_VISIBLE, Rect{0, 0, 150, 200}, host, 400));
  for (const char* s : {"c", "a", "b"}) box.addString(s);
  EXPECT_EQ(box.getText(0), "a");
  box.setItemData(2, 99);
  box.setSel(0, true);
  box.setSel(2, true);
  EXPECT_EQ(box.getSelCount(), 2);
  EXPECT_EQ(box.getSelItems(), (std::vector<int>{0, 2}));
  EXPECT_EQ(box.getItemData(2), 99u);
  Rect r;
  ASSERT_TRUE(box.getItemRect(1, &r));
  bool outside = true;
  EXPECT_EQ(box.itemFromPoint(Point{r.left + 2, r.top + 1}, &outside), 1);
  EXPECT_FALSE(outside);
  EXPECT_EQ(box.itemFromPoint(Point{5, 195}, &outside), 2);
  EXPECT_TRUE(outside);
  EXPECT_EQ(box.findString(-1, "B"), 1);
  EXPECT_EQ(box.deleteString(5), LB_ERR);
  host.destroy();
}

}  // namespace
