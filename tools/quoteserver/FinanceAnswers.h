// The stand-in's finance records: the history (0x0802, 160-byte records of report dates, oldest
// first), the latest figures (0x0801) and the ex-rights events (0x0803).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quoteserver {

// The answer of a finance request; empty for any other request.
std::vector<std::uint8_t> FinanceAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);
// The latest figures of the given 8-byte codes (0x0801, sent after the markets at login): per
// code a 168-byte record of the code, the value word 1 and the 39 figures of its newest report (the ninth, the circulating
// shares in ten thousands, such that a seeded day's volume turns 1 to 3% of them).
std::vector<std::uint8_t> LatestFinanceAnswer(const std::vector<std::vector<std::uint8_t>>& codes,
                                              std::uint32_t seed);

// One ex-rights event of a share's seeded history: its date (yyyymmdd, a trading day of the
// history) and per share the bonus shares, the rights shares, the rights price and the cash
// dividend (prices in yuan, whole cents).
struct ExRightsEvent {
    std::int32_t date = 0;
    float bonus = 0, rights = 0, rightsPrice = 0, dividend = 0;
};
// The events of an instrument, oldest first: a few Shanghai and Shenzhen A shares have some (a
// cash dividend, bonus shares, a rights issue, or all three on one day), every other code none.
// Their money is a part of the share's previous close in the tables (`anchor`, x 1000).
std::vector<ExRightsEvent> SeededExRights(std::uint16_t market, const std::string& code, std::int32_t anchor);
// The close of the day before an event (x 1000, before rounding to a price step), from the
// reference price the event's day opens from: what the shares were worth with the bonus, the
// rights and the dividend still on them. The history's gap at the event.
double CloseWithRights(std::int32_t reference, const ExRightsEvent& event);

// The ex-rights events sent after the markets at login (0x0803): the byte count after the head at
// 16, then for each share with events its 8-byte code, 8 zero bytes, one 20-byte item per event
// (date yyyymmdd, bonus shares, rights shares, rights price and cash dividend per share as
// floats) and -1; a closing -1 after the last group. The events of the seeded history.
std::vector<std::uint8_t> ExRightsAnswer(std::uint32_t seed);

}  // namespace quoteserver
