#include "formula/data/DataSourceUseData.h"

#include <algorithm>
#include <memory>
#include <new>

namespace formula {

CDataSourceUseData::Records CDataSourceUseData::Allocate(int32_t n)
{
    void* raw = AllocSeriesMemory(0, size_t(n));
    if (!raw)
        return Records(nullptr, SeriesMemoryRelease{});
    auto* values = static_cast<DoubleValue*>(raw);
    std::uninitialized_fill_n(values, size_t(n), DoubleValue());
    return Records(values, SeriesMemoryRelease{size_t(n)});
}

void CDataSourceUseData::Free()
{
    m_values.reset();
    m_count = 0;
    m_plain.reset();
    m_plainCount = 0;
    m_plainFresh = false;
    m_plainAsks = 0;
}

void CDataSourceUseData::PlainRelease::operator()(double* plain) const
{
    ::operator delete(plain, std::align_val_t(kSeriesPage));
}

const double* CDataSourceUseData::Plain() const
{
    if (m_plainFresh || !m_values)
        return m_values ? m_plain.get() : nullptr;
    if (++m_plainAsks < 2)
        return nullptr;
    if (!m_plain || m_plainCount != m_count) {
        // At a page boundary, as the records are (4K aliasing against the series a loop writes).
        m_plain.reset(static_cast<double*>(
            ::operator new(size_t(m_count) * sizeof(double), std::align_val_t(kSeriesPage), std::nothrow)));
        m_plainCount = m_plain ? m_count : 0;
        if (!m_plain)
            return nullptr;
    }
    const DoubleValue* values = m_values.get();
    double* plain = m_plain.get();
    for (int32_t i = 0; i < m_count; ++i)
        plain[i] = values[i].value;
    m_plainFresh = true;
    return plain;
}

void CDataSourceUseData::Resize(int32_t newCount, int32_t previousCount, bool keep)
{
    m_plainFresh = false;
    m_plainAsks = 0;
    if (newCount < 1) {
        Free();
        return;
    }
    if (newCount == previousCount && m_values && m_count == newCount) {
        // Record by record as the assignment would, without its self test and copy call: a
        // source reloads every field at every instrument of a screening.
        DoubleValue* values = m_values.get();
        for (int32_t i = 0; i < m_count; ++i) {
            if (values[i].handle)
                values[i].ReleaseData();
            values[i].value = kNoValue;
        }
        return;
    }
    Records fresh = Allocate(newCount);
    if (fresh && keep && m_values && m_count < newCount)
        std::copy(m_values.get(), m_values.get() + m_count, fresh.get());
    m_values = std::move(fresh);
    m_count = m_values ? newCount : 0;
}

void CDataSourceUseData::ResizeToOverwrite(int32_t newCount)
{
    // The caller lets go of each value's host data as it writes the value.
    m_plainFresh = false;
    m_plainAsks = 0;
    if (newCount >= 1 && m_values && m_count == newCount)
        return;
    Resize(newCount, 0, false);
}

} // namespace formula
