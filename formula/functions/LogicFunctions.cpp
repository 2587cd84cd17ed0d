#include "formula/functions/LogicFunctions.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/WideRecords.h"
#include "formula/functions/FunctionArgs.h"
#include "formula/functions/SystemFun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace formula {

namespace {

using Frame = ExpCalcContext;

// The logarithms divide by these, as the language always has: ln of 2.71828 (not e), and ln 10
// held in single precision.
const double kLnBase = std::log(2.71828);
const double kLog10Base = double(float(std::log(10.0)));

DoubleValue* NoValue(DoubleValue* r)
{
    r->value = kNoValue;
    r->handle = 0;
    return r;
}

DoubleValue* Number(DoubleValue* r, double v)
{
    r->value = v;
    r->handle = 0;
    return r;
}

// X(i): the element of a series argument (no value past its end), or its single value.
struct Values {
    const DoubleValue* series = nullptr;
    int count = 0;
    double single = kNoValue;
    double At(int i) const { return series ? (i < count ? series[i].value : kNoValue) : single; }
};
Values ValuesOf(const FunctionArg& a) { return {a.Series(), a.Count(), a.value}; }

// MAX, MIN and MOD: both series (both elements valid), one series and a number (the element
// valid, the number as it comes), or two numbers (both valid); op may give no value itself.
template <typename Op>
DoubleValue* Pairwise(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, Op op)
{
    NoValue(r);
    if (!HasArguments(args, 2, e, kind))
        return r;
    auto both = [&op](double a, double b) { return IsValidNumber(a) && IsValidNumber(b) ? op(a, b) : kNoValue; };
    if (frame && frame->OneBar())
        return Number(r, both(EvaluateInPlace(e, ArgumentAt(args, 0), frame),
                              EvaluateInPlace(e, ArgumentAt(args, 1), frame)));
    FunctionArg a(frame), b(frame);
    a.Evaluate(e, ArgumentAt(args, 0));
    b.Evaluate(e, ArgumentAt(args, 1));
    if (!a.IsSeries() && !b.IsSeries())
        return Number(r, both(a.value, b.value));
    const int L = std::max(a.Count(), b.Count());
    DoubleValue* out = ResultSeries(frame, L);
    if (!out)
        return r;
    const Values x = ValuesOf(a), y = ValuesOf(b);
    for (int i = 0; i < L; ++i) {
        const double u = x.At(i), v = y.At(i);
        const bool ok = (!a.IsSeries() || IsValidNumber(u)) && (!b.IsSeries() || IsValidNumber(v));
        if (ok)
            out[i].value = op(u, v);
    }
    return Number(r, kSeriesMarker);
}

// ABS, NOT, REVERSE, SGN, LN and LOG: op on every valid element, or on the single number.
template <typename Op>
DoubleValue* Elementwise(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, Op op)
{
    NoValue(r);
    if (!HasArguments(args, 1, e, kind))
        return r;
    FunctionArg x(frame);
    x.Evaluate(e, FirstArgument(args));
    if (!x.IsSeries())
        return Number(r, IsValidNumber(x.value) ? op(x.value) : kNoValue);
    DoubleValue* out = ResultSeries(frame, x.Count());
    if (!out)
        return r;
    const DoubleValue* values = x.Series();
    for (int i = 0; i < x.Count(); ++i)
        if (const double v = values[i].value; IsValidNumber(v))
            out[i].value = op(v);
    return Number(r, kSeriesMarker);
}

// ISUP, ISDOWN, ISEQUAL: test(close, open) at each bar where both are valid.
template <typename Test>
DoubleValue* Candle(DoubleValue* r, CExpression* e, Frame* frame, Test test)
{
    NoValue(r);
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    const DoubleValue* open = source ? source->GetFieldValues(kFieldOpen) : nullptr;
    const DoubleValue* close = source ? source->GetFieldValues(kFieldClose) : nullptr;
    const int L = source ? source->GetBarCount() : 0;
    if (!open || !close || L < 1 || !frame)
        return r;
    auto at = [&](int i) {
        const double c = close[i].value, o = open[i].value;
        return IsValidNumber(c) && IsValidNumber(o) ? (test(c, o) ? 1.0 : 0.0) : kNoValue;
    };
    if (frame->OneBar())
        return Number(r, frame->barIndex >= 0 && frame->barIndex < L ? at(frame->barIndex) : kNoValue);
    DoubleValue* out = ResultSeries(frame, L);
    if (!out)
        return r;
    for (int i = 0; i < L; ++i)
        out[i].value = at(i);
    return Number(r, kSeriesMarker);
}

double Remainder(double a, double b)
{
    const double divisor = std::trunc(b);
    if (divisor == 0.0 || std::isnan(divisor))
        return kNoValue;
    return std::fmod(std::trunc(a), divisor);
}

} // namespace

