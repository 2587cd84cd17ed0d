#include "chart/right/LastAveragePrice.h"

float& LastAveragePrice()
{
    static float value = 0.0f;
    return value;
}

std::int32_t& HistoryPreClose()
{
    static std::int32_t value = 0;
    return value;
}
