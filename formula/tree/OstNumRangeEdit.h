// A numeric edit box with a range: values outside it are clamped when read and wrapped or
// clamped when written.
#pragma once

#include "formula/tree/OstNumEdit.h"

#include <cstdint>

namespace formula {

class COstNumRangeEdit : public COstNumEdit {
public:
    void SetRangeValues(double minimum, double maximum)
    {
        m_min = minimum;
        m_max = maximum;
    }
    void SetWrap(uint8_t wrap) { m_wrap = wrap; }
    bool Wraps() const { return m_wrap != 0; }

    void SetValue(double value) override;
    int CheckRange(double value) const override;
    double GetMin() const override { return m_min; }
    double GetMax() const override { return m_max; }

private:
    double m_max = 0;
    double m_min = 0;
    uint8_t m_wrap = 0;
};

} // namespace formula
