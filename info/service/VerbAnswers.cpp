#include "info/service/VerbAnswers.h"

#include "common/SplitString.h"
#include "info/service/InfoServiceUser.h"
#include "info/service/BaseOracleTable.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/Window.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr const char* kVerbLineBreak = "\r\n";
constexpr const char* kVerbErrorNoKey = "errorno";
constexpr std::size_t kVerbPayloadLine = 3;
constexpr char kVerbEntrySeparator = '\x02';
constexpr char kVerbCellBreak = '\x03';
// A grade entry: name, fee pieces, the index, the agreement number and its text.
constexpr std::size_t kRankPiecesAtLeast = 9;
constexpr std::size_t kRankPieceNumber = 7;
constexpr std::size_t kRankPieceText = 9;
constexpr std::size_t kServicePiecesAtLeast = 4;

std::int32_t VerbUnsigned(const std::string& text)
{
    return std::int32_t(std::strtoul(text.c_str(), nullptr, 10));
}
std::int32_t VerbDecimal(const std::string& text)
{
    return std::int32_t(std::strtol(text.c_str(), nullptr, 10));
}

// The "|" pieces of an entry's value; a value ending in "|" keeps its empty last piece (an empty
// description or agreement), which the plain split would drop along with the entry.
std::vector<std::string> VerbPieces(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    SplitString(text, pieces, separator);
    if (!pieces.empty() && text.size() >= separator.size() &&
        text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
        pieces.emplace_back();
    return pieces;
}

std::string TrimmedOfBlanks(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

const tagZXSrvInfoValue* SrvEntryOfOrdinal(const CZXSrvInfoMap& map, int ordinal, std::int32_t* key)
{
    for (const auto& [k, v] : map) {
        if (v.order != ordinal)
            continue;
        if (key)
            *key = k;
        return &v;
    }
    return nullptr;
}

void AddComboEntry(plat::ComboBox& combo, const std::string& name, std::int32_t key)
{
    const int at = combo.addString(name);
    if (at >= 0)
        combo.setItemData(at, std::uintptr_t(std::intptr_t(key)));
}

}  // namespace

int FindKeyValue(const std::string& key, std::string& value, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        std::vector<std::string> parts;
        if (SplitString(line, "=", parts) < 2 || !plat::equalsNoCase(parts[0], key))
            continue;
        value = parts[1];
        return 1;
    }
    return 0;
}

int FindKeyNumber(const std::string& key, const std::vector<std::string>& lines)
{
    std::string value;
    return FindKeyValue(key, value, lines) ? VerbDecimal(value) : 0;
}

InfoVerb ReadVerbAnswer(const std::string& text, std::string& payload)
{
    std::vector<std::string> lines;
    // Without a fourth line there is no payload to read.
    if (SplitString(text, lines, kVerbLineBreak) <= int(kVerbPayloadLine))
        return InfoVerb::None;
    if (FindKeyNumber(kVerbErrorNoKey, lines) < 1)
        return InfoVerb::None;
    const std::string verb = plat::toLowerAscii(lines[0]);
    InfoVerb kind = InfoVerb::None;
    if (verb == "action=getrankinfo")
        kind = InfoVerb::RankInfo;
    else if (verb == "action=getdepartment")
        kind = InfoVerb::Department;
    else if (verb == "action=getservicedetail")
        kind = InfoVerb::ServiceDetail;
    if (kind != InfoVerb::None)
        payload = lines[kVerbPayloadLine];
    return kind;
}

int ParseVerbPayload(const std::string& payload, std::string& verbLine,
                     std::vector<std::string>& keys, std::vector<std::string>& values)
{
    if (payload.empty())
        return 0;
    std::string head, rest;
    SplitFirst(payload, "=", head, rest);
    verbLine = "Action=" + head + kVerbLineBreak;
    if (rest.empty())
        return 0;
    keys.clear();
    values.clear();
    std::vector<std::string> entries;
    SplitString(rest, std::string(1, kVerbEntrySeparator), entries);
    for (const std::string& entry : entries) {
        std::string key, value;
        SplitFirst(entry, "|", key, value);
        keys.push_back(key);
        values.push_back(value);
    }
    return values.empty() ? 0 : 1;
}

int ParseNumberList(const std::vector<std::string>& list, std::vector<std::int32_t>& numbers)
{
    if (list.empty())
        return 0;
    numbers.clear();
    for (const std::string& text : list) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(text.c_str(), &end, 10);
        numbers.push_back(end == text.c_str() ? -1 : std::int32_t(std::uint32_t(v)));
    }
    return 1;
}

