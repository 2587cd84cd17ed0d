#include "formula/functions/ReferenceFunctions.h"

#include "formula/engine/Operators.h"
#include "formula/engine/WideRecords.h"
#include "formula/functions/FunctionArgs.h"
#include "formula/functions/SystemFun.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace formula {

namespace {

using Frame = ExpCalcContext;

// The starting value of a running maximum; values equal to it take no part.
inline constexpr double kUnset = -2147483648.0;

// Bar k of a series: its records, or a buffer of values (a price field's 8-byte doubles).
inline double ValueAt(const DoubleValue* x, int k) { return x[k].value; }
inline double ValueAt(const double* x, int k) { return x[k]; }
#if defined(__SSE2__)
inline __m128d TwoValuesAt(const DoubleValue* x, int k)
{
    return _mm_unpacklo_pd(LoadRecordValue(x[k]), LoadRecordValue(x[k + 1]));
}
inline __m128d TwoValuesAt(const double* x, int k) { return _mm_loadu_pd(x + k); }
#endif
__attribute__((target("avx2"))) inline __m256d FourValuesAt(const DoubleValue* x, int k)
{
    return LoadFourValues(x + k);
}
__attribute__((target("avx2"))) inline __m256d FourValuesAt(const double* x, int k) { return _mm256_loadu_pd(x + k); }

// Where the window of a single period starts at bar i: trunc(i - m); m above 0 only.
inline double StartOf(int i, double m) { return std::trunc(double(i) - m); }

// First bar a single period computes: trunc(f + m), as a bar index (L when beyond the series).
inline int FirstComputed(int f, double m, int count)
{
    const double first = std::trunc(double(f) + m);
    return first < double(count) ? std::max(0, int(first)) : count;
}

// Sum and count over [s, i] walked anew, for periods that change from bar to bar.
struct WindowTotals {
    double sum = 0.0;
    int valid = 0;
    int nonZero = 0;
};
WindowTotals Totals(const DoubleValue* x, int s, int i)
{
    WindowTotals t;
    for (int k = s; k <= i; ++k) {
        const double v = x[k].value;
        if (!IsValidNumber(v))
            continue;
        t.sum += v;
        ++t.valid;
        t.nonZero += v != 0.0;
    }
    return t;
}

// The first bar whose period is valid, count when none is.
int FirstValidPeriod(const WindowArgs& w) { return CSystemFun::FirstValidIndex(w.periods, w.count); }

// Whether SumWindows writes every record itself (the running total), so the result series is
// not filled first.
bool RunningTotal(const WindowArgs& w) { return !w.periods && !(std::trunc(w.period) >= 1.0); }

// The running SUM from bar first on (the first with a value) into out[first, L), each bar the
// compensated sum of the values so far that are not 0. A value without one and a 0 each add
// nothing, as adding +0 would: neither part of the sum is ever -0 (both start at +0, and a sum
// of numbers that are not both -0 is not -0), so +0 leaves either as it is.
// Where a block of bars holds whole numbers of at most 2^40 and the sum is a whole number of at
// most 2^52, every addition is exact and leaves the lower part alone: the sums of the block are
// then its prefix sums in any order, four bars at a time.
inline constexpr int kSumBlock = 256;
inline constexpr double kExactStep = 0x1p40, kExactSum = 0x1p52;

#if defined(__x86_64__) && defined(__GNUC__)
// The state of ExactRunningBlockOf's four-bar steps.
struct ExactRun {
    __m256d whole, most, least, carry;
};

// Four bars' running sums from k on, each plus low where kWithLow, with run moved on.
template <bool kWithLow, typename Source>
__attribute__((target("avx2"), always_inline)) inline __m256d ExactRunningFour(Source x, int k, __m256d low,
                                                                             ExactRun& run)
{
    const __m256d none = _mm256_set1_pd(kNoValue), zero = _mm256_setzero_pd();
    const __m256d raw = FourValuesAt(x, k);
    __m256d v = _mm256_blendv_pd(raw, zero, _mm256_cmp_pd(raw, none, _CMP_EQ_OQ));
    const __m256d truncated = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    run.whole = _mm256_and_pd(run.whole, _mm256_cmp_pd(truncated, v, _CMP_EQ_OQ));
    // A NaN the two may pass over has failed the test above.
    run.most = _mm256_max_pd(run.most, v);
    run.least = _mm256_min_pd(run.least, v);
    // [v0, v0+v1, v2, v2+v3], then v0+v1 added to the last two: the additions are exact, so
    // their order is free.
    v = _mm256_add_pd(v, _mm256_unpacklo_pd(zero, v));
    const __m256d second = _mm256_permute_pd(v, 0xF);
    v = _mm256_add_pd(v, _mm256_permute2f128_pd(second, second, 0x08));
    // The carry waits on one addition per four bars, not on the shuffles.
    const __m256d total = _mm256_permute4x64_pd(v, _MM_SHUFFLE(3, 3, 3, 3));
    // Neither part of the sum is ever -0, so adding a lower part of +0 changes nothing.
    const __m256d sums = _mm256_add_pd(v, run.carry);
    run.carry = _mm256_add_pd(run.carry, total);
    return kWithLow ? _mm256_add_pd(sums, low) : sums;
}

// The same steps eight bars at a time, their records in two stores; returns the bars done.
template <bool kWithLow, typename Source>
__attribute__((target("avx2,avx512f"))) int ExactRunningEights(Source x, int len, __m256d low, DoubleValue* out,
                                                              ExactRun& run)
{
    int k = 0;
    for (; k + 7 < len; k += 8) {
        const __m256d first = ExactRunningFour<kWithLow>(x, k, low, run);
        PutEightRecords(out + k, JoinHalves(first, ExactRunningFour<kWithLow>(x, k + 4, low, run)));
    }
    return k;
}

// The running sums of a block of len records from hi on, each plus lo, in one pass: the values
// without one count 0. False when a value is no whole number of at most kExactStep; out then
// holds nothing of use and the block is summed again the compensated way. last is the last sum.
template <bool kWithLow, typename Source>
__attribute__((target("avx2"))) bool ExactRunningBlockOf(Source x, int len, double hi, double lo, DoubleValue* out,
                                                         double& last)
{
    const __m256d zero = _mm256_setzero_pd();
    // The block's largest and smallest values, held to kExactStep after the loop.
    ExactRun run{_mm256_castsi256_pd(_mm256_set1_epi32(-1)), zero, zero, _mm256_set1_pd(hi)};
    const __m256d low = _mm256_set1_pd(lo);
    int k = HasWidestLanes() ? ExactRunningEights<kWithLow>(x, len, low, out, run) : 0;
    for (; k + 3 < len; k += 4)
        PutFourRecords(out + k, ExactRunningFour<kWithLow>(x, k, low, run));
    __m256d whole = run.whole;
    const __m256d most = run.most, least = run.least, carry = run.carry;
    whole = _mm256_and_pd(whole, _mm256_and_pd(_mm256_cmp_pd(most, _mm256_set1_pd(kExactStep), _CMP_LE_OQ),
                                               _mm256_cmp_pd(least, _mm256_set1_pd(-kExactStep), _CMP_GE_OQ)));
    bool all = _mm256_movemask_pd(whole) == 0xF;
    double sum = _mm256_cvtsd_f64(carry);
    _mm256_zeroupper();
    for (; k < len; ++k) {
        const double v = ValueAt(x, k);
        const double a = IsValidNumber(v) ? v : 0.0;
        all = all && std::trunc(a) == a && std::fabs(a) <= kExactStep;
        sum += a;
        PutRecord(out[k], sum + lo);
    }
    last = sum;
    return all;
}
template <typename Source>
bool ExactRunningBlock(Source x, int len, double hi, double lo, DoubleValue* out, double& last)
{
    return lo == 0.0 ? ExactRunningBlockOf<false>(x, len, hi, lo, out, last)
                     : ExactRunningBlockOf<true>(x, len, hi, lo, out, last);
}
#endif

// x's values are its records or, where the series has them, its 8-byte doubles.
template <typename Source>
void RunningSums(Source x, int first, int L, DoubleValue* out)
{
    for (int i = 0; i < first; ++i)
        PutRecord(out[i], kNoValue);
    CompensatedSum sum;
    for (int i = first; i < L; i += kSumBlock) {
        const int len = std::min(kSumBlock, L - i);
#if defined(__x86_64__) && defined(__GNUC__)
        double last = 0.0;
        if (HasWideLanes() && std::fabs(sum.hi) <= kExactSum && std::trunc(sum.hi) == sum.hi &&
            ExactRunningBlock(x + i, len, sum.hi, sum.lo, out + i, last)) {
            sum.hi = last;
            continue;
        }
#endif
        for (int k = i; k < i + len; ++k) {
            const double v = ValueAt(x, k);
            if (IsValidNumber(v) && v != 0.0)
                sum.Add(v);
            PutRecord(out[k], sum.Value());
        }
    }
}

// SUM and COUNT share their windows; `write` turns the window into the bar's value.
template <typename Write>
void SumWindows(const WindowArgs& w, DoubleValue* out, Write write)
{
    const int L = w.count;
    const DoubleValue* x = w.data;
    if (w.periods) {
        for (int i = FirstValidPeriod(w); i < L; ++i) {
            const double p = w.periods[i].value;
            const int n = IsValidNumber(p) ? ClampInt(p) : 0;
            const long long s = n <= 0 ? 0 : (long long)i - n + 1;
            if (s < 0)
                continue;
            const WindowTotals t = Totals(x, int(s), i);
            write(out[i], t.valid, t.nonZero, t.sum);
        }
        return;
    }
    // A period below 1 is the running total from bar 0; a period of 1 is a window of one bar.
    const double n = std::trunc(w.period);
    const bool running = !(n >= 1.0);
    const double m = running ? 0.0 : n - 1.0;
    const int first = FirstComputed(CSystemFun::FirstValidIndex(x, L), m, L);
    if (running) {
        // The window only grows: each valid value that is not 0 goes into the sum, as the
        // sliding window takes it, with nothing to let go of.
        // Every record is written, the bars before the first value without one.
        CompensatedSum sum;
        int valid = 0, nonZero = 0;
        for (int i = 0; i < first; ++i)
            PutRecord(out[i], kNoValue);
        for (int i = first; i < L; ++i) {
            const double v = x[i].value;
            if (IsValidNumber(v)) {
                ++valid;
                if (v != 0.0) {
                    ++nonZero;
                    sum.Add(v);
                }
            }
            PutRecord(out[i], kNoValue);
            write(out[i], valid, nonZero, sum.Value());
        }
        return;
    }
    SlidingWindow window(x);
    for (int i = 0; i < L; ++i) {
        window.Push(i);
        if (i < first)
            continue;
        const double s = running ? 0.0 : StartOf(i, m);
        if (s < 0)
            continue;
        window.DropBefore(int(s));
        write(out[i], window.Valid(), window.NonZero(), window.Sum());
    }
}

// Windows up to this many bars are summed anew at each bar: as cheap as moving a compensated
// sum, and exactly the sum of the window's values.
inline constexpr int kShortWindow = 16;

// The MA of one short window [i - span + 1, i]: the valid values' sum by the period; a window
// with no valid value has none.
inline double ShortWindowAverage(const DoubleValue* x, int i, int span, double divisor)
{
    const DoubleValue* w = x + (i - span + 1);
    double sum = 0.0;
    int valid = 0;
    for (int k = 0; k < span; ++k)
        if (const double v = w[k].value; IsValidNumber(v)) {
            sum += v;
            ++valid;
        }
    return valid > 0 ? sum / divisor : kNoValue;
}

// n values copied out of their records; true when one of them is the no-value marker. The
// copy and the test share one pass, two records at a time.
inline bool CopyValues(const DoubleValue* w, int n, double* in)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128d none = _mm_set1_pd(kNoValue);
    __m128d seen = _mm_setzero_pd();
    for (; k + 1 < n; k += 2) {
        const __m128d v = _mm_unpacklo_pd(LoadRecordValue(w[k]), LoadRecordValue(w[k + 1]));
        _mm_store_pd(in + k, v);
        seen = _mm_or_pd(seen, _mm_cmpeq_pd(v, none));
    }
    bool any = _mm_movemask_pd(seen) != 0;
#else
    bool any = false;
#endif
    for (; k < n; ++k) {
        in[k] = w[k].value;
        any |= !IsValidNumber(in[k]);
    }
    return any;
}

