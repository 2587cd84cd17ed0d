#include "formula/data/DataSourceUseData.h"

#include <algorithm>
#include <new>

namespace formula {

void CDataSourceUseData::Free()
{
    m_values.reset();
    m_count = 0;
}

void CDataSourceUseData::Resize(int32_t newCount, int32_t previousCount, bool keep)
{
    if (newCount < 1) {
        Free();
        return;
    }
    if (newCount == previousCount && m_values && m_count == newCount) {
        std::fill(m_values.get(), m_values.get() + m_count, DoubleValue());
        return;
    }
    std::unique_ptr<DoubleValue[]> fresh(new (std::nothrow) DoubleValue[newCount]);
    if (fresh && keep && m_values && m_count < newCount)
        std::copy(m_values.get(), m_values.get() + m_count, fresh.get());
    m_values = std::move(fresh);
    m_count = m_values ? newCount : 0;
}

} // namespace formula
