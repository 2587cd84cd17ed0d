#include "formula/functions/ControlFunctions.h"

#include "formula/engine/Expression.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/NodeElement.h"
#include "formula/functions/FunctionArgs.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace formula {

namespace {

using Frame = ExpCalcContext;

inline constexpr int kFirstYear = 1970;
inline constexpr int kLastYear = 2037;
inline constexpr uint32_t kMinuteForm = 100000000;
inline constexpr int kMinuteBaseYear = 1990;
inline constexpr size_t kTextMax = 1024;

// The common start of the functions with arguments: none sets kind 0 with no value.
bool Arguments(DoubleValue* r, FunctionParam* args, int* kind)
{
    SetResult(r, kNoValue);
    if (!args || args->arguments.Count() == 0) {
        if (kind)
            *kind = 0;
        return false;
    }
    return true;
}

bool HasBars(CExpression* e, const Frame* frame)
{
    const CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    return source && source->GetBarCount() > 0;
}


// Sets the count bars after bar b to 0 (within the n bars); the bar the scan goes on at.
int Silence(DoubleValue* out, int b, int count, int n)
{
    const int end = int(std::min<int64_t>(int64_t(b) + count, n - 1));
    for (int j = b + 1; j <= end; ++j)
        out[j].value = 0.0;
    return std::max(end + 1, b + 1);
}

} // namespace

int64_t PackedDateToTime(uint32_t packed)
{
    plat::DateTime dt;
    if (packed >= kMinuteForm) {
        const uint32_t rest = packed % kMinuteForm;
        dt.year = int(packed / kMinuteForm) + kMinuteBaseYear;
        dt.month = int(rest / 1000000);
        dt.day = int(rest / 10000 % 100);
        dt.hour = int(rest / 100 % 100);
        dt.minute = int(rest % 100);
    } else {
        dt.year = int(packed / 10000);
        dt.month = int(packed / 100 % 100);
        dt.day = int(packed % 100);
    }
    if (dt.year < kFirstYear || dt.year > kLastYear || !plat::isValidDate(dt.year, dt.month, dt.day) ||
        !plat::isValidTime(dt.hour, dt.minute, 0))
        return -1;
    return plat::marketMakeTime(dt);
}

std::string FormatMarketTime(int64_t time, const std::string& format)
{
    // The broken-down time is market time whatever the machine's zone: the C library only lays
    // the fields out.
    const plat::DateTime dt = plat::marketTime(time);
    std::tm tm{};
    tm.tm_year = dt.year - 1900;
    tm.tm_mon = dt.month - 1;
    tm.tm_mday = dt.day;
    tm.tm_hour = dt.hour;
    tm.tm_min = dt.minute;
    tm.tm_sec = dt.second;
    tm.tm_wday = dt.dayOfWeek;
    tm.tm_yday = dt.dayOfYear;
    char buf[kTextMax];
    const size_t n = format.empty() ? 0 : std::strftime(buf, sizeof buf, format.c_str(), &tm);
    return std::string(buf, n);
}

DoubleValue* FunWhile(DoubleValue* result, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    result->value = kNoValue;
    nodElement* condition = args ? args->arguments.GetAt(0) : nullptr;
    if (!condition || !e) {
        *kind = 0;
        return result;
    }
    ExpCalcContext own(frame);
    own.flags = frame ? frame->flags & (kFrameReportErrors | kFrameOneBar) : 0;
    own.barIndex = frame ? frame->barIndex : 0;
    const double value = e->Evaluate(condition, &own);
    if (own.series && own.count > 0)
        result->value = own.series[0].value;
    else if (value != kSeriesMarker)
        result->value = value;
    return result;
}

DoubleValue* FunContinue(DoubleValue* r, CExpression*, FunctionParam*, Frame*, int*) { return SetResult(r, 0.0); }

DoubleValue* FunBreak(DoubleValue* r, CExpression*, FunctionParam*, Frame*, int*) { return SetResult(r, 1.0); }

DoubleValue* FunOperator(DoubleValue* r, CExpression*, FunctionParam*, Frame*, int* kind)
{
    if (kind)
        *kind = -1;
    return SetResult(r, 1.0);
}

