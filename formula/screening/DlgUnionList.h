// The combined-condition dialog: the saved combined conditions, the one chosen and its tree of
// condition groups, and the loading of the saved ones under a tree's "组合条件" root.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/tree/TreeCtrlFormula.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace formula {

inline constexpr uint32_t kDlgUnionListId = 7122;
inline constexpr int kIdUnionConditionTree = 1001;

using UnionConditionList = std::vector<std::unique_ptr<UnionSelCondition>>;

class CDlgUnionList : public COstBaseDialog {
public:
    explicit CDlgUnionList(plat::Window* parent);
    ~CDlgUnionList() override;

    // The saved combined conditions of the process, which the dialog keeps.
    static UnionConditionList& SavedConditions();
    // One item per saved condition under root (its name; nothing without a root).
    static void LoadUnionTree(CTreeCtrlFormula& tree, plat::TreeItem root);

    UnionConditionList& Conditions() { return SavedConditions(); }
    // Chooses a saved condition (null: none); false when it is not one of the list.
    bool SelectCondition(UnionSelCondition* condition);
    UnionSelCondition* Selected() const { return m_selected; }
    // Empties the condition tree, and fills it anew from the chosen condition: its name as the
    // root and one item per group.
    void ClearConditionTree();
    void RebuildConditionTree();
    // Releases a saved condition (the chosen one is forgotten first); false when not listed.
    bool RemoveCondition(UnionSelCondition* condition);
    CTreeCtrlFormula& ConditionTree() { return m_tree; }

protected:
    bool onInitDialog() override;

private:
    CTreeCtrlFormula m_tree;
    UnionSelCondition* m_selected = nullptr;
};

} // namespace formula
