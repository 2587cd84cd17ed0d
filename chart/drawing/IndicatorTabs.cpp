#include "chart/drawing/IndicatorTabs.h"

#include "common/FileUtils.h"
#include "platform/base/Profile.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

struct BuiltInCategory {
    const char* name;
    std::uint16_t market;
};
constexpr BuiltInCategory kBuiltInCategories[] = {
    {"上海个股指标", 0x1100}, {"深圳个股指标", 0x1200}, {"基金指标", 0x1004},     {"大连商品指标", 0x4100},
    {"上海商品指标", 0x4200}, {"郑州商品指标", 0x4300}, {"股指期货指标", 0x4500}, {"外盘商品指标", 0x5000},
    {"基本汇率指标", 0x8100}, {"交叉汇率指标", 0x8200},
};

// The match class of a category's market against the instrument's: 0 the best ... 3, -1 none.
int MatchClass(std::uint16_t market, std::uint16_t category)
{
    if (category == market)
        return 0;
    if ((category & 0xF000) == (market & 0xF000) && (category & 0x000F) == (market & 0x000F))
        return 1;
    if ((category & 0xFFF0) == (market & 0xFFF0))
        return 2;
    if ((category & 0xF000) == (market & 0xF000))
        return 3;
    return -1;
}

// A hexadecimal word as the files hold it; false for no digits or other characters.
bool ParseHexWord(const std::string& text, std::uint32_t* out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (!end || *end != '\0' || end == text.c_str())
        return false;
    *out = std::uint32_t(value);
    return true;
}

std::vector<std::string> SplitTabs(const std::string& value)
{
    std::vector<std::string> tabs;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t semi = value.find(';', start);
        const std::string entry = value.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!entry.empty())
            tabs.push_back(entry);
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
    return tabs;
}

} // namespace

std::string FunNameAndID::KeyText() const
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%hx", static_cast<unsigned short>(market));
    return name + "-" + hex;
}

std::vector<FunNameAndID> LoadIndicatorCategories(const std::string& file)
{
    const auto entries = plat::profile::sectionEntries(kIndicatorCategorySection, file);
    std::vector<FunNameAndID> categories;
    if (entries.empty()) {
        for (const BuiltInCategory& c : kBuiltInCategories)
            categories.push_back({0, c.market, c.name});
        return categories;
    }
    for (const auto& [key, value] : entries) {
        std::uint32_t market = 0;
        if (value.empty() || !ParseHexWord(key, &market) || (market & 0xFFFF) == 0)
            continue;
        categories.push_back({0, std::int32_t(market & 0xFFFF), value});
    }
    return categories;
}

int MatchIndicatorCategory(std::uint16_t market, const std::vector<FunNameAndID>& categories)
{
    std::array<int, 4> best{-1, -1, -1, -1};
    for (int i = 0; i < int(categories.size()); ++i) {
        const int c = MatchClass(market, std::uint16_t(categories[std::size_t(i)].market));
        if (c >= 0)
            best[std::size_t(c)] = i;
    }
    for (int index : best)
        if (index >= 0)
            return index;
    return 0;
}

std::vector<std::string> ReadIndicatorTabs(const std::string& key, const std::string& file)
{
    return SplitTabs(plat::profile::readString(kIndicatorTabSection, key, "", file));
}

bool SaveIndicatorTabs(const std::string& key, const std::vector<std::string>& tabs, const std::string& file)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (auto& entry : plat::profile::sectionEntries(kIndicatorTabSection, file, false))
        if (entry.first != key)
            entries.push_back(std::move(entry));
    // As deleting the key and writing it again: the list goes last.
    std::string value;
    for (const std::string& tab : tabs)
        value += tab + ";";
    if (!value.empty())
        entries.emplace_back(key, value);
    return plat::profile::replaceSection(kIndicatorTabSection, entries, file);
}

int GetBottomIndicatorTabs(const FunNameAndID& category, std::vector<std::string>* out, const std::string& file)
{
    if (!out)
        return 0;
    std::array<std::vector<std::string>, 4> lists;
    for (const auto& [key, value] : plat::profile::sectionEntries(kIndicatorTabSection, file)) {
        const std::size_t dash = key.find('-');
        if (value.empty() || dash == std::string::npos || key.find('-', dash + 1) != std::string::npos)
            continue;
        std::uint32_t market = 0;
        if (!ParseHexWord(key.substr(dash + 1), &market))
            continue;
        const int c = MatchClass(std::uint16_t(category.market), std::uint16_t(market));
        if (c >= 0)
            lists[std::size_t(c)] = SplitTabs(value);
    }
    for (const auto& list : lists)
        if (!list.empty()) {
            *out = list;
            return int(list.size());
        }
    return 0;
}

int GetBottomIndicatorTabs(const FunNameAndID& category, std::vector<std::string>* out)
{
    return GetBottomIndicatorTabs(category, out, GetAdvanceFilePath());
}
