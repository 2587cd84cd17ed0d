// Value arithmetic of the figure's range code: comparisons with whole numbers and arithmetic
// whose results are new plain values (no host data).
#pragma once

#include <cstdint>

#include "formula/engine/DoubleValue.h"

inline bool GreaterThanInt(const formula::DoubleValue& value, std::int32_t n) { return value.value > double(n); }
inline bool LessThanInt(const formula::DoubleValue& value, std::int32_t n) { return value.value < double(n); }
inline formula::DoubleValue AddInt(std::int32_t n, const formula::DoubleValue& value)
{
    return formula::DoubleValue(double(n) + value.value);
}
inline formula::DoubleValue IntMinus(std::int32_t n, const formula::DoubleValue& value)
{
    return formula::DoubleValue(double(n) - value.value);
}
inline formula::DoubleValue MultiplyDouble(const formula::DoubleValue& value, double d)
{
    return formula::DoubleValue(value.value * d);
}
inline formula::DoubleValue DivideInt(const formula::DoubleValue& value, std::int32_t n)
{
    return formula::DoubleValue(value.value / double(n));
}
