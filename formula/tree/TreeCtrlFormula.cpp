#include "formula/tree/TreeCtrlFormula.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaFileHead.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/TreeDropTarget.h"
#include "formula/manager/PasswordDialogs.h"
#include "platform/controls/MessageBox.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/system/Zlib.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace formula {

namespace {

// The smallest item record: tag, kind, empty text, type and the two images.
constexpr size_t kMinRecordBytes = 12;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void PutI32(uint8_t* at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

int32_t GetI32(const char* at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(at[i])) << (8 * i);
    return static_cast<int32_t>(v);
}

CMapVariabile* SharedMap() { return SharedFormulaMap(); }

} // namespace

std::string FormulaText(const CExpression& formula, const char* separator)
{
    if (formula.GetDescription().empty())
        return formula.GetName();
    return formula.GetName() + separator + formula.GetDescription();
}

int KindOfRootName(const std::string& text)
{
    static const struct {
        const char* caption;
        int kind;
    } kinds[] = {{kTreeTech, 1}, {kTreeExplorer, 2}, {kTreeSystem, 4}, {kTreeKColor, 8}, {kTreeRecycle, 16},
                 {kTreeCombined, 17}};
    for (const auto& k : kinds)
        if (plat::equalsNoCase(text, k.caption))
            return k.kind;
    return 0;
}

bool IsCompressedBlock(const std::string& bytes)
{
    return bytes.size() >= kFormulaMarkerLength &&
           std::memcmp(bytes.data(), kFormulaFileMarker, kFormulaMarkerLength) == 0;
}

std::optional<std::string> CompressBlock(const std::vector<uint8_t>& plain)
{
    auto packed = plat::zlibCompress(plain);
    if (!packed || packed->size() >= plain.size())
        return std::nullopt;
    std::string out(kFormulaBlockHeader, '\0');
    std::memcpy(out.data(), kFormulaFileMarker, kFormulaMarkerLength);
    PutI32(reinterpret_cast<uint8_t*>(out.data()) + 260, static_cast<int32_t>(packed->size()));
    PutI32(reinterpret_cast<uint8_t*>(out.data()) + 264, static_cast<int32_t>(plain.size()));
    out.append(packed->begin(), packed->end());
    return out;
}

std::optional<std::vector<uint8_t>> InflateBlock(const std::string& file)
{
    if (file.size() <= kFormulaBlockHeader)
        return std::nullopt;
    const size_t stored = file.size() - kFormulaBlockHeader;
    const int32_t packed = GetI32(file.data() + 260);
    const int32_t length = GetI32(file.data() + 264);
    if (packed <= 0 || static_cast<size_t>(packed) > stored || length <= 0 ||
        static_cast<size_t>(length) > kFormulaFileMaxBytes)
        return std::nullopt;
    return plat::zlibUncompress(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file.data()) + kFormulaBlockHeader, packed),
        static_cast<size_t>(length));
}

std::string PackFormulaFile(const std::vector<uint8_t>& plain)
{
    if (auto block = CompressBlock(plain))
        return std::move(*block);
    return std::string(plain.begin(), plain.end());
}

bool UnpackFormulaFile(const std::string& file, std::vector<uint8_t>& plain)
{
    // A file shorter than the block header, or without the marker, is a plain archive.
    if (file.size() < kFormulaBlockHeader || !IsCompressedBlock(file)) {
        plain.assign(file.begin(), file.end());
        return true;
    }
    auto inflated = InflateBlock(file);
    if (!inflated)
        return false;
    plain = std::move(*inflated);
    return true;
}

CTreeCtrlFormula::CTreeCtrlFormula(const std::string& caption)
    : m_caption(caption), m_dropTarget(std::make_unique<CTreeDropTarget>(*this))
{
    // The right press's menu, the drag and a self-drawn box's toggle start at the press on an item.
    forwardItemMouse(true);
}

CTreeCtrlFormula::~CTreeCtrlFormula()
{
    // The items go before their records.
    destroy();
}

CTreeGroup* CTreeCtrlFormula::NewRecord(uint8_t type, plat::TreeItem item, CExpValue* value)
{
    auto record = std::make_unique<CTreeGroup>();
    record->type = type;
    record->item = item;
    record->value = value;
    CTreeGroup* raw = record.get();
    m_records.push_back(std::move(record));
    if (item)
        setItemData(item, reinterpret_cast<std::uintptr_t>(raw));
    return raw;
}

CTreeGroup* CTreeCtrlFormula::RecordOf(plat::TreeItem item) const
{
    return item ? reinterpret_cast<CTreeGroup*>(getItemData(item)) : nullptr;
}

CExpression* CTreeCtrlFormula::FormulaOf(plat::TreeItem item) const
{
    const CTreeGroup* record = RecordOf(item);
    if (!record || record->type != kItemFormula || !record->value)
        return nullptr;
    return record->value->Formula();
}

plat::TreeItem CTreeCtrlFormula::RootOf(plat::TreeItem item) const
{
    while (item) {
        const plat::TreeItem parent = getParentItem(item);
        if (!parent)
            return item;
        item = parent;
    }
    return 0;
}

bool CTreeCtrlFormula::isBold(plat::TreeItem item) const { return (getItemState(item, kTvisBold) & kTvisBold) != 0; }

