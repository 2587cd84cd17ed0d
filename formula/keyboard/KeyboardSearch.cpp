#include "formula/keyboard/KeyboardSearch.h"

#include "platform/base/Text.h"

namespace formula {

OstDefaultKeyInfo& OstDefaultKeyInfo::operator=(const OstDefaultKeyInfo& other)
{
    if (this != &other) {
        code = other.code;
        name = other.name;
        kind = other.kind;
        params = other.params ? std::make_unique<FormulaParamInfo>(*other.params) : nullptr;
    }
    return *this;
}

std::string PadColumns6(const std::string& text)
{
    size_t columns = 0;
    for (unsigned char c : text) {
        if (c < 0x80)
            ++columns;
        else if ((c & 0xC0) != 0x80)
            columns += 2;
    }
    return columns >= 6 ? text : std::string(6 - columns, ' ') + text;
}

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The quick numbers (60 a ranking, 1 a market table) are typed on every page, the K-line's too.
bool ReadsShortcuts(uint16_t mode)
{
    return mode == kSearchAll || mode == kSearchShortcutsCodes || mode == kSearchShortcuts;
}
bool ReadsFormulaNames(uint16_t mode) { return mode == kSearchAll || mode == kSearchFormulas; }
bool ReadsFormulaDescriptions(uint16_t mode)
{
    return mode == kSearchAll || mode == kSearchDescriptions || mode == kSearchFormulas;
}
bool ReadsInitials(uint16_t mode)
{
    return mode == kSearchAll || mode == kSearchInstruments || mode == kSearchDescriptions || mode == kSearchShortcuts;
}
bool ReadsCodesAndNames(uint16_t mode) { return (mode & 0x70) != 0 && mode != kSearchFormulas; }

// Made with the snapshot; a snapshot made by hand may leave it empty.
std::string InstrumentLine(const KeyboardInstrument& s) { return s.line.empty() ? MakeInstrumentLine(s) : s.line; }

} // namespace

std::string MakeInstrumentLine(const KeyboardInstrument& s)
{
    std::string line = PadColumns6(s.code);
    line.reserve(line.size() + s.name.size() + s.abbrev.size() + 2);
    line += ' ';
    line += s.name;
    line += ' ';
    line += s.abbrev;
    return line;
}

std::optional<KeyboardPassResult> RunKeyboardPass(const KeyboardSnapshot& snapshot, uint16_t mode,
                                                  const std::string& text, const std::function<bool()>& abandon)
{
    KeyboardPassResult result;
    result.snapshot = snapshot;
    const std::string t = plat::toUpperAscii(text);
    result.lines.reserve(64);
    auto add = [&](bool select, std::string line, uint16_t kind, int index) {
        if (select)
            result.selected = static_cast<int>(result.lines.size());
        result.lines.push_back(KeyboardLine{std::move(line), ListBoxItemData{kind, index}});
    };

    if (ReadsShortcuts(mode) && snapshot.shortcuts) {
        const auto& table = *snapshot.shortcuts;
        for (size_t i = 0; i < table.size(); ++i) {
            if (abandon())
                return std::nullopt;
            const OstDefaultKeyInfo& entry = table[i];
            if (StartsWith(entry.code, t))
                add(false, PadColumns6(entry.code) + " " + entry.name,
                    entry.params ? kLineShortcutParams : static_cast<uint16_t>(entry.kind), static_cast<int>(i));
        }
    }
    if (snapshot.formulas) {
        const auto& table = *snapshot.formulas;
        if (ReadsFormulaNames(mode)) {
            for (size_t i = 0; i < table.size(); ++i) {
                if (abandon())
                    return std::nullopt;
                const KeyboardFormula& f = table[i];
                if (f.name != "TLFX" && StartsWith(f.name, t))
                    add(false, PadColumns6(f.name) + " " + f.describe, kLineFormula, static_cast<int>(i));
            }
        }
        if (ReadsFormulaDescriptions(mode)) {
            for (size_t i = 0; i < table.size(); ++i) {
                if (abandon())
                    return std::nullopt;
                const KeyboardFormula& f = table[i];
                if (f.describe != "套利分析" && (StartsWith(f.describe, t) || StartsWith(f.initials, t)))
                    add(false, PadColumns6(f.name) + " " + f.describe, kLineFormula, static_cast<int>(i));
            }
        }
    }
    if (snapshot.instruments) {
        const auto& table = *snapshot.instruments;
        if (ReadsInitials(mode)) {
            for (size_t i = 0; i < table.size(); ++i) {
                if (abandon())
                    return std::nullopt;
                if (!table[i].name.empty() && StartsWith(table[i].initials, t))
                    add(false, InstrumentLine(table[i]), kLineInstrument, static_cast<int>(i));
            }
        }
        if (ReadsCodesAndNames(mode)) {
            for (size_t i = 0; i < table.size(); ++i) {
                if (abandon())
                    return std::nullopt;
                const KeyboardInstrument& s = table[i];
                if (s.code == t || (!s.name.empty() && s.name == t))
                    add(true, InstrumentLine(s), kLineInstrument, static_cast<int>(i));
                else if (StartsWith(s.code, t) || s.name.find(t) != std::string::npos)
                    add(false, InstrumentLine(s), kLineInstrument, static_cast<int>(i));
            }
        }
    }
    if (result.lines.empty())
        add(false, kNoMatchLine, kLineInstrument, -1);
    return result;
}

} // namespace formula
