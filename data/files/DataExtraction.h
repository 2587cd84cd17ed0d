// Conversion of day and minute bars into weeks, months and multiples of the base period.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/instruments/StockDay.h"
#include "common/instruments/CodeInfo.h"

// Bar kinds of a period request.
constexpr uint16_t kBarKindDay = 16;
constexpr uint16_t kBarKindFiveMinutes = 48;
constexpr uint16_t kBarKindMinute = 192;
constexpr uint16_t kBarKindNeverConverted = 224;

// The period part of a request: the multiple of the base period, its kind, the instrument.
struct BarPeriod {
    int16_t multiple = 1;  // day bars: 7 week, 30 month, other N: N bars
    uint16_t kind = kBarKindDay;
    CodeInfo code;
};

// One object per thread; its buffers hold the last three results.
class CDataExtraction {
public:
    static constexpr int kBufferCount = 3;

    // The bars of the requested period in the buffer of bufferIndex, or null (no input, unknown
    // buffer, kind 224, no conversion needed and no copy wanted). Day bars are first adjusted in
    // place by the ex-rights events when exRightsMode is not 0. Volume and amount are summed
    // without overflow and saturate at their fields.
    const std::vector<StockDay>* Extract(StockDay* bars, int count, const BarPeriod* period, int bufferIndex,
                                         int exRightsMode, bool copy);

private:
    int groupSize(const StockDay* cursor, const BarPeriod& period) const;
    int monthGroup(const StockDay* cursor) const;
    int weekGroup(const StockDay* cursor) const;
    int minuteGroup(const StockDay* cursor, const BarPeriod& period) const;
    const StockDay* nextBar(const StockDay* cursor, int group);

    int32_t m_processed = 0;
    const StockDay* m_last = nullptr;
    std::array<std::vector<StockDay>, kBufferCount> m_buffers;
    StockDay m_output;
};
