// One price alarm (a break above an upper or below a lower price of one instrument) and the
// small price and time helpers the alarm windows share.
#pragma once

#include <cstdint>
#include <string>

#include "common/instruments/CodeInfo.h"

namespace plat { class Archive; }

struct HqAlarmStockPriData {
    // The record as the alarm file and the windows count it.
    static constexpr int kRecordSize = 49;
    static constexpr std::uint8_t kArmed = 1;
    static constexpr std::uint8_t kFired = 0;
    // The code text of a stored record holds at most this many characters; more is damage.
    static constexpr std::size_t kMaxCodeText = 6;

    CodeInfo m_code;
    double m_dUpperPrice = 0.0;   // 0: no upper bound
    double m_dLowerPrice = 0.0;   // 0: no lower bound
    std::int32_t m_nRefPrice = 0;  // thousandths, truncated
    std::int32_t m_nRefPriceCopy = 0;
    std::int32_t m_nVolumeMark = 0;
    std::int32_t m_nSpare = 0;     // not stored
    std::uint8_t m_byStatus = 0;   // 1 armed, 0 fired or off
    std::uint64_t m_nLineId = 0;   // the alert line's two int32, the first in the low half

    // Stores or loads one record; false when the bytes do not hold one (short or damaged).
    bool Serialize(plat::Archive& ar);
    // A new alarm around price: ratio above and below, armed, the volume mark set to value.
    void Init(const CodeInfo* code, std::int32_t value, double price, double ratio);
    // +1 above a set upper bound, -1 below a set lower bound, else 0 (both strict).
    int CheckPrice(double price) const;
    // Same market word and code text. Instruments of two markets share code texts (the
    // Shanghai index and a Shenzhen share are both 000001), so the market counts too.
    bool IsSameCode(const CodeInfo* code) const;
    bool IsArmed() const { return m_byStatus != 0; }
};

// The previous close of the instrument from the stock table, divided by its market's price unit
// when scaled; -1 for a null code or one the table does not know.
double GetPreviousClose(const CodeInfo* code, bool scaled);
// A non-negative value with that many places, a point always written ("12." for 0 places),
// "0." and zeros for values below 1.
std::string FormatFixedPrice(double value, int decimals);
// "HH:MM" of an HHMM number.
std::string FormatAlarmTime(int hhmm);
// Digits, at most one point, a minus only first; the empty text is valid.
bool IsDecimalText(const std::string& text);