namespace {

// IF over series as long as the result and numbers: a loop for each mix of the two, both
// choices read.
template <bool C, bool A, bool B>
void ChooseLoop(const Values& c, const Values& a, const Values& b, int L, DoubleValue* out)
{
    for (int i = 0; i < L; ++i) {
        const double x = C ? double(c.series[i].value) : c.single;
        const double y = A ? double(a.series[i].value) : a.single;
        const double z = B ? double(b.series[i].value) : b.single;
        // The choice by masks: a jump per bar would miss half the time on prices that move.
        const uint64_t take = uint64_t(0) - uint64_t((x != kNoValue) & (x != 0.0));
        uint64_t yb, zb;
        std::memcpy(&yb, &y, sizeof yb);
        std::memcpy(&zb, &z, sizeof zb);
        const uint64_t chosen = (yb & take) | (zb & ~take);
        double v;
        std::memcpy(&v, &chosen, sizeof v);
        PutRecord(out[i], v);
    }
}

template <bool C, bool A>
void ChooseLoopOf(const Values& c, const Values& a, const Values& b, int L, DoubleValue* out)
{
    b.series ? ChooseLoop<C, A, true>(c, a, b, L, out) : ChooseLoop<C, A, false>(c, a, b, L, out);
}

void ChooseAll(const Values& c, const Values& a, const Values& b, int L, DoubleValue* out)
{
    if (c.series)
        a.series ? ChooseLoopOf<true, true>(c, a, b, L, out) : ChooseLoopOf<true, false>(c, a, b, L, out);
    else
        a.series ? ChooseLoopOf<false, true>(c, a, b, L, out) : ChooseLoopOf<false, false>(c, a, b, L, out);
}

} // namespace

DoubleValue* FunIf(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    NoValue(r);
    if (!HasArguments(args, 3, e, kind))
        return r;
    auto chooses = [](double c) { return IsValidNumber(c) && c != 0.0; };
    if (frame && frame->OneBar()) {
        const double c = EvaluateInPlace(e, ArgumentAt(args, 0), frame);
        const double a = EvaluateInPlace(e, ArgumentAt(args, 1), frame);
        const double b = EvaluateInPlace(e, ArgumentAt(args, 2), frame);
        return Number(r, chooses(c) ? a : b);
    }
    FunctionArg c(frame), a(frame), b(frame);
    c.Evaluate(e, ArgumentAt(args, 0));
    a.Evaluate(e, ArgumentAt(args, 1));
    b.Evaluate(e, ArgumentAt(args, 2));
    if (!c.IsSeries() && !a.IsSeries() && !b.IsSeries())
        return Number(r, chooses(c.value) ? a.value : b.value);
    const int L = std::max({c.Count(), a.Count(), b.Count()});
    // A series marker without its series: nothing to choose, every element stays without value.
    const FunctionArg* const all[] = {&c, &a, &b};
    const bool bare = std::any_of(std::begin(all), std::end(all), [](const FunctionArg* arg) {
        return !arg->IsSeries() && arg->value == kSeriesMarker;
    });
    DoubleValue* out = bare ? ResultSeries(frame, L) : ResultSeriesToOverwrite(frame, L);
    if (!out || bare)
        return bare && out ? Number(r, kSeriesMarker) : r;
    const Values vc = ValuesOf(c), va = ValuesOf(a), vb = ValuesOf(b);
    // Series as long as the result and numbers are read without a test per element.
    const auto whole = [L](const Values& v) { return !v.series || v.count >= L; };
    if (whole(vc) && whole(va) && whole(vb)) {
        ChooseAll(vc, va, vb, L, out);
        return Number(r, kSeriesMarker);
    }
    for (int i = 0; i < L; ++i)
        PutRecord(out[i], chooses(vc.At(i)) ? va.At(i) : vb.At(i));
    return Number(r, kSeriesMarker);
}

