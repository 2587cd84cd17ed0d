// The routines of the operator and statement nodes, on numbers and whole series alike.
#include "formula/engine/Operators.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/engine/WideRecords.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Four doubles at a time where HasWideLanes says the processor has them (WideRecords.h).
#define ORVEX_WIDE_LANES 1
#define ORVEX_WIDE __attribute__((target("avx2")))
// Eight where HasWidestLanes says so.
#define ORVEX_WIDEST __attribute__((target("avx2,avx512f")))
#endif

namespace formula {

namespace {

using Frame = ExpCalcContext;

inline bool Valid(double v) { return v != kNoValue; }

// A child's result: a number, or a series (possibly empty when a stub gave the marker alone).
struct Operand {
    double number;
    const DoubleValue* series;
    int32_t count;
    bool IsSeries() const { return number == kSeriesMarker; }
};

Operand Take(double value, const Frame* child)
{
    if (value == kSeriesMarker)
        return {value, child->series, child->series ? child->count : 0};
    return {value, nullptr, 0};
}

// Element-wise nodes: arithmetic, comparisons, logic, NOT and the one-operand functions. Numbers
// combine with the no-value rules of each kind; over series, an element without value gives an
// element without value, and a series is as long as its longer operand (the elements past the
// shorter one have none). A number without value leaves every element without value.
using NumberFn = double (*)(double x, double y, Frame* frame);
// Blocks are always whole, so their loops have a fixed count.
inline constexpr int kBlock = kStreamBlock;
// A block's operand: a buffer of numbers, or (records not null) a whole block of a series' records
// read in place.
struct BlockOperand {
    const double* values;
    const DoubleValue* records;
    bool constant; // values holds one number throughout: it is read once
};
using BlockFn = void (*)(BlockOperand x, BlockOperand y, double* out);
// One node straight from its operands' records (null: the number beside it) to the result's.
using DirectFn = void (*)(const DoubleValue* xs, double x, const DoubleValue* ys, double y, DoubleValue* out,
                          int32_t n);

// A chain's last node: a block's operands straight into the first n records of the result.
using BlockRecordsFn = void (*)(BlockOperand x, BlockOperand y, DoubleValue* out, int32_t n);
// IF over a comparison of p and q as one step: the block of a where the comparison holds (both
// with a value), of b elsewhere; the bars from held on have no value. Into the buffer out, or
// (to not null) as the chain's last step into the first len records at to, all of them held.
using ChooseByFn = void (*)(BlockOperand p, BlockOperand q, BlockOperand a, BlockOperand b, int32_t held,
                            double* out, DoubleValue* to, int32_t len);

struct ElementRule {
    bool unary;
    NumberFn numbers;
    BlockFn block; // valid elements are combined by the kind's element rule, the rest give no value
    DirectFn direct;
    BlockRecordsFn blockRecords;
    ChooseByFn chooseBy = nullptr; // a comparison that IF may take as its condition in one step
};

// The kinds that have a lane form run two doubles at a time.
template <typename Kind, typename = void>
struct HasLanes : std::false_type {};
template <typename Kind>
struct HasLanes<Kind, std::void_t<decltype(Kind::InLanes(Lanes{}, Lanes{}))>> : std::true_type {};

// Operands of the loops: a buffer of numbers, a series' records or one number.
struct Values {
    const double* p;
    double operator[](int32_t i) const { return p[i]; }
#if ORVEX_WIDE_LANES
    ORVEX_WIDE __m256d Four(int32_t i) const { return _mm256_loadu_pd(p + i); }
    ORVEX_WIDEST __m512d Eight(int32_t i) const { return _mm512_loadu_pd(p + i); }
#endif
};
struct Records {
    const DoubleValue* p;
    double operator[](int32_t i) const { return p[i].value; }
#if ORVEX_WIDE_LANES
    ORVEX_WIDE __m256d Four(int32_t i) const { return LoadFourValues(p + i); }
    ORVEX_WIDEST __m512d Eight(int32_t i) const { return JoinHalves(LoadFourValues(p + i), LoadFourValues(p + i + 4)); }
#endif
};
struct Single {
    double v;
    double operator[](int32_t) const { return v; }
#if ORVEX_WIDE_LANES
    ORVEX_WIDE __m256d Four(int32_t) const { return _mm256_set1_pd(v); }
    ORVEX_WIDEST __m512d Eight(int32_t) const { return _mm512_set1_pd(v); }
#endif
};

// The kinds that have a four-lane form (InWide).
template <typename Kind>
struct HasWide : std::bool_constant<requires { Kind::kWideLanes; }> {};
// And those with an eight-lane form (InWidest), where it pays: the quotient, whose divider
// takes eight lanes in the time of four.
template <typename Kind>
struct HasWidest : std::bool_constant<requires { Kind::kWidestLanes; }> {};

#if ORVEX_WIDE_LANES
// v where both operands hold a value, no value elsewhere, as ValidOrNone.
ORVEX_WIDE inline __m256d WideValidOrNone(__m256d v, __m256d a, __m256d b, __m256d none)
{
    const __m256d valid = _mm256_and_pd(_mm256_cmp_pd(a, none, _CMP_NEQ_UQ), _mm256_cmp_pd(b, none, _CMP_NEQ_UQ));
    return _mm256_blendv_pd(none, v, valid);
}

template <typename Kind, typename X, typename Y>
ORVEX_WIDEST void WidestBinaryBlockOf(X x, Y y, double* out)
{
    const __m512d none = _mm512_set1_pd(kNoValue);
    for (int i = 0; i < kBlock; i += 8)
        _mm512_storeu_pd(out + i, Kind::InWidest(x.Eight(i), y.Eight(i), none));
    _mm256_zeroupper();
}

// The records of the bars [0, n) eight at a time, in two stores where four take five; returns
// the bars done. Kinds without an eight-lane form compute each half as the four-lane loop does.
template <typename Kind, typename X, typename Y>
ORVEX_WIDEST int32_t WidestBinaryLoop(X x, Y y, DoubleValue* out, int32_t n)
{
    int32_t i = 0;
    if constexpr (HasWidest<Kind>::value) {
        const __m512d none = _mm512_set1_pd(kNoValue);
        for (; i + 7 < n; i += 8)
            PutEightRecords(out + i, Kind::InWidest(x.Eight(i), y.Eight(i), none));
    } else {
        const __m256d none = _mm256_set1_pd(kNoValue);
        for (; i + 7 < n; i += 8) {
            const __m256d a0 = x.Four(i), b0 = y.Four(i), a1 = x.Four(i + 4), b1 = y.Four(i + 4);
            PutEightRecords(out + i, JoinHalves(WideValidOrNone(Kind::InWide(a0, b0), a0, b0, none),
                                                WideValidOrNone(Kind::InWide(a1, b1), a1, b1, none)));
        }
    }
    _mm256_zeroupper();
    return i;
}

template <typename Kind, typename X, typename Y>
ORVEX_WIDE void WideBinaryBlockOf(X x, Y y, double* out)
{
    const __m256d none = _mm256_set1_pd(kNoValue);
    for (int i = 0; i < kBlock; i += 4) {
        const __m256d a = x.Four(i), b = y.Four(i);
        _mm256_storeu_pd(out + i, WideValidOrNone(Kind::InWide(a, b), a, b, none));
    }
    _mm256_zeroupper();
}

// The same where y is x's own records Groups * 4 bars back (a series less its shift, as
// C - REF(C,12)): each four values of x are taken out of their records once and kept in registers
// until they are y's, Groups groups later.
template <typename Kind, int Groups>
ORVEX_WIDE int32_t WideShiftedLoop(Records x, Records y, DoubleValue* out, int32_t n)
{
    // The first groups of y are read before the loop: a series shorter than them is left whole to
    // the plain loop, which reads no record past its end.
    if (n < 4 * Groups)
        return 0;
    const __m256d none = _mm256_set1_pd(kNoValue);
    __m256d kept[Groups];
    for (int g = 0; g < Groups; ++g)
        kept[g] = y.Four(4 * g);
    int32_t i = 0;
    for (; i + 4 * Groups <= n; i += 4 * Groups) {
        for (int g = 0; g < Groups; ++g) {
            const __m256d a = x.Four(i + 4 * g), b = kept[g];
            kept[g] = a;
            PutFourRecords(out + i + 4 * g, WideValidOrNone(Kind::InWide(a, b), a, b, none));
        }
    }
    _mm256_zeroupper();
    return i;
}

// The records of the bars [0, n) four at a time; returns the bars done.
// On a cache line of its own: MTM (one loop of this) went a sixth slower when code added to the
// averages moved it against the lines.
template <typename Kind, typename X, typename Y>
ORVEX_WIDE __attribute__((aligned(64))) int32_t WideBinaryLoop(X x, Y y, DoubleValue* out, int32_t n)
{
    int32_t i = 0;
    if constexpr (std::is_same_v<X, Records> && std::is_same_v<Y, Records>) {
        // The records' distance in bytes: the two may lie in different series.
        const uintptr_t back = reinterpret_cast<uintptr_t>(x.p) - reinterpret_cast<uintptr_t>(y.p);
        if (back == 4 * sizeof(DoubleValue))
            i = WideShiftedLoop<Kind, 1>(x, y, out, n);
        else if (back == 8 * sizeof(DoubleValue))
            i = WideShiftedLoop<Kind, 2>(x, y, out, n);
        else if (back == 12 * sizeof(DoubleValue))
            i = WideShiftedLoop<Kind, 3>(x, y, out, n);
        else if (back == 16 * sizeof(DoubleValue))
            i = WideShiftedLoop<Kind, 4>(x, y, out, n);
    }
    if (i == 0 && HasWidestLanes())
        i = WidestBinaryLoop<Kind>(x, y, out, n);
    const __m256d none = _mm256_set1_pd(kNoValue);
    for (; i + 3 < n; i += 4) {
        const __m256d a = x.Four(i), b = y.Four(i);
        PutFourRecords(out + i, WideValidOrNone(Kind::InWide(a, b), a, b, none));
    }
    _mm256_zeroupper();
    return i;
}
#endif

template <typename Kind, typename X, typename Y>
void BinaryBlockOf(X x, Y y, double* out)
{
#if ORVEX_WIDE_LANES
    if constexpr (HasWidest<Kind>::value) {
        if (HasWidestLanes())
            return WidestBinaryBlockOf<Kind>(x, y, out);
    }
    if constexpr (HasWide<Kind>::value) {
        if (HasWideLanes())
            return WideBinaryBlockOf<Kind>(x, y, out);
    }
#endif
    if constexpr (HasLanes<Kind>::value) {
        const Lanes none = {kNoValue, kNoValue};
        for (int i = 0; i < kBlock; i += 2) {
            const Lanes a = {x[i], x[i + 1]}, b = {y[i], y[i + 1]};
            const Lanes r = ValidOrNone(Kind::InLanes(a, b), a, b, none);
            std::memcpy(out + i, &r, sizeof r);
        }
    } else {
        for (int i = 0; i < kBlock; ++i) {
            const double a = x[i], b = y[i];
            out[i] = Valid(a) && Valid(b) ? Kind::Element(a, b) : kNoValue;
        }
    }
}

template <typename Kind>
void BinaryBlock(BlockOperand x, BlockOperand y, double* out)
{
    if (x.constant)
        return y.records ? BinaryBlockOf<Kind>(Single{x.values[0]}, Records{y.records}, out)
                         : BinaryBlockOf<Kind>(Single{x.values[0]}, Values{y.values}, out);
    if (y.constant)
        return x.records ? BinaryBlockOf<Kind>(Records{x.records}, Single{y.values[0]}, out)
                         : BinaryBlockOf<Kind>(Values{x.values}, Single{y.values[0]}, out);
    if (x.records && y.records)
        BinaryBlockOf<Kind>(Records{x.records}, Records{y.records}, out);
    else if (x.records)
        BinaryBlockOf<Kind>(Records{x.records}, Values{y.values}, out);
    else if (y.records)
        BinaryBlockOf<Kind>(Values{x.values}, Records{y.records}, out);
    else
        BinaryBlockOf<Kind>(Values{x.values}, Values{y.values}, out);
}

#if ORVEX_WIDE_LANES
template <typename Kind, typename X>
ORVEX_WIDE void WideUnaryBlockOf(X x, double* out)
{
    for (int i = 0; i < kBlock; i += 4)
        _mm256_storeu_pd(out + i, Kind::InWide(x.Four(i)));
    _mm256_zeroupper();
}
template <typename Kind, typename X>
ORVEX_WIDEST int32_t WidestUnaryLoop(X x, DoubleValue* out, int32_t n)
{
    int32_t i = 0;
    for (; i + 7 < n; i += 8)
        PutEightRecords(out + i, JoinHalves(Kind::InWide(x.Four(i)), Kind::InWide(x.Four(i + 4))));
    _mm256_zeroupper();
    return i;
}
template <typename Kind, typename X>
ORVEX_WIDE int32_t WideUnaryLoop(X x, DoubleValue* out, int32_t n)
{
    int32_t i = HasWidestLanes() ? WidestUnaryLoop<Kind>(x, out, n) : 0;
    for (; i + 3 < n; i += 4)
        PutFourRecords(out + i, Kind::InWide(x.Four(i)));
    _mm256_zeroupper();
    return i;
}
#endif

template <typename Kind, typename X>
void UnaryBlockOf(X x, double* out)
{
#if ORVEX_WIDE_LANES
    if constexpr (HasWide<Kind>::value) {
        if (HasWideLanes())
            return WideUnaryBlockOf<Kind>(x, out);
    }
#endif
    for (int i = 0; i < kBlock; ++i) {
        const double a = x[i];
        out[i] = Valid(a) ? Kind::Element(a) : kNoValue;
    }
}

template <typename Kind>
void UnaryBlock(BlockOperand x, BlockOperand, double* out)
{
    if (x.records)
        UnaryBlockOf<Kind>(Records{x.records}, out);
    else
        UnaryBlockOf<Kind>(Values{x.values}, out);
}

template <typename Kind, typename X, typename Y>
void BinaryLoop(X x, Y y, DoubleValue* out, int32_t n)
{
    auto element = [&](int32_t i) {
        const double a = x[i], b = y[i];
        return Valid(a) && Valid(b) ? Kind::Element(a, b) : kNoValue;
    };
    int32_t i = 0;
#if ORVEX_WIDE_LANES
    if constexpr (HasWide<Kind>::value) {
        if (HasWideLanes())
            i = WideBinaryLoop<Kind>(x, y, out, n);
    }
#endif
    if constexpr (HasLanes<Kind>::value) {
        const Lanes none = {kNoValue, kNoValue};
        for (; i + 1 < n; i += 2) {
            const Lanes a = {x[i], x[i + 1]}, b = {y[i], y[i + 1]};
            const Lanes r = ValidOrNone(Kind::InLanes(a, b), a, b, none);
            PutRecordPair(out + i, r[0], r[1]);
        }
    } else {
        for (; i + 1 < n; i += 2)
            PutRecordPair(out + i, element(i), element(i + 1));
    }
    for (; i < n; ++i) {
        const double a = x[i], b = y[i];
        out[i].value = Valid(a) && Valid(b) ? Kind::Element(a, b) : kNoValue;
        out[i].handle = 0;
    }
}

template <typename Kind>
void BinaryDirect(const DoubleValue* xs, double x, const DoubleValue* ys, double y, DoubleValue* out, int32_t n)
{
    if (xs && ys)
        BinaryLoop<Kind>(Records{xs}, Records{ys}, out, n);
    else if (xs)
        BinaryLoop<Kind>(Records{xs}, Single{y}, out, n);
    else
        BinaryLoop<Kind>(Single{x}, Records{ys}, out, n);
}


template <typename Kind>
void BinaryBlockRecords(BlockOperand x, BlockOperand y, DoubleValue* out, int32_t n)
{
    if (x.constant)
        return y.records ? BinaryLoop<Kind>(Single{x.values[0]}, Records{y.records}, out, n)
                         : BinaryLoop<Kind>(Single{x.values[0]}, Values{y.values}, out, n);
    if (y.constant)
        return x.records ? BinaryLoop<Kind>(Records{x.records}, Single{y.values[0]}, out, n)
                         : BinaryLoop<Kind>(Values{x.values}, Single{y.values[0]}, out, n);
    if (x.records && y.records)
        BinaryLoop<Kind>(Records{x.records}, Records{y.records}, out, n);
    else if (x.records)
        BinaryLoop<Kind>(Records{x.records}, Values{y.values}, out, n);
    else if (y.records)
        BinaryLoop<Kind>(Values{x.values}, Records{y.records}, out, n);
    else
        BinaryLoop<Kind>(Values{x.values}, Values{y.values}, out, n);
}

template <typename Kind, typename X>
void UnaryLoop(X x, DoubleValue* out, int32_t n)
{
    int32_t i = 0;
#if ORVEX_WIDE_LANES
    if constexpr (HasWide<Kind>::value) {
        if (HasWideLanes())
            i = WideUnaryLoop<Kind>(x, out, n);
    }
#endif
    for (; i < n; ++i) {
        const double a = x[i];
        out[i].value = Valid(a) ? Kind::Element(a) : kNoValue;
        out[i].handle = 0;
    }
}

template <typename Kind>
void UnaryDirect(const DoubleValue* xs, double, const DoubleValue*, double, DoubleValue* out, int32_t n)
{
    UnaryLoop<Kind>(Records{xs}, out, n);
}

template <typename Kind>
void UnaryBlockRecords(BlockOperand x, BlockOperand, DoubleValue* out, int32_t n)
{
    if (x.records)
        UnaryLoop<Kind>(Records{x.records}, out, n);
    else
        UnaryLoop<Kind>(Values{x.values}, out, n);
}

template <typename Kind>
constexpr ChooseByFn kChooseBy = nullptr;
template <typename Kind>
constexpr ElementRule kBinaryRule{false, Kind::Numbers, BinaryBlock<Kind>, BinaryDirect<Kind>, BinaryBlockRecords<Kind>,
                                  kChooseBy<Kind>};
template <typename Kind>
constexpr ElementRule kUnaryRule{true, Kind::Numbers, UnaryBlock<Kind>, UnaryDirect<Kind>, UnaryBlockRecords<Kind>};

// Arithmetic: a number without value makes the result without value.
template <typename Op>
struct Arithmetic {
    static double Numbers(double x, double y, Frame*) { return Valid(x) && Valid(y) ? Op::Apply(x, y) : kNoValue; }
    static double Element(double x, double y) { return Op::Apply(x, y); }
};

// Sums, differences and products run in lanes too.
template <typename Op>
struct LaneArithmetic : Arithmetic<Op> {
    static Lanes InLanes(Lanes x, Lanes y) { return Op::Apply(x, y); }
#if ORVEX_WIDE_LANES
    static constexpr bool kWideLanes = true;
    ORVEX_WIDE static __m256d InWide(__m256d x, __m256d y) { return Op::Wide(x, y); }
#endif
};

#if ORVEX_WIDE_LANES
#define ORVEX_WIDE_OP(expression) \
    ORVEX_WIDE static __m256d Wide(__m256d x, __m256d y) { return expression; }
#else
#define ORVEX_WIDE_OP(expression)
#endif
struct AddOp {
    template <typename T> static T Apply(T x, T y) { return x + y; }
    ORVEX_WIDE_OP(_mm256_add_pd(x, y))
};
struct SubOp {
    template <typename T> static T Apply(T x, T y) { return x - y; }
    ORVEX_WIDE_OP(_mm256_sub_pd(x, y))
};
struct MulOp {
    template <typename T> static T Apply(T x, T y) { return x * y; }
    ORVEX_WIDE_OP(_mm256_mul_pd(x, y))
};
struct PowOp { static double Apply(double x, double y) { return std::pow(x, y); } };

struct Divide {
    static double Numbers(double x, double y, Frame* frame)
    {
        if (!Valid(x) || !Valid(y))
            return kNoValue;
        if (y == 0.0) {
            ReportError(frame, kErrDivideByZero);
            return kNoValue;
        }
        return x / y;
    }
    static double Element(double x, double y) { return y != 0.0 ? x / y : kNoValue; }
    // Two quotients at a time, no value where the divisor is 0 (the lane's own quotient there is
    // not used); each quotient is the one the single division gives.
    static Lanes InLanes(Lanes x, Lanes y)
    {
#if defined(__SSE2__)
        const __m128d divisor = __m128d(y);
        const __m128d nonZero = _mm_cmpneq_pd(divisor, _mm_setzero_pd());
        const __m128d q = _mm_div_pd(__m128d(x), divisor);
        return Lanes(_mm_or_pd(_mm_and_pd(nonZero, q), _mm_andnot_pd(nonZero, _mm_set1_pd(kNoValue))));
#else
        return Lanes{Element(x[0], y[0]), Element(x[1], y[1])};
#endif
    }
#if ORVEX_WIDE_LANES
    static constexpr bool kWideLanes = true;
    ORVEX_WIDE static __m256d InWide(__m256d x, __m256d y)
    {
        const __m256d nonZero = _mm256_cmp_pd(y, _mm256_setzero_pd(), _CMP_NEQ_UQ);
        return _mm256_blendv_pd(_mm256_set1_pd(kNoValue), _mm256_div_pd(x, y), nonZero);
    }
    // InWide with the operands' no-value test of the loops: the quotient where both have a value
    // and y is not 0, none elsewhere (no division there).
    static constexpr bool kWidestLanes = true;
    ORVEX_WIDEST static __m512d InWidest(__m512d x, __m512d y, __m512d none)
    {
        const __mmask8 valid = _mm512_cmp_pd_mask(x, none, _CMP_NEQ_UQ) & _mm512_cmp_pd_mask(y, none, _CMP_NEQ_UQ) &
                               _mm512_cmp_pd_mask(y, _mm512_setzero_pd(), _CMP_NEQ_UQ);
        return _mm512_mask_div_pd(none, valid, x, y);
    }
#endif
};

// Comparisons and logic: numbers without value give 0, elements without value stay so.
template <typename Op>
struct Relation {
    static double Numbers(double x, double y, Frame*) { return Valid(x) && Valid(y) && Op::Holds(x, y) ? 1.0 : 0.0; }
    static double Element(double x, double y) { return Op::Holds(x, y) ? 1.0 : 0.0; }
};

#if defined(__SSE2__)
// Two at a time: the packed comparisons are the scalar ones lane by lane (the ordered ones false
// where a lane is not a number, the inequality true), and the mask keeps 1 or gives 0.
template <typename Op>
struct LaneRelation : Relation<Op> {
    static Lanes InLanes(Lanes x, Lanes y)
    {
        return Lanes(_mm_and_pd(Op::Mask(__m128d(x), __m128d(y)), _mm_set1_pd(1.0)));
    }
#if ORVEX_WIDE_LANES
    static constexpr bool kWideLanes = true;
    ORVEX_WIDE static __m256d InWide(__m256d x, __m256d y) { return _mm256_and_pd(Op::Wide(x, y), _mm256_set1_pd(1.0)); }
#endif
};
#else
template <typename Op>
using LaneRelation = Relation<Op>;
#endif

struct LessOp {
    static bool Holds(double x, double y) { return x < y; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y) { return _mm_cmplt_pd(x, y); }
#endif
    ORVEX_WIDE_OP(_mm256_cmp_pd(x, y, _CMP_LT_OQ))
};
struct GreaterOp {
    static bool Holds(double x, double y) { return x > y; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y) { return _mm_cmpgt_pd(x, y); }
#endif
    ORVEX_WIDE_OP(_mm256_cmp_pd(x, y, _CMP_GT_OQ))
};
struct EqualOp {
    static bool Holds(double x, double y) { return x == y; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y) { return _mm_cmpeq_pd(x, y); }
#endif
    ORVEX_WIDE_OP(_mm256_cmp_pd(x, y, _CMP_EQ_OQ))
};
struct GreaterEqualOp {
    static bool Holds(double x, double y) { return x >= y; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y) { return _mm_cmpge_pd(x, y); }
#endif
    ORVEX_WIDE_OP(_mm256_cmp_pd(x, y, _CMP_GE_OQ))
};
struct LessEqualOp {
    static bool Holds(double x, double y) { return x <= y; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y) { return _mm_cmple_pd(x, y); }
#endif
    ORVEX_WIDE_OP(_mm256_cmp_pd(x, y, _CMP_LE_OQ))
};
struct NotEqualOp {
    static bool Holds(double x, double y) { return x != y; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y) { return _mm_cmpneq_pd(x, y); }
#endif
    ORVEX_WIDE_OP(_mm256_cmp_pd(x, y, _CMP_NEQ_UQ))
};
struct AndOp {
    static bool Holds(double x, double y) { return x != 0.0 && y != 0.0; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y)
    {
        return _mm_and_pd(_mm_cmpneq_pd(x, _mm_setzero_pd()), _mm_cmpneq_pd(y, _mm_setzero_pd()));
    }
#endif
    ORVEX_WIDE_OP(_mm256_and_pd(_mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_NEQ_UQ), _mm256_cmp_pd(y, _mm256_setzero_pd(), _CMP_NEQ_UQ)))
};
struct OrOp {
    static bool Holds(double x, double y) { return x != 0.0 || y != 0.0; }
#if defined(__SSE2__)
    static __m128d Mask(__m128d x, __m128d y)
    {
        return _mm_or_pd(_mm_cmpneq_pd(x, _mm_setzero_pd()), _mm_cmpneq_pd(y, _mm_setzero_pd()));
    }
#endif
    ORVEX_WIDE_OP(_mm256_or_pd(_mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_NEQ_UQ), _mm256_cmp_pd(y, _mm256_setzero_pd(), _CMP_NEQ_UQ)))
};

