// Tree commands: groups by name, moving a formula to a group, tri-state checks guarded by passwords.
#include "formula/tree/FormulaTreeFixture.h"

#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

using namespace formula;

namespace formulatest {
namespace {

class TreeCommandsTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        macd = AddFormula("MACD", 1);
        kdj = AddFormula("KDJ", 1);
        tree = MakeTree(kTreeTech, kTreeCheckBoxes);
        tree->AddItem(kTreeTech, 1, "常用", macd, 0, 0);
        tree->AddItem(kTreeTech, 1, "常用", kdj, 0, 0);
        tree->AddItem(kTreeRecycle, 16, "旧组", nullptr, 0, 0);
        root = tree->FindRoot(kTreeTech);
        group = tree->FindGroup("常用");
        ASSERT_NE(group, 0u);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        tree.reset();
        FormulaTreeTest::TearDown();
    }
    plat::TreeItem ItemOf(CExpValue* entry) { return tree->FindRecord(entry->Formula(), 0)->item; }

    CExpValue* macd = nullptr;
    CExpValue* kdj = nullptr;
    std::unique_ptr<CTreeCtrlFormula> tree;
    plat::TreeItem root = 0, group = 0;
};

TEST_F(TreeCommandsTest, GroupNamesAreFoundOutsideTheBinAndATakenNameIsTold)
{
    EXPECT_EQ(tree->GroupNameExists("常用", false), group);
    EXPECT_EQ(tree->GroupNameExists("技术指标", false), root);
    EXPECT_EQ(tree->GroupNameExists("旧组", false), 0u); // in the bin only
    std::string told;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        told = r.text;
        return plat::IDOK;
    });
    EXPECT_EQ(tree->AddGroup("常用", true), group);
    EXPECT_EQ(told, "\"常用\"组名已经存在...");
    const plat::TreeItem added = tree->AddGroup("新组", false);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(tree->getParentItem(added), root);
    EXPECT_EQ(tree->RecordOf(added)->type, kItemGroup);
}

TEST_F(TreeCommandsTest, AFormulaMovesToAGroupWithItsRecord)
{
    const plat::TreeItem item = ItemOf(macd);
    CTreeGroup* record = tree->RecordOf(item);
    // Already there: nothing changes.
    EXPECT_EQ(tree->MoveFormulaToGroup(item, group, std::string(), 0), 1);
    EXPECT_EQ(tree->RecordOf(item), record);
    // A target that is no group, and no target without a name, are refused.
    EXPECT_EQ(tree->MoveFormulaToGroup(item, ItemOf(kdj), std::string(), 0), 0);
    EXPECT_EQ(tree->MoveFormulaToGroup(item, 0, std::string(), 0), 0);
    EXPECT_EQ(tree->MoveFormulaToGroup(group, 0, "别处", 0), 0);
    // By name: the group is made and the same record names the new item.
    EXPECT_EQ(tree->MoveFormulaToGroup(item, 0, "自选", 2), 1);
    const plat::TreeItem mine = tree->FindGroup("自选");
    ASSERT_NE(mine, 0u);
    const plat::TreeItem moved = tree->getChildItem(mine);
    EXPECT_EQ(tree->RecordOf(moved), record);
    EXPECT_EQ(record->item, moved);
    EXPECT_EQ(tree->getSelectedItem(), moved);
    EXPECT_EQ(tree->FindFormula("MACD", group), 0u);
}

TEST_F(TreeCommandsTest, CheckingAGroupChecksItsFormulasAndMarksTheRoot)
{
    tree->SetCheckTree(0, 1);
    tree->ToggleCheck(ItemOf(macd));
    EXPECT_EQ(tree->StateImageOf(ItemOf(macd)), 2);
    EXPECT_EQ(tree->StateImageOf(group), 3);
    EXPECT_EQ(tree->StateImageOf(root), 3);
    tree->ToggleCheck(group);
    EXPECT_EQ(tree->StateImageOf(ItemOf(kdj)), 2);
    EXPECT_EQ(tree->StateImageOf(group), 2);
    EXPECT_EQ(tree->StateImageOf(root), 2);
    tree->ToggleCheck(group);
    EXPECT_EQ(tree->StateImageOf(ItemOf(macd)), 1);
    EXPECT_EQ(tree->StateImageOf(root), 1);
}

TEST_F(TreeCommandsTest, AProtectedFormulaIsCheckedOnlyWithItsPassword)
{
    kdj->Formula()->SetPassword("pw");
    tree->SetCheckTree(0, 1);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    tree->ToggleCheck(group);
    EXPECT_EQ(tree->StateImageOf(ItemOf(macd)), 2);
    EXPECT_EQ(tree->StateImageOf(ItemOf(kdj)), 1); // refused: keeps its state
    EXPECT_EQ(tree->StateImageOf(group), 3);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        plat::Window::fromId(r.window)->childById(1000)->setText("pw");
        return plat::IDOK;
    });
    EXPECT_EQ(tree->AskPassword(ItemOf(kdj)), 1);
    EXPECT_EQ(tree->AskPassword(ItemOf(macd)), 1); // nothing to ask
    EXPECT_EQ(tree->AskPassword(group), 1);
}

} // namespace
} // namespace formulatest
