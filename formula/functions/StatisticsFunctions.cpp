#include "formula/functions/StatisticsFunctions.h"

#include "formula/functions/FunctionArgs.h"
#include "formula/functions/SystemFun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

using Lanes = double __attribute__((vector_size(16)));

// The square roots of two spreads that are not negative.
inline Lanes RootsOf(Lanes v)
{
#if defined(__SSE2__)
    return Lanes(_mm_sqrt_pd(__m128d(v)));
#else
    return Lanes{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// Each spread, 0 where it rounded below 0 (or is not a number).
inline Lanes NotBelowZero(Lanes v, Lanes zero)
{
#if defined(__SSE2__)
    return Lanes(_mm_max_pd(__m128d(v), __m128d(zero)));
#else
    return v > zero ? v : zero;
#endif
}

enum class Deviation { AveDev, DevSq, Std, StdP, Var, VarP };

// AVEDEV and DEVSQ run over each window twice: its mean first, then the deviations from it.
// Equal values deviate by 0, and a mean of 0 is a mean like any other.
// One window [i - n + 1, i] as the loops below take it.
inline void MeanDeviation(Deviation kind, const DoubleValue* x, int n, long long i, DoubleValue& out)
{
    const int s = int(i - n + 1);
    double sum = 0.0;
    int valid = 0;
    for (int k = s; k <= i; ++k)
        if (const double v = x[k].value; IsValidNumber(v)) {
            sum += v;
            ++valid;
        }
    if (valid == 0) {
        PutRecord(out, kNoValue);
        return;
    }
    const double mean = sum / n;
    double deviations = 0.0;
    for (int k = s; k <= i; ++k) {
        const double v = x[k].value;
        if (IsValidNumber(v))
            deviations += kind == Deviation::AveDev ? std::fabs(v - mean) : (v - mean) * (v - mean);
    }
    PutRecord(out, kind == Deviation::DevSq ? deviations : deviations / n);
}

#if defined(__SSE2__)
// The windows of 2·Groups bars from in[j] on, each in a lane of its own, in the order of one
// window alone (so the same sums), in values without gaps: Groups pairs side by side so the
// additions of one do not wait on another's.
template <Deviation kind, int Groups>
inline void LaneDeviations(const double* in, int n, double* outs)
{
    const __m128d by = _mm_set1_pd(double(n)), sign = _mm_set1_pd(-0.0);
    __m128d sum[Groups], mean[Groups], deviations[Groups];
    for (int g = 0; g < Groups; ++g)
        sum[g] = deviations[g] = _mm_setzero_pd();
    for (int k = 0; k < n; ++k)
        for (int g = 0; g < Groups; ++g)
            sum[g] = _mm_add_pd(sum[g], _mm_loadu_pd(in + 2 * g + k));
    for (int g = 0; g < Groups; ++g)
        mean[g] = _mm_div_pd(sum[g], by);
    for (int k = 0; k < n; ++k)
        for (int g = 0; g < Groups; ++g) {
            const __m128d d = _mm_sub_pd(_mm_loadu_pd(in + 2 * g + k), mean[g]);
            deviations[g] = _mm_add_pd(deviations[g], kind == Deviation::AveDev ? _mm_andnot_pd(sign, d) : _mm_mul_pd(d, d));
        }
    for (int g = 0; g < Groups; ++g)
        _mm_storeu_pd(outs + 2 * g, kind == Deviation::DevSq ? deviations[g] : _mm_div_pd(deviations[g], by));
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same sixteen windows at a time in four-lane registers, where the processor has them (no
// fused multiply-add: each product is rounded as above).
template <Deviation kind>
__attribute__((target("avx2"))) void WideDeviations(const double* in, int n, double* outs)
{
    constexpr int Groups = 4;
    const __m256d by = _mm256_set1_pd(double(n)), sign = _mm256_set1_pd(-0.0);
    __m256d sum[Groups], mean[Groups], deviations[Groups];
    for (int g = 0; g < Groups; ++g)
        sum[g] = deviations[g] = _mm256_setzero_pd();
    for (int k = 0; k < n; ++k)
        for (int g = 0; g < Groups; ++g)
            sum[g] = _mm256_add_pd(sum[g], _mm256_loadu_pd(in + 4 * g + k));
    for (int g = 0; g < Groups; ++g)
        mean[g] = _mm256_div_pd(sum[g], by);
    for (int k = 0; k < n; ++k)
        for (int g = 0; g < Groups; ++g) {
            const __m256d d = _mm256_sub_pd(_mm256_loadu_pd(in + 4 * g + k), mean[g]);
            deviations[g] = _mm256_add_pd(deviations[g],
                                          kind == Deviation::AveDev ? _mm256_andnot_pd(sign, d) : _mm256_mul_pd(d, d));
        }
    for (int g = 0; g < Groups; ++g)
        _mm256_storeu_pd(outs + 4 * g, kind == Deviation::DevSq ? deviations[g] : _mm256_div_pd(deviations[g], by));
}
#endif

// A block of len bars from bar i whose windows hold no gap, from their values in (in[0] is bar
// i - n + 1).
template <Deviation kind>
void BlockDeviations(const DoubleValue* x, const double* in, int n, long long i, int len, DoubleValue* out)
{
    alignas(32) double outs[16];
    int j = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideLanes())
        for (; j + 15 < len; j += 16) {
            WideDeviations<kind>(in + j, n, outs);
            for (int k = 0; k < 16; ++k)
                PutRecord(out[i + j + k], outs[k]);
        }
#endif
    for (; j + 7 < len; j += 8) {
        LaneDeviations<kind, 4>(in + j, n, outs);
        for (int k = 0; k < 8; ++k)
            PutRecord(out[i + j + k], outs[k]);
    }
    for (; j + 1 < len; j += 2) {
        LaneDeviations<kind, 1>(in + j, n, outs);
        PutRecord(out[i + j], outs[0]);
        PutRecord(out[i + j + 1], outs[1]);
    }
    for (; j < len; ++j)
        MeanDeviation(kind, x, n, i + j, out[i + j]);
}
#endif

void MeanDeviations(Deviation kind, const DoubleValue* x, int L, int n, DoubleValue* out)
{
    // AVEDEV starts where STD does, at the first valid bar's window; DEVSQ at bar n - 1.
    const long long first = (kind == Deviation::AveDev ? CSystemFun::FirstValidIndex(x, L) : 0) + (long long)n - 1;
    // Every record is written: the bars before the first window and those skipped have no value.
    for (long long i = 0; i < std::min<long long>(first, L); ++i)
        PutRecord(out[i], kNoValue);
    auto bar = [&](long long i) {
        if (kind != Deviation::AveDev || IsValidNumber(x[i].value))
            MeanDeviation(kind, x, n, i, out[i]);
        else
            PutRecord(out[i], kNoValue);
    };
#if defined(__SSE2__)
    // Blocks whose windows have no gap run in lanes; the others bar by bar.
    constexpr int kBars = 256;
    std::vector<double> in;
    for (long long i = first; i < L; i += kBars) {
        const int len = int(std::min<long long>(kBars, L - i));
        const long long from = i - n + 1;
        in.resize(size_t(len) + size_t(n) - 1);
        bool gap = false;
        for (size_t k = 0; k < in.size(); ++k) {
            in[k] = x[from + (long long)k].value;
            gap |= !IsValidNumber(in[k]);
        }
        if (!gap) {
            if (kind == Deviation::AveDev)
                BlockDeviations<Deviation::AveDev>(x, in.data(), n, i, len, out);
            else
                BlockDeviations<Deviation::DevSq>(x, in.data(), n, i, len, out);
            continue;
        }
        for (long long b = i; b < i + len; ++b)
            bar(b);
    }
#else
    for (long long i = first; i < L; ++i)
        bar(i);
#endif
}

// What turns a window's sums into its spread: the period, the shift the values are taken less,
// the one division up front, whether the root is wanted, and the share of a segment's largest sum
// of squares below which a sum may be what roundings left of a window of the shift's value alone.
struct SpreadRule {
    const DoubleValue* x;
    int n;
    double shift, inverse;
    bool root;
    double flatShare;
};

// Sums to be taken anew: a sum that may be the rounding residue of values that cancel out, a sum
// of squares that may be all that is left of a window of the shift's value (whose spread is
// exactly 0), and sums an infinity went through (its step leaves a NaN). most is the largest sum
// of squares the segment had up to the bar.
inline bool MayBeResidue(const SpreadRule& r, double s1, double s2, double most)
{
    return !(s1 * s1 > 1e-18 * r.n * s2) || (s2 != 0.0 && std::fabs(s2) <= r.flatShare * most);
}
void RenewWindow(const SpreadRule& r, int i, double& s1, double& s2)
{
    double t1 = 0.0, t2 = 0.0;
    for (int k = i - r.n + 1; k <= i; ++k) {
        const double d = r.x[k].value - r.shift;
        t1 += d;
        t2 += d * d;
    }
    s1 = t1;
    s2 = t2;
}

// The spreads (or their roots) of len bars from bar `from` on out of their window sums, two at a
// time. The arrays hold one element more, which an odd len's last lane reads.
void SpreadsInLanes(const SpreadRule& r, int from, double* s1s, double* s2s, int len, double most, double* spreads)
{
    for (int j = 0; j < len; ++j)
        if (MayBeResidue(r, s1s[j], s2s[j], most)) [[unlikely]]
            RenewWindow(r, from + j, s1s[j], s2s[j]);
    const Lanes nn = {double(r.n), double(r.n)}, by = {r.inverse, r.inverse}, none = {0.0, 0.0};
    for (int j = 0; j < len; j += 2) {
        Lanes t1, t2;
        std::memcpy(&t1, s1s + j, sizeof t1);
        std::memcpy(&t2, s2s + j, sizeof t2);
        Lanes v = NotBelowZero((nn * t2 - t1 * t1) * by, none);
        if (r.root)
            v = RootsOf(v);
        std::memcpy(spreads + j, &v, sizeof v);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same four at a time, where a root of four costs what a root of two does in lanes of two.
// The arrays hold three elements more.
__attribute__((target("avx2"))) void SpreadsInWideLanes(const SpreadRule& r, int from, double* s1s, double* s2s,
                                                        int len, double most, double* spreads)
{
    const __m256d nn = _mm256_set1_pd(double(r.n)), by = _mm256_set1_pd(r.inverse), none = _mm256_setzero_pd();
    const __m256d residue = _mm256_set1_pd(1e-18 * r.n), flat = _mm256_set1_pd(r.flatShare * most);
    const __m256d sign = _mm256_set1_pd(-0.0);
    for (int j = 0; j < len; j += 4) {
        __m256d t1 = _mm256_loadu_pd(s1s + j), t2 = _mm256_loadu_pd(s2s + j);
        const __m256d cancelled = _mm256_cmp_pd(_mm256_mul_pd(t1, t1), _mm256_mul_pd(residue, t2), _CMP_NGT_UQ);
        const __m256d flatLeft = _mm256_and_pd(_mm256_cmp_pd(t2, none, _CMP_NEQ_OQ),
                                               _mm256_cmp_pd(_mm256_andnot_pd(sign, t2), flat, _CMP_LE_OQ));
        if (_mm256_movemask_pd(_mm256_or_pd(cancelled, flatLeft)) != 0) [[unlikely]] {
            for (int l = 0; l < 4 && j + l < len; ++l)
                if (MayBeResidue(r, s1s[j + l], s2s[j + l], most))
                    RenewWindow(r, from + j + l, s1s[j + l], s2s[j + l]);
            t1 = _mm256_loadu_pd(s1s + j);
            t2 = _mm256_loadu_pd(s2s + j);
        }
        __m256d v = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(nn, t2), _mm256_mul_pd(t1, t1)), by);
        // max(v, 0) takes 0 for a NaN in v, as the narrow lanes do.
        v = _mm256_max_pd(v, none);
        if (r.root)
            v = _mm256_sqrt_pd(v);
        _mm256_storeu_pd(spreads + j, v);
    }
}
#endif

void Spreads(const SpreadRule& r, int from, double* s1s, double* s2s, int len, double most, double* spreads)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideLanes()) {
        SpreadsInWideLanes(r, from, s1s, s2s, len, most, spreads);
        return;
    }
#endif
    SpreadsInLanes(r, from, s1s, s2s, len, most, spreads);
}

#if defined(__x86_64__) && defined(__GNUC__)
// count bars of the four segments side by side, one segment a lane, bar at[l] first in each: the
// sums' steps, the spreads and their records in one pass. s1, s2 and most hold each segment's
// sums and largest sum of squares, and are moved on. False at a gap among the entering bars (the
// records written are then of no account).
__attribute__((target("avx2"))) bool WideSegmentSteps(const SpreadRule& r, const int* at, int count, double* s1,
                                                      double* s2, double* most, DoubleValue* out)
{
    // Locals, so the stores into out need not reload them.
    const DoubleValue* p0 = r.x + at[0];
    const DoubleValue* p1 = r.x + at[1];
    const DoubleValue* p2 = r.x + at[2];
    const DoubleValue* p3 = r.x + at[3];
    DoubleValue* o0 = out + at[0];
    DoubleValue* o1 = out + at[1];
    DoubleValue* o2 = out + at[2];
    DoubleValue* o3 = out + at[3];
    const int n = r.n;
    const bool root = r.root;
    const __m256d shift = _mm256_set1_pd(r.shift), none = _mm256_set1_pd(kNoValue), zero = _mm256_setzero_pd();
    const __m256d nn = _mm256_set1_pd(double(n)), by = _mm256_set1_pd(r.inverse);
    const __m256d residue = _mm256_set1_pd(1e-18 * n), share = _mm256_set1_pd(r.flatShare);
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d t1 = _mm256_loadu_pd(s1), t2 = _mm256_loadu_pd(s2), m = _mm256_loadu_pd(most);
    __m256d gaps = zero;
    for (int k = 0; k < count; ++k) {
        const __m256d in = _mm256_set_pd(p3[k].value, p2[k].value, p1[k].value, p0[k].value);
        const __m256d gone = _mm256_set_pd(p3[k - n].value, p2[k - n].value, p1[k - n].value, p0[k - n].value);
        gaps = _mm256_or_pd(gaps, _mm256_cmp_pd(in, none, _CMP_EQ_OQ));
        const __m256d din = _mm256_sub_pd(in, shift), dgone = _mm256_sub_pd(gone, shift);
        t1 = _mm256_add_pd(t1, _mm256_sub_pd(din, dgone));
        t2 = _mm256_add_pd(t2, _mm256_sub_pd(_mm256_mul_pd(din, din), _mm256_mul_pd(dgone, dgone)));
        // A NaN sum leaves the largest as it was.
        m = _mm256_max_pd(t2, m);
        __m256d u1 = t1, u2 = t2;
        const __m256d cancelled = _mm256_cmp_pd(_mm256_mul_pd(u1, u1), _mm256_mul_pd(residue, u2), _CMP_NGT_UQ);
        const __m256d flatLeft = _mm256_and_pd(_mm256_cmp_pd(u2, zero, _CMP_NEQ_OQ),
                                               _mm256_cmp_pd(_mm256_andnot_pd(sign, u2), _mm256_mul_pd(share, m), _CMP_LE_OQ));
        if (_mm256_movemask_pd(_mm256_or_pd(cancelled, flatLeft)) != 0) [[unlikely]] {
            alignas(32) double a1[4], a2[4], am[4];
            _mm256_store_pd(a1, u1);
            _mm256_store_pd(a2, u2);
            _mm256_store_pd(am, m);
            const DoubleValue* bars[4] = {p0, p1, p2, p3};
            for (int l = 0; l < 4; ++l)
                if (MayBeResidue(r, a1[l], a2[l], am[l]))
                    RenewWindow(r, int(bars[l] - r.x) + k, a1[l], a2[l]);
            u1 = _mm256_load_pd(a1);
            u2 = _mm256_load_pd(a2);
        }
        __m256d v = _mm256_max_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(nn, u2), _mm256_mul_pd(u1, u1)), by), zero);
        if (root)
            v = _mm256_sqrt_pd(v);
        const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
        StoreLowLane(o0[k], low);
        StoreHighLane(o1[k], low);
        StoreLowLane(o2[k], high);
        StoreHighLane(o3[k], high);
        o0[k].handle = o1[k].handle = o2[k].handle = o3[k].handle = 0;
    }
    _mm256_storeu_pd(s1, t1);
    _mm256_storeu_pd(s2, t2);
    _mm256_storeu_pd(most, m);
    return _mm256_movemask_pd(gaps) == 0;
}
#endif