struct Not {
    static double Numbers(double x, double, Frame*) { return Valid(x) && x == 0.0 ? 1.0 : 0.0; }
    static double Element(double x) { return x == 0.0 ? 1.0 : 0.0; }
};

// One-operand functions on their domain; outside it, no value (and, for the square root and the
// logarithm of one number, error -1004).
struct UnaryRule {
    double (*apply)(double);
    bool (*inDomain)(double);
    bool reportsDomain;
};

bool Anywhere(double) { return true; }
bool NotNegative(double x) { return x >= 0.0; }
bool Positive(double x) { return x > 0.0; }
bool UnitRange(double x) { return x >= -1.0 && x <= 1.0; }
bool TangentNotZero(double x) { return std::tan(x) != 0.0; }
double Cotangent(double x) { return 1.0 / std::tan(x); }
double Absolute(double x) { return std::fabs(x); }
double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }
double Exponential(double x) { return std::exp(x); }
double SquareRoot(double x) { return std::sqrt(x); }
double Logarithm(double x) { return std::log(x); }
double Tangent(double x) { return std::tan(x); }
double ArcSine(double x) { return std::asin(x); }
double ArcCosine(double x) { return std::acos(x); }
double ArcTangent(double x) { return std::atan(x); }

template <const UnaryRule& Rule>
struct Function {
    static double Numbers(double x, double, Frame* frame)
    {
        if (!Valid(x))
            return kNoValue;
        if (!Rule.inDomain(x)) {
            if (Rule.reportsDomain)
                ReportError(frame, kErrLogArgument);
            return kNoValue;
        }
        return Rule.apply(x);
    }
    static double Element(double x) { return Rule.inDomain(x) ? Rule.apply(x) : kNoValue; }
};

constexpr UnaryRule kAbs{Absolute, Anywhere, false};
constexpr UnaryRule kSin{Sine, Anywhere, false};
constexpr UnaryRule kCos{Cosine, Anywhere, false};
constexpr UnaryRule kExp{Exponential, Anywhere, false};
constexpr UnaryRule kSqrt{SquareRoot, NotNegative, true};
constexpr UnaryRule kLog{Logarithm, Positive, true};
constexpr UnaryRule kTg{Tangent, Anywhere, false};
constexpr UnaryRule kCtg{Cotangent, TangentNotZero, false};
constexpr UnaryRule kAsin{ArcSine, UnitRange, false};
constexpr UnaryRule kAcos{ArcCosine, UnitRange, false};
constexpr UnaryRule kAtan{ArcTangent, Anywhere, false};

