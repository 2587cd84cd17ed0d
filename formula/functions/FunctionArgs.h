// What the function families share: arguments evaluated in child frames, the result series in
// the calling frame, the checks every call starts with and the running window sums.
#pragma once

#include "formula/engine/DoubleValue.h"
#include "formula/engine/ExpCalcContext.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace formula {

class CExpression;
class FunctionParam;
struct HolderRecord;
struct nodElement;

inline bool IsValidNumber(double v) { return v != kNoValue; }

// The integer part toward zero, clamped to 32 bits; NaN gives INT_MIN, which no window takes.
inline int ClampInt(double v)
{
    if (!(v > double(INT_MIN)))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

// One argument evaluated in a child frame of the caller (series mode, the caller's data source):
// a series when the frame holds one, else the single number the evaluation gave.
struct FunctionArg {
    explicit FunctionArg(const ExpCalcContext* caller) : frame(caller) {}
    void Evaluate(CExpression* e, nodElement* node);
    bool IsSeries() const { return frame.series != nullptr; }
    int Count() const { return frame.series ? frame.count : 0; }
    const DoubleValue* Series() const { return frame.series; }

    ExpCalcContext frame;
    double value = kNoValue;
};

// The node evaluated with the caller's flags, bar and data source in a frame of its own, so the
// caller's series (perhaps a data source's own array lent to it) is left alone; for arguments
// whose single value alone counts.
double EvaluateInPlace(CExpression* e, nodElement* node, const ExpCalcContext* caller);

// An argument list with at least `count` nodes (none at all sets the result kind to 0) and a
// formula to evaluate them with.
bool HasArguments(FunctionParam* args, int count, CExpression* e, int* kind);
// The checks a call on bars starts with: the arguments, a frame and a data source with bars.
bool CheckCall(FunctionParam* args, int count, CExpression* e, const ExpCalcContext* frame, int* kind);
// The argument node at the index, or null.
nodElement* ArgumentAt(FunctionParam* args, int index);
inline nodElement* FirstArgument(FunctionParam* args) { return ArgumentAt(args, 0); }

// The frame's result series of n elements, all no value: an own series of that count is reused,
// a borrowed one never. Null when none could be made.
DoubleValue* ResultSeries(ExpCalcContext* frame, int n);

// The same for a caller that writes every element, value and handle: an own series of that
// count is reused (its host data let go first), a borrowed one never.
DoubleValue* ResultSeriesToOverwrite(ExpCalcContext* frame, int n);

// The series padded with no value to n elements when it is shorter, else itself.
const DoubleValue* PaddedSeries(const DoubleValue* series, int count, int n, std::vector<DoubleValue>& padded);

// A sum kept with the rounding error of every addition (two-sum, no branches), so adding and
// taking away along a series stays as exact as summing each window anew.
struct CompensatedSum {
    double hi = 0.0, lo = 0.0;
    void Add(double v)
    {
        const double t = hi + v;
        const double back = t - hi;
        lo += (hi - (t - back)) + (v - back);
        hi = t;
    }
    double Value() const { return hi + lo; }
    void Clear() { hi = lo = 0.0; }
};

// A window sum moved one bar at a time by the value that enters less the one that leaves: the
// difference is taken exactly (its rounding kept apart, two-diff) and added with the rounding of
// the addition kept too (two-sum), so one add sits on the serial path per bar and the sum stays
// as exact as adding each bar in and taking each out.
struct MovingSum {
    double hi = 0.0, lo = 0.0;
    void Move(double in, double out)
    {
        const double d = in - out;
        const double dBack = d - in;
        const double dError = (in - (d - dBack)) - (out + dBack);
        const double t = hi + d;
        const double back = t - hi;
        lo += ((hi - (t - back)) + (d - back)) + dError;
        hi = t;
    }
    // For a difference that is itself a rounded result (of products, say): only the addition's
    // rounding is kept.
    void Add(double d)
    {
        const double t = hi + d;
        const double back = t - hi;
        lo += (hi - (t - back)) + (d - back);
        hi = t;
    }
    double Value() const { return hi + lo; }
    void Clear() { hi = lo = 0.0; }
};

// A whole record without host data, for results written into a series taken to be overwritten.
inline void PutRecord(DoubleValue& out, double v)
{
    out.value = v;
    out.handle = 0;
}

// The valid values of a window [start, i] that moves forward along a series: their count, the
// count of those that are not 0 and their sum.
class SlidingWindow {
public:
    explicit SlidingWindow(const DoubleValue* values) : values_(values) {}
    // Takes bar i in (bars go in one after another from 0).
    void Push(int i) { Change(values_[i].value, 1.0, 1); }
    // Lets go of the bars before start (start never moves back).
    void DropBefore(int start)
    {
        while (first_ < start)
            Change(values_[first_++].value, -1.0, -1);
    }
    int Valid() const { return valid_; }
    int NonZero() const { return nonZero_; }
    double Sum() const { return sum_.Value(); }

private:
    void Change(double v, double sign, int step)
    {
        if (!IsValidNumber(v))
            return;
        valid_ += step;
        if (v == 0.0)
            return;
        nonZero_ += step;
        if (nonZero_ == 0) {
            // Nothing but zeros left: the sum is exactly 0, whatever went through it before.
            sum_.Clear();
            return;
        }
        sum_.Add(sign * v);
    }

    const DoubleValue* values_;
    int first_ = 0;
    int valid_ = 0;
    int nonZero_ = 0;
    CompensatedSum sum_;
};

// The data and period of a two-argument window function once their roles are settled: data a
// series with a single period, both series, or the roles swapped when only the second is one.
struct WindowArgs {
    explicit WindowArgs(const ExpCalcContext* caller) : x(caller), n(caller) {}
    // Evaluates both arguments; false when neither is a series.
    bool Evaluate(CExpression* e, FunctionParam* args);

    FunctionArg x, n;
    const DoubleValue* data = nullptr;    // count elements
    const double* plainData = nullptr;    // data's values as 8-byte doubles (a price field's), or null
    const DoubleValue* periods = nullptr; // count elements; null with a single period
    double period = kNoValue;
    int count = 0;
    int dataCount = 0; // elements of the data series before padding
    bool nothing = false; // no period to compute with: the result stays without value

private:
    std::vector<DoubleValue> padData_, padPeriods_;
};

// The frame of a window function: checks, both arguments, the result series; compute(w, out)
// fills it. The function's own result is the series marker, or no value. When writesAll(w)
// says compute writes every element, value and handle, the series is not filled first.
template <typename Compute, typename WritesAll>
DoubleValue* RunWindowFunction(DoubleValue* result, CExpression* e, FunctionParam* args, ExpCalcContext* frame,
                               int* kind, Compute compute, WritesAll writesAll)
{
    result->value = kNoValue;
    result->handle = 0;
    if (!CheckCall(args, 2, e, frame, kind))
        return result;
    WindowArgs w(frame);
    if (!w.Evaluate(e, args))
        return result;
    DoubleValue* out = !w.nothing && writesAll(w) ? ResultSeriesToOverwrite(frame, w.count) : ResultSeries(frame, w.count);
    if (!out)
        return result;
    if (!w.nothing)
        compute(w, out);
    result->value = kSeriesMarker;
    return result;
}

template <typename Compute>
DoubleValue* RunWindowFunction(DoubleValue* result, CExpression* e, FunctionParam* args, ExpCalcContext* frame,
                               int* kind, Compute compute)
{
    return RunWindowFunction(result, e, args, frame, kind, compute, [](const WindowArgs&) { return false; });
}

// The same for a function of one series argument: compute(x, count, out).
template <typename Compute>
DoubleValue* RunSeriesFunction(DoubleValue* result, CExpression* e, FunctionParam* args, ExpCalcContext* frame,
                               int* kind, Compute compute)
{
    result->value = kNoValue;
    result->handle = 0;
    if (!CheckCall(args, 1, e, frame, kind))
        return result;
    FunctionArg x(frame);
    x.Evaluate(e, FirstArgument(args));
    if (!x.IsSeries())
        return result;
    DoubleValue* out = ResultSeries(frame, x.Count());
    if (!out)
        return result;
    compute(x.Series(), x.Count(), out);
    result->value = kSeriesMarker;
    return result;
}

} // namespace formula

