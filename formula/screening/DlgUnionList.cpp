#include "formula/screening/DlgUnionList.h"

#include "common/FolderBuilder.h"
#include "formula/data/ArchiveLimits.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/SelUnionDlg.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Archive.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>

namespace formula {

namespace {

// The name box and its label are hidden: names are asked for when saving.
constexpr int kIdUnionNameLabel = 7068;
constexpr const char* kDuplicateText = "条件重复，请重新选择！";
constexpr const char* kEmptySaveText = "条件为空，请输入条件再保存,谢谢！";
constexpr const char* kOverwriteText = "有重名,请确认是否覆盖?";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kAskCaption = "提示：";
// The image of a saved condition under a formula tree's "组合条件".
constexpr int kImageSavedUnion = 9;
// Union.exp is a small file; anything larger is no file of ours.
constexpr uint64_t kUnionFileMaxBytes = 64u << 20;

plat::DialogTemplate UnionListTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgUnionListId;
    t.caption = "组合条件";
    t.style = plat::WS_CHILD | plat::DS_CONTROL;
    t.rect = {0, 0, 246, 150};
    t.add(plat::DlgItemKind::TreeView, kIdUnionTree, {}, {2, 2, 180, 146},
          plat::WS_BORDER | plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT |
              plat::TVS_SHOWSELALWAYS);
    t.pushButton("新增条件", kIdUnionAdd, {188, 2, 54, 14});
    t.pushButton("修改条件", kIdUnionModify, {188, 20, 54, 14});
    t.pushButton("删除条件", kIdUnionDelete, {188, 38, 54, 14});
    t.pushButton("条件相与", kIdUnionAll, {188, 62, 54, 14});
    t.pushButton("条件相或", kIdUnionAny, {188, 80, 54, 14});
    t.pushButton("保存条件", kIdUnionSave, {188, 108, 54, 14});
    t.pushButton("装入条件", kIdUnionLoad, {188, 126, 54, 14});
    t.ltext("组合条件名称", kIdUnionNameLabel, {2, 150, 50, 10});
    t.comboBox(kIdUnionNames, {56, 150, 120, 80});
    return t;
}

// The formula names of every condition, group by group, joined with "_".
std::string ProposedName(const UnionSelCondition& combined)
{
    std::string name;
    for (const auto& group : combined.groups)
        for (const auto& condition : group->conditions) {
            if (!name.empty())
                name += "_";
            name += condition->info.name;
        }
    return name;
}

bool SameCondition(const SelConditionInfo& a, const SelConditionInfo& b)
{
    return a.kind == b.kind && plat::equalsNoCase(a.name, b.name) && plat::equalsNoCase(a.lineName, b.lineName);
}

// The header with the slot count, then the body, in one atomic write: a failure keeps the old
// file whole.
bool SaveUnionSlots(const std::string& path, const plat::Archive& body, int count)
{
    if (body.failed())
        return false;
    plat::Archive ar;
    ar.writeI32(count);
    ar.writeI32(kUnionFileVersion);
    ar.writeString(kUnionFileMarker);
    ar.writeBytes(body.data().data(), body.data().size());
    return ar.saveToFile(path);
}

} // namespace

std::string UnionFilePath() { return GetUserDataPath(kFolderSetting) + kUnionFileName; }

bool ReadUnionFile(const std::string& path, UnionConditionList& list)
{
    plat::Archive ar;
    if (!ar.loadFile(path, kUnionFileMaxBytes))
        return false;
    int32_t count = 0, version = 0;
    std::string marker;
    ar.readI32(count);
    ar.readI32(version);
    ar.readString(marker); // not compared
    if (ar.failed() || version != kUnionFileVersion)
        return false;
    // Every slot holds at least its byte: a count above what is left is cut short by the reads.
    for (int32_t i = 0; i < count; ++i) {
        uint8_t used = 0;
        if (!ar.readU8(used))
            return false;
        if (!used)
            continue;
        auto combined = std::make_unique<UnionSelCondition>();
        if (!combined->Serialize(ar))
            return false;
        list.push_back(std::move(combined));
    }
    return count >= 0;
}

void WriteUnionSlots(plat::Archive& ar, const UnionConditionList& list, int& count)
{
    for (const auto& combined : list) {
        ar.writeU8(combined ? 1 : 0);
        if (combined)
            combined->Serialize(ar);
        ++count;
    }
}

bool WriteUnionFile(const std::string& path, const UnionConditionList& list)
{
    plat::Archive body;
    int count = 0;
    WriteUnionSlots(body, list, count);
    return SaveUnionSlots(path, body, count);
}

CDlgUnionList::CDlgUnionList(plat::Window* parent) : COstBaseDialog(UnionListTemplate(), parent)
{
    bindControl(kIdUnionTree, m_tree);
}

CDlgUnionList::~CDlgUnionList()
{
    destroy();
    m_tree.destroy();
}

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
            tree.insertItem(condition->name, kImageSavedUnion, kImageSavedUnion, root, plat::TVI_LAST);
}

bool CDlgUnionList::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    for (int id : {kIdUnionNameLabel, kIdUnionNames})
        if (plat::Window* w = item(id))
            w->show(plat::SW_HIDE);
    m_tree.SetUp();
    m_tree.SetDeleteCommand(kIdUnionDelete);
    m_union.FreeGroups();
    AddStartGroup(m_union);
    RebuildTree();
    SerializeFile(1, std::string());
    UpdateButtons();
    return true;
}

