#include "data/store/DiskIndicateData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/store/SecondBarAlign.h"
#include "common/instruments/SubMarket.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/TradingMinutes.h"
#include "data/store/DataFileName.h"
#include "common/instruments/MarketCode.h"
#include "platform/base/BinaryRecord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/PackedTimeToDate.h"

namespace {

constexpr int kSharedKinds = 6;
constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kWeekSeconds = 7 * kDaySeconds;
constexpr int kIndexAmountScale = 100;
constexpr int kFurtherScale = 10;
constexpr uint16_t kSubMarketOwnHand = 10;

// Fields of the 24-byte quote head and the 112-byte real-time record.
constexpr std::size_t kHeadMinuteIndex = 0;
constexpr std::size_t kHeadSeconds = 2;
constexpr std::size_t kHeadTime = 20;
constexpr std::size_t kRecOpen = 0, kRecHigh = 4, kRecLow = 8, kRecNewest = 12;
constexpr std::size_t kRecVolume = 16, kRecAmount = 20, kRecFurther = 108;

template <typename T>
T field(const uint8_t* base, std::size_t offset)
{
    T v{};
    std::memcpy(&v, base + offset, sizeof v);  // the host is little-endian, as the records
    return v;
}

std::string entryKey(const CodeInfo& code)
{
    CodeInfo folded;
    return CodeInfo::GetCodeText(FoldFuturesCode(code, folded) ? &folded : &code);
}

int32_t saturate(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// What the quote means for the series, once read.
struct Quote {
    int32_t open, high, low, price;
    uint32_t volume;
    float amount;         // futures and foreign markets: the integer amount as float
    int32_t further;
    uint16_t minuteIndex, seconds;
    int32_t headTime;
    const uint8_t* record;
};

Quote readQuote(const IndicatorCodeEntry& entry, bool integerAmount)
{
    const uint8_t* r = entry.record.data();
    const uint8_t* h = entry.head.data();
    Quote q{};
    q.open = field<int32_t>(r, kRecOpen);
    q.high = field<int32_t>(r, kRecHigh);
    q.low = field<int32_t>(r, kRecLow);
    q.price = field<int32_t>(r, kRecNewest);
    q.volume = field<uint32_t>(r, kRecVolume);
    q.amount = integerAmount ? static_cast<float>(field<int32_t>(r, kRecAmount)) : field<float>(r, kRecAmount);
    q.further = field<int32_t>(r, kRecFurther);
    q.minuteIndex = field<uint16_t>(h, kHeadMinuteIndex);
    q.seconds = field<uint16_t>(h, kHeadSeconds);
    q.headTime = field<int32_t>(h, kHeadTime);
    q.record = r;
    return q;
}

enum class BarStep { none, same, fresh };

bool isDayType(int type, int mode)
{
    return (type >= 6 && type <= 8) || (type == kPeriodMulti && mode == kMultiDays);
}

bool isMinuteType(int type)
{
    return type >= 1 && type <= 5;
}

int64_t timeOfDate(int32_t date, int minuteOfDay, int seconds)
{
    return MarketTimeFromParts(date / 10000, date / 100 % 100, date % 100, minuteOfDay / 60, minuteOfDay % 60,
                               seconds);
}

int32_t latestBarDate(int type, int mode, int32_t tradingDate, uint32_t barDate)
{
    if (barDate == 0)
        return tradingDate;
    int32_t day;
    if (isDayType(type, mode))
        day = static_cast<int32_t>(barDate);
    else if (type == kPeriodMulti && mode == kMultiSeconds)
        day = MarketTimeToParts(MarketTimeNow()).year * 10000 + static_cast<int32_t>(barDate / 1000000);
    else
        day = PackedTimeToDate(barDate);
    return std::max(tradingDate, day);
}

// Second bars: whether the quote at quoteTime starts a new bar; on a new bar quoteTime becomes
// the new bar's end. The bars' ends come from the type's trading periods.
bool advanceCustomBar(IndicatorSeries& s, const StockDay& bar, int32_t tradingDate, int64_t& quoteTime)
{
    const int length = s.descriptor.count;
    if (length <= 0)
        return false;
    if (s.barTime == 0) {
        if (s.bars.size() >= 3) {
            s.barTime = PackedDateToTime(s.bars[s.bars.size() - 2].date);
        } else {
            const int clock = static_cast<int>(bar.date % 1000000);
            s.barTime = MarketTimeFromParts(tradingDate / 10000, tradingDate / 100 % 100, tradingDate % 100,
                                            clock / 10000, clock / 100 % 100, clock % 100);
        }
    }
    const MarketTypeEntry* type = GetMarketTypeEntry(s.descriptor.code.market);
    int64_t currentEnd = 0, quoteEnd = 0, elapsed = 0;
    if (!AlignSecondBar(type, length, nullptr, nullptr, s.barTime, &currentEnd) ||
        !AlignSecondBar(type, length, &elapsed, nullptr, quoteTime, &quoteEnd))
        return false;
    if (elapsed <= 0 || currentEnd == quoteEnd)
        return false;
    s.barTime = quoteTime;
    quoteTime = quoteEnd;
    return true;
}

BarStep updateBar(StockDay& bar, const Quote& q, IndicatorSeries& s)
{
    const CodeInfo& code = s.descriptor.code;
    const int market = code.market;
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table)
        return BarStep::none;
    int mode = -1;
    const int type = PeriodTypeOfRequest(s.descriptor, &mode);
    const int32_t tradingDate = table->record().date;
    const int32_t barDay = latestBarDate(type, mode, tradingDate, bar.date);
    const MarketTypeEntry* typeEntry = GetMarketTypeEntry(market);
    const int minutes = MinutesPerBar(type, s.descriptor.count);
    const bool minuteBars = isMinuteType(type) || (type == kPeriodMulti && mode == kMultiMinutes);

    // Time of day of the quote.
    int minuteOfDay;
    int64_t indexTime = 0;
    if (GetTimeOfMinuteIndex(&indexTime, market, q.minuteIndex, false)) {
        const MarketDateTime t = MarketTimeToParts(indexTime);
        minuteOfDay = t.hour * 60 + t.minute;
    } else {
        int index = q.minuteIndex;
        if (minuteBars && minutes > 0)
            index = ((index - 1) / minutes + 1) * minutes;
        minuteOfDay = MinuteOfDayOfIndex(tradingDate, index, typeEntry);
    }
    const bool headSeconds = type >= 6 && type <= kPeriodMulti && !(type == kPeriodMulti && mode == kMultiMinutes);
    int64_t quoteTime = timeOfDate(barDay, minuteOfDay, headSeconds ? q.seconds : 0);
    const int category = market & 0xF000;
    if (category != kCategoryStock && IsIntradayPeriod(type, mode) && q.headTime > 0 && q.headTime != quoteTime)
        quoteTime = q.headTime;

    const bool forex = category == kCategoryForex;
    const bool futures = category == kCategoryFutures;
    const bool integerAmount = futures || category == kCategoryForeign;
    int divisor = 1;
    int scale = 1;
    if (IsStockMarketCode(market)) {
        scale = kIndexAmountScale;
    } else if (!forex) {
        if (static_cast<uint16_t>(MarketClassOf(market)) == kClassShanghai && GetSubMarket(market) == kSubMarketOwnHand)
            divisor = field<int32_t>(q.record, kStockQuoteHandOffset);
        else
            divisor = GetHandUnitOfQuote(&code, q.record, kQuoteRecordSize);
    }
    if (divisor <= 0)
        divisor = 1;

    bool dateSet = false;
    bool fresh = bar.date == 0;
    bool intradayRules = !isDayType(type, mode);
    if (bar.date != 0) {
        const auto byEndStamp = [&](int perBar) {
            const int index = perBar > 0 ? ((q.minuteIndex - 1) / perBar + 1) * perBar : q.minuteIndex;
            const uint32_t end = BarStampOfIndex(tradingDate, index, typeEntry, q.headTime > 0 ? q.headTime : 0);
            if (bar.date < end) {
                bar.date = end;
                s.barTime = quoteTime;
                dateSet = true;
                return true;
            }
            return false;
        };
        if (isMinuteType(type)) {
            fresh = byEndStamp(minutes);
        } else if (type == 6) {
            fresh = false;
        } else if (type == 7) {
            const int64_t barTime = PackedDateToTime(bar.date);
            const int barDayOfWeek = MarketTimeToParts(barTime).weekday;
            const int quoteDayOfWeek = MarketTimeToParts(quoteTime).weekday;
            fresh = !(quoteDayOfWeek >= barDayOfWeek && quoteTime - barTime < kWeekSeconds);
        } else if (type == 8) {
            fresh = MarketTimeToParts(PackedDateToTime(bar.date)).month != MarketTimeToParts(quoteTime).month;
        } else if (type == kPeriodMulti && mode == kMultiMinutes) {
            fresh = s.descriptor.count > 0 && byEndStamp(s.descriptor.count);
        } else if (type == kPeriodMulti && mode == kMultiDays) {
            fresh = false;
        } else if (type == kPeriodMulti && mode == kMultiSeconds) {
            fresh = advanceCustomBar(s, bar, tradingDate, quoteTime);
        }
    }

    const double amountDelta = static_cast<double>(q.amount) - static_cast<double>(s.lastAmount);
    const bool volumeDelta = s.lastVolume != 0 && s.lastVolume != q.volume;
    const auto volumeSince = [&] { return (q.volume - s.lastVolume) / static_cast<uint32_t>(divisor); };
    if (fresh) {
        if (!dateSet)
            bar.date = BarDateOfTime(quoteTime, type, mode);
        bar.close = q.price;
        if (intradayRules) {
            bar.open = bar.high = bar.low = q.price;
        } else {
            bar.open = q.open;
            bar.high = q.high;
            bar.low = q.low;
        }
        bar.volume = volumeDelta ? volumeSince() : 0;
        if (integerAmount)
            bar.amount = saturate(amountDelta);
        else
            bar.amount = s.lastAmount > 0 ? saturate(scale * amountDelta / 1000) : 0;
    } else {
        // A bar that ends at a stamp keeps that end while quotes fall inside it.
        const bool endStamped = minuteBars || (type == kPeriodMulti && mode == kMultiSeconds);
        if (!endStamped || bar.date == 0)
            bar.date = BarDateOfTime(quoteTime, type, mode);
        bar.close = q.price;
        if (type == 6) {
            bar.high = q.high;
            bar.low = q.low;
        } else if (s.bars.size() > 1) {
            bar.high = std::max(bar.high, q.price);
            bar.low = std::min(bar.low, q.price);
        } else {
            bar.high = std::max(bar.high, q.high);
            bar.low = std::min(bar.low, q.low);
        }
        if (!forex) {
            if (type == 6) {
                bar.volume = q.volume / static_cast<uint32_t>(divisor);
                bar.amount = futures ? saturate(q.amount) : saturate(scale * static_cast<double>(q.amount) / std::max(s.priceUnit, 1));
            } else if (intradayRules) {
                if (volumeDelta)
                    bar.volume += volumeSince();
                if (futures)
                    bar.amount = saturate(amountDelta);
                else if (s.lastAmount > 0)
                    bar.amount = saturate(bar.amount + scale * amountDelta / 1000);
            }
        }
    }
    if (!forex) {
        s.lastVolume = q.volume;
        s.lastAmount = q.amount;
    }
    bar.further = kFurtherScale * q.further;
    return fresh ? BarStep::fresh : BarStep::same;
}

} // namespace

