// The combined-condition editor: its name and empty-condition checks, the look-back labels of the
// join buttons, deleting groups and conditions, and a cancelled run leaving the condition alone.
#include "ScreeningFixture.h"

#include "formula/screening/DlgFormulaBrowser.h"
#include "formula/screening/DlgUnionConSelStock.h"
#include "platform/controls/ControlConstants.h"

using namespace formula;

namespace formulatest {
namespace {

class DlgUnionConSelStockTest : public ScreeningTest {
protected:
    // Runs the editor on the condition (null: a new one) with the script; its end code.
    int Run(UnionSelCondition* condition, std::function<int(CDlgUnionConSelStock&)> script)
    {
        scripts[kDlgUnionConSelStockId] = [script](plat::Dialog& d) {
            return script(dynamic_cast<CDlgUnionConSelStock&>(d));
        };
        editor = std::make_unique<CDlgUnionConSelStock>(host.get());
        editor->SetUnion(condition, condition == nullptr);
        return editor->DoModal();
    }
    static void Press(plat::Dialog& d, int id) { d.send(plat::WM_COMMAND, plat::WParam(id), 0); }
    static plat::TreeItem Group(CDlgUnionConSelStock& d, int index)
    {
        plat::TreeItem g = d.ConditionTree().getRootItem();
        while (g && index-- > 0)
            g = d.ConditionTree().getNextSiblingItem(g);
        return g;
    }
    std::unique_ptr<CDlgUnionConSelStock> editor;
};

TEST_F(DlgUnionConSelStockTest, OkNeedsANameAndAnEmptyConditionIsConfirmed)
{
    bool endedWithoutName = true, endedOnNo = true;
    boxAnswer = plat::IDNO;
    Run(nullptr, [&](CDlgUnionConSelStock& d) {
        EXPECT_EQ(d.text(), "条件组合");
        EXPECT_EQ(d.ConditionTree().getItemText(Group(d, 0)), "下列条件同时成立");
        EXPECT_FALSE(d.item(kIdUnionConToggle)->style() & plat::WS_VISIBLE);
        EXPECT_EQ(d.getDlgItemText(kIdUnionConToggle), "高级设定&G>>");
        Press(d, plat::IDOK);
        endedWithoutName = d.hasEnded();
        d.setDlgItemText(kIdUnionConName, "组合");
        Press(d, plat::IDOK);
        endedOnNo = d.hasEnded();
        boxAnswer = plat::IDYES;
        Press(d, plat::IDOK);
        return d.hasEnded() ? int(plat::IDOK) : -1;
    });
    EXPECT_FALSE(endedWithoutName);
    EXPECT_FALSE(endedOnNo);
    EXPECT_EQ(boxes, (std::vector<std::string>{"名称不能为空！", "组合条件为空，确认是否删除？", "组合条件为空，确认是否删除？"}));
    std::unique_ptr<UnionSelCondition> made = editor->TakeNewUnion();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "组合");
    EXPECT_FALSE(UnionHasConditions(made.get()));