void CTreeCtrlFormula::Fill(CMapVariabile*, const std::string& name, uint8_t kind, int rootImage)
{
    if (!SharedMap())
        return;
    Clear();
    if (m_mode == kTreeReadOnly) {
        deleteAllItems();
        m_records.clear();
    }
    m_name = name;
    if (!LoadOrSave(1, std::string(), nullptr, 0))
        BuildFromMap(name, kind, static_cast<int16_t>(rootImage));
    if (!FindRoot(name))
        insertItem(name, 0, 0, plat::TVI_ROOT, plat::TVI_LAST);
    if (!FindRoot(kTreeRecycle))
        insertItem(kTreeRecycle, 0, 0, plat::TVI_ROOT, plat::TVI_LAST);
    selectItem(getRootItem());
}

plat::TreeItem CTreeCtrlFormula::BuildFromMap(const std::string& rootText, int16_t kind, int16_t image)
{
    const plat::TreeItem root = insertItem(rootText, image, image, plat::TVI_ROOT, plat::TVI_LAST);
    CMapVariabile* map = SharedMap();
    if (!map)
        return root;
    for (const auto& [key, value] : map->Entries()) {
        auto* entry = dynamic_cast<CExpValue*>(value);
        CExpression* formula = entry ? entry->Formula() : nullptr;
        if (!formula || formula->GetKind() != static_cast<uint8_t>(kind))
            continue;
        const int icon = GetExpressImageIndex(formula->GetKind());
        const plat::TreeItem item = insertItem(FormulaText(*formula, "-"), icon, icon, root, plat::TVI_SORT);
        NewRecord(kItemFormula, item, entry);
    }
    return root;
}

plat::TreeItem CTreeCtrlFormula::AddItem(const std::string& rootText, uint8_t kind, const std::string& groupName,
                                         CExpValue* entry, plat::TreeItem parent, int flags)
{
    plat::TreeItem root = parent;
    if (!root) {
        root = FindRoot(rootText);
        if (!root) {
            root = insertItem(rootText, 27, 27, plat::TVI_ROOT, plat::TVI_LAST);
            setItemBold(root, true);
        }
    }
    plat::TreeItem group = 0;
    if (!groupName.empty()) {
        for (plat::TreeItem c = getChildItem(root); c; c = getNextSiblingItem(c)) {
            const CTreeGroup* r = RecordOf(c);
            if (r && r->type == kItemGroup && plat::equalsNoCase(getItemText(c), groupName)) {
                group = c;
                break;
            }
        }
        if (!group) {
            group = insertItem(groupName, 28, 28, root, plat::TVI_SORT);
            setItemBold(group, true);
            NewRecord(kItemGroup, group, nullptr);
        }
    }
    CExpression* formula = entry ? entry->Formula() : nullptr;
    if (!formula)
        return group ? group : root;
    const int icon = GetExpressImageIndex(kind);
    const plat::TreeItem item =
        insertItem(FormulaText(*formula, "  "), icon, icon, group ? group : root, plat::TVI_SORT);
    NewRecord(kItemFormula, item, entry);
    bool bold = formula->HasStyle(kStyleCommon) != 0;
    if (!bold && m_mode == kTreeCheckBoxes && (flags & 0x10)) {
        CValue* existing = nullptr;
        bold = SharedMap() && SharedMap()->LookupTyped(formula->GetName(), formula->GetKind(), existing);
    }
    if (bold)
        setItemBold(item, true);
    return item;
}

plat::TreeItem CTreeCtrlFormula::InsertRecord(plat::TreeItem parent, TreeItemRecord& record, int flags)
{
    CExpValue* value = record.value;
    if (!value && record.type != kItemRoot && record.type != kItemGroup)
        return 0;
    if (value) {
        CMapVariabile* map = (m_mode == kTreeCheckBoxes && m_importMap) ? m_importMap : SharedMap();
        CExpression* formula = value->Formula();
        if (map && (formula || value->IsCombinedCondition())) {
            const std::string key = value->GetKey();
            CValue* found = nullptr;
            if (!key.empty() && map->Lookup(key, found) && found != value) {
                auto* existing = dynamic_cast<CExpValue*>(found);
                if (existing && formula) {
                    existing->CopyFormula(formula);
                    delete value;
                    value = existing;
                } else {
                    delete value;
                    value = nullptr;
                }
            } else if (!key.empty()) {
                map->Add(key, value);
            } else {
                delete value;
                value = nullptr;
            }
        } else {
            delete value;
            value = nullptr;
        }
        record.value = value;
    }
    const int addFlags = m_mode == kTreeCheckBoxes ? 0x10 : 0;
    (void)flags;
    return AddItem(record.type == kItemRoot ? record.text : std::string(), record.kind,
                   record.type == kItemGroup ? record.text : std::string(), value, parent, addFlags);
}