namespace formula {

// The value of an argument at bar i: its series element (no value past its end) or its single
// number; for the drawing, text and filter functions.
struct ArgAt {
    explicit ArgAt(const FunctionArg& a) : series(a.Series()), count(a.Count()), single(a.value), isSeries(a.IsSeries()) {}
    double At(int i) const { return isSeries ? (i >= 0 && i < count ? double(series[i].value) : kNoValue) : single; }
    bool Has(int i) const { return IsValidNumber(At(i)); }
    // A condition holds where it has data and is not 0.
    bool Holds(int i) const { const double v = At(i); return IsValidNumber(v) && v != 0.0; }

    const DoubleValue* series;
    int count;
    double single;
    bool isSeries;
};

// The arguments of a call by position: a one-parameter function receives its comma list as one
// argument, whose items are then its arguments.
void CallItems(FunctionParam* args, FunctionParam& items);

// A node that is a text constant: the text, else null.
const std::string* TextConstant(const nodElement* node);

// The result record: the number and no host data.
inline DoubleValue* SetResult(DoubleValue* r, double v)
{
    r->value = v;
    r->handle = 0;
    return r;
}

// A blank holder attached to the element (its number stays); null when the host made none.
HolderRecord* AttachHolder(DoubleValue& v);
// A host copy of the text in the holder, when there is one.
void AttachTextTo(HolderRecord* holder, const std::string& text);

// A number truncated toward zero and cut to the 8 bits of a record byte (256 becomes 0).
inline uint8_t RecordByte(double v) { return static_cast<uint8_t>(static_cast<uint32_t>(ClampInt(v))); }

} // namespace formula