void CDlgUnionList::onDestroy()
{
    // The list goes back to the file even when nothing changed, then is freed.
    if (!m_bSaved) {
        m_bSaved = true;
        SerializeFile(0, std::string());
        SavedConditions().clear();
        m_union.FreeGroups();
    }
    COstBaseDialog::onDestroy();
}

void CDlgUnionList::EnableButton(int which, bool enable)
{
    static constexpr int kButtons[] = {kIdUnionAdd, kIdUnionModify, kIdUnionDelete};
    if (which < 0 || which >= int(std::size(kButtons)))
        return;
    if (plat::Window* button = item(kButtons[which]))
        button->enable(enable);
}

void CDlgUnionList::LoadUnion(const UnionSelCondition& from) { m_union.Copy(from); }

void CDlgUnionList::RebuildTree()
{
    if (!m_tree.exists())
        return;
    FillUnionTree(m_tree, m_union);
    if (const plat::TreeItem first = m_tree.getRootItem())
        m_tree.selectItem(first);
    UpdateButtons();
}

bool CDlgUnionList::RemoveCondition(UnionSelCondition* condition)
{
    UnionConditionList& list = SavedConditions();
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == condition; });
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

int CDlgUnionList::SerializeFile(int load, const std::string& path)
{
    const std::string file = path.empty() ? UnionFilePath() : path;
    if (load)
        return ReadUnionFile(file, SavedConditions()) ? 1 : 0;
    plat::Archive body;
    int count = 0;
    WriteUnions(body, count);
    return SaveUnionSlots(file, body, count) ? 1 : 0;
}

void CDlgUnionList::WriteUnions(plat::Archive& ar, int& count) { WriteUnionSlots(ar, SavedConditions(), count); }

void CDlgUnionList::UpdateButtons()
{
    const bool onCondition = SelectionOf(m_tree).condition != nullptr;
    EnableButton(1, onCondition);
    EnableButton(2, onCondition);
}

void CDlgUnionList::OnAdd()
{
    plat::Window* up = parent() ? parent() : plat::Window::fromId(owner());
    if (up)
        up->send(kMsgSelectFormula, kUpdateCurrentCondition, reinterpret_cast<plat::LParam>(this));
    const UnionSelection at = SelectionOf(m_tree);
    if (!at.group || !m_pCurrent)
        return;
    if (UnionHasConditions(&m_union)) {
        auto& list = at.group->conditions;
        auto from = list.begin();
        if (at.condition)
            from = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == at.condition; });
        for (auto it = from; it != list.end(); ++it) {
            SelConditionInfo& current = m_pCurrent->info;
            if (current.kind == kKindExplorer || current.kind == kKindKColor)
                current.lineName.clear();
            if (SameCondition((*it)->info, current)) {
                plat::messageBox(this, kDuplicateText, kPromptCaption, plat::MB_OK);
                return;
            }
        }
    }
    AppendCondition(m_tree, at, m_pCurrent->info);
}

void CDlgUnionList::OnModify()
{
    const UnionSelection at = SelectionOf(m_tree);
    if (at.condition)
        EditSelectedCondition(this, m_tree, at);
}

void CDlgUnionList::OnDelete()
{
    // A group stays; only a condition goes.
    if (RemoveSelectedCondition(m_tree, SelectionOf(m_tree)))
        UpdateButtons();
}

void CDlgUnionList::OnJoin(uint8_t join)
{
    SetGroupJoin(m_tree, SelectionOf(m_tree), join, join == kJoinAll ? kGroupAllTitle : kGroupAnyTitle);
}

void CDlgUnionList::OnSave()
{
    if (!UnionHasConditions(&m_union)) {
        plat::messageBox(this, kEmptySaveText, kPromptCaption, plat::MB_OK);
        return;
    }
    CDlgInputUnionName prompt(this);
    prompt.m_name = ProposedName(m_union);
    if (prompt.DoModal() != plat::IDOK)
        return;
    UnionConditionList& list = SavedConditions();
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const auto& c) { return c && plat::equalsNoCase(c->name, prompt.m_name); });
    if (same != list.end()) {
        if (plat::messageBox(this, kOverwriteText, kAskCaption, plat::MB_YESNO) != plat::IDYES)
            return;
        list.erase(same);
    }
    auto copy = std::make_unique<UnionSelCondition>();
    copy->Copy(m_union);
    copy->name = prompt.m_name;
    list.push_back(std::move(copy));
}

void CDlgUnionList::OnLoad()
{
    CSelUnionDlg pick(this);
    pick.DoModal();
}

bool CDlgUnionList::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdUnionAdd:
        OnAdd();
        return true;
    case kIdUnionModify:
        OnModify();
        return true;
    case kIdUnionDelete:
        OnDelete();
        return true;
    case kIdUnionAll:
        OnJoin(kJoinAll);
        return true;
    case kIdUnionAny:
        OnJoin(kJoinAny);
        return true;
    case kIdUnionSave:
        OnSave();
        return true;
    case kIdUnionLoad:
        OnLoad();
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgUnionList::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uint32_t(kIdUnionTree) && header->code == plat::TVN_SELCHANGED) {
        UpdateButtons();
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

} // namespace formula
