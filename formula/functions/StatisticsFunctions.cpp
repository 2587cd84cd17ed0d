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
void MeanDeviations(Deviation kind, const DoubleValue* x, int L, int n, DoubleValue* out)
{
    // AVEDEV starts where STD does, at the first valid bar's window; DEVSQ at bar n - 1.
    const long long first = (kind == Deviation::AveDev ? CSystemFun::FirstValidIndex(x, L) : 0) + (long long)n - 1;
    for (long long i = first; i < L; ++i) {
        if (kind == Deviation::AveDev && !IsValidNumber(x[i].value))
            continue;
        const int s = int(i - n + 1);
        double sum = 0.0;
        int valid = 0;
        for (int k = s; k <= i; ++k)
            if (const double v = x[k].value; IsValidNumber(v)) {
                sum += v;
                ++valid;
            }
        if (valid == 0)
            continue;
        const double mean = sum / n;
        double deviations = 0.0;
        for (int k = s; k <= i; ++k) {
            const double v = x[k].value;
            if (IsValidNumber(v))
                deviations += kind == Deviation::AveDev ? std::fabs(v - mean) : (v - mean) * (v - mean);
        }
        out[i].value = kind == Deviation::DevSq ? deviations : deviations / n;
    }
}

// What a run of bars moves the window sums by: for each bar the entering less the leaving value
// (both less the shift), the same for their squares, and the change in the count of values
// other than the shift's. True at a gap among the entering bars. Two bars at a time in lanes.
bool WindowSteps(const DoubleValue* x, int from, int len, int n, double shift, double* d1s, double* d2s,
                 int* changes)
{
    int j = 0;
#if defined(__SSE2__)
    const __m128d none = _mm_set1_pd(kNoValue), by = _mm_set1_pd(shift), zero = _mm_setzero_pd();
    __m128d gaps = _mm_setzero_pd();
    for (; j + 1 < len; j += 2) {
        const DoubleValue* in = x + from + j;
        const DoubleValue* gone = in - n;
        const __m128d vin = _mm_loadh_pd(_mm_load_sd(&in[0].value), &in[1].value);
        const __m128d vgone = _mm_loadh_pd(_mm_load_sd(&gone[0].value), &gone[1].value);
        gaps = _mm_or_pd(gaps, _mm_cmpeq_pd(vin, none));
        const __m128d din = _mm_sub_pd(vin, by), dgone = _mm_sub_pd(vgone, by);
        _mm_storeu_pd(d1s + j, _mm_sub_pd(din, dgone));
        _mm_storeu_pd(d2s + j, _mm_sub_pd(_mm_mul_pd(din, din), _mm_mul_pd(dgone, dgone)));
        const int held = _mm_movemask_pd(_mm_cmpneq_pd(din, zero)), left = _mm_movemask_pd(_mm_cmpneq_pd(dgone, zero));
        changes[j] = (held & 1) - (left & 1);
        changes[j + 1] = (held >> 1) - (left >> 1);
    }
    if (_mm_movemask_pd(gaps) != 0)
        return true;
#endif
    for (; j < len; ++j) {
        const double v = x[from + j].value;
        if (!IsValidNumber(v))
            return true;
        const double din = v - shift, dgone = x[from + j - n].value - shift;
        d1s[j] = din - dgone;
        d2s[j] = din * din - dgone * dgone;
        changes[j] = int(din != 0.0) - int(dgone != 0.0);
    }
    return false;
}