// The absolute value is exact and branch-free, so its elements run without the domain call.
struct AbsoluteValue {
    static double Numbers(double x, double, Frame*) { return Valid(x) ? std::fabs(x) : kNoValue; }
    static double Element(double x) { return std::fabs(x); }
#if ORVEX_WIDE_LANES
    // The no-value marker is positive, so it is its own absolute value.
    static constexpr bool kWideLanes = true;
    ORVEX_WIDE static __m256d InWide(__m256d x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
#endif
};

// MAX and MIN: over two series an element without value gives none; a number beside a series is
// taken as it comes, so only the series' elements are tested; two numbers both need a value.
template <typename Op>
struct Extremum {
    static double Numbers(double x, double y, Frame*) { return Valid(x) && Valid(y) ? Op::Apply(x, y) : kNoValue; }

    template <typename X, typename Y>
    static double At(X x, Y y, int32_t i, bool xTested, bool yTested)
    {
        const double a = x[i], b = y[i];
        return (!xTested || Valid(a)) && (!yTested || Valid(b)) ? Op::Apply(a, b) : kNoValue;
    }
    // Bars i and i + 1 at once: the same comparison and the same tests in lanes.
    template <typename X, typename Y>
    static Lanes TwoAt(X x, Y y, int32_t i, bool xTested, bool yTested)
    {
#if defined(__SSE2__)
        const __m128d a = _mm_set_pd(x[i + 1], x[i]), b = _mm_set_pd(y[i + 1], y[i]);
        const __m128d none = _mm_set1_pd(kNoValue);
        __m128d valid = _mm_castsi128_pd(_mm_set1_epi32(-1));
        if (xTested)
            valid = _mm_and_pd(valid, _mm_cmpneq_pd(a, none));
        if (yTested)
            valid = _mm_and_pd(valid, _mm_cmpneq_pd(b, none));
        return Lanes(_mm_or_pd(_mm_and_pd(valid, Op::InLanes(a, b)), _mm_andnot_pd(valid, none)));
#else
        return Lanes{At(x, y, i, xTested, yTested), At(x, y, i + 1, xTested, yTested)};
#endif
    }
#if ORVEX_WIDE_LANES
    template <typename X, typename Y>
    ORVEX_WIDE static __m256d FourAt(X x, Y y, int32_t i, bool xTested, bool yTested)
    {
        const __m256d a = x.Four(i), b = y.Four(i), none = _mm256_set1_pd(kNoValue);
        __m256d valid = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
        if (xTested)
            valid = _mm256_and_pd(valid, _mm256_cmp_pd(a, none, _CMP_NEQ_UQ));
        if (yTested)
            valid = _mm256_and_pd(valid, _mm256_cmp_pd(b, none, _CMP_NEQ_UQ));
        return _mm256_blendv_pd(none, Op::Wide(a, b), valid);
    }
    template <typename X, typename Y>
    ORVEX_WIDE static void WideIntoValues(X x, Y y, bool xTested, bool yTested, double* out)
    {
        for (int i = 0; i < kBlock; i += 4)
            _mm256_storeu_pd(out + i, FourAt(x, y, i, xTested, yTested));
        _mm256_zeroupper();
    }
    template <typename X, typename Y>
    ORVEX_WIDE static int32_t WideIntoRecords(X x, Y y, bool xTested, bool yTested, DoubleValue* out, int32_t n)
    {
        int32_t i = 0;
        for (; i + 3 < n; i += 4)
            PutFourRecords(out + i, FourAt(x, y, i, xTested, yTested));
        _mm256_zeroupper();
        return i;
    }
#endif
    template <typename X, typename Y>
    static void IntoValues(X x, Y y, bool xTested, bool yTested, double* out)
    {
#if ORVEX_WIDE_LANES
        if (HasWideLanes())
            return WideIntoValues(x, y, xTested, yTested, out);
#endif
        for (int i = 0; i < kBlock; i += 2) {
            const Lanes r = TwoAt(x, y, i, xTested, yTested);
            std::memcpy(out + i, &r, sizeof r);
        }
    }
    template <typename X, typename Y>
    static void IntoRecords(X x, Y y, bool xTested, bool yTested, DoubleValue* out, int32_t n)
    {
        int32_t i = 0;
#if ORVEX_WIDE_LANES
        if (HasWideLanes())
            i = WideIntoRecords(x, y, xTested, yTested, out, n);
#endif
        for (; i + 1 < n; i += 2) {
            const Lanes r = TwoAt(x, y, i, xTested, yTested);
            PutRecordPair(out + i, r[0], r[1]);
        }
        for (; i < n; ++i) {
            out[i].value = At(x, y, i, xTested, yTested);
            out[i].handle = 0;
        }
    }
    // The operands of a block as the loops read them: one number, a series' records or a buffer.
    template <typename Run>
    static void WithOperands(BlockOperand x, BlockOperand y, Run run)
    {
        auto second = [&](auto a) {
            if (y.constant)
                run(a, Single{y.values[0]});
            else if (y.records)
                run(a, Records{y.records});
            else
                run(a, Values{y.values});
        };
        if (x.constant)
            second(Single{x.values[0]});
        else if (x.records)
            second(Records{x.records});
        else
            second(Values{x.values});
    }
    static void Block(BlockOperand x, BlockOperand y, double* out)
    {
        WithOperands(x, y, [&](auto a, auto b) { IntoValues(a, b, !x.constant, !y.constant, out); });
    }
    static void BlockRecords(BlockOperand x, BlockOperand y, DoubleValue* out, int32_t n)
    {
        WithOperands(x, y, [&](auto a, auto b) { IntoRecords(a, b, !x.constant, !y.constant, out, n); });
    }
    static void Direct(const DoubleValue* xs, double x, const DoubleValue* ys, double y, DoubleValue* out, int32_t n)
    {
        if (xs && ys)
            IntoRecords(Records{xs}, Records{ys}, true, true, out, n);
        else if (xs)
            IntoRecords(Records{xs}, Single{y}, true, false, out, n);
        else
            IntoRecords(Single{x}, Records{ys}, false, true, out, n);
    }
};
// The packed maximum and minimum are a > b ? a : b and a < b ? a : b themselves, lane by lane.
struct MaxOp {
    static double Apply(double a, double b) { return a > b ? a : b; }
#if defined(__SSE2__)
    static __m128d InLanes(__m128d a, __m128d b) { return _mm_max_pd(a, b); }
#endif
    ORVEX_WIDE_OP(_mm256_max_pd(x, y))
};
struct MinOp {
    static double Apply(double a, double b) { return a < b ? a : b; }
#if defined(__SSE2__)
    static __m128d InLanes(__m128d a, __m128d b) { return _mm_min_pd(a, b); }
#endif
    ORVEX_WIDE_OP(_mm256_min_pd(x, y))
};
template <typename Op>
constexpr ElementRule kExtremumRule{false, Extremum<Op>::Numbers, Extremum<Op>::Block, Extremum<Op>::Direct,
                                    Extremum<Op>::BlockRecords};

// IF as a chain node: its own step (Step::z), never a two-operand block; the rule only names it.
double NoNumbers(double, double, Frame*) { return kNoValue; }
void NoBlock(BlockOperand, BlockOperand, double*) {}
void NoDirect(const DoubleValue*, double, const DoubleValue*, double, DoubleValue*, int32_t) {}
void NoBlockRecords(BlockOperand, BlockOperand, DoubleValue*, int32_t) {}
constexpr ElementRule kChooseRule{false, NoNumbers, NoBlock, NoDirect, NoBlockRecords};

// IF's rule on one bar: a condition with a value other than 0 takes the first choice.
inline bool Chooses(double c) { return Valid(c) && c != 0.0; }

template <typename Run>
void WithOperand(BlockOperand x, Run run)
{
    if (x.constant)
        run(Single{x.values[0]});
    else if (x.records)
        run(Records{x.records});
    else
        run(Values{x.values});
}

// A block of IF: the chosen bits by masks (a jump per bar would miss half the time on prices that
// move); the bars from held on lie past the longest argument and have no value.
#if ORVEX_WIDE_LANES
template <typename X, typename Y, typename Z>
ORVEX_WIDE void WideChooseBlock(X x, Y y, Z z, double* out)
{
    const __m256d none = _mm256_set1_pd(kNoValue), zero = _mm256_setzero_pd();
    for (int i = 0; i < kBlock; i += 4) {
        const __m256d u = x.Four(i);
        const __m256d take = _mm256_and_pd(_mm256_cmp_pd(u, none, _CMP_NEQ_UQ), _mm256_cmp_pd(u, zero, _CMP_NEQ_UQ));
        _mm256_storeu_pd(out + i, _mm256_blendv_pd(z.Four(i), y.Four(i), take));
    }
    _mm256_zeroupper();
}
#endif

void ChooseBlock(BlockOperand c, BlockOperand a, BlockOperand b, int32_t held, double* out)
{
    WithOperand(c, [&](auto x) {
        WithOperand(a, [&](auto y) {
            WithOperand(b, [&](auto z) {
#if ORVEX_WIDE_LANES
                if (HasWideLanes())
                    return WideChooseBlock(x, y, z, out);
#endif
#if defined(__SSE2__)
                const __m128d none = _mm_set1_pd(kNoValue), zero = _mm_setzero_pd();
                for (int i = 0; i < kBlock; i += 2) {
                    const __m128d u = _mm_set_pd(x[i + 1], x[i]);
                    const __m128d take = _mm_and_pd(_mm_cmpneq_pd(u, none), _mm_cmpneq_pd(u, zero));
                    const __m128d chosen = _mm_or_pd(_mm_and_pd(take, _mm_set_pd(y[i + 1], y[i])),
                                                     _mm_andnot_pd(take, _mm_set_pd(z[i + 1], z[i])));
                    _mm_storeu_pd(out + i, chosen);
                }
#else
                for (int i = 0; i < kBlock; ++i) {
                    const double u = x[i], v = y[i], w = z[i];
                    const uint64_t take = uint64_t(0) - uint64_t((u != kNoValue) & (u != 0.0));
                    uint64_t vb, wb;
                    std::memcpy(&vb, &v, sizeof vb);
                    std::memcpy(&wb, &w, sizeof wb);
                    const uint64_t chosen = (vb & take) | (wb & ~take);
                    std::memcpy(out + i, &chosen, sizeof chosen);
                }
#endif
            });
        });
    });
    for (int i = int(std::clamp<int32_t>(held, 0, kBlock)); i < kBlock; ++i)
        out[i] = kNoValue;
}

#if ORVEX_WIDE_LANES
// The comparison's mask where both sides have a value is what IF takes of the comparison's
// 1, 0 or no value, so the bits are those of the two steps, without the comparison's buffer.
template <typename Op, typename P, typename Q, typename A, typename B>
ORVEX_WIDE void WideChooseByBlock(P p, Q q, A a, B b, double* out)
{
    const __m256d none = _mm256_set1_pd(kNoValue);
    for (int i = 0; i < kBlock; i += 4) {
        const __m256d u = p.Four(i), w = q.Four(i);
        const __m256d valid = _mm256_and_pd(_mm256_cmp_pd(u, none, _CMP_NEQ_UQ), _mm256_cmp_pd(w, none, _CMP_NEQ_UQ));
        const __m256d take = _mm256_and_pd(valid, Op::Wide(u, w));
        _mm256_storeu_pd(out + i, _mm256_blendv_pd(b.Four(i), a.Four(i), take));
    }
    _mm256_zeroupper();
}

// The result's IF has the result's bars, so all len of them are chosen.
template <typename Op, typename P, typename Q, typename A, typename B>
ORVEX_WIDE void WideChooseByRecords(P p, Q q, A a, B b, DoubleValue* to, int32_t len)
{
    const __m256d none = _mm256_set1_pd(kNoValue);
    int32_t i = 0;
    for (; i + 3 < len; i += 4) {
        const __m256d u = p.Four(i), w = q.Four(i);
        const __m256d valid = _mm256_and_pd(_mm256_cmp_pd(u, none, _CMP_NEQ_UQ), _mm256_cmp_pd(w, none, _CMP_NEQ_UQ));
        const __m256d take = _mm256_and_pd(valid, Op::Wide(u, w));
        PutFourRecords(to + i, _mm256_blendv_pd(b.Four(i), a.Four(i), take));
    }
    _mm256_zeroupper();
    for (; i < len; ++i) {
        const double u = p[i], w = q[i];
        to[i].value = Valid(u) && Valid(w) && Op::Holds(u, w) ? a[i] : b[i];
        to[i].handle = 0;
    }
}

// A constant's buffer holds its number in every bar, so it is read as a buffer here: two forms
// per operand, not three.
template <typename Run>
void WithStored(BlockOperand x, Run run)
{
    if (x.records)
        run(Records{x.records});
    else
        run(Values{x.values});
}

// Only where the processor has the wide lanes: the chain fuses the two steps only then.
template <typename Op>
void ChooseBy(BlockOperand p, BlockOperand q, BlockOperand a, BlockOperand b, int32_t held, double* out,
              DoubleValue* to, int32_t len)
{
    WithStored(p, [&](auto u) {
        WithStored(q, [&](auto w) {
            WithStored(a, [&](auto y) {
                WithStored(b, [&](auto z) {
                    if (to)
                        WideChooseByRecords<Op>(u, w, y, z, to, len);
                    else
                        WideChooseByBlock<Op>(u, w, y, z, out);
                });
            });
        });
    });
    if (to)
        return;
    for (int i = int(std::clamp<int32_t>(held, 0, kBlock)); i < kBlock; ++i)
        out[i] = kNoValue;
}
template <typename Op>
constexpr ChooseByFn kChooseBy<LaneRelation<Op>> = ChooseBy<Op>;

// IF(p>q,a,IF(p<q,b,c)) as one step: the inner IF's choice made in the outer one's loop, so p and
// q are read once and the inner IF has no buffer. Both choices are the two steps' own masks, so
// the bits are theirs: c where p or q has no value or neither holds (a NaN, or equal).
template <typename P, typename Q, typename A, typename B, typename C>
ORVEX_WIDE inline __m256d ByOrderFour(P p, Q q, A a, B b, C c, int32_t i, __m256d none)
{
    const __m256d u = p.Four(i), w = q.Four(i);
    const __m256d valid = _mm256_and_pd(_mm256_cmp_pd(u, none, _CMP_NEQ_UQ), _mm256_cmp_pd(w, none, _CMP_NEQ_UQ));
    const __m256d above = _mm256_and_pd(valid, GreaterOp::Wide(u, w));
    const __m256d below = _mm256_and_pd(valid, LessOp::Wide(u, w));
    return _mm256_blendv_pd(_mm256_blendv_pd(c.Four(i), b.Four(i), below), a.Four(i), above);
}

// Into records eight at a time, in two stores; returns the bars done.
template <typename P, typename Q, typename A, typename B, typename C>
ORVEX_WIDEST int32_t WidestChooseByOrder(P p, Q q, A a, B b, C c, DoubleValue* to, int32_t len)
{
    const __m256d none = _mm256_set1_pd(kNoValue);
    int32_t i = 0;
    for (; i + 7 < len; i += 8)
        PutEightRecords(to + i, JoinHalves(ByOrderFour(p, q, a, b, c, i, none), ByOrderFour(p, q, a, b, c, i + 4, none)));
    _mm256_zeroupper();
    return i;
}

template <typename P, typename Q, typename A, typename B, typename C>
ORVEX_WIDE void WideChooseByOrder(P p, Q q, A a, B b, C c, double* out, DoubleValue* to, int32_t len)
{
    const __m256d none = _mm256_set1_pd(kNoValue);
    if (!to) {
        for (int i = 0; i < kBlock; i += 4)
            _mm256_storeu_pd(out + i, ByOrderFour(p, q, a, b, c, i, none));
        _mm256_zeroupper();
        return;
    }
    int32_t i = HasWidestLanes() ? WidestChooseByOrder(p, q, a, b, c, to, len) : 0;
    for (; i + 3 < len; i += 4)
        PutFourRecords(to + i, ByOrderFour(p, q, a, b, c, i, none));
    _mm256_zeroupper();
    for (; i < len; ++i) {
        const double u = p[i], w = q[i];
        const bool valid = Valid(u) && Valid(w);
        to[i].value = valid && u > w ? a[i] : valid && u < w ? b[i] : c[i];
        to[i].handle = 0;
    }
}

// The step's operands as ChooseBy takes them; out and held as ChooseBy's.
void ChooseByOrder(BlockOperand p, BlockOperand q, BlockOperand a, BlockOperand b, BlockOperand c, int32_t held,
                   double* out, DoubleValue* to, int32_t len)
{
    WithStored(p, [&](auto u) {
        WithStored(q, [&](auto w) {
            WithStored(a, [&](auto x) {
                WithStored(b, [&](auto y) {
                    WithStored(c, [&](auto z) { WideChooseByOrder(u, w, x, y, z, out, to, len); });
                });
            });
        });
    });
    if (to)
        return;
    for (int i = int(std::clamp<int32_t>(held, 0, kBlock)); i < kBlock; ++i)
        out[i] = kNoValue;
}
#endif

// The function an element-wise call node stands for, or none; such a call has its arguments.
ElementFunction ElementFunctionOf(const nodElement* node)
{
    if (!node || node->code != kNodeCall)
        return ElementFunction::None;
    FunctionParam* param = node->Param();
    if (!param || !param->function)
        return ElementFunction::None;
    const ElementFunction kind = param->function->GetElementFunction();
    const int wanted = kind == ElementFunction::Abs ? 1 : kind == ElementFunction::Choose ? 3 : 2;
    for (int k = 0; k < wanted; ++k)
        if (param->arguments.Count() <= k || !param->arguments.GetAt(k))
            return ElementFunction::None;
    return kind;
}

const ElementRule* ElementRuleOf(const nodElement* node)
{
    if (!node)
        return nullptr;
    switch (ElementFunctionOf(node)) {
    case ElementFunction::Max: return &kExtremumRule<MaxOp>;
    case ElementFunction::Min: return &kExtremumRule<MinOp>;
    case ElementFunction::Abs: return &kUnaryRule<AbsoluteValue>;
    case ElementFunction::Choose: return &kChooseRule;
    case ElementFunction::None: break;
    }
    switch (node->code) {
    case kNodeAdd: return &kBinaryRule<LaneArithmetic<AddOp>>;
    case kNodeSub: return &kBinaryRule<LaneArithmetic<SubOp>>;
    case kNodeMul: return &kBinaryRule<LaneArithmetic<MulOp>>;
    case kNodeDiv: return &kBinaryRule<Divide>;
    case kNodePow: return &kBinaryRule<Arithmetic<PowOp>>;
    case kNodeLess: return &kBinaryRule<LaneRelation<LessOp>>;
    case kNodeGreater: return &kBinaryRule<LaneRelation<GreaterOp>>;
    case kNodeEqual: return &kBinaryRule<LaneRelation<EqualOp>>;
    case kNodeGreaterEqual: return &kBinaryRule<LaneRelation<GreaterEqualOp>>;
    case kNodeLessEqual: return &kBinaryRule<LaneRelation<LessEqualOp>>;
    case kNodeNotEqual: return &kBinaryRule<LaneRelation<NotEqualOp>>;
    case kNodeOr: return &kBinaryRule<LaneRelation<OrOp>>;
    case kNodeAnd: return &kBinaryRule<LaneRelation<AndOp>>;
    case kNodeNot: return &kUnaryRule<Not>;
    case kNodeAbs: return &kUnaryRule<AbsoluteValue>;
    case kNodeSin: return &kUnaryRule<Function<kSin>>;
    case kNodeCos: return &kUnaryRule<Function<kCos>>;
    case kNodeExp: return &kUnaryRule<Function<kExp>>;
    case kNodeSqrt: return &kUnaryRule<Function<kSqrt>>;
    case kNodeLogx: return &kUnaryRule<Function<kLog>>;
    case kNodeTg: return &kUnaryRule<Function<kTg>>;
    case kNodeCtg: return &kUnaryRule<Function<kCtg>>;
    case kNodeAsin: return &kUnaryRule<Function<kAsin>>;
    case kNodeAcos: return &kUnaryRule<Function<kAcos>>;
    case kNodeAtg: return &kUnaryRule<Function<kAtan>>;
    default: return nullptr;
    }
}

// The operands of an element-wise node: NOT reads its right child (the left one when it has
// none), the other one-operand nodes their left, a call its two arguments.
void OperandsOf(const nodElement* node, const ElementRule* rule, nodElement*& a, nodElement*& b)
{
    if (node->code == kNodeCall) {
        FunctionParam* param = node->Param();
        a = param->arguments.GetAt(0);
        b = rule->unary ? a : param->arguments.GetAt(1);
    } else if (rule->unary) {
        a = b = node->code == kNodeNot ? (node->right ? node->right : node->left) : node->left;
    } else {
        a = node->left;
        b = node->right;
    }
}

// Whether a rule is the sum or the difference of its operands, and which.
bool JoinedKindOf(const ElementRule* rule, JoinedKind& kind)
{
    if (rule != &kBinaryRule<LaneArithmetic<AddOp>> && rule != &kBinaryRule<LaneArithmetic<SubOp>>)
        return false;
    kind = rule == &kBinaryRule<LaneArithmetic<AddOp>> ? JoinedKind::Sum : JoinedKind::Difference;
    return true;
}

// Functions marked by the function table, in the order they were marked.
using MarkedFunctions = std::array<std::atomic<FunctionImpl>, 32>;
MarkedFunctions repeatables{}, opensWhole{}, barsAlone{}, shifts{}, fieldLenders{};

void Mark(MarkedFunctions& marks, FunctionImpl impl)
{
    for (std::atomic<FunctionImpl>& marked : marks) {
        FunctionImpl held = nullptr;
        if (marked.compare_exchange_strong(held, impl, std::memory_order_acq_rel) || held == impl)
            return;
    }
}

bool Marked(const MarkedFunctions& marks, const CFunExpresion* function)
{
    const FunctionImpl impl = function ? function->GetImpl() : nullptr;
    for (const std::atomic<FunctionImpl>& marked : marks) {
        const FunctionImpl held = marked.load(std::memory_order_acquire);
        if (!held)
            return false;
        if (held == impl)
            return impl != nullptr;
    }
    return false;
}

bool IsRepeatable(const CFunExpresion* function) { return Marked(repeatables, function); }

// Whether two argument trees give the same values wherever they stand in one calculation:
// numbers of the same bits, the same name (in two formulas: the same parameter), element-wise
// nodes of such operands, and calls of a repeatable function with such arguments. ea and eb are
// the formulas a and b are in.
bool SameValues(const nodElement* a, CExpression* ea, const nodElement* b, CExpression* eb)
{
    if (a == b && ea == eb)
        return true;
    if (!a || !b || a->code != b->code || a->flags != b->flags)
        return false;
    switch (a->code) {
    case kNodeConst:
        return std::memcmp(&a->number, &b->number, sizeof a->number) == 0 && !a->HasName() && !b->HasName();
    case kNodeName: {
        if (!a->HasName() || !b->HasName() || *a->name != *b->name)
            return false;
        if (ea == eb)
            return true;
        int ka = kNameNowhere, kb = kNameNowhere;
        const CValue* va = ea->ResolveName(*a->name, ka, -1);
        const CValue* vb = eb->ResolveName(*b->name, kb, -1);
        return va && va == vb && ka == kNameParam && kb == kNameParam;
    }
    case kNodeCall: {
        const FunctionParam* x = a->Param();
        const FunctionParam* y = b->Param();
        if (!x || !y || !x->function || x->function != y->function || !IsRepeatable(x->function) ||
            x->arguments.Count() != y->arguments.Count())
            return false;
        for (int k = 0; k < x->arguments.Count(); ++k)
            if (!SameValues(x->arguments.GetAt(k), ea, y->arguments.GetAt(k), eb))
                return false;
        return true;
    }
    default:
        return ElementRuleOf(a) && SameValues(a->left, ea, b->left, eb) && SameValues(a->right, ea, b->right, eb);
    }
}

bool IsRepeatableCall(const nodElement* node)
{
    const FunctionParam* param = node && node->code == kNodeCall ? node->Param() : nullptr;
    return param && IsRepeatable(param->function);
}

// A tree of element-wise nodes computed as one chain. The operands that are not element-wise
// are evaluated first, left to right as the tree reads, each in a child frame as its own node
// would give it; a node of numbers alone is computed as it is met, with its errors. Then every
// node over series runs block by block through small buffers, and only the chain's result is
// written out, so no series is allocated and filled for the nodes in between.
class ElementChain {
public:
    ElementChain(Frame* root, CExpression* e) : root_(root), e_(e) {}
    ElementChain(const ElementChain&) = delete;
    ElementChain& operator=(const ElementChain&) = delete;
    ~ElementChain()
    {
        for (const Leaf& leaf : leaves_)
            if (leaf.owned)
                HostFree(const_cast<DoubleValue*>(leaf.series), kHostSeries);
    }