    // A name is needed even when conditions exist.
    UnionSelCondition full = Union({{Condition("MACD", kKindTech, "DIF")}});
    boxes.clear();
    Run(&full, [&](CDlgUnionConSelStock& d) {
        EXPECT_EQ(d.getDlgItemText(kIdUnionConName), "");
        Press(d, plat::IDOK);
        return d.hasEnded() ? int(plat::IDOK) : int(plat::IDCANCEL);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"名称不能为空！"});
}

TEST_F(DlgUnionConSelStockTest, ALookBackGroupKeepsItsDayLabelsAndDeletesWhileAPlainGroupStays)
{
    UnionSelCondition u = Union({{Condition("MACD", kKindTech, "DIF")}, {Condition("KDJ", kKindTech, "K")}});
    u.name = "回看";
    u.groups[0]->firstDay = 3;
    u.groups[0]->lastDay = 10;
    u.groups[0]->join = kJoinAny;
    u.groups[0]->title = "向前3-10天之间,下列条件同时成立";
    Run(&u, [&](CDlgUnionConSelStock& d) {
        plat::TreeView& tree = d.ConditionTree();
        EXPECT_EQ(d.getDlgItemText(kIdUnionConName), "回看");
        EXPECT_EQ(tree.getItemText(Group(d, 0)), "向前3-10天之间,下列条件同时成立");
        tree.selectItem(Group(d, 0));
        EXPECT_EQ(d.getDlgItemText(kIdUnionConFirstDay), "3");
        EXPECT_EQ(d.getDlgItemText(kIdUnionConLastDay), "10");
        EXPECT_FALSE(d.item(kIdUnionConDelete)->isEnabled());
        Press(d, kIdUnionConAll);
        EXPECT_EQ(tree.getItemText(Group(d, 0)), "向前3-10天之间,下列条件之一成立");
        EXPECT_EQ(d.Edited().GetAt(0)->join, 1);
        int image = -1, selected = -1;
        tree.getItemImage(Group(d, 0), &image, &selected);
        EXPECT_EQ(image, 44);
        Press(d, kIdUnionConAny);
        EXPECT_EQ(tree.getItemText(Group(d, 0)), "向前3-10天之间,下列条件同时成立");
        EXPECT_EQ(d.Edited().GetAt(0)->join, 0);
        // The plain group's days are empty; deleting it does nothing, deleting its condition works.
        tree.selectItem(Group(d, 1));
        EXPECT_EQ(d.getDlgItemText(kIdUnionConFirstDay), "");
        Press(d, kIdUnionConDelete);
        EXPECT_EQ(d.Edited().Count(), 2);
        tree.selectItem(tree.getChildItem(Group(d, 1)));
        EXPECT_TRUE(d.item(kIdUnionConDelete)->isEnabled());
        Press(d, kIdUnionConDelete);
        EXPECT_EQ(d.Edited().GetAt(1)->Count(), 0);
        // The look-back group goes with its conditions.
        tree.selectItem(Group(d, 0));
        Press(d, kIdUnionConDelete);
        EXPECT_EQ(d.Edited().Count(), 1);
        EXPECT_EQ(tree.getItemText(Group(d, 0)), "下列条件同时成立");
        return int(plat::IDCANCEL);
    });
}

TEST_F(DlgUnionConSelStockTest, CancelAfterAddingAConditionLeavesTheUnionAsItWasAndOkWritesItBack)
{
    UnionSelCondition u = Union({{Condition("MACD", kKindTech, "DIF")}});
    u.name = "原来";
    // The condition editor is answered with a screening formula chosen.
    AddFormula("PICK", 2);
    scripts[kDlgFormulaBrowserId] = [](plat::Dialog& d) {
        auto& browser = dynamic_cast<CDlgFormulaBrowser&>(d);
        browser.m_condition.Copy(Condition("PICK", kKindExplorer));
        return int(plat::IDOK);
    };
    for (const bool ok : {false, true}) {
        Run(&u, [&](CDlgUnionConSelStock& d) {
            d.ConditionTree().selectItem(Group(d, 0));
            Press(d, kIdUnionConAdd);
            // Twice: duplicates are let in here.
            Press(d, kIdUnionConAdd);
            EXPECT_EQ(d.Edited().GetAt(0)->Count(), 3);
            d.setDlgItemText(kIdUnionConName, "改过");
            Press(d, ok ? plat::IDOK : plat::IDCANCEL);
            return ok ? int(plat::IDOK) : int(plat::IDCANCEL);
        });
        EXPECT_EQ(u.name, ok ? "改过" : "原来") << ok;
        EXPECT_EQ(u.GetAt(0)->Count(), ok ? 3 : 1) << ok;
    }
    EXPECT_EQ(u.GetAt(0)->GetAt(2)->info.name, "PICK");
}

} // namespace
} // namespace formulatest
