// The combined-condition panel: adding the parent's condition with its duplicate rule, the two
// joins, deleting, saving under a name, and the saved list going to Union.exp and back.
#include "ScreeningFixture.h"

#include "formula/manager/SelUnionDlg.h"
#include "formula/screening/DlgUnionList.h"
#include "platform/controls/ControlConstants.h"

#include <filesystem>

using namespace formula;

namespace formulatest {
namespace {

class DlgUnionListTest : public ScreeningTest {
protected:
    void SetUp() override
    {
        ScreeningTest::SetUp();
        ASSERT_TRUE(parent.Make());
        panel = std::make_unique<CDlgUnionList>(&parent);
        ASSERT_TRUE(panel->Create(&parent));
        panel->SetCurrentCondition(&current);
    }
    void TearDown() override
    {
        panel.reset();
        CDlgUnionList::SavedConditions().clear();
        parent.destroy();
        ScreeningTest::TearDown();
    }
    void Press(int id) { panel->send(plat::WM_COMMAND, plat::WParam(id), 0); }
    plat::TreeView& Tree() { return panel->ConditionTree(); }
    plat::TreeItem Group(int index)
    {
        plat::TreeItem g = Tree().getRootItem();
        while (g && index-- > 0)
            g = Tree().getNextSiblingItem(g);
        return g;
    }
    int ConditionsOf(int group) { return panel->GetUnion()->GetAt(group)->Count(); }
    void Use(const UnionSelCondition& u)
    {
        panel->LoadUnion(u);
        panel->RebuildTree();
    }

    StandInParent parent;
    std::unique_ptr<CDlgUnionList> panel;
    SingleSelCondition current;
};

TEST_F(DlgUnionListTest, StartsWithOneAllGroupSelected)
{
    EXPECT_EQ(panel->text(), "组合条件");
    const plat::TreeItem first = Tree().getRootItem();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Tree().getNextSiblingItem(first), 0u);
    EXPECT_EQ(Tree().getSelectedItem(), first);
    EXPECT_EQ(Tree().getItemText(first), "下列条件同时成立");
    ASSERT_EQ(panel->GetUnion()->Count(), 1);
    EXPECT_EQ(panel->GetUnion()->GetAt(0)->join, 1);
    EXPECT_FALSE(UnionHasConditions(panel->GetUnion()));
    EXPECT_FALSE(UnionHasConditions(nullptr));
    // Modify and delete wait for a condition.
    EXPECT_FALSE(panel->item(kIdUnionModify)->isEnabled());
    EXPECT_FALSE(panel->item(kIdUnionDelete)->isEnabled());
}

TEST_F(DlgUnionListTest, TheSameConditionTwiceInAGroupIsRefusedButAnotherGroupTakesIt)
{
    Use(Union({{}, {}}));
    current.Copy(Condition("MACD", kKindTech, "DIF"));
    Tree().selectItem(Group(0));
    Press(kIdUnionAdd);
    ASSERT_EQ(ConditionsOf(0), 1);
    // The parent was asked to bring its condition up to date first.
    ASSERT_FALSE(parent.picks.empty());
    EXPECT_EQ(parent.picks.back(), std::make_pair(kUpdateCurrentCondition, reinterpret_cast<plat::LParam>(panel.get())));
    current.Copy(Condition("macd", kKindTech, "dif")); // case is not looked at
    Press(kIdUnionAdd);
    EXPECT_EQ(boxes, std::vector<std::string>{"条件重复，请重新选择！"});
    EXPECT_EQ(ConditionsOf(0), 1);
    Tree().selectItem(Group(1));
    Press(kIdUnionAdd);
    EXPECT_EQ(ConditionsOf(1), 1);
    EXPECT_EQ(boxes.size(), 1u);
    // The condition item: its description and its kind's image, below its group.
    const plat::TreeItem item = Tree().getChildItem(Group(1));
    ASSERT_NE(item, 0u);
    EXPECT_EQ(Tree().getItemText(item), "[日线]技术指标:macd指标线dif大于0");
    int image = -1, selected = -1;
    Tree().getItemImage(item, &image, &selected);
    EXPECT_EQ(image, 7);
    // Another line of the same indicator is another condition.
    Tree().selectItem(Group(0));
    current.Copy(Condition("MACD", kKindTech, "DEA"));
    Press(kIdUnionAdd);
    EXPECT_EQ(ConditionsOf(0), 2);
}

TEST_F(DlgUnionListTest, AScreeningFormulaComparesWithoutItsLineFromTheSelectedConditionOn)
{
    Use(Union({{Condition("PICK", kKindExplorer), Condition("OTHER", kKindExplorer)}}));
    // Selected: the second condition; the first is before it and not compared.
    Tree().selectItem(Tree().getNextSiblingItem(Tree().getChildItem(Group(0))));
    current.Copy(Condition("PICK", kKindExplorer, "X"));
    Press(kIdUnionAdd);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ConditionsOf(0), 3);
    EXPECT_TRUE(current.info.lineName.empty());
    current.Copy(Condition("other", kKindExplorer, "Y"));
    Press(kIdUnionAdd);
    EXPECT_EQ(boxes, std::vector<std::string>{"条件重复，请重新选择！"});
    EXPECT_EQ(ConditionsOf(0), 3);
}

