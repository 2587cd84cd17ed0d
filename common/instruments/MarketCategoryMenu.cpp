#include "common/instruments/MarketCategoryMenu.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kNightSessionWord = 0x4080;
constexpr std::uint16_t kNightSessionWords[] = {0x4180, 0x4280, 0x4380};

std::vector<CKtBourseInfo*> marketMenuTables(std::uint16_t market, int matchMode)
{
    std::vector<CKtBourseInfo*> tables;
    if (market != kNightSessionWord) {
        CollectBoursesOfCategory(market, tables, matchMode);
        return tables;
    }
    for (std::uint16_t word : kNightSessionWords) {
        std::vector<CKtBourseInfo*> some;
        CollectBoursesOfCategory(word, some, matchMode);
        for (CKtBourseInfo* t : some)
            if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    }
    return tables;
}

} // namespace

int BuildMarketMenu(plat::Menu* menu, std::uint16_t market, int matchMode)
{
    if (!menu) return 0;
    int appended = 0;
    bool tableBefore = false;
    for (const CKtBourseInfo* table : marketMenuTables(market, matchMode)) {
        const MarketRecord& rec = table->record();
        const int types = std::clamp(int(rec.typeCount), 0, MarketRecord::kTypeSlots);
        bool first = true;
        for (int i = 0; i < types; ++i) {
            const MarketTypeEntry& type = rec.types[std::size_t(i)];
            const std::string& menuName = rec.menuNames[std::size_t(i)];
            const std::string name(plat::trimBlanks(menuName.empty() ? type.name : menuName));
            if (type.count <= 0 || name.empty()) continue;
            if (first && tableBefore) {
                menu->appendSeparator();
                ++appended;
            }
            first = false;
            menu->appendMenu(plat::MF_STRING, rec.commandIds[std::size_t(i)], name);
            ++appended;
        }
        if (!first) tableBefore = true;
    }
    return appended;
}

