#include "common/DateNumbers.h"

#include "platform/base/Time.h"

#include <cstdio>

bool IsYearInTimeRange(int year) { return year > 1970 && year <= 2038; }

bool IsLeapYear(int year)
{
    if (year > 9999) year /= 10000;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int monthIndex)
{
    if (monthIndex > 11) return 30;
    switch (monthIndex) {
    case 1: return IsLeapYear(year) ? 29 : 28;
    case 3: case 5: case 8: case 10: return 30;
    default: return 31;
    }
}

bool IsValidDateNumber(int32_t date)
{
    const int year = date / 10000, month = date % 10000 / 100, day = date % 100;
    if (!IsYearInTimeRange(year) || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month - 1)) return false;
    plat::DateTime dt;
    dt.year = year;
    dt.month = month;
    dt.day = day;
    return plat::marketMakeTime(dt) <= plat::nowUtc();
}

int32_t TimeToDateNumber(int64_t time) { return plat::packDate(plat::marketTime(time)); }

int64_t DateNumberToTime(int32_t date)
{
    if (!IsValidDateNumber(date)) return 0;
    plat::DateTime dt;
    dt.year = date / 10000;
    dt.month = date % 10000 / 100;
    dt.day = date % 100;
    return plat::marketMakeTime(dt);
}

std::string FormatChineseDateTime(int32_t date, int32_t time)
{
    char buf[64];
    std::string out;
    if (date > 19710101) {
        std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日", date / 10000, date % 10000 / 100, date % 100);
        out += buf;
    }
    if (time >= 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
        out += buf;
    }
    return out;
}