using Lanes = double __attribute__((vector_size(16)));

// The averages of len windows of Span values without gaps, two bars at a time in lanes: each
// window summed from its oldest bar on, in the order of one window alone, so the results are the
// same. in holds len + Span - 1 values and one more that an odd len's last lane reads.
template <int Span>
void LaneAverages(const double* in, int len, double divisor, double* sums)
{
    const Lanes by = {divisor, divisor};
    for (int j = 0; j < len; j += 2) {
        Lanes s = {0.0, 0.0};
        for (int k = 0; k < Span; ++k) {
            Lanes v;
            std::memcpy(&v, in + j + k, sizeof v);
            s += v;
        }
        s /= by;
        std::memcpy(sums + j, &s, sizeof s);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same four bars at a time, with the quotients from a product by the period's reciprocal,
// corrected once with fused multiply-adds: the remainder s - q·d is then exact and
// q + remainder/d rounds to the quotient the division gives (Markstein), at a fraction of a
// division's cost. Sums outside the normal range (0, subnormal, infinite, NaN) are divided.
// in holds three values more past the last window, sums room for three more results.
template <int Span>
__attribute__((target("avx2,fma"))) void FusedLaneAverages(const double* in, int len, double divisor, double* sums)
{
    const __m256d by = _mm256_set1_pd(divisor), reciprocal = _mm256_set1_pd(1.0 / divisor);
    const __m256d sign = _mm256_set1_pd(-0.0), least = _mm256_set1_pd(0x1p-960), most = _mm256_set1_pd(DBL_MAX);
    for (int j = 0; j < len; j += 4) {
        __m256d s = _mm256_setzero_pd();
        for (int k = 0; k < Span; ++k)
            s = _mm256_add_pd(s, _mm256_loadu_pd(in + j + k));
        const __m256d size = _mm256_andnot_pd(sign, s);
        const __m256d normal =
            _mm256_and_pd(_mm256_cmp_pd(size, least, _CMP_GE_OQ), _mm256_cmp_pd(size, most, _CMP_LE_OQ));
        __m256d q;
        if (_mm256_movemask_pd(normal) == 0xF) [[likely]] {
            q = _mm256_mul_pd(s, reciprocal);
            q = _mm256_fmadd_pd(_mm256_fnmadd_pd(q, by, s), reciprocal, q);
        } else {
            q = _mm256_div_pd(s, by);
        }
        _mm256_storeu_pd(sums + j, q);
    }
}
#endif

using LaneAveragesFn = void (*)(const double*, int, double, double*);

template <template <int> class Averages, int... Spans>
constexpr auto LaneAveragesTable(std::integer_sequence<int, Spans...>)
{
    return std::array<LaneAveragesFn, sizeof...(Spans)>{&Averages<Spans + 1>::Run...};
}
template <int Span>
struct Divided {
    static void Run(const double* in, int len, double divisor, double* sums) { LaneAverages<Span>(in, len, divisor, sums); }
};
#if defined(__x86_64__) && defined(__GNUC__)
template <int Span>
struct Fused {
    static void Run(const double* in, int len, double divisor, double* sums)
    {
        FusedLaneAverages<Span>(in, len, divisor, sums);
    }
};
#endif

// The loops of each short span, the fused ones where the processor has the instructions.
LaneAveragesFn LaneAveragesOf(int span)
{
    static constexpr auto kDivided = LaneAveragesTable<Divided>(std::make_integer_sequence<int, kShortWindow>());
#if defined(__x86_64__) && defined(__GNUC__)
    static constexpr auto kFused = LaneAveragesTable<Fused>(std::make_integer_sequence<int, kShortWindow>());
    if (HasWideLanes())
        return kFused[size_t(span - 1)];
#endif
    return kDivided[size_t(span - 1)];
}

// MA over short windows from bar first on, a block of bars at a time: the block's values are
// copied out of their records once, and a block without gaps sums its windows in lanes with the
// window's length known to the loop.
// On a cache line of its own: where its copy and store loops fall against the lines swings
// MA(C,5) by a tenth, and code added elsewhere in the library moved them.
__attribute__((aligned(64))) void ShortWindowAverages(const DoubleValue* x, int first, int L, int span, double divisor,
                                                      DoubleValue* out)
{
    const LaneAveragesFn averages = LaneAveragesOf(span);
    constexpr int kBars = 256;
    alignas(16) double in[kBars + kShortWindow + 3];
    alignas(16) double sums[kBars + 3];
    for (int i = first; i < L; i += kBars) {
        const int len = std::min(kBars, L - i);
        const int need = len + span - 1;
        if (CopyValues(x + (i - span + 1), need, in)) {
            for (int j = 0; j < len; ++j)
                sums[j] = ShortWindowAverage(x, i + j, span, divisor);
            PutRecords(out + i, sums, len);
            continue;
        }
        // Read by the lanes past the block's end, which are not written out.
        in[need] = in[need + 1] = in[need + 2] = 0.0;
        averages(in, len, divisor, sums);
        PutRecords(out + i, sums, len);
    }
}

// The extreme of each window found with a queue of candidates: later bars drive out the earlier
// ones they beat, so each bar goes in and out once. Ties keep the earliest bar in front.
class ExtremeQueue {
public:
    ExtremeQueue(const DoubleValue* x, int count, bool highest) : x_(x), highest_(highest) { queue_.resize(size_t(count)); }
    void Push(int i)
    {
        const double v = x_[i].value;
        while (tail_ > head_ && Beats(v, x_[queue_[tail_ - 1]].value))
            --tail_;
        queue_[tail_++] = i;
    }
    void DropBefore(long long start)
    {
        while (head_ < tail_ && queue_[head_] < start)
            ++head_;
    }
    bool Empty() const { return head_ == tail_; }
    int Front() const { return queue_[head_]; }

private:
    bool Beats(double v, double held) const { return highest_ ? v > held : v < held; }
    const DoubleValue* x_;
    bool highest_;
    std::vector<int> queue_;
    size_t head_ = 0, tail_ = 0;
};

enum class Extreme { Hhv, Llv, HhvBars, LlvBars };

// Whether a value can be the extreme: HHV passes over the unset value only (the no-value marker,
// larger than any price, wins); the others pass over invalid values.
inline bool Takes(Extreme kind, double v)
{
    switch (kind) {
    case Extreme::Hhv: return v > kUnset;
    case Extreme::HhvBars: return IsValidNumber(v) && v > kUnset;
    default: return IsValidNumber(v) && v < kNoValue;
    }
}

// Window start at bar i for the period; HHV and LLV clamp to bar 0, the BARS pair leave
// negative starts unwritten (-1).
inline long long ExtremeStart(Extreme kind, int i, double p)
{
    if (!(p > 0))
        return 0;
    const bool clamp = kind == Extreme::Hhv || kind == Extreme::Llv;
    if (clamp && p > i)
        return 0;
    const double s = std::trunc(double(i) - p + 1.0);
    return s < 0 ? -1 : (long long)s;
}

void WriteExtreme(Extreme kind, const DoubleValue* x, int i, int at, DoubleValue& out)
{
    if (kind == Extreme::Hhv || kind == Extreme::Llv)
        out.value = x[at].value;
    else
        out.value = double(i - at);
}

// Periods up to this many bars take the windows' extremes anew at each bar.
inline constexpr int kDirectSpan = 32;

// The period of HHV and LLV that takes the windows anew at each bar, or 0 where the call takes
// the queue.
int DirectSpan(Extreme kind, const WindowArgs& w)
{
    if (w.periods || (kind != Extreme::Hhv && kind != Extreme::Llv))
        return 0;
    const double period = std::trunc(w.period);
    return period >= 1.0 && period <= kDirectSpan ? int(period) : 0;
}

// out[k] = the extreme of earlier[k] and later[k], the earlier one where they are equal (the
// strict comparison a scan from the oldest bar keeps, so the same value and the same zero's
// sign). maxpd and minpd are v > m ? v : m and v < m ? v : m, lane by lane.
template <bool highest>
void PreferEarlier(const double* earlier, const double* later, double* out, int count)
{
    int k = 0;
#if defined(__SSE2__)
    for (; k + 1 < count; k += 2) {
        const __m128d a = _mm_loadu_pd(earlier + k), b = _mm_loadu_pd(later + k);
        _mm_storeu_pd(out + k, highest ? _mm_max_pd(b, a) : _mm_min_pd(b, a));
    }
#endif
    for (; k < count; ++k) {
        const double a = earlier[k], b = later[k];
        out[k] = highest ? (b > a ? b : a) : (b < a ? b : a);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
template <bool highest>
__attribute__((target("avx2"))) void WidePreferEarlier(const double* earlier, const double* later, double* out,
                                                       int count)
{
    int k = 0;
    for (; k + 3 < count; k += 4) {
        const __m256d a = _mm256_loadu_pd(earlier + k), b = _mm256_loadu_pd(later + k);
        _mm256_storeu_pd(out + k, highest ? _mm256_max_pd(b, a) : _mm256_min_pd(b, a));
    }
    for (; k < count; ++k) {
        const double a = earlier[k], b = later[k];
        out[k] = highest ? (b > a ? b : a) : (b < a ? b : a);
    }
    // The caller's loops are of the two-lane instructions, which wait on wide registers left dirty.
    _mm256_zeroupper();
}
#endif

// The values of n records into in, those the extreme passes over (Takes: v > kUnset for HHV,
// v < kNoValue for LLV, false for NaN either way) as never; and the windows' extremes in ms with
// never as no value.
template <bool highest, typename Source>
__attribute__((target("avx2"))) int WideTakenValues(Source x, int n, double never, double* in)
{
    const __m256d bound = _mm256_set1_pd(highest ? kUnset : kNoValue), nevers = _mm256_set1_pd(never);
    int k = 0;
    for (; k + 3 < n; k += 4) {
        const __m256d v = FourValuesAt(x, k);
        const __m256d takes = _mm256_cmp_pd(v, bound, highest ? _CMP_GT_OQ : _CMP_LT_OQ);
        _mm256_storeu_pd(in + k, _mm256_blendv_pd(nevers, v, takes));
    }
    _mm256_zeroupper();
    return k;
}
template <bool highest>
__attribute__((target("avx2"))) inline __m256d WideTaken(__m256d v, __m256d bound, __m256d nevers)
{
    return _mm256_blendv_pd(nevers, v, _mm256_cmp_pd(v, bound, highest ? _CMP_GT_OQ : _CMP_LT_OQ));
}
template <bool highest>
__attribute__((target("avx2"))) inline __m256d WidePrefer(__m256d earlier, __m256d later)
{
    return highest ? _mm256_max_pd(later, earlier) : _mm256_min_pd(later, earlier);
}

// The first one or two doublings of ExtremeBlockOf straight from n records or values, as
// WideTakenValues and then PreferEarlier give them, without the passes that store the taken
// values and the windows of two bars: out[k] for k in [span - 1, n) the extreme of the `span`
// (2 or 4) bars that end at bar k.
template <bool highest, typename Source>
__attribute__((target("avx2"))) void WideTakenWindows(Source x, int n, int span, double never, double* out)
{
    const Extreme kind = highest ? Extreme::Hhv : Extreme::Llv;
    const auto taken = [&](int k) { return Takes(kind, ValueAt(x, k)) ? ValueAt(x, k) : never; };
    const auto prefer = [](double a, double b) { return highest ? (b > a ? b : a) : (b < a ? b : a); };
    const auto pair = [&](int k) { return prefer(taken(k - 1), taken(k)); };
    const __m256d bound = _mm256_set1_pd(highest ? kUnset : kNoValue), nevers = _mm256_set1_pd(never);
    int k = span - 1;
    if (span == 2) {
        for (; k + 3 < n; k += 4)
            _mm256_storeu_pd(out + k, WidePrefer<highest>(WideTaken<highest>(FourValuesAt(x, k - 1), bound, nevers),
                                                          WideTaken<highest>(FourValuesAt(x, k), bound, nevers)));
        _mm256_zeroupper();
        for (; k < n; ++k)
            out[k] = pair(k);
        return;
    }
    // The pairs that end at bars k - 4 to k - 1, of which the last two are read.
    __m256d before = n > 3 ? _mm256_set_pd(pair(2), pair(1), never, never) : nevers;
    for (; k + 3 < n; k += 4) {
        const __m256d pairs = WidePrefer<highest>(WideTaken<highest>(FourValuesAt(x, k - 1), bound, nevers),
                                                  WideTaken<highest>(FourValuesAt(x, k), bound, nevers));
        const __m256d earlier = _mm256_permute2f128_pd(before, pairs, 0x21); // the pairs two bars back
        _mm256_storeu_pd(out + k, WidePrefer<highest>(earlier, pairs));
        before = pairs;
    }
    _mm256_zeroupper();
    for (; k < n; ++k)
        out[k] = prefer(pair(k - 2), pair(k));
}
__attribute__((target("avx2"))) int WideNoValueForNever(double* ms, int n, double never)
{
    const __m256d nevers = _mm256_set1_pd(never), noValue = _mm256_set1_pd(kNoValue);
    int k = 0;
    for (; k + 3 < n; k += 4) {
        const __m256d m = _mm256_loadu_pd(ms + k);
        _mm256_storeu_pd(ms + k, _mm256_blendv_pd(m, noValue, _mm256_cmp_pd(m, nevers, _CMP_EQ_OQ)));
    }
    _mm256_zeroupper();
    return k;
}

// out[k] = the preferred one of first[k], middle[k] (where not null) and last[k], windows that
// start in that order, as PreferEarlier takes them two by two; never gives no value.
template <bool highest>
void PreferEarliestOf(const double* first, const double* middle, const double* last, double never, double* out,
                      int count)
{
    const auto prefer = [](double a, double b) { return highest ? (b > a ? b : a) : (b < a ? b : a); };
    int k = 0;
#if defined(__SSE2__)
    const __m128d nevers = _mm_set1_pd(never), noValue = _mm_set1_pd(kNoValue);
    for (; k + 1 < count; k += 2) {
        __m128d m = _mm_loadu_pd(first + k);
        if (middle) {
            const __m128d b = _mm_loadu_pd(middle + k);
            m = highest ? _mm_max_pd(b, m) : _mm_min_pd(b, m);
        }
        const __m128d b = _mm_loadu_pd(last + k);
        m = highest ? _mm_max_pd(b, m) : _mm_min_pd(b, m);
        const __m128d unset = _mm_cmpeq_pd(m, nevers);
        _mm_storeu_pd(out + k, _mm_or_pd(_mm_and_pd(unset, noValue), _mm_andnot_pd(unset, m)));
    }
#endif
    for (; k < count; ++k) {
        const double m = prefer(middle ? prefer(first[k], middle[k]) : first[k], last[k]);
        out[k] = m != never ? m : kNoValue;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
template <bool highest>
__attribute__((target("avx2"))) int WidePreferEarliest(const double* first, const double* middle, const double* last,
                                                       double never, double* out, int count)
{
    const __m256d nevers = _mm256_set1_pd(never), noValue = _mm256_set1_pd(kNoValue);
    int k = 0;
    for (; k + 3 < count; k += 4) {
        __m256d m = _mm256_loadu_pd(first + k);
        if (middle) {
            const __m256d b = _mm256_loadu_pd(middle + k);
            m = highest ? _mm256_max_pd(b, m) : _mm256_min_pd(b, m);
        }
        const __m256d b = _mm256_loadu_pd(last + k);
        m = highest ? _mm256_max_pd(b, m) : _mm256_min_pd(b, m);
        _mm256_storeu_pd(out + k, _mm256_blendv_pd(m, noValue, _mm256_cmp_pd(m, nevers, _CMP_EQ_OQ)));
    }
    _mm256_zeroupper();
    return k;
}
#endif

template <bool highest>
void PreferEarlierOf(const double* earlier, const double* later, double* out, int count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideLanes())
        return WidePreferEarlier<highest>(earlier, later, out, count);
#endif
    PreferEarlier<highest>(earlier, later, out, count);
}

// HHV and LLV of one period of n <= kDirectSpan bars, bars [i, i + len) of x (len <= 256) into
// ms, each window's extreme as a scan from its oldest bar on with the strict comparison gives it
// (the first of equal values wins); a value the extreme passes over stands as an infinity that
// never wins, and a window of such values alone has no value. The block's values are copied out
// of their records once. The windows of two bars, then four, eight... are each the preferred
// one of two halves, and a window of n bars that of the two windows of the largest power of two
// within it at its ends (they overlap; the earlier is preferred on a tie, which is the scan's
// answer: a value that beats everything before it in the window lies in the later one alone).
// A window's extreme depends on nothing but its bars, so blocks may fall anywhere.
template <bool highest, typename Source>
void ExtremeBlockOf(Source x, int n, int i, int len, double* ms)
{
    const Extreme kind = highest ? Extreme::Hhv : Extreme::Llv;
    const double never = highest ? -HUGE_VAL : HUGE_VAL;
    constexpr int kBars = 256;
    alignas(16) double in[kBars + kDirectSpan + 1];
    alignas(16) double other[kBars + kDirectSpan + 1];
    auto scan = [&](int from, int to) {
        double m = never;
        for (int k = from; k <= to; ++k) {
            const double v = in[k];
            m = highest ? (v > m ? v : m) : (v < m ? v : m);
        }
        return m;
    };
    const int oldest = std::max(0, i - n + 1); // the oldest bar a window of the block reads
    const int lead = i - oldest;
    const int total = lead + len;
    // The windows of `span` bars ending at each index from span - 1 on, doubled up to a power of
    // two within n of which three windows or fewer cover n bars.
    double* windows = in;
    double* spare = other;
    int span = 1;
    const auto doubled = [&] { return span * 2 <= n && (n + span - 1) / span > 3; };
    int k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    // Where no window of the block reaches back before bar 0 and the windows are doubled at
    // least once, the first two doublings read the values themselves.
    if (HasWideLanes() && i >= n - 1 && doubled()) {
        span = 2;
        if (doubled())
            span = 4;
        WideTakenWindows<highest>(x + oldest, total, span, never, spare);
        std::swap(windows, spare);
        k = total;
    } else if (HasWideLanes()) {
        k = WideTakenValues<highest>(x + oldest, total, never, in);
    }
#endif
#if defined(__SSE2__)
    // Takes is v > kUnset for HHV and v < kNoValue for LLV (false for NaN either way).
    const __m128d bound = _mm_set1_pd(highest ? kUnset : kNoValue), nevers = _mm_set1_pd(never);
    for (; k + 1 < total; k += 2) {
        const __m128d v = TwoValuesAt(x, oldest + k);
        const __m128d takes = highest ? _mm_cmpgt_pd(v, bound) : _mm_cmplt_pd(v, bound);
        _mm_store_pd(in + k, _mm_or_pd(_mm_and_pd(takes, v), _mm_andnot_pd(takes, nevers)));
    }
#endif
    for (; k < total; ++k) {
        const double v = ValueAt(x, oldest + k);
        in[k] = Takes(kind, v) ? v : never;
    }
    int j = 0;
    // Windows that reach back before bar 0 start at it.
    auto put = [never](double m) { return m != never ? m : kNoValue; };
    for (; j < len && i + j < n - 1; ++j)
        ms[j] = put(scan(0 - oldest, lead + j));
    if (j == len)
        return;
    for (; doubled(); span *= 2) {
        const int end = 2 * span - 1;
        if (end < total)
            PreferEarlierOf<highest>(windows + (span - 1), windows + end, spare + end, total - end);
        std::swap(windows, spare);
    }
    const int from = lead + j;
    if (span < n) {
        // The windows that end n - span bars back, span bars back where two don't reach (they
        // meet or overlap), and at the bar.
        const double* middle = (n + span - 1) / span > 2 ? windows + from - span : nullptr;
        const double* first = windows + from - (n - span);
        int done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (HasWideLanes())
            done = WidePreferEarliest<highest>(first, middle, windows + from, never, ms + j, len - j);
#endif
        PreferEarliestOf<highest>(first + done, middle ? middle + done : nullptr, windows + from + done, never,
                                  ms + j + done, len - j - done);
        return;
    }
    std::copy(windows + from, windows + total, ms + j);
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideLanes())
        j += WideNoValueForNever(ms + j, len - j, never);
#endif
#if defined(__SSE2__)
    const __m128d noValue = _mm_set1_pd(kNoValue);
    for (; j + 1 < len; j += 2) {
        const __m128d m = _mm_loadu_pd(ms + j);
        const __m128d unset = _mm_cmpeq_pd(m, nevers);
        _mm_storeu_pd(ms + j, _mm_or_pd(_mm_and_pd(unset, noValue), _mm_andnot_pd(unset, m)));
    }
#endif
    for (; j < len; ++j)
        ms[j] = put(ms[j]);
}

// plain, where not null, holds x's values as 8-byte doubles, read in place of its records.
void ExtremeBlock(bool highest, const DoubleValue* x, const double* plain, int n, int i, int len, double* ms)
{
    if (plain)
        highest ? ExtremeBlockOf<true>(plain, n, i, len, ms) : ExtremeBlockOf<false>(plain, n, i, len, ms);
    else
        highest ? ExtremeBlockOf<true>(x, n, i, len, ms) : ExtremeBlockOf<false>(x, n, i, len, ms);
}

// HHV and LLV of a short period from the first bar with a value on, a block at a time. False
// where the call takes the queue.
bool DirectExtremes(Extreme kind, const WindowArgs& w, DoubleValue* out)
{
    const int n = DirectSpan(kind, w);
    if (n == 0)
        return false;
    const bool highest = kind == Extreme::Hhv;
    constexpr int kBars = 256;
    alignas(16) double ms[kBars];
    for (int i = CSystemFun::FirstValidIndex(w.data, w.count); i < w.count; i += kBars) {
        const int len = std::min(kBars, w.count - i);
        ExtremeBlock(highest, w.data, w.plainData, n, i, len, ms);
        for (int j = 0; j < len; ++j)
            out[i + j].value = ms[j];
    }
    return true;
}

void ExtremeWindows(Extreme kind, const WindowArgs& w, DoubleValue* out)
{
    if (DirectExtremes(kind, w, out))
        return;
    const int L = w.count;
    const DoubleValue* x = w.data;
    const bool highest = kind == Extreme::Hhv || kind == Extreme::HhvBars;
    if (w.periods) {
        for (int i = 0; i < L; ++i) {
            const double p = w.periods[i].value;
            if (!IsValidNumber(p))
                continue;
            const long long s = ExtremeStart(kind, i, std::trunc(p));
            if (s < 0)
                continue;
            int at = -1;
            for (int k = int(s); k <= i; ++k) {
                const double v = x[k].value;
                if (Takes(kind, v) && (at < 0 || (highest ? v > x[at].value : v < x[at].value)))
                    at = k;
            }
            if (at >= 0)
                WriteExtreme(kind, x, i, at, out[i]);
        }
        return;
    }
    const int f = CSystemFun::FirstValidIndex(x, L);
    ExtremeQueue queue(x, L, highest);
    for (int i = 0; i < L; ++i) {
        if (Takes(kind, x[i].value))
            queue.Push(i);
        if (i < f)
            continue;
        const long long s = ExtremeStart(kind, i, std::trunc(w.period));
        if (s < 0)
            continue;
        queue.DropBefore(s);
        if (!queue.Empty())
            WriteExtreme(kind, x, i, queue.Front(), out[i]);
    }
}

} // namespace

namespace {

// REF by one period p: bar i takes bar j = i - trunc(p) of the data where 0 <= j < its count, so
// the bars [lo, hi) take bar i - by and the others have no value.
struct Shift {
    long long lo = 0, hi = 0, by = 0;
};
Shift ShiftOf(double period, int count, int dataCount)
{
    const double d = std::trunc(period);
    const double lo = std::clamp(d, 0.0, double(count));
    const double hi = std::clamp(d + double(dataCount), 0.0, double(count));
    if (!(lo < hi))
        return {};
    return {(long long)lo, (long long)hi, (long long)d};
}

#if defined(__x86_64__) && defined(__GNUC__)
// The first records of CopyRecordValues four at a time: how many were.
__attribute__((target("avx2"))) long long WideCopyRecordValues(const DoubleValue* from, long long n, DoubleValue* out)
{
    long long k = 0;
    for (; k + 3 < n; k += 4)
        PutFourRecords(out + k, LoadFourValues(from + k));
    _mm256_zeroupper();
    return k;
}
#endif

// n records' values into records without host data, four or two at a time.
void CopyRecordValues(const DoubleValue* from, long long n, DoubleValue* out)
{
    long long k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (n >= 8 && HasWideLanes())
        k = WideCopyRecordValues(from, n, out);
#endif
    for (; k + 1 < n; k += 2)
        PutRecordPair(out + k, from[k].value, from[k + 1].value);
    if (k < n)
        PutRecord(out[k], from[k].value);
}

// REF with a period per bar, into a series of no value.
void RefByPeriods(const WindowArgs& w, DoubleValue* out)
{
    for (int i = 0; i < w.count; ++i) {
        const double p = w.periods[i].value;
        if (!IsValidNumber(p))
            continue;
        const double j = double(i) - std::trunc(p);
        if (j >= 0 && j < w.dataCount)
            out[i].value = w.data[int(j)].value;
    }
}

// REF with one period writes every record: the shifted values in one copy, no value around them.
void RefByOnePeriod(const WindowArgs& w, DoubleValue* out)
{
    const Shift s = ShiftOf(w.period, w.count, w.dataCount);
    for (long long i = 0; i < s.lo; ++i)
        PutRecord(out[i], kNoValue);
    if (w.plainData)
        PutRecords(out + s.lo, w.plainData + (s.lo - s.by), int(s.hi - s.lo));
    else
        CopyRecordValues(w.data + (s.lo - s.by), s.hi - s.lo, out + s.lo);
    for (long long i = s.hi; i < w.count; ++i)
        PutRecord(out[i], kNoValue);
}

// REF read by an operator chain a block at a time: with one period, the data's own records
// shifted, read in place where a block lies wholly within them; with a period per bar, the
// series computed whole first.
class ShiftedStream final : public SeriesStream {
public:
    explicit ShiftedStream(const Frame* frame) : w(frame), whole_(frame) {}
    // After w is evaluated: false when no series could be had.
    bool Start()
    {
        if (w.nothing)
            return true;
        if (!w.periods) {
            data_ = w.data;
            plain_ = w.plainData;
            shift_ = ShiftOf(w.period, w.count, w.dataCount);
            return true;
        }
        DoubleValue* out = ResultSeries(&whole_, w.count);
        if (!out)
            return false;
        RefByPeriods(w, out);
        data_ = out;
        shift_ = {0, w.count, 0};
        return true;
    }
    void Next(double* out, int len) override
    {
        for (int k = 0; k < len; ++k) {
            const long long i = done_ + k;
            out[k] = i >= shift_.lo && i < shift_.hi ? double(data_[i - shift_.by].value) : kNoValue;
        }
        done_ += len;
    }
    const DoubleValue* NextInPlace(int len) override
    {
        if (done_ < shift_.lo || done_ + len > shift_.hi)
            return nullptr;
        const DoubleValue* at = data_ + (done_ - shift_.by);
        done_ += len;
        return at;
    }
    const double* NextPlainInPlace(int len) override
    {
        if (!plain_ || done_ < shift_.lo || done_ + len > shift_.hi)
            return nullptr;
        const double* at = plain_ + (done_ - shift_.by);
        done_ += len;
        return at;
    }
    WindowArgs w;

private:
    Frame whole_;
    const DoubleValue* data_ = nullptr;
    const double* plain_ = nullptr; // data_'s values as 8-byte doubles, or null
    Shift shift_;
    long long done_ = 0;
};

} // namespace

DoubleValue* FunRef(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(
        r, e, args, frame, kind,
        [](const WindowArgs& w, DoubleValue* out) { w.periods ? RefByPeriods(w, out) : RefByOnePeriod(w, out); },
        [](const WindowArgs& w) { return !w.periods; });
}

std::unique_ptr<SeriesStream> StreamRef(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind,
                                        int32_t& count)
{
    // The steps of RunWindowFunction up to the result series.
    r->value = kNoValue;
    r->handle = 0;
    if (!CheckCall(args, 2, e, frame, kind))
        return nullptr;
    auto stream = std::make_unique<ShiftedStream>(frame);
    if (!stream->w.Evaluate(e, args) || !stream->Start())
        return nullptr;
    count = stream->w.count;
    r->value = kSeriesMarker;
    return stream;
}

namespace {

// HHV and LLV read by an operator chain a block at a time: a short single period computes each
// block's windows as it is read; any other call is computed whole first and read in place.
class ExtremeStream final : public SeriesStream {
public:
    ExtremeStream(const Frame* frame, Extreme kind) : w(frame), kind_(kind), whole_(frame) {}
    // After w is evaluated: false when no series could be had.
    bool Start()
    {
        span_ = w.nothing ? 0 : DirectSpan(kind_, w);
        if (span_ > 0) {
            first_ = CSystemFun::FirstValidIndex(w.data, w.count);
            return true;
        }
        DoubleValue* out = ResultSeries(&whole_, w.count);
        if (!out)
            return false;
        if (!w.nothing)
            ExtremeWindows(kind_, w, out);
        data_ = out;
        return true;
    }
    void Next(double* out, int len) override
    {
        if (!data_) {
            Block(out, len);
        } else {
            for (int k = 0; k < len; ++k)
                out[k] = data_[done_ + k].value;
        }
        done_ += len;
    }
    bool NextRecords(DoubleValue* out, int len) override
    {
        alignas(16) double values[kStreamBlock];
        Next(values, len);
        PutRecords(out, values, len);
        return true;
    }
    const DoubleValue* NextInPlace(int len) override
    {
        if (!data_)
            return nullptr;
        const DoubleValue* at = data_ + done_;
        done_ += len;
        return at;
    }
    WindowArgs w;

private:
    // The bars the whole form leaves without value have none here either.
    void Block(double* out, int len)
    {
        const int from = std::clamp(first_ - done_, 0, len);
        std::fill(out, out + from, kNoValue);
        if (from == len)
            return;
        ExtremeBlock(kind_ == Extreme::Hhv, w.data, w.plainData, span_, done_ + from, len - from, out + from);
    }

    Extreme kind_;
    Frame whole_;
    const DoubleValue* data_ = nullptr; // the series computed whole, or null
    int span_ = 0;
    int first_ = 0;
    int done_ = 0;
};

std::unique_ptr<SeriesStream> StreamExtreme(Extreme kind, DoubleValue* r, CExpression* e, FunctionParam* args,
                                            Frame* frame, int* resultKind, int32_t& count)
{
    // The steps of RunWindowFunction up to the result series.
    r->value = kNoValue;
    r->handle = 0;
    if (!CheckCall(args, 2, e, frame, resultKind))
        return nullptr;
    auto stream = std::make_unique<ExtremeStream>(frame, kind);
    if (!stream->w.Evaluate(e, args) || !stream->Start())
        return nullptr;
    count = stream->w.count;
    r->value = kSeriesMarker;
    return stream;
}

} // namespace

std::unique_ptr<SeriesStream> StreamHhv(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind,
                                        int32_t& count)
{
    return StreamExtreme(Extreme::Hhv, r, e, args, frame, kind, count);
}

std::unique_ptr<SeriesStream> StreamLlv(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind,
                                        int32_t& count)
{
    return StreamExtreme(Extreme::Llv, r, e, args, frame, kind, count);
}

DoubleValue* FunBackSet(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind, [](const WindowArgs& w, DoubleValue* out) {
        // Walked backwards: a bar is marked when a true bar at or after it reaches back to it.
        double reach = HUGE_VAL;
        for (int k = w.count - 1; k >= 0; --k) {
            const double x = w.data[k].value;
            const double p = w.periods ? w.periods[k].value : w.period;
            if (!IsValidNumber(x))
                continue;
            if (IsValidNumber(p) && CSystemFun::IsNonZero(DoubleValue(x))) {
                const double s = double(k) - std::trunc(p) + 1.0;
                if (s >= 0)
                    reach = std::min(reach, s);
            }
            if (reach <= k)
                out[k].value = 1.0;
            else if (IsValidNumber(p) && x == 0.0)
                out[k].value = 0.0;
        }
    });
}

DoubleValue* FunBarsCount(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunSeriesFunction(r, e, args, frame, kind, [](const DoubleValue* x, int L, DoubleValue* out) {
        int counter = 0;
        for (int i = 0; i < L; ++i)
            if (IsValidNumber(x[i].value))
                out[i].value = ++counter;
    });
}

DoubleValue* FunBarsLast(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunSeriesFunction(r, e, args, frame, kind, [](const DoubleValue* x, int L, DoubleValue* out) {
        int counter = 0;
        bool seen = false;
        for (int i = 0; i < L; ++i) {
            const double v = x[i].value;
            if (!IsValidNumber(v))
                continue;
            if (v != 0.0) {
                seen = true;
                counter = 1;
            } else if (seen) {
                ++counter;
            }
            out[i].value = seen ? counter : 0;
        }
    });
}

DoubleValue* FunBarsSince(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunSeriesFunction(r, e, args, frame, kind, [](const DoubleValue* x, int L, DoubleValue* out) {
        int since = -1;
        for (int i = 0; i < L; ++i) {
            const double v = x[i].value;
            if (!IsValidNumber(v))
                continue;
            if (since < 0 && v != 0.0)
                since = 0;
            else if (since >= 0)
                ++since;
            if (since >= 0)
                out[i].value = since;
        }
    });
}

DoubleValue* FunSum(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind, [](const WindowArgs& w, DoubleValue* out) {
        if (RunningTotal(w)) {
            const int first = CSystemFun::FirstValidIndex(w.data, w.count);
            if (w.plainData)
                RunningSums(w.plainData, std::min(first, w.count), w.count, out);
            else
                RunningSums(w.data, std::min(first, w.count), w.count, out);
            return;
        }
        SumWindows(w, out, [](DoubleValue& o, int valid, int, double sum) {
            if (valid > 0)
                o.value = sum;
        });
    }, RunningTotal);
}

DoubleValue* FunCount(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind, [](const WindowArgs& w, DoubleValue* out) {
        // A window where nothing holds counts 0, so COUNT(...)=0 can be tested.
        SumWindows(w, out, [](DoubleValue& o, int, int nonZero, double) { o.value = nonZero; });
    }, RunningTotal);
}

