// The formula view tab control: its tabs and tree, the refill of each tab, and the selection
// messages its tree sends to the dialog that holds it.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/ExpTabCtrl.h"
#include "formula/manager/LibraryState.h"
#include "formula/screening/DlgUnionList.h"
#include "platform/controls/ControlConstants.h"

using namespace formula;

namespace formulatest {
namespace {

// The dialog two levels above the tree: keeps the selections.
class TabHolder : public plat::Window {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kMsgSelectFormula)
            picks.emplace_back(w, l);
        return plat::Window::onMessage(msg, w, l);
    }
    std::vector<std::pair<plat::WParam, plat::LParam>> picks;
};

class ExpTabCtrlTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        Library() = LibraryState();
        AddFormula("COMMON", 1, 1);
        AddFormula("PICKC", 2, 1, "常用选股");
        AddFormula("PICKS", 2, 0x20, "自编选股");
        AddFormula("PICKP", 2, 16);
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        ASSERT_TRUE(holder.create(plat::CreateParams{}));
        holder.moveWindow(0, 0, 400, 400);
        ASSERT_TRUE(tabs.Create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 300}, holder, 1200));
    }
    void TearDown() override
    {
        tabs.destroy();
        holder.destroy();
        manager.reset();
        Library() = LibraryState();
        FormulaTreeTest::TearDown();
    }
    std::vector<std::string> Formulas()
    {
        std::vector<std::string> out;
        CTreeCtrlFormula* tree = tabs.GetTree();
        std::function<void(plat::TreeItem)> walk = [&](plat::TreeItem at) {
            for (plat::TreeItem c = tree->getChildItem(at); c; c = tree->getNextSiblingItem(c)) {
                if (CExpression* f = tree->FormulaOf(c))
                    out.push_back(f->GetName());
                walk(c);
            }
        };
        walk(plat::TVI_ROOT);
        std::sort(out.begin(), out.end());
        return out;
    }
    void Select(int tab)
    {
        tabs.setCurSel(tab);
        tabs.OnSelChange();
    }

    std::unique_ptr<CDlgFormulaMan> manager;
    TabHolder holder;
    CExpTabCtrl tabs;
};

TEST_F(ExpTabCtrlTest, FourTabsAndATreeInViewTabMode)
{
    ASSERT_EQ(tabs.getItemCount(), 4);
    const char* texts[] = {"公式组", "所有", "常用", "自编"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs.getItemText(i), texts[i]);
    CTreeCtrlFormula* tree = tabs.GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->mode(), kTreeViewTab);
    EXPECT_EQ(tree->controlId(), static_cast<uint32_t>(kIdExpTabTree));
    tabs.moveWindow(0, 0, 250, 200);
    plat::App::processEvents(5);
    EXPECT_EQ(tree->windowRect().right - tree->windowRect().left, tabs.clientRect().right);
}

TEST_F(ExpTabCtrlTest, ATreeWithOnlyTheScreeningRootShowsConditionsFilteredByTheTab)
{
    tabs.GetTree()->insertItem(kTreeExplorer, 0, 0, plat::TVI_ROOT, plat::TVI_LAST);
    using V = std::vector<std::string>;
    const V expected[] = {{"PICKC", "PICKP", "PICKS"}, {"PICKC", "PICKP", "PICKS"}, {"PICKC"}, {"PICKS"}};
    for (int tab = 0; tab < 4; ++tab) {
        Select(tab);
        EXPECT_EQ(Formulas(), expected[tab]) << tab;
        CTreeCtrlFormula* tree = tabs.GetTree();
        EXPECT_EQ(tree->getItemText(tree->getRootItem()), kTreeExplorer) << tab;
        EXPECT_EQ(tree->getNextSiblingItem(tree->getRootItem()), 0u) << tab;
        EXPECT_EQ(tree->getSelectedItem(), tree->getRootItem()) << tab;
    }
}

TEST_F(ExpTabCtrlTest, SpecialRootsComeBackAndTheCombinedConditionsAreLoaded)
{
    auto saved = std::make_unique<UnionSelCondition>();
    saved->name = "强势组合";
    CDlgUnionList::SavedConditions().push_back(std::move(saved));
    CTreeCtrlFormula* tree = tabs.GetTree();
    tree->AddSpecialRoot(kTreeCurrentSel, 3, 18);
    tree->AddSpecialRoot(kTreeCombined, 27, 17);
    Select(1);
    const plat::TreeItem current = tree->FindRoot(kTreeCurrentSel);
    const plat::TreeItem combined = tree->FindRoot(kTreeCombined);
    ASSERT_NE(current, 0u);
    ASSERT_NE(combined, 0u);
    EXPECT_EQ(tree->RecordOf(current)->specialKind, 18);
    EXPECT_EQ(tree->RecordOf(combined)->specialKind, 17);
    ASSERT_NE(tree->getChildItem(combined), 0u);
    EXPECT_EQ(tree->getItemText(tree->getChildItem(combined)), "强势组合");
    EXPECT_TRUE(Formulas().empty()); // no kind roots: no formulas
    CDlgUnionList::SavedConditions().clear();
}

TEST_F(ExpTabCtrlTest, SelectionsGoToTheDialogThatHoldsTheTabs)
{
    CTreeCtrlFormula* tree = tabs.GetTree();
    tree->insertItem(kTreeExplorer, 0, 0, plat::TVI_ROOT, plat::TVI_LAST);
    Select(1);
    holder.picks.clear();
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("PICKC", 2, found));
    CExpression* pick = static_cast<CExpValue*>(found)->Formula();
    tree->SelectExpression(pick);
    ASSERT_FALSE(holder.picks.empty());
    EXPECT_EQ(holder.picks.back().first, kValueFormula);
    EXPECT_EQ(holder.picks.back().second, reinterpret_cast<plat::LParam>(pick));
    tree->selectItem(tree->getRootItem());
    EXPECT_EQ(holder.picks.back().first, 7u);
}

TEST_F(ExpTabCtrlTest, WithoutTheManagerATabChangeLeavesTheTree)
{
    CTreeCtrlFormula* tree = tabs.GetTree();
    tree->insertItem(kTreeExplorer, 0, 0, plat::TVI_ROOT, plat::TVI_LAST);
    Library().manager = nullptr;
    Select(2);
    EXPECT_TRUE(Formulas().empty());
    EXPECT_NE(tree->FindRoot(kTreeExplorer), 0u);
}

} // namespace
} // namespace formulatest
