#include "common/settings/IntelligentSelect.h"

#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketWord.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <algorithm>

namespace {

constexpr char kShanghaiLetter = 'H';
constexpr char kShenzhenLetter = 'Z';
// Codes of other markets, and shorter ones, which a key of six characters or fewer would misread.
constexpr char kAnyMarket = '*';
constexpr const char* kLineEnd = "\r\n";

// What the profile functions would refuse as a section's name.
bool IsSectionName(const std::string& name)
{
    return !name.empty() && name.find_first_of("[]\r\n") == std::string::npos && plat::isValidUtf8(name);
}

} // namespace

std::string IntelligentStockKey(const CodeInfo& code)
{
    const std::string text = code.codeText();
    const int cls = MarketClassOf(code.market);
    if (text.size() == std::size_t(CodeInfo::kCodeLength) && (cls == kClassShanghai || cls == kClassShenzhen))
        return (cls == kClassShanghai ? kShanghaiLetter : kShenzhenLetter) + text;
    return kAnyMarket + text;
}

CodeInfo CodeOfIntelligentKey(const std::string& key)
{
    CodeInfo code;
    const std::size_t length = key.size();
    const std::size_t six = std::size_t(CodeInfo::kCodeLength);
    if (length > 1 && key.front() == kAnyMarket) {
        code.setCode(key.substr(length > six + 1 ? length - six : 1));
        return code;
    }
    if (length <= six) {
        code.setCode(key);
        return code;
    }
    code.setCode(key.substr(length - six));
    if (length == six + 1 && key.front() == kShanghaiLetter) code.market = kClassShanghai;
    if (length == six + 1 && key.front() == kShenzhenLetter) code.market = kClassShenzhen;
    return code;
}

bool WriteIntelligentSelections(const std::vector<IntelligentSelection>& ran, const std::string& file)
{
    // The profile functions read a file they can't open as empty, which would drop its sections.
    plat::profile::Document doc;
    if (!doc.load(file)) return false;
    // Each screening once, by its trimmed name, with its last stocks.
    std::vector<std::pair<std::string, const IntelligentSelection*>> order;
    const auto listed = [](const auto& names, const std::string& section, const auto& nameOf) {
        return std::any_of(names.begin(), names.end(), [&](const auto& n) { return plat::equalsNoCase(nameOf(n), section); });
    };
    const auto ranName = [](const std::pair<std::string, const IntelligentSelection*>& r) -> const std::string& { return r.first; };
    const auto keptName = [](const std::string& k) -> const std::string& { return k; };
    for (const IntelligentSelection& selection : ran) {
        std::string name(plat::trimWhite(selection.screening));
        if (!IsSectionName(name)) return false;
        order.erase(std::remove_if(order.begin(), order.end(), [&name](const auto& r) { return plat::equalsNoCase(r.first, name); }),
                    order.end());
        order.emplace_back(std::move(name), &selection);
    }
    std::string text;
    // The other screenings' sections, as the profile functions read them.
    std::vector<std::string> kept;
    for (const std::string& section : plat::profile::sectionNames(file)) {
        if (listed(order, section, ranName) || listed(kept, section, keptName))
            continue;
        kept.push_back(section);
        text += "[" + section + "]" + kLineEnd;
        for (const auto& [key, value] : plat::profile::sectionEntries(section, file, false))
            text += key + "=" + value + kLineEnd;
    }
    for (const auto& [name, selection] : order) {
        text += "[" + name + "]" + kLineEnd;
        for (const CodeInfo& code : selection->stocks)
            if (!code.codeText().empty()) text += IntelligentStockKey(code) + "=" + kLineEnd;
    }
    return plat::writeFileAtomic(file, text);
}