// The bars a long MA moves its sum by at a time.
inline constexpr int kMoveBlock = 256;

#if defined(__x86_64__) && defined(__GNUC__)
// MovingSum::Move's difference of the value in and the one out, and that difference's rounding,
// for len bars into steps and errors; false (nothing of use written) when one of the values has
// none or is 0.
template <typename Source>
__attribute__((target("avx2"))) bool MovingSteps(Source in, Source gone, int len, double* steps, double* errors)
{
    const __m256d none = _mm256_set1_pd(kNoValue), zero = _mm256_setzero_pd();
    __m256d usable = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
    int k = 0;
    for (; k + 3 < len; k += 4) {
        const __m256d a = FourValuesAt(in, k);
        const __m256d b = FourValuesAt(gone, k);
        for (const __m256d v : {a, b})
            usable = _mm256_and_pd(usable, _mm256_and_pd(_mm256_cmp_pd(v, none, _CMP_NEQ_UQ),
                                                         _mm256_cmp_pd(v, zero, _CMP_NEQ_UQ)));
        const __m256d d = _mm256_sub_pd(a, b);
        const __m256d dBack = _mm256_sub_pd(d, a);
        _mm256_store_pd(steps + k, d);
        _mm256_store_pd(errors + k, _mm256_sub_pd(_mm256_sub_pd(a, _mm256_sub_pd(d, dBack)), _mm256_add_pd(b, dBack)));
    }
    bool all = _mm256_movemask_pd(usable) == 0xF;
    _mm256_zeroupper();
    for (; k < len; ++k) {
        const double a = ValueAt(in, k), b = ValueAt(gone, k);
        all = all && IsValidNumber(a) && a != 0.0 && IsValidNumber(b) && b != 0.0;
        const double d = a - b;
        const double dBack = d - a;
        steps[k] = d;
        errors[k] = (a - (d - dBack)) - (b + dBack);
    }
    return all;
}