    // The node's number, or the series marker with the series in the root frame.
    double Run(nodElement* node, const ElementRule* rule)
    {
        const Planned result = Combine(node, rule);
        root_->flags |= result.carry;
        if (result.slot < 0)
            return result.number;
        if (!root_->AllocSeriesToOverwrite(result.count))
            return kNoValue;
        Execute(result.slot, root_->series, result.count);
        return kSeriesMarker;
    }

    // The node planned as Run plans it (a call read as a stream when it is no element-wise node):
    // its number, or the series marker with the series' count, to be written by Execute, or by
    // Begin and then Block for each block in order from bar 0.
    double Plan(nodElement* node, int32_t& count, uint32_t& carry)
    {
        const Planned result = PlannedOf(node);
        carry = result.carry;
        count = result.count;
        resultSlot_ = result.slot;
        return result.slot < 0 ? result.number : kSeriesMarker;
    }
    void Execute(DoubleValue* out, int32_t count) { Execute(resultSlot_, out, count); }
    void Begin(DoubleValue* out, int32_t count) { Begin(resultSlot_, out, count); }
    // After Begin: the stream that leads the two the chain's only step joins, or null.
    SeriesStream* Joined(JoinedKind& kind) const
    {
        kind = joinedKind_;
        return joined_;
    }
    // After Begin: whether the chain is (h + f)·k, (h − f)·k or (f − h)·k of the series h and f,
    // as long as the result, and k a number: then line says which, with the result's records.
    bool AsFollowedLine(const DoubleValue* h, const DoubleValue* f, FollowedLine& line) const
    {
        if (steps_.size() != 2 || last_ != &steps_[1] || joined_ || alone_)
            return false;
        const Step& combine = steps_[0];
        const Step& scale = steps_[1];
        const Leaf* x = LeafIn(combine.x);
        const Leaf* y = LeafIn(combine.y);
        if (!x || !y || x->stream || y->stream || x->count != count_ || y->count != count_)
            return false;
        JoinedKind kind = JoinedKind::Sum;
        if (!JoinedKindOf(combine.rule, kind))
            return false;
        const bool sum = kind == JoinedKind::Sum;
        if (x->series == h && y->series == f)
            line.form = sum ? FollowedLine::Sum : FollowedLine::Difference;
        else if (x->series == f && y->series == h)
            line.form = sum ? FollowedLine::Sum : FollowedLine::Reversed;
        else
            return false;
        if (scale.rule != &kBinaryRule<LaneArithmetic<MulOp>>)
            return false;
        const int other = scale.x == combine.out ? scale.y : scale.y == combine.out ? scale.x : -1;
        if (other < 0 || !constant_[size_t(other)])
            return false;
        line.factor = ConstantIn(other);
        line.out = out_;
        return true;
    }
    // After Begin of both, before any block: the steps whose values donor computes into its
    // buffers too (the same node in the same calculation, planned outside IF; donor may be a
    // chain of another line of the formula) are read from donor's buffers, not computed again.
    // Each block of this chain must then come after donor's same block, before its next.
    void ReadStepsOf(ElementChain& donor)
    {
        if (&donor == this || donor.joined_ || donor.alone_ || joined_ || alone_ || !SameFrames(*donor.root_, *root_))
            return;
        for (size_t k = 0; k < inBuffers_; ++k) {
            const Step& step = steps_[k];
            if (!step.node || step.z >= 0 || step.out == resultSlot_ || borrowed_[size_t(step.out)])
                continue;
            for (size_t d = 0; d < donor.inBuffers_; ++d) {
                const Step& there = donor.steps_[d];
                if (there.node && there.z < 0 && !donor.borrowed_[size_t(there.out)] &&
                    SameValues(there.node, donor.e_, step.node, e_)) {
                    borrowed_[size_t(step.out)] = donor.Buffer(there.out);
                    break;
                }
            }
        }
    }