CDiskIndicateData* GetDiskIndicateData(int kind)
{
    static std::array<CDiskIndicateData, kSharedKinds + 1> data;
    if (kind >= 1 && kind <= kSharedKinds)
        return &data[static_cast<std::size_t>(kind - 1)];
    return &data[kSharedKinds];
}

IndicatorCodeEntry* FindCodeEntry(CDiskIndicateData* data, const CodeInfo* code, bool create)
{
    if (!data || !code)
        return nullptr;
    const std::string key = entryKey(*code);
    auto it = data->entries.find(key);
    if (it != data->entries.end())
        return it->second.get();
    if (!create)
        return nullptr;
    return data->entries.emplace(key, std::make_unique<IndicatorCodeEntry>()).first->second.get();
}

IndicatorSeries* FindSeries(CDiskIndicateData* data, const IndicatorDescriptor* descriptor)
{
    if (!descriptor)
        return nullptr;
    const std::string key = IndicatorKeyText(*descriptor);
    IndicatorCodeEntry* entry = FindCodeEntry(data, &descriptor->code, false);
    if (!entry || key.empty())
        return nullptr;
    const auto it = entry->series.find(key);
    return it == entry->series.end() ? nullptr : it->second.get();
}

int RegisterSeries(CDiskIndicateData* data, const CodeInfo* code, const IndicatorDescriptor& descriptor,
                   std::span<const StockDay> bars)
{
    if (IndicatorKeyText(descriptor).empty())
        return -1;
    IndicatorCodeEntry* entry = FindCodeEntry(data, code, true);
    return AddOrReplaceSeries(entry, descriptor, bars, GetBourseUnitOfCode(code));
}

