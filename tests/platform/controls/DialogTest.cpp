// Dialogs from templates: building, the modal hook, data exchange, validation, keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ControlsTestUtil.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/HotKeyCtrl.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ModalRun.h"
#include "platform/controls/Static.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

constexpr int IDC_NAME = 1001;
constexpr int IDC_COUNT = 1002;
constexpr int IDC_KIND = 1003;
constexpr int IDC_LIST = 1004;

DialogTemplate orderTemplate() {
  DialogTemplate t;
  t.id = 300;
  t.caption = "下单设置";
  t.rect = {0, 0, 220, 160};
  t.ltext("名称:", IDC_STATIC, {7, 9, 30, 8})
      .editText(IDC_NAME, {40, 7, 100, 14})
      .ltext("数量:", IDC_STATIC, {7, 27, 30, 8})
      .editText(IDC_COUNT, {40, 25, 60, 14}, ES_NUMBER)
      .comboBox(IDC_KIND, {40, 43, 100, 80}, CBS_DROPDOWNLIST)
      .add(DlgItemKind::ListView, IDC_LIST, {}, {7, 62, 206, 70}, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, WS_EX_CLIENTEDGE)
      .defPushButton("确定", IDOK, {110, 138, 50, 14})
      .pushButton("取消", IDCANCEL, {163, 138, 50, 14});
  return t;
}

class OrderDialog : public Dialog {
 public:
  OrderDialog() : Dialog(orderTemplate()) {}
  std::string name = "初始";
  int count = 5;
  int kind = 1;
  int listSelection = -1;
  int inits = 0;