plat::TreeItem CTreeCtrlFormula::AddFunctionItem(const std::string& rootText, int, const std::string& groupName,
                                                 CValue* function, plat::TreeItem parent)
{
    plat::TreeItem root = parent;
    if (!root) {
        root = FindRoot(rootText);
        if (!root) {
            root = insertItem(rootText, 0, 0, plat::TVI_ROOT, plat::TVI_SORT);
            setItemBold(root, true);
        }
    }
    plat::TreeItem group = root;
    if (!groupName.empty()) {
        group = 0;
        for (plat::TreeItem c = getChildItem(root); c && !group; c = getNextSiblingItem(c))
            if (getItemText(c) == groupName)
                group = c;
        if (!group) {
            group = insertItem(groupName, 2, 2, root, plat::TVI_SORT);
            setItemBold(group, true);
        }
    }
    if (!function)
        return group;
    const std::string help = function->GetExplain();
    const std::string text = help.empty() ? function->GetName() : function->GetName() + "-" + help;
    return insertItem(text, 4, 4, group, plat::TVI_SORT);
}

plat::TreeItem CTreeCtrlFormula::GroupOfSelection() const
{
    plat::TreeItem item = getSelectedItem();
    while (item && FormulaOf(item))
        item = getParentItem(item);
    return item;
}

int CTreeCtrlFormula::AddFormulaUnderSelection(const std::string& name, CExpValue* entry)
{
    const plat::TreeItem group = GroupOfSelection();
    CExpression* formula = entry ? entry->Formula() : nullptr;
    if (!SharedMap() || !group || !formula)
        return 0;
    const std::string text = formula->GetDescription().empty() ? name : name + "-" + formula->GetDescription();
    const plat::TreeItem item = insertItem(text, 1, 1, group, plat::TVI_SORT);
    NewRecord(kItemFormula, item, entry);
    selectItem(item);
    expand(group, plat::TVE_EXPAND);
    if (m_owner)
        m_owner->RefillOutsideTrees();
    return 1;
}

plat::TreeItem CTreeCtrlFormula::AddOrUpdateFormula(const std::string& name, uint8_t kind, plat::TreeItem item,
                                                    CMapVariabile* map)
{
    plat::TreeItem group = item;
    while (group && FormulaOf(group))
        group = getParentItem(group);
    CValue* found = nullptr;
    if (!group || !map || !map->LookupTyped(name, kind, found))
        return 0;
    auto* entry = dynamic_cast<CExpValue*>(found);
    CExpression* formula = entry ? entry->Formula() : nullptr;
    if (!formula)
        return 0;
    formula->SetKind(kind);
    const std::string text = FormulaText(*formula, "-");
    plat::TreeItem shown = FindFormula(name, group);
    if (shown) {
        setItemText(shown, text);
    } else {
        shown = insertItem(text, 1, 1, group, plat::TVI_SORT);
        NewRecord(kItemFormula, shown, entry);
    }
    expand(group, plat::TVE_EXPAND);
    if (m_owner)
        m_owner->RefillOutsideTrees();
    return shown;
}

void CTreeCtrlFormula::CopyChildren(const CTreeCtrlFormula& source, plat::TreeItem from, plat::TreeItem to,
                                    uint8_t rootKind, int flags, int styleFilter)
{
    for (plat::TreeItem c = source.getChildItem(from); c; c = source.getNextSiblingItem(c)) {
        const CTreeGroup* r = source.RecordOf(c);
        CExpression* formula = source.FormulaOf(c);
        if (r && r->type == kItemFormula) {
            if (!formula)
                continue;
            const uint32_t mask = static_cast<uint32_t>(flags) & 0xFFFF;
            if (mask && !formula->HasStyle(mask))
                continue;
            if (styleFilter && !formula->HasStyle(static_cast<uint32_t>(styleFilter)))
                continue;
            formula->SetKind(rootKind);
            if (flags & kRefreshInsertRecords) {
                TreeItemRecord record;
                record.value = r->value;
                record.type = kItemFormula;
                record.kind = rootKind;
                AddItem(std::string(), rootKind, std::string(), r->value, to, 0);
                continue;
            }
            const int icon = GetExpressImageIndex(rootKind);
            const plat::TreeItem item = insertItem(source.getItemText(c), icon, icon, to, plat::TVI_SORT);
            NewRecord(kItemFormula, item, r->value);
            setItemBold(item, source.isBold(c));
            continue;
        }
        if (flags & kRefreshNoGroups) {
            CopyChildren(source, c, to, rootKind, flags, styleFilter);
            continue;
        }
        int image = 0, selected = 0;
        source.getItemImage(c, &image, &selected);
        const plat::TreeItem item = insertItem(source.getItemText(c), image, selected, to, plat::TVI_SORT);
        setItemBold(item, source.isBold(c));
        if (r)
            NewRecord(r->type, item, nullptr)->specialKind = r->specialKind;
        CopyChildren(source, c, item, rootKind, flags, styleFilter);
    }
}