int DecodeRankInfoPayload(CZXSrvInfoMap& grades, CQrmGrid& gradeGrid, CQrmGrid& feeGrid,
                          const std::vector<std::string>& keys,
                          const std::vector<std::string>& values)
{
    if (keys.empty() || values.empty() || keys.size() != values.size())
        return 0;
    const std::size_t n = keys.size();
    if (VerbPieces(values[0], "|").size() < kRankPiecesAtLeast)
        return 0;
    grades.clear();
    gradeGrid.assign(n + 1, std::vector<std::string>(3));
    feeGrid.assign(n + 1, std::vector<std::string>(4));
    gradeGrid[0] = {"等级", "指标类型", "最小值"};
    feeGrid[0] = {"等级", "一月", "季度", "半年"};
    int decoded = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<std::string> p = VerbPieces(values[i], "|");
        if (p.size() <= kRankPieceText)
            continue;
        tagZXSrvInfoValue value;
        value.order = decoded;
        value.text = p[0];
        if (!p[kRankPieceNumber].empty()) {
            value.spare = VerbUnsigned(p[kRankPieceNumber]);
            std::string text;
            for (const char c : p[kRankPieceText])
                text += c == kVerbCellBreak ? std::string(kVerbLineBreak) : std::string(1, c);
            value.extra = text;
        }
        grades[VerbUnsigned(keys[i])] = value;
        gradeGrid[i + 1] = {p[0], p[1] + "-" + p[2] + "元", p[6]};
        feeGrid[i + 1] = {p[0], p[5] + "元", p[4] + "元", p[3] + "元"};
        ++decoded;
    }
    return std::size_t(decoded) == n ? 1 : 0;
}

int DecodeServiceDetailPayload(CZXLongMap& columnGroups, CZXSrvInfoMap& columns,
                               CZXSrvInfoMap& groups, const std::vector<std::string>& keys,
                               const std::vector<std::string>& values)
{
    if (keys.empty() || values.empty() || keys.size() != values.size())
        return 0;
    columnGroups.clear();
    columns.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::vector<std::string> p = VerbPieces(values[i], "|");
        if (p.size() < kServicePiecesAtLeast)
            continue;
        const std::int32_t group = VerbDecimal(keys[i]);
        if (!groups.count(group)) {
            tagZXSrvInfoValue g;
            g.order = int(groups.size());
            g.text = p[0];
            groups[group] = g;
        }
        const std::int32_t column = VerbDecimal(p[1]);
        if (columns.count(column))
            continue;
        const std::vector<std::string> name = VerbPieces(p[2], ",");
        // A second part above 0 marks a column the user doesn't see.
        if (name.empty() || name[0].empty() || (name.size() > 1 && VerbDecimal(name[1]) > 0))
            continue;
        tagZXSrvInfoValue c;
        c.order = int(columns.size());
        c.text = name[0];
        if (!p[3].empty()) {
            c.spare = 1;
            c.extra = p[3];
        }
        columns[column] = c;
        columnGroups[column] = group;
    }
    return 1;
}

int DecodeDepartmentPayload(CZXSrvInfoMap& departments, const std::vector<std::string>& keys,
                            const std::vector<std::string>& values, plat::ComboBox* combo,
                            bool gradeOrder)
{
    if (keys.empty() || keys.size() != values.size())
        return 0;
    if (combo)
        combo->resetContent();
    departments.clear();
    std::vector<std::int32_t> numbers;
    if (!ParseNumberList(keys, numbers))
        return 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        tagZXSrvInfoValue d;
        d.order = int(i);
        d.text = values[i].substr(0, values[i].find('|'));
        departments[numbers[i]] = d;
    }
    return FillComboFromMap(departments, combo, -1, gradeOrder);
}

int KeyOfOrdinal(int ordinal, std::int32_t& key, const CZXSrvInfoMap& map)
{
    return SrvEntryOfOrdinal(map, ordinal, &key) ? 1 : 0;
}

int FillComboFromMap(const CZXSrvInfoMap& map, plat::ComboBox* combo, int selection,
                     bool gradeOrder)
{
    if (!combo || map.empty())
        return 0;
    combo->resetContent();
    const int n = int(map.size());
    if (!gradeOrder) {
        for (int ordinal = 0; ordinal < n; ++ordinal) {
            std::int32_t key = 0;
            if (const tagZXSrvInfoValue* v = SrvEntryOfOrdinal(map, ordinal, &key))
                AddComboEntry(*combo, v->text, key);
        }
        if (selection >= 0 && selection < n)
            combo->setCurSel(selection);
        return 1;
    }
    std::vector<std::string> highest;
    SplitString(GetInfoServiceUser().m_strGradeList, highest, kVerbLineBreak);
    int preselected = selection;
    if (!highest.empty()) {
        preselected = -1;
        for (const auto& [k, v] : map)
            if (plat::equalsNoCase(v.text, highest[0])) {
                preselected = v.order;
                break;
            }
    }
    for (int ordinal = n - 1; ordinal >= 0; --ordinal) {
        std::int32_t key = 0;
        if (const tagZXSrvInfoValue* v = SrvEntryOfOrdinal(map, ordinal, &key))
            AddComboEntry(*combo, v->text, key);
    }
    if (preselected >= 0 && preselected < n)
        combo->setCurSel(n - 1 - preselected);
    return 1;
}

int GetDlgItemTextTrimmed(plat::Window* window, int id, std::string& text)
{
    text.clear();
    plat::Window* control = window ? window->childById(std::uint32_t(id)) : nullptr;
    return control ? GetWindowTextTrimmed(control, text) : 0;
}

int GetWindowTextTrimmed(plat::Window* window, std::string& text)
{
    text.clear();
    if (!window || window->id() == 0)
        return 0;
    text = TrimmedOfBlanks(window->text());
    return text.empty() ? 0 : 1;
}

int GetComboItemData(plat::ComboBox* combo, std::int32_t& value, int index)
{
    value = 0;
    if (!combo)
        return 0;
    const int item = index < 0 ? combo->getCurSel() : index;
    if (item < 0 || item >= combo->getCount())
        return 0;
    value = std::int32_t(std::intptr_t(combo->getItemData(item)));
    return 1;
}