TEST_F(DlgUnionListTest, TheJoinButtonsSetImageLabelAndFlag)
{
    Use(Union({{Condition("MACD", kKindTech, "DIF")}}));
    const struct {
        int button;
        int image;
        const char* label;
        uint8_t flag;
    } cases[] = {{kIdUnionAny, 45, "下列条件之一成立", 0}, {kIdUnionAll, 44, "下列条件同时成立", 1}};
    for (const auto& c : cases) {
        // From the condition, the group of the condition changes.
        Tree().selectItem(Tree().getChildItem(Group(0)));
        Press(c.button);
        int image = -1, selected = -1;
        Tree().getItemImage(Group(0), &image, &selected);
        EXPECT_EQ(image, c.image) << c.label;
        EXPECT_EQ(Tree().getItemText(Group(0)), c.label);
        EXPECT_EQ(panel->GetUnion()->GetAt(0)->join, c.flag) << c.label;
        EXPECT_EQ(panel->GetUnion()->GetAt(0)->title, c.label);
    }
}

TEST_F(DlgUnionListTest, DeleteTakesAConditionButNeverAGroup)
{
    Use(Union({{Condition("MACD", kKindTech, "DIF")}}));
    Tree().selectItem(Group(0));
    Press(kIdUnionDelete);
    ASSERT_EQ(panel->GetUnion()->Count(), 1);
    EXPECT_EQ(ConditionsOf(0), 1);
    Tree().selectItem(Tree().getChildItem(Group(0)));
    EXPECT_TRUE(panel->item(kIdUnionDelete)->isEnabled());
    Press(kIdUnionDelete);
    EXPECT_EQ(ConditionsOf(0), 0);
    EXPECT_EQ(Tree().getChildItem(Group(0)), 0u);
}

TEST_F(DlgUnionListTest, SavingProposesTheFormulaNamesAndAnExistingNameAnsweredNoChangesNothing)
{
    Press(kIdUnionSave);
    EXPECT_EQ(boxes, std::vector<std::string>{"条件为空，请输入条件再保存,谢谢！"});
    Use(Union({{Condition("MACD", kKindTech, "DIF")}, {Condition("KDJ", kKindTech, "K")}}));
    std::string proposed;
    std::string typed = "强势";
    scripts[kDlgInputUnionNameId] = [&](plat::Dialog& d) {
        proposed = d.getDlgItemText(kIdUnionName);
        d.setDlgItemText(kIdUnionName, typed);
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return int(plat::IDOK);
    };
    Press(kIdUnionSave);
    EXPECT_EQ(proposed, "MACD_KDJ");
    ASSERT_EQ(CDlgUnionList::SavedConditions().size(), 1u);
    const UnionSelCondition* saved = CDlgUnionList::SavedConditions()[0].get();
    EXPECT_EQ(saved->name, "强势");
    EXPECT_EQ(saved->Count(), 2);
    EXPECT_NE(saved->GetAt(0), panel->GetUnion()->GetAt(0)); // a copy

    // The same name again (case ignored for ASCII) with No: nothing changes.
    typed = "强势";
    boxes.clear();
    boxAnswer = plat::IDNO;
    Tree().selectItem(Group(0));
    current.Copy(Condition("RSI", kKindTech, "RSI1"));
    Press(kIdUnionAdd);
    Press(kIdUnionSave);
    EXPECT_EQ(boxes, std::vector<std::string>{"有重名,请确认是否覆盖?"});
    ASSERT_EQ(CDlgUnionList::SavedConditions().size(), 1u);
    EXPECT_EQ(CDlgUnionList::SavedConditions()[0].get(), saved);
    EXPECT_EQ(saved->GetAt(0)->Count(), 1);
    EXPECT_EQ(ConditionsOf(0), 2);
    // Yes replaces it.
    boxAnswer = plat::IDYES;
    Press(kIdUnionSave);
    ASSERT_EQ(CDlgUnionList::SavedConditions().size(), 1u);
    EXPECT_EQ(CDlgUnionList::SavedConditions()[0]->GetAt(0)->Count(), 2);
}

TEST_F(DlgUnionListTest, TheSavedListGoesToUnionExpWhenThePanelGoesAndComesBackWithTheNext)
{
    Use(Union({{Condition("MACD", kKindTech, "DIF")}}));
    scripts[kDlgInputUnionNameId] = [](plat::Dialog& d) {
        d.setDlgItemText(kIdUnionName, "A");
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return int(plat::IDOK);
    };
    Press(kIdUnionSave);
    panel.reset();
    EXPECT_TRUE(CDlgUnionList::SavedConditions().empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting" / "Union.exp"));
    panel = std::make_unique<CDlgUnionList>(&parent);
    ASSERT_TRUE(panel->Create(&parent));
    ASSERT_EQ(CDlgUnionList::SavedConditions().size(), 1u);
    EXPECT_EQ(CDlgUnionList::SavedConditions()[0]->name, "A");
    // Loading it through the chooser shows it in the panel.
    scripts[kDlgSelUnionId] = [](plat::Dialog& d) {
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return int(plat::IDOK);
    };
    Press(kIdUnionLoad);
    EXPECT_EQ(panel->GetUnion()->name, "A");
    ASSERT_NE(Tree().getChildItem(Group(0)), 0u);
}

} // namespace
} // namespace formulatest