void CTreeCtrlFormula::Refresh(CTreeCtrlFormula* source, int flags, int styleFilter)
{
    if (!source)
        return;
    if ((flags & (kRefreshFromManager | kRefreshClearFirst)) && source->mode() != kTreeManager)
        return;
    if (flags & kRefreshClearFirst)
        Clear();
    for (plat::TreeItem root = source->getRootItem(); root; root = source->getNextSiblingItem(root)) {
        const std::string text = source->getItemText(root);
        const int kind = KindOfRootName(text);
        if (kind == kKindRecycled)
            continue;
        plat::TreeItem target = plat::TVI_ROOT;
        if (!((flags & kRefreshNoKindRoots) && kind >= 1 && kind <= 8)) {
            target = FindRoot(text);
            if (!target) {
                int image = 0, selected = 0;
                source->getItemImage(root, &image, &selected);
                target = insertItem(text, image, selected, plat::TVI_ROOT, plat::TVI_LAST);
                setItemBold(target, source->isBold(root));
                if (const CTreeGroup* r = source->RecordOf(root))
                    NewRecord(r->type, target, nullptr)->specialKind = r->specialKind;
            }
        }
        CopyChildren(*source, root, target, static_cast<uint8_t>(kind), flags, styleFilter);
    }
}

plat::TreeItem CTreeCtrlFormula::AddSpecialRoot(const std::string& text, int image, int32_t specialKind)
{
    const plat::TreeItem root = insertItem(text, image, image, plat::TVI_ROOT, plat::TVI_LAST);
    if (root)
        NewRecord(kItemSpecialRoot, root, nullptr)->specialKind = specialKind;
    return root;
}

void CTreeCtrlFormula::FreeRecordsUnder(plat::TreeItem item)
{
    std::vector<const CTreeGroup*> gone;
    std::function<void(plat::TreeItem)> walk = [&](plat::TreeItem at) {
        if (const CTreeGroup* r = RecordOf(at))
            gone.push_back(r);
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c))
            walk(c);
    };
    walk(item);
    deleteItem(item);
    std::erase_if(m_records, [&](const std::unique_ptr<CTreeGroup>& r) {
        return std::find(gone.begin(), gone.end(), r.get()) != gone.end();
    });
}

void CTreeCtrlFormula::Clear()
{
    if (m_mode != kTreeReadOnly) {
        deleteAllItems();
        m_records.clear();
        return;
    }
    for (plat::TreeItem root = getRootItem(); root;) {
        const plat::TreeItem next = getNextSiblingItem(root);
        if (KindOfRootName(getItemText(root)) != 0)
            FreeRecordsUnder(root);
        root = next;
    }
}

void CTreeCtrlFormula::RemoveEmptySiblings(plat::TreeItem item)
{
    if (!item)
        item = getRootItem();
    while (item) {
        const plat::TreeItem next = getNextSiblingItem(item);
        if (!getChildItem(item))
            FreeRecordsUnder(item);
        item = next;
    }
    if (const plat::TreeItem first = getRootItem())
        expand(first, plat::TVE_EXPAND);
}

plat::TreeItem CTreeCtrlFormula::FindRoot(const std::string& text) const
{
    const std::string wanted = text.empty() ? m_caption : text;
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root))
        if (plat::equalsNoCase(Trimmed(getItemText(root)), wanted))
            return root;
    return 0;
}

plat::TreeItem CTreeCtrlFormula::FindGroup(const std::string& name, plat::TreeItem root) const
{
    std::function<plat::TreeItem(plat::TreeItem)> under = [&](plat::TreeItem at) -> plat::TreeItem {
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c)) {
            const CTreeGroup* r = RecordOf(c);
            if (r && r->type == kItemGroup && plat::equalsNoCase(getItemText(c), name))
                return c;
            if (const plat::TreeItem deeper = under(c))
                return deeper;
        }
        return 0;
    };
    if (root)
        return under(root);
    for (plat::TreeItem r = getRootItem(); r; r = getNextSiblingItem(r))
        if (KindOfRootName(getItemText(r)) != kKindRecycled)
            if (const plat::TreeItem found = under(r))
                return found;
    return 0;
}

plat::TreeItem CTreeCtrlFormula::FindFormula(const std::string& name, plat::TreeItem item) const
{
    plat::TreeItem first = item;
    if (item && FormulaOf(item))
        first = getChildItem(getParentItem(item) ? getParentItem(item) : plat::TVI_ROOT);
    else
        first = getChildItem(item ? item : plat::TVI_ROOT);
    for (plat::TreeItem c = first; c; c = getNextSiblingItem(c))
        if (const CExpression* f = FormulaOf(c); f && plat::equalsNoCase(f->GetName(), name))
            return c;
    return 0;
}

CTreeGroup* CTreeCtrlFormula::FindRecord(const CExpression* formula, int flags)
{
    for (const auto& r : m_records) {
        if (r->type != kItemFormula || !r->value || !r->item || !qitem(r->item))
            continue;
        if (formula && r->value->Formula() != formula)
            continue;
        if (!formula && !r->value->Formula())
            continue;
        if (flags & 2) {
            if (const plat::TreeItem parent = getParentItem(r->item))
                expand(parent, plat::TVE_EXPAND);
            ensureVisible(r->item);
            selectItem(r->item);
        }
        return r.get();
    }
    return nullptr;
}

CTreeGroup* CTreeCtrlFormula::SelectExpression(const CExpression* formula) { return FindRecord(formula, 2); }

int CTreeCtrlFormula::GetKindRoots(bool special) const
{
    int bits = 0;
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root)) {
        const std::string text = getItemText(root);
        const int kind = KindOfRootName(text);
        if (kind >= 1 && kind <= 8)
            bits |= kind;
        else if (special && kind == kKindCombined)
            bits |= kRootBitCombined;
        else if (special && text == kTreeCurrentSel)
            bits |= kRootBitCurrentSel;
    }
    return bits;
}