 protected:
  bool onInitDialog() override {
    ++inits;
    auto* cb = itemAs<ComboBox>(IDC_KIND);
    cb->addString("限价");
    cb->addString("市价");
    cb->addString("止损");
    auto* lv = itemAs<ListView>(IDC_LIST);
    lv->insertColumn(0, "代码", LVCFMT_LEFT, 80);
    lv->insertColumn(1, "名称", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i) {
      lv->insertItem(i, "60000" + std::to_string(i));
      lv->setItemText(i, 1, "股票" + std::to_string(i));
    }
    return Dialog::onInitDialog();
  }
  void doDataExchange(DataExchange& dx) override {
    ddxText(dx, IDC_NAME, name);
    ddvMaxChars(dx, IDC_NAME, name, 8);
    ddxText(dx, IDC_COUNT, count);
    ddvMinMax(dx, IDC_COUNT, count, 1, 1000);
    ddxCBIndex(dx, IDC_KIND, kind);
    if (dx.saving()) listSelection = itemAs<ListView>(IDC_LIST)->getNextItem(-1, LVNI_SELECTED);
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override { clearModalAnswers(); }
};

TEST_F(DialogTest, HookTypesIntoTemplateDialogAndOkReadsTheValues) {
  OrderDialog dlg;
  std::string seenCaption;
  bool digitsRefused = false;
  pushModalAnswer([&](const ModalRequest& req) {
    seenCaption = req.caption;
    EXPECT_EQ(req.kind, ModalRequest::Kind::Dialog);
    EXPECT_EQ(req.templateId, 300u);
    auto* d = dynamic_cast<OrderDialog*>(Window::fromId(req.window));
    if (!d) return IDCANCEL;
    // Loaded by the data exchange of onInitDialog.
    EXPECT_EQ(d->itemAs<Edit>(IDC_NAME)->text(), "初始");
    EXPECT_EQ(d->itemAs<Edit>(IDC_COUNT)->text(), "5");
    EXPECT_EQ(d->itemAs<ComboBox>(IDC_KIND)->getCurSel(), 1);
    d->itemAs<Edit>(IDC_NAME)->setText("平安");
    auto* count = d->itemAs<Edit>(IDC_COUNT);
    count->setText("");
    count->typeText("12a");
    digitsRefused = count->text() == "12";
    d->itemAs<ComboBox>(IDC_KIND)->chooseItem(2);
    d->itemAs<ListView>(IDC_LIST)->setItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    return IDOK;
  });
  EXPECT_EQ(dlg.doModal(), IDOK);
  EXPECT_EQ(seenCaption, "下单设置");
  EXPECT_TRUE(digitsRefused);
  EXPECT_EQ(dlg.name, "平安");
  EXPECT_EQ(dlg.count, 12);
  EXPECT_EQ(dlg.kind, 2);
  EXPECT_EQ(dlg.listSelection, 1);
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_FALSE(dlg.exists());
}

TEST_F(DialogTest, CancelKeepsMembersAndOutOfRangeValueIsRefusedWithAMessage) {
  {
    OrderDialog dlg;
    pushModalAnswer([&](const ModalRequest& req) {
      auto* d = dynamic_cast<OrderDialog*>(Window::fromId(req.window));
      d->itemAs<Edit>(IDC_NAME)->setText("改了");
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.doModal(), IDCANCEL);
    EXPECT_EQ(dlg.name, "初始");
  }
  {
    // 0 is below the range: OK shows a message box, the dialog stays, the next answer cancels.
    OrderDialog dlg;
    std::string message;
    pushModalAnswer([&](const ModalRequest& req) {
      auto* d = dynamic_cast<OrderDialog*>(Window::fromId(req.window));
      d->itemAs<Edit>(IDC_COUNT)->setText("0");
      return IDOK;
    });
    pushModalAnswer([&](const ModalRequest& req) {
      EXPECT_EQ(req.kind, ModalRequest::Kind::MessageBox);
      message = req.text;
      return IDOK;
    });
    pushModalAnswer([&](const ModalRequest& req) {
      auto* d = dynamic_cast<OrderDialog*>(Window::fromId(req.window));
      EXPECT_TRUE(d && !d->hasEnded());
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.doModal(), IDCANCEL);
    EXPECT_EQ(message, "请输入一个介于 1 和 1000 之间的整数。");
  }
}

TEST_F(DialogTest, TextLimitsAndNumbersAreChecked) {
  struct Case {
    const char* name;
    const char* count;
    bool ok;
  } cases[] = {
      {"短名", "1000", true},
      {"一二三四五六七八九", "3", false},  // nine characters, the limit is eight
      {"名", " 7 ", true},                  // blanks around a number are fine
      {"名", "", false},
      {"名", "1001", false},
  };
  for (const Case& c : cases) {
    OrderDialog dlg;
    pushModalAnswer([&](const ModalRequest& req) {
      auto* d = dynamic_cast<OrderDialog*>(Window::fromId(req.window));
      d->itemAs<Edit>(IDC_NAME)->setLimitText(0);
      d->itemAs<Edit>(IDC_NAME)->setText(c.name);
      d->itemAs<Edit>(IDC_COUNT)->setText(c.count);
      return IDOK;
    });
    setModalHook([](const ModalRequest& req) { return req.kind == ModalRequest::Kind::MessageBox ? IDOK : IDCANCEL; });
    int r = dlg.doModal();
    setModalHook(nullptr);
    EXPECT_EQ(r, c.ok ? IDOK : IDCANCEL) << c.name << " / " << c.count;
  }
}

// A byte limit of a GBK field: the edit takes that many characters, saving counts GBK bytes.
class ByteLimitDialog : public Dialog {
 public:
  ByteLimitDialog() : Dialog(orderTemplate()) {}
  std::string name;

 protected:
  void doDataExchange(DataExchange& dx) override {
    ddxText(dx, IDC_NAME, name);
    ddvMaxGbkBytes(dx, IDC_NAME, name, 4);
  }
};

TEST_F(DialogTest, AGbkByteLimitCountsTwoBytesForAChineseCharacter) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"abcd", true}, {"中文", true}, {"中a", true}, {"中文a", false}, {"", true}};
  for (const Case& c : cases) {
    ByteLimitDialog dlg;
    int limit = -1;
    std::string box;
    pushModalAnswer([&](const ModalRequest& req) {
      auto* d = dynamic_cast<ByteLimitDialog*>(Window::fromId(req.window));
      limit = d->itemAs<Edit>(IDC_NAME)->limitText();
      d->itemAs<Edit>(IDC_NAME)->setLimitText(0);
      d->itemAs<Edit>(IDC_NAME)->setText(c.name);
      return IDOK;
    });
    setModalHook([&](const ModalRequest& req) {
      if (req.kind == ModalRequest::Kind::MessageBox) box = req.text;
      return req.kind == ModalRequest::Kind::MessageBox ? IDOK : IDCANCEL;
    });
    const int r = dlg.doModal();
    setModalHook(nullptr);
    EXPECT_EQ(limit, 4) << c.name;
    EXPECT_EQ(r, c.ok ? IDOK : IDCANCEL) << c.name;
    EXPECT_EQ(box, c.ok ? "" : "请输入不超过 4 个字符。") << c.name;
    if (c.ok) { EXPECT_EQ(dlg.name, c.name); }
  }
}

