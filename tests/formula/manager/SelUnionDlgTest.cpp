// The combined-condition chooser and the name prompt.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/manager/SelUnionDlg.h"
#include "formula/screening/DlgUnionList.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListBox.h"
#include "platform/ui/ModalHook.h"

using namespace formula;

namespace formulatest {
namespace {

class SelUnionDlgTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        for (const char* name : {"强势", "弱势"}) {
            auto condition = std::make_unique<UnionSelCondition>();
            condition->name = name;
            auto group = std::make_unique<UnionSelConditionSub>();
            group->title = std::string(name) + "组";
            condition->groups.push_back(std::move(group));
            CDlgUnionList::SavedConditions().push_back(std::move(condition));
        }
        owner = std::make_unique<CDlgUnionList>(host.get());
        ASSERT_TRUE(owner->Create(host.get()));
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        owner.reset();
        CDlgUnionList::SavedConditions().clear();
        FormulaTreeTest::TearDown();
    }
    std::unique_ptr<CDlgUnionList> owner;
};

TEST_F(SelUnionDlgTest, OkSelectsTheChosenConditionAndRebuildsItsTree)
{
    CSelUnionDlg chooser(owner.get());
    ASSERT_TRUE(chooser.Create(owner.get()));
    EXPECT_EQ(chooser.text(), "请选择组合条件");
    auto* list = chooser.itemAs<plat::ListBox>(kIdSelUnionList);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->getCurSel(), 0);
    list->setCurSel(1);
    chooser.send(plat::WM_COMMAND, plat::IDOK, 0);
    // The working condition is a copy of the chosen one, shown group by group.
    EXPECT_EQ(owner->GetUnion()->name, "弱势");
    ASSERT_EQ(owner->GetUnion()->Count(), 1);
    EXPECT_NE(owner->GetUnion()->GetAt(0), CDlgUnionList::SavedConditions()[1]->GetAt(0));
    plat::TreeView& tree = owner->ConditionTree();
    EXPECT_EQ(tree.getItemText(tree.getRootItem()), "弱势组");
    EXPECT_EQ(tree.getNextSiblingItem(tree.getRootItem()), 0u);
}

TEST_F(SelUnionDlgTest, DeleteReleasesTheConditionAndAnEmptyListClosesNothing)
{
    CSelUnionDlg chooser(owner.get());
    ASSERT_TRUE(chooser.Create(owner.get()));
    auto* list = chooser.itemAs<plat::ListBox>(kIdSelUnionList);
    chooser.send(plat::WM_COMMAND, kIdSelUnionDelete, 0);
    ASSERT_EQ(CDlgUnionList::SavedConditions().size(), 1u);
    EXPECT_EQ(CDlgUnionList::SavedConditions()[0]->name, "弱势");
    EXPECT_EQ(list->getCount(), 1);
    list->setCurSel(0);
    chooser.send(plat::WM_COMMAND, kIdSelUnionDelete, 0);
    EXPECT_TRUE(CDlgUnionList::SavedConditions().empty());
    EXPECT_EQ(list->getCount(), 0);
    chooser.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_FALSE(chooser.hasEnded());
    EXPECT_TRUE(chooser.exists());
    EXPECT_TRUE(owner->GetUnion()->name.empty());
}

TEST_F(SelUnionDlgTest, TheNamePromptTakesTheTypedName)
{
    CDlgInputUnionName prompt(host.get());
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
        if (!dialog)
            return plat::IDCANCEL;
        EXPECT_EQ(dialog->text(), "保存组合条件");
        EXPECT_TRUE(dialog->getDlgItemText(kIdUnionName).empty());
        dialog->setDlgItemText(kIdUnionName, "我的组合");
        return plat::IDOK;
    });
    EXPECT_EQ(prompt.DoModal(), plat::IDOK);
    EXPECT_EQ(prompt.m_name, "我的组合");
}

} // namespace
} // namespace formulatest
