// The tree of a combined condition as both combined-condition dialogs show it: an item per group
// (its label, image 44 when its conditions must all hold, 45 when one must, the group as data)
// and below it an item per condition (its description, its kind's image, the condition as data).
#pragma once

#include "formula/data/UnionSelCondition.h"
#include "platform/controls/TreeView.h"

#include <cstdint>
#include <string>

namespace formula {

inline constexpr int kImageGroupAll = 44;
inline constexpr int kImageGroupAny = 45;
inline constexpr const char* kGroupAllTitle = "下列条件同时成立";
inline constexpr const char* kGroupAnyTitle = "下列条件之一成立";

// The condition tree: the shared formula images and background colour; with a delete command
// the Delete key sends it to the parent.
class CUnionTree : public plat::TreeView {
public:
    void SetDeleteCommand(uint32_t command) { m_deleteCommand = command; }
    // The manager's formula images and the formula trees' background colour.
    void SetUp();

protected:
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

private:
    uint32_t m_deleteCommand = 0;
};

// What the selection is: a group item (condition fields null) or a condition item with its group.
struct UnionSelection {
    plat::TreeItem groupItem = 0;
    UnionSelConditionSub* group = nullptr;
    plat::TreeItem conditionItem = 0;
    SingleSelCondition* condition = nullptr;
};

// The text of a condition item: its description with its kind's name; a field condition (kind 18)
// shows the field's name in place of its id.
std::string ConditionText(const SingleSelCondition& condition);
int GroupImage(uint8_t join);
// Appends the group a new combined condition starts with: all of its conditions hold.
void AddStartGroup(UnionSelCondition& combined);
// True when some group of the union has a condition (false for none).
bool UnionHasConditions(const UnionSelCondition* combined);

plat::TreeItem InsertGroupItem(plat::TreeView& tree, UnionSelConditionSub& group);
plat::TreeItem InsertConditionItem(plat::TreeView& tree, plat::TreeItem groupItem, SingleSelCondition& condition);
// Empties the tree and shows the union: each group expanded below the root.
void FillUnionTree(plat::TreeView& tree, UnionSelCondition& combined);
UnionSelection SelectionOf(const plat::TreeView& tree);
// The group's join, label and image.
void SetGroupJoin(plat::TreeView& tree, const UnionSelection& at, uint8_t join, const std::string& title);
// Frees the selected condition and deletes its item; false without a selected condition.
bool RemoveSelectedCondition(plat::TreeView& tree, const UnionSelection& at);
// Appends a copy of the condition to the selection's group, shows it and expands the group.
SingleSelCondition* AppendCondition(plat::TreeView& tree, const UnionSelection& at, const SelConditionInfo& info);
// "修改条件": the condition editor on a copy of the selected condition; after its OK the copy
// replaces the condition and the item's text is renewed. False when nothing changed.
bool EditSelectedCondition(plat::Window* owner, plat::TreeView& tree, const UnionSelection& at);

} // namespace formula
