// A formula row of a quote list: an instrument record of class 0x1400 carrying its text.
#pragma once

#include <string>

#include "common/instruments/StockUserInfo.h"

struct FormulaRowItem : StockUserInfo {
    std::string text;  // UTF-8; what a double click hands the child frame
};

inline constexpr std::uint16_t kFormulaRowClass = 0x1400;
