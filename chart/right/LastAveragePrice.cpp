#include "chart/right/LastAveragePrice.h"

float& LastAveragePrice()
{
    static float value = 0.0f;
    return value;
}
