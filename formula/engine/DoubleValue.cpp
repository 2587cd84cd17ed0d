#include "formula/engine/DoubleValue.h"

#include "formula/engine/WideRecords.h"

#include <atomic>
#include <new>

namespace formula {

namespace {
HostDataCopyFn g_copyHostData = nullptr;
HostDataReleaseFn g_releaseHostData = nullptr;
HostDataLiveFn g_hostDataLive = nullptr;
}

void SetHostDataCopy(HostDataCopyFn fn) { g_copyHostData = fn; }
void SetHostDataRelease(HostDataReleaseFn fn) { g_releaseHostData = fn; }
void SetHostDataLive(HostDataLiveFn fn) { g_hostDataLive = fn; }

bool HostDataMayLive() { return g_releaseHostData && (!g_hostDataLive || g_hostDataLive()); }

uint32_t DoubleValue::CopyHandle(uint32_t h) { return g_copyHostData ? g_copyHostData(h) : 0; }

void DoubleValue::ReleaseData()
{
    if (handle == 0)
        return;
    if (g_releaseHostData)
        g_releaseHostData(handle);
    handle = 0;
}

namespace {
inline constexpr size_t kLineAlignment = 64;
size_t AlignmentOf(size_t n) { return n >= kPagedSeriesMin ? kSeriesPage : kLineAlignment; }
} // namespace

size_t SeriesLead(size_t lead, size_t n)
{
    const size_t alignment = AlignmentOf(n);
    return (lead + alignment - 1) / alignment * alignment;
}

void* AllocSeriesMemory(size_t lead, size_t n)
{
    if (n > (SIZE_MAX - kSeriesPage) / sizeof(DoubleValue))
        return nullptr;
    return ::operator new(SeriesLead(lead, n) + n * sizeof(DoubleValue), std::align_val_t(AlignmentOf(n)),
                          std::nothrow);
}

void FreeSeriesMemory(void* raw, size_t n)
{
    if (raw)
        ::operator delete(raw, std::align_val_t(AlignmentOf(n)));
}

namespace {
std::atomic<bool> g_narrowForTests{false};
std::atomic<bool> g_noWidestForTests{false};
} // namespace

bool HasWideLanes()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return wide && !g_narrowForTests.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void SetWideLanesForTests(bool wide)
{
    g_narrowForTests.store(!wide, std::memory_order_relaxed);
}

bool HasWidestLanes()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool widest = __builtin_cpu_supports("avx512f");
    return widest && HasWideLanes() && !g_noWidestForTests.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void SetWidestLanesForTests(bool widest)
{
    g_noWidestForTests.store(!widest, std::memory_order_relaxed);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
__attribute__((target("avx2,avx512f"))) int PutEightAtATime(DoubleValue* out, const double* v, int n)
{
    int k = 0;
    for (; k + 7 < n; k += 8)
        PutEightRecords(out + k, _mm512_loadu_pd(v + k));
    _mm256_zeroupper();
    return k;
}

__attribute__((target("avx2"))) int PutFourAtATime(DoubleValue* out, const double* v, int n)
{
    int k = HasWidestLanes() ? PutEightAtATime(out, v, n) : 0;
    for (; k + 3 < n; k += 4)
        PutFourRecords(out + k, _mm256_loadu_pd(v + k));
    _mm256_zeroupper();
    return k;
}
} // namespace
#endif

int PutRecordsWide(DoubleValue* out, const double* v, int n)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideLanes())
        return PutFourAtATime(out, v, n);
#endif
    return 0;
}

} // namespace formula
