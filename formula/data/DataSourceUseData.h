// The values of one bar field of a data source.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstdint>
#include <memory>

namespace formula {

class CDataSourceUseData {
public:
    bool IsEmpty() const { return !m_values; }
    void Free();
    // new count < 1 frees; equal to the previous load's count with values kept: all reset to no
    // value; keep: a new array with the old values in front when the old one was shorter;
    // otherwise a fresh array of no values. A failed allocation leaves no values.
    void Resize(int32_t newCount, int32_t previousCount, bool keep);
    // Resize without keeping, for a caller that writes every one of the new count's values
    // next and lets go of their host data as it does: an array of that count already is kept
    // as it is.
    void ResizeToOverwrite(int32_t newCount);
    DoubleValue* Values() const { return m_values.get(); }
    int32_t Count() const { return m_count; }
    // The values as 8-byte doubles for the loops that read them: made from the records when
    // asked for a second time after a change (every change goes through the calls above), kept
    // until the next; null before (a field read once, as a screening reads it, is not worth the
    // pass) and when no memory could be had.
    const double* Plain() const;

private:
    struct PlainRelease {
        void operator()(double* plain) const;
    };

    // The records sit at a page boundary when they are many (see AllocSeriesMemory).
    using Records = std::unique_ptr<DoubleValue[], SeriesMemoryRelease>;
    static Records Allocate(int32_t n);

    Records m_values;
    int32_t m_count = 0;
    mutable std::unique_ptr<double[], PlainRelease> m_plain;
    mutable int32_t m_plainCount = 0;
    mutable bool m_plainFresh = false;
    mutable int32_t m_plainAsks = 0; // since the last change
};

} // namespace formula