DoubleValue* FunIsUp(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)
{
    return Candle(r, e, frame, [](double c, double o) { return c > o; });
}

DoubleValue* FunIsDown(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)
{
    return Candle(r, e, frame, [](double c, double o) { return c < o; });
}

DoubleValue* FunIsEqual(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)
{
    return Candle(r, e, frame, [](double c, double o) { return c == o; });
}

DoubleValue* FunAbs(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (frame && frame->OneBar() && HasArguments(args, 1, e, kind)) {
        const double v = EvaluateInPlace(e, FirstArgument(args), frame);
        return Number(r, IsValidNumber(v) ? std::fabs(v) : v);
    }
    return Elementwise(r, e, args, frame, kind, [](double v) { return std::fabs(v); });
}

DoubleValue* FunNot(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Elementwise(r, e, args, frame, kind, [](double v) { return v == 0.0 ? 1.0 : 0.0; });
}

DoubleValue* FunReverse(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Elementwise(r, e, args, frame, kind, [](double v) { return 0.0 - v; });
}

DoubleValue* FunSgn(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Elementwise(r, e, args, frame, kind, [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; });
}

DoubleValue* FunMax(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Pairwise(r, e, args, frame, kind, [](double a, double b) { return a > b ? a : b; });
}

DoubleValue* FunMin(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Pairwise(r, e, args, frame, kind, [](double a, double b) { return a < b ? a : b; });
}

DoubleValue* FunMod(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Pairwise(r, e, args, frame, kind, Remainder);
}

namespace {

// CROSS at bar i >= 1 from its two sides, a series (A, B) or a level: 1 where a was below b at
// the bar before and is above it at the bar, 0 where not, no value where a series side has none
// at either bar.
template <bool A, bool B>
double CrossAt(const Values& a, const Values& b, int i)
{
    const double a0 = A ? double(a.series[i - 1].value) : a.single, a1 = A ? double(a.series[i].value) : a.single;
    const double b0 = B ? double(b.series[i - 1].value) : b.single, b1 = B ? double(b.series[i].value) : b.single;
    const bool valid = (!A || (IsValidNumber(a0) && IsValidNumber(a1))) && (!B || (IsValidNumber(b0) && IsValidNumber(b1)));
    return valid ? (a0 < b0 && a1 > b1 ? 1.0 : 0.0) : kNoValue;
}

#if defined(__SSE2__)
// What CROSS asks of the two sides at two neighbouring bars, as lane masks: whether the series
// sides have a value there, and whether a is below or above b.
struct CrossLanes {
    __m128d valid, below, above;
};

template <bool A, bool B>
CrossLanes CrossLanesAt(const Values& a, const Values& b, int i)
{
    const __m128d none = _mm_set1_pd(kNoValue);
    const __m128d x = A ? _mm_set_pd(double(a.series[i + 1].value), double(a.series[i].value)) : _mm_set1_pd(a.single);
    const __m128d y = B ? _mm_set_pd(double(b.series[i + 1].value), double(b.series[i].value)) : _mm_set1_pd(b.single);
    __m128d valid = _mm_castsi128_pd(_mm_set1_epi32(-1));
    if (A)
        valid = _mm_and_pd(valid, _mm_cmpneq_pd(x, none));
    if (B)
        valid = _mm_and_pd(valid, _mm_cmpneq_pd(y, none));
    return {valid, _mm_cmplt_pd(x, y), _mm_cmpgt_pd(x, y)};
}

// Bars from `from` >= 1 two at a time by masks (a jump per bar would miss about as often as the
// lines wind around each other), each bar's lanes taken once: the first bar it left.
template <bool A, bool B>
int CrossPairs(const Values& a, const Values& b, int from, int L, DoubleValue* out)
{
    if (from + 1 >= L)
        return from;
    const __m128d none = _mm_set1_pd(kNoValue), one = _mm_set1_pd(1.0);
    // The lanes of the bars before each pair, bar from - 1 in the second for the first pair.
    const CrossLanes first = CrossLanesAt<A, B>(a, b, from - 1);
    CrossLanes before = {_mm_unpacklo_pd(first.valid, first.valid), _mm_unpacklo_pd(first.below, first.below),
                         _mm_unpacklo_pd(first.above, first.above)};
    int i = from;
    for (; i + 1 < L; i += 2) {
        const CrossLanes now = CrossLanesAt<A, B>(a, b, i);
        // Bar i - 1 and bar i: the lanes before's second and now's first.
        const __m128d valid = _mm_and_pd(_mm_shuffle_pd(before.valid, now.valid, 1), now.valid);
        const __m128d cross = _mm_and_pd(_mm_shuffle_pd(before.below, now.below, 1), now.above);
        const __m128d v = _mm_or_pd(_mm_and_pd(valid, _mm_and_pd(cross, one)), _mm_andnot_pd(valid, none));
        PutRecordPair(out + i, _mm_cvtsd_f64(v), _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)));
        before = now;
    }
    return i;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The same four bars at a time in the wide lanes, from bar 1.
