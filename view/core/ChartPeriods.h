// The chart period cycles the period keys step through (period codes 1-14; any other code
// steps to the day period).
#pragma once

int NextChartPeriod(int period);
int PrevChartPeriod(int period);
// The cycle of the minute periods only.
int NextMinuteChartPeriod(int period);
