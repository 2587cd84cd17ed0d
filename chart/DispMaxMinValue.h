// A displayed extreme of a K-line figure: the bar that holds it and its value.
#pragma once

#include <cstdint>

class CDispMaxMinValue {
public:
    std::int32_t nIndex = -1;
    double dValue = 0.0;
};
