// The numeric conventions of the C library's current locale (decimal point, digit grouping).
#pragma once

#include <string>

namespace plat {

struct NumericLocale {
    std::string decimalPoint = ".";   // never empty
    std::string thousandsSep;         // may be empty (no grouping sign)
    int firstGroup = 0;               // integer digits of the first group; 0: no grouping
};

// Read now from the C library (the locale the program set, "C" unless it set one).
NumericLocale numericLocale();

}  // namespace plat
