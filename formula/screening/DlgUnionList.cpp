#include "formula/screening/DlgUnionList.h"

#include "platform/controls/ControlConstants.h"

#include <algorithm>

namespace formula {

namespace {

plat::DialogTemplate UnionListTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgUnionListId;
    t.caption = "组合条件";
    t.rect = {0, 0, 220, 180};
    t.add(plat::DlgItemKind::TreeView, kIdUnionConditionTree, {}, {7, 7, 206, 146},
          plat::WS_BORDER | plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT);
    t.defPushButton("确定", plat::IDOK, {104, 160, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {163, 160, 50, 14});
    return t;
}

} // namespace

CDlgUnionList::CDlgUnionList(plat::Window* parent) : COstBaseDialog(UnionListTemplate(), parent)
{
    bindControl(kIdUnionConditionTree, m_tree);
}

CDlgUnionList::~CDlgUnionList() { m_tree.destroy(); }

UnionConditionList& CDlgUnionList::SavedConditions()
{
    static UnionConditionList conditions;
    return conditions;
}

void CDlgUnionList::LoadUnionTree(CTreeCtrlFormula& tree, plat::TreeItem root)
{
    if (!root)
        return;
    for (const auto& condition : SavedConditions())
        if (condition)
            tree.insertItem(condition->name, 9, 9, root, plat::TVI_LAST);
}

bool CDlgUnionList::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    RebuildConditionTree();
    return true;
}

bool CDlgUnionList::SelectCondition(UnionSelCondition* condition)
{
    const UnionConditionList& list = SavedConditions();
    if (condition && std::none_of(list.begin(), list.end(), [&](const auto& c) { return c.get() == condition; }))
        return false;
    m_selected = condition;
    return true;
}

void CDlgUnionList::ClearConditionTree()
{
    if (m_tree.exists())
        m_tree.Clear();
}

void CDlgUnionList::RebuildConditionTree()
{
    ClearConditionTree();
    if (!m_selected || !m_tree.exists())
        return;
    const plat::TreeItem root = m_tree.insertItem(m_selected->name, 27, 27, plat::TVI_ROOT, plat::TVI_LAST);
    for (const auto& group : m_selected->groups)
        if (group)
            m_tree.insertItem(group->title, 28, 28, root, plat::TVI_LAST);
    m_tree.expand(root, plat::TVE_EXPAND);
}

bool CDlgUnionList::RemoveCondition(UnionSelCondition* condition)
{
    UnionConditionList& list = SavedConditions();
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == condition; });
    if (at == list.end())
        return false;
    if (m_selected == condition) {
        m_selected = nullptr;
        ClearConditionTree();
    }
    list.erase(at);
    return true;
}

} // namespace formula