struct WideCrossLanes {
    __m256d valid, below, above;
};

template <bool A, bool B>
__attribute__((target("avx2"))) WideCrossLanes WideCrossLanesAt(const Values& a, const Values& b, int i)
{
    const __m256d none = _mm256_set1_pd(kNoValue);
    const __m256d x = A ? LoadFourValues(a.series + i) : _mm256_set1_pd(a.single);
    const __m256d y = B ? LoadFourValues(b.series + i) : _mm256_set1_pd(b.single);
    __m256d valid = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
    if (A)
        valid = _mm256_and_pd(valid, _mm256_cmp_pd(x, none, _CMP_NEQ_UQ));
    if (B)
        valid = _mm256_and_pd(valid, _mm256_cmp_pd(y, none, _CMP_NEQ_UQ));
    return {valid, _mm256_cmp_pd(x, y, _CMP_LT_OQ), _mm256_cmp_pd(x, y, _CMP_GT_OQ)};
}

// The lanes of bars i - 1 .. i + 2 from those of i - 4 .. i - 1 and i .. i + 3.
__attribute__((target("avx2"))) inline __m256d BarsBefore(__m256d before, __m256d now)
{
    return _mm256_shuffle_pd(_mm256_permute2f128_pd(before, now, 0x21), now, 0x5);
}

template <bool A, bool B>
__attribute__((target("avx2"))) int WideCrossFours(const Values& a, const Values& b, int L, DoubleValue* out)
{
    const __m256d none = _mm256_set1_pd(kNoValue), one = _mm256_set1_pd(1.0);
    // Bar 0 in the last lane for the first four.
    const WideCrossLanes first = WideCrossLanesAt<A, B>(a, b, 0);
    WideCrossLanes before = {_mm256_permute4x64_pd(first.valid, 0), _mm256_permute4x64_pd(first.below, 0),
                             _mm256_permute4x64_pd(first.above, 0)};
    int i = 1;
    for (; i + 3 < L; i += 4) {
        const WideCrossLanes now = WideCrossLanesAt<A, B>(a, b, i);
        const __m256d valid = _mm256_and_pd(BarsBefore(before.valid, now.valid), now.valid);
        const __m256d cross = _mm256_and_pd(BarsBefore(before.below, now.below), now.above);
        PutFourRecords(out + i, _mm256_blendv_pd(none, _mm256_and_pd(cross, one), valid));
        before = now;
    }
    _mm256_zeroupper();
    return i;
}
#endif

template <bool A, bool B>
void CrossLoop(const Values& a, const Values& b, int L, DoubleValue* out)
{
    PutRecord(out[0], kNoValue);
    int i = 1;
#if defined(__x86_64__) && defined(__GNUC__)
    if (L >= 5 && HasWideLanes())
        i = WideCrossFours<A, B>(a, b, L, out);
#endif
#if defined(__SSE2__)
    i = CrossPairs<A, B>(a, b, i, L, out);
#endif
    for (; i < L; ++i)
        PutRecord(out[i], CrossAt<A, B>(a, b, i));
}

} // namespace

