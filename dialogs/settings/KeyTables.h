// The program-wide hot-key tables: the hot-key list, the key map and the keyboard-spirit map,
// their display texts, the settings page's list control and the named hot-key files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class ListView;
}

// Modifier bits of a key code's low word.
inline constexpr std::uint16_t kKeyModShift = 0x04;
inline constexpr std::uint16_t kKeyModCtrl = 0x08;
inline constexpr std::uint16_t kKeyModAlt = 0x10;

// One entry of the hot-key list.
struct KeyPageInfo {
    std::int32_t kind = -1;      // action kind
    std::string pageName;        // the action's text ("页面名称")
    std::string spiritText;      // text typed in the keyboard spirit ("键盘精灵"), may be empty
    std::uint16_t modifiers = 0; // modifiers and key both 0: no hot key
    std::uint16_t key = 0;
};

// Key code: virtual key << 16 | modifier bits.
inline constexpr std::uint32_t MakeKeyCode(std::uint16_t modifiers, std::uint16_t key)
{
    return std::uint32_t(key) << 16 | modifiers;
}
// The key with the modifier keys held now.
std::uint32_t MakeKeyCode(std::uint32_t key);

std::string KeyNameText(std::uint32_t key);
// "Ctrl+", "Shift+", "Alt+" for the bits set, then the key's name.
std::string KeyText(std::uint16_t modifiers, std::uint16_t key);
std::string KeyText(const KeyPageInfo& entry);
// The modifiers and key of a text such as "Ctrl+F12"; names are read case-blind.
void ParseKeyText(std::string_view text, std::uint16_t* modifiers, std::uint16_t* key);

// The kind bound to a key code, -1 when none.
int FindHotKeyKind(std::uint32_t keyCode);
// The kind bound to a keyboard-spirit text, -1 when none.
int FindSpiritKind(const std::string& text);
// The hot-key list (owned by the tables).
const std::vector<std::unique_ptr<KeyPageInfo>>& GetHotKeyList();
// Appends a copy of the entry to the hot-key list.
KeyPageInfo* AddHotKeyEntry(const KeyPageInfo& entry);
std::size_t GetKeyMapSize();
std::size_t GetSpiritMapSize();

// Store the kind for the text or key code (an existing binding takes the new kind).
void SetSpiritKey(const std::string& text, int kind);
void SetHotKey(std::uint16_t modifiers, std::uint16_t key, int kind);
// Binds the entry's spirit text and hot key when it has them.
void ApplyKeyPageInfo(const KeyPageInfo& entry);
// Empties both maps and the list.
void ClearKeyTables();
// Empties both maps only, so the list's entries can be bound afresh.
void ClearKeyMaps();

// The default entries, when the list is empty.
void AddDefaultKeyEntries();
// Rows of the settings page: name, key text, spirit text; the row's data is its entry. An
// empty list gets the default entries first.
void FillKeyList(plat::ListView* list);
// Binds the entry of every row.
void ApplyKeyList(plat::ListView* list);

// Mode 1 loads the file (after emptying the tables), mode 0 saves the tables to it.
inline constexpr int kKeyTableSave = 0;
inline constexpr int kKeyTableLoad = 1;
bool LoadOrSaveKeyTable(const std::string& path, int mode);
// The file of a named template in Keyboard/; empty for a name that is no plain file name.
std::string KeyTemplatePath(const std::string& name);
// LoadOrSaveKeyTable on the template's file; FALSE, and nothing loaded or saved, for a refused
// or empty name.
bool LoadOrSaveKeyTemplate(const std::string& name, int mode);