    // After Begin: the stream that is the whole result, and where its records go; or null.
    SeriesStream* Alone(DoubleValue*& out) const
    {
        out = out_;
        return alone_;
    }

    // Before Plan: the repeatable calls that head has computed whole are read from it, not
    // computed again; head outlives this chain.
    void ReadCallsOf(const ElementChain* head) { donor_ = head; }
    // After Plan: the series of a repeatable call that gives what node (in formula e) gives,
    // computed whole, with its count and carry; or null.
    const DoubleValue* WholeCall(const nodElement* node, CExpression* e, int32_t& count, uint32_t& carry) const
    {
        for (const Call& call : calls_) {
            const Leaf* leaf = LeafIn(call.planned.slot);
            if (!call.quiet && leaf && leaf->series && !leaf->stream && SameValues(call.node, e_, node, e)) {
                count = leaf->count;
                carry = call.planned.carry;
                return leaf->series;
            }
        }
        return nullptr;
    }

    // The len records from base into the result's.
    void Block(int32_t base, int len) { BlockTo(base, len, out_ + base); }
    // The same into the len records at to.
    void BlockTo(int32_t base, int len, DoubleValue* to)
    {
        if (joined_) {
            joined_->NextJoined(joinedKind_, to, len);
            return;
        }
        if (alone_ && alone_->NextRecords(to, len))
            return;
        ReadLeaves(base, len);
        RunSteps(base);
        // The last node writes the result's records itself, without a pass over its buffer.
        if (last_)
            last_->rule->blockRecords(Operand(last_->x), Operand(last_->y), to, len);
        else if (lastChoice_)
            ChooseLast(base, nullptr, to, len);
        else
            PutRecords(to, result_, len);
    }
    // The same as plain numbers, for a function that reads the chain as its argument: the block's
    // values in the result's buffer (the bars from len on have none), the very numbers BlockTo
    // writes into records; null, nothing read, where the result is no step of the chain's own.
    const double* BlockValues(int32_t base, int len)
    {
        if (joined_ || alone_ || borrowed_[size_t(resultSlot_)])
            return nullptr;
        ReadLeaves(base, len);
        RunSteps(base);
        double* values = Buffer(resultSlot_);
        if (last_)
            last_->rule->block(Operand(last_->x), Operand(last_->y), values);
        else if (lastChoice_)
            ChooseLast(base, values, nullptr, 0);
        std::fill(values + len, values + kBlock, kNoValue);
        return values;
    }

private:
    // Each leaf's block: its records read in place, or its values in its buffer.
    void ReadLeaves(int32_t base, int len)
    {
        for (const Leaf& leaf : leaves_) {
            double* values = Buffer(leaf.slot);
            const int held = int(std::clamp<int32_t>(leaf.count - base, 0, len));
            inPlace_[size_t(leaf.slot)] = nullptr;
            plainAt_[size_t(leaf.slot)] = nullptr;
            // A leaf that is the whole result (a line that is a call alone, computed beside the
            // line before it) is written from its buffer, so it is never read in place.
            const bool inPlace = held == kBlock && leaf.slot != resultSlot_;
            if (leaf.stream) {
                if (inPlace) {
                    if (const double* plain = leaf.stream->NextPlainInPlace(held)) {
                        plainAt_[size_t(leaf.slot)] = plain;
                        continue;
                    }
                    if (const DoubleValue* records = leaf.stream->NextInPlace(held)) {
                        inPlace_[size_t(leaf.slot)] = records;
                        continue;
                    }
                }
                if (held > 0)
                    leaf.stream->Next(values, held);
            } else if (leaf.series && inPlace) {
                // A leaf's records are read in place where the block lies wholly within its series,
                // a price field's 8-byte doubles in their place where the source keeps them.
                if (leaf.plain)
                    plainAt_[size_t(leaf.slot)] = leaf.plain + base;
                else
                    inPlace_[size_t(leaf.slot)] = leaf.series + base;
                continue;
            } else {
                const DoubleValue* from = leaf.series ? leaf.series + base : nullptr;
                for (int k = 0; k < held; ++k)
                    values[k] = from[k].value;
            }
            std::fill(values + held, values + kBlock, kNoValue);
        }
    }
    // The result's IF over a comparison, into the buffer out or (to not null) the len records at to.
    void ChooseLast(int32_t base, double* out, DoubleValue* to, int32_t len)
    {
        const Step& choice = *lastChoice_;
#if ORVEX_WIDE_LANES
        if (nested_) {
            ChooseByOrder(Operand(above_), Operand(below_), Operand(choice.y), Operand(nested_->y), Operand(nested_->z),
                          choice.count - base, out, to, len);
            return;
        }
#endif
        choice.test->chooseBy(Operand(choice.tx), Operand(choice.ty), Operand(choice.y), Operand(choice.z),
                              choice.count - base, out, to, len);
    }

    // The steps before the last into their buffers.
    void RunSteps(int32_t base)
    {
        for (size_t k = 0; k < inBuffers_; ++k) {
            const Step& step = steps_[k];
            if (borrowed_[size_t(step.out)] || step.fused)
                continue;
            if (step.test)
                step.test->chooseBy(Operand(step.tx), Operand(step.ty), Operand(step.y), Operand(step.z),
                                    step.count - base, Buffer(step.out), nullptr, 0);
            else if (step.z >= 0)
                ChooseBlock(Operand(step.x), Operand(step.y), Operand(step.z), step.count - base, Buffer(step.out));
            else
                step.rule->block(Operand(step.x), Operand(step.y), Buffer(step.out));
        }
    }

    // A number (slot -1) or a series of count elements held in a slot; carry is the flag the
    // node's own frame would have passed on.
    struct Planned {
        double number;
        int slot;
        int32_t count;
        uint32_t carry;
    };
    struct Leaf {
        const DoubleValue* series;
        int32_t count;
        int slot;
        bool owned;
        std::unique_ptr<SeriesStream> stream; // the series a block at a time, in place of series
        const double* plain = nullptr;        // series' values as 8-byte doubles (a price field's)
    };
    struct Constant {
        int slot;
        double value;
    };
    struct Step {
        const ElementRule* rule;
        int x, y, out;
        int z = -1;        // IF's second choice; x is then its condition
        int32_t count = 0; // IF's bars
        const nodElement* node = nullptr; // what the step computes, where planned outside IF
        // IF whose condition is a comparison computed in its own step (test, of tx and ty); the
        // comparison's step is then fused and computes nothing.
        const ElementRule* test = nullptr;
        int tx = -1, ty = -1;
        bool fused = false;
    };
    // A line read as its price field shifted (ShiftedLine).
    struct ShiftedRead {
        const CExpValue* line;
        Planned planned;
    };
    // An operator's step planned outside IF, for its copies.
    struct Repeat {
        const nodElement* node;
        Planned planned;
    };
    // A repeatable call planned so far; quiet when planned inside IF, where no error is reported.
    struct Call {
        const nodElement* node;
        Planned planned;
        bool quiet;
    };

    Planned PlannedOf(nodElement* node)
    {
        const ElementRule* rule = ElementRuleOf(node);
        // A call is computed by its function while only one bar or the definitions are.
        if (rule && node->code == kNodeCall && (root_->flags & (kFrameDefinePass | kFrameOneBar)))
            rule = nullptr;
        if (rule == &kChooseRule)
            return Choose(node);
        if (rule)
            return Combine(node, rule);
        if (Planned shifted{}; ShiftedLine(node, shifted))
            return shifted;
        // A repeatable call met again in the chain reads the series its first copy gave, and one
        // the chain of the line this one is computed beside has whole reads that line's. A copy
        // inside IF, where errors go unreported, stands only for other copies inside IF.
        const bool repeatable = IsRepeatableCall(node);
        if (repeatable) {
            for (const Call& call : calls_)
                if ((quiet_ || !call.quiet) && SameValues(call.node, e_, node, e_))
                    return call.planned;
            int32_t count = 0;
            uint32_t carry = 0;
            if (const DoubleValue* series = donor_ ? donor_->WholeCall(node, e_, count, carry) : nullptr) {
                const Planned planned{kSeriesMarker, slots_++, count, carry};
                leaves_.push_back({series, count, planned.slot, false, nullptr});
                calls_.push_back({node, planned, quiet_});
                return planned;
            }
        }
        const int errors = repeatable ? GetErrorCount() : 0;
        const Planned planned = Streamed(node);
        // Only a series given without an error report stands for the copies.
        if (repeatable && planned.slot >= 0 && (quiet_ || GetErrorCount() == errors))
            calls_.push_back({node, planned, quiet_});
        return planned;
    }

    Planned Combine(nodElement* node, const ElementRule* rule)
    {
        // An operator over the same operands met again outside IF reads the step of its first
        // copy: (C-O)/(H-L)+(C-O) computes C-O once.
        const bool operation = !quiet_ && node->code != kNodeCall;
        if (operation)
            for (const Repeat& seen : repeats_)
                if (SameValues(seen.node, e_, node, e_))
                    return seen.planned;
        const int errors = operation ? GetErrorCount() : 0;
        nodElement* left = nullptr;
        nodElement* right = nullptr;
        OperandsOf(node, rule, left, right);
        Planned a = PlannedOf(left);
        Planned b = rule->unary ? a : PlannedOf(right);
        if (node->code == kNodeCall) {
            // The function takes the marker of a result without a series as the number it is.
            for (Planned* operand : {&a, &b})
                if (operand->slot >= 0 && operand->count == 0)
                    *operand = {kSeriesMarker, -1, 0, operand->carry};
        }
        if (a.slot < 0 && b.slot < 0)
            return {rule->numbers(a.number, b.number, quiet_ ? &silent_ : root_), -1, 0, 0};
        const uint32_t carry = a.carry | b.carry;
        const int32_t n = a.slot >= 0 && b.slot >= 0 ? std::max(a.count, b.count) : a.slot >= 0 ? a.count : b.count;
        if (n < 1)
            return {kNoValue, -1, 0, carry};
        const int x = SlotOf(a), y = rule->unary ? x : SlotOf(b);
        const int out = slots_++;
        steps_.push_back({rule, x, y, out});
        steps_.back().node = quiet_ ? nullptr : node;
        const Planned planned{kSeriesMarker, out, n, carry};
        // Only a step planned without an error report stands for its copies, which then report
        // as the first did.
        if (operation && GetErrorCount() == errors)
            repeats_.push_back({node, planned});
        return planned;
    }

    // IF as the function computes it: each argument evaluated as in a frame of its own that reports
    // no error and passes no flag on (the first an element-wise tree of numbers alone, too), then
    // the choice bar by bar over the longest argument; a series marker without its series among
    // them leaves every bar without value.
    Planned Choose(nodElement* node)
    {
        FunctionParam* param = node->Param();
        const bool quiet = quiet_;
        quiet_ = true;
        const Planned c = PlannedOf(param->arguments.GetAt(0));
        const Planned a = PlannedOf(param->arguments.GetAt(1));
        const Planned b = PlannedOf(param->arguments.GetAt(2));
        quiet_ = quiet;
        const auto isSeries = [](const Planned& p) { return p.slot >= 0 && p.count > 0; };
        const auto number = [](const Planned& p) { return p.slot >= 0 ? kSeriesMarker : p.number; };
        if (!isSeries(c) && !isSeries(a) && !isSeries(b)) {
            const double chosen = Chooses(number(c)) ? number(a) : number(b);
            if (chosen != kSeriesMarker)
                return {chosen, -1, 0, 0};
            // The marker alone, as an argument without its series gives it.
            const int slot = slots_++;
            leaves_.push_back({nullptr, 0, slot, false, nullptr});
            return {kSeriesMarker, slot, 0, 0};
        }
        const int32_t n = std::max({c.count, a.count, b.count});
        const auto bare = [&](const Planned& p) { return p.slot < 0 ? p.number == kSeriesMarker : p.count == 0; };
        if (bare(c) || bare(a) || bare(b))
            return {kSeriesMarker, SlotOf({kNoValue, -1, 0, 0}), n, 0};
        const int x = SlotOf(c), y = SlotOf(a), z = SlotOf(b);
        const int out = slots_++;
        steps_.push_back({&kChooseRule, x, y, out, z, n});
        return {kSeriesMarker, out, n, 0};
    }

    // An operand that is not element-wise, in a child frame of the root as the node's own
    // evaluation would make (inside IF: as IF's arguments are); a series it produced is kept
    // until the chain is done.
    Planned Evaluated(nodElement* node)
    {
        Frame frame(root_);
        frame.flags = quiet_ ? 0 : root_->flags & (kFrameReportErrors | kFrameDefinePass | kFrameOneBar);
        frame.barIndex = quiet_ ? 0 : root_->barIndex;
        const double value = e_->Evaluate(node, &frame);
        Planned result{value, -1, 0, frame.flags & kFrameCarry};
        if (value != kSeriesMarker)
            return result;
        bool borrowed = false;
        int32_t count = 0;
        const double* plain = frame.PlainValues();
        const DoubleValue* series = frame.TakeSeries(count, borrowed);
        result.slot = slots_++;
        result.count = series ? count : 0;
        leaves_.push_back({series, result.count, result.slot, series && !borrowed, nullptr, plain});
        return result;
    }

