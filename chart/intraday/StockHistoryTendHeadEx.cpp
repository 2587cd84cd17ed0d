#include "chart/intraday/StockHistoryTendHeadEx.h"

#include <algorithm>

void StockHistoryTendHeadEx::SetArrays(const TrendMinute* minuteArray, const std::int32_t* const* arrays,
                                       int arrayCount)
{
    FreeArrays();
    const int n = std::max<int>(count, 0);
    if (minuteArray)
        minutes.assign(minuteArray, minuteArray + n);
    for (int i = 0; i < kSeriesCount && i < arrayCount; ++i)
        if (arrays && arrays[i])
            series[i].assign(arrays[i], arrays[i] + n);
}

void StockHistoryTendHeadEx::FreeArrays()
{
    minutes.clear();
    for (auto& s : series)
        s.clear();
}
