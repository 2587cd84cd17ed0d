#include "formula/functions/StatisticsFunctions.h"

#include "formula/functions/FunctionArgs.h"
#include "formula/functions/SystemFun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace formula {

namespace {

using Frame = ExpCalcContext;

enum class Deviation { AveDev, DevSq, Std, StdP, Var, VarP };

// AVEDEV and DEVSQ run over each window twice: its mean first, then the deviations from it.
void MeanDeviations(Deviation kind, const DoubleValue* x, int L, int n, DoubleValue* out)
{
    if (kind == Deviation::AveDev && n == 1)
        return;
    for (long long i = n - 1; i < L; ++i) {
        if (kind == Deviation::AveDev && !IsValidNumber(x[i].value))
            continue;
        const int s = int(i - n + 1);
        double sum = 0.0;
        for (int k = s; k <= i; ++k)
            if (const double v = x[k].value; IsValidNumber(v))
                sum += v;
        const double mean = sum / n;
        if (kind == Deviation::AveDev ? sum == 0.0 : mean == 0.0)
            continue;
        double deviations = 0.0;
        for (int k = s; k <= i; ++k) {
            const double v = x[k].value;
            if (IsValidNumber(v))
                deviations += kind == Deviation::AveDev ? std::fabs(v - mean) : (v - mean) * (v - mean);
        }
        if (kind == Deviation::DevSq)
            out[i].value = deviations;
        else if (deviations != 0.0)
            out[i].value = deviations / n;
    }
}

// STD, STDP, VAR and VARP from the window's running sum and sum of squares.
void Variances(Deviation kind, const DoubleValue* x, int L, int n, DoubleValue* out)
{
    const bool sample = kind == Deviation::Std || kind == Deviation::Var;
    // A sample of one has no spread to speak of: its divisor n(n - 1) is 0.
    if (sample && n == 1)
        return;
    // One division up front: the quotient differs from dividing at each bar by a rounding at most,
    // well inside what the running sums already differ from sums taken anew.
    const double inverse = 1.0 / (sample ? double(int64_t(n) * (n - 1)) : double(int64_t(n) * n));
    const long long first = (kind == Deviation::Std ? CSystemFun::FirstValidIndex(x, L) : 0) + (long long)n - 1;
    SlidingWindow<true> window(x);
    for (int i = 0; i < L; ++i) {
        window.Push(i);
        if (i < first)
            continue;
        window.DropBefore(i - n + 1);
        if (window.NonZero() == 0)
            continue; // the sum of squares is 0
        double sum = window.Sum();
        if (window.SumNearZero())
            sum = window.ExactSum(i);
        if (sum == 0.0)
            continue;
        const double spread = (n * window.SumSquares() - sum * sum) * inverse;
        const bool root = kind == Deviation::Std || kind == Deviation::StdP;
        out[i].value = root ? std::sqrt(spread) : spread;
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
    DoubleValue* out = ResultSeries(frame, L);
    if (!out)
        return r;
    if (kind == Deviation::AveDev || kind == Deviation::DevSq)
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
