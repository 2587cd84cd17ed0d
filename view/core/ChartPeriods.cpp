#include "view/core/ChartPeriods.h"

namespace {

// Index = period code 1-14; index 0 is what any other code steps to.
constexpr int kNextChartPeriod[15] = {6, 2, 3, 4, 5, 11, 7, 8, 13, 6, 6, 12, 6, 14, 1};
constexpr int kPrevChartPeriod[15] = {6, 14, 1, 2, 3, 4, 12, 6, 7, 6, 6, 5, 11, 8, 13};
constexpr int kNextMinuteChartPeriod[15] = {6, 2, 3, 4, 5, 6, 7, 8, 9, 1, 6, 6, 6, 6, 6};

int ChartPeriodOf(const int (&table)[15], int period)
{
    return period >= 1 && period <= 14 ? table[period] : table[0];
}

} // namespace

int NextChartPeriod(int period) { return ChartPeriodOf(kNextChartPeriod, period); }
int PrevChartPeriod(int period) { return ChartPeriodOf(kPrevChartPeriod, period); }
int NextMinuteChartPeriod(int period) { return ChartPeriodOf(kNextMinuteChartPeriod, period); }
