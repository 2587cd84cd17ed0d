#include "dialogs/blocks/TabMarketTypes.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketWord.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint16_t kTabSectorIndexKey = 0x1400;
constexpr std::uint16_t kTabReservedKey = 0xF000;
constexpr std::uint16_t kTabAllStocksMarket = 0x1140;
constexpr int kTabSyntheticFirst = 30;
constexpr int kTabSyntheticLast = 35;
constexpr std::uint16_t kTabCategoryMask = 0xF000;

// The menu name the table keeps after its type entries; the entry's own name when it has none.
const std::string& RawTypeName(const MarketRecord& rec, int i)
{
    const std::string& menu = rec.menuNames[std::size_t(i)];
    return menu.empty() ? rec.types[std::size_t(i)].name : menu;
}

std::string LeadingTrimmed(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : text.substr(b);
}

bool Offered(const MarketRecord& rec, int i)
{
    const MarketTypeEntry& type = rec.types[std::size_t(i)];
    return !plat::trimBlanks(RawTypeName(rec, i)).empty() && type.count > 0 && rec.commandIds[std::size_t(i)] > 0;
}

} // namespace

std::vector<TabMarketType> CollectTabMarketTypes(std::uint16_t category)
{
    std::vector<TabMarketType> out;
    for (const CKtBourseInfo* table : AllBourses()) {
        if (!table || table->classWord() == kTabSectorIndexKey || table->classWord() == kTabReservedKey) continue;
        const MarketRecord& rec = table->record();
        const int types = std::clamp(int(rec.typeCount), 0, MarketRecord::kTypeSlots);
        for (int i = 0; i < types; ++i) {
            if (!Offered(rec, i)) continue;
            const std::uint16_t market = rec.types[std::size_t(i)].market;
            if (category != 0 && (market & kTabCategoryMask) != (category & kTabCategoryMask)) continue;
            const std::string& raw = RawTypeName(rec, i);
            out.push_back({category != 0 ? std::string(plat::trimBlanks(raw)) : LeadingTrimmed(raw), market});
        }
    }
    const CKtBourseInfo* all = FindBourse(kTabAllStocksMarket);
    if (!all || all->record().typeCount < 1) return out;
    const MarketRecord& rec = all->record();
    for (int i = kTabSyntheticFirst; i <= kTabSyntheticLast; ++i) {
        if (!Offered(rec, i)) continue;
        const std::uint16_t market = rec.types[std::size_t(i)].market;
        if (category != 0 && (market & kTabCategoryMask) != (category & kTabCategoryMask)) continue;
        out.push_back({std::string(plat::trimBlanks(RawTypeName(rec, i))), market});
    }
    return out;
}

std::string MarketTypeNameOf(std::uint16_t market)
{
    const CKtBourseInfo* table = FindBourse(market & 0xFFF0);
    if (!table) return {};
    const MarketRecord& rec = table->record();
    const int types = std::clamp(int(rec.typeCount), 0, MarketRecord::kTypeSlots);
    // The entry that carries the word; the word's type field when none does.
    for (int i = 0; i < MarketRecord::kTypeSlots; ++i) {
        const bool listed = i < types || (i >= kTabSyntheticFirst && i <= kTabSyntheticLast);
        if (listed && rec.types[std::size_t(i)].market == market)
            return std::string(plat::trimBlanks(RawTypeName(rec, i)));
    }
    const int type = GetMarketTypeIndex(table, market);
    if (type < 0 || type >= types) return {};
    return std::string(plat::trimBlanks(RawTypeName(rec, type)));
}

std::string TabMarketHex(unsigned market)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0x", market);
    const std::string text = buffer;
    return text.size() > 4 ? text.substr(text.size() - 4) : text;
}