int AddOrReplaceSeries(IndicatorCodeEntry* entry, const IndicatorDescriptor& descriptor,
                       std::span<const StockDay> bars, int priceUnit)
{
    const std::string key = IndicatorKeyText(descriptor);
    if (!entry || key.empty())
        return -1;
    auto it = entry->series.find(key);
    if (it != entry->series.end()) {
        it->second->bars.assign(bars.begin(), bars.end());
        it->second->descriptor = descriptor;
        return 0;
    }
    auto series = std::make_unique<IndicatorSeries>();
    series->bars.assign(bars.begin(), bars.end());
    series->descriptor = descriptor;
    series->priceUnit = priceUnit > 0 ? priceUnit : 1;
    entry->series.emplace(key, std::move(series));
    return 1;
}

namespace {

void keepQuote(IndicatorCodeEntry* entry, std::span<const uint8_t> record, std::span<const uint8_t> head)
{
    // Shorter inputs leave the rest zero; longer ones are cut to the record sizes.
    entry->record.fill(0);
    entry->head.fill(0);
    std::memcpy(entry->record.data(), record.data(), std::min(record.size(), entry->record.size()));
    std::memcpy(entry->head.data(), head.data(), std::min(head.size(), entry->head.size()));
}

} // namespace

void UpdateSeriesWithQuote(IndicatorSeries& series, const IndicatorCodeEntry& entry)
{
    const int category = series.descriptor.code.market & 0xF000;
    const bool integerAmount = category == kCategoryFutures || category == kCategoryForeign;
    const Quote q = readQuote(entry, integerAmount);
    if (q.price <= 0 || q.volume == 0)
        return;
    const bool forex = category == kCategoryForex;
    if (series.lastVolume == 0 && !forex) {
        // The first quote only sets the base the next ones are measured from.
        series.lastVolume = q.volume;
        series.lastAmount = q.amount;
        return;
    }
    StockDay bar = series.bars.empty() ? StockDay{} : series.bars.back();
    bar.flags = 0;
    bar.marks = nullptr;
    const StockDay before = bar;
    const BarStep step = updateBar(bar, q, series);
    if (step == BarStep::none)
        return;
    if (step == BarStep::fresh) {
        series.bars.push_back(bar);
        return;
    }
    const bool pricesSame = bar.open == before.open && bar.high == before.high && bar.low == before.low &&
                            bar.close == before.close;
    if (pricesSame) {
        if (integerAmount || forex)
            return;
        if (bar.amount == before.amount && bar.volume == before.volume)
            return;
    }
    if (!series.bars.empty())
        series.bars.back() = bar;
}

void UpdateAllSeries(IndicatorCodeEntry* entry, std::span<const uint8_t> record, std::span<const uint8_t> head)
{
    if (!entry)
        return;
    keepQuote(entry, record, head);
    for (auto& [key, series] : entry->series)
        UpdateSeriesWithQuote(*series, *entry);
}

void UpdateSeriesUpTo(IndicatorCodeEntry* entry, std::span<const uint8_t> record, std::span<const uint8_t> head)
{
    if (!entry)
        return;
    keepQuote(entry, record, head);
    const int32_t headTime = field<int32_t>(entry->head.data(), kHeadTime);
    for (auto& [key, series] : entry->series)
        if (series->barTime <= headTime)
            UpdateSeriesWithQuote(*series, *entry);
}
