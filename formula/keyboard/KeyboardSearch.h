// The keyboard lookup's search: the tables it reads (copies made on the UI thread) and one pass
// over them for a typed text. A pass reads only its snapshot, so the tables may be replaced
// while it runs.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "formula/data/FormulaParamInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formula {

// Kinds of a lookup line.
inline constexpr uint16_t kLineShortcut = 0;       // a shortcut added at run time (a page)
inline constexpr uint16_t kLineInstrument = 2;
inline constexpr uint16_t kLineFormula = 3;
inline constexpr uint16_t kLineShortcutParams = 5; // a shortcut with a parameter record
inline constexpr uint16_t kLineMinutes = 6;        // the ".M" entry

// Search modes: which sources a pass reads.
inline constexpr uint16_t kSearchAll = 0x10;
inline constexpr uint16_t kSearchInstruments = 0x20;
inline constexpr uint16_t kSearchDescriptions = 0x30;
inline constexpr uint16_t kSearchShortcutsCodes = 0x40;
inline constexpr uint16_t kSearchShortcuts = 0x50;
inline constexpr uint16_t kSearchFormulas = 0x80;

inline constexpr const char* kNoMatchLine = "未找到匹配项";
inline constexpr uint32_t kStyleNotInLookup = 0x20000000;

// One shortcut command.
struct OstDefaultKeyInfo {
    std::string code;
    std::string name;
    int kind = 0;
    std::unique_ptr<FormulaParamInfo> params; // may be null

    OstDefaultKeyInfo() = default;
    OstDefaultKeyInfo(const OstDefaultKeyInfo& other) { *this = other; }
    OstDefaultKeyInfo(OstDefaultKeyInfo&&) = default;
    OstDefaultKeyInfo& operator=(OstDefaultKeyInfo&&) = default;
    OstDefaultKeyInfo& operator=(const OstDefaultKeyInfo& other);
};

// What a pass needs of an instrument.
struct KeyboardInstrument {
    CodeInfo key;
    std::string code;     // the 6 code characters
    std::string name;     // trimmed
    std::string abbrev;   // at most the first 4 characters of the stored abbreviation
    std::string initials; // pinyin initials of the name
    std::string line;     // what the list shows for it (MakeInstrumentLine)
};

// "%6s %s %s" of the code, the name and the abbreviation.
std::string MakeInstrumentLine(const KeyboardInstrument& instrument);

// What a pass needs of a technical indicator; the formula itself is found again by name and
// kind when it is chosen.
struct KeyboardFormula {
    std::string name;
    std::string describe;
    std::string initials; // of the description
    uint8_t kind = 1;
};

struct KeyboardSnapshot {
    std::shared_ptr<const std::vector<OstDefaultKeyInfo>> shortcuts;
    std::shared_ptr<const std::vector<KeyboardInstrument>> instruments;
    std::shared_ptr<const std::vector<KeyboardFormula>> formulas;
};

// A line's item data: its kind and the index of its object in the pass's snapshot (-1: none).
struct ListBoxItemData {
    uint16_t kind = 0;
    int index = -1;
};

struct KeyboardLine {
    std::string text;
    ListBoxItemData data;
};

// The lines of one pass, with the snapshot that holds their objects.
struct KeyboardPassResult {
    uint64_t pass = 0;
    KeyboardSnapshot snapshot;
    std::vector<KeyboardLine> lines;
    int selected = 0;
};

// One pass of mode for the typed text (upper-cased inside). Asks abandon() before every item;
// nullopt when it said so. Without a match the single no-match line.
std::optional<KeyboardPassResult> RunKeyboardPass(const KeyboardSnapshot& snapshot, uint16_t mode,
                                                  const std::string& text, const std::function<bool()>& abandon);

// The text right-aligned in 6 columns, a non-ASCII character taking two (as the fixed-width
// list shows it).
std::string PadColumns6(const std::string& text);

} // namespace formula