// A dialog measures its template font once as it opens (each measure builds the font and its
// metrics); another font in a new template is measured again.
TEST_F(DialogTest, TheTemplateFontIsMeasuredOnceAsTheDialogOpens) {
  OrderDialog dlg;
  const std::size_t before = Dialog::fontMeasurementsForTests();
  ASSERT_TRUE(dlg.createModeless());
  EXPECT_EQ(Dialog::fontMeasurementsForTests(), before + 1);
  const Size base = dlg.baseUnits();
  dlg.destroy();

  DialogTemplate larger = orderTemplate();
  larger.fontPointSize = 18;
  dlg.setTemplate(larger);
  ASSERT_TRUE(dlg.createModeless());
  EXPECT_EQ(Dialog::fontMeasurementsForTests(), before + 2);
  EXPECT_GT(dlg.baseUnits().cy, base.cy);
}

TEST_F(DialogTest, DialogUnitsFollowTheFontAndReturnPressesTheDefaultButton) {
  OrderDialog dlg;
  ASSERT_TRUE(dlg.createModeless());
  Size base = dlg.baseUnits();
  EXPECT_GT(base.cx, 3);
  EXPECT_GT(base.cy, 10);
  Rect r = dlg.mapDialogRect(DluRect{4, 8, 40, 16});
  EXPECT_EQ(r.left, base.cx);
  EXPECT_EQ(r.top, base.cy);
  EXPECT_EQ(r.width(), 10 * base.cx);
  EXPECT_EQ(r.height(), 2 * base.cy);
  Window* name = dlg.item(IDC_NAME);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->rectInParent(), dlg.mapDialogRect(DluRect{40, 7, 100, 14}));
  EXPECT_EQ(dlg.getDefId(), IDOK);

  dlg.show();
  dlg.gotoDlgCtrl(name);
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == name->id(); }));
  // Escape cancels, Enter in an edit presses the default button.
  test::injectKeyStroke(*name, VK_RETURN);
  EXPECT_TRUE(dlg.hasEnded());
  EXPECT_EQ(dlg.result(), IDOK);
  dlg.destroy();
}

