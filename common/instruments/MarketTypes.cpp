#include "common/instruments/MarketTypes.h"

#include <cmath>

#include "common/CommonCommandIds.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockManager.h"

namespace {

constexpr int kDefaultDecimals = 2;
// The price decimals asked before any stock manager is made.
constexpr int kNoManagerPriceDecimals = 3;
// Decimal digits of a type entry's price field; above it the field is the divisor itself.
constexpr int kLargestPriceDigits = 10;
constexpr std::uint16_t kCategoryMask = 0xF000;
constexpr const char* kNoDecimalCodes[] = {"XAGUSD", "AG1", "AG15"};
constexpr const char* kSilverPrefix = "AGT+D";
constexpr const char* kTwoDecimalPairs[] = {"BTCUSD", "BFNUSD", "BSTUSD", "COIUSD", "IBIUSD",
                                            "KRKUSD", "LTCUSD", "ETHUSD", "BCHUSD"};

// Padding spaces of a code field are no part of the code.
std::string trimmedCodeText(const CodeInfo* code)
{
    std::string text = CodeInfo::GetCodeText(code);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The table's type index of the word, or -1 without a table.
int typeIndex(const CKtBourseInfo* table, int market)
{
    return table ? GetMarketTypeIndex(table, market) : -1;
}

const MarketTypeEntry* entryOf(const CKtBourseInfo* table, int market)
{
    if (!table)
        return nullptr;
    int i = typeIndex(table, market);
    if (i < 0 || i >= table->record().typeCount)
        i = 0;
    return &table->record().types[i];
}

const MarketTypeEntry* lastType(const CKtBourseInfo* table)
{
    const int n = table->record().typeCount;
    if (n <= 0)
        return nullptr;
    return &table->record().types[std::min(n, MarketRecord::kTypeSlots) - 1];
}

// Slots a type search by id or word looks at in one table.
template <typename Match>
int searchTypes(const CKtBourseInfo* table, Match match)
{
    const MarketRecord& rec = table->record();
    const int n = std::min<int>(std::max<int>(rec.typeCount, 0), MarketRecord::kTypeSlots);
    for (int i = 0; i < n; ++i) {
        const MarketTypeEntry& t = rec.types[i];
        if ((t.count > 0 || t.market != 0) && match(i))
            return i;
    }
    // The Shanghai table keeps the "all" types past its own.
    if (table->classWord() == kClassShanghai)
        for (int i = n; i < MarketRecord::kTypeSlots; ++i)
            if (match(i))
                return i;
    return -1;
}

} // namespace

const MarketTypeEntry* GetMarketTypeEntry(int market)
{
    return entryOf(FindBourseOfMarket(market), market);
}

int GetMarketTypeCount(int market)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table)
        return 0;
    const int i = typeIndex(table, market);
    if (i < 0)
        return 0;
    const MarketRecord& rec = table->record();
    const MarketTypeEntry* last = lastType(table);
    if (i >= rec.typeCount) {
        if (!last)
            return 0;
        return last->first + last->count - rec.types[0].first;
    }
    const MarketTypeEntry& entry = rec.types[i];
    if (last && entry.name.empty())
        return last->count;
    return entry.count;
}

int GetMarketTypeStart(int market)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table)
        return 0;
    const MarketTypeEntry* entry = entryOf(table, market);
    const MarketTypeEntry* last = lastType(table);
    if (last && entry->name.empty())
        return last->first;
    return entry->first;
}

int GetBourseUnitOfCode(const CodeInfo* key)
{
    if (!key)
        return 1;
    const MarketTypeEntry* entry = GetMarketTypeEntry(key->market);
    if (!entry || entry->priceUnit == 0)
        return 1;
    return entry->priceUnit;
}

double PriceDivisorOfUnit(int unit)
{
    if (unit < 1)
        return 1000.0;
    if (unit <= 10)
        return std::pow(10.0, unit);
    return double(unit);
}

double GetBoursePriceDivisor(const CodeInfo* key)
{
    // Not GetBourseUnitOfCode: its 1 for a missing unit would read as one decimal digit.
    const MarketTypeEntry* entry = key ? GetMarketTypeEntry(key->market) : nullptr;
    return PriceDivisorOfUnit(entry ? entry->priceUnit : 0);
}

int GetBourseDecimalsOfCode(const CodeInfo* key)
{
    if (!key)
        return kDefaultDecimals;
    const MarketTypeEntry* entry = GetMarketTypeEntry(key->market);
    if (!entry || entry->decimals < 0)
        return kDefaultDecimals;
    return entry->decimals;
}

int GetDecimalsOfRecord(const StockUserInfo* record)
{
    return record ? GetBourseDecimalsOfCode(&record->key) : kDefaultDecimals;
}

