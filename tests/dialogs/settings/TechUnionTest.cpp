// Indicator combinations: the stored text and its helpers, the settings page that edits them,
// and its OK that has the current child frame apply a numbered layout.
#include "dialogs/settings/TechUnion.h"

#include "host/Messages.h"
#include "dialogs/settings/SettingsTestSupport.h"
#include "dialogs/settings/TechUnionDlg.h"
#include "frame/FrameTestSupport.h"
#include "frame/bars/DlgFavorite.h"
#include "info/AskInputText.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace techuniontest_local {

using settingstest::FormulaTable;
using settingstest::ProfileApp;

// A child frame that records the combinations it is asked to apply.
class ApplyFrame : public CKtChildFrame {
public:
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        if (w == 0x1008) applied.push_back(reinterpret_cast<const char*>(l));
        return 1;
    }
    std::vector<std::string> applied;
};

class TechUnionTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The formula table's image strip is missing here: its box is no part of the test.
        settingstest::EnsureFormulaTable();
        boxes.clear();
        profile = (dir / "Setting" / "Brannock.ini").string();
        app = std::make_unique<ProfileApp>(profile);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return int(plat::IDOK);
            }
            if (r.className == "CDlgPublicInput") {
                asked.push_back(r.caption);
                auto* d = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
                if (!d || typed.empty()) return int(plat::IDCANCEL);
                d->setDlgItemText(kAskInputTextEdit, typed.front());
                typed.erase(typed.begin());
                return int(plat::IDOK);
            }
            return int(plat::IDCANCEL);
        });
    }
    void TearDown() override
    {
        app.reset();
        FrameTest::TearDown();
    }
    std::string Stored(const std::string& key) const
    {
        return plat::profile::readString("我的收藏夹", key, "<none>", profile);
    }
    void Write(const std::string& text) const { frametest::WriteFile(profile, text); }
    static std::vector<std::string> Lines(const plat::ListBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.getCount(); ++i) out.push_back(list.getText(i));
        return out;
    }
    static bool Enabled(plat::Window& page, std::uint32_t id) { return page.childById(id)->isEnabled(); }
    static void Choose(CTechUnionDlg& page, const std::string& name)
    {
        plat::ComboBox& combo = page.GetCombo();
        combo.setCurSel(combo.findStringExact(-1, name));
        page.LoadCombination();
    }

    std::string profile;
    std::unique_ptr<ProfileApp> app;
    FormulaTable formulas;
    std::vector<std::string> typed;
    std::vector<std::string> asked;
};

} // namespace techuniontest_local
using namespace techuniontest_local;

TEST_F(TechUnionTest, TheTextSplitsIntoPanesAndEmptyNamesLeaveNoPane)
{
    Write("[我的收藏夹]\nx=KLINE,MA;;VOL;\n");
    OstWizardList panes;
    panes.push_back(std::make_unique<OstWizardData>("kept", std::vector<std::string>{}));
    EXPECT_EQ(ParseTechUnionList("x", panes), 3);  // appended to what was there
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(panes[1]->name, "KLINE");
    EXPECT_EQ(panes[1]->indicators, std::vector<std::string>{"MA"});
    EXPECT_EQ(panes[2]->name, "VOL");
    EXPECT_TRUE(panes[2]->indicators.empty());
    OstWizardList none;
    EXPECT_EQ(ParseTechUnionList("missing", none), 0);

    const struct {
        std::vector<const char*> names;
        const char* text;
    } cases[] = {{{"A", "", "C"}, "A;C"}, {{"A", "B", ""}, "A;B;"}, {{}, ""}};
    for (const auto& c : cases) {
        OstWizardList items;
        for (const char* n : c.names) items.push_back(std::make_unique<OstWizardData>(n, std::vector<std::string>{}));
        EXPECT_EQ(SaveTechUnionList("s", items), 1);
        EXPECT_EQ(Stored("s"), c.text);
    }
    OstWizardList overlaid;
    overlaid.push_back(std::make_unique<OstWizardData>("KLINE", std::vector<std::string>{"MA", "BOLL"}));
    EXPECT_EQ(TechUnionText(overlaid), "KLINE,MA,BOLL");
    EXPECT_EQ(SaveTechUnionList("", overlaid), 0);
}