namespace {
// The long MA's sum moved over blocks whose bars in and out all hold numbers other than 0, by
// MovingSum::Move's additions in its order, bar by bar. Each bar adds to the upper part (hi) and
// then to the lower part (lo) a term of the upper part's step; both chains are serial, so the upper
// part of a block is run first, the terms then four bars at a time, and the lower part of that
// block in one loop with the upper part of the next, where neither waits on the other.
class PipedMovingSum {
public:
    // The block of len bars from at, of the steps and errors MovingSteps gave: its upper part now,
    // the lower part with the next block's upper part (or in Flush). hi is the upper part so far,
    // lo the lower part so far without the block waiting.
    __attribute__((target("avx2"))) void Push(int at, int len, const double* steps, const double* errors,
                                              double& hi, double& lo, double divisor, DoubleValue* out)
    {
        double* h = highs_[1 - side_];
        h[0] = hi;
        // The chains' values stay in registers (the stores could alias the steps).
        double upper = hi, lower = lo;
        int k = 0;
        if (waiting_ > 0) {
            const double* waitingHighs = highs_[side_];
            DoubleValue* to = out + waitingAt_;
            const __m256d by = _mm256_set1_pd(divisor);
            const int both = std::min(len, waiting_);
            // The waiting block's averages four bars at a time in the same loop, so the divisions
            // run while both chains wait on their additions. The four lower parts stay in
            // registers: a wide load of four narrow stores would wait for them to be written.
            auto bar = [&](int j) __attribute__((always_inline)) {
                upper = upper + steps[j];
                h[j + 1] = upper;
                lower += terms_[j];
                return lower;
            };
            for (; k + 3 < both; k += 4) {
                const double w0 = bar(k), w1 = bar(k + 1), w2 = bar(k + 2), w3 = bar(k + 3);
                const __m256d lows = _mm256_set_pd(w3, w2, w1, w0);
                PutFourRecords(to + k, _mm256_div_pd(_mm256_add_pd(_mm256_loadu_pd(waitingHighs + k + 1), lows), by));
            }
            const int written = k;
            for (; k < both; ++k) {
                upper = upper + steps[k];
                h[k + 1] = upper;
                lower += terms_[k];
                lows_[k] = lower;
            }
            for (int j = k; j < waiting_; ++j) {
                lower += terms_[j];
                lows_[j] = lower;
            }
            lo = lower;
            Write(waitingHighs, divisor, to, written);
        }
        for (; k < len; ++k) {
            upper = upper + steps[k];
            h[k + 1] = upper;
        }
        // Each bar's term of the lower part: ((hi - (t - back)) + (d - back)) + error, t = hi + d.
        k = 0;
        for (; k + 3 < len; k += 4) {
            const __m256d h0 = _mm256_loadu_pd(h + k), t = _mm256_loadu_pd(h + k + 1);
            const __m256d d = _mm256_load_pd(steps + k);
            const __m256d back = _mm256_sub_pd(t, h0);
            const __m256d term = _mm256_add_pd(_mm256_sub_pd(h0, _mm256_sub_pd(t, back)), _mm256_sub_pd(d, back));
            _mm256_store_pd(terms_ + k, _mm256_add_pd(term, _mm256_load_pd(errors + k)));
        }
        _mm256_zeroupper();
        for (; k < len; ++k) {
            const double t = h[k + 1], back = t - h[k];
            terms_[k] = ((h[k] - (t - back)) + (steps[k] - back)) + errors[k];
        }
        hi = h[len];
        side_ = 1 - side_;
        waiting_ = len;
        waitingAt_ = at;
    }
    // The block waiting, with its lower part added to lo.
    void Flush(double& lo, double divisor, DoubleValue* out)
    {
        if (waiting_ == 0)
            return;
        double lower = lo;
        for (int k = 0; k < waiting_; ++k) {
            lower += terms_[k];
            lows_[k] = lower;
        }
        lo = lower;
        Write(highs_[side_], divisor, out + waitingAt_, 0);
    }

private:
    // The waiting block's averages from bar `from` of it on, (hi + lo) / divisor, as records.
    __attribute__((target("avx2"))) void Write(const double* h, double divisor, DoubleValue* out, int from)
    {
        const __m256d by = _mm256_set1_pd(divisor);
        int k = from;
        for (; k + 3 < waiting_; k += 4)
            PutFourRecords(out + k, _mm256_div_pd(_mm256_add_pd(_mm256_loadu_pd(h + k + 1), _mm256_load_pd(lows_ + k)), by));
        _mm256_zeroupper();
        for (; k < waiting_; ++k)
            PutRecord(out[k], (h[k + 1] + lows_[k]) / divisor);
        waiting_ = 0;
    }