    // The name of an own line whose cache still holds the price field shifted that it was computed
    // as (FieldShift) reads the field shifted a block at a time, in place, as the line's REF would
    // in the chain: the same values without a pass over the line's series. Met again in the chain
    // it reads the same leaf. Like the name's own read it reports nothing and carries no flag.
    bool ShiftedLine(const nodElement* node, Planned& planned)
    {
        const CExpression* lines = e_->GetParent() ? e_->GetParent() : e_;
        if (!lines->HasShiftedLines() || !node || node->code != kNodeName || !node->HasName() ||
            (node->flags & kNodeStringLiteral) || !root_->dataSource || (root_->flags & (kFrameDefinePass | kFrameOneBar)))
            return false;
        int kind = kNameNowhere;
        CValue* value = e_->ResolveName(*node->name, kind, -1);
        if (kind != kNameOwn || !value || !value->HasFlags(kValueFormula) || value->HasFlags(kValueCombinedCondition))
            return false;
        auto* line = static_cast<CExpValue*>(value);
        for (const ShiftedRead& read : shiftedReads_) {
            if (read.line == line) {
                planned = read.planned;
                return true;
            }
        }
        const SeriesCache& cache = line->GetSeriesCache();
        const FieldShift& shift = cache.shift;
        if (!shift.series || shift.series != cache.series || shift.count != cache.count || cache.firstBar != 0 ||
            shift.source != root_->dataSource || root_->dataSource->LoadNumber() != shift.load)
            return false;
        CExpression* formula = line->Formula();
        nodElement* root = formula ? formula->GetTree() : nullptr;
        FunctionParam* param = IsFieldShift(root) ? root->Param() : nullptr;
        const StreamImpl open = param ? param->function->GetStream() : nullptr;
        if (!open)
            return false;
        Frame frame(root_);
        DoubleValue result;
        int resultKind = -1;
        int32_t count = 0;
        std::unique_ptr<SeriesStream> stream = open(&result, formula, param, &frame, &resultKind, count);
        result.ReleaseData();
        if (!stream || count != cache.count)
            return false;
        planned = {kSeriesMarker, slots_++, count, 0};
        leaves_.push_back({nullptr, count, planned.slot, false, std::move(stream)});
        shiftedReads_.push_back({line, planned});
        return true;
    }

    // A call of a function with a stream form is read a block at a time; everything else, and
    // every call while only one bar or the definitions are computed, is evaluated whole.
    Planned Streamed(nodElement* node)
    {
        FunctionParam* param = node ? node->Param() : nullptr;
        CFunExpresion* function = param ? param->function : nullptr;
        const StreamImpl open = function ? function->GetStream() : nullptr;
        if (!open || (root_->flags & (kFrameDefinePass | kFrameOneBar)))
            return Evaluated(node);
        Frame frame(root_);
        frame.flags = quiet_ ? 0 : root_->flags & kFrameReportErrors;
        frame.barIndex = quiet_ ? 0 : root_->barIndex;
        DoubleValue result;
        int kind = -1;
        int32_t count = 0;
        std::unique_ptr<SeriesStream> stream = open(&result, e_, param, &frame, &kind, count);
        Planned planned{kind < 0 ? result.value : kNoValue, -1, 0, frame.flags & kFrameCarry};
        result.ReleaseData();
        if (!stream)
            return planned;
        planned.number = kSeriesMarker;
        planned.slot = slots_++;
        planned.count = count;
        leaves_.push_back({nullptr, count, planned.slot, false, std::move(stream)});
        return planned;
    }

    int SlotOf(const Planned& operand)
    {
        if (operand.slot >= 0)
            return operand.slot;
        constants_.push_back({slots_, operand.number});
        return slots_++;
    }

    const Leaf* LeafIn(int slot) const
    {
        for (const Leaf& leaf : leaves_)
            if (leaf.slot == slot)
                return &leaf;
        return nullptr;
    }
    double ConstantIn(int slot) const
    {
        for (const Constant& c : constants_)
            if (c.slot == slot)
                return c.value;
        return kNoValue;
    }

    // A chain of one node reads its operands' records and writes the result's in one loop; the
    // elements past the shorter series have no value.
    void ExecuteOne(const Step& step, DoubleValue* out, int32_t count)
    {
        const Leaf* x = LeafIn(step.x);
        const Leaf* y = step.rule->unary ? nullptr : LeafIn(step.y);
        int32_t both = count;
        for (const Leaf* leaf : {x, y})
            if (leaf)
                both = std::min(both, leaf->series ? leaf->count : 0);
        if (both > 0 && !PlainLoop(step, x ? x->plain : nullptr, y ? y->plain : nullptr, out, both))
            step.rule->direct(x ? x->series : nullptr, x ? 0.0 : ConstantIn(step.x), y ? y->series : nullptr,
                              y ? 0.0 : ConstantIn(step.y), out, both);
        for (int32_t i = both; i < count; ++i) {
            out[i].value = kNoValue;
            out[i].handle = 0;
        }
    }

    // A chain of one node over 8-byte doubles (xs and ys where the step's operands are series,
    // null for a constant) in one loop into n records; false, nothing written, where a series
    // operand has no such doubles.
    bool PlainLoop(const Step& step, const double* xs, const double* ys, DoubleValue* out, int32_t n) const
    {
        const bool unary = step.rule->unary;
        const Leaf* x = LeafIn(step.x);
        const Leaf* y = unary ? nullptr : LeafIn(step.y);
        if ((x && !xs) || (y && !ys) || (!x && (unary || !y)))
            return false;
        const double cx = ConstantIn(step.x), cy = unary ? cx : ConstantIn(step.y);
        const BlockOperand a{x ? xs : &cx, nullptr, !x};
        const BlockOperand b = unary ? a : BlockOperand{y ? ys : &cy, nullptr, !y};
        step.rule->blockRecords(a, b, out, n);
        return true;
    }

    // The lead of two streams joined above whose sum or difference the step is, or null: the
    // lead's loop combines their bars as it computes them and writes the result's records, with
    // no pass over their buffers.
    SeriesStream* JoinedLead(const Step& step, int32_t count, JoinedKind& kind) const
    {
        JoinedKind joined = JoinedKind::Sum;
        if (!JoinedKindOf(step.rule, joined))
            return nullptr;
        const Leaf* x = LeafIn(step.x);
        const Leaf* y = LeafIn(step.y);
        if (!x || !y || !x->stream || !y->stream || x->count != count || y->count != count)
            return nullptr;
        // The left operand comes first in the leaves, so it leads.
        if (!x->stream->Leads(*y->stream))
            return nullptr;
        kind = joined;
        return x->stream.get();
    }

    void Execute(int resultSlot, DoubleValue* out, int32_t count)
    {
        const bool streams =
            std::any_of(leaves_.begin(), leaves_.end(), [](const Leaf& leaf) { return leaf.stream != nullptr; });
        if (steps_.size() == 1 && !streams && steps_.front().z < 0 && steps_.front().out == resultSlot) {
            ExecuteOne(steps_.front(), out, count);
            return;
        }
        Begin(resultSlot, out, count);
        for (int32_t base = 0; base < count; base += kBlock) {
            if (RestInPlace(base))
                return;
            Block(base, int(std::min<int32_t>(kBlock, count - base)));
        }
    }

    // A chain of one node whose operands are, from bar base to the end, records read in place
    // (series, and at most one stream of a series shifted by a number of bars) writes the rest of
    // the result in one loop, as ExecuteOne does, without a pass per block.
    bool RestInPlace(int32_t base)
    {
        if (steps_.size() != 1 || last_ != &steps_.front() || joined_ || alone_)
            return false;
        Leaf* streamed = nullptr;
        for (Leaf& leaf : leaves_) {
            if (leaf.count < count_ || (!leaf.stream && !leaf.series) || (leaf.stream && streamed))
                return false;
            if (leaf.stream)
                streamed = &leaf;
        }
        const Step& step = *last_;
        const Leaf* x = LeafIn(step.x);
        const Leaf* y = step.rule->unary ? nullptr : LeafIn(step.y);
        if (!x && !y)
            return false;
        const int32_t rest = count_ - base;
        // Over price fields' 8-byte doubles where every series operand has them.
        if ((!x || x->stream || x->plain) && (!y || y->stream || y->plain)) {
            const double* shiftedPlain = streamed ? streamed->stream->NextPlainInPlace(int(rest)) : nullptr;
            if (!streamed || shiftedPlain) {
                const auto plain = [&](const Leaf* leaf) -> const double* {
                    if (!leaf)
                        return nullptr;
                    return leaf->stream ? shiftedPlain : leaf->plain + base;
                };
                if (PlainLoop(step, plain(x), plain(y), out_ + base, rest))
                    return true;
            }
        }
        const DoubleValue* shifted = nullptr;
        if (streamed && !(shifted = streamed->stream->NextInPlace(int(rest))))
            return false;
        const auto records = [&](const Leaf* leaf) { return leaf->stream ? shifted : leaf->series + base; };
        step.rule->direct(x ? records(x) : nullptr, x ? 0.0 : ConstantIn(step.x), y ? records(y) : nullptr,
                          y ? 0.0 : ConstantIn(step.y), out_ + base, rest);
        return true;
    }

    // The block loop's set-up: joined streams, the buffers and the constants.
    void Begin(int resultSlot, DoubleValue* out, int32_t count)
    {
        // Streams of the same kind over the same series run side by side; the first in the
        // leaves' order leads, so it is read first in every block.
        for (size_t i = 0; i < leaves_.size(); ++i)
            for (size_t j = i + 1; leaves_[i].stream && j < leaves_.size(); ++j)
                if (leaves_[j].stream && leaves_[j].count == leaves_[i].count &&
                    leaves_[i].stream->Join(*leaves_[j].stream))
                    break;
        out_ = out;
        count_ = count;
        resultSlot_ = resultSlot;
        joined_ = steps_.size() == 1 ? JoinedLead(steps_.front(), count, joinedKind_) : nullptr;
        if (joined_)
            return;
        // A stream that is the whole result may write its records itself.
        if (steps_.empty() && leaves_.size() == 1 && leaves_[0].stream && leaves_[0].slot == resultSlot &&
            leaves_[0].count == count)
            alone_ = leaves_[0].stream.get();
        buffers_.assign(size_t(slots_) * kBlock, 0.0);
        inPlace_.assign(size_t(slots_), nullptr);
        plainAt_.assign(size_t(slots_), nullptr);
        borrowed_.assign(size_t(slots_), nullptr);
        constant_.assign(size_t(slots_), 0);
        for (const Constant& c : constants_) {
            std::fill_n(Buffer(c.slot), kBlock, c.value);
            constant_[size_t(c.slot)] = 1;
        }
        result_ = Buffer(resultSlot);
        last_ = !steps_.empty() && steps_.back().out == resultSlot && steps_.back().z < 0 ? &steps_.back() : nullptr;
        inBuffers_ = last_ ? steps_.size() - 1 : steps_.size();
        FuseConditions();
    }

    // An IF whose condition is a comparison that nothing else reads computes the comparison
    // itself, with no pass over the comparison's buffer.
    void FuseConditions()
    {
        lastChoice_ = nullptr;
        nested_ = nullptr;
        for (Step& step : steps_) {
            step.test = nullptr;
            step.tx = step.ty = -1;
            step.fused = false;
        }
        if (!HasWideLanes())
            return;
        const auto reads = [&](int slot) {
            int n = 0;
            for (const Step& step : steps_)
                n += (step.x == slot) + (!step.rule->unary && step.y == slot) + (step.z == slot) +
                     (step.tx == slot) + (step.ty == slot);
            return n;
        };
        for (size_t k = 0; k < inBuffers_; ++k) {
            Step& choose = steps_[k];
            if (choose.z < 0)
                continue;
            for (size_t r = 0; r < k; ++r) {
                Step& test = steps_[r];
                if (test.out != choose.x || test.z >= 0 || test.fused || test.node || !test.rule->chooseBy ||
                    test.out == resultSlot_ || reads(test.out) != 1)
                    continue;
                choose.test = test.rule;
                choose.tx = test.x;
                choose.ty = test.y;
                test.fused = true;
                break;
            }
        }
        // Such an IF that gives the result writes the result's records itself.
        if (!last_ && !steps_.empty() && steps_.back().test && steps_.back().out == resultSlot_) {
            lastChoice_ = &steps_.back();
            inBuffers_ = steps_.size() - 1;
        }
#if ORVEX_WIDE_LANES
        // Its second choice an IF of its own bars over the other order of the same two operands
        // (the sign of a change: OBV's), both choices are made in its loop.
        if (!lastChoice_)
            return;
        const ElementRule* greater = &kBinaryRule<LaneRelation<GreaterOp>>;
        const ElementRule* less = &kBinaryRule<LaneRelation<LessOp>>;
        if (lastChoice_->test != greater && lastChoice_->test != less)
            return;
        // The operand that must be the greater for the first choice, and the other.
        const bool greaterFirst = lastChoice_->test == greater;
        const int above = greaterFirst ? lastChoice_->tx : lastChoice_->ty;
        const int below = greaterFirst ? lastChoice_->ty : lastChoice_->tx;
        for (size_t k = 0; k < inBuffers_; ++k) {
            Step& inner = steps_[k];
            if (inner.out != lastChoice_->z || !inner.test || inner.fused || inner.count != lastChoice_->count ||
                reads(inner.out) != 1)
                continue;
            const bool lessStraight =
                inner.test == less && SameOperand(inner.tx, above) && SameOperand(inner.ty, below);
            const bool greaterCrossed =
                inner.test == greater && SameOperand(inner.tx, below) && SameOperand(inner.ty, above);
            if (!lessStraight && !greaterCrossed)
                continue;
            inner.fused = true;
            nested_ = &inner;
            above_ = above;
            below_ = below;
            break;
        }
#endif
    }

    // Slots that hold the same values in every block: one slot, or two leaves of the same
    // series read whole.
    bool SameOperand(int a, int b) const
    {
        if (a == b)
            return true;
        const Leaf* x = LeafIn(a);
        const Leaf* y = LeafIn(b);
        return x && y && !x->stream && !y->stream && x->series && x->series == y->series && x->count == y->count;
    }

