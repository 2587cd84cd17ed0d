// A per-share or ratio finance figure as the terminal and the demo's company files write it.
#pragma once

#include <cstdio>
#include <string>

// The figure with its places cut, not rounded, to the given count (13.2699 gives 13.26). It is
// read to five places first, so that a float's last bits (0.61999998) cost it no place.
inline std::string CutFinanceDecimals(double value, int places)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5f", value);
    std::string text = buffer;
    const std::size_t point = text.find('.');
    if (point != std::string::npos && places >= 0 && places < 5)
        text.resize(places == 0 ? point : point + 1 + std::size_t(places));
    return text;
}
