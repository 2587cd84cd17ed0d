// The 12-byte number record that carries every evaluation result and every element of a series.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace formula {

// Markers are 32-bit integers compared as doubles, exactly.
inline constexpr int32_t kNoValueInt = 0x7FFFFFFF;
inline constexpr int32_t kSeriesMarkerInt = 0x5FFFFFFF;
inline constexpr double kNoValue = 2147483647.0;
inline constexpr double kSeriesMarker = 1610612735.0;
// Not a marker: the number finance and real-time functions give when the host has no data.
inline constexpr double kMissingData = -2147483648.0;

#pragma pack(push, 1)
struct DoubleValue {
    double value = kNoValue;
    uint32_t handle = 0; // host data; 0 = none

    DoubleValue() = default;
    DoubleValue(double v) : value(v) {}
    // A copy takes the host data over through the installed copy; without a handle nothing is
    // called, so series copy as plain numbers.
    DoubleValue(const DoubleValue& other) : value(other.value), handle(other.handle ? CopyHandle(other.handle) : 0) {}
    DoubleValue& operator=(const DoubleValue& other)
    {
        if (this == &other)
            return *this;
        if (handle)
            ReleaseData();
        value = other.value;
        handle = other.handle ? CopyHandle(other.handle) : 0;
        return *this;
    }
    ~DoubleValue() = default;

    // Hands the host data back to the host's free entry (kind 3) and clears the handle.
    void ReleaseData();
    static uint32_t CopyHandle(uint32_t handle);

    bool IsNoValue() const { return value == kNoValue; }
    bool IsSeriesMarker() const { return value == kSeriesMarker; }

    bool operator!() const { return value == 0.0; }
};
#pragma pack(pop)
static_assert(sizeof(DoubleValue) == 12, "DoubleValue is a 12-byte record");

// Comparisons look at the doubles alone; arithmetic gives a plain record without any marker test.
inline bool operator==(const DoubleValue& a, const DoubleValue& b) { return a.value == b.value; }
inline bool operator<(const DoubleValue& a, const DoubleValue& b) { return a.value < b.value; }
inline bool operator>(const DoubleValue& a, const DoubleValue& b) { return a.value > b.value; }
inline bool operator<=(const DoubleValue& a, const DoubleValue& b) { return a.value <= b.value; }
inline bool operator==(const DoubleValue& a, double b) { return a.value == b; }
inline bool operator<(const DoubleValue& a, double b) { return a.value < b; }
inline bool operator>(const DoubleValue& a, double b) { return a.value > b; }
inline bool operator<=(const DoubleValue& a, double b) { return a.value <= b; }
inline bool operator==(const DoubleValue& a, int32_t b) { return a.value == static_cast<double>(b); }
inline bool operator<(const DoubleValue& a, int32_t b) { return a.value < static_cast<double>(b); }
inline bool operator>(const DoubleValue& a, int32_t b) { return a.value > static_cast<double>(b); }
inline bool operator<=(const DoubleValue& a, int32_t b) { return a.value <= static_cast<double>(b); }

inline DoubleValue operator+(const DoubleValue& a, const DoubleValue& b) { return DoubleValue(a.value + b.value); }
inline DoubleValue operator-(const DoubleValue& a, const DoubleValue& b) { return DoubleValue(a.value - b.value); }
inline DoubleValue operator*(const DoubleValue& a, const DoubleValue& b) { return DoubleValue(a.value * b.value); }
inline DoubleValue operator/(const DoubleValue& a, const DoubleValue& b) { return DoubleValue(a.value / b.value); }
inline DoubleValue operator+(const DoubleValue& a, double b) { return DoubleValue(a.value + b); }
inline DoubleValue operator-(const DoubleValue& a, double b) { return DoubleValue(a.value - b); }
inline DoubleValue operator*(const DoubleValue& a, double b) { return DoubleValue(a.value * b); }
inline DoubleValue operator/(const DoubleValue& a, double b) { return DoubleValue(a.value / b); }
inline DoubleValue operator+(double a, const DoubleValue& b) { return DoubleValue(a + b.value); }
inline DoubleValue operator-(double a, const DoubleValue& b) { return DoubleValue(a - b.value); }
inline DoubleValue operator*(double a, const DoubleValue& b) { return DoubleValue(a * b.value); }
inline DoubleValue operator/(double a, const DoubleValue& b) { return DoubleValue(a / b.value); }

// Two neighbouring records without host data: the first value with eight zero bytes after it by
// one store, then the second value over the upper four and a zero handle (a loop that writes a
// series is bound by its stores and shuffles).
inline void PutRecordPair(DoubleValue* out, double v0, double v1)
{
    const uint32_t none = 0;
#if defined(__SSE2__)
    _mm_storeu_pd(reinterpret_cast<double*>(out), _mm_set_pd(0.0, v0));
    // Off its 8-byte line: a memcpy is the same single store, without an aligned access.
    std::memcpy(reinterpret_cast<char*>(out) + sizeof(DoubleValue), &v1, sizeof v1);
#else
    std::memcpy(&out[0].value, &v0, sizeof v0);
    std::memcpy(&out[0].handle, &none, sizeof none);
    std::memcpy(&out[1].value, &v1, sizeof v1);
#endif
    std::memcpy(&out[1].handle, &none, sizeof none);
}