    double* Buffer(int slot) { return buffers_.data() + size_t(slot) * kBlock; }
    // Frames in which one node gives the same series.
    static bool SameFrames(const Frame& a, const Frame& b)
    {
        const uint32_t kinds = kFrameDefinePass | kFrameOneBar;
        return (a.flags & kinds) == (b.flags & kinds) && a.barIndex == b.barIndex && a.dataSource == b.dataSource &&
               a.owner == b.owner;
    }
    BlockOperand Operand(int slot)
    {
        const double* borrowed = borrowed_[size_t(slot)];
        const double* plain = plainAt_[size_t(slot)];
        return BlockOperand{borrowed ? borrowed : plain ? plain : Buffer(slot), inPlace_[size_t(slot)],
                            constant_[size_t(slot)] != 0};
    }

    Frame* root_;
    CExpression* e_;
    std::vector<Leaf> leaves_;
    std::vector<Constant> constants_;
    std::vector<Step> steps_;
    std::vector<Call> calls_;                                   // the repeatable calls planned so far
    std::vector<Repeat> repeats_;                               // the operators' steps planned so far
    std::vector<ShiftedRead> shiftedReads_;
    const ElementChain* donor_ = nullptr;                       // whose whole calls are read
    int slots_ = 0;
    bool quiet_ = false; // planning IF's arguments
    Frame silent_{0u};   // where the numbers inside IF report (nothing)
    // The block loop's state.
    std::vector<double> buffers_;
    std::vector<const DoubleValue*> inPlace_;
    std::vector<const double*> plainAt_; // a leaf's block read in place from its 8-byte doubles
    std::vector<const double*> borrowed_; // the slot's values are another chain's, computed there
    std::vector<char> constant_; // the slot holds one number throughout
    const double* result_ = nullptr;
    DoubleValue* out_ = nullptr;
    const Step* last_ = nullptr;
    const Step* lastChoice_ = nullptr; // the result's IF over a comparison, where not last_
    const Step* nested_ = nullptr;     // the IF lastChoice_ chooses in its own loop, or null
    int above_ = -1, below_ = -1;      // nested_'s operands: the first choice where above > below
    size_t inBuffers_ = 0;
    int resultSlot_ = -1;
    SeriesStream* joined_ = nullptr; // leads the two streams the only step combines
    JoinedKind joinedKind_ = JoinedKind::Sum;
    SeriesStream* alone_ = nullptr; // the stream that is the whole result
    int32_t count_ = 0;
};

double ElementWise(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    return ElementChain(frame, e).Run(node, ElementRuleOf(node));
}

// An element-wise tree as a function's argument, its records a block at a time.
class ChainStream final : public SeriesStream {
public:
    ChainStream(Frame* root, CExpression* e) : chain(root, e) {}
    void Next(double* out, int len) override
    {
        if (const double* values = NextValues(len)) {
            std::copy_n(values, len, out);
            return;
        }
        std::array<DoubleValue, kBlock> records;
        NextRecords(records.data(), len);
        for (int k = 0; k < len; ++k)
            out[k] = records[size_t(k)].value;
    }
    bool NextRecords(DoubleValue* out, int len) override
    {
        chain.BlockTo(done_, len, out);
        done_ += len;
        return true;
    }
    const double* NextValues(int len) override
    {
        const double* values = chain.BlockValues(done_, len);
        if (values)
            done_ += len;
        return values;
    }
    ElementChain chain;

private:
    int32_t done_ = 0;
};

bool IsOutputLine(const CValue* value)
{
    return value && value->HasFlags(kValueFormula) && value->HasFlags(kValueOutputLine) &&
           !value->HasFlags(kValueCombinedCondition);
}

// A name that stands for one of the lines in earlier, as it is (with a series); its series goes
// into reads.
// What a name node stands for and its kind (kNameNowhere for any other node).
CValue* NamedValue(const nodElement* node, CExpression* e, int& kind)
{
    kind = kNameNowhere;
    if (!node || node->code != kNodeName || !node->HasName() || (node->flags & kNodeStringLiteral))
        return nullptr;
    return e->ResolveName(*node->name, kind, -1);
}

bool NamesEarlierLine(const nodElement* node, CExpression* e, const std::vector<const CValue*>& earlier,
                      std::vector<SeriesAhead::Read>& reads)
{
    int kind = kNameNowhere;
    CValue* value = NamedValue(node, e, kind);
    if (kind != kNameOwn || std::find(earlier.begin(), earlier.end(), value) == earlier.end())
        return false;
    const SeriesCache& cache = static_cast<CExpValue*>(value)->GetSeriesCache();
    // Values nothing names can't be told from others later.
    if (!cache.IsValid() || !cache.content)
        return false;
    reads.push_back({&cache, cache.content, cache.count});
    return true;
}

// A number, or a parameter of the formula (the same number throughout a calculation).
bool IsNumber(const nodElement* node, CExpression* e)
{
    if (node && node->code == kNodeConst)
        return true;
    int kind = kNameNowhere;
    NamedValue(node, e, kind);
    return kind == kNameParam;
}

// Whether a node reads nothing but numbers, the lines in earlier and the calls the head line's
// chain computed whole, each bar only at its own bar: element-wise nodes over them, and
// recursive averages of one of them by numbers. Such a
// node computed a block at a time reads only what the earlier lines have written by then.
bool ReadsEarlierLines(const nodElement* node, CExpression* e, const std::vector<const CValue*>& earlier,
                       const ElementChain& head, std::vector<SeriesAhead::Read>& reads)
{
    if (!node)
        return false;
    if (const ElementRule* rule = ElementRuleOf(node)) {
        if (rule == &kChooseRule)
            return false;
        nodElement* a = nullptr;
        nodElement* b = nullptr;
        OperandsOf(node, rule, a, b);
        return ReadsEarlierLines(a, e, earlier, head, reads) &&
               (rule->unary || ReadsEarlierLines(b, e, earlier, head, reads));
    }
    if (IsNumber(node, e))
        return true;
    // A call the head line's chain has computed whole, which it then reads.
    int32_t count = 0;
    uint32_t carry = 0;
    if (IsRepeatableCall(node) && head.WholeCall(node, e, count, carry))
        return true;
    if (node->code == kNodeName)
        return NamesEarlierLine(node, e, earlier, reads);
    FunctionParam* param = node->Param();
    if (!param || !param->function || !param->function->GetStream() || Marked(opensWhole, param->function) ||
        param->arguments.Count() < 1 ||
        !NamesEarlierLine(param->arguments.GetAt(0), e, earlier, reads))
        return false;
    for (int k = 1; k < param->arguments.Count(); ++k)
        if (!IsNumber(param->arguments.GetAt(k), e))
            return false;
    return true;
}

// The output lines that follow a line in its formula, each planned to be written a block at a
// time beside it, as far as they read only earlier lines (ReadsEarlierLines) and are as long.
// While they are computed, each line's cache holds the series being written, so the lines after
// it read it; then every cache is put back and each line's series is left in it as computed
// ahead, for the host's call of that line to take.
class LinesAhead {
public:
    LinesAhead(CExpression* e, Frame* head, const ElementChain& headChain, int32_t count, uint64_t content)
    {
        CExpression* parent = e->GetParent();
        CMapVariabile* map = parent ? parent->GetVariables() : nullptr;
        // Loops compute their statements again and again: they are left alone.
        if (!map || parent->GetOrderedOutputs() || !head->dataSource || !head->series)
            return;
        std::vector<const CValue*> earlier;
        int at = 0;
        for (; at < map->GetOrderCount(); ++at) {
            CValue* value = map->GetAt(at);
            earlier.push_back(value);
            if (IsOutputLine(value) && static_cast<CExpValue*>(value)->Formula() == e)
                break;
        }
        if (at == map->GetOrderCount())
            return;
        Lend(static_cast<CExpValue*>(map->GetAt(at)), head->series, count, content);
        for (int k = at + 1; k < map->GetOrderCount(); ++k) {
            CValue* value = map->GetAt(k);
            if (!IsOutputLine(value))
                break;
            auto* line = static_cast<CExpValue*>(value);
            CExpression* formula = line->GetValidExpression();
            nodElement* root = formula ? formula->GetTree() : nullptr;
            std::vector<SeriesAhead::Read> reads;
            // A line that is a bare name or number is no computation of its own.
            if (!root || root->code == kNodeName || root->code == kNodeConst ||
                !ReadsEarlierLines(root, formula, earlier, headChain, reads))
                break;
            auto frame = std::make_unique<Frame>(0u);
            frame->dataSource = head->dataSource;
            frame->owner = head->owner;
            auto chain = std::make_unique<ElementChain>(frame.get(), formula);
            chain->ReadCallsOf(&headChain);
            int32_t n = 0;
            uint32_t carry = 0;
            if (chain->Plan(root, n, carry) != kSeriesMarker || carry || n != count ||
                !frame->AllocSeriesToOverwrite(n))
                break;
            const uint64_t own = NewSeriesContent();
            Lend(line, frame->series, n, own);
            ahead_.push_back({line, std::move(frame), std::move(chain), std::move(reads), own});
            earlier.push_back(value);
        }
    }
    LinesAhead(const LinesAhead&) = delete;
    LinesAhead& operator=(const LinesAhead&) = delete;
    ~LinesAhead() { PutBack(); }

    bool Empty() const { return ahead_.empty(); }
    void Begin(int32_t count)
    {
        for (Ahead& line : ahead_)
            line.chain->Begin(line.frame->series, count);
    }
    void Block(int32_t base, int len, size_t from = 0)
    {
        for (size_t k = from; k < ahead_.size(); ++k)
            ahead_[k].chain->Block(base, len);
    }
    // After Begin, where every block of head and of each line runs in order (Block from 0): a
    // line's steps that head or a line before it computes too are read from there (BOLL's
    // 2*STD of its upper and lower band).
    void ReadStepsOf(ElementChain& head)
    {
        for (size_t k = 0; k < ahead_.size(); ++k) {
            ahead_[k].chain->ReadStepsOf(head);
            for (size_t d = 0; d < k; ++d)
                ahead_[k].chain->ReadStepsOf(*ahead_[d].chain);
        }
    }
    // After Begin: whether the second line is a FollowedLine of the series h and f.
    bool SecondAsFollowedLine(const DoubleValue* h, const DoubleValue* f, FollowedLine& line) const
    {
        return ahead_.size() > 1 && ahead_[1].chain->AsFollowedLine(h, f, line);
    }
    // After Begin: the first line's stream when it is the whole line, and where its records go.
    SeriesStream* FirstAlone(DoubleValue*& out) const
    {
        out = nullptr;
        return ahead_.empty() ? nullptr : ahead_.front().chain->Alone(out);
    }
    // Every line's series computed: the caches are put back and each holds its line's series ahead,
    // for the calculation that comes right after the one of the line before it.
    void Finish()
    {
        PutBack();
        uint64_t calculation = LineCalculations();
        for (Ahead& line : ahead_) {
            auto ahead = std::make_unique<SeriesAhead>();
            ahead->calculation = ++calculation;
            ahead->content = line.content;
            ahead->source = line.frame->dataSource;
            ahead->owner = line.frame->owner;
            ahead->reads = std::move(line.reads);
            ahead->frame = std::move(line.frame);
            line.value->GetSeriesCache().ahead = std::move(ahead);
        }
    }

private:
    struct Lent {
        SeriesCache* cache;
        DoubleValue* series;
        int32_t firstBar, count;
        uint64_t content;
    };
    struct Ahead {
        CExpValue* value;
        std::unique_ptr<Frame> frame;
        std::unique_ptr<ElementChain> chain;
        std::vector<SeriesAhead::Read> reads;
        uint64_t content;
    };

    void Lend(CExpValue* line, DoubleValue* series, int32_t count, uint64_t content)
    {
        SeriesCache& cache = line->GetSeriesCache();
        lent_.push_back({&cache, cache.series, cache.firstBar, cache.count, cache.content});
        cache.series = series;
        cache.firstBar = 0;
        cache.count = count;
        cache.content = content;
    }
    void PutBack()
    {
        for (const Lent& lent : lent_) {
            lent.cache->series = lent.series;
            lent.cache->firstBar = lent.firstBar;
            lent.cache->count = lent.count;
            lent.cache->content = lent.content;
        }
        lent_.clear();
    }

