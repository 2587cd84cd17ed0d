// Date numbers (YYYYMMDD) of market data: checks, conversions and the Chinese date text.
#pragma once

#include <cstdint>
#include <string>

// 1970 < year <= 2038.
bool IsYearInTimeRange(int year);
// A value above 9999 is taken as a date number.
bool IsLeapYear(int year);
// month index 0-11; 30 above 11.
int DaysInMonth(int year, int monthIndex);
// A real date of the time range whose midnight (market time) is not in the future.
bool IsValidDateNumber(int32_t date);
int32_t TimeToDateNumber(int64_t time);
// Midnight of the date (market time), or 0 for an invalid date.
int64_t DateNumberToTime(int32_t date);
// "YYYY年MM月DD日" for dates after 19710101, then "hh:mm:ss" when time >= 0.
std::string FormatChineseDateTime(int32_t date, int32_t time);
