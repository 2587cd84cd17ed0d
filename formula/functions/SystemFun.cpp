#include "formula/functions/SystemFun.h"

#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/functions/DateParts.h"
#include "formula/functions/HolderRecord.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cmath>

namespace formula {

namespace {

inline constexpr int kDecimalPasses = 10;
inline constexpr double kHighCap = 200000.0;
inline constexpr double kLowFloor = 0.001;

plat::HandleTable& HostDataTable()
{
    static plat::HandleTable table;
    return table;
}

uint32_t Register(void* holder)
{
    return holder ? HostDataTable().add(holder) : 0;
}

// A copy takes a new host copy of the holder under a handle of its own.
uint32_t CopyHostData(uint32_t handle)
{
    auto* holder = HostDataTable().findAs<HolderRecord>(handle);
    return holder ? Register(HostAlloc(reinterpret_cast<uintptr_t>(holder), kHostHolderRecord)) : 0;
}

void ReleaseHostData(uint32_t handle)
{
    void* holder = HostDataTable().find(handle);
    if (!holder)
        return;
    HostDataTable().release(handle);
    HostFree(holder, kHostHolderRecord);
}

bool AnyHostData() { return HostDataTable().size() > 0; }

void InstallHostDataHooks()
{
    static const bool installed = [] {
        SetHostDataCopy(CopyHostData);
        SetHostDataRelease(ReleaseHostData);
        SetHostDataLive(AnyHostData);
        return true;
    }();
    (void)installed;
}

} // namespace

uint32_t CSystemFun::AttachHostData(DoubleValue& value, const HolderRecord* source, bool blank)
{
    InstallHostDataHooks();
    value.ReleaseData();
    if (!source && !blank)
        return 0;
    value.handle = Register(HostAlloc(reinterpret_cast<uintptr_t>(source), kHostHolderRecord));
    return value.handle;
}

HolderRecord* CSystemFun::HostData(uint32_t handle)
{
    return handle ? HostDataTable().findAs<HolderRecord>(handle) : nullptr;
}

void CSystemFun::CopyWithData(DoubleValue& value, const DoubleValue& other)
{
    if (&value == &other)
        return;
    value.ReleaseData();
    value.value = other.value;
    if (other.handle)
        AttachHostData(value, HostData(other.handle), false);
}

void CSystemFun::FromNumber(DoubleValue& value, double number)
{
    value.ReleaseData();
    value.value = number;
}

void CSystemFun::FillDoubleValues(DoubleValue* array, int n, const double* numbers)
{
    for (int i = 0; array && numbers && i < n; ++i)
        FromNumber(array[i], numbers[i]);
}

CKtDataSource* CSystemFun::GetCallDataSource(const ExpCalcContext* frame, const CExpression* formula)
{
    if (frame && frame->dataSource)
        return frame->dataSource;
    if (formula && formula->GetDataSource())
        return formula->GetDataSource();
    return GetDefaultDataSource();
}

CKtDataSource* CSystemFun::CallBlockContext(const CExpression* formula)
{
    return formula ? formula->GetDataSource() : nullptr;
}

int CSystemFun::FirstValidIndex(const DoubleValue* values, int n)
{
    if (!values)
        return 0;
    int i = 0;
    while (i < n && values[i].IsNoValue())
        ++i;
    return i;
}

double CSystemFun::IntPower(double x, int n)
{
    // The magnitude in 64 bits, so the smallest int negates safely.
    uint64_t e = n < 0 ? uint64_t(-int64_t(n)) : uint64_t(n);
    double result = 1.0, base = x;
    while (e) {
        if (e & 1)
            result *= base;
        base *= base;
        e >>= 1;
    }
    return n < 0 ? 1.0 / result : result;
}

int CSystemFun::DecimalCount(double x)
{
    double f = x - std::trunc(x);
    for (int pass = 1; pass <= kDecimalPasses; ++pass) {
        f *= 10.0;
        const double d = f - std::trunc(f);
        if (d < 0.0001 || d > 0.9999)
            return pass;
    }
    return kDecimalPasses;
}

int64_t CSystemFun::DateToTime(uint32_t date)
{
    DateParts p;
    if (!SplitDateNumber(date, CurrentMarketYear(), p))
        return -1;
    plat::DateTime dt;
    dt.year = p.year;
    dt.month = p.month;
    dt.day = p.day;
    dt.hour = p.hour;
    dt.minute = p.minute;
    return plat::marketMakeTime(dt);
}

int CSystemFun::PriceGrid(double high, double low, double& step)
{
    const double d = high - low;
    step = d < 10 ? 100 : d < 20 ? 50 : d < 40 ? 20 : d < 100 ? 10 : d < 1000 ? 1 : 0.01;
    const double buckets = std::trunc(d * step + 10);
    return buckets > 0 && buckets < 2147483647.0 ? int(buckets) : 0;
}

void CSystemFun::ScanHighLow(const DoubleValue* highs, const DoubleValue* lows, int n, double& max, double& min)
{
    for (int i = 0; i < n; ++i) {
        // Elements are read by value: their doubles are not aligned.
        if (highs)
            max = std::max(max, double(highs[i].value));
        if (lows)
            min = std::min(min, double(lows[i].value));
    }
    max = std::min(max, kHighCap);
    min = std::max(min, kLowFloor);
}

double CSystemFun::ChipDistributionStep(double high, double low, double volume, float* buckets, double capital,
                                        double rangeMax, double rangeMin, bool byVolume, double factor)
{
    double s = 0.0;
    const int count = PriceGrid(rangeMax, rangeMin, s);
    if (!buckets || count <= 0 || !(volume > 0) || capital == 0 || high > rangeMax)
        return s;
    const double t = std::trunc(s * rangeMin);
    const double covered = std::trunc((high - low) * s + 0.5);
    if (!(covered > 0) || covered > count)
        return s;
    const int n = int(covered);
    const double first = std::max(std::trunc(s * low + 0.5), t) - t;
    if (!(first >= 0) || first + n > count)
        return s;
    const int o = int(first);
    const double u = volume * factor;
    const double w = byVolume ? u / n : capital / n;
    const double v = std::max(0.0, 1.0 - u / capital);
    if (v >= 1.0)
        return s;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        buckets[i] = float(buckets[i] * v);
    for (int i = o; i < o + n; ++i)
        buckets[i] = float(buckets[i] + w);
    for (int i = 0; i < count; ++i)
        sum += buckets[i];
    if (sum > 0)
        for (int i = 0; i < count; ++i)
            buckets[i] = float(buckets[i] * (capital / sum));
    return s;
}

int CSystemFun::FinanceRecordCheck(int32_t count, const float f[7])
{
    for (int i = 0; i < 7; ++i)
        if (f[i] != 0.0f && f[i] < 1e-7f)
            return 32;
    const int k = 1 + (f[1] != 0) + (f[0] != 0) + (f[2] != 0) - (f[3] == 0) + (f[4] != 0) + (f[5] != 0) + (f[6] != 0);
    return k != count ? 1 : 0;
}

} // namespace formula
