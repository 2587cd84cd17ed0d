#include "common/DateHelpers.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "common/AppServices.h"
#include "common/instruments/BourseRegistry.h"
#include "common/SessionState.h"
#include "platform/base/Time.h"

namespace {

using namespace std::chrono;

constexpr int64_t kDaySeconds = 86400;

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

int digitCount(uint32_t v)
{
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

int currentMarketYear() { return MarketTimeToParts(MarketTimeNow()).year; }

// Market words of tables to drop at once; nothing in the program adds to it.
std::vector<uint16_t>& listedBourses()
{
    static std::vector<uint16_t> words;
    return words;
}

} // namespace

int64_t MarketTimeFromParts(int year, int month, int day, int hour, int minute, int second)
{
    const year_month_day first{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                               std::chrono::day{1}};
    const int64_t days = sys_days(first).time_since_epoch().count() + (day - 1);
    return days * kDaySeconds + int64_t{hour} * 3600 + int64_t{minute} * 60 + second -
           kMarketUtcOffsetSeconds;
}

MarketDateTime MarketTimeToParts(int64_t time)
{
    const int64_t local = time + kMarketUtcOffsetSeconds;
    int64_t days = local / kDaySeconds;
    int64_t rest = local % kDaySeconds;
    if (rest < 0) {
        rest += kDaySeconds;
        --days;
    }
    const sys_days d{std::chrono::days{days}};
    const year_month_day ymd{d};
    MarketDateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    out.weekday = static_cast<int>(weekday{d}.c_encoding());
    return out;
}

int64_t MarketTimeNow() { return plat::nowUtc(); }

int64_t PackedDateToTime(uint32_t v)
{
    if (v == 0)
        return 0;
    const uint32_t w = v % 100000000;
    const int y = static_cast<int>(w / 10000);
    int year, month, day, hour, minute;
    if (y < 1970) {
        year = MinuteStampYear(v);
        month = MinuteStampMonthDay(v) / 100;
        day = MinuteStampMonthDay(v) % 100;
        hour = MinuteStampHourMinute(v) / 100;
        minute = MinuteStampHourMinute(v) % 100;
    } else if (y <= 2037) {
        year = y;
        month = static_cast<int>(w % 10000) / 100;
        day = static_cast<int>(w % 100);
        hour = minute = 0;
    } else {
        year = 2037;
        month = 20;
        day = 37;
        hour = static_cast<int>(w % 10000) / 100;
        minute = static_cast<int>(w % 100);
    }
    if (!inRange(day, 1, 31))
        day = 1;
    if (!inRange(month, 1, 12))
        month = 1;
    if (!inRange(hour, 0, 24))
        hour = 0;
    if (!inRange(minute, 0, 60))
        minute = 0;
    return MarketTimeFromParts(year, month, day, hour, minute, 0);
}

int64_t PackedToTimeT(uint32_t v)
{
    int year, month, day, hour = 0, minute = 0;
    if (digitCount(v) <= 8) {
        if (v / 10000 >= 1900) {
            year = static_cast<int>(v / 10000);
            month = static_cast<int>(v % 10000) / 100;
            day = static_cast<int>(v % 100);
        } else {
            year = currentMarketYear();
            month = static_cast<int>(v / 1000000);
            day = static_cast<int>(v / 10000 % 100);
            hour = static_cast<int>(v % 10000) / 100;
            minute = static_cast<int>(v % 100);
        }
    } else {
        year = MinuteStampYear(v);
        month = MinuteStampMonthDay(v) / 100;
        day = MinuteStampMonthDay(v) % 100;
        hour = MinuteStampHourMinute(v) / 100;
        minute = MinuteStampHourMinute(v) % 100;
    }
    if (!inRange(day, 1, 31) || !inRange(month, 1, 12) || !inRange(hour, 0, 23) ||
        !inRange(minute, 0, 59))
        return -1;
    return MarketTimeFromParts(year, month, day, hour, minute, 0);
}

int64_t PackedToTimeTOrNow(uint32_t v)
{
    const int64_t t = PackedToTimeT(v);
    return t <= 99999999 ? MarketTimeNow() : t;
}

int GetTimeHHMMSS()
{
    const MarketDateTime now = MarketTimeToParts(MarketTimeNow());
    return now.hour * 10000 + now.minute * 100 + now.second;
}

int GetDateYYYYMMDD()
{
    const MarketDateTime now = MarketTimeToParts(MarketTimeNow());
    return now.year * 10000 + now.month * 100 + now.day;
}

int PreviousWeekday(int date)
{
    const int year = date / 10000;
    const int month = date % 10000 / 100;
    const int day = date % 100;
    if (year < 1900 || !inRange(month, 1, 12) || !inRange(day, 1, 31))
        return -1;
    // Noon keeps the day whatever carries happen around midnight.
    const int64_t t = MarketTimeFromParts(year, month, day, 12, 0, 0);
    const int wd = MarketTimeToParts(t).weekday;
    const int back = wd == 1 ? 3 : wd == 0 ? 2 : 1;
    const MarketDateTime p = MarketTimeToParts(t - back * kDaySeconds);
    return p.year * 10000 + p.month * 100 + p.day;
}

bool GetPeriodInfo(int periodType, int16_t* multiple, uint16_t* requestType, std::string* name)
{
    struct Period {
        int type;
        uint16_t kind;
        int16_t multiple;
        const char* name;
    };
    static const Period kPeriods[] = {
        {1, kPeriodKindMinute, 1, "1分"},         {2, kPeriodKindFiveMinutes, 1, "5分"},
        {3, kPeriodKindFiveMinutes, 3, "15分"},    {4, kPeriodKindFiveMinutes, 6, "30分"},
        {5, kPeriodKindFiveMinutes, 12, "60分"},   {6, kPeriodKindDay, 1, "日线"},
        {7, kPeriodKindDay, 7, "周线"},            {8, kPeriodKindDay, 30, "月线"},
        {10, kPeriodKindFiveMinutes, 36, "180分"}, {11, kPeriodKindMinute, 120, "120分"},
        {12, kPeriodKindMinute, 240, "240分"},     {13, kPeriodKindDay, 90, "季线"},
        {14, kPeriodKindDay, 360, "年线"},
    };
    if (periodType == kPeriodMulti)
        return true;    // the multi-period is described by GetMultiPeriodInfo
    for (const Period& p : kPeriods) {
        if (p.type != periodType)
            continue;
        if (multiple)
            *multiple = p.multiple;
        if (requestType)
            *requestType = p.kind;
        if (name)
            *name = p.name;
        return true;
    }
    return false;
}

int GetMultiPeriodInfo(int periodType, int16_t* count, uint16_t* requestType, std::string* text,
                       int* mode)
{
    if (periodType != kPeriodMulti) {
        if (count)
            *count = 1;
        return 0;
    }
    const AppServices* app = GetAppServices();
    auto readInt = [app](const char* key, int def) {
        return app ? app->GetProfileInt("多日线天数", key, def) : def;
    };
    const int m = readInt("多周期类型", 0);
    int n;
    uint16_t kind;
    const char* format;
    if (m == 2) {
        kind = kPeriodKindSecond;
        n = readInt("多秒钟", 3);
        format = "%d秒";
    } else if (m == 1) {
        kind = kPeriodKindMinute;
        n = readInt("多分钟", 3);
        format = "%d分";
    } else {
        kind = kPeriodKindDay;
        n = readInt("多日线天数", 10);
        format = "%d日";
    }
    if (count)
        *count = static_cast<int16_t>(n);
    if (requestType)
        *requestType = kind;
    if (text) {
        char buf[32];
        std::snprintf(buf, sizeof buf, format, n);
        *text = buf;
    }
    if (mode)
        *mode = m;
    return 0;
}

bool IsIntradayPeriod(int periodType, int multiMode)
{
    if (periodType >= 0 && periodType <= 5)
        return true;
    return periodType == kPeriodMulti && (multiMode == 1 || multiMode == 2);
}

bool IsStoredPeriod(int requestType, int multiple)
{
    if (!(GetServerOptionWord() & kServerAnswersAllPeriods))
        return false;
    switch (requestType) {
    case kPeriodKindDay:
        return multiple == 0 || multiple == 1 || multiple == 7 || multiple == 30 ||
               multiple == 90 || multiple == 360;
    case kPeriodKindFiveMinutes:
        return multiple == 0 || multiple == 1 || multiple == 3 || multiple == 6 || multiple == 12;
    case kPeriodKindMinute:
        return multiple == 0 || multiple == 1;
    default:
        return false;
    }
}

int GetDefaultPeriodKind(const void*)
{
    return kPeriodKindFiveMinutes;
}

float GetPriceTick(float price, int market)
{
    if ((market & 0xF) == 3)
        return 0.05f;
    static const struct {
        float upTo;
        float step;
    } kSteps[] = {
        {0.25f, 0.001f}, {0.5f, 0.005f}, {2.0f, 0.01f},  {5.0f, 0.025f},  {30.0f, 0.05f},
        {50.0f, 0.1f},   {100.0f, 0.25f}, {200.0f, 0.5f}, {1000.0f, 1.0f}, {9995.0f, 2.5f},
    };
    for (const auto& s : kSteps)
        if (price <= s.upTo)
            return s.step;
    return 0.001f;
}

std::string GetTradeNatureText(int v, int d, bool activeBuy)
{
    if (v + d == 0)
        return "双平仓";
    if (v == d)
        return "双开仓";
    if (d == 0)
        return "换手";
    if (d < 0)
        return activeBuy ? "空平仓" : "多平仓";
    return activeBuy ? "多开仓" : "空开仓";
}

std::string GetInstrumentWord(int market)
{
    switch (market & 0xF000) {
    case 0x8000: return "货币";
    case 0x4000:
    case 0x5000: return "合约";
    default: return "股票";
    }
}

int RemoveListedBourses()
{
    int removed = 0;
    for (uint16_t word : listedBourses())
        removed += RemoveBourse(word);
    return removed;
}
