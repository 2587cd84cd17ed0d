#include "formula/screening/UnionTree.h"

#include "controls/ControlColors.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/SharedObjects.h"
#include "formula/screening/DlgFormulaBrowser.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <charconv>

namespace formula {

namespace {

// The formula trees' background colour entry of the control colours.
constexpr int kTreeColourEntry = 5;

const char* KindName(int kind)
{
    switch (kind) {
    case 1:
        return "技术指标";
    case 2:
        return "条件选股";
    case 4:
        return "交易系统";
    case 8:
        return "五彩Ｋ线";
    default:
        return "";
    }
}

// The name of a field id in the shared dictionary's groups, empty when unknown.
std::string FieldName(const std::string& idText)
{
    const FieldDictionary* dictionary = SharedFieldDictionary();
    unsigned id = 0;
    const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (!dictionary || error != std::errc() || end != idText.data() + idText.size() || id > 0xFFFF)
        return {};
    for (const auto& [group, fields] : dictionary->groups)
        if (const auto f = fields.find(uint16_t(id)); f != fields.end())
            return f->second;
    return {};
}

} // namespace

void CUnionTree::SetUp()
{
    setImageList(CDlgFormulaMan::TreeImages());
    if (ControlColorEntrySet(kTreeColourEntry))
        setBkColor(plat::Color(ControlColorWord(kTreeColourEntry, 0)));
}

void CUnionTree::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (vk == plat::VK_DELETE && m_deleteCommand) {
        if (plat::Window* up = parent())
            up->send(plat::WM_COMMAND, m_deleteCommand, 0);
        return;
    }
    plat::TreeView::onKeyDown(vk, repeat, flags);
}

std::string ConditionText(const SingleSelCondition& condition)
{
    std::string out;
    if (condition.info.kind != kSelKindLineCompare) {
        condition.Describe(out, KindName(condition.info.kind));
        return out;
    }
    SingleSelCondition named;
    named.Copy(condition.info);
    if (std::string name = FieldName(condition.info.lineName); !name.empty())
        named.info.lineName = std::move(name);
    named.Describe(out, "");
    return out;
}

int GroupImage(uint8_t join) { return join == kJoinAll ? kImageGroupAll : kImageGroupAny; }

void AddStartGroup(UnionSelCondition& combined)
{
    auto group = std::make_unique<UnionSelConditionSub>();
    group->title = kGroupAllTitle;
    group->join = kJoinAll;
    combined.groups.push_back(std::move(group));
}

bool UnionHasConditions(const UnionSelCondition* combined)
{
    if (!combined)
        return false;
    return std::any_of(combined->groups.begin(), combined->groups.end(),
                       [](const auto& g) { return g && !g->conditions.empty(); });
}

plat::TreeItem InsertGroupItem(plat::TreeView& tree, UnionSelConditionSub& group)
{
    const int image = GroupImage(group.join);
    const plat::TreeItem item = tree.insertItem(group.title, image, image, plat::TVI_ROOT, plat::TVI_LAST);
    tree.setItemData(item, reinterpret_cast<std::uintptr_t>(&group));
    return item;
}

plat::TreeItem InsertConditionItem(plat::TreeView& tree, plat::TreeItem groupItem, SingleSelCondition& condition)
{
    const int image = GetExpressImageIndex(condition.info.kind);
    const plat::TreeItem item = tree.insertItem(ConditionText(condition), image, image, groupItem, plat::TVI_LAST);
    tree.setItemData(item, reinterpret_cast<std::uintptr_t>(&condition));
    return item;
}

void FillUnionTree(plat::TreeView& tree, UnionSelCondition& combined)
{
    tree.deleteAllItems();
    for (const auto& group : combined.groups) {
        if (!group)
            continue;
        const plat::TreeItem item = InsertGroupItem(tree, *group);
        for (const auto& condition : group->conditions)
            if (condition)
                InsertConditionItem(tree, item, *condition);
        tree.expand(item, plat::TVE_EXPAND);
    }
}

UnionSelection SelectionOf(const plat::TreeView& tree)
{
    UnionSelection at;
    const plat::TreeItem item = tree.getSelectedItem();
    if (!item)
        return at;
    const plat::TreeItem up = tree.getParentItem(item);
    at.groupItem = up ? up : item;
    at.group = reinterpret_cast<UnionSelConditionSub*>(tree.getItemData(at.groupItem));
    if (up) {
        at.conditionItem = item;
        at.condition = reinterpret_cast<SingleSelCondition*>(tree.getItemData(item));
    }
    return at;
}

void SetGroupJoin(plat::TreeView& tree, const UnionSelection& at, uint8_t join, const std::string& title)
{
    if (!at.group)
        return;
    at.group->join = join;
    at.group->title = title;
    const int image = GroupImage(join);
    tree.setItemImage(at.groupItem, image, image);
    tree.setItemText(at.groupItem, title);
}

bool RemoveSelectedCondition(plat::TreeView& tree, const UnionSelection& at)
{
    if (!at.group || !at.condition)
        return false;
    auto& list = at.group->conditions;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == at.condition; });
    if (it == list.end())
        return false;
    tree.deleteItem(at.conditionItem);
    list.erase(it);
    return true;
}

SingleSelCondition* AppendCondition(plat::TreeView& tree, const UnionSelection& at, const SelConditionInfo& info)
{
    if (!at.group)
        return nullptr;
    auto copy = std::make_unique<SingleSelCondition>();
    copy->Copy(info);
    SingleSelCondition* added = copy.get();
    at.group->conditions.push_back(std::move(copy));
    InsertConditionItem(tree, at.groupItem, *added);
    tree.expand(at.groupItem, plat::TVE_EXPAND);
    return added;
}

bool EditSelectedCondition(plat::Window* owner, plat::TreeView& tree, const UnionSelection& at)
{
    if (!at.condition)
        return false;
    CDlgFormulaBrowser editor(owner, nullptr);
    editor.SetConditionMode(true);
    editor.m_condition.Copy(at.condition->info);
    if (editor.DoModal() != plat::IDOK)
        return false;
    at.condition->Copy(editor.m_condition.info);
    tree.setItemText(at.conditionItem, ConditionText(*at.condition));
    const int image = GetExpressImageIndex(at.condition->info.kind);
    tree.setItemImage(at.conditionItem, image, image);
    return true;
}

} // namespace formula