bool CTreeCtrlFormula::IsInKindRoot(plat::TreeItem item) const
{
    const plat::TreeItem root = RootOf(item);
    if (!root)
        return true;
    const int kind = KindOfRootName(getItemText(root));
    return kind >= 1 && kind <= 8;
}

bool CTreeCtrlFormula::IsReferencedOutsideBin(const CTreeGroup* record) const
{
    if (!record || !record->value)
        return false;
    std::function<bool(plat::TreeItem)> under = [&](plat::TreeItem at) {
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c)) {
            const CTreeGroup* r = RecordOf(c);
            if (r && r != record && r->value == record->value)
                return true;
            if (under(c))
                return true;
        }
        return false;
    };
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root)) {
        if (KindOfRootName(getItemText(root)) == kKindRecycled)
            break;
        if (under(root))
            return true;
    }
    return false;
}

// ---- formula files ----

int CTreeCtrlFormula::AskPassword(plat::TreeItem item)
{
    const CExpression* formula = FormulaOf(item);
    if (!formula || !formula->HasPassword())
        return 1;
    CInputPassPwD ask(this, "公式密码", "请输入公式密码", kInputPassword);
    ask.SetFormula(formula);
    return ask.DoModal() == plat::IDOK ? 1 : 0;
}

plat::TreeItem CTreeCtrlFormula::GroupNameExists(const std::string& name, bool showMessage, plat::TreeItem from)
{
    std::function<plat::TreeItem(plat::TreeItem)> groupsUnder = [&](plat::TreeItem at) -> plat::TreeItem {
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c)) {
            const CTreeGroup* r = RecordOf(c);
            if (r && r->type == kItemGroup) {
                if (plat::equalsNoCase(getItemText(c), name))
                    return c;
                if (const plat::TreeItem deeper = groupsUnder(c))
                    return deeper;
            }
        }
        return 0;
    };
    plat::TreeItem found = 0;
    for (plat::TreeItem root = from ? from : getRootItem(); root && !found; root = getNextSiblingItem(root)) {
        if (KindOfRootName(getItemText(root)) == kKindRecycled)
            continue;
        found = plat::equalsNoCase(getItemText(root), name) ? root : groupsUnder(root);
    }
    if (found && showMessage) {
        const std::string text = "\"" + name + "\"组名已经存在...";
        plat::messageBox(this, text, std::string(), plat::MB_OK);
    }
    return found;
}

plat::TreeItem CTreeCtrlFormula::AddGroup(const std::string& name, bool showMessage)
{
    if (const plat::TreeItem existing = GroupNameExists(name, showMessage))
        return existing;
    const plat::TreeItem root = FindRoot(m_caption);
    if (!root)
        return 0;
    const plat::TreeItem group = insertItem(name, 2, 2, root, plat::TVI_SORT);
    NewRecord(kItemGroup, group, nullptr);
    return group;
}

int CTreeCtrlFormula::MoveFormulaToGroup(plat::TreeItem item, plat::TreeItem target, const std::string& groupName,
                                         int flags)
{
    CTreeGroup* record = RecordOf(item);
    if (!item || !record || record->type != kItemFormula)
        return 0;
    if (target) {
        const CTreeGroup* group = RecordOf(target);
        if (!group || group->type != kItemGroup)
            return 0;
        if (getParentItem(item) == target)
            return 1;
    } else {
        if (groupName.empty())
            return 0;
        target = AddGroup(groupName, false);
        if (!target)
            return 0;
        if (getParentItem(item) == target)
            return 1;
    }
    int image = 0, selected = 0;
    getItemImage(item, &image, &selected);
    const plat::TreeItem moved = insertItem(getItemText(item), image, selected, target, plat::TVI_SORT);
    setItemState(moved, getItemState(item, kTvisBold), kTvisBold);
    // The record goes with the item: it names the new one.
    setItemData(item, 0);
    record->item = moved;
    setItemData(moved, reinterpret_cast<std::uintptr_t>(record));
    selectItem(moved);
    deleteItem(item);
    if (flags & 2)
        expand(moved, plat::TVE_EXPAND);
    return 1;
}

int CTreeCtrlFormula::StateImageOf(plat::TreeItem item) const
{
    return static_cast<int>((getItemState(item, plat::TVIS_STATEIMAGEMASK) >> 12) & 0xF);
}

void CTreeCtrlFormula::SetCheckTree(plat::TreeItem item, int stateImage)
{
    std::function<void(plat::TreeItem)> set = [&](plat::TreeItem at) {
        // A formula whose password is refused keeps its state; its children are still visited.
        if (stateImage != 2 || AskPassword(at))
            setItemState(at, static_cast<uint32_t>(stateImage) << 12, plat::TVIS_STATEIMAGEMASK);
        for (plat::TreeItem c = getChildItem(at); c; c = getNextSiblingItem(c))
            set(c);
    };
    if (item) {
        set(item);
        return;
    }
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root))
        set(root);
}

