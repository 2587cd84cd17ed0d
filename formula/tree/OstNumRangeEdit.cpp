#include "formula/tree/OstNumRangeEdit.h"

namespace formula {

int COstNumRangeEdit::CheckRange(double value) const
{
    if (value < m_min)
        return -1;
    return value > m_max ? 1 : 0;
}

void COstNumRangeEdit::SetValue(double value)
{
    if (value > m_max)
        value = m_wrap ? m_min : m_max;
    else if (value < m_min)
        value = m_wrap ? m_max : m_min;
    COstNumEdit::SetValue(value);
}

} // namespace formula