// STD and its kin over a series without gaps from its first valid bar on: plain running sums.
// The bars from the first window on go in segments: a segment's first window is summed anew and
// the sums move bar by bar from there, so no sum carries more roundings than a window of the
// period and the segment summed anew, at a fraction of the compensated steps' cost. Four segments
// move side by side, so each sum's additions do not wait on one another's. False (with some
// results written) at the first gap met.
bool GaplessVariances(const DoubleValue* x, int L, int n, int firstValid, long long first, double shift,
                      double inverse, bool root, DoubleValue* out)
{
    for (long long i = firstValid; i <= first; ++i)
        if (!IsValidNumber(x[i].value))
            return false;
    constexpr int kSides = 4;
    constexpr int kChunk = 512; // bars of a segment at a time
    const int span = std::max(n, kChunk);
    // A window of the shift's value alone keeps only the roundings of the steps before it in its
    // segment, each within 2^-52 of the segment's largest sum: far below this share.
    const SpreadRule rule{x, n, shift, inverse, root, 1e-13 * (double(span) + n)};
    alignas(32) double s1s[kSides][kChunk + 4], s2s[kSides][kChunk + 4], spreads[kChunk + 4];
    for (long long group = first; group < L; group += (long long)kSides * span) {
        int from[kSides], end[kSides], window[kSides];
        for (int l = 0; l < kSides; ++l) {
            const long long start = group + (long long)l * span;
            from[l] = int(std::min<long long>(start, L));
            end[l] = int(std::min<long long>(start + span, L));
            // A segment past the end sums the first one's window again, and is not written.
            window[l] = (from[l] < L ? from[l] : from[0]) - n + 1;
        }
        // Each segment's first window summed anew, the four side by side. Their windows hold
        // the bars before each segment; the bars after a segment's start are tested as they come.
        double s1[kSides], s2[kSides], most[kSides];
        bool gap = false;
        {
            double a1 = 0, b1 = 0, c1 = 0, e1 = 0, a2 = 0, b2 = 0, c2 = 0, e2 = 0;
            auto add = [&](int l, int k, double& t1, double& t2) {
                const double v = x[window[l] + k].value;
                gap |= !IsValidNumber(v);
                const double d = v - shift;
                t1 += d;
                t2 += d * d;
            };
            for (int k = 0; k < n; ++k) {
                add(0, k, a1, a2);
                add(1, k, b1, b2);
                add(2, k, c1, c2);
                add(3, k, e1, e2);
            }
            s1[0] = a1, s1[1] = b1, s1[2] = c1, s1[3] = e1;
            s2[0] = a2, s2[1] = b2, s2[2] = c2, s2[3] = e2;
        }
        if (gap) [[unlikely]]
            return false;
        for (int l = 0; l < kSides; ++l)
            most[l] = s2[l];
        for (int done = 0; done < span; done += kChunk) {
            int len[kSides];
            for (int l = 0; l < kSides; ++l)
                len[l] = std::clamp(end[l] - (from[l] + done), 0, kChunk);
            // A segment's first bar has its sums already; the steps start after it.
            const int skip = done == 0 ? 1 : 0;
            for (int l = 0; l < kSides; ++l) {
                s1s[l][0] = s1[l];
                s2s[l][0] = s2[l];
            }
            // The sums move by the entering less the leaving value (both less the shift), and the
            // same for their squares.
            auto step = [&](int l, int k, double& t1, double& t2, double& m) {
                const int at = from[l] + done + k;
                const double in = x[at].value;
                gap |= !IsValidNumber(in);
                const double din = in - shift, dgone = x[at - n].value - shift;
                t1 += din - dgone;
                t2 += din * din - dgone * dgone;
                m = std::max(m, t2);
                s1s[l][k] = t1;
                s2s[l][k] = t2;
            };
            const int together = *std::min_element(len, len + kSides);
            // Bars from `lo` on in each segment are moved here, the ones before by the wide lanes.
            int lo = 0;
#if defined(__x86_64__) && defined(__GNUC__)
            if (HasWideLanes() && together > skip) {
                for (int l = 0; l < kSides; ++l) {
                    if (skip) {
                        // The segment's first bar from the sums taken anew.
                        s1s[l][1] = 1.0;
                        s2s[l][1] = 0.0;
                        Spreads(rule, from[l], s1s[l], s2s[l], 1, most[l], spreads);
                        PutRecords(out + from[l], spreads, 1);
                    }
                }
                int at[kSides];
                for (int l = 0; l < kSides; ++l)
                    at[l] = from[l] + done + skip;
                if (!WideSegmentSteps(rule, at, together - skip, s1, s2, most, out)) [[unlikely]]
                    return false;
                lo = together;
            }
#endif
            if (lo == 0) {
                double a1 = s1[0], b1 = s1[1], c1 = s1[2], e1 = s1[3];
                double a2 = s2[0], b2 = s2[1], c2 = s2[2], e2 = s2[3];
                double am = most[0], bm = most[1], cm = most[2], em = most[3];
                for (int k = skip; k < together; ++k) {
                    step(0, k, a1, a2, am);
                    step(1, k, b1, b2, bm);
                    step(2, k, c1, c2, cm);
                    step(3, k, e1, e2, em);
                }
                s1[0] = a1, s1[1] = b1, s1[2] = c1, s1[3] = e1;
                s2[0] = a2, s2[1] = b2, s2[2] = c2, s2[3] = e2;
                most[0] = am, most[1] = bm, most[2] = cm, most[3] = em;
            }
            // The last group's segments end at different bars.
            for (int l = 0; l < kSides; ++l)
                for (int k = std::max(together, skip); k < len[l]; ++k)
                    step(l, k, s1[l], s2[l], most[l]);
            if (gap) [[unlikely]]
                return false;
            for (int l = 0; l < kSides; ++l) {
                if (len[l] <= lo)
                    continue;
                const int at = from[l] + done + lo;
                const int count = len[l] - lo;
                // The lanes past the end read sums that need nothing done.
                std::fill(s1s[l] + len[l], s1s[l] + len[l] + 4, 1.0);
                std::fill(s2s[l] + len[l], s2s[l] + len[l] + 4, 0.0);
                Spreads(rule, at, s1s[l] + lo, s2s[l] + lo, count, most[l], spreads);
                PutRecords(out + at, spreads, count);
            }
        }
    }
    return true;
}