void CTreeCtrlFormula::UpdateParentChecks(plat::TreeItem firstChild)
{
    for (plat::TreeItem parent = firstChild ? getParentItem(firstChild) : 0; parent; parent = getParentItem(parent)) {
        int children = 0, checked = 0, partly = 0;
        for (plat::TreeItem c = getChildItem(parent); c; c = getNextSiblingItem(c)) {
            ++children;
            const int state = StateImageOf(c);
            checked += state == 2;
            partly += state == 3;
        }
        const int state = children && checked == children ? 2 : (checked || partly) ? 3 : 1;
        setItemState(parent, static_cast<uint32_t>(state) << 12, plat::TVIS_STATEIMAGEMASK);
    }
}

void CTreeCtrlFormula::ToggleCheck(plat::TreeItem item)
{
    if (!item)
        return;
    SetCheckTree(item, StateImageOf(item) == 2 ? 1 : 2);
    // From the item's own children, so a child whose password was refused shows in it too.
    const plat::TreeItem child = getChildItem(item);
    UpdateParentChecks(child ? child : item);
}

std::string CTreeCtrlFormula::MainFilePath() const
{
    return GetUserDataPath(kFolderSetting) + "Indicators/" + m_name + ".exp";
}

std::string CTreeCtrlFormula::UserFilePath() const
{
    return GetUserDataPath(kFolderSetting) + "Indicators/" + m_name + "_" + kGroupUser + ".exp";
}

bool CTreeCtrlFormula::IsChecked(plat::TreeItem item) const
{
    // The tri-state check of the check-box tree lives in the state image (1 clear, 2 checked).
    return ((getItemState(item, 0xF000) >> 12) & 0xF) >= 2;
}

void CTreeCtrlFormula::WriteRecord(plat::Archive& ar, CExpValue* value, uint8_t kind, const std::string& text,
                                   uint8_t type, int image, int selectedImage, int& count)
{
    if (value)
        value->Serialize(ar); // the tag byte, then the record when there is one
    else
        ar.writeU8(kStoredNothing);
    ar.writeU8(kind);
    ar.writeString(text);
    ar.writeU8(type);
    ar.writeI32(image);
    ar.writeI32(selectedImage);
    ++count;
}

void CTreeCtrlFormula::SerializeChildren(plat::Archive& ar, plat::TreeItem parent, uint8_t kind, int& count,
                                         int userPart, bool directUnderRoot)
{
    int image = 0, selected = 0;
    getItemImage(parent, &image, &selected);
    for (plat::TreeItem c = getChildItem(parent); c; c = getNextSiblingItem(c)) {
        CExpression* formula = FormulaOf(c);
        const std::string text = formula ? formula->GetName() : getItemText(c);
        const bool user = text == kGroupUser;
        if (directUnderRoot && userPart == 1 && !user)
            continue;
        if (userPart != 2 && user && !(directUnderRoot && userPart == 1))
            continue;
        bool written = true;
        if (m_mode == kTreeCheckBoxes) {
            written = IsChecked(c);
            for (plat::TreeItem d = getChildItem(c); !written && !formula && d;) {
                written = IsChecked(d);
                const plat::TreeItem child = getChildItem(d);
                d = child ? child : getNextSiblingItem(d);
            }
        }
        if (written) {
            if (formula) {
                formula->SetKind(kind);
                WriteRecord(ar, RecordOf(c)->value, kind, text, kItemFormula, image, selected, count);
            } else {
                WriteRecord(ar, nullptr, kind, text, kItemGroup, image, selected, count);
            }
        }
        if (!formula)
            SerializeChildren(ar, c, kind, count, userPart, false);
    }
}

void CTreeCtrlFormula::SerializeItems(plat::Archive& archive, int& count, int userPart)
{
    if (!archive.isStoring())
        return;
    for (plat::TreeItem root = getRootItem(); root; root = getNextSiblingItem(root)) {
        const std::string text = getItemText(root);
        const auto kind = static_cast<uint8_t>(KindOfRootName(text));
        int image = 0, selected = 0;
        getItemImage(root, &image, &selected);
        WriteRecord(archive, nullptr, kind, text, kItemRoot, image, selected, count);
        SerializeChildren(archive, root, kind, count, userPart, true);
    }
}

int CTreeCtrlFormula::Write(const std::string& path, int userPart)
{
    if (m_mode == kTreeReadOnly || !getRootItem())
        return 0;
    plat::Archive ar;
    FormulaFileHead head;
    head.signature = m_caption;
    head.Serialize(ar);
    int count = 0;
    SerializeItems(ar, count, userPart);
    std::vector<uint8_t> plain = ar.take();
    if (!ar.ok() || plain.size() < 4)
        return 0;
    PutI32(plain.data(), count);
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    // The settings folder's Indicators/ is made here: else the session's formulas are lost.
    if (!folder.empty() && !plat::dirExists(folder))
        plat::makeDir(folder);
    if (!plat::writeFileAtomic(path, PackFormulaFile(plain))) {
        WriteRunLog("公式文件写入失败: " + path);
        return 0;
    }
    return 1;
}