TEST_F(TechUnionTest, NamesComeInFileOrderAndAMissingProfileTouchesNothing)
{
    std::vector<std::string> names{"before"};
    EXPECT_EQ(GetTechUnionNames(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"before"});
    Write("[我的收藏夹]\n二图=MA;VOL\n一图=MA\n");
    EXPECT_EQ(GetTechUnionNames(names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "二图", "一图"}));
    plat::ComboBox combo;
    FillTechUnionCombo(nullptr);  // no combo: nothing happens
    for (const char* name : {"缺省", "a=b", "a;b", "a,b", " a", "[a]"}) EXPECT_FALSE(IsUsableTechUnionName(name)) << name;
    EXPECT_TRUE(IsUsableTechUnionName("我的组合"));
}

TEST_F(TechUnionTest, AFreshProfileGainsTheDefaultWhichCannotBeEdited)
{
    formulas.Add("VOL", 1, "成交量");
    formulas.Add("MACD");
    CTechUnionDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    EXPECT_EQ(Stored("缺省"), "VOL;MACD");
    EXPECT_EQ(page.GetCombo().text(), "缺省");
    EXPECT_EQ(Lines(page.GetList()), (std::vector<std::string>{"VOL-成交量", "MACD"}));
    page.GetList().setCurSel(0);
    page.UpdateMoveButtons();
    for (std::uint32_t id : {CTechUnionDlg::kChooseId, CTechUnionDlg::kUpId, CTechUnionDlg::kDownId})
        EXPECT_FALSE(Enabled(page, id)) << id;
    page.destroy();
}

TEST_F(TechUnionTest, ANewNameMustBeUsableAsACombinationName)
{
    formulas.Add("MA");
    Write("[我的收藏夹]\n缺省=VOL;MACD\n均线=MA\n");
    CTechUnionDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    Choose(page, "均线");
    page.GetCombo().setCurSel(-1);  // no combination chosen: a name is asked for
    page.GetList().setCurSel(0);
    typed = {"缺省"};
    page.ChooseIndicator();
    typed = {"a=b"};  // the prompt refuses it and is then cancelled
    page.ChooseIndicator();
    typed = {"a;b"};
    page.ChooseIndicator();
    EXPECT_EQ(boxes, (std::vector<std::string>{"不能使用:缺省 作为指标组合名！", "该命名已经存在，请重新输入",
                                               "不能使用:a;b 作为指标组合名！"}));
    EXPECT_EQ(asked.front(), "请输入指标组名称...");
    EXPECT_EQ(page.GetCombo().getCount(), 2);
    EXPECT_EQ(Stored("a;b"), "<none>");
    page.destroy();
}

