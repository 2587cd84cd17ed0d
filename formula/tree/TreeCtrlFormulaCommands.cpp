// The formula tree's commands: the context menu, groups, deletion into and out of the recycle
// bin, the common-indicator mark, renaming, the check-box clicks and the handing over of checks.
#include "formula/tree/TreeCtrlFormula.h"

#include "formula/editor/CompileEditView.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/ScriptEditViewFormula.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/PasswordDialogs.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace formula {

namespace {

const char* MenuText(uint32_t command)
{
    switch (command) {
    case kCmdNewGroup: return "新建公式组";
    case kCmdExpandAll: return "展开";
    case kCmdCollapseAll: return "折叠";
    case kCmdNewFormula: return "新建公式";
    case kCmdModifyFormula: return "修改公式";
    case kCmdDeleteFormula: return "删除公式";
    case kCmdDeleteGroup: return "删除公式组";
    case kCmdCommonIndicator: return "常用指标";
    case kCmdDeleteCombination: return "删除组合";
    default: return "";
    }
}

std::string Formatted(const char* pattern, const std::string& a, const std::string& b = std::string())
{
    std::vector<char> line(std::string(pattern).size() + a.size() + b.size() + 8);
    std::snprintf(line.data(), line.size(), pattern, a.c_str(), b.c_str());
    return line.data();
}

} // namespace

bool CTreeCtrlFormula::InBin(plat::TreeItem item) const
{
    const plat::TreeItem root = RootOf(item);
    return root && getItemText(root) == kTreeRecycle;
}

std::vector<uint32_t> CTreeCtrlFormula::MenuCommands(plat::TreeItem item) const
{
    const bool formula = FormulaOf(item) != nullptr;
    const CTreeGroup* record = RecordOf(item);
    const bool group = record && record->type == kItemGroup && getParentItem(item);
    const bool bin = !IsInKindRoot(item);
    switch (m_mode) {
    case kTreePlain:
        return {kCmdNewGroup, kCmdExpandAll, kCmdCollapseAll, 0, kCmdNewFormula, kCmdModifyFormula, 0,
                kCmdDeleteFormula, kCmdDeleteGroup, 0, kCmdCommonIndicator};
    case kTreeFunctions: return {kCmdExpandAll, kCmdCollapseAll};
    case kTreeManager:
        if (formula)
            return bin ? std::vector<uint32_t>{kCmdDeleteFormula}
                       : std::vector<uint32_t>{kCmdExpandAll, kCmdCollapseAll, 0, kCmdNewFormula, kCmdModifyFormula,
                                               0, kCmdDeleteFormula, 0, kCmdCommonIndicator};
        if (group)
            return bin ? std::vector<uint32_t>{kCmdExpandAll, kCmdCollapseAll, 0, kCmdDeleteGroup}
                       : std::vector<uint32_t>{kCmdExpandAll, kCmdCollapseAll, 0, kCmdNewFormula, kCmdDeleteGroup};
        return bin ? std::vector<uint32_t>{kCmdExpandAll, kCmdCollapseAll}
                   : std::vector<uint32_t>{kCmdNewGroup, kCmdExpandAll, kCmdCollapseAll};
    case kTreeReadOnly:
    case kTreeViewTab:
        if (formula)
            return {};
        return {kCmdExpandAll, kCmdCollapseAll};
    default: return {};
    }
}

void CTreeCtrlFormula::onRButtonDown(uint32_t flags, plat::Point p)
{
    (void)flags;
    const plat::TreeItem item = hitTest(p);
    if (!item)
        return;
    selectItem(item);
    const std::vector<uint32_t> commands = MenuCommands(item);
    if (commands.empty())
        return;
    plat::Menu menu;
    const CExpression* formula = FormulaOf(item);
    for (uint32_t command : commands) {
        if (command == 0) {
            menu.appendSeparator();
            continue;
        }
        uint32_t itemFlags = plat::MF_STRING;
        if (command == kCmdCommonIndicator && formula && formula->HasStyle(kStyleCommon))
            itemFlags |= plat::MF_CHECKED;
        menu.appendMenu(itemFlags, command, MenuText(command));
    }
    const plat::Point at = plat::getCursorPos();
    if (const uint32_t chosen = menu.trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, at.x, at.y, this))
        RunCommand(chosen);
}

bool CTreeCtrlFormula::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (RunCommand(id))
        return true;
    return plat::TreeView::onCommand(id, code, from);
}

bool CTreeCtrlFormula::RunCommand(uint32_t command)
{
    const plat::TreeItem item = getSelectedItem();
    switch (command) {
    case kCmdExpandAll:
    case kCmdCollapseAll: ExpandAll(item, command == kCmdExpandAll); return true;
    case kCmdNewFormula:
        if (m_owner && m_owner->exists())
            m_owner->send(plat::WM_COMMAND, kIdNew, 0);
        return true;
    case kCmdModifyFormula:
        if (item && IsInKindRoot(item) && m_mode != kTreeViewTab && m_owner && m_owner->exists())
            if (CExpression* formula = FormulaOf(item))
                m_owner->send(kMsgSelectFormula, 2, reinterpret_cast<plat::LParam>(formula));
        return true;
    case kCmdNewGroup: NewGroup(); return true;
    case kCmdDeleteFormula:
    case kCmdDeleteGroup: ConfirmDelete(command == kCmdDeleteGroup); return true;
    case kCmdCommonIndicator: ToggleCommon(); return true;
    case kCmdDeleteCombination: return true; // combined conditions live in the view tab's trees
    default: return false;
    }
}