// STD and its kin over a series without gaps from its first valid bar on: plain running sums,
// taken anew over the window every n bars, so no sum carries more than 2n roundings (as exact as a
// window of twice the period summed anew) at a fraction of the compensated steps' cost. False
// (with the results not yet written) at the first gap met.
bool GaplessVariances(const DoubleValue* x, int L, int n, int firstValid, long long first, double shift,
                      double inverse, bool root, DoubleValue* out)
{
    // The steps of a block of bars are found in lanes first; the serial path then only adds them
    // up, and each block turns its sums into spreads and roots two bars at a time.
    constexpr int kBars = 256;
    alignas(16) double s1s[kBars + 1], s2s[kBars + 1], spreads[kBars + 1];
    alignas(16) double d1s[kBars], d2s[kBars];
    int changes[kBars];
    int held = 0, heldFrom = int(first);
    const double residue = 1e-18 * n;
    auto flush = [&] {
        s1s[held] = s2s[held] = 0.0; // the lane past an odd block's end, not written
        const Lanes nn = {double(n), double(n)}, by = {inverse, inverse}, none = {0.0, 0.0};
        const Lanes limit = {residue, residue};
        for (int j = 0; j < held; j += 2) {
            Lanes t1, t2;
            std::memcpy(&t1, s1s + j, sizeof t1);
            std::memcpy(&t2, s2s + j, sizeof t2);
            // A sum that may be the rounding residue of values that cancel out is added anew.
            const long long __attribute__((vector_size(16))) small = t1 * t1 <= limit * t2;
            if ((small[0] | (j + 1 < held ? small[1] : 0)) != 0) [[unlikely]] {
                for (int l = 0; l < 2 && j + l < held; ++l) {
                    if (!small[l])
                        continue;
                    const int i = heldFrom + j + l;
                    double t = 0.0;
                    for (int k = i - n + 1; k <= i; ++k)
                        t += x[k].value - shift;
                    t1[l] = t;
                }
            }
            Lanes v = (nn * t2 - t1 * t1) * by;
            v = NotBelowZero(v, none);
            if (root)
                v = RootsOf(v);
            std::memcpy(spreads + j, &v, sizeof v);
        }
        PutRecords(out + heldFrom, spreads, held);
        heldFrom += held;
        held = 0;
    };
    int nonZero = 0;
    double s1 = 0.0, s2 = 0.0;
    for (long long i = firstValid; i <= first; ++i) {
        if (!IsValidNumber(x[i].value))
            return false;
        const double d = x[i].value - shift;
        s1 += d;
        s2 += d * d;
        nonZero += int(d != 0.0);
    }
    if (nonZero == 0)
        s1 = s2 = 0.0;
    s1s[held] = s1;
    s2s[held] = s2;
    ++held;
    // Every n bars the window ending at the bar just kept is summed anew.
    int renew = int(std::min<long long>(first + 1 + n, L));
    for (int i = int(first) + 1; i < L;) {
        const int len = std::min(kBars - held, L - i);
        if (WindowSteps(x, i, len, n, shift, d1s, d2s, changes)) [[unlikely]]
            return false;
        for (int j = 0; j < len; ++j) {
            s1 += d1s[j];
            s2 += d2s[j];
            nonZero += changes[j];
            // Nothing but the shift's value left: the sums are exactly 0.
            if (nonZero == 0)
                s1 = s2 = 0.0;
            s1s[held] = s1;
            s2s[held] = s2;
            ++held;
            if (i + j + 1 == renew) {
                s1 = s2 = 0.0;
                for (int k = renew - n; k < renew; ++k) {
                    const double d = x[k].value - shift;
                    s1 += d;
                    s2 += d * d;
                }
                renew = std::min(renew + n, L);
            }
        }
        i += len;
        if (held == kBars)
            flush();
    }
    if (held > 0)
        flush();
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
        const double s2 = squares.Value();
        // A sum that may be the rounding residue of values that cancel out is added anew.
        if (s1 * s1 <= 1e-18 * valid * s2) {
            s1 = 0.0;
            for (int k = i - n + 1; k <= i; ++k)
                if (const double v = x[k].value; IsValidNumber(v))
                    s1 += v - shift;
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
    DoubleValue* out = twoPasses ? ResultSeries(frame, L) : ResultSeriesToOverwrite(frame, L);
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