int CTreeCtrlFormula::Read(const std::string& path, CDlgFormulaMan* manager, int flags, CTreeCtrlFormula* target,
                           CTreeCtrlFormula** destination)
{
    std::string file;
    if (!plat::readFile(path, file, kFormulaFileMaxBytes))
        return 0;
    std::vector<uint8_t> plain;
    if (!UnpackFormulaFile(file, plain))
        return 0;
    file.clear();
    plat::Archive ar(std::span<const uint8_t>(plain.data(), plain.size()));
    FormulaFileHead head;
    head.Serialize(ar);
    if (!ar.ok() || !head.IsValid() || head.count < 0 ||
        static_cast<size_t>(head.count) > ar.remaining() / kMinRecordBytes)
        return 0;
    CTreeCtrlFormula* tree = target ? target : this;
    if (manager && !target) {
        tree = manager->FindTreeByName(head.signature);
        if (!tree)
            return 0;
    }
    if (destination)
        *destination = tree;
    plat::TreeItem lastRoot = 0, parent = 0;
    for (int i = 0; i < head.count; ++i) {
        uint8_t tag = 0;
        if (!ar.readU8(tag) || tag > kStoredCondition)
            return 0;
        std::unique_ptr<CExpValue> value;
        if (tag != kStoredNothing) {
            value = std::make_unique<CExpValue>();
            if (tag == kStoredCondition)
                value->SetFlags(kValueCombinedCondition);
            value->Serialize(ar);
        }
        TreeItemRecord record;
        std::string text;
        ar.readU8(record.kind);
        ar.readString(record.text);
        ar.readU8(record.type);
        ar.readI32(record.image);
        ar.readI32(record.selectedImage);
        if (!ar.ok())
            return 0;
        CExpression* formula = value ? value->Formula() : nullptr;
        if (formula && (flags & kStyleTemporary))
            formula->SetStyle(kStyleTemporary);
        if (!value && record.type != kItemRoot && record.type != kItemGroup)
            continue;
        record.value = value.release();
        if (record.type == kItemRoot) {
            lastRoot = parent = tree->InsertRecord(0, record, 0);
        } else if (record.type == kItemGroup) {
            parent = tree->InsertRecord(lastRoot, record, 0);
        } else {
            tree->InsertRecord(parent, record, 0);
        }
        if (record.value && tree->mode() != kTreeCheckBoxes)
            if (CExpression* kept = record.value->Formula(); kept && kept->HasStyle(kStyleCommon))
                NotifyHost(record.value, 0, '+');
    }
    return 1;
}

int CTreeCtrlFormula::LoadOrSave(int load, const std::string& path, CDlgFormulaMan* manager, int flags)
{
    const bool explicitPath = !path.empty();
    const std::string file = explicitPath ? path : MainFilePath();
    if (!load) {
        if (!Write(file, explicitPath ? 2 : 0))
            return 0;
        if (!explicitPath)
            LoadOrSaveUserFile(0, std::string(), flags, this);
        return 1;
    }
    CTreeCtrlFormula* destination = this;
    if (!Read(file, manager, flags, nullptr, &destination))
        return 0;
    if (!explicitPath)
        LoadOrSaveUserFile(1, std::string(), flags, destination);
    return 1;
}

int CTreeCtrlFormula::LoadOrSaveUserFile(int load, const std::string& path, int flags, CTreeCtrlFormula* target)
{
    const std::string file = path.empty() ? UserFilePath() : path;
    if (!load)
        return Write(file, 1);
    return Read(file, nullptr, flags, target ? target : this, nullptr);
}

// ---- events ----

void CTreeCtrlFormula::OnSelectionChanged(plat::TreeItem item, plat::TreeItem previous)
{
    if (m_mode == kTreeCheckBoxes) {
        plat::Window* up = parent();
        if (!item || !up)
            return;
        if (!AskPassword(item)) {
            if (previous)
                selectItem(previous);
            return;
        }
        up->send(kMsgTreePick, 0, reinterpret_cast<plat::LParam>(RecordOf(item)));
        return;
    }
    if (m_mode == kTreeViewTab) {
        // The dialog that holds the tab control hears of it.
        plat::Window* tab = parent();
        plat::Window* dialog = tab ? tab->parent() : nullptr;
        if (!dialog || !item)
            return;
        CTreeGroup* record = RecordOf(item);
        const plat::TreeItem up = getParentItem(item);
        if (up && !getParentItem(up) && getItemText(up) == kTreeCombined)
            dialog->send(kMsgSelectFormula, kValueCombinedCondition, reinterpret_cast<plat::LParam>(record));
        else if (CExpression* formula = FormulaOf(item))
            dialog->send(kMsgSelectFormula, kValueFormula, reinterpret_cast<plat::LParam>(formula));
        else
            dialog->send(kMsgSelectFormula, 7, reinterpret_cast<plat::LParam>(record));
        return;
    }
    if (!m_owner)
        return;
    CExpression* formula = FormulaOf(item);
    if (formula && !IsInKindRoot(item))
        formula = nullptr;
    if (m_owner->exists())
        m_owner->send(kMsgSelectFormula, 0, reinterpret_cast<plat::LParam>(formula));
}