    std::vector<Lent> lent_;
    std::vector<Ahead> ahead_;
};

double Constant(nodElement* node, Frame*, CExpression*, double*, double*, Frame*, Frame*) { return node->number; }

double Sequence(nodElement*, Frame*, CExpression*, double*, double*, Frame*, Frame*) { return 0.0; }

double BadOperator(nodElement*, Frame* frame, CExpression*, double*, double*, Frame*, Frame*)
{
    ReportError(frame, kErrOperator);
    return 0.0;
}

// Copies each right operand of the comma chain into a drawing attribute of the line, source order.
void AttachAttributes(CExpression* e, CExpValue* line, nodElement* current)
{
    nodElement* tree = nullptr;
    if (line->HasFlags(kValueUnnamedLine)) {
        CExpression* own = line->Formula();
        tree = own ? own->GetTree() : nullptr;
    } else {
        tree = current;
    }
    for (nodElement* node = tree; node && node->code == kNodeList; node = node->left) {
        nodElement* copy = CopyTree(node->right);
        if (!copy) {
            AddCompileError(new nodErrorInfo(kErrCopyFailed, -1, -1, {}, {}));
            return;
        }
        auto sub = std::make_unique<CExpression>();
        sub->SetParent(line->Formula() ? line->Formula() : e);
        sub->SetDataSourceLink(e->GetDataSourceLink());
        sub->AdoptTree(copy);
        auto value = std::make_unique<CExpValue>();
        value->SetFormula(sub.release());
        line->AddAttribute(value.release());
    }
}

double Comma(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    CMapVariabile* variables = e->GetVariables();
    if (variables && variables->GetOrderCount() > 0) {
        // Only the parser's define pass attaches: a calculation must not add them again.
        CValue* last = variables->GetAt(variables->GetOrderCount() - 1);
        if ((frame->flags & kFrameDefinePass) && last && last->HasFlags(kValueFormula))
            AttachAttributes(e, static_cast<CExpValue*>(last), node);
        return kNoValue;
    }
    *l = e->Evaluate(node->left, lf);
    *r = e->Evaluate(node->right, rf);
    const Operand a = Take(*l, lf), b = Take(*r, rf);
    if (!a.IsSeries() && !b.IsSeries())
        return Valid(a.number) ? a.number : b.number;
    const Operand& from = a.IsSeries() ? a : b;
    const Frame* fromFrame = a.IsSeries() ? lf : rf;
    frame->flags |= fromFrame->flags & kFrameCarry;
    if (from.count < 1 || !frame->AllocSeries(from.count))
        return kNoValue;
    for (int32_t i = 0; i < from.count; ++i)
        frame->series[i] = from.series[i];
    return kSeriesMarker;
}

double CallFunction(nodElement* node, Frame* frame, CExpression* e)
{
    FunctionParam* param = node->Param();
    CFunExpresion* function = param ? param->function : nullptr;
    if (!function) {
        AddCompileError(new nodErrorInfo(kErrNoFunction, -1, -1, node->HasName() ? *node->name : std::string(), {}));
        return kNoValue;
    }
    double out = kNoValue;
    const int kind = function->Call(e, param, frame, out);
    return kind < 0 ? out : kNoValue;
}

// A definition outside the parser's define pass computes its right side.
double Definition(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    return e->Evaluate(node->right, frame);
}

double FunctionCall(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    return CallFunction(node, frame, e);
}

double OtherDataCall(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    nodElement* call = node->right;
    if (!call)
        return kNoValue;
    DataSourceHolder* holder = node->Holder();
    CKtDataSource* source = holder ? holder->source.get() : nullptr;
    CKtDataSource* saved = frame->dataSource;
    if (source) {
        CKtDataSource* own = saved ? saved : e->GetDataSource() ? e->GetDataSource() : GetDefaultDataSource();
        source->SetReferenceSource(own);
        source->LoadAlignedBars({});
        frame->dataSource = nullptr;
    }
    e->SetCallDataSource(source);
    const double value = call->code == kNodeCall ? CallFunction(call, frame, e) : e->Evaluate(call, frame);
    e->SetCallDataSource(nullptr);
    frame->dataSource = saved;
    return value;
}

double FormulaLine(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    FormulaReference* reference = node->Reference();
    CExpValue* value = reference ? reference->value : nullptr;
    CExpression* formula = value ? value->GetExpression() : nullptr;
    CMapVariabile* variables = formula ? formula->GetVariables() : nullptr;
    CValue* target = nullptr;
    if (variables && variables->GetOrderCount() > 0) {
        if (reference->lineName.empty())
            target = variables->GetAt(variables->GetOrderCount() - 1);
        else
            variables->Lookup(reference->lineName, target);
    }
    if (!target) {
        AddCompileError(new nodErrorInfo(kErrReference, -1, -1, node->HasName() ? *node->name : std::string(), {}));
        return kNoValue;
    }
    CKtDataSource* source = frame->dataSource ? frame->dataSource
                            : e->GetDataSource() ? e->GetDataSource() : GetDefaultDataSource();
    std::vector<std::unique_ptr<CLineProperty>> lines;
    std::vector<CExpValue*> computed;
    double scalar = kNoValue;
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        CValue* line = variables->GetAt(i);
        if (!line)
            continue;
        auto record = std::make_unique<CLineProperty>();
        record->lineFlags = frame->flags;
        record->dataSource = source;
        record->owner = frame->owner;
        const bool isTarget = line == target;
        line->CalcSeries(record.get(), 0, 0, isTarget ? frame : nullptr, nullptr);
        if (line->HasFlags(kValueFormula))
            computed.push_back(static_cast<CExpValue*>(line));
        lines.push_back(std::move(record));
        if (isTarget) {
            scalar = EngineScalar();
            break;
        }
    }
    // The lines go now: caches that point into them must not outlive them.
    for (CExpValue* line : computed)
        line->GetSeriesCache() = SeriesCache();
    // Lines after the target may have been computed ahead of calls that do not come.
    for (int i = 0; i < variables->GetOrderCount(); ++i)
        if (CValue* line = variables->GetAt(i); IsOutputLine(line))
            static_cast<CExpValue*>(line)->GetSeriesCache().ahead.reset();
    while (!lines.empty())
        lines.pop_back();
    // The series the target line left in the frame is the node's value.
    return frame->series ? kSeriesMarker : scalar;
}

using Table = std::array<EvalRoutine, kDispatchSize>;

Table BuildTable()
{
    Table t{};
    for (int code : {kNodeAdd, kNodeSub, kNodeMul, kNodeDiv, kNodePow, kNodeLess, kNodeGreater, kNodeEqual,
                     kNodeGreaterEqual, kNodeLessEqual, kNodeNotEqual, kNodeOr, kNodeAnd, kNodeNot, kNodeAbs,
                     kNodeSin, kNodeCos, kNodeExp, kNodeSqrt, kNodeLogx, kNodeTg, kNodeCtg, kNodeAsin, kNodeAcos,
                     kNodeAtg})
        t[code] = ElementWise;
    t[kNodeBadOperator] = BadOperator;
    t[kNodeConst] = Constant;
    t[kNodeSequence] = Sequence;
    t[kNodeList] = Comma;
    t[kNodeAssign] = Definition;
    t[kNodeDefineLine] = Definition;
    t[kNodeCall] = FunctionCall;
    t[kNodeReference] = FormulaLine;
    t[kNodeDataSource] = OtherDataCall;
    t[kNodeWhile] = EvaluateWhile;
    return t;
}

} // namespace

double EvaluateLineRoot(nodElement* root, ExpCalcContext* frame, CExpression* e, uint64_t* content)
{
    *content = 0;
    const ElementRule* rule = ElementRuleOf(root);
    if (!rule || !frame)
        return e->Evaluate(root, frame);
    // As Evaluate runs the chain, with the lines after it beside it.
    try {
        ElementChain chain(frame, e);
        int32_t count = 0;
        uint32_t carry = 0;
        const double value = chain.Plan(root, count, carry);
        frame->flags |= carry;
        if (value != kSeriesMarker)
            return value;
        if (!frame->AllocSeriesToOverwrite(count))
            return kNoValue;
        const uint64_t own = NewSeriesContent();
        LinesAhead ahead(e, frame, chain, count, own);
        if (ahead.Empty()) {
            chain.Execute(frame->series, count);
            return kSeriesMarker;
        }
        chain.Begin(frame->series, count);
        ahead.Begin(count);
        // A joined pair followed by a stream over it (MACD's DIF and DEA) runs as one loop.
        JoinedKind kind = JoinedKind::Sum;
        SeriesStream* lead = chain.Joined(kind);
        DoubleValue* followerOut = nullptr;
        SeriesStream* follower = lead ? ahead.FirstAlone(followerOut) : nullptr;
        // And the line after them when it combines the two (MACD's (DIF-DEA)*2).
        FollowedLine then{};
        const FollowedLine* third =
            follower && ahead.SecondAsFollowedLine(frame->series, followerOut, then) ? &then : nullptr;
        // The one loop of a joined pair skips the chains' own blocks, so none lends its buffers.
        if (!follower)
            ahead.ReadStepsOf(chain);
        for (int32_t base = 0; base < count; base += kBlock) {
            const int len = int(std::min<int32_t>(kBlock, count - base));
            const int done = follower ? lead->NextJoinedFollowed(kind, frame->series + base, *follower,
                                                                 followerOut + base, third, base, len)
                                      : 0;
            if (done > 0) {
                ahead.Block(base, len, size_t(done));
                continue;
            }
            chain.Block(base, len);
            ahead.Block(base, len);
        }
        ahead.Finish();
        *content = own;
        return kSeriesMarker;
    } catch (...) {
        return kNoValue;
    }
}

std::unique_ptr<SeriesStream> OpenArgumentStream(nodElement* node, ExpCalcContext* frame, CExpression* e, bool& taken,
                                                 double& value, int32_t& count)
{
    taken = false;
    value = kNoValue;
    count = 0;
    if (!node || !frame || (frame->flags & (kFrameDefinePass | kFrameOneBar)))
        return nullptr;
    const ElementRule* rule = ElementRuleOf(node);
    FunctionParam* param = node->Param();
    CFunExpresion* function = param ? param->function : nullptr;
    const StreamImpl open = !rule && function ? function->GetStream() : nullptr;
    if (!rule && !open)
        return nullptr;
    taken = true;
    if (rule) {
        auto stream = std::make_unique<ChainStream>(frame, e);
        uint32_t carry = 0;
        value = stream->chain.Plan(node, count, carry);
        frame->flags |= carry;
        if (value != kSeriesMarker)
            return nullptr;
        stream->chain.Begin(nullptr, count);
        return stream;
    }
    // As CallFunction gives the call's value.
    DoubleValue result;
    int kind = -1;
    std::unique_ptr<SeriesStream> stream = open(&result, e, param, frame, &kind, count);
    value = kind < 0 ? result.value : kNoValue;
    result.ReleaseData();
    if (!stream)
        count = 0;
    return stream;
}

void ReadSharedSteps(SeriesStream& donor, SeriesStream& reader)
{
    auto* from = dynamic_cast<ChainStream*>(&donor);
    auto* into = dynamic_cast<ChainStream*>(&reader);
    if (from && into && from != into)
        into->chain.ReadStepsOf(from->chain);
}

void MarkRepeatable(FunctionImpl impl) { Mark(repeatables, impl); }

bool IsRepeatableFunction(const CFunExpresion* function) { return IsRepeatable(function); }

void MarkBarsAlone(FunctionImpl impl) { Mark(barsAlone, impl); }

namespace {

// Trees deeper than this are taken as not computed from bars alone.
constexpr int kMaxBarsAloneDepth = 256;

bool FromBarsAlone(const nodElement* node, CExpression* e, int depth)
{
    if (!node)
        return true;
    if (depth > kMaxBarsAloneDepth)
        return false;
    switch (node->code) {
    case kNodeConst:
        return !(node->flags & kNodeStringLiteral);
    case kNodeName: {
        if (!node->HasName() || (node->flags & kNodeStringLiteral))
            return false;
        int kind = kNameNowhere;
        return e->ResolveName(*node->name, kind, -1) && (kind == kNameOwn || kind == kNameParam);
    }
    case kNodeCall: {
        const FunctionParam* param = node->Param();
        if (!param || !(IsRepeatable(param->function) || Marked(barsAlone, param->function)))
            return false;
        for (const nodElement* argument : param->arguments.Nodes())
            if (!FromBarsAlone(argument, e, depth + 1))
                return false;
        return true;
    }
    case kNodeSequence:
    case kNodeAssign:
    case kNodeDefineLine:
        return FromBarsAlone(node->left, e, depth + 1) && FromBarsAlone(node->right, e, depth + 1);
    default:
        // Element-wise operators; calls are checked above, so only the operator codes pass here.
        return node->code != kNodeCall && ElementRuleOf(node) &&
               FromBarsAlone(node->left, e, depth + 1) && FromBarsAlone(node->right, e, depth + 1);
    }
}

} // namespace

bool CalculatesFromBarsAlone(CExpression* formula)
{
    if (!formula || !formula->GetTree() || formula->GetOrderedOutputs())
        return false;
    if (!FromBarsAlone(formula->GetTree(), formula, 0))
        return false;
    CMapVariabile* variables = formula->GetVariables();
    for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
        CValue* value = variables->GetAt(i);
        CExpression* own = value && value->HasFlags(kValueFormula) ? value->GetValidExpression() : nullptr;
        if (value && !value->HasFlags(kValueFormula))
            return false;
        if (own && own != formula && !FromBarsAlone(own->GetTree(), own, 0))
            return false;
    }
    return true;
}

void MarkOpensWhole(FunctionImpl impl) { Mark(opensWhole, impl); }

void MarkShift(FunctionImpl impl) { Mark(shifts, impl); }

void MarkFieldLender(FunctionImpl impl) { Mark(fieldLenders, impl); }

bool IsFieldShift(const nodElement* root)
{
    const FunctionParam* param = root && root->code == kNodeCall ? root->Param() : nullptr;
    if (!param || !Marked(shifts, param->function) || param->arguments.Count() != 2)
        return false;
    const nodElement* field = param->arguments.GetAt(0);
    const nodElement* by = param->arguments.GetAt(1);
    const FunctionParam* lender = field && field->code == kNodeCall ? field->Param() : nullptr;
    return lender && Marked(fieldLenders, lender->function) && lender->arguments.Count() == 0 && by &&
           by->code == kNodeConst && !(by->flags & kNodeStringLiteral);
}

EvalRoutine DispatchRoutine(int code)
{
    static const Table table = BuildTable();
    return code >= 0 && code < kDispatchSize ? table[code] : nullptr;
}

double EvaluateNamedValue(nodElement* node, ExpCalcContext* frame, CExpression* e)
{
    if (!node->HasName()) {
        ReportError(frame, kErrNameUndefined);
        return kNoValue;
    }
    // A text constant is read by the function it is given to; as a number it has no value.
    if (node->flags & kNodeStringLiteral)
        return kNoValue;
    int kind = kNameNowhere;
    CValue* value = e->ResolveName(*node->name, kind, -1);
    if (!value || kind == kNameNowhere) {
        ReportError(frame, kErrUndefinedVariable);
        return kNoValue;
    }
    if (kind == kNameOwn && value->HasFlags(kValueFormula)) {
        const SeriesCache& cache = static_cast<CExpValue*>(value)->GetSeriesCache();
        if (!cache.IsValid())
            return kNoValue;
        if (frame->OneBar() && frame->barIndex >= 0 && frame->barIndex < cache.count)
            return cache.series[frame->barIndex].value;
        frame->LendSeries(cache.series, cache.count);
        return kSeriesMarker;
    }
    return value->GetValue(frame);
}

} // namespace formula

#undef ORVEX_WIDE_OP
#undef ORVEX_WIDE
#undef ORVEX_WIDE_LANES
