// The trading day of an instrument's market in minutes, as the detail grids show their times.
#pragma once

#include <cstdint>
#include <string>

struct StockUserInfo;

// The time of a minute-table index as "HH:MM": index firstMinutes is the first minute of the
// second segment.
void FormatMinuteTime(std::string& out, int index, int firstMinutes, int secondStart, int firstStart);

// The first segment's length in minutes, the day's first minute, the second segment's first
// minute and both as market times; false without a market date or market type.
bool GetTradingSegments(const StockUserInfo* stock, std::int16_t* minutes, std::int16_t* start, std::int16_t* end,
                        std::int64_t* openTime, std::int64_t* secondTime);
