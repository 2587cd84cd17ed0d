#include "frame/replay/ReplayDays.h"

#include "common/ValueFormat.h"
#include "platform/base/Time.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::int64_t kMarketUtcOffsetSeconds = 8 * 3600;

bool toDays(int yyyymmdd, std::chrono::sys_days& out)
{
    using namespace std::chrono;
    const year_month_day ymd{year(yyyymmdd / 10000), month(unsigned(yyyymmdd / 100 % 100)),
                             day(unsigned(yyyymmdd % 100))};
    if (yyyymmdd <= 0 || !ymd.ok()) return false;
    out = sys_days(ymd);
    return true;
}

int fromDays(std::chrono::sys_days d)
{
    using namespace std::chrono;
    const year_month_day ymd(d);
    return int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
}

bool isWeekend(std::chrono::sys_days d)
{
    const std::chrono::weekday w(d);
    return w == std::chrono::Saturday || w == std::chrono::Sunday;
}

} // namespace

int StepTradingDay(int yyyymmdd, int step)
{
    std::chrono::sys_days d;
    if ((step != 1 && step != -1) || !toDays(yyyymmdd, d)) return yyyymmdd;
    do d += std::chrono::days(step);
    while (isWeekend(d));
    return fromDays(d);
}

int MarketToday()
{
    const std::int64_t local = plat::nowUtc() + kMarketUtcOffsetSeconds;
    const std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return fromDays(std::chrono::sys_days(std::chrono::days(days)));
}

bool IsDayAfterMarketNow(int yyyymmdd) { return yyyymmdd > MarketToday(); }

std::string ReplayTitle(int yyyymmdd)
{
    std::chrono::sys_days d;
    if (!toDays(yyyymmdd, d)) return {};
    std::string weekday;
    GetWeekdayName(weekday, int(std::chrono::weekday(d).c_encoding()) + 1);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d ", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return text + weekday;
}

std::string ReplayRefusal(int yyyymmdd)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return std::string(text) + " 还没有开盘，不能查看。";
}
