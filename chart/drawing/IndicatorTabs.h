// The indicator tabs under the sub-charts of a chart page, per market category, as the section
// "底部指标列表标签" of AdvanceFile.cfg keeps them, and the categories of "底部指标分类设置".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One market category.
struct FunNameAndID {
    std::int32_t reserved = 0;
    std::int32_t market = 0;  // the low 16 bits: the category's market word
    std::string name;

    // "name-market" with the market in hexadecimal: the category's key of its tab list.
    std::string KeyText() const;
};

inline constexpr const char* kIndicatorCategorySection = "底部指标分类设置";
inline constexpr const char* kIndicatorTabSection = "底部指标列表标签";

// The categories the file names; the ten built-in ones when the section has no keys.
std::vector<FunNameAndID> LoadIndicatorCategories(const std::string& file);
// The category that fits a market best: the same word, the same top and bottom nibbles, the
// same word but for the bottom nibble, the same top nibble; the last of a class wins. 0 when
// none fits (and for an empty list).
int MatchIndicatorCategory(std::uint16_t market, const std::vector<FunNameAndID>& categories);
// The tab list of a category key (the entries of "A;B;" that are not empty).
std::vector<std::string> ReadIndicatorTabs(const std::string& key, const std::string& file);
// The key rewritten with the list (an empty list leaves no key), the rest of the section kept;
// false when it failed.
bool SaveIndicatorTabs(const std::string& key, const std::vector<std::string>& tabs, const std::string& file);
// The tab list that fits the category's market, from all keys of the section of the settings
// file, by the four classes of MatchIndicatorCategory; its count, 0 when nothing fits.
int GetBottomIndicatorTabs(const FunNameAndID& category, std::vector<std::string>* out);
int GetBottomIndicatorTabs(const FunNameAndID& category, std::vector<std::string>* out, const std::string& file);