int GetPriceDecimals(const CodeInfo* key)
{
    if (!key)
        return GetBourseDecimalsOfCode(nullptr);
    const std::string text = trimmedCodeText(key);
    if (text.compare(0, 5, kSilverPrefix) == 0 && text.size() >= 5)
        return 0;
    for (const char* c : kNoDecimalCodes)
        if (text == c)
            return 0;
    if ((key->market & kCategoryMask) != kCategoryForex)
        return GetBourseDecimalsOfCode(key);
    if (text == "USD")
        return 4;
    if (text.find("USDJPY") != std::string::npos)
        return 3;
    for (const char* c : kTwoDecimalPairs)
        if (text.find(c) != std::string::npos)
            return 2;
    return 4;
}

int GetPriceUnitOfMarket(int market)
{
    const MarketTypeEntry* entry = GetMarketTypeEntry(market);
    if (!entry)
        return 1;
    const int field = entry->priceUnit;
    if (field > kLargestPriceDigits)
        return field;
    int unit = 1;
    for (int i = 0; i < field; ++i)
        unit *= 10;
    return unit;
}

int GetMarketPriceDecimals(int market)
{
    if (!CStockManager::AnyExists())
        return kNoManagerPriceDecimals;
    int digits = 0;
    for (int unit = GetPriceUnitOfMarket(market); unit >= 10; unit /= 10)
        ++digits;
    return digits;
}

int GetMarketPriceUnit(int market)
{
    int unit = 1;
    for (int i = GetMarketPriceDecimals(market); i > 0; --i)
        unit *= 10;
    return unit;
}

int GetPriceUnit(const CodeInfo* key)
{
    return key ? GetPriceUnitOfMarket(key->market) : 1;
}

int GetMarketTypeMinutes(int market)
{
    const MarketTypeEntry* entry = GetMarketTypeEntry(market);
    return entry ? entry->minutes + 1 : 0;
}

int GetMarketTypeMinuteBase(int market)
{
    const MarketTypeEntry* entry = GetMarketTypeEntry(market);
    return entry ? entry->minuteBase : 0;
}

int GetTypeCommandBase(int category)
{
    switch (category & 0xF000) {
    case 0x1000: return kMktStockTypeFirst;
    case 0x2000: return kMktHongKongTypeFirst;
    case 0x8000: return kMktForexTypeFirst;
    case 0x5000: return kMktForeignTypeFirst;
    case 0x4000: return kMktFuturesTypeFirst;
    default: return -1;
    }
}

int CategoryMenuBaseId(int category)
{
    switch (category & 0xF000) {
    case 0x1000: return kMktStockFirst;
    case 0x2000: return kMktHongKongFirst;
    case 0x8000: return kMktForexFirst;
    case 0x5000: return kMktForeignFirst;
    case 0x4000: return kFuturesTableCommand;
    default: return -1;
    }
}

namespace {
struct RankingRun {
    int firstCategory, lastCategory, firstRanking;
};
constexpr RankingRun kRankingRuns[] = {
    {kMktStockFirst, kMktStockFirst + (kMktCompositeRankingLast - kMktCompositeRankingFirst), kMktCompositeRankingFirst},
    {kMktHongKongTypeFirst, kMktHongKongTypeFirst + (kCmdHkCompositeRankingLast - kCmdHkCompositeRankingFirst), kCmdHkCompositeRankingFirst}};
} // namespace

int RankingCommandOfCategory(int categoryCommand)
{
    for (const RankingRun& run : kRankingRuns)
        if (categoryCommand >= run.firstCategory && categoryCommand <= run.lastCategory)
            return categoryCommand - run.firstCategory + run.firstRanking;
    return 0;
}

int CategoryOfRankingCommand(int rankingCommand)
{
    for (const RankingRun& run : kRankingRuns) {
        const int category = rankingCommand - run.firstRanking + run.firstCategory;
        if (category >= run.firstCategory && category <= run.lastCategory) return category;
    }
    return 0;
}

int GetTypeCommandId(int marketClass, int type)
{
    const uint16_t word = static_cast<uint16_t>((marketClass & 0xFFF0) | (type & 0xF));
    for (const CKtBourseInfo* table : AllBourses()) {
        const MarketRecord& rec = table->record();
        const int i = searchTypes(table, [&](int k) { return rec.types[k].market == word; });
        if (i >= 0)
            return static_cast<int>(rec.commandIds[i]);
    }
    return -1;
}

int GetMarketOfCommandId(int id)
{
    for (const CKtBourseInfo* table : AllBourses()) {
        const MarketRecord& rec = table->record();
        const int i = searchTypes(table, [&](int k) { return static_cast<int>(rec.commandIds[k]) == id; });
        if (i >= 0)
            return rec.types[i].market;
    }
    return -1;
}

int SetStockInfoDataOfMarket(const std::string& code, int market, const StockInfoData& data)
{
    CKtBourseInfo* table = FindBourseOfMarket(market);
    return table ? table->SetStockInfoData(code, data) : 0;
}

const StockInfoData* GetStockInfoDataOfMarket(const std::string& code, int market)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    return table ? table->GetStockInfoData(code) : nullptr;
}
