// Finding formulas by keyword: the texts a search reads, copied from the expression map on the
// UI thread, and the walk that matches them by the formulas' own rule on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace formula {

class CExpression;
class CMapVariabile;

// What a search knows of one formula: its typed key, kind and the texts of the scopes.
struct FormulaFindEntry {
    std::string key;
    uint8_t kind = 0;
    std::string name;
    std::string description;
    std::string notes;
    std::string wizard;
    std::string source;
};

// The scope bits of the match options (name, description, notes, wizard, source).
inline constexpr uint32_t kFindScopeAll = 0x3E00;

// The entry of a formula: name and description always, the other texts when the scope asks.
FormulaFindEntry MakeFindEntry(const CExpression& formula, const std::string& key, uint32_t scope);
// The formula entries of the map (formula values only), in the map's own order.
std::vector<FormulaFindEntry> TakeFindSnapshot(const CMapVariabile& map, uint32_t scope);

// Whether the keyword is in one of the scoped texts (the name upper-cased), trying them in the
// order name, description, notes, wizard, source; line becomes the finder's line: the typed
// name, "公式全名", the description, "公式描述", then notes, wizard and source with their markers.
bool MatchFindEntry(const FormulaFindEntry& entry, const std::string& search, uint32_t scope, std::string& line);

// The finder's line split: the name (the text before "公式全名" without the kind digit) and the
// description (between "公式全名" and "公式描述").
std::string FoundName(const std::string& line);
std::string FoundDescription(const std::string& line);

// Walks the entries while run holds: onEntry before each, onHit for each that matches the
// upper-cased keyword and whose kind (low four bits) is in the filter. Returns the hits.
int FindInSnapshot(const std::vector<FormulaFindEntry>& entries, const std::string& keyword, uint32_t scope,
                   uint32_t kindFilter, const std::atomic<bool>& run,
                   const std::function<void(const FormulaFindEntry&)>& onEntry,
                   const std::function<void(const FormulaFindEntry&, const std::string& line)>& onHit);

} // namespace formula
