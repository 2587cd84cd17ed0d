// The K-line page's time and value texts: the labels under the time axis, the bars that open a
// new day, month or year, the data window's texts and the tip's time text of a bar.
#include "chart/kline/TechPageTexts.h"

#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chart/KLineDates.h"
#include "chart/NegativeBlock.h"
#include "chart/figures/DrawTechKLine.h"
#include "common/DateHelpers.h"
#include "common/ValueFormat.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketRecord.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "host/RequestChannel.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint16_t kTextsCategoryStock = 0x1000;
constexpr std::uint16_t kTextsCategoryHK = 0x2000;
constexpr std::uint16_t kTextsCategoryFutures = 0x4000;
constexpr std::uint16_t kTextsCategoryForeignIndex = 0x5000;
constexpr std::uint16_t kTextsCategoryForex = 0x8000;
constexpr std::uint32_t kTextsCompactLayout = 0x10000000;
constexpr std::uint32_t kTextsLayoutCleared = 0x740;
constexpr std::uint32_t kTextsLayoutHK = 0x200;
constexpr std::uint32_t kTextsLayoutForex = 0x40;
constexpr std::uint32_t kTextsLayoutFutures = 0x100;
constexpr std::uint32_t kTextsLayoutFund = 16;
constexpr std::uint32_t kTextsLayoutBond = 32;
constexpr std::uint16_t kTextsDayDataUnit = 0x10;
// A reference clock no bar has (the first bar's reference is 1 January 1980).
constexpr int kTextsNoClock = 65;

const char* const kTextsWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

struct BarParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The parts of a bar date; false when it doesn't convert.
bool PartsOf(std::uint32_t date, BarParts* out)
{
    const std::int64_t t = PackedDateToTime(date);
    if (t <= 0)
        return false;
    const MarketDateTime p = MarketTimeToParts(t);
    *out = {p.year, p.month, p.day, p.hour, p.minute, p.second};
    return true;
}

std::string Two(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, v < 10 ? "0%d" : "%d", v);
    return text;
}

// Sunday 0 ... Saturday 6.
int WeekdayOf(int year, int month, int day) { return (DayOfWeek(year, month, day) + 1) % 7; }

int SegmentsOf(const MarketTypeEntry* entry, const std::int16_t (**segments)[2])
{
    *segments = nullptr;
    if (!entry)
        return 0;
    int count = 0;
    while (count < MarketTypeEntry::kPeriodPairs && entry->periods[count][0] >= 0)
        ++count;
    *segments = entry->periods;
    return count;
}

} // namespace

bool IsStockIndexMarket(std::uint16_t market)
{
    const int type = market & 0xF;
    return (market & 0xF000) == kTextsCategoryStock && (market & 0x0F00) != 0 && (type == 0 || type == 14);
}