DoubleValue* FunStrOut(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Arguments(r, args, kind) || !e || !frame)
        return r;
    FunctionParam flat;
    CallItems(args, flat);
    const NodeList& items = flat.arguments;
    const int n = items.Count();
    DoubleValue* out = ResultSeries(frame, n);
    if (!out)
        return r;
    for (int i = 0; i < n; ++i)
        if (const std::string* text = TextConstant(items.GetAt(i)))
            AttachTextTo(AttachHolder(out[i]), *text);
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunDateToStr(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Arguments(r, args, kind) || !e || !frame || !CSystemFun::GetCallDataSource(frame, e))
        return r;
    nodElement* first = ArgumentAt(args, 0);
    const std::string* format = TextConstant(ArgumentAt(args, 1));
    if (!first || !format)
        return r;
    FunctionArg dates(frame);
    dates.Evaluate(e, first);
    if (!dates.IsSeries())
        return r;
    const int n = dates.Count();
    DoubleValue* out = ResultSeries(frame, n);
    if (!out)
        return r;
    const DoubleValue* values = dates.Series();
    int last = n - 1;
    while (last >= 0 && values[last].IsNoValue())
        --last;
    for (int i = CSystemFun::FirstValidIndex(values, n); i <= last; ++i) {
        const double v = values[i].value;
        out[i].value = v;
        if (!CSystemFun::AttachHostData(out[i], nullptr, true))
            continue;
        const int64_t t = v >= 0 && v < 4294967296.0 ? PackedDateToTime(uint32_t(v)) : -1;
        HolderRecord* h = CSystemFun::HostData(out[i].handle);
        if (t > 0 && h) {
            const std::string text = FormatMarketTime(t, *format);
            HolderAttach(*h, &text);
        }
    }
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunFilter(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Arguments(r, args, kind) || !e || !frame || !HasBars(e, frame))
        return r;
    if (!ArgumentAt(args, 0) || !ArgumentAt(args, 1))
        return r;
    FunctionArg s(frame), k(frame);
    s.Evaluate(e, ArgumentAt(args, 0));
    k.Evaluate(e, ArgumentAt(args, 1));
    if (!s.IsSeries() && !k.IsSeries())
        return r;
    const int n = std::max(s.Count(), k.Count());
    DoubleValue* out = ResultSeries(frame, n);
    if (!out)
        return r;
    if (s.IsSeries() && k.IsSeries()) {
        const ArgAt S(s), K(k);
        int b = CSystemFun::FirstValidIndex(k.Series(), k.Count());
        while (b < n) {
            const double kb = K.At(b);
            const int m = !IsValidNumber(kb) || kb <= 1 ? 1 : ClampInt(kb);
            if (m == 1) {
                out[b].value = S.At(b);
                ++b;
                continue;
            }
            if (!S.Holds(b)) {
                out[b].value = 0.0;
                ++b;
                continue;
            }
            // The signal silences the next m bars, as the constant count does.
            out[b].value = 1.0;
            b = Silence(out, b, m, n);
        }
        return SetResult(r, kSeriesMarker);
    }
    const FunctionArg& x = s.IsSeries() ? s : k;
    const double c = s.IsSeries() ? k.value : s.value;
    const ArgAt X(x);
    const int h = std::max(ClampInt(c), 1) - 1;
    if (h == 0) {
        for (int b = 0; b < n; ++b)
            if (X.Has(b))
                out[b].value = X.At(b);
        return SetResult(r, kSeriesMarker);
    }
    const int silenced = ClampInt(c);
    for (int b = 0; b < n;) {
        if (!X.Holds(b)) {
            out[b].value = 0.0;
            ++b;
            continue;
        }
        out[b].value = 1.0;
        b = Silence(out, b, silenced, n);
    }
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunRefX(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Arguments(r, args, kind) || !e || !frame || !HasBars(e, frame))
        return r;
    if (!ArgumentAt(args, 0) || !ArgumentAt(args, 1))
        return r;
    FunctionArg x(frame), offset(frame);
    x.Evaluate(e, ArgumentAt(args, 0));
    offset.Evaluate(e, ArgumentAt(args, 1));
    if (!x.IsSeries())
        return r;
    const int n = std::max(x.Count(), offset.Count());
    DoubleValue* out = ResultSeries(frame, n);
    if (!out)
        return r;
    const ArgAt X(x), O(offset);
    for (int j = 0; j < n; ++j) {
        const double o = O.At(j);
        if (!IsValidNumber(o))
            continue;
        const int64_t at = int64_t(j) + ClampInt(o);
        if (at >= 0 && at < X.count)
            out[j].value = X.At(int(at));
    }
    return SetResult(r, kSeriesMarker);
}

} // namespace formula
