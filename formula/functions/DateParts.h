// The parts of a bar's date number, whichever of its three forms it has.
#pragma once

#include <cstdint>

namespace formula {

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

inline constexpr uint32_t kMinuteFormStart = 100000000; // more than eight digits
inline constexpr int kMinuteFormBaseYear = 1990;
inline constexpr int kFirstDateYear = 1900;

// The current year in market time, the year of dates written without one.
int CurrentMarketYear();

// More than 8 digits: (year - 1990) * 10^8 + MMDDhhmm; at most 8 with date / 10000 >= 1900:
// YYYYMMDD; otherwise MMDDhhmm in the given current year. False when a part is out of range.
inline bool SplitDateNumber(uint32_t date, int currentYear, DateParts& p)
{
    if (date >= kMinuteFormStart) {
        p.year = int(date / 100000000) + kMinuteFormBaseYear;
        date %= 100000000;
    } else if (date / 10000 >= uint32_t(kFirstDateYear)) {
        p.year = int(date / 10000);
        p.month = int(date / 100 % 100);
        p.day = int(date % 100);
        p.hour = p.minute = 0;
        return p.day >= 1 && p.day <= 31 && p.month >= 1 && p.month <= 12;
    } else {
        p.year = currentYear;
    }
    p.month = int(date / 1000000);
    p.day = int(date / 10000 % 100);
    p.hour = int(date / 100 % 100);
    p.minute = int(date % 100);
    return p.day >= 1 && p.day <= 31 && p.month >= 1 && p.month <= 12 && p.hour <= 23 && p.minute < 60;
}

} // namespace formula
