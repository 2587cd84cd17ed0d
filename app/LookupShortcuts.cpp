#include "app/LookupShortcuts.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "formula/keyboard/KeyboardDataList.h"
#include "platform/base/Profile.h"

#include <cstdio>

namespace {

struct QuickMarket {
    int number;
    const char* name;
    int market;
};

// The markets the typed numbers open, as the page's quick-number table maps them: one digit a
// quote table (kind 130), 60-70 a quote table (kind 272), 80-90 the market's composite ranking
// (nine ranking lists on one page).
constexpr QuickMarket kTables[] = {
    {1, "上证A股", 0x1101},  {2, "上证B股", 0x1102},  {3, "深证A股", 0x1201},   {4, "深证B股", 0x1202},
    {5, "上证债券", 0x1103}, {6, "深证债券", 0x1203}, {8, "创业板", 0x120B},   {9, "中小企业板", 0x1206},
    {60, "沪深A股", 0x1141}, {61, "上证A股", 0x1101}, {62, "上证B股", 0x1102}, {63, "深证A股", 0x1201},
    {64, "深证B股", 0x1202}, {65, "上证债券", 0x1103}, {66, "深证债券", 0x1203}, {67, "上证基金", 0x1104},
    {68, "深证基金", 0x1204}, {69, "中小企业板", 0x1206}, {70, "创业板", 0x120B},
};
constexpr QuickMarket kMultiCharts[] = {
    {80, "沪深A股", 0x1141}, {81, "上证A股", 0x1101},  {82, "上证B股", 0x1102},  {83, "深证A股", 0x1201},
    {84, "深证B股", 0x1202}, {85, "上证债券", 0x1103}, {86, "深证债券", 0x1203}, {89, "中小企业板", 0x1206},
    {90, "创业板", 0x120B},
};
constexpr int kKindQuickTable = 130;
constexpr int kParamQuickTable = 0x8100;
constexpr int kKindMarketPage = 272;
constexpr int kParamMarketTable = 320;
constexpr int kParamMultiChart = 330;
constexpr const char* kMultiChartSuffix = "综合排名";
// "06" opens the user's own instruments (自选股), the quote table of the self-selected block.
constexpr const char* kOwnStocksNumber = "06";
constexpr const char* kOwnStocksName = "自选股";
constexpr int kParamOwnStocks = 768;
constexpr int kOwnStocksMarket = 0x6000;

std::string ShortcutValue(const std::string& name, int kind, int param, int market)
{
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, ";%d;%d;%d", kind, param, market);
    return name + numbers;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& DefaultLookupShortcuts()
{
    static const std::vector<std::pair<std::string, std::string>> lines = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const QuickMarket& m : kTables) {
            const bool digit = m.number < 10;
            out.emplace_back(std::to_string(m.number),
                             ShortcutValue(m.name, digit ? kKindQuickTable : kKindMarketPage,
                                           digit ? kParamQuickTable : kParamMarketTable, m.market));
        }
        for (const QuickMarket& m : kMultiCharts)
            out.emplace_back(std::to_string(m.number), ShortcutValue(std::string(m.name) + kMultiChartSuffix,
                                                                     kKindMarketPage, kParamMultiChart, m.market));
        out.emplace_back(kOwnStocksNumber, ShortcutValue(kOwnStocksName, kKindQuickTable, kParamOwnStocks, kOwnStocksMarket));
        return out;
    }();
    return lines;
}

bool InstallLookupShortcuts()
{
    const std::string style = plat::profile::readString("页面风格", "当前风格", "", GetWindowStyleIniPath());
    if (style.empty()) return false;
    const std::string file = GetUserDataPath(kFolderSetting) + formula::kKeyShortCutFile;
    if (plat::profile::hasSection(style, file)) return false;
    return plat::profile::replaceSection(style, DefaultLookupShortcuts(), file);
}
