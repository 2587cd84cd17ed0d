// The days of the history replay: stepping over weekends, the refusal of a day not yet
// traded (judged in market time, UTC+8), and the replay window's title.
#pragma once

#include <cstdint>
#include <string>

// The day before (step -1) or after (+1), skipping Saturdays and Sundays; the day itself for
// any other step or a day that is no date.
int StepTradingDay(int yyyymmdd, int step);
// Whether the day has not begun yet in market time (today counts from its midnight).
bool IsDayAfterMarketNow(int yyyymmdd);
// The market day of now (YYYYMMDD).
int MarketToday();
// "YYYY/MM/DD 周X"; empty for a day that is no date.
std::string ReplayTitle(int yyyymmdd);
// "YYYY年MM月DD日 还没有开盘，不能查看。"
std::string ReplayRefusal(int yyyymmdd);
