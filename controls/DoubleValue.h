// Value cell of the grids: a double and a state word.
#pragma once

#include <cstdint>

// The value stored when a cell has no value.
constexpr int32_t kInvalidValue = -2147483647 - 1;

struct DoubleValue {
    double value = 0.0;
    int32_t state = 0;

    DoubleValue() = default;
    explicit DoubleValue(double v) : value(v), state(0) {}
};

// Size of the record where it is stored in a packed image.
constexpr int kDoubleValueImageSize = 12;
