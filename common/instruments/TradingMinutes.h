// Minute indexes of the trading day: to a market date-time, from a clock time, from an offset.
#pragma once

#include <cstdint>

// The 11 (open, close) pairs of the word's type entry and count 11; null without an entry.
const int16_t (*GetTypePeriods(int market, int* count))[2];
// 1 and the calendar time (market time, see DateHelpers.h) of the minute index; 0 when the
// word has no table or type entry or the index lies beyond the periods.
int GetTimeOfMinuteIndex(int64_t* out, int market, int index, bool snap);
// Minute index of a clock time hhmm; 0 outside every period or without a type entry.
int MinuteIndexOfTime(int market, int hhmm);
// Minute of the day offset minutes after the first open, over the first two periods.
int OffsetToMarketMinute(int market, int offset, int* nextDay);
// A calendar time from clamped parts (market time; the daylight flag is not used there).
int64_t MakeTradingTime(int year, int month, int day, int hour, int minute, int second,
                        int daylight);
bool IsNightMarketA(int market);
bool IsNightMarketB(int market);

// The minute of the day (0-1439) that lies index trading minutes into up to `count` (open,
// close) segments ended by -1; a segment closing before it opens runs past midnight. An index
// past the last segment gives its close. -1 without segments.
int TradingMinuteToClock(int index, const int16_t (*segments)[2], int count);
// The packed minute date ((year - 1990) x 10^8 + MMDDhhmm) of the trading minute `offset`
// into the segments of the YYYYMMDD day; 0 without segments.
uint32_t TradingOffsetToDate(int yyyymmdd, int offset, const int16_t (*segments)[2], int count);
