// The stand-in's intraday answers: one seeded trading day per instrument, and the answers of the
// intraday requests made from it (trend, overlay trend, buying/selling power, total holding,
// history day, ticks, the day's minutes and the line sets).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quoteserver {

struct DayMinute {
    std::int32_t price = 0;        // x 1000
    std::uint32_t total = 0;       // cumulative volume, shares
    std::int32_t volume = 0;       // the minute's volume
    std::int32_t average = 0;      // trunc(amount / total + 0.5)
    std::int32_t buyPower = 0;
    std::int32_t sellPower = 0;
};

struct SeededDay {
    std::int32_t date = 0;
    std::int32_t prevClose = 0;
    std::int32_t open = 0, high = 0, low = 0, latest = 0;
    std::uint32_t volume = 0;
    double amount = 0.0;
    std::vector<DayMinute> minutes;  // empty for an instrument the seeded markets don't list
};

// The seeded day of the instrument (240 minutes from its previous close in the market tables);
// day 0 is today in UTC+8, another date gives that date's day.
SeededDay IntradayDay(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date = 0);
// The market word of the first seeded market listing the code; 0 when none does.
std::uint16_t IntradayMarketOf(const std::string& code, std::uint32_t seed);
// The answer of an intraday request (0x0301, 0x0E06's minutes, 0x0302, 0x0303, 0x060B, 0x0304,
// 0x0309, 0x0305, 0x0703, 0x0306, 0x0308); empty for any other request or an unknown code.
std::vector<std::uint8_t> IntradayAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);
// "minute<TAB>price<TAB>volume<TAB>average" lines of the code's day; empty for an unknown code.
std::string PrintDay(const std::string& code, std::uint32_t seed);

}  // namespace quoteserver