void CTreeCtrlFormula::ExpandAll(plat::TreeItem item, bool open)
{
    std::function<void(plat::TreeItem)> walk = [&](plat::TreeItem at) {
        expand(at, open ? plat::TVE_EXPAND : plat::TVE_COLLAPSE);
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c))
            walk(c);
    };
    if (item) {
        walk(item);
        return;
    }
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root))
        walk(root);
}

void CTreeCtrlFormula::NewGroup()
{
    CInputPassPwD ask(this, "新建公式组", "请输入公式组名", kInputName);
    ask.SetEntry("新组");
    if (ask.DoModal() != plat::IDOK)
        return;
    const plat::TreeItem selected = getSelectedItem();
    if (!selected)
        return;
    const plat::TreeItem root = RootOf(selected) ? RootOf(selected) : selected;
    const std::string name(plat::trimWhite(ask.Entry()));
    if (name.empty() || GroupNameExists(name, true))
        return;
    const plat::TreeItem group = insertItem(name, 2, 2, root, plat::TVI_SORT);
    NewRecord(kItemGroup, group, nullptr);
    expand(root, plat::TVE_EXPAND);
    if (m_owner)
        m_owner->RefillOutsideTrees();
}

void CTreeCtrlFormula::ConfirmDelete(bool group)
{
    const plat::TreeItem item = getSelectedItem();
    if (!item)
        return;
    const bool bin = InBin(item) && RootOf(item) != item;
    const std::string question =
        Formatted(group ? "您真的确定删除公式组\"%s\"？(%s)" : "您真的确定删除公式\"%s\"？(%s)", getItemText(item),
                  bin ? kBinDeleteForGood : kBinDeleteToBin);
    if (plat::messageBox(this, question, "提示：",
                         plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) != plat::IDYES)
        return;
    DeleteItem(item, !bin);
    if (m_owner)
        m_owner->RefillOutsideTrees();
}

int CTreeCtrlFormula::AskEditor(plat::WParam w, plat::TreeItem item)
{
    CTreeGroup* record = RecordOf(item);
    if (!record || !m_owner)
        return 0;
    CDlgFormulaEdit* editor = m_owner->FormulaEditor() ? m_owner->FormulaEditor() : m_owner->GetFormulaEditor();
    if (!editor || !editor->Editor())
        return 0;
    FormulaPasswordRequest request{record, static_cast<uintptr_t>(item)};
    return static_cast<int>(
        editor->Editor()->send(kMsgCheckFormulaPassword, w, reinterpret_cast<plat::LParam>(&request)));
}

plat::TreeItem CTreeCtrlFormula::CopySubtree(plat::TreeItem from, plat::TreeItem parent)
{
    const plat::TreeItem copy = CopyItem(from, parent, plat::TVI_LAST, 0);
    for (plat::TreeItem c = getChildItem(from); c; c = getNextSiblingItem(c))
        CopySubtree(c, copy);
    return copy;
}

void CTreeCtrlFormula::DeleteItem(plat::TreeItem item, bool toBin)
{
    if (!item || KindOfRootName(getItemText(item)) != 0)
        return; // kind roots and the bin stay
    if (toBin) {
        if (AskEditor(0, item) == 2)
            return;
        const plat::TreeItem bin = FindRoot(kTreeRecycle);
        if (!bin)
            return;
        CopySubtree(item, bin);
        deleteItem(item);
        return;
    }
    std::function<void(plat::TreeItem)> release = [&](plat::TreeItem at) {
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c))
            release(c);
        FreeRecord(at, true);
    };
    release(item);
    deleteItem(item);
}

void CTreeCtrlFormula::FreeRecord(plat::TreeItem item, bool ask)
{
    CTreeGroup* record = RecordOf(item);
    if (!record)
        return;
    if (IsReferencedOutsideBin(record))
        return;
    if (ask && record->value && record->value->Formula() && AskEditor(1, item) == 2)
        return;
    setItemData(item, 0);
    std::erase_if(m_records, [&](const std::unique_ptr<CTreeGroup>& r) { return r.get() == record; });
}

void CTreeCtrlFormula::ToggleCommon()
{
    const plat::TreeItem item = getSelectedItem();
    CExpression* formula = FormulaOf(item);
    if (!formula)
        return;
    const bool common = formula->HasStyle(kStyleCommon);
    if (common)
        formula->ClearStyle(kStyleCommon);
    else
        formula->SetStyle(kStyleCommon);
    setItemBold(item, !common);
    NotifyHostOfFormula(formula, 0, common ? '-' : '+');
}

