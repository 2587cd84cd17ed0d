// Property sheets: tree and tab styles, apply/OK/cancel, wizard steps, and a rendered sheet.
#include <gtest/gtest.h>

#include <QImage>

#include "ControlsTestUtil.h"
#include "platform/controls/Button.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/Edit.h"
#include "platform/controls/PropertySheet.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

constexpr int IDC_VALUE = 1100;

class ValuePage : public PropertyPage {
 public:
  ValuePage(std::uint32_t id, const std::string& title, int initial) : value(initial) {
    DialogTemplate t;
    t.id = id;
    t.caption = title;
    t.rect = {0, 0, 180, 100};
    t.style = WS_CHILD;
    t.ltext(title + "周期:", IDC_STATIC, {7, 9, 60, 8}).editText(IDC_VALUE, {70, 7, 60, 14}, ES_NUMBER);
    setTemplate(t);
  }
  int value;
  int applies = 0, resets = 0, activations = 0;
  bool refuseLeave = false;
  std::uint32_t wizardButtons = 0;

  bool onSetActive() override {
    ++activations;
    if (wizardButtons && sheet()) sheet()->setWizardButtons(wizardButtons);
    return true;
  }
  bool onKillActive() override { return !refuseLeave && PropertyPage::onKillActive(); }
  bool onApply() override {
    ++applies;
    return PropertyPage::onApply();
  }
  void onReset() override { ++resets; }

 protected:
  void doDataExchange(DataExchange& dx) override {
    ddxText(dx, IDC_VALUE, value);
    ddvMinMax(dx, IDC_VALUE, value, 1, 999);
  }
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void TearDown() override { clearModalAnswers(); }
};

TEST_F(PropertySheetTest, TreeStyleSheetRendersPagesAndOkAppliesThem) {
  ValuePage general(401, "常用指标", 5), ma(402, "均线", 10), vol(403, "成交量", 20);
  PropertySheet sheet("系统设置");
  sheet.setStyle(PropertySheet::Style::Tree);
  sheet.addPage(general);
  sheet.addPage(ma, &general);
  sheet.addPage(vol, &general);
  std::string path = ctltest::outputPath("propertysheet_tree.png");
  int treeInk = 0, pageInk = 0;
  pushModalAnswer([&](const ModalRequest& req) {
    auto* s = dynamic_cast<PropertySheet*>(Window::fromId(req.window));
    if (!s) return IDCANCEL;
    EXPECT_EQ(s->getActiveIndex(), 0);
    // Choose the second page through its tree item, as a click does.
    s->tree()->selectItem(s->tree()->getChildItem(s->tree()->getRootItem()));
    EXPECT_EQ(s->getActivePage(), &ma);
    ma.itemAs<Edit>(IDC_VALUE)->setText("30");
    ma.setModified();
    EXPECT_TRUE(s->button(ID_APPLY_NOW)->isEnabled());
    s->show();
    QImage img = test::renderWindow(*s);
    img.save(QString::fromStdString(path));
    Rect tr = s->tree()->rectInParent();
    treeInk = ctltest::inkPixels(img, QRect(tr.left, tr.top, tr.width(), tr.height()), qRgb(255, 255, 255));
    Rect pr = ma.rectInParent();
    pageInk = ctltest::inkPixels(img, QRect(pr.left, pr.top, pr.width(), pr.height()), qRgb(240, 240, 240));
    return IDOK;
  });
  EXPECT_EQ(sheet.doModal(), IDOK);
  EXPECT_EQ(ma.value, 30);
  // Only the pages that were made take part in apply.
  EXPECT_EQ(general.applies, 1);
  EXPECT_EQ(ma.applies, 1);
  EXPECT_EQ(vol.applies, 0);
  EXPECT_GT(treeInk, 150);  // three Chinese item labels
  EXPECT_GT(pageInk, 80);   // the page's label and edit
  EXPECT_FALSE(ma.exists());
}

TEST_F(PropertySheetTest, InvalidPageKeepsTheSheetAndCancelResetsPages) {
  ValuePage a(411, "甲", 5), b(412, "乙", 6);
  PropertySheet sheet("设置");
  sheet.addPage(a);
  sheet.addPage(b);
  pushModalAnswer([&](const ModalRequest& req) {
    auto* s = dynamic_cast<PropertySheet*>(Window::fromId(req.window));
    EXPECT_NE(s->tabs(), nullptr);
    EXPECT_EQ(s->tabs()->getItemCount(), 2);
    EXPECT_EQ(s->tabs()->getItemText(1), "乙");
    a.itemAs<Edit>(IDC_VALUE)->setText("0");  // out of range
    return IDOK;
  });
  pushModalAnswer([](const ModalRequest& req) {
    EXPECT_EQ(req.kind, ModalRequest::Kind::MessageBox);
    return IDOK;
  });
  pushModalAnswer([&](const ModalRequest& req) {
    auto* s = dynamic_cast<PropertySheet*>(Window::fromId(req.window));
    EXPECT_FALSE(s->hasEnded());
    // Leaving a page that refuses keeps it; a tab click is refused too.
    a.refuseLeave = true;
    EXPECT_FALSE(s->setActivePage(1));
    EXPECT_FALSE(s->tabs()->chooseTab(1));
    EXPECT_EQ(s->getActiveIndex(), 0);
    a.refuseLeave = false;
    a.itemAs<Edit>(IDC_VALUE)->setText("8");
    EXPECT_TRUE(s->tabs()->chooseTab(1));
    EXPECT_EQ(s->getActiveIndex(), 1);
    return IDCANCEL;
  });
  EXPECT_EQ(sheet.doModal(), IDCANCEL);
  EXPECT_EQ(a.resets, 1);
  EXPECT_EQ(b.resets, 1);
  EXPECT_EQ(a.applies, 0);
}

