// The direction of a bar of the K-line data.
#include "chart/KLineData.h"

bool KLineData::IsUpBar(int index) const
{
    const StockDay* bar = GetBar(index);
    if (!bar)
        return false;
    if (bar->open == bar->close) {
        const StockDay* previous = GetBar(index - 1);
        if (previous)
            return bar->close >= previous->close;
    }
    return bar->close >= bar->open;
}