#ifdef ORVEX_FAKE_QUILLON
TEST_F(TechUnionTest, AReplacedIndicatorKeepsItsPlaceWhileTheStoredTextHasItLast)
{
    for (const char* n : {"A", "B", "C", "D", "E"}) formulas.Add(n);
    Write("[我的收藏夹]\n缺省=VOL;MACD\n四图=A;B,X;B;C;NOPE;D\n");
    settingstest::FakeBinding binding;
    ASSERT_TRUE(binding.loaded);
    CTechUnionDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    Choose(page, "四图");
    // A piece with overlays or an unknown name is not listed.
    ASSERT_EQ(Lines(page.GetList()), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(Enabled(page, CTechUnionDlg::kChooseId));

    page.GetList().setCurSel(1);
    page.ChooseIndicator();  // nothing chosen: saved as it is
    EXPECT_EQ(Stored("四图"), "A;B;C;D");
    binding.Choose(formulas.formulas[4].get());
    page.GetList().setCurSel(1);
    page.ChooseIndicator();
    EXPECT_EQ(Lines(page.GetList()), (std::vector<std::string>{"A", "E", "C", "D"}));
    EXPECT_EQ(page.GetList().getCurSel(), 1);
    EXPECT_EQ(Stored("四图"), "A;C;D;E");
    EXPECT_TRUE(Enabled(page, CTechUnionDlg::kUpId));
    EXPECT_TRUE(Enabled(page, CTechUnionDlg::kDownId));

    // The ends do not move; moving does not save.
    page.GetList().setCurSel(0);
    page.MoveSelectedIndicator(true);
    page.GetList().setCurSel(3);
    page.MoveSelectedIndicator(false);
    EXPECT_EQ(Lines(page.GetList()), (std::vector<std::string>{"A", "E", "C", "D"}));
    page.GetList().setCurSel(2);
    page.MoveSelectedIndicator(true);
    EXPECT_EQ(Lines(page.GetList()), (std::vector<std::string>{"A", "C", "E", "D"}));
    EXPECT_EQ(Stored("四图"), "A;C;D;E");

    page.GetList().setCurSel(-1);
    page.ChooseIndicator();
    EXPECT_EQ(boxes.back(), "请选择要修改的指标");
    page.destroy();
}

// An empty combination has no line to replace: the chosen indicator becomes its first.
TEST_F(TechUnionTest, AnEmptyCombinationGainsTheChosenIndicator)
{
    formulas.Add("A");
    Write("[我的收藏夹]\n缺省=VOL;MACD\n空=\n");
    settingstest::FakeBinding binding;
    ASSERT_TRUE(binding.loaded);
    CTechUnionDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    Choose(page, "空");
    ASSERT_EQ(page.GetList().getCount(), 0);
    binding.Choose(formulas.formulas[0].get());
    page.ChooseIndicator();
    EXPECT_EQ(Lines(page.GetList()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Stored("空"), "A");
    EXPECT_TRUE(boxes.empty());
    page.destroy();
}
#endif

TEST_F(TechUnionTest, OkAppliesANumberedLayoutByItsOwnName)
{
    ApplyFrame* frame = Open<ApplyFrame>("apply", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(frame, nullptr);
    formulas.Add("MA");
    Write("[我的收藏夹]\n缺省=VOL;MACD\n一图=MA\n二图=MA;MA\n三图=MA;MA;MA\n");
    CTechUnionDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    Choose(page, "三图");
    page.OnOK();
    // The key at the position of 三图 would be 二图 (the default stands first).
    EXPECT_EQ(frame->applied, std::vector<std::string>{"三图"});
    EXPECT_EQ(Stored("三图"), "MA;MA;MA");
    Choose(page, "缺省");
    page.OnOK();
    EXPECT_EQ(frame->applied.size(), 1u);
    page.destroy();
}

TEST_F(TechUnionTest, TheFavouritesTreeGainsItsRootAndTheNameOnce)
{
    CDlgFavorite* bar = ShowFavoritesBar(5);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetToolBarTree(4), nullptr);
    plat::TreeView tree;
    ASSERT_TRUE(tree.create(plat::WS_CHILD, plat::Rect{0, 0, 100, 100}, *bar, 4711));
    tree.insertItem("别的", plat::TVI_ROOT);
    bar->AddFolder(&tree, 4);
    ASSERT_EQ(GetToolBarTree(4), &tree);
    EXPECT_NE(GetToolBarTree(kFavoriteFunctions), nullptr);

    formulas.Add("MA");
    Write("[我的收藏夹]\n缺省=VOL;MACD\n均线=MA\n");
    CTechUnionDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    Choose(page, "均线");
    page.SaveCombination();
    page.SaveCombination();
    const plat::TreeItem root = tree.getNextSiblingItem(tree.getRootItem());
    ASSERT_NE(root, 0);
    EXPECT_EQ(tree.getItemText(root), "我的收藏夹");
    int image = -1, selected = -1;
    tree.getItemImage(root, &image, &selected);
    EXPECT_EQ(image, 0);
    const plat::TreeItem child = tree.getChildItem(root);
    ASSERT_NE(child, 0);
    EXPECT_EQ(tree.getItemText(child), "均线");
    EXPECT_EQ(tree.getNextSiblingItem(child), 0);
    tree.getItemImage(child, &image, &selected);
    EXPECT_EQ(image, 5);
    page.destroy();
    tree.destroy();
    ReleaseFavoritesBar();
}
