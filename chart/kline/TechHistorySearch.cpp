#include "chart/kline/TechHistorySearch.h"

#include <algorithm>

bool TechHistorySearch::TakeWanted(int wanted, int repeats)
{
    if (!pending_)
        return true;
    if (wanted == lastWanted_) {
        if (++repeats_ >= repeats - 1) {
            more_ = 0;
            repeats_ = 0;
            lastWanted_ = 0;
            return false;
        }
        return true;
    }
    repeats_ = 0;
    lastWanted_ = std::uint16_t(std::clamp(wanted, 0, 0xFFFF));
    return true;
}