    alignas(32) double highs_[2][kMoveBlock + 1]; // a block's upper parts: [0] before it, [k + 1] after bar k
    alignas(32) double terms_[kMoveBlock];
    alignas(32) double lows_[kMoveBlock];
    int side_ = 0; // highs_[side_] is the waiting block's
    int waiting_ = 0, waitingAt_ = 0;
};
} // namespace
#endif

DoubleValue* FunMa(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind, [](const WindowArgs& w, DoubleValue* out) {
        const int L = w.count;
        const DoubleValue* x = w.data;
        if (w.periods) {
            for (int i = FirstValidPeriod(w); i < L; ++i) {
                const double p = w.periods[i].value;
                const int n = IsValidNumber(p) && ClampInt(p) >= 2 ? ClampInt(p) : 1;
                if (n == 1) {
                    out[i].value = x[i].value;
                    continue;
                }
                const long long s = (long long)i - n + 1;
                if (s < 0)
                    continue;
                const WindowTotals t = Totals(x, int(s), i);
                if (t.valid > 0)
                    out[i] = CSystemFun::DividedBy(t.sum, n);
            }
            return;
        }
        // The whole bars of the period, as EMA takes them: MA(C,2.5) is MA(C,2).
        const double divisor = std::max(std::trunc(w.period), 1.0);
        const double m = divisor - 1.0;
        const int f = CSystemFun::FirstValidIndex(x, L);
        if (m == 0) {
            for (int i = f; i < L; ++i)
                if (const double v = x[i].value; IsValidNumber(v))
                    out[i].value = v;
            return;
        }
        // The window [i - m, i] from the first bar that has one on, its sum moved bar by bar; a
        // window of zeros alone sums to exactly 0.
        const int first = FirstComputed(f, m, L);
        for (int i = 0; i < std::min(first, L); ++i)
            PutRecord(out[i], kNoValue);
        if (first >= L)
            return;
        const int span = int(divisor);
        if (span <= kShortWindow) {
            ShortWindowAverages(x, first, L, span, divisor, out);
            return;
        }
        MovingSum sum;
        int valid = 0, nonZero = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        alignas(32) double steps[kMoveBlock], errors[kMoveBlock];
        PipedMovingSum piped;
#endif
        auto move = [&](double in, double gone) {
            const bool inValid = IsValidNumber(in), goneValid = IsValidNumber(gone);
            if (inValid && goneValid) {
                sum.Move(in, gone);
                nonZero += int(in != 0.0) - int(gone != 0.0);
            } else {
                sum.Move(inValid ? in : 0.0, goneValid ? gone : 0.0);
                valid += int(inValid) - int(goneValid);
                nonZero += int(inValid && in != 0.0) - int(goneValid && gone != 0.0);
            }
            if (nonZero == 0)
                sum.Clear();
        };
        const int start = first - span + 1;
        for (int i = start; i < L;) {
            const int len = std::min(kMoveBlock, L - i);
#if defined(__x86_64__) && defined(__GNUC__)
            // A block whose bars in and out all hold numbers other than 0 leaves the counts as they
            // are: only the sum moves, its steps taken four bars at a time where they do not wait
            // on it, and the quotients too.
            // The lower part of the sum waits a block behind (PipedMovingSum), caught up before
            // the sum is moved bar by bar.
            if (i - span >= start && valid > 0 && nonZero > 0 && HasWideLanes() &&
                (w.plainData ? MovingSteps(w.plainData + i, w.plainData + (i - span), len, steps, errors)
                             : MovingSteps(x + i, x + (i - span), len, steps, errors))) {
                piped.Push(i, len, steps, errors, sum.hi, sum.lo, divisor, out);
                i += len;
                continue;
            }
            piped.Flush(sum.lo, divisor, out);
#endif
            for (const int end = i + len; i < end; ++i) {
                move(x[i].value, i - span >= start ? double(x[i - span].value) : kNoValue);
                if (i >= first)
                    PutRecord(out[i], valid > 0 ? sum.Value() / divisor : kNoValue);
            }
        }
#if defined(__x86_64__) && defined(__GNUC__)
        piped.Flush(sum.lo, divisor, out);
#endif
    }, [](const WindowArgs& w) { return !w.periods && std::trunc(w.period) > 1.0; });
}

