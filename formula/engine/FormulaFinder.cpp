#include "formula/engine/FormulaFinder.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/MapVariabile.h"

namespace formula {

namespace {

constexpr const char* kFoundFullName = "公式全名";
constexpr const char* kFoundDescription = "公式描述";

} // namespace

FormulaFindEntry MakeFindEntry(const CExpression& formula, const std::string& key, uint32_t scope)
{
    FormulaFindEntry entry;
    entry.key = key;
    entry.kind = formula.GetKind();
    entry.name = formula.GetName();
    entry.description = formula.GetDescription();
    if (scope & kMatchNotes)
        entry.notes = formula.GetNotes();
    if (scope & kMatchWizard)
        entry.wizard = formula.GetWizard();
    if (scope & kMatchSource)
        entry.source = formula.GetSource();
    return entry;
}

std::vector<FormulaFindEntry> TakeFindSnapshot(const CMapVariabile& map, uint32_t scope)
{
    std::vector<FormulaFindEntry> entries;
    entries.reserve(map.Entries().size());
    for (const auto& [key, value] : map.Entries()) {
        if (!value || !value->HasFlags(kValueFormula))
            continue;
        const auto* entry = dynamic_cast<const CExpValue*>(value);
        const CExpression* formula = entry ? entry->Formula() : nullptr;
        if (formula)
            entries.push_back(MakeFindEntry(*formula, key, scope));
    }
    return entries;
}

bool MatchFindEntry(const FormulaFindEntry& entry, const std::string& search, uint32_t scope, std::string& line)
{
    bool found = false;
    if (scope & kMatchName)
        found = UpperAscii(entry.name).find(search) != std::string::npos;
    const struct {
        uint32_t bit;
        const std::string* text;
    } scopes[] = {{kMatchDescription, &entry.description}, {kMatchNotes, &entry.notes},
                  {kMatchWizard, &entry.wizard}, {kMatchSource, &entry.source}};
    for (const auto& s : scopes)
        if (!found && (scope & s.bit))
            found = s.text->find(search) != std::string::npos;
    line = TypedKey(entry.name, entry.kind) + kFoundFullName + entry.description + kFoundDescription + entry.notes +
           "公式注释" + entry.wizard + "参数精灵" + entry.source + "公式表达式";
    return found;
}

std::string FoundName(const std::string& line)
{
    const size_t at = line.find(kFoundFullName);
    const std::string head = line.substr(0, at);
    return head.empty() ? head : head.substr(1);
}

std::string FoundDescription(const std::string& line)
{
    const std::string full(kFoundFullName);
    const size_t from = line.find(full);
    if (from == std::string::npos)
        return {};
    const size_t start = from + full.size();
    const size_t end = line.find(kFoundDescription, start);
    return end == std::string::npos || end == start ? std::string() : line.substr(start, end - start);
}

int FindInSnapshot(const std::vector<FormulaFindEntry>& entries, const std::string& keyword, uint32_t scope,
                   uint32_t kindFilter, const std::atomic<bool>& run,
                   const std::function<void(const FormulaFindEntry&)>& onEntry,
                   const std::function<void(const FormulaFindEntry&, const std::string& line)>& onHit)
{
    const std::string search = UpperAscii(keyword);
    int hits = 0;
    std::string line;
    for (const FormulaFindEntry& entry : entries) {
        if (!run.load(std::memory_order_relaxed))
            break;
        if (onEntry)
            onEntry(entry);
        if (!MatchFindEntry(entry, search, scope, line))
            continue;
        if (!(entry.kind & 0xF & kindFilter))
            continue;
        ++hits;
        if (onHit)
            onHit(entry, line);
    }
    return hits;
}

} // namespace formula
