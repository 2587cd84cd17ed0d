// Small value helpers of the figure code: comparisons, scaling, range mapping, unit words.
#pragma once

#include <cstdint>
#include <string>

#include "formula/engine/DoubleValue.h"

bool DoubleEquals(double a, double b);
bool IntBelowValue(std::int32_t a, const formula::DoubleValue& b);
formula::DoubleValue ScaleValue(const formula::DoubleValue& v, double factor);
// a in the range b..c mapped onto 0..d, truncated.
std::int32_t MapToRange(double d, double a, double b, double c);
// The unit word of an integer magnitude ("百", "万", ...); empty below 10.
std::string NumberUnitText(std::int64_t magnitude);
// The maximum of an integer array, from the start value on; the minimum is lowered to any
// smaller value. 0x7FFFFFFF is skipped.
std::int32_t ScanMaxValue(const std::int32_t* values, int from, int to, std::int32_t max, formula::DoubleValue* min);
