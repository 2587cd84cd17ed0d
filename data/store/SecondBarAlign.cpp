#include "data/store/SecondBarAlign.h"

#include "common/DateHelpers.h"
#include "common/instruments/MarketRecord.h"

namespace {
constexpr int kEarlyMinutes = 2;
}

bool AlignSecondBar(const MarketTypeEntry* type, int length, int64_t* elapsed, int64_t* periodStart,
                    int64_t time, int64_t* barEnd)
{
    if (!type || length <= 0)
        return false;
    const MarketDateTime at = MarketTimeToParts(time);
    const int minute = at.hour * 60 + at.minute;
    for (const auto& period : type->periods) {
        const int open = period[0], close = period[1];
        if (open == -1 || close == -1)
            break;
        if (minute < open - kEarlyMinutes || minute > close)
            continue;
        const int64_t start = MarketTimeFromParts(at.year, at.month, at.day, open / 60, open % 60, 0);
        const int64_t end = MarketTimeFromParts(at.year, at.month, at.day, close / 60, close % 60, 0);
        const int64_t since = time - start;
        // Before the open the division rounds toward zero, as the bar count of the first bar.
        int64_t bar = start + static_cast<int64_t>(length) * (since / length + 1);
        if (bar > end)
            bar = end;
        if (elapsed)
            *elapsed = since;
        if (periodStart)
            *periodStart = start;
        if (barEnd)
            *barEnd = bar;
        return true;
    }
    return false;
}
