#include "dialogs/settings/KeyTables.h"

#include "common/FolderBuilder.h"
#include "common/ArchiveFileHeader.h"
#include "platform/base/Archive.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ListView.h"
#include "platform/ui/Input.h"

#include <map>

namespace {

// The tables live for the whole program on the UI thread; only a load and exit clear them.
struct KeyTablesData {
    std::vector<std::unique_ptr<KeyPageInfo>> list;
    std::map<std::uint32_t, int> keys;
    std::map<std::string, int> spirits;
};

KeyTablesData& KeyTablesStore()
{
    static KeyTablesData tables;
    return tables;
}

// The rows an empty list starts with (no hot keys, no spirit texts).
struct KeyTablesDefaultRow {
    int kind;
    const char* name;
};
constexpr KeyTablesDefaultRow kKeyTablesDefaults[] = {
    {0, "成交明细"},
    {1, "分价表"},
    {2, "上证领先"},
    {3, "深证领先"},
    {4, "日线/分时走势切换"},
    {5, "自选板块"},
    {6, "日线周期-操作"},
    {7, "日线周期+操作"},
    {8, "个股资料"},
};

// Hot-key files are small; a larger one is refused before it is read.
constexpr std::uint64_t kKeyFileMaxBytes = 4u << 20;
// Least bytes a record takes in the file: counts are checked against what is left.
constexpr std::size_t kKeyEntryMinBytes = 4 + 1 + 1 + 2 + 2;
constexpr std::size_t kSpiritPairMinBytes = 1 + 4;
constexpr std::size_t kKeyPairBytes = 4 + 4;

bool ReadKeyTablesCount(plat::Archive& ar, std::size_t minBytes, std::int32_t* count)
{
    if (!ar.readI32(*count) || *count < 0) return false;
    return std::uint64_t(*count) * minBytes <= ar.remaining();
}

bool ReadKeyTablesBody(plat::Archive& ar, KeyTablesData& t)
{
    std::int32_t n = 0;
    if (!ReadKeyTablesCount(ar, kKeyEntryMinBytes, &n)) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        auto entry = std::make_unique<KeyPageInfo>();
        ar.readI32(entry->kind);
        ar.readString(entry->pageName);
        ar.readString(entry->spiritText);
        ar.readU16(entry->modifiers);
        ar.readU16(entry->key);
        if (!ar.ok()) return false;
        t.list.push_back(std::move(entry));
    }
    std::int32_t m = 0;
    if (!ReadKeyTablesCount(ar, kSpiritPairMinBytes, &m)) return false;
    for (std::int32_t i = 0; i < m; ++i) {
        std::string text;
        std::int32_t kind = -1;
        ar.readString(text);
        ar.readI32(kind);
        if (!ar.ok()) return false;
        t.spirits.emplace(text, kind); // a repeated text keeps its first kind
    }
    std::int32_t k = 0;
    if (!ReadKeyTablesCount(ar, kKeyPairBytes, &k)) return false;
    for (std::int32_t i = 0; i < k; ++i) {
        std::uint32_t code = 0;
        std::int32_t kind = -1;
        ar.readU32(code);
        ar.readI32(kind);
        if (!ar.ok()) return false;
        t.keys.emplace(code, kind); // a repeated code keeps its first kind
    }
    return true;
}

bool LoadKeyTablesFile(const std::string& path)
{
    ClearKeyTables();
    if (path.empty() || !plat::fileExists(path)) return false;
    plat::Archive ar;
    if (!ar.loadFile(path, kKeyFileMaxBytes)) return false;
    ArchiveFileHeader header;
    const bool ok = header.Serialize(ar) && ReadKeyTablesBody(ar, KeyTablesStore());
    if (ok) return true;
    // Kept aside rather than deleted, so a damaged file can still be looked at or mended.
    ClearKeyTables();
    plat::setAsideDamagedFile(path);
    return false;
}

bool SaveKeyTablesFile(const std::string& path)
{
    if (path.empty()) return false;
    const KeyTablesData& t = KeyTablesStore();
    plat::Archive ar;
    ArchiveFileHeader header;
    header.Serialize(ar);
    ar.writeI32(std::int32_t(t.list.size()));
    for (const auto& entry : t.list) {
        ar.writeI32(entry->kind);
        ar.writeString(entry->pageName);
        ar.writeString(entry->spiritText);
        ar.writeU16(entry->modifiers);
        ar.writeU16(entry->key);
    }
    ar.writeI32(std::int32_t(t.spirits.size()));
    for (const auto& [text, kind] : t.spirits) {
        ar.writeString(text);
        ar.writeI32(kind);
    }
    ar.writeI32(std::int32_t(t.keys.size()));
    for (const auto& [code, kind] : t.keys) {
        ar.writeU32(code);
        ar.writeI32(kind);
    }
    return ar.saveToFile(path);
}

} // namespace

std::uint32_t MakeKeyCode(std::uint32_t key)
{
    std::uint32_t code = key << 16;
    if (plat::getKeyState(plat::VK_SHIFT) < 0) code |= kKeyModShift;
    if (plat::getKeyState(plat::VK_CONTROL) < 0) code |= kKeyModCtrl;
    if (plat::getKeyState(plat::VK_MENU) < 0) code |= kKeyModAlt;
    return code;
}

std::string KeyNameText(std::uint32_t key)
{
    if (key >= '0' && key <= '9') return std::string(1, char(key));
    if (key >= 0x61 && key <= 0x6F)
        return std::string(1, char(key - 0x30)); // keypad 1-9 read "1"-"9"
    if (key >= 'A' && key <= 'Z') return std::string(1, char(key));
    if (key >= plat::VK_F1 && key <= plat::VK_F12)
        return "F" + std::to_string(key - plat::VK_F1 + 1);
    return {};
}