// The windows a modal dialog blocks take input again once it has ended and gone: its modality
// is given back only as it hides, since Qt lets the blocked windows go only when a modal
// window hides.
TEST_F(DialogTest, AnEndedModalDialogLetsItsOwnerTakeInputAgain) {
  ctltest::Host owner;
  ASSERT_TRUE(owner.make());
  QWindow* ownerWindow = owner.widget()->windowHandle();
  ASSERT_NE(ownerWindow, nullptr);
  struct BlockWatch : QObject {
    int blocked = 0, unblocked = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::WindowBlocked) ++blocked;
      if (e->type() == QEvent::WindowUnblocked) ++unblocked;
      return false;
    }
  } watch;
  ownerWindow->installEventFilter(&watch);
  for (int round = 1; round <= 2; ++round) {
    OrderDialog dlg;
    dlg.setParentWindow(&owner);
    QTimer::singleShot(0, [&] { dlg.pressButton(IDCANCEL); });
    EXPECT_EQ(dlg.doModal(), IDCANCEL);
    EXPECT_EQ(watch.blocked, round) << "the owner is blocked while the dialog runs";
    EXPECT_EQ(watch.unblocked, round) << "and let go when it ends";
  }
  // A window still shown after its modal run stays modal until it hides.
  OrderDialog kept;
  ASSERT_TRUE(kept.createModeless(&owner));
  kept.show();
  kept.widget()->setWindowModality(Qt::ApplicationModal);
  kept.restoreModality(int(Qt::NonModal));
  EXPECT_EQ(kept.widget()->windowModality(), Qt::ApplicationModal);
  kept.show(SW_HIDE);
  EXPECT_EQ(kept.widget()->windowModality(), Qt::NonModal);
  ownerWindow->removeEventFilter(&watch);
  kept.destroy();
}

TEST_F(DialogTest, WithoutAHookTheModalLoopRunsUntilAButtonEndsIt) {
  OrderDialog dlg;
  bool shown = false;
  QTimer::singleShot(20, [&] {
    shown = dlg.isVisible();
    dlg.itemAs<Edit>(IDC_COUNT)->setText("77");
    dlg.pressButton(IDOK);
  });
  EXPECT_EQ(dlg.doModal(), IDOK);
  EXPECT_TRUE(shown);
  EXPECT_EQ(dlg.count, 77);
  // A modeless dialog ends by hiding; its window stays until destroyed.
  ASSERT_TRUE(dlg.createModeless());
  dlg.show();
  dlg.pressButton(IDCANCEL);
  EXPECT_TRUE(dlg.exists());
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), IDCANCEL);
  dlg.destroy();
}

// The modal run makes the window application-modal for its loop only.
TEST_F(DialogTest, TheModalRunGivesTheWindowItsModalityBack) {
  Window window;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 100, 80};
  ASSERT_TRUE(window.create(p));
  bool ended = false;
  int result = 0;
  LocalLoop* loop = nullptr;
  Qt::WindowModality during = Qt::NonModal;
  runModal(window, ModalRequest{}, ended, result, loop, [](int) {}, [&](int code) { result = code; ended = true; },
           [&] {
             during = window.widget()->windowModality();
             return 7;
           });
  EXPECT_EQ(during, Qt::ApplicationModal);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(window.widget()->windowModality(), Qt::NonModal);
  window.destroy();
}

// A window holding the mouse when a modal window starts gives it up: the modal window blocks its
// button-up, and no click would reach the modal window's buttons. The modal window and its own
// controls keep it.
TEST_F(DialogTest, AModalRunTakesTheMouseFromTheWindowsItBlocks) {
  struct Holder : Window {
    int changes = 0;
    void onCaptureChanged(WindowId) override { ++changes; }
  };
  ctltest::Host owner;
  ASSERT_TRUE(owner.make());
  Holder table;
  CreateParams child;
  child.style = WS_CHILD | WS_VISIBLE;
  child.parent = &owner;
  child.rect = {0, 0, 200, 100};
  ASSERT_TRUE(table.create(child));
  Holder modal;
  CreateParams popup;
  popup.style = WS_POPUP;
  popup.rect = {0, 0, 100, 80};
  ASSERT_TRUE(modal.create(popup));
  Holder button;
  child.parent = &modal;
  child.rect = {0, 0, 40, 20};
  ASSERT_TRUE(button.create(child));

  const struct {
    const char* holder;
    Holder* window;
    bool kept;
  } cases[] = {
      {"a window of the owner", &table, false},
      {"the modal window", &modal, true},
      {"a control of the modal window", &button, true},
  };
  for (const auto& c : cases) {
    c.window->setCapture();
    c.window->changes = 0;
    bool ended = false;
    int result = 0;
    LocalLoop* loop = nullptr;
    WindowId during = 0;
    runModal(modal, ModalRequest{}, ended, result, loop, [](int) {}, [&](int code) { result = code; ended = true; },
             [&] {
               during = Window::capture();
               return IDCANCEL;
             });
    EXPECT_EQ(during, c.kept ? c.window->id() : WindowId(0)) << c.holder;
    EXPECT_EQ(c.window->changes, c.kept ? 0 : 1) << c.holder;
    Window::releaseCapture();
  }
  button.destroy();
  modal.destroy();
  table.destroy();
}