#if defined(__SSE2__)
// One record's value in or out of a vector lane. A record is 12 bytes, so its value may sit off
// its 8-byte line, where the intrinsics' double loads and stores are undefined; a memcpy is the
// same single move.
inline __m128d LoadRecordValue(const DoubleValue& r)
{
    double v;
    std::memcpy(&v, &r.value, sizeof v);
    return _mm_set_sd(v);
}
inline void StoreLowLane(DoubleValue& r, __m128d v)
{
    const double d = _mm_cvtsd_f64(v);
    std::memcpy(&r.value, &d, sizeof d);
}
inline void StoreHighLane(DoubleValue& r, __m128d v) { StoreLowLane(r, _mm_unpackhi_pd(v, v)); }
#endif

// Whether the processor has the four-lane instructions (AVX2 and FMA) the faster loops take,
// asked once; the program is built without them.
bool HasWideLanes();
// For tests: false makes HasWideLanes answer false, so the narrow loops run on any processor.
void SetWideLanesForTests(bool wide);
// Whether it also has the eight-lane ones (AVX-512F), which divide twice as many at a time, and
// the wide lanes are on.
bool HasWidestLanes();
// For tests: false makes HasWidestLanes answer false, so the four-lane loops run.
void SetWidestLanesForTests(bool widest);

// Two doubles at a time (GCC and Clang vector types).
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = long long __attribute__((vector_size(16)));

// v where both operands hold a value, no value elsewhere: a mask and a blend, without branches
// (GCC turns the generic vector form into moves through integer registers).
inline Lanes ValidOrNone(Lanes v, Lanes a, Lanes b, Lanes none)
{
#if defined(__SSE2__)
    const __m128d valid = _mm_and_pd(_mm_cmpneq_pd(__m128d(a), __m128d(none)), _mm_cmpneq_pd(__m128d(b), __m128d(none)));
    return Lanes(_mm_or_pd(_mm_and_pd(valid, __m128d(v)), _mm_andnot_pd(valid, __m128d(none))));
#else
    const LaneMask valid = (a != none) & (b != none);
    return (Lanes)(((LaneMask)v & valid) | ((LaneMask)none & ~valid));
#endif
}

// The first of n records without host data from n doubles written four at a time, where the
// processor has the wide lanes: how many were.
int PutRecordsWide(DoubleValue* out, const double* v, int n);

// n records without host data from n doubles, four or two records at a time.
inline void PutRecords(DoubleValue* out, const double* v, int n)
{
    int k = n >= 8 ? PutRecordsWide(out, v, n) : 0;
    for (; k + 1 < n; k += 2)
        PutRecordPair(out + k, v[k], v[k + 1]);
    if (k < n) {
        out[k].value = v[k];
        out[k].handle = 0;
    }
}

// Long series start at a page boundary, the bar fields of a data source and the engine's series
// alike: a loop that reads one and writes another then never finds the two a few bytes apart
// within a page, where every load would wait on the stores before it (4K aliasing).
inline constexpr size_t kSeriesPage = 4096;
inline constexpr size_t kPagedSeriesMin = 1024; // records; shorter ones are not worth a page
// Raw memory for `lead` bytes and then n records, the records at a page boundary when n is
// long (lead must then be at most a page); null when it cannot be had. FreeSeriesMemory takes
// the same n back.
void* AllocSeriesMemory(size_t lead, size_t n);
void FreeSeriesMemory(void* raw, size_t n);
// Where the records of such memory start.
size_t SeriesLead(size_t lead, size_t n);
// Frees memory of n records with no lead, for a unique_ptr.
struct SeriesMemoryRelease {
    size_t count = 0;
    void operator()(void* records) const { FreeSeriesMemory(records, count); }
};

// Handles are 32-bit, so they name host data through the support routines' handle table; those
// routines install how a copy takes a handle over and how a release hands it to the host's free
// entry (kind 3). Until then no handle can exist and both are no-ops.
using HostDataCopyFn = uint32_t (*)(uint32_t handle);
using HostDataReleaseFn = void (*)(uint32_t handle);
using HostDataLiveFn = bool (*)();
void SetHostDataCopy(HostDataCopyFn fn);
void SetHostDataRelease(HostDataReleaseFn fn);
// Tells whether any handle is live, so a freed series whose elements cannot name host data is
// not walked. Without it every series is taken to hold some once a release is installed.
void SetHostDataLive(HostDataLiveFn fn);
bool HostDataMayLive();

} // namespace formula
