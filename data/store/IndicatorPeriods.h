// Periods, keys and date stamps of the indicator bar series.
#pragma once

#include <cstdint>
#include <string>

#include "common/instruments/CodeInfo.h"

struct MarketTypeEntry;

// The period part of a bar request.
struct IndicatorDescriptor {
    static constexpr int kImageSize = 20;

    int32_t count = 0;     // period count
    uint16_t type = 0;     // request type: 0x0010 day, 0x0030 five-minute, 0x00C0 minute, 0x00E0 second
    CodeInfo code;

    void read(const uint8_t* image);
    void write(uint8_t* image) const;
};
static_assert(IndicatorDescriptor::kImageSize == 4 + 6 + 2 + CodeInfo::kImageSize);

// Multi-period modes of period type 9.
constexpr int kMultiDays = 0;
constexpr int kMultiMinutes = 1;
constexpr int kMultiSeconds = 2;

// "30,3": the type in lower-case hexadecimal and the count; empty for other types.
std::string IndicatorKeyText(const IndicatorDescriptor& d);
// Period type (1-9, or -1) of the descriptor; mode receives the multi-period mode or -1.
int PeriodTypeOfRequest(const IndicatorDescriptor& d, int* mode);
// Minutes of one bar of the minute types 1-5 (type 9: the count); 0 otherwise.
int MinutesPerBar(int periodType, int count);
// ",D5", ",M30", ",S5", ",MM" for the value -1; empty for other types.
std::string PeriodSuffixText(int count, int type);

// Stamps of a calendar time in market time.
uint32_t MinuteStampOfTime(int64_t time);  // (year - 1990) MMDDhhmm
uint32_t SecondStampOfTime(int64_t time);  // MMDDhhmmss
uint32_t DayStampOfTime(int64_t time);     // YYYYMMDD
// The date word of a bar of the period type and mode at time.
uint32_t BarDateOfTime(int64_t time, int periodType, int mode);

// Minute of the day of a minute index, walking the type's trading segments.
int MinuteOfDayOfIndex(int32_t tradingDate, int index, const MarketTypeEntry* type);
// Minute stamp of a minute index: the date from headTime when given, else the trading date
// (one day later once the segments have crossed midnight).
uint32_t BarStampOfIndex(int32_t tradingDate, int index, const MarketTypeEntry* type, int64_t headTime);