TEST_F(DialogTest, TypedKeysInDigitsOnlyEditAreFiltered) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  Edit e;
  ASSERT_TRUE(e.create(ES_NUMBER | WS_VISIBLE, Rect{10, 10, 110, 32}, host, 77));
  e.setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == e.id(); }));
  test::injectKeyStroke(e, '1', 0, "1");
  test::injectKeyStroke(e, '2', 0, "2");
  test::injectKeyStroke(e, 'A', 0, "a");
  EXPECT_EQ(e.text(), "12");
  EXPECT_EQ(host.countCommand(77, EN_CHANGE), 2);
  host.destroy();
}

TEST_F(DialogTest, AnUpperCaseEditFoldsAsciiLettersOnly) {
  ctltest::Host host;
  ASSERT_TRUE(host.make());
  Edit e;
  ASSERT_TRUE(e.create(ES_UPPERCASE | WS_VISIBLE, Rect{10, 10, 110, 32}, host, 78));
  e.setText("abé平z");
  EXPECT_EQ(e.text(), "ABé平Z");
  host.destroy();
}

}  // namespace

namespace {

// An edit that keeps every key from its dialog, as an in-place editor does.
class AllKeysEdit : public Edit {
 public:
  std::vector<std::uint32_t> keys;

 protected:
  std::uint32_t onGetDlgCode() override { return DLGC_WANTALLKEYS; }
  void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

// A self-drawn window that may keep Tab.
class DrawnPane : public Window {
 public:
  std::uint32_t dlgCode = 0;
  std::vector<std::uint32_t> keys;

 protected:
  std::uint32_t onGetDlgCode() override { return dlgCode; }
  void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

TEST_F(DialogTest, TabLeavesASelfDrawnWindowUnlessItKeepsTab) {
  OrderDialog dlg;
  ASSERT_TRUE(dlg.createModeless());
  dlg.show();
  DrawnPane pane;
  ASSERT_TRUE(pane.createChild(dlg, {5, 5, 60, 40}, 1201, WS_VISIBLE | WS_TABSTOP));
  pane.setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == pane.id(); }));
  test::injectKeyStroke(pane, VK_TAB);
  EXPECT_TRUE(pane.keys.empty());
  EXPECT_NE(Window::focus(), pane.id());
  pane.dlgCode = DLGC_WANTTAB;
  pane.setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == pane.id(); }));
  test::injectKeyStroke(pane, VK_TAB);
  EXPECT_EQ(pane.keys, (std::vector<std::uint32_t>{VK_TAB}));
  EXPECT_EQ(Window::focus(), pane.id());
  pane.destroy();
  dlg.destroy();
}