// STD, STDP, VAR and VARP from the window's running sum and sum of squares, each from the first
// valid bar's window on. Every element is written.
void Variances(Deviation kind, const DoubleValue* x, int L, int n, DoubleValue* out)
{
    const bool sample = kind == Deviation::Std || kind == Deviation::Var;
    const int firstValid = CSystemFun::FirstValidIndex(x, L);
    const long long first = firstValid + (long long)n - 1;
    for (long long i = 0; i < std::min<long long>(first, L); ++i)
        PutRecord(out[i], kNoValue);
    // A sample of one has no spread to speak of: its divisor n(n - 1) is 0.
    if (sample && n == 1) {
        for (long long i = first; i < L; ++i)
            PutRecord(out[i], kNoValue);
        return;
    }
    if (first >= L)
        return;
    // One division up front: the quotient differs from dividing at each bar by a rounding at most,
    // well inside what the running sums already differ from sums taken anew.
    const double inverse = 1.0 / (sample ? double(int64_t(n) * (n - 1)) : double(int64_t(n) * n));
    // The spread is summed over the values less the first valid one, so a window of values equal
    // to it gives exactly 0, not the rounding n·Σx² − (Σx)² leaves, and large levels lose nothing.
    // Gaps count as zeros, which a shift would move: a window with v valid values of its n takes
    // the plain sums' spread back from the shifted ones, n·Σd² − (Σd)² + (n − v)·(2s·Σd + v·s²).
    const double shift = x[firstValid].value;
    const bool root = kind == Deviation::Std || kind == Deviation::StdP;
    MovingSum sum, squares;
    int valid = 0, nonZero = 0;
    auto move = [&](double in, double gone) {
        const bool inValid = IsValidNumber(in), goneValid = IsValidNumber(gone);
        const double din = inValid ? in - shift : 0.0, dgone = goneValid ? gone - shift : 0.0;
        sum.Move(din, dgone);
        squares.Add(din * din - dgone * dgone);
        valid += int(inValid) - int(goneValid);
        nonZero += int(din != 0.0) - int(dgone != 0.0);
        // Nothing but the shift's value left: the sums are exactly 0, whatever went through them.
        if (nonZero == 0) {
            sum.Clear();
            squares.Clear();
        }
    };
    auto write = [&](int i) {
        if (valid == 0) {
            PutRecord(out[i], kNoValue);
            return;
        }
        double s1 = sum.Value();
        double s2 = squares.Value();
        // A sum that may be the rounding residue of values that cancel out is added anew, both
        // where an infinity went through them and left a NaN.
        if (s1 * s1 <= 1e-18 * valid * s2 || std::isnan(s2)) {
            const bool renewSquares = std::isnan(s2);
            s1 = 0.0;
            double t2 = 0.0;
            for (int k = i - n + 1; k <= i; ++k)
                if (const double v = x[k].value; IsValidNumber(v)) {
                    s1 += v - shift;
                    t2 += (v - shift) * (v - shift);
                }
            // The running sums go on from the window's own, not from the NaN.
            if (renewSquares) {
                s2 = t2;
                sum.Clear();
                sum.Add(s1);
                squares.Clear();
                squares.Add(s2);
            }
        }
        double numerator = n * s2 - s1 * s1;
        if (valid < n)
            numerator += double(n - valid) * (2.0 * shift * s1 + valid * shift * shift);
        // The one-pass form can still round just below 0: no root of a negative.
        const double spread = std::max(0.0, numerator * inverse);
        PutRecord(out[i], root ? std::sqrt(spread) : spread);
    };
    // Without a gap from the first valid bar on, every window from bar `first` on is full.
    if (GaplessVariances(x, L, n, firstValid, first, shift, inverse, root, out))
        return;
    nonZero = 0;
    // One call site each, so both stay inline in the loop.
    for (int i = firstValid; i < L; ++i) {
        move(x[i].value, i - n >= firstValid ? double(x[i - n].value) : kNoValue);
        if (i >= first)
            write(i);
    }
}