int CTreeCtrlFormula::FindFirstExisting(int flags, plat::TreeItem parent)
{
    if (flags == 0)
        return -1;
    CMapVariabile* map = SharedFormulaMap();
    std::function<plat::TreeItem(plat::TreeItem)> walk = [&](plat::TreeItem at) -> plat::TreeItem {
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c)) {
            CExpression* formula = FormulaOf(c);
            const bool counted = (flags & 0x10) || (m_mode == kTreeCheckBoxes && IsChecked(c));
            CValue* found = nullptr;
            if ((flags & 8) && formula && counted && map &&
                map->LookupTyped(formula->GetName(), formula->GetKind(), found))
                return c;
            if (const plat::TreeItem deeper = walk(c))
                return deeper;
        }
        return 0;
    };
    plat::TreeItem hit = 0;
    if (parent) {
        hit = walk(parent);
    } else {
        for (plat::TreeItem root = getRootItem(); root && !hit; root = getNextSiblingItem(root))
            hit = walk(root);
    }
    if (!hit)
        return 0;
    expand(getParentItem(hit), plat::TVE_EXPAND);
    selectItem(hit);
    ensureVisible(hit);
    return 8;
}

void CTreeCtrlFormula::TransferChecked(CDlgFormulaMan* manager, int flags, bool toggleFirst)
{
    if (!manager)
        return;
    if (toggleFirst)
        if (const plat::TreeItem first = getRootItem())
            ToggleCheck(first);
    const bool all = (flags & 0x10) || m_mode != kTreeCheckBoxes;
    auto hand = [&](plat::TreeItem item, uint8_t rootKind) {
        if (!all && !IsChecked(item))
            return;
        TreeItemRecord record;
        const CTreeGroup* r = RecordOf(item);
        if (!getParentItem(item)) {
            record.type = kItemRoot;
        } else if (r && r->value && r->value->Formula()) {
            record.type = kItemFormula;
            record.value = r->value;
            record.text = getItemText(getParentItem(item));
            record.kind = rootKind;
            r->value->Formula()->SetKind(rootKind);
        } else {
            record.type = kItemGroup;
            record.text = getItemText(item);
        }
        manager->AddFormula(record, flags);
    };
    std::vector<plat::TreeItem> roots;
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root))
        if (getItemText(root) != kTreeRecycle)
            roots.push_back(root);
    for (plat::TreeItem root : roots)
        hand(root, static_cast<uint8_t>(KindOfRootName(getItemText(root))));
    std::function<void(plat::TreeItem, uint8_t)> walk = [&](plat::TreeItem at, uint8_t kind) {
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c)) {
            hand(c, kind);
            walk(c, kind);
        }
    };
    for (plat::TreeItem root : roots)
        walk(root, static_cast<uint8_t>(KindOfRootName(getItemText(root))));
}

bool CTreeCtrlFormula::OnBeginLabelEdit(plat::TreeItem item)
{
    const CTreeGroup* record = RecordOf(item);
    if ((m_mode == kTreeManager || m_mode == kTreeCheckBoxes) && !record)
        return false;
    if (CExpression* formula = FormulaOf(item)) {
        if (m_mode == kTreeCheckBoxes && !m_importMap)
            return false; // the export tree's formulas keep their names
        (void)formula;
    }
    return true;
}

void CTreeCtrlFormula::OnEndLabelEdit(plat::TreeItem item, const std::string& edited)
{
    if (m_mode != kTreeManager && m_mode != kTreeReadOnly && m_mode != kTreeCheckBoxes)
        return;
    const std::string text(plat::trimWhite(edited));
    CTreeGroup* record = RecordOf(item);
    if (!record || text.empty())
        return;
    if (!record->value) {
        if (record->type == kItemGroup)
            setItemText(item, text); // a group takes any name
        return;
    }
    CMapVariabile* map = m_mode == kTreeManager ? SharedFormulaMap() : m_importMap;
    if (!map)
        return;
    const int result = record->value->Rename(map, text);
    if (result != 3 && result != 5)
        return;
    if (CExpression* formula = record->value->Formula())
        setItemText(item, FormulaText(*formula, "  "));
    if (result == 5)
        setItemBold(item, false);
}

void CTreeCtrlFormula::onLButtonDown(uint32_t flags, plat::Point p)
{
    if (m_mode == kTreeCheckBoxes) {
        uint32_t where = 0;
        const plat::TreeItem item = hitTest(p, &where);
        plat::Rect text;
        // The box is where the tree draws it; a tree without its own boxes keeps the 16 pixels
        // before the picture.
        // A tree with its own boxes takes their clicks as NM_CLICK (onReflect), after the press.
        const bool onBox = !(style() & plat::TVS_CHECKBOXES) && item && getItemRect(item, &text, true) &&
                           p.x >= text.left - 32 && p.x < text.left - 16;
        if (item && onBox) {
            ToggleCheck(item);
            return;
        }
    }
    plat::TreeView::onLButtonDown(flags, p);
    if (m_mode == kTreeCheckBoxes || !exists())
        return;
    const plat::TreeItem item = hitTest(p);
    if (item && DragLoop(clientToScreen(p)) == 1 && plat::windowFromPoint(m_dragEnd))
        HandOverDrag(item);
}

} // namespace formula