std::string& FormatBarDateText(std::string& out, std::uint32_t date)
{
    out.clear();
    const std::uint32_t head = date / 10000;
    int year, month, day, hour = -1, minute = -1;
    if (head >= 1901 && head <= 2099) {
        year = int(head), month = int(date / 100 % 100), day = int(date % 100);
    } else if (head >= 2101) {
        year = int(date / 100000000) + 1990, month = int(date / 1000000 % 100), day = int(date / 10000 % 100);
        hour = int(date / 100 % 100), minute = int(date % 100);
        if (hour > 23 || minute > 59)
            return out;
    } else {
        return out;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return out;
    out = std::to_string(year) + "/" + Two(month) + "/" + Two(day);
    if (hour < 0)
        out += std::string(" 星期") + kTextsWeekdays[WeekdayOf(year, month, day)];
    else
        out += " " + Two(hour) + ":" + Two(minute) + " " + kTextsWeekdays[WeekdayOf(year, month, day)];
    return out;
}

// ---- time axis labels and time lines ----

namespace {

// The page's rules over the bars from index on; the found bar's parts go out.
template <typename Differs>
int FindChange(const std::vector<StockDay>& bars, int index, Differs differs, BarParts* found, std::uint32_t* date)
{
    if (index < 0 || index >= int(bars.size()))
        return -1;
    BarParts reference{1980, 1, 1, 0, 0, 0};
    std::uint32_t referenceDate = 0;
    bool clockless = true;
    if (index > 0) {
        referenceDate = bars[std::size_t(index - 1)].date;
        clockless = !PartsOf(referenceDate, &reference);
        if (clockless)
            reference = {1980, 1, 1, 0, 0, 0};
    }
    for (int i = index; i < int(bars.size()); ++i) {
        BarParts parts;
        if (!PartsOf(bars[std::size_t(i)].date, &parts))
            continue;
        if (differs(bars[std::size_t(i)].date, parts, referenceDate, reference, clockless)) {
            *found = parts;
            *date = bars[std::size_t(i)].date;
            return i;
        }
    }
    return -1;
}

} // namespace

int TechPageTexts::FindTimeAxisLabel(int index, std::string* text) const
{
    if (!page_.mainData || page_.mainData->GetCount() == 0)
        return -1;
    const auto clock = [](std::uint32_t d, const BarParts&, std::uint32_t r, const BarParts&, bool none) {
        return int(d % 10000) != (none ? kTextsNoClock : int(r % 10000));
    };
    const auto month = [](std::uint32_t, const BarParts& p, std::uint32_t, const BarParts& r, bool) {
        return p.month != r.month || p.year != r.year;
    };
    const auto minute = [](std::uint32_t, const BarParts& p, std::uint32_t, const BarParts& r, bool) {
        return p.minute != r.minute || p.hour != r.hour || p.day != r.day;
    };
    const auto year = [](std::uint32_t, const BarParts& p, std::uint32_t, const BarParts& r, bool) {
        return p.year != r.year;
    };
    BarParts p;
    std::uint32_t date = 0;
    char label[32] = {};
    int found = -1;
    switch (page_.barPeriod.code) {
    case 1: case 2: case 3: case 4: case 5: case 9: case 10: case 11: case 12:
        found = FindChange(page_.mainData->Bars(), index, clock, &p, &date);
        if (found >= 0)
            std::snprintf(label, sizeof label, "%02d/%02d:%02d", p.day, int(date % 10000 / 100), int(date % 100));
        break;
    case 6:
        found = FindChange(page_.mainData->Bars(), index, month, &p, &date);
        if (found >= 0)
            std::snprintf(label, sizeof label, "%04d/%02d", p.year, p.month);
        break;
    case 7: case 8: case 13: case 14:
        if (page_.barPeriod.multiType == 1 || page_.barPeriod.multiType == 2) {
            found = FindChange(page_.mainData->Bars(), index, minute, &p, &date);
            if (found >= 0 && page_.barPeriod.multiType == 1)
                std::snprintf(label, sizeof label, "%02d/%02d:%02d", p.day, p.hour, p.minute);
            else if (found >= 0)
                std::snprintf(label, sizeof label, "%02d:%02d:%02d", p.hour, p.minute, p.second);
        } else {
            found = FindChange(page_.mainData->Bars(), index, year, &p, &date);
            if (found >= 0)
                std::snprintf(label, sizeof label, "%04d", p.year);
        }
        break;
    default:
        break;
    }
    if (text)
        *text = found >= 0 ? label : "";
    return found;
}

int TechPageTexts::FindTimeLineBar(int index) const
{
    if (!page_.mainData || page_.mainData->GetCount() == 0)
        return -1;
    BarParts p;
    std::uint32_t date = 0;
    switch (page_.barPeriod.code) {
    case 6: case 12:
        return FindChange(page_.mainData->Bars(), index,
                          [](std::uint32_t, const BarParts& a, std::uint32_t, const BarParts& r, bool) {
                              return a.month != r.month || a.year != r.year;
                          },
                          &p, &date);
    case 7: case 8: case 13: case 14:
        if (page_.barPeriod.multiType == 1 || page_.barPeriod.multiType == 2)
            return FindChange(page_.mainData->Bars(), index,
                              [](std::uint32_t, const BarParts& a, std::uint32_t, const BarParts& r, bool) {
                                  return a.minute != r.minute || a.hour != r.hour;
                              },
                              &p, &date);
        return FindChange(page_.mainData->Bars(), index,
                          [](std::uint32_t, const BarParts& a, std::uint32_t, const BarParts& r, bool) {
                              return a.year != r.year;
                          },
                          &p, &date);
    default:
        return FindChange(page_.mainData->Bars(), index,
                          [](std::uint32_t, const BarParts& a, std::uint32_t, const BarParts& r, bool) {
                              return a.day != r.day;
                          },
                          &p, &date);
    }
}

// ---- the data window ----

void TechPageTexts::FillDataWindowTexts(const DataWindowBar& r)
{
    PaneHost* view = page_.GetView();
    if (!page_.m_pStock || !RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return;
    const std::uint16_t market = page_.m_pStock->key.market;
    const std::uint16_t category = std::uint16_t(market & 0xF000);
    const int unit = std::max(page_.barPeriod.priceUnit, 1);
    const std::int16_t decimals = page_.barPeriod.priceDecimals;
    const std::int32_t ref = r.previousClose != 0 ? r.previousClose : r.close;
    const bool compact = (page_.m_dwDataWindowFlags & kTextsCompactLayout) != 0;
    const bool futuresLike = category == kTextsCategoryFutures || category == kTextsCategoryForeignIndex;
    // Index volumes and amounts of long day bars are kept in hundreds.
    const bool scaledIndex =
        IsStockIndexMarket(market) && page_.barPeriod.record.unitCode == kTextsDayDataUnit && page_.barPeriod.record.multiplier >= 7;
    std::vector<std::string> texts;
    char buffer[64];
    if (r.date >= kMinuteDateFloor)
        std::snprintf(buffer, sizeof buffer, "+%02d-%02d:%02d", int(r.date / 10000 % 100), int(r.date / 100 % 100),
                      int(r.date % 100));
    else
        std::snprintf(buffer, sizeof buffer, "+%02d-%02d-%02d", int(r.date / 10000 % 100), int(r.date / 100 % 100),
                      int(r.date % 100));
    texts.emplace_back(buffer);
    for (std::int32_t price : {r.open, r.high, r.low, r.close}) {
        std::string t;
        FormatLongValue(price, ref != 0 ? ref : price, unit, decimals, t, 0);
        texts.push_back(t);
    }
    std::string change;
    FormatLongValue(r.close - ref, 0, unit, decimals, change, 0);
    texts.push_back(change);
    const auto percent = [&] {
        std::string t;
        const std::int32_t divisor = IsInNegativeBlock(market) ? std::abs(ref) : ref;
        FormatDoubleValue(double(r.close - ref) * 100.0, 0, divisor, 2, t, kFmtPercent);
        return t;
    };
    texts.push_back(percent());
    if (r.previousClose != 0 && !(compact && futuresLike)) {
        std::string t;
        FormatDoubleValue(double(r.high - r.low) * 100.0, 0, r.previousClose, 2, t, kFmtPercent);
        texts.push_back(t);
    }
    const auto scaledAmount = [&] {
        double a = double(r.amount);
        if (scaledIndex)
            a *= 100.0;
        std::string t;
        if (a > 99999999.0)
            t = FormatFixedDecimals(a / 100000000.0, decimals) + "千亿";
        else if (a > 99999.0)
            t = FormatFixedDecimals(a / 100000.0, decimals) + "亿";
        else if (a > 9.0)
            t = FormatFixedDecimals(a / 10.0, 0) + "万";
        else
            t = FormatFixedDecimals(a, 0);
        return t;
    };
    const auto percentAgain = [&] {
        std::string t;
        if (r.close != 0)
            FormatLongValue(std::int32_t((std::int64_t(r.close) - ref) * 100), 0, ref, 2, t, kFmtPercent);
        return t;
    };
    if (category != kTextsCategoryForex) {
        double v = double(r.volume);
        if (scaledIndex)
            v *= 100.0;
        // The window reads every text's first character as its colour: a neutral one here.
        if (v > 999999999.0)
            texts.push_back(" " + FormatFixedDecimals(v / 100000000.0, 0) + "亿");
        else if (v > 999999.0)
            texts.push_back(" " + FormatFixedDecimals(v / 10000.0, 0) + "万");
        else
            texts.push_back(" " + FormatFixedDecimals(v, 0));
        std::string amount;
        FormatLongValue(r.amount, 0, 1, 0, amount, 0);
        texts.push_back(amount);
    }
    std::uint32_t layout = page_.m_dwDataWindowFlags & ~kTextsLayoutCleared;
    if (compact) {
        texts.push_back(percentAgain());
        if (!futuresLike)
            texts.push_back(scaledAmount());
    } else {
        if (category == kTextsCategoryHK)
            layout |= kTextsLayoutHK;
        if (category == kTextsCategoryForex) {
            layout |= kTextsLayoutForex;
        } else if (futuresLike) {
            layout |= kTextsLayoutFutures;
            std::string t;
            FormatLongValue(r.amount, 0, 1, 0, t, 0);
            texts.push_back(t);
        } else {
            texts.push_back(scaledAmount());
        }
        texts.push_back(percentAgain());
    }
    if (category == kTextsCategoryStock) {
        std::string turnover;
        const HisFinanceData* finance = FindFinanceData(&page_.m_pStock->key);
        const double capital = finance ? GetFinanceFieldValueEx(finance, &page_.m_pStock->key) : 0.0;
        if (capital > 0.0001) {
            std::snprintf(buffer, sizeof buffer, "-%.2f%%", double(r.volume) / capital * 100.0);
            turnover = buffer;
        }
        texts.push_back(turnover);
    }
    if (!compact && category == kTextsCategoryStock) {
        const int type = market & 0xF;
        if (type == 4 || type == 8 || type == 3) {
            std::string t;
            if (r.extra != 0)
                FormatLongValue(std::max(r.extra, 0), 0, 1000, decimals, t, kFmtNoPlus | kFmtNoMinus);
            texts.push_back(t);
            layout = type == 3 ? kTextsLayoutBond : kTextsLayoutFund;
        }
    }
    dataWindowTexts_ = std::move(texts);
    dataWindowLayout_ = layout;
    page_.SetDataWindowTexts(dataWindowTexts_, layout);
}

// ---- the tip's time text ----

std::string& TechPageTexts::FormatBarTimeText(std::string& out, std::uint32_t date, int code, int multiType)
{
    out.clear();
    int P = 1;
    switch (code) {
    case 1: P = 1; break;
    case 2: P = 5; break;
    case 3: P = 15; break;
    case 4: P = 30; break;
    case 5: P = 60; break;
    case 10: P = 180; break;
    case 11: P = 120; break;
    case 12: P = 240; break;
    case 9: {
        std::int16_t length = 1;
        std::uint16_t unit = 0;
        GetMultiPeriodInfo(9, &length, &unit, nullptr, nullptr);
        page_.barPeriod.record.multiplier = std::uint16_t(length);
        // A length of 0 in the profile counts as one.
        P = std::max<int>(length, 1);
        break;
    }
    default: break;
    }
    const std::uint32_t head = date / 10000;
    if (head < 2101)
        return FormatBarDateText(out, date);
    PaneHost* view = page_.GetView();
    if (!view)
        return out;
    const int year = int(date / 100000000) + 1990, month = int(date / 1000000 % 100), day = int(date / 10000 % 100);
    const int hour = int(date / 100 % 100), minute = int(date % 100);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
        return out;
    const std::uint16_t market =
        page_.m_pStock ? page_.m_pStock->key.market : (page_.mainData ? page_.mainData->GetCode().market : 0);
    const auto* entry = static_cast<const MarketTypeEntry*>(view->GetTradingHours(market, date));
    if (!entry)
        entry = GetMarketTypeEntry(market);
    const std::int16_t(*segments)[2] = nullptr;
    const int count = SegmentsOf(entry, &segments);
    const int T = entry ? entry->minutes : 0;
    const int dayDate = year * 10000 + month * 100 + day;
    const int e = ClockToTradingMinute(hour * 60 + minute, segments, count);
    const int k = std::max(e / P, 0);
    const auto clockOf = [&](int tradingMinute) {
        const std::uint32_t packed = TradingMinuteToDate(dayDate, tradingMinute, segments, count);
        return int(packed % 10000);
    };
    int aMinute = k > 0 ? (k - 1) * P : (T % P != 0 ? T % P : T - P);
    int aClock = clockOf(aMinute);
    if (T == 1440 && k == 0 && T % P != 0) {
        const int back = hour * 60 + minute - T % P;
        const int wrapped = (back + 1440) % 1440;
        aClock = wrapped / 60 * 100 + wrapped % 60;
    }
    const int bClock = clockOf(P * k);
    const int startClock = (P < e - aMinute || (k == 0 && e != 0)) ? bClock : aClock;
    int y = year, m = month, d = day;
    if (hour < startClock / 100) {
        const std::int64_t previous = MarketTimeFromParts(year, month, day, 12, 0, 0) - 86400;
        const MarketDateTime p = MarketTimeToParts(previous);
        y = p.year, m = p.month, d = p.day;
    }
    out = std::to_string(y) + "/" + Two(m) + "/" + Two(d) + " " + Two(startClock / 100) + ":" + Two(startClock % 100) +
          "～" + Two(hour) + ":" + Two(minute) + " " + kTextsWeekdays[WeekdayOf(y, m, d)];
    return out;
}

std::string& TechPageTexts::FormatBarTimeTextOf(std::string& out, const std::string& date)
{
    const std::uint32_t value = std::uint32_t(std::strtoul(date.c_str(), nullptr, 10));
    return FormatBarTimeText(out, value, page_.barPeriod.code, page_.barPeriod.multiType);
}