DoubleValue* DeviationFunction(Deviation kind, DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame,
                               int* resultKind)
{
    r->value = kNoValue;
    r->handle = 0;
    if (!CheckCall(args, 2, e, frame, resultKind))
        return r;
    const int n = ClampInt(std::trunc(EvaluateInPlace(e, ArgumentAt(args, 1), frame)));
    if (n <= 0)
        return r;
    FunctionArg x(frame);
    x.Evaluate(e, FirstArgument(args));
    if (x.value == kNoValue || !x.IsSeries())
        return r;
    const int L = x.Count();
    const bool twoPasses = kind == Deviation::AveDev || kind == Deviation::DevSq;
    DoubleValue* out = ResultSeriesToOverwrite(frame, L);
    if (!out)
        return r;
    if (twoPasses)
        MeanDeviations(kind, x.Series(), L, n, out);
    else
        Variances(kind, x.Series(), L, n, out);
    r->value = kSeriesMarker;
    return r;
}

// The least-squares sums of a window: x is the bar index, y the value.
struct LineSums {
    double n = 0.0; // the period, not the count of valid values
    int valid = 0;
    int64_t sx = 0, sxx = 0; // exact: bar indices are whole numbers
    double sy = 0.0, sxy = 0.0;
};

// Writes b (SLOPE) or a + b·i (FORCAST); a window whose x values are all one bar has no line.
void WriteLine(const LineSums& s, int i, bool forcast, DoubleValue& out)
{
    if (s.valid < 1)
        return;
    const double sx = double(s.sx);
    const double d = s.n * double(s.sxx) - sx * sx;
    if (d == 0.0)
        return;
    const double b = (s.n * s.sxy - sx * s.sy) / d;
    out.value = forcast ? (s.sy / s.n - b * sx / s.n) + b * i : b;
}