// A date picker or a hot-key box between two edits: Tab goes on to the next control and
// Shift+Tab back, as from any other control; it never walks the date's own parts, and the
// hot-key box does not take Tab as its key (it held the keyboard there).
TEST_F(DialogTest, TabLeavesADatePickerAndAHotKeyBox) {
  for (const DlgItemKind kind : {DlgItemKind::DateTime, DlgItemKind::HotKey}) {
    const char* name = kind == DlgItemKind::DateTime ? "date" : "hot key";
    DialogTemplate t;
    t.id = 302;
    t.caption = "日期";
    t.rect = {0, 0, 200, 80};
    t.editText(1401, {7, 7, 80, 14});
    t.add(kind, 1402, "", {7, 25, 95, 13}, WS_TABSTOP);
    t.editText(1403, {7, 43, 80, 14});
    Dialog dlg(t);
    ASSERT_TRUE(dlg.createModeless());
    dlg.show();
    Window* middle = dlg.item(1402);
    ASSERT_NE(middle, nullptr) << name;
    const struct {
      std::uint32_t keys;
      int next;
    } cases[] = {{0, 1403}, {MK_SHIFT, 1401}};
    for (const auto& c : cases) {
      middle->setFocus();
      ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == middle->id(); })) << name;
      test::injectKeyStroke(*middle, VK_TAB, c.keys);
      Window* focused = Window::fromId(Window::focus());
      EXPECT_EQ(focused ? int(focused->controlId()) : 0, c.next) << name << (c.keys ? " Shift+Tab" : " Tab");
    }
    if (auto* hotKey = dynamic_cast<HotKeyCtrl*>(middle)) {
      EXPECT_EQ(hotKey->text(), "无") << "Tab is no hot key";
    }
    dlg.destroy();
  }
}

// A list and a tree whose labels the dialog lets change, beside a default button.
class LabelDialog : public Dialog {
 public:
  static DialogTemplate labels() {
    DialogTemplate t;
    t.id = 303;
    t.caption = "板块";
    t.rect = {0, 0, 220, 150};
    t.add(DlgItemKind::ListView, 1501, {}, {7, 7, 100, 110}, LVS_REPORT | LVS_EDITLABELS | WS_TABSTOP)
        .add(DlgItemKind::TreeView, 1502, {}, {112, 7, 100, 110}, TVS_EDITLABELS | WS_TABSTOP)
        .defPushButton("确定", IDOK, {160, 128, 50, 14});
    return t;
  }
  LabelDialog() : Dialog(labels()) {}

 protected:
  bool onNotify(WParam, NotifyHeader* h, LParam* result) override {
    if (h->code != LVN_ENDLABELEDIT && h->code != TVN_ENDLABELEDIT) return false;
    *result = 1;
    return true;
  }
};

// Return or Escape in a list's or a tree's label editor ends the edit and no more: the dialog
// stays open (Return went on from the editor and pressed 确定, closing the block dialog).
TEST_F(DialogTest, ReturnAndEscapeEndALabelEditAndLeaveTheDialogOpen) {
  LabelDialog dlg;
  ASSERT_TRUE(dlg.createModeless());
  dlg.show();
  auto* list = dlg.itemAs<ListView>(1501);
  auto* tree = dlg.itemAs<TreeView>(1502);
  ASSERT_TRUE(list && tree);
  list->insertColumn(0, "名称", LVCFMT_LEFT, 90);
  list->insertItem(0, "自选板块");
  const TreeItem node = tree->insertItem("自选板块", TVI_ROOT);
  const struct {
    const char* what;
    Qt::Key key;
    const char* shown;
  } cases[] = {{"list, Return", Qt::Key_Return, "科技"},
               {"list, Enter", Qt::Key_Enter, "科技"},
               {"list, Escape", Qt::Key_Escape, "自选板块"},
               {"tree, Return", Qt::Key_Return, "科技"},
               {"tree, Escape", Qt::Key_Escape, "自选板块"}};
  for (const auto& c : cases) {
    const bool onList = std::string(c.what).starts_with("list");
    if (onList) {
      list->setItemText(0, 0, "自选板块");
      ASSERT_TRUE(list->editLabel(0)) << c.what;
      list->setLabelEditText("科技");
    } else {
      tree->setItemText(node, "自选板块");
      ASSERT_TRUE(tree->editLabel(node)) << c.what;
      tree->setLabelEditText("科技");
    }
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr) << c.what;
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_Escape ? "\x1b" : "\r");
    QApplication::sendEvent(editor, &press);
    EXPECT_FALSE(dlg.hasEnded()) << c.what;
    EXPECT_FALSE(onList ? list->isEditingLabel() : tree->isEditingLabel()) << c.what;
    EXPECT_EQ(onList ? list->getItemText(0, 0) : tree->getItemText(node), c.shown) << c.what;
  }
  dlg.destroy();
}