DoubleValue* FunHhv(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind,
                             [](const WindowArgs& w, DoubleValue* out) { ExtremeWindows(Extreme::Hhv, w, out); });
}

DoubleValue* FunLlv(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind,
                             [](const WindowArgs& w, DoubleValue* out) { ExtremeWindows(Extreme::Llv, w, out); });
}

DoubleValue* FunHhvBars(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind,
                             [](const WindowArgs& w, DoubleValue* out) { ExtremeWindows(Extreme::HhvBars, w, out); });
}

DoubleValue* FunLlvBars(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind,
                             [](const WindowArgs& w, DoubleValue* out) { ExtremeWindows(Extreme::LlvBars, w, out); });
}

DoubleValue* FunDma(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind, [](const WindowArgs& w, DoubleValue* out) {
        bool started = false;
        double y = 0.0;
        for (int i = 0; i < w.count; ++i) {
            const double x = w.data[i].value;
            const double a = w.periods ? w.periods[i].value : w.period;
            if (!IsValidNumber(x) || (w.periods && !IsValidNumber(a)))
                continue;
            if (!started) {
                y = x;
                started = true;
            }
            y = x * a + y * (1.0 - a);
            out[i].value = y;
        }
    });
}

DoubleValue* FunSumBars(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind, [](const WindowArgs& w, DoubleValue* out) {
        const int first = w.periods ? 0 : CSystemFun::FirstValidIndex(w.data, w.count);
        for (int i = first; i < w.count; ++i) {
            const double a = w.periods ? w.periods[i].value : w.period;
            if (w.periods && !IsValidNumber(a))
                continue;
            double sum = 0.0;
            int c = 0;
            for (int k = i; k >= 0; --k) {
                const double v = w.data[k].value;
                if (!IsValidNumber(v))
                    continue;
                sum += v;
                ++c;
                if (sum >= a) {
                    out[i].value = c;
                    break;
                }
            }
        }
    });
}

namespace {

// The factors of Y·a + X·b.
struct Factors {
    double a, b;
};

using SeedFn = double (*)(double x, int n, int m);

// Whether any of four values is the no-value marker: one test of their bits for the four.
inline bool AnyNoValue(double x0, double x1, double x2, double x3)
{
#if defined(__SSE2__)
    const __m128d none = _mm_set1_pd(kNoValue);
    const __m128d both = _mm_or_pd(_mm_cmpeq_pd(_mm_set_pd(x1, x0), none), _mm_cmpeq_pd(_mm_set_pd(x3, x2), none));
    return _mm_movemask_pd(both) != 0;
#else
    return !IsValidNumber(x0) || !IsValidNumber(x1) || !IsValidNumber(x2) || !IsValidNumber(x3);
#endif
}
using FactorsFn = Factors (*)(int n, int m);

// Y = (Y·p + X·q)/d as Y·a + X·b with a = p/d and b = q/d taken once: no division on the serial
// path. Y starts at the first valid bar (whose result stays empty, Y from the rule's own form)
// and moves on at each later valid bar. Four valid bars in a row advance together,
// Y·a⁴ + (((X₀·b)·a + X₁·b)·a + X₂·b)·a + X₃·b, so the serial path holds one multiply and one add
// per four bars; the results stay within a few roundings of the rule's own form. Bars come a block
// at a time, in order, the same blocks for a whole series and for a stream.
class RecursiveSteps {
    // One four-bar step: the first three results into o0..o2, y moved on to the fourth. The
    // bars' own part moves by a within the four, off the serial path. T is a double, or Lanes for
    // two averages side by side.
    template <typename T>
    static void Four(T& y, T a, T b, T a2, T a3, T a4, double x0, double x1, double x2, double x3, T& o0, T& o1,
                     T& o2)
    {
        FourOf(y, a, b, a2, a3, a4, x0, x1, x2, x3, x0 == x1 && x1 == x2 && x2 == x3, o0, o1, o2);
    }
    // The same with the bars X of their own (Lanes: each average its own bars), flat when all four
    // are alike.
    template <typename T, typename X>
    __attribute__((always_inline)) static void FourOf(T& y, T a, T b, T a2, T a3, T a4, X x0, X x1, X x2, X x3,
                                                      bool flat, T& o0, T& o1, T& o2)
    {
        if (flat) {
            // A flat run takes the one-bar steps themselves: the grouped form leaves a last-digit
            // ripple of alternating sign on a flat price, which two averages of it then cross.
            const T xb = x0 * b;
            // Adding +0 leaves any number but 0 as it is, so over bars of +0 (an up move's part of
            // a fall) the steps are the products alone, where none of them is 0: half the wait.
            if (PositiveZeros(xb)) {
                const T m0 = y * a, m1 = m0 * a, m2 = m1 * a, m3 = m2 * a;
                if (NoZero(m0) && NoZero(m1) && NoZero(m2) && NoZero(m3)) {
                    o0 = m0;
                    o1 = m1;
                    o2 = m2;
                    y = m3;
                    return;
                }
            }
            o0 = y * a + xb;
            o1 = o0 * a + xb;
            o2 = o1 * a + xb;
            y = o2 * a + xb;
            return;
        }
        T s = x0 * b;
        o0 = y * a + s;
        s = s * a + x1 * b;
        o1 = y * a2 + s;
        s = s * a + x2 * b;
        o2 = y * a3 + s;
        s = s * a + x3 * b;
        y = y * a4 + s;
    }

    static bool PositiveZeros(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits == 0;
    }
    static bool PositiveZeros(Lanes v) { return PositiveZeros(v[0]) && PositiveZeros(v[1]); }
    static bool NoZero(double v) { return v != 0.0; }
    static bool NoZero(Lanes v) { return v[0] != 0.0 && v[1] != 0.0; }

    // Two bars of a pair (each p in the low lane, q in the high one) as p's two and q's two.
    static void ByAverage(Lanes v0, Lanes v1, Lanes& p, Lanes& q)
    {
#if defined(__SSE2__)
        p = Lanes(_mm_unpacklo_pd(__m128d(v0), __m128d(v1)));
        q = Lanes(_mm_unpackhi_pd(__m128d(v0), __m128d(v1)));
#else
        p = Lanes{v0[0], v1[0]};
        q = Lanes{v0[1], v1[1]};
#endif
    }

public:
    RecursiveSteps(SeedFn seed, Factors k, int n, int m) : seed_(seed), n_(n), m_(m), a_(k.a), b_(k.b)
    {
        a2_ = a_ * a_;
        a3_ = a2_ * a_;
        a4_ = a2_ * a2_;
    }

    // x is a series' records or a buffer of values.
    template <typename X>
    void Run(X x, int len, double* out)
    {
        RunInto(x, len, IntoValues{out});
    }
    // The same steps straight into the records of a result series, without a pass over a buffer.
    template <typename X>
    void RunIntoRecords(X x, int len, DoubleValue* out)
    {
        RunInto(x, len, IntoRecords{out});
    }

    // Two averages over the same bars, p in the low lane of one register and q in the high one:
    // each lane takes the very steps Run takes (both start and skip at the same bars), so the
    // results are Run's bit for bit, at about the cost of one average.
    static void RunPair(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len, double* outP,
                        double* outQ)
    {
        RunPairInto(p, q, x, len, IntoTwo{outP, outQ});
    }
    // Two averages over bars of their own (p's from xp, q's from xq), p in the low lane and q in
    // the high one while both have started and their four-bar groups fall alike (a bar without
    // value in the same groups): each lane takes the very steps Run takes over its bars, so the
    // results are Run's bit for bit. From the first group that falls otherwise each goes on alone.
    template <typename X, typename Y>
    static void RunTwo(RecursiveSteps& p, RecursiveSteps& q, X xp, Y xq, int len, double* outP, double* outQ)
    {
        int i = 0;
        if (p.started_ && q.started_) {
            const Lanes a = {p.a_, q.a_}, b = {p.b_, q.b_}, a2 = {p.a2_, q.a2_}, a3 = {p.a3_, q.a3_},
                        a4 = {p.a4_, q.a4_};
            Lanes y = {p.y_, q.y_};
            while (i + 3 < len) {
                const double p0 = ValueAt(xp, i), p1 = ValueAt(xp, i + 1), p2 = ValueAt(xp, i + 2),
                             p3 = ValueAt(xp, i + 3);
                const double q0 = ValueAt(xq, i), q1 = ValueAt(xq, i + 1), q2 = ValueAt(xq, i + 2),
                             q3 = ValueAt(xq, i + 3);
                const bool gapP = AnyNoValue(p0, p1, p2, p3);
                if (gapP != AnyNoValue(q0, q1, q2, q3))
                    break;
                if (gapP) {
                    // One bar each, as Run's single step.
                    double yp = y[0], yq = y[1];
                    outP[i] = IsValidNumber(p0) ? (yp = yp * p.a_ + p0 * p.b_) : kNoValue;
                    outQ[i] = IsValidNumber(q0) ? (yq = yq * q.a_ + q0 * q.b_) : kNoValue;
                    y = Lanes{yp, yq};
                    ++i;
                    continue;
                }
                const bool flatP = p0 == p1 && p1 == p2 && p2 == p3, flatQ = q0 == q1 && q1 == q2 && q2 == q3;
                Lanes o0, o1, o2;
                if (flatP == flatQ) {
                    FourOf(y, a, b, a2, a3, a4, Lanes{p0, q0}, Lanes{p1, q1}, Lanes{p2, q2}, Lanes{p3, q3}, flatP, o0,
                           o1, o2);
                } else {
                    double yp = y[0], yq = y[1], r[2][3];
                    Four(yp, p.a_, p.b_, p.a2_, p.a3_, p.a4_, p0, p1, p2, p3, r[0][0], r[0][1], r[0][2]);
                    Four(yq, q.a_, q.b_, q.a2_, q.a3_, q.a4_, q0, q1, q2, q3, r[1][0], r[1][1], r[1][2]);
                    o0 = Lanes{r[0][0], r[1][0]};
                    o1 = Lanes{r[0][1], r[1][1]};
                    o2 = Lanes{r[0][2], r[1][2]};
                    y = Lanes{yp, yq};
                }
                IntoTwo{outP, outQ}.PutTwo(i, o0, o1);
                IntoTwo{outP, outQ}.PutTwo(i + 2, o2, y);
                i += 4;
            }
            p.y_ = y[0];
            q.y_ = y[1];
        }
        if (i < len) {
            p.Run(xp + i, len - i, outP + i);
            q.Run(xq + i, len - i, outQ + i);
        }
    }
    // The same two combined bar by bar as an operator node would combine them (the lanes and the
    // no-value blend of its loops), straight into the records of its result.
    static void RunPairJoined(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len, JoinedKind kind,
                              DoubleValue* out)
    {
        switch (kind) {
        case JoinedKind::Sum: return RunPairInto(p, q, x, len, IntoJoined<JoinedKind::Sum>{out});
        case JoinedKind::Difference: return RunPairInto(p, q, x, len, IntoJoined<JoinedKind::Difference>{out});
        }
    }