void LeastSquares(const WindowArgs& w, DoubleValue* out, bool forcast)
{
    const int L = w.count;
    const DoubleValue* x = w.data;
    if (w.periods) {
        for (int i = CSystemFun::FirstValidIndex(w.periods, L); i < L; ++i) {
            const double p = w.periods[i].value;
            const int n = IsValidNumber(p) && ClampInt(p) >= 2 ? ClampInt(p) : 1;
            const long long start = (long long)i - n + 1;
            if (n == 1 || start < 0)
                continue;
            LineSums s;
            s.n = n;
            for (int j = int(start); j <= i; ++j) {
                const double v = x[j].value;
                if (!IsValidNumber(v))
                    continue;
                ++s.valid;
                s.sx += j;
                s.sxx += int64_t(j) * j;
                s.sy += v;
                s.sxy += j * v;
            }
            WriteLine(s, i, forcast, out[i]);
        }
        return;
    }
    const double n = std::max(w.period, 1.0);
    const double m = n - 1.0;
    const double firstD = std::trunc(double(CSystemFun::FirstValidIndex(x, L)) + m);
    const int first = firstD < L ? int(firstD) : L;
    CompensatedSum sy, sxy;
    LineSums s;
    s.n = n;
    int from = 0;
    auto change = [&](int j, int sign) {
        const double v = x[j].value;
        if (!IsValidNumber(v))
            return;
        s.valid += sign;
        s.sx += sign * int64_t(j);
        s.sxx += sign * int64_t(j) * j;
        if (s.valid == 0) {
            sy.Clear();
            sxy.Clear();
            return;
        }
        sy.Add(sign * v);
        sxy.Add(sign * (j * v));
    };
    for (int i = 0; i < L; ++i) {
        change(i, +1);
        if (i < first)
            continue;
        const double start = m > 0 ? std::trunc(double(i) - m) : 0.0;
        if (start < 0)
            continue;
        while (from < int(start))
            change(from++, -1);
        s.sy = sy.Value();
        s.sxy = sxy.Value();
        WriteLine(s, i, forcast, out[i]);
    }
}

} // namespace

#define ORVEX_DEVIATION_FUNCTION(Name, kind)                                                               \
    DoubleValue* Name(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* resultKind) \
    {                                                                                                      \
        return DeviationFunction(kind, r, e, args, frame, resultKind);                                     \
    }
ORVEX_DEVIATION_FUNCTION(FunAveDev, Deviation::AveDev)
ORVEX_DEVIATION_FUNCTION(FunDevSq, Deviation::DevSq)
ORVEX_DEVIATION_FUNCTION(FunStd, Deviation::Std)
ORVEX_DEVIATION_FUNCTION(FunStdP, Deviation::StdP)
ORVEX_DEVIATION_FUNCTION(FunVar, Deviation::Var)
ORVEX_DEVIATION_FUNCTION(FunVarP, Deviation::VarP)
#undef ORVEX_DEVIATION_FUNCTION

DoubleValue* FunSlope(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind,
                             [](const WindowArgs& w, DoubleValue* out) { LeastSquares(w, out, false); });
}

DoubleValue* FunForcast(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return RunWindowFunction(r, e, args, frame, kind,
                             [](const WindowArgs& w, DoubleValue* out) { LeastSquares(w, out, true); });
}

} // namespace formula
