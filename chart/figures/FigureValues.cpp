// Small value helpers of the figure code.
#include "chart/figures/FigureValues.h"

bool DoubleEquals(double a, double b) { return a == b; }

bool IntBelowValue(std::int32_t a, const formula::DoubleValue& b) { return double(a) < b.value; }

formula::DoubleValue ScaleValue(const formula::DoubleValue& v, double factor)
{
    return formula::DoubleValue(v.value * factor);
}

std::int32_t MapToRange(double d, double a, double b, double c)
{
    return std::int32_t(d * (a - b) / (c - b));
}

std::string NumberUnitText(std::int64_t magnitude)
{
    struct Unit {
        std::int64_t from;
        const char* word;
    };
    static constexpr Unit kUnits[] = {
        {1000000000, "十亿"}, {100000000, "亿"}, {10000000, "千万"}, {1000000, "百万"}, {100000, "十万"},
        {10000, "万"},        {1000, "千"},      {100, "百"},        {10, "*10"},
    };
    for (const Unit& unit : kUnits)
        if (magnitude >= unit.from)
            return unit.word;
    return {};
}

std::int32_t ScanMaxValue(const std::int32_t* values, int from, int to, std::int32_t max, formula::DoubleValue* min)
{
    for (int i = from; values && i <= to; ++i) {
        if (values[i] == 0x7FFFFFFF)
            continue;
        if (values[i] > max)
            max = values[i];
        if (min && double(values[i]) < min->value)
            min->value = values[i];
    }
    return max;
}