DoubleValue* FunCross(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    NoValue(r);
    if (!HasArguments(args, 2, e, kind))
        return r;
    FunctionArg a(frame), b(frame);
    a.Evaluate(e, ArgumentAt(args, 0));
    b.Evaluate(e, ArgumentAt(args, 1));
    if (!a.IsSeries() && !b.IsSeries())
        return r;
    const int L = std::max(a.Count(), b.Count());
    // Every element is written below, value and handle.
    DoubleValue* out = ResultSeriesToOverwrite(frame, L);
    if (!out)
        return r;
    std::vector<DoubleValue> padA, padB;
    Values va = ValuesOf(a), vb = ValuesOf(b);
    if (a.IsSeries())
        va.series = PaddedSeries(a.Series(), a.Count(), L, padA);
    if (b.IsSeries())
        vb.series = PaddedSeries(b.Series(), b.Count(), L, padB);
    // A bar up to the first valid one of a series side has none before it: no value, as the
    // masks give it.
    if (va.series && vb.series)
        CrossLoop<true, true>(va, vb, L, out);
    else if (va.series)
        CrossLoop<true, false>(va, vb, L, out);
    else
        CrossLoop<false, true>(va, vb, L, out);
    return Number(r, kSeriesMarker);
}

DoubleValue* FunLn(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Elementwise(r, e, args, frame, kind, [](double v) { return v > 0 ? std::log(v) / kLnBase : kNoValue; });
}

DoubleValue* FunLog(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return Elementwise(r, e, args, frame, kind, [](double v) { return v > 0 ? std::log(v) / kLog10Base : kNoValue; });
}

DoubleValue* FunPow(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    NoValue(r);
    if (!HasArguments(args, 2, e, kind))
        return r;
    const int n = ClampInt(std::trunc(EvaluateInPlace(e, ArgumentAt(args, 1), frame)));
    FunctionArg x(frame);
    x.Evaluate(e, FirstArgument(args));
    if (!x.IsSeries())
        return Number(r, IsValidNumber(x.value) ? CSystemFun::IntPower(x.value, n) : kNoValue);
    DoubleValue* out = ResultSeries(frame, x.Count());
    if (!out)
        return r;
    for (int i = 0; i < x.Count(); ++i)
        if (const double v = x.Series()[i].value; IsValidNumber(v))
            out[i].value = std::pow(v, double(n));
    return Number(r, kSeriesMarker);
}

// The quote item of a level 1-3 (first item of the three levels), or of the side's one item.
static DoubleValue* QuoteLevel(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, int firstItem)
{
    NoValue(r);
    if (!HasArguments(args, 1, e, kind))
        return r;
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    if (!source)
        return r;
    FunctionArg level(frame);
    level.Evaluate(e, FirstArgument(args));
    const double v = level.IsSeries() ? (level.Count() > 0 ? double(level.Series()[0].value) : kNoValue) : level.value;
    const int n = IsValidNumber(v) ? ClampInt(v) : 0;
    if (n < 1 || n > 3)
        return r;
    return Number(r, source->GetDynaValue(firstItem + n - 1));
}

static DoubleValue* QuoteSide(DoubleValue* r, CExpression* e, ExpCalcContext* frame, int item)
{
    NoValue(r);
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    return source ? Number(r, source->GetDynaValue(item)) : r;
}

// Quote item numbers of the first level of each side, and of the trade sides.
inline constexpr int kItemBidVol = 25;
inline constexpr int kItemBidPrice = 28;
inline constexpr int kItemAskVol = 31;
inline constexpr int kItemAskPrice = 34;
inline constexpr int kItemBuyVol = 23;
inline constexpr int kItemSellVol = 22;

DoubleValue* FunAskPrice(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return QuoteLevel(r, e, args, frame, kind, kItemAskPrice);
}

DoubleValue* FunAskVol(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return QuoteLevel(r, e, args, frame, kind, kItemAskVol);
}

DoubleValue* FunBidPrice(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return QuoteLevel(r, e, args, frame, kind, kItemBidPrice);
}

DoubleValue* FunBidVol(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return QuoteLevel(r, e, args, frame, kind, kItemBidVol);
}

DoubleValue* FunBuyVol(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)
{
    return QuoteSide(r, e, frame, kItemBuyVol);
}

DoubleValue* FunSellVol(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)
{
    return QuoteSide(r, e, frame, kItemSellVol);
}

} // namespace formula