    // RunPairJoined into out, and f's steps over those very records into fOut, in one loop over
    // the four-bar groups of the block while their bars lie well within range and all three
    // have started; from the first group that doesn't, each goes on alone. Bit for bit what
    // RunPairJoined and then f's RunIntoRecords over out give: within a block every step's groups
    // fall the same way from the first bar on, and each loop goes on from any group as it would
    // have. With then, its records too where the whole block ran as one loop (true).
    static bool RunPairJoinedFollowed(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len,
                                      JoinedKind kind, DoubleValue* out, RecursiveSteps& f, DoubleValue* fOut,
                                      const FollowedLine* then, DoubleValue* thenOut)
    {
        int i = 0, fi = 0; // the bars done by the pair, and by f
        // Averages of bars below kGroupRange stay below it, so no result in the loop, up to
        // then's, can be mistaken for the no-value marker, and the operators' tests for it are
        // left out.
        const bool started = p.started_ && q.started_ && f.started_ && std::fabs(p.y_) < kGroupRange &&
                             std::fabs(q.y_) < kGroupRange && std::fabs(f.y_) < 2.0 * kGroupRange;
        const bool withThen = then && std::fabs(then->factor) <= 2.0;
        if (started) {
            const auto run = [&](auto pair, auto line) {
                constexpr JoinedKind K = decltype(pair)::value;
                constexpr int Form = decltype(line)::value;
                const double factor = then ? then->factor : 0.0;
                if (VexCodes())
                    RunFollowedGroupsVex<K, Form>(p, q, x, len, out, f, fOut, factor, thenOut, i, fi);
                else
                    RunFollowedGroups<K, Form>(p, q, x, len, out, f, fOut, factor, thenOut, i, fi);
            };
            using F = FollowedLine;
            const bool sum = kind == JoinedKind::Sum;
            const int form = withThen ? int(then->form) : -1;
            if (form == F::Sum)
                sum ? run(PairKind<JoinedKind::Sum>{}, LineForm<F::Sum>{})
                    : run(PairKind<JoinedKind::Difference>{}, LineForm<F::Sum>{});
            else if (form == F::Difference)
                sum ? run(PairKind<JoinedKind::Sum>{}, LineForm<F::Difference>{})
                    : run(PairKind<JoinedKind::Difference>{}, LineForm<F::Difference>{});
            else if (form == F::Reversed)
                sum ? run(PairKind<JoinedKind::Sum>{}, LineForm<F::Reversed>{})
                    : run(PairKind<JoinedKind::Difference>{}, LineForm<F::Reversed>{});
            else
                sum ? run(PairKind<JoinedKind::Sum>{}, LineForm<kNoLine>{})
                    : run(PairKind<JoinedKind::Difference>{}, LineForm<kNoLine>{});
        }
        if (i < len)
            RunPairJoined(p, q, x + i, len - i, kind, out + i);
        if (fi < len)
            f.RunIntoRecords(out + fi, len - fi, fOut + fi);
        return withThen && started && i == len && fi == len;
    }

private:
    static constexpr double kGroupRange = 134217728.0; // 2^27
    static constexpr int kNoLine = -1;
    template <JoinedKind K>
    using PairKind = std::integral_constant<JoinedKind, K>;
    template <int Form>
    using LineForm = std::integral_constant<int, Form>;

    // Whether four bars all lie within ±kGroupRange (the no-value marker lies beyond).
    static bool InGroupRange(double x0, double x1, double x2, double x3)
    {
#if defined(__SSE2__)
        const __m128d range = _mm_set1_pd(kGroupRange);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
        const __m128d in = _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(_mm_set_pd(x1, x0), magnitude), range),
                                      _mm_cmplt_pd(_mm_and_pd(_mm_set_pd(x3, x2), magnitude), range));
        return _mm_movemask_pd(in) == 3;
#else
        return std::fabs(x0) < kGroupRange && std::fabs(x1) < kGroupRange && std::fabs(x2) < kGroupRange &&
               std::fabs(x3) < kGroupRange;
#endif
    }

#if defined(__x86_64__) && defined(__GNUC__)
    // Whether the processor takes the three-operand (VEX) forms of the loop's instructions.
    static bool VexCodes()
    {
        static const bool vex = __builtin_cpu_supports("avx");
        return vex;
    }
    // RunFollowedGroups in those forms: the same operations in the same order on the same values,
    // so the same bits (no fused multiply-add, which rounds once where the loop rounds twice),
    // without the register copies the two-operand forms need, which fill the window.
    template <JoinedKind Kind, int Form>
    __attribute__((target("avx"), flatten)) static void
    RunFollowedGroupsVex(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len, DoubleValue* out,
                         RecursiveSteps& f, DoubleValue* fOut, double factor, DoubleValue* thenOut, int& i, int& fi)
    {
        RunFollowedGroups<Kind, Form>(p, q, x, len, out, f, fOut, factor, thenOut, i, fi);
    }
#else
    static bool VexCodes() { return false; }
    template <JoinedKind Kind, int Form>
    static void RunFollowedGroupsVex(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len,
                                     DoubleValue* out, RecursiveSteps& f, DoubleValue* fOut, double factor,
                                     DoubleValue* thenOut, int& i, int& fi)
    {
        RunFollowedGroups<Kind, Form>(p, q, x, len, out, f, fOut, factor, thenOut, i, fi);
    }
#endif

    template <JoinedKind Kind, int Form>
    static void RunFollowedGroups(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len,
                                  DoubleValue* out, RecursiveSteps& f, DoubleValue* fOut, double factor,
                                  DoubleValue* thenOut, int& pairDone, int& followerDone)
    {
        // Locals, so the stores into the records need not reload them.
        int i = pairDone, fi = pairDone;
        const Lanes a = {p.a_, q.a_}, b = {p.b_, q.b_}, a2 = {p.a2_, q.a2_}, a3 = {p.a3_, q.a3_},
                    a4 = {p.a4_, q.a4_};
        const double fa = f.a_, fb = f.b_, fa2 = f.a2_, fa3 = f.a3_, fa4 = f.a4_;
        const Lanes k = {factor, factor};
        Lanes y = {p.y_, q.y_};
        double fy = f.y_;
        // The pair's group, its four combined as IntoJoined combines them (none is without value
        // here), into out; false at a group out of range.
        const auto pairGroup = [&](Lanes& h01, Lanes& h23) __attribute__((always_inline)) {
            const double x0 = x[i].value, x1 = x[i + 1].value, x2 = x[i + 2].value, x3 = x[i + 3].value;
            if (!InGroupRange(x0, x1, x2, x3))
                return false;
            Lanes o0, o1, o2;
            Four(y, a, b, a2, a3, a4, x0, x1, x2, x3, o0, o1, o2);
            Lanes p01, q01, p23, q23;
            ByAverage(o0, o1, p01, q01);
            ByAverage(o2, y, p23, q23);
            h01 = IntoJoined<Kind>::Combine(p01, q01);
            h23 = IntoJoined<Kind>::Combine(p23, q23);
            PutRecordPair(out + i, h01[0], h01[1]);
            PutRecordPair(out + i + 2, h23[0], h23[1]);
            i += 4;
            return true;
        };
        // f's group over the pair's four at fi, and then's.
        const auto followerGroup = [&](Lanes h01, Lanes h23) __attribute__((always_inline)) {
            double f0, f1, f2;
            Four(fy, fa, fb, fa2, fa3, fa4, h01[0], h01[1], h23[0], h23[1], f0, f1, f2);
            PutRecordPair(fOut + fi, f0, f1);
            PutRecordPair(fOut + fi + 2, f2, fy);
            if constexpr (Form != kNoLine) {
                const Lanes f01 = {f0, f1}, f23 = {f2, fy};
                Lanes t01, t23;
                if constexpr (Form == FollowedLine::Sum) {
                    t01 = h01 + f01;
                    t23 = h23 + f23;
                } else if constexpr (Form == FollowedLine::Difference) {
                    t01 = h01 - f01;
                    t23 = h23 - f23;
                } else {
                    t01 = f01 - h01;
                    t23 = f23 - h23;
                }
                t01 = t01 * k;
                t23 = t23 * k;
                PutRecordPair(thenOut + fi, t01[0], t01[1]);
                PutRecordPair(thenOut + fi + 2, t23[0], t23[1]);
            }
            fi += 4;
        };
        // f runs a group behind the pair: the two chains of a group are long, and one after the
        // other in the loop they leave the processor's window waiting on them.
        Lanes h01, h23;
        if (i + 3 < len && pairGroup(h01, h23)) {
            for (Lanes n01, n23; i + 3 < len && pairGroup(n01, n23);) {
                followerGroup(h01, h23);
                h01 = n01;
                h23 = n23;
            }
            followerGroup(h01, h23);
        }
        pairDone = i;
        followerDone = fi;
        p.y_ = y[0];
        q.y_ = y[1];
        f.y_ = fy;
    }

    // Where a pair's results go: p's and q's doubles, or p and q combined into records.
    struct IntoTwo {
        double* p;
        double* q;
        void None(int i) const { p[i] = q[i] = kNoValue; }
        void Put(int i, Lanes v) const
        {
            p[i] = v[0];
            q[i] = v[1];
        }
        void PutTwo(int i, Lanes v0, Lanes v1) const
        {
#if defined(__SSE2__)
            _mm_storeu_pd(p + i, _mm_unpacklo_pd(__m128d(v0), __m128d(v1)));
            _mm_storeu_pd(q + i, _mm_unpackhi_pd(__m128d(v0), __m128d(v1)));
#else
            Put(i, v0);
            Put(i + 1, v1);
#endif
        }
    };
    template <JoinedKind Kind>
    struct IntoJoined {
        DoubleValue* out;
        static Lanes Combine(Lanes a, Lanes b)
        {
            if constexpr (Kind == JoinedKind::Sum)
                return a + b;
            else
                return a - b;
        }
        void None(int i) const
        {
            out[i].value = kNoValue;
            out[i].handle = 0;
        }
        void Put(int i, Lanes v) const
        {
            const Lanes none = {kNoValue, kNoValue};
            const Lanes a = {v[0], v[0]}, b = {v[1], v[1]};
            out[i].value = ValidOrNone(Combine(a, b), a, b, none)[0];
            out[i].handle = 0;
        }
        void PutTwo(int i, Lanes v0, Lanes v1) const
        {
            const Lanes none = {kNoValue, kNoValue};
            Lanes a, b;
            ByAverage(v0, v1, a, b);
            const Lanes r = ValidOrNone(Combine(a, b), a, b, none);
            PutRecordPair(out + i, r[0], r[1]);
        }
    };

    template <typename Out>
    static void RunPairInto(RecursiveSteps& p, RecursiveSteps& q, const DoubleValue* x, int len, Out out)
    {
        int i = 0;
        if (!p.started_) {
            for (; i < len && !IsValidNumber(x[i].value); ++i)
                out.None(i);
            if (i == len)
                return;
            p.y_ = p.seed_(x[i].value, p.n_, p.m_);
            q.y_ = q.seed_(x[i].value, q.n_, q.m_);
            p.started_ = q.started_ = true;
            out.None(i);
            ++i;
        }
        const Lanes a = {p.a_, q.a_}, b = {p.b_, q.b_}, a2 = {p.a2_, q.a2_}, a3 = {p.a3_, q.a3_},
                    a4 = {p.a4_, q.a4_};
        Lanes y = {p.y_, q.y_};
        auto single = [&](int at) {
            const double v = x[at].value;
            if (IsValidNumber(v)) {
                y = y * a + v * b;
                out.Put(at, y);
            } else {
                out.None(at);
            }
        };
        while (i + 3 < len) {
            const double x0 = x[i].value, x1 = x[i + 1].value, x2 = x[i + 2].value, x3 = x[i + 3].value;
            if (AnyNoValue(x0, x1, x2, x3)) {
                single(i++);
                continue;
            }
            Lanes o0, o1, o2;
            Four(y, a, b, a2, a3, a4, x0, x1, x2, x3, o0, o1, o2);
            // Two bars of a lane in one store: the loop is bound by its stores.
            out.PutTwo(i, o0, o1);
            out.PutTwo(i + 2, o2, y);
            i += 4;
        }
        for (; i < len; ++i)
            single(i);
        p.y_ = y[0];
        q.y_ = y[1];
    }

    // Where the results go: doubles, or whole records without host data.
    struct IntoValues {
        double* p;
        void Put(int i, double v) const { p[i] = v; }
        void PutFour(int i, double v0, double v1, double v2, double v3) const
        {
            p[i] = v0;
            p[i + 1] = v1;
            p[i + 2] = v2;
            p[i + 3] = v3;
        }
    };
    struct IntoRecords {
        DoubleValue* p;
        void Put(int i, double v) const
        {
            p[i].value = v;
            p[i].handle = 0;
        }
        void PutFour(int i, double v0, double v1, double v2, double v3) const
        {
            PutRecordPair(p + i, v0, v1);
            PutRecordPair(p + i + 2, v2, v3);
        }
    };

    // On a cache line of its own: EMA's loop lies here, and where it fell against the lines when
    // the input became a template moved EMA(C,3) by a few hundredths.
    template <typename X, typename Out>
    __attribute__((aligned(64))) void RunInto(X x, int len, Out out)
    {
        int i = 0;
        if (!started_) {
            for (; i < len && !IsValidNumber(ValueAt(x, i)); ++i)
                out.Put(i, kNoValue);
            if (i == len)
                return;
            y_ = seed_(ValueAt(x, i), n_, m_);
            started_ = true;
            out.Put(i++, kNoValue);
        }
        // Locals, so the stores into out need not reload them.
        const double a = a_, b = b_, a2 = a2_, a3 = a3_, a4 = a4_;
        double y = y_;
        auto single = [&](int at) {
            const double v = ValueAt(x, at);
            if (IsValidNumber(v)) {
                y = y * a + v * b;
                out.Put(at, y);
            } else {
                out.Put(at, kNoValue);
            }
        };
        while (i + 3 < len) {
            const double x0 = ValueAt(x, i), x1 = ValueAt(x, i + 1), x2 = ValueAt(x, i + 2), x3 = ValueAt(x, i + 3);
            if (AnyNoValue(x0, x1, x2, x3)) {
                single(i++);
                continue;
            }
            double o0, o1, o2;
            Four(y, a, b, a2, a3, a4, x0, x1, x2, x3, o0, o1, o2);
            out.PutFour(i, o0, o1, o2, y);
            i += 4;
        }
        for (; i < len; ++i)
            single(i);
        y_ = y;
    }

    SeedFn seed_;
    int n_, m_;
    double a_, b_, a2_, a3_, a4_;
    double y_ = 0.0;
    bool started_ = false;
};