// Edits with a hidden one and a disabled one between them.
class TabChainDialog : public Dialog {
 public:
  static DialogTemplate chain() {
    DialogTemplate t;
    t.id = 301;
    t.caption = "次序";
    t.rect = {0, 0, 200, 120};
    t.editText(1301, {7, 7, 80, 14})
        .editText(1302, {7, 25, 80, 14})
        .editText(1303, {7, 43, 80, 14}, WS_DISABLED)
        .editText(1305, {7, 79, 80, 14})
        .defPushButton("确定", IDOK, {100, 100, 40, 14});
    return t;
  }
  TabChainDialog() : Dialog(chain()) {}
};

TEST_F(DialogTest, TabSkipsHiddenAndDisabledControlsBothWays) {
  TabChainDialog dlg;
  ASSERT_TRUE(dlg.createModeless());
  dlg.show();
  dlg.item(1302)->show(SW_HIDE);
  Window* first = dlg.item(1301);
  Window* last = dlg.item(1305);
  Window* ok = dlg.item(IDOK);
  first->setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == first->id(); }));
  test::injectKeyStroke(*first, VK_TAB);
  EXPECT_EQ(Window::focus(), last->id());
  test::injectKeyStroke(*last, VK_TAB);
  EXPECT_EQ(Window::focus(), ok->id());
  test::injectKeyStroke(*ok, VK_TAB);
  EXPECT_EQ(Window::focus(), first->id()) << "the chain wraps";
  test::injectKeyStroke(*first, VK_TAB, MK_SHIFT);
  EXPECT_EQ(Window::focus(), ok->id());
  test::injectKeyStroke(*ok, VK_TAB, MK_SHIFT);
  EXPECT_EQ(Window::focus(), last->id());
  // Shown again, the control takes its place in the chain.
  dlg.item(1302)->show(SW_SHOW);
  first->setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == first->id(); }));
  test::injectKeyStroke(*first, VK_TAB);
  EXPECT_EQ(Window::focus(), dlg.item(1302)->id());
  // From a self-drawn window the dialog walks the chain itself, past the same controls.
  DrawnPane pane;
  ASSERT_TRUE(pane.createChild(dlg, {150, 5, 190, 40}, 1306, WS_VISIBLE | WS_TABSTOP));
  first->show(SW_HIDE);
  dlg.item(1302)->show(SW_HIDE);
  pane.setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == pane.id(); }));
  test::injectKeyStroke(pane, VK_TAB);
  EXPECT_EQ(Window::focus(), last->id());
  pane.destroy();
  dlg.destroy();
}

TEST_F(DialogTest, AControlThatWantsAllKeysKeepsEscAndReturn) {
  OrderDialog dlg;
  ASSERT_TRUE(dlg.createModeless());
  dlg.show();
  AllKeysEdit edit;
  ASSERT_TRUE(edit.create(WS_VISIBLE, Rect{5, 5, 80, 25}, dlg, 1200));
  edit.setFocus();
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == edit.id(); }));
  test::injectKeyStroke(edit, VK_ESCAPE);
  test::injectKeyStroke(edit, VK_RETURN);
  EXPECT_FALSE(dlg.hasEnded());
  EXPECT_EQ(edit.keys, (std::vector<std::uint32_t>{VK_ESCAPE, VK_RETURN}));
  edit.destroy();
  dlg.destroy();
}

}  // namespace

