// The K-line data of a figure, as far as the painter reads it: its bars and their direction.
#pragma once

#include <vector>

#include "common/instruments/StockDay.h"

class KLineData {
public:
    std::vector<StockDay>& Bars() { return m_bars; }
    const std::vector<StockDay>& Bars() const { return m_bars; }
    int GetCount() const { return int(m_bars.size()); }
    const StockDay* GetBar(int index) const
    {
        return index >= 0 && index < GetCount() ? &m_bars[std::size_t(index)] : nullptr;
    }
    // Rising when the close is at least the open, or, with open equal to close, at least the
    // previous close; false outside the data.
    bool IsUpBar(int index) const;

private:
    std::vector<StockDay> m_bars;
};
