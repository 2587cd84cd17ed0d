// The last average price an intraday page worked out; the futures and forex quote form shows it
// when its own quote carries none.
#pragma once

#include <cstdint>

float& LastAveragePrice();
// The previous close of the last history answer a quote form took (price units).
std::int32_t& HistoryPreClose();