// A float member: shown with six significant digits, read back whole or refused.
class FloatDialog : public Dialog {
 public:
  FloatDialog() : Dialog(orderTemplate()) {}
  float value = 0;

 protected:
  void doDataExchange(DataExchange& dx) override { ddxText(dx, IDC_NAME, value); }
};

TEST_F(DialogTest, AFloatShowsSixDigitsAndRefusesWhatIsNoFloat) {
  const struct {
    float value;
    const char* shown;
  } shown[] = {{0, "0"}, {12.5f, "12.5"}, {1234567.0f, "1.23457e+06"}, {-0.1f, "-0.1"}, {3061.0f, "3061"}};
  for (const auto& c : shown) EXPECT_EQ(floatDialogText(c.value), c.shown);
  const struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {{" 2.5 ", true, 2.5f}, {"abc", false, 7}, {"1e39", false, 7}, {"", false, 7}, {"-3", true, -3}};
  for (const auto& c : cases) {
    FloatDialog dlg;
    dlg.value = 7;
    std::string box;
    pushModalAnswer([&](const ModalRequest& req) {
      auto* d = dynamic_cast<FloatDialog*>(Window::fromId(req.window));
      EXPECT_EQ(d->getDlgItemText(IDC_NAME), "7");
      d->setDlgItemText(IDC_NAME, c.text);
      return IDOK;
    });
    setModalHook([&](const ModalRequest& req) {
      if (req.kind == ModalRequest::Kind::MessageBox) box = req.text;
      return req.kind == ModalRequest::Kind::MessageBox ? IDOK : IDCANCEL;
    });
    const int r = dlg.doModal();
    setModalHook(nullptr);
    EXPECT_EQ(r, c.ok ? IDOK : IDCANCEL) << c.text;
    EXPECT_EQ(box, c.ok ? "" : "请输入一个数字。") << c.text;
    EXPECT_EQ(dlg.value, c.value) << c.text;
  }
}

// Alt and a label's underlined letter move the keyboard to the field after that label, with its
// text selected; a label without the letter, or shown with its "&" (SS_NOPREFIX), takes none.
TEST_F(DialogTest, AltAndALabelsLetterGoToTheFieldAfterIt) {
  DialogTemplate t;
  t.caption = "修改密码";
  t.rect = {0, 0, 200, 100};
  t.ltext("用户名称(&U)：", IDC_STATIC, {10, 12, 62, 10})
      .editText(1001, {76, 10, 100, 13})
      .ltext("新密码(&N)：", IDC_STATIC, {10, 30, 62, 10})
      .editText(1002, {76, 28, 100, 13}, ES_PASSWORD)
      .ltext("R&&D(&R)", IDC_STATIC, {10, 48, 62, 10}, SS_NOPREFIX)
      .editText(1003, {76, 46, 100, 13})
      .defPushButton("确定", IDOK, {40, 70, 50, 14});
  Dialog dlg(t);
  ASSERT_TRUE(dlg.createModeless());
  dlg.show();
  Window* user = dlg.item(1001);
  Window* fresh = dlg.item(1002);
  ASSERT_TRUE(user && fresh);
  dlg.setDlgItemText(1001, "demo");
  dlg.gotoDlgCtrl(fresh);
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == fresh->id(); }));
  struct Case {
    std::uint32_t key;
    Window* lands;
  } cases[] = {{'U', user}, {'N', fresh}, {'R', fresh}, {'Q', fresh}};
  for (const Case& c : cases) {
    test::injectKeyStroke(*Window::fromId(Window::focus()), c.key, test::kAltKey);
    EXPECT_TRUE(ctltest::waitFor([&] { return Window::focus() == c.lands->id(); }, 500)) << char(c.key);
  }
  test::injectKeyStroke(*fresh, 'U', test::kAltKey);
  ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == user->id(); }, 500));
  int start = -1, end = -1;
  static_cast<Edit*>(user)->getSel(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
  EXPECT_FALSE(dlg.hasEnded());
  dlg.destroy();
}
