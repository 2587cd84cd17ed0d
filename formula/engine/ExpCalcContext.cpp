#include "formula/engine/ExpCalcContext.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/SharedObjectTable.h"

namespace formula {

ExpCalcContext::~ExpCalcContext()
{
    FreeSeries();
    scalar.ReleaseData();
}

void ExpCalcContext::FreeSeries()
{
    if (series && !(flags & kFrameBorrowed))
        HostFree(series, kHostSeries);
    series = nullptr;
    count = 0;
    flags &= ~kFrameBorrowed;
    fieldSource = nullptr;
    fieldOf = nullptr;
}

bool ExpCalcContext::AllocSeries(int32_t n)
{
    FreeSeries();
    if (n < 1)
        return false;
    series = static_cast<DoubleValue*>(HostAlloc(uintptr_t(n), kHostSeries));
    count = series ? n : 0;
    return series != nullptr;
}

bool ExpCalcContext::AllocSeriesToOverwrite(int32_t n)
{
    FreeSeries();
    if (n < 1)
        return false;
    series = HostAllocSeriesToOverwrite(uintptr_t(n));
    count = series ? n : 0;
    return series != nullptr;
}

void ExpCalcContext::LendSeries(DoubleValue* values, int32_t n)
{
    FreeSeries();
    series = values;
    count = values ? n : 0;
    flags |= kFrameBorrowed;
}

void ExpCalcContext::LendField(DoubleValue* values, int32_t n, const CKtDataSource* source, int fieldCode)
{
    LendSeries(values, n);
    fieldSource = values ? source : nullptr;
    field = fieldCode;
    fieldOf = values;
}

const double* ExpCalcContext::PlainValues() const
{
    // Only while the frame still holds that field's values, all of them.
    if (!fieldSource || !series || series != fieldOf || !(flags & kFrameBorrowed) ||
        fieldSource->GetFieldValues(field) != series || count != fieldSource->GetBarCount())
        return nullptr;
    return fieldSource->GetFieldPlain(field);
}

DoubleValue* ExpCalcContext::TakeSeries(int32_t& n, bool& borrowed)
{
    DoubleValue* taken = series;
    n = count;
    borrowed = (flags & kFrameBorrowed) != 0;
    series = nullptr;
    count = 0;
    flags &= ~kFrameBorrowed;
    fieldSource = nullptr;
    fieldOf = nullptr;
    return taken;
}

bool CLineProperty::AllocSeries(int32_t n)
{
    if (series && n == count)
        return true;
    if (series)
        HostFree(series, kHostSeries);
    series = nullptr;
    count = allocated = 0;
    if (n < 1)
        return false;
    series = static_cast<DoubleValue*>(HostAlloc(uintptr_t(n), kHostSeries));
    count = allocated = series ? n : 0;
    return series != nullptr;
}

} // namespace formula