std::string KeyText(std::uint16_t modifiers, std::uint16_t key)
{
    std::string text;
    if (modifiers & kKeyModCtrl) text += "Ctrl+";
    if (modifiers & kKeyModShift) text += "Shift+";
    if (modifiers & kKeyModAlt) text += "Alt+";
    return text + KeyNameText(key);
}

std::string KeyText(const KeyPageInfo& entry) { return KeyText(entry.modifiers, entry.key); }

void ParseKeyText(std::string_view text, std::uint16_t* modifiers, std::uint16_t* key)
{
    std::uint16_t mods = 0;
    std::uint16_t k = 0;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t plus = text.find('+', start);
        parts.push_back(text.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    if (text.empty()) parts.clear();
    for (std::string_view part : parts) {
        if (plat::equalsNoCase(part, "Ctrl"))
            mods |= kKeyModCtrl;
        else if (plat::equalsNoCase(part, "Shift"))
            mods |= kKeyModShift;
        else if (plat::equalsNoCase(part, "Alt"))
            mods |= kKeyModAlt;
    }
    if (!parts.empty()) {
        // Key names are upper-case ("F12", "A"): a typed lower-case name means the same key.
        const std::string last = plat::toUpperAscii(parts.back());
        k = 0;
        for (std::uint32_t f = 1; f <= 12; ++f)
            if (last == "F" + std::to_string(f)) k = std::uint16_t(plat::VK_F1 + f - 1);
        if (!k && !last.empty()) k = std::uint8_t(last[0]);
    }
    if (modifiers) *modifiers = mods;
    if (key) *key = k;
}

int FindHotKeyKind(std::uint32_t keyCode)
{
    const auto& keys = KeyTablesStore().keys;
    const auto it = keys.find(keyCode);
    return it == keys.end() ? -1 : it->second;
}

int FindSpiritKind(const std::string& text)
{
    const auto& spirits = KeyTablesStore().spirits;
    const auto it = spirits.find(text);
    return it == spirits.end() ? -1 : it->second;
}

const std::vector<std::unique_ptr<KeyPageInfo>>& GetHotKeyList() { return KeyTablesStore().list; }

KeyPageInfo* AddHotKeyEntry(const KeyPageInfo& entry)
{
    KeyTablesStore().list.push_back(std::make_unique<KeyPageInfo>(entry));
    return KeyTablesStore().list.back().get();
}

std::size_t GetKeyMapSize() { return KeyTablesStore().keys.size(); }
std::size_t GetSpiritMapSize() { return KeyTablesStore().spirits.size(); }

void SetSpiritKey(const std::string& text, int kind) { KeyTablesStore().spirits[text] = kind; }

void SetHotKey(std::uint16_t modifiers, std::uint16_t key, int kind)
{
    KeyTablesStore().keys[MakeKeyCode(modifiers, key)] = kind;
}

void ApplyKeyPageInfo(const KeyPageInfo& entry)
{
    if (!entry.spiritText.empty()) SetSpiritKey(entry.spiritText, entry.kind);
    if (entry.modifiers || entry.key) SetHotKey(entry.modifiers, entry.key, entry.kind);
}

void ClearKeyTables()
{
    KeyTablesData& t = KeyTablesStore();
    t.keys.clear();
    t.spirits.clear();
    while (!t.list.empty()) t.list.pop_back(); // last to first
}

void ClearKeyMaps()
{
    KeyTablesData& t = KeyTablesStore();
    t.keys.clear();
    t.spirits.clear();
}

void AddDefaultKeyEntries()
{
    if (!KeyTablesStore().list.empty()) return;
    for (const auto& row : kKeyTablesDefaults) {
        KeyPageInfo entry;
        entry.kind = row.kind;
        entry.pageName = row.name;
        AddHotKeyEntry(entry);
    }
}

void FillKeyList(plat::ListView* list)
{
    if (!list || !list->exists()) return;
    AddDefaultKeyEntries();
    for (const auto& entry : KeyTablesStore().list) {
        plat::LvItem item;
        item.mask = plat::LVIF_TEXT | plat::LVIF_IMAGE | plat::LVIF_PARAM;
        item.iItem = list->getItemCount();
        item.text = entry->pageName;
        item.iImage = 0;
        item.lParam = reinterpret_cast<std::uintptr_t>(entry.get());
        const int row = list->insertItem(item);
        if (row < 0) continue;
        list->setItemText(row, 1, KeyText(*entry));
        list->setItemText(row, 2, entry->spiritText);
    }
}

void ApplyKeyList(plat::ListView* list)
{
    if (!list || !list->exists()) return;
    for (int row = 0; row < list->getItemCount(); ++row)
        if (const auto* entry = reinterpret_cast<const KeyPageInfo*>(list->getItemData(row)))
            ApplyKeyPageInfo(*entry);
}

bool LoadOrSaveKeyTable(const std::string& path, int mode)
{
    if (mode == kKeyTableLoad) return LoadKeyTablesFile(path);
    if (mode == kKeyTableSave) return SaveKeyTablesFile(path);
    return false;
}

std::string KeyTemplatePath(const std::string& name)
{
    if (!plat::isSafeFileName(name)) return {};
    return GetUserDataPath(kFolderKeyboard) + name;
}

bool LoadOrSaveKeyTemplate(const std::string& name, int mode)
{
    const std::string path = KeyTemplatePath(name);
    if (path.empty()) return false;
    return LoadOrSaveKeyTable(path, mode);
}