// The argument of EMA and SMA: its series whole in x, or a block at a time from a stream (an
// operator chain or another average), which is never stored whole.
struct AverageInput {
    explicit AverageInput(const Frame* caller) : x(caller) {}
    int Count() const { return stream ? count : x.Count(); }
    // The next len records, from bar done on.
    const DoubleValue* Next(int done, int len)
    {
        if (!stream)
            return x.Series() + done;
        if (const DoubleValue* records = stream->NextInPlace(len))
            return records;
        if (!stream->NextRecords(block.data(), len)) {
            std::array<double, kStreamBlock> values;
            stream->Next(values.data(), len);
            PutRecords(block.data(), values.data(), len);
        }
        return block.data();
    }
    // run over the next len bars from bar done on: plain values where the stream computes them
    // in a buffer of its own, records otherwise.
    template <typename Run>
    void Read(int done, int len, Run run)
    {
        if (const double* values = stream ? stream->NextValues(len) : nullptr)
            run(values);
        else
            run(Next(done, len));
    }

    FunctionArg x;
    std::unique_ptr<SeriesStream> stream;
    int32_t count = 0;
    std::array<DoubleValue, kStreamBlock> block;
};

// EMA and SMA up to their steps: the data in a child frame (whole, or as a stream where the
// argument has one), the period numbers in place. False (the result left as no value) when the
// call gives no series.
bool RecursiveCall(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, int periods,
                   AverageInput& input, int& n, int& m)
{
    r->value = kNoValue;
    r->handle = 0;
    if (!CheckCall(args, periods + 1, e, frame, kind))
        return false;
    FunctionArg& x = input.x;
    bool streamed = false;
    input.stream = OpenArgumentStream(FirstArgument(args), &x.frame, e, streamed, x.value, input.count);
    if (!streamed)
        x.Evaluate(e, FirstArgument(args));
    int numbers[2] = {0, 0};
    for (int k = 0; k < periods; ++k)
        numbers[k] = ClampInt(std::trunc(EvaluateInPlace(e, ArgumentAt(args, k + 1), frame)));
    if (streamed ? !input.stream : !x.IsSeries())
        return false;
    n = numbers[0];
    m = numbers[1];
    return periods == 1 ? n > 0 : (n > 0 && m > 0 && n >= m);
}

DoubleValue* RecursiveAverage(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind,
                              int periods, SeedFn seed, FactorsFn factors)
{
    AverageInput input(frame);
    int n = 0, m = 0;
    if (!RecursiveCall(r, e, args, frame, kind, periods, input, n, m))
        return r;
    const int L = input.Count();
    DoubleValue* out = L > 0 ? ResultSeriesToOverwrite(frame, L) : nullptr;
    if (!out)
        return r;
    RecursiveSteps steps(seed, factors(n, m), n, m);
    // The blocks a stream is read in: the four-bar steps start anew at each.
    for (int base = 0; base < L; base += kStreamBlock) {
        const int len = std::min(kStreamBlock, L - base);
        input.Read(base, len, [&](auto x) { steps.RunIntoRecords(x, len, out + base); });
    }
    r->value = kSeriesMarker;
    return r;
}

// The same steps for an operator chain, a block at a time from the argument's series.
class RecursiveStream final : public SeriesStream {
public:
    explicit RecursiveStream(const Frame* frame) : input(frame), x(input.x) {}
    void Start(SeedFn seed, Factors k, int n, int m) { steps_.emplace(seed, k, n, m); }
    void Next(double* out, int len) override
    {
        if (lead_) {
            std::copy_n(kept_.data(), len, out);
        } else if (partner_ && ownInputs_) {
            input.Read(done_, len, [&](auto xp) {
                partner_->input.Read(done_, len, [&](auto xq) {
                    RecursiveSteps::RunTwo(*steps_, *partner_->steps_, xp, xq, len, out, partner_->kept_.data());
                });
            });
        } else if (partner_)
            RecursiveSteps::RunPair(*steps_, *partner_->steps_, x.Series() + done_, len, out, partner_->kept_.data());
        else
            input.Read(done_, len, [&](auto xs) { steps_->Run(xs, len, out); });
        done_ += len;
    }
    bool NextRecords(DoubleValue* out, int len) override
    {
        if (lead_ || partner_)
            return false;
        input.Read(done_, len, [&](auto xs) { steps_->RunIntoRecords(xs, len, out); });
        done_ += len;
        return true;
    }
    // On a cache line of its own, like the short averages: the one loop is inlined here, and code
    // added elsewhere in the engine moved it against the lines (MACD a tenth slower).
    __attribute__((aligned(64))) int NextJoinedFollowed(JoinedKind kind, DoubleValue* out, SeriesStream& follower,
                                                        DoubleValue* followerOut, const FollowedLine* then, int base,
                                                        int len) override
    {
        // Asked at every block: the exact type is one comparison where a cast walks the hierarchy.
        auto* f = typeid(follower) == typeid(RecursiveStream) ? static_cast<RecursiveStream*>(&follower) : nullptr;
        if (!partner_ || ownInputs_ || !f || f == this || f == partner_ || f->lead_ || f->partner_ || !f->steps_ || f->input.stream ||
            f->done_ != done_ || f->x.Series() + f->done_ != out || f->x.Count() - f->done_ < len)
            return 0;
        const bool withThen = RecursiveSteps::RunPairJoinedFollowed(*steps_, *partner_->steps_, x.Series() + done_,
                                                                    len, kind, out, *f->steps_, followerOut, then,
                                                                    then ? then->out + base : nullptr);
        done_ += len;
        f->done_ += len;
        return withThen ? 2 : 1;
    }
    bool Leads(const SeriesStream& other) const override { return partner_ == &other && !ownInputs_; }
    void NextJoined(JoinedKind kind, DoubleValue* out, int len) override
    {
        RecursiveSteps::RunPairJoined(*steps_, *partner_->steps_, x.Series() + done_, len, kind, out);
        done_ += len;
    }
    // Another recursive average, neither begun nor joined yet, is computed beside this one: over
    // the same series (MACD's two EMAs of the closes), or over bars of its own as many (RSI's two
    // SMAs), whose blocks this one then reads too.
    bool Join(SeriesStream& other) override
    {
        auto* o = dynamic_cast<RecursiveStream*>(&other);
        if (!o || o == this || partner_ || lead_ || o->partner_ || o->lead_ || done_ || o->done_ || !steps_ ||
            !o->steps_ || input.Count() != o->input.Count())
            return false;
        ownInputs_ = input.stream || o->input.stream || !x.Series() || x.Series() != o->x.Series();
        // The partner's bars are read right after this one's (Next), so what both compute is
        // computed once.
        if (input.stream && o->input.stream)
            ReadSharedSteps(*input.stream, *o->input.stream);
        partner_ = o;
        o->lead_ = this;
        return true;
    }
    AverageInput input;
    FunctionArg& x;

private:
    std::optional<RecursiveSteps> steps_;
    int done_ = 0;
    RecursiveStream* partner_ = nullptr; // computed here beside this one
    RecursiveStream* lead_ = nullptr;    // which computes this one into kept_
    bool ownInputs_ = false;             // the partner reads bars of its own
    std::array<double, kStreamBlock> kept_{};
};

std::unique_ptr<SeriesStream> RecursiveStreamOf(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame,
                                                int* kind, int32_t& count, int periods, SeedFn seed,
                                                FactorsFn factors)
{
    auto stream = std::make_unique<RecursiveStream>(frame);
    int n = 0, m = 0;
    if (!RecursiveCall(r, e, args, frame, kind, periods, stream->input, n, m) || stream->input.Count() < 1)
        return nullptr;
    count = stream->input.Count();
    stream->Start(seed, factors(n, m), n, m);
    r->value = kSeriesMarker;
    return stream;
}

double EmaSeed(double x, int n, int) { return (x * (double(n) - 1.0) + 2.0 * x) / (double(n) + 1.0); }
Factors EmaFactors(int n, int) { return Factors{(double(n) - 1.0) / (double(n) + 1.0), 2.0 / (double(n) + 1.0)}; }
double SmaSeed(double x, int n, int m) { return (CSystemFun::Times(x, m) + CSystemFun::Times(x, n - m)).value / n; }
Factors SmaFactors(int n, int m) { return Factors{double(n - m) / double(n), double(m) / double(n)}; }

} // namespace

DoubleValue* FunEma(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RecursiveAverage(r, e, args, frame, kind, 1, EmaSeed, EmaFactors);
}

DoubleValue* FunSma(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RecursiveAverage(r, e, args, frame, kind, 2, SmaSeed, SmaFactors);
}

std::unique_ptr<SeriesStream> StreamEma(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind,
                                        int32_t& count)
{
    return RecursiveStreamOf(r, e, args, frame, kind, count, 1, EmaSeed, EmaFactors);
}

std::unique_ptr<SeriesStream> StreamSma(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind,
                                        int32_t& count)
{
    return RecursiveStreamOf(r, e, args, frame, kind, count, 2, SmaSeed, SmaFactors);
}

} // namespace formula
