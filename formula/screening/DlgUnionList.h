// The combined-condition panel of indicator screening: builds a combined condition in its tree
// of groups and conditions, saves it by name among the saved combined conditions, loads one back,
// and keeps the saved ones in Union.exp.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/screening/UnionTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

namespace formula {

class CTreeCtrlFormula;

inline constexpr uint32_t kDlgUnionListId = 7077;
inline constexpr int kIdUnionTree = 1802;
inline constexpr int kIdUnionAdd = 1069;
inline constexpr int kIdUnionModify = 1073;
inline constexpr int kIdUnionDelete = 1016;
inline constexpr int kIdUnionAll = 1301;
inline constexpr int kIdUnionAny = 1302;
inline constexpr int kIdUnionSave = 1017;
inline constexpr int kIdUnionLoad = 1018;
inline constexpr int kIdUnionNames = 7067;
// WM_USER+104 to the parent before "新增条件" copies the parent's current condition.
inline constexpr plat::WParam kUpdateCurrentCondition = 153;

// Union.exp: a slot count, the version, a marker, then per slot 1 and a combined condition or 0.
inline constexpr const char* kUnionFileName = "Union.exp";
inline constexpr int32_t kUnionFileVersion = 100001001;
inline constexpr const char* kUnionFileMarker = "组合条件";

using UnionConditionList = std::vector<std::unique_ptr<UnionSelCondition>>;

// Appends the combined conditions of the file to the list. False for a missing file or a wrong
// version; a bad slot count or a cut record ends reading with what was read so far (also false).
bool ReadUnionFile(const std::string& path, UnionConditionList& list);
// The slots of the list (1 and the record, 0 for an empty element), each counted.
void WriteUnionSlots(plat::Archive& ar, const UnionConditionList& list, int& count);
// Writes the list over the file in one atomic write; false (the old file kept) when it fails.
bool WriteUnionFile(const std::string& path, const UnionConditionList& list);
// <settings folder>/Union.exp.
std::string UnionFilePath();

class CDlgUnionList : public COstBaseDialog {
public:
    explicit CDlgUnionList(plat::Window* parent);
    ~CDlgUnionList() override;

    // The saved combined conditions: read from Union.exp when the panel starts, written back and
    // freed when it goes; the formula trees list them under "组合条件" meanwhile.
    static UnionConditionList& SavedConditions();
    // One item per saved condition under root (its name; nothing without a root).
    static void LoadUnionTree(CTreeCtrlFormula& tree, plat::TreeItem root);
    UnionConditionList& Conditions() { return SavedConditions(); }

    // The condition "新增条件" copies (the parent's; not owned).
    void SetCurrentCondition(SingleSelCondition* condition) { m_pCurrent = condition; }
    // which 0 "新增条件", 1 "修改条件", 2 "删除条件"; other values do nothing.
    void EnableButton(int which, bool enable);
    UnionSelCondition* GetUnion() { return &m_union; }
    // The working condition becomes a copy of the given one.
    void LoadUnion(const UnionSelCondition& from);
    // Shows the working condition anew, its first group selected.
    void RebuildTree();
    // Frees a saved condition; false when it is not one of the list.
    bool RemoveCondition(UnionSelCondition* condition);
    // load 0 writes the saved list, else reads the file into it; an empty path is Union.exp.
    // 1 on success, 0 on failure.
    int SerializeFile(int load, const std::string& path);
    virtual void WriteUnions(plat::Archive& ar, int& count);
    CUnionTree& ConditionTree() { return m_tree; }

protected:
    bool onInitDialog() override;
    void onDestroy() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnJoin(uint8_t join);
    void OnSave();
    void OnLoad();
    void UpdateButtons();

    CUnionTree m_tree;
    UnionSelCondition m_union;
    SingleSelCondition* m_pCurrent = nullptr;
    bool m_bSaved = false; // the list went back to the file already
};

} // namespace formula