void CTreeCtrlFormula::OnActivate(plat::TreeItem item)
{
    CExpression* formula = FormulaOf(item);
    // The pickers hand their choice to the window that opened them and step aside.
    if (m_mode == kTreeCheckBoxes) {
        if (!RecordOf(item))
            if (plat::Window* up = parent())
                up->send(kMsgTreePick, 0, 0);
        return;
    }
    if ((m_mode == kTreePickText || m_mode == kTreePickFormula) && item && getChildItem(item) == 0) {
        plat::Window* opener = parent();
        const CTreeGroup* record = RecordOf(item);
        const std::string text = getItemText(item);
        show(plat::SW_HIDE);
        if (!opener)
            return;
        if (m_mode == kTreePickText)
            opener->send(kMsgTreePick, 4, reinterpret_cast<plat::LParam>(&text));
        else if (record && record->value)
            opener->send(kMsgTreePick, 5, reinterpret_cast<plat::LParam>(record->value));
        return;
    }
    if (m_mode == kTreeManager && formula && m_owner && m_owner->exists()) {
        m_owner->send(kMsgSelectFormula, 2, reinterpret_cast<plat::LParam>(formula));
    } else if (m_mode == kTreeReadOnly && formula && Library().mainWindow) {
        const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
        plat::sendMessage(Library().mainWindow, drag, kDragFocusMain, 0);
        plat::sendMessage(Library().mainWindow, drag, kDragSelect, reinterpret_cast<plat::LParam>(formula));
    }
}

bool CTreeCtrlFormula::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l)
        return false;
    const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
    if (header->code == plat::TVN_SELCHANGED) {
        const auto* change = reinterpret_cast<const plat::NmTreeView*>(l);
        OnSelectionChanged(change->itemNew.hItem, change->itemOld.hItem);
    } else if (header->code == plat::TVN_BEGINLABELEDIT) {
        auto* info = reinterpret_cast<plat::NmTvDispInfo*>(l);
        const bool allowed = OnBeginLabelEdit(info->item.hItem);
        if (allowed)
            if (CExpression* formula = FormulaOf(info->item.hItem))
                info->item.text = formula->GetName(); // the name, not the description
        *result = allowed ? 0 : 1;
        return true;
    } else if (header->code == plat::TVN_ENDLABELEDIT) {
        const auto* info = reinterpret_cast<const plat::NmTvDispInfo*>(l);
        if (info->hasText)
            OnEndLabelEdit(info->item.hItem, info->item.text);
        *result = 0; // the tree sets its texts itself
        return true;
    } else if (header->code == plat::NM_CLICK && m_mode == kTreeCheckBoxes && (style() & plat::TVS_CHECKBOXES)) {
        // A box ticks or clears the whole subtree and sets its parents' boxes, not only its own.
        uint32_t where = 0;
        const plat::TreeItem item = hitTest(screenToClient(plat::getCursorPos()), &where);
        if (item && (where & plat::TVHT_ONITEMSTATEICON)) {
            ToggleCheck(item);
            *result = 1;
            return true;
        }
    } else if (header->code == plat::NM_DBLCLK) {
        OnActivate(getSelectedItem());
        if (m_mode == kTreeReadOnly && Library().mainWindow)
            if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
                main->setFocus();
    }
    (void)w;
    (void)result;
    return false;
}

namespace {

// The keys the tree moves or acts by; every other key is also its parent's.
bool IsTreeKey(uint32_t vk)
{
    switch (vk) {
    case plat::VK_RETURN:
    case plat::VK_DELETE:
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_END:
    case plat::VK_HOME:
    case plat::VK_LEFT:
    case plat::VK_UP:
    case plat::VK_RIGHT:
    case plat::VK_DOWN: return true;
    default: return false;
    }
}

} // namespace

void CTreeCtrlFormula::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (!IsTreeKey(vk))
        if (plat::Window* up = parent())
            up->send(plat::WM_KEYDOWN, vk, plat::makeLParam(static_cast<int>(repeat), static_cast<int>(flags)));
    const bool ctrl = (plat::getKeyState(plat::VK_CONTROL) & 0x8000) != 0;
    const bool shift = (plat::getKeyState(plat::VK_SHIFT) & 0x8000) != 0;
    if (vk == plat::VK_DELETE && ctrl && shift && m_mode == kTreeManager) {
        const plat::TreeItem item = getSelectedItem();
        if (item && KindOfRootName(getItemText(item)) == 0) {
            std::vector<char> line(getItemText(item).size() + 64);
            std::snprintf(line.data(), line.size(), "您真的确定删除\"%s\"？(y/n)", getItemText(item).c_str());
            if (plat::messageBox(this, line.data(), "提示：", plat::MB_YESNO | plat::MB_DEFBUTTON2) == plat::IDYES)
                DeleteItem(item, false);
        }
        return;
    }
    if (ctrl && (vk == plat::VK_LEFT || vk == plat::VK_RIGHT) && m_owner) {
        m_owner->StepTab(vk == plat::VK_LEFT ? -1 : 1);
        return;
    }
    if (vk == plat::VK_RETURN) {
        const plat::TreeItem item = getSelectedItem();
        if (m_mode == kTreeReadOnly && !FormulaOf(item)) {
            expand(item, plat::TVE_TOGGLE);
            ensureVisible(item);
            return;
        }
        OnActivate(item);
        return;
    }
    plat::TreeView::onKeyDown(vk, repeat, flags);
}

} // namespace formula
