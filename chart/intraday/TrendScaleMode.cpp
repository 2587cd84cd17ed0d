#include "chart/intraday/TrendScaleMode.h"

namespace {

struct SavedTrendScale {
    bool saved = false;
    double range = 0.0;
};

SavedTrendScale& SavedScale()
{
    static SavedTrendScale state;
    return state;
}

} // namespace

void SetTrendScaleMode(double* range, std::uint8_t* mode, int value)
{
    if (!range || !mode)
        return;
    SavedTrendScale& saved = SavedScale();
    if (value == 2 && *mode == 1) {
        *mode = 2;
        saved.range = *range;
        saved.saved = true;
    } else if (value == 2 && saved.saved) {
        *mode = 1;
        *range = saved.range;
        saved = {};
        return;
    } else {
        *mode = *mode == 2 ? 0 : std::uint8_t(value);
    }
    *range = *mode == 2 ? kTrendFixedRange : 0.0;
}