TEST_F(PropertySheetTest, WizardStepsNextBackAndFinish) {
  ValuePage one(421, "第一步", 1), two(422, "第二步", 2), three(423, "第三步", 3);
  one.wizardButtons = PSWIZB_NEXT;
  two.wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
  three.wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
  PropertySheet sheet("向导");
  sheet.setWizardMode();
  sheet.addPage(one);
  sheet.addPage(two);
  sheet.addPage(three);
  std::vector<int> seen;
  setModalHook([&](const ModalRequest& req) {
    auto* s = dynamic_cast<PropertySheet*>(Window::fromId(req.window));
    seen.push_back(s->getActiveIndex());
    if (seen.size() == 1) {
      EXPECT_FALSE(s->button(ID_WIZBACK)->isEnabled());
      return ID_WIZNEXT;
    }
    if (seen.size() == 2) return ID_WIZBACK;
    if (seen.size() == 3) return ID_WIZNEXT;
    if (seen.size() == 4) {
      two.itemAs<Edit>(IDC_VALUE)->setText("22");
      return ID_WIZNEXT;
    }
    if (seen.size() == 5) {
      EXPECT_TRUE(s->button(ID_WIZFINISH)->style() & WS_VISIBLE);
      EXPECT_FALSE(s->button(ID_WIZNEXT)->style() & WS_VISIBLE);
      return ID_WIZFINISH;
    }
    return IDCANCEL;
  });
  EXPECT_EQ(sheet.doModal(), ID_WIZFINISH);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 2}));
  EXPECT_EQ(two.value, 22);
}

}  // namespace

namespace {

// Looks at the sheet when it is built, before it shows.
class InitSheet : public PropertySheet {
 public:
  using PropertySheet::PropertySheet;
  std::vector<int> buttonsSeen;
  bool pageSeen = false;
  bool visibleAtInit = true;

 protected:
  bool onInitDialog() override {
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW})
      if (button(id)) buttonsSeen.push_back(id);
    pageSeen = getActivePage() && getActivePage()->exists();
    visibleAtInit = isVisible();
    return true;
  }
};

TEST_F(PropertySheetTest, InitHookRunsOnceTheButtonsAndFirstPageExist) {
  ValuePage page(401, "日线", 5);
  InitSheet sheet("参数");
  sheet.addPage(page);
  ASSERT_TRUE(sheet.createModeless());
  const std::vector<int> all = {IDOK, IDCANCEL, ID_APPLY_NOW};
  EXPECT_EQ(sheet.buttonsSeen, all);
  EXPECT_TRUE(sheet.pageSeen);
  EXPECT_FALSE(sheet.visibleAtInit);
  sheet.destroy();
}

TEST_F(PropertySheetTest, ASheetWithoutApplyShowsOnlyOkAndCancel) {
  ValuePage page(402, "周线", 5);
  InitSheet sheet("参数");
  sheet.setNoApplyButton(true);
  sheet.addPage(page);
  ASSERT_TRUE(sheet.createModeless());
  EXPECT_EQ(sheet.buttonsSeen, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(sheet.button(ID_APPLY_NOW), nullptr);
  sheet.destroy();
}

}  // namespace

// A page with a hot-key box between two edits: Tab and Shift+Tab leave the box for the next and
// the previous control of the page (the page gave its keys to the sheet, which left Tab to the
// box, and the keyboard stayed there).
TEST_F(PropertySheetTest, TabLeavesAHotKeyBoxOnAPage) {
  class HotKeyPage : public PropertyPage {
   public:
    HotKeyPage() {
      DialogTemplate t;
      t.id = 294;
      t.caption = "基本参数设置";
      t.rect = {0, 0, 180, 80};
      t.style = WS_CHILD;
      t.editText(1101, {7, 7, 60, 14});
      t.add(DlgItemKind::HotKey, 1102, {}, {7, 25, 90, 13}, WS_TABSTOP);
      t.editText(1103, {7, 43, 60, 14});
      setTemplate(t);
    }
  };
  HotKeyPage page;
  PropertySheet sheet("系统设置");
  sheet.setNoApplyButton(true);
  sheet.addPage(page);
  ASSERT_TRUE(sheet.createModeless());
  sheet.show();
  Window* box = page.item(1102);
  ASSERT_NE(box, nullptr);
  const struct {
    std::uint32_t keys;
    int next;
  } cases[] = {{0, 1103}, {MK_SHIFT, 1101}};
  for (const auto& c : cases) {
    box->setFocus();
    ASSERT_TRUE(ctltest::waitFor([&] { return Window::focus() == box->id(); }));
    test::injectKeyStroke(*box, VK_TAB, c.keys);
    Window* focused = Window::fromId(Window::focus());
    EXPECT_EQ(focused ? int(focused->controlId()) : 0, c.next) << (c.keys ? "Shift+Tab" : "Tab");
  }
  EXPECT_FALSE(sheet.hasEnded());
  sheet.destroy();
}

TEST_F(PropertySheetTest, APageThatGoesFirstLeavesItsSheet) {
  PropertySheet sheet("设置");
  ValuePage kept(301, "保留", 1);
  sheet.addPage(kept);
  {
    ValuePage gone(302, "临时", 2);
    sheet.addPage(gone);
    EXPECT_EQ(sheet.getPageCount(), 2);
  }
  EXPECT_EQ(sheet.getPageCount(), 1);
  EXPECT_EQ(sheet.getPage(0), &kept);
}
