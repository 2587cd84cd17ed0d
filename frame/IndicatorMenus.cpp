#include "frame/IndicatorMenus.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/instruments/BourseRegistry.h"
#include "host/CommandIds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMarketTypeExchanges[] = {0x2100, 0x2200};

const char* sectionOfKind(int kind)
{
    if (kind == kCmdIndicatorTrend) return "趋势指标";
    if (kind == kIndicatorSwingKind) return "摆动指标";
    return "量仓指标";
}

} // namespace

bool FillIndicatorMenu(plat::Menu& menu, int kind)
{
    if (kind == kCmdHkRanking) return FillMarketTypeMenu(menu);
    const std::string file = GetUserDataPath(kFolderSetting) + kTechListFile;
    const char* section = sectionOfKind(kind);
    std::vector<std::string> keys;
    IniGetKeyNames(section, keys, file);
    std::uint32_t id = 1;
    for (const std::string& key : keys) {
        std::string formula;
        if (!IniGetString(section, key, formula, file) || formula.empty()) continue;
        menu.appendMenu(plat::MF_STRING, id++, key + "\t" + formula);
    }
    return true;
}

bool FillMarketTypeMenu(plat::Menu& menu)
{
    for (int market : kMarketTypeExchanges)
        if (!FindBourseOfMarket(market)) return false;
    for (int market : kMarketTypeExchanges) AppendMarketTypeItems(menu, market);
    return true;
}

bool AppendMarketTypeItems(plat::Menu& menu, int market)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table) return false;
    const MarketRecord& rec = table->record();
    const int count = std::min<int>(rec.typeCount, MarketRecord::kTypeSlots);
    for (int i = 0; i < count; ++i) {
        const std::string& name = rec.menuNames[std::size_t(i)].empty() ? rec.types[std::size_t(i)].name
                                                                        : rec.menuNames[std::size_t(i)];
        if (name.empty() || rec.commandIds[std::size_t(i)] == 0) continue;
        menu.appendMenu(plat::MF_STRING, rec.commandIds[std::size_t(i)], name);
    }
    return true;
}
