#include "formula/functions/DrawFunctions.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/NodeElement.h"
#include "formula/functions/FunctionArgs.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace formula {

namespace {

using Frame = ExpCalcContext;

// Runs from bar 10 on are looked at when the run before a bar is 0 or longer than this.
inline constexpr int kRunFirstBar = 10;
inline constexpr int kRunMinLength = 8;

// The checks every drawing call starts with. needed: arguments asked for at the first test;
// nodes: argument nodes that must be there. False with the result already set.
bool Start(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, int needed, int nodes,
           double fewResult = 0.0)
{
    SetResult(r, fewResult);
    const int count = args ? args->arguments.Count() : 0;
    if (count < needed || !e || !frame) {
        if (kind)
            *kind = 0;
        return false;
    }
    SetResult(r, 0.0);
    for (int i = 0; i < nodes; ++i)
        if (!ArgumentAt(args, i))
            return false;
    SetResult(r, kNoValue);
    return CSystemFun::GetCallDataSource(frame, e) != nullptr;
}

// The bar's number and a blank holder of the kind; null when the host made none.
HolderRecord* Mark(DoubleValue& v, double number, uint8_t kind)
{
    v.value = number;
    if (!CSystemFun::AttachHostData(v, nullptr, true))
        return nullptr;
    HolderRecord* h = CSystemFun::HostData(v.handle);
    if (h)
        h->bytes[0] = kind;
    return h;
}

// The result series of the longer of the arguments' series, flagged as carrying records.
DoubleValue* DrawingSeries(Frame* frame, int n, bool records = true)
{
    DoubleValue* out = ResultSeries(frame, n);
    if (out && records)
        frame->flags |= kFrameCarry;
    return out;
}

// DRAWICON, DRAWTEXT and DRAWNUMBER: which bars get which price, and a record made by mark(i).
template <typename MarkFn>
DoubleValue* PointMarks(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, MarkFn mark)
{
    if (!Start(r, e, args, frame, kind, 2, 3))
        return r;
    FunctionArg c(frame), p(frame);
    c.Evaluate(e, ArgumentAt(args, 0));
    p.Evaluate(e, ArgumentAt(args, 1));
    if (!c.IsSeries() && !p.IsSeries())
        return r;
    const int n = std::max(c.Count(), p.Count());
    DoubleValue* out = DrawingSeries(frame, n);
    if (!out)
        return r;
    const ArgAt C(c), P(p);
    for (int i = 0; i < n; ++i) {
        if (p.IsSeries()) {
            out[i].value = P.At(i);
            if (c.IsSeries() ? C.Holds(i) : P.Has(i))
                mark(out[i], i);
        } else if (C.Holds(i)) {
            out[i].value = P.At(i);
            mark(out[i], i);
        }
    }
    return SetResult(r, kSeriesMarker);
}

// The numbered bars of runs of a condition: runEnded(first, length) for each run that ended two
// bars before a bar looked at, as TDDRAWNUMBER and TDLINE find them.
template <typename RunFn>
void EndedRuns(const ArgAt& condition, int n, RunFn runEnded)
{
    int run = 0, remembered = 0;
    for (int b = 0; b < n; ++b) {
        const int before = run;
        run = condition.Holds(b) ? run + 1 : 0;
        if (b < kRunFirstBar || (before != 0 && before <= kRunMinLength))
            continue;
        if (run == 0 && remembered > 0) {
            runEnded(b - remembered - 1, remembered);
            remembered = 0;
        } else {
            remembered = before;
        }
    }
}

} // namespace

DoubleValue* FunDrawIcon(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    FunctionArg icon(frame);
    if (frame && e && ArgumentAt(args, 2))
        icon.Evaluate(e, ArgumentAt(args, 2));
    const ArgAt I(icon);
    return PointMarks(r, e, args, frame, kind, [&](DoubleValue& v, int i) {
        if (HolderRecord* h = Mark(v, v.value, kDrawIcon))
            h->bytes[1] = RecordByte(I.At(i));
    });
}

DoubleValue* FunDrawText(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    const std::string* text = TextConstant(ArgumentAt(args, 2));
    return PointMarks(r, e, args, frame, kind, [&](DoubleValue& v, int) {
        HolderRecord* h = Mark(v, v.value, kDrawText);
        if (text)
            AttachTextTo(h, *text);
    });
}

DoubleValue* FunDrawNumber(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    nodElement* third = ArgumentAt(args, 2);
    const std::string* text = TextConstant(third);
    FunctionArg number(frame);
    if (!text && frame && e && third)
        number.Evaluate(e, third);
    const ArgAt N(number);
    return PointMarks(r, e, args, frame, kind, [&](DoubleValue& v, int i) {
        HolderRecord* h = Mark(v, v.value, kDrawText);
        if (text) {
            AttachTextTo(h, *text);
            return;
        }
        const double x = N.At(i);
        char format[16], buf[512];
        std::snprintf(format, sizeof format, "%%.%df", CSystemFun::DecimalCount(x));
        plat::formatC(buf, sizeof buf, format, x);
        AttachTextTo(h, buf);
    });
}

DoubleValue* FunPolyline(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Start(r, e, args, frame, kind, 1, 2, kNoValue))
        return r;
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    if (!source || source->GetBarCount() < 1)
        return r;
    FunctionArg c(frame), p(frame);
    c.Evaluate(e, ArgumentAt(args, 0));
    p.Evaluate(e, ArgumentAt(args, 1));
    if (!c.IsSeries() && !p.IsSeries())
        return r;
    const int n = std::max(c.Count(), p.Count());
    DoubleValue* out = DrawingSeries(frame, n);
    if (!out)
        return r;
    const ArgAt C(c), P(p);
    for (int i = 0; i < n; ++i) {
        bool marked = false;
        double v = kNoValue;
        if (c.IsSeries() && p.IsSeries())
            marked = C.Holds(i) && P.Has(i), v = P.At(i);
        else if (c.IsSeries())
            marked = C.Holds(i) && P.Has(i), v = P.At(i);
        else
            marked = C.Has(i) && P.Has(i) && P.At(i) != 0.0, v = C.At(i);
        if (marked)
            Mark(out[i], v, kDrawPolyline);
    }
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunDrawLine(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Start(r, e, args, frame, kind, 2, 5))
        return r;
    FunctionArg c1(frame), p1(frame), c2(frame), p2(frame), expand(frame);
    c1.Evaluate(e, ArgumentAt(args, 0));
    p1.Evaluate(e, ArgumentAt(args, 1));
    c2.Evaluate(e, ArgumentAt(args, 2));
    p2.Evaluate(e, ArgumentAt(args, 3));
    expand.Evaluate(e, ArgumentAt(args, 4));
    if (!c1.IsSeries() || !p1.IsSeries() || !c2.IsSeries() || !p2.IsSeries())
        return r;
    const int n = std::max(c1.Count(), p1.Count());
    DoubleValue* out = DrawingSeries(frame, n);
    if (!out)
        return r;
    const ArgAt C1(c1), P1(p1), C2(c2), P2(p2), X(expand);
    for (int i = 0; i < n; ++i) {
        if (!C1.Holds(i) || !P1.Has(i))
            continue;
        HolderRecord* h = Mark(out[i], P1.At(i), kDrawSegment);
        if (h)
            h->bytes[3] = RecordByte(X.At(i));
        int k = i + 1;
        while (k < C2.count && !C2.Holds(k))
            ++k;
        if (k >= C2.count)
            break; // no end: the segment stays open and the scan ends
        if (h) {
            h->bytes[1] = RecordByte(k - i);
            h->bytes[2] = 0;
            h->number = P2.At(k);
        }
        i = k; // the scan goes on after the end bar
    }
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunStickLine(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Start(r, e, args, frame, kind, 2, 5))
        return r;
    FunctionArg c(frame), p1(frame), p2(frame), width(frame), empty(frame);
    c.Evaluate(e, ArgumentAt(args, 0));
    p1.Evaluate(e, ArgumentAt(args, 1));
    p2.Evaluate(e, ArgumentAt(args, 2));
    width.Evaluate(e, ArgumentAt(args, 3));
    empty.Evaluate(e, ArgumentAt(args, 4));
    if (!c.IsSeries())
        return r;
    const int n = std::max(c.Count(), p1.Count());
    DoubleValue* out = DrawingSeries(frame, n);
    if (!out)
        return r;
    const ArgAt C(c), P1(p1), P2(p2), W(width), E(empty);
    for (int i = 0; i < n; ++i) {
        if (!C.Holds(i))
            continue;
        double value, end;
        if (p1.IsSeries() && p2.IsSeries()) {
            if (!P1.Has(i) || !P2.Has(i))
                continue;
            value = P1.At(i), end = P2.At(i);
        } else if (p2.IsSeries()) {
            value = P2.At(i), end = P1.At(i);
        } else {
            value = P1.At(i), end = P2.At(i);
        }
        if (HolderRecord* h = Mark(out[i], value, kDrawStick)) {
            h->bytes[1] = RecordByte(W.At(i));
            h->bytes[2] = RecordByte(E.At(i));
            h->number = end;
        }
    }
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunTdDrawNumber(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Start(r, e, args, frame, kind, 2, 2))
        return r;
    FunctionArg c(frame), p(frame);
    c.Evaluate(e, ArgumentAt(args, 0));
    p.Evaluate(e, ArgumentAt(args, 1));
    if (!c.IsSeries() || !p.IsSeries())
        return r;
    const int n = std::max(c.Count(), p.Count());
    DoubleValue* out = DrawingSeries(frame, n);
    if (!out)
        return r;
    const ArgAt C(c), P(p);
    for (int i = 0; i < n; ++i)
        out[i].value = P.At(i);
    EndedRuns(C, n, [&](int first, int length) {
        for (int k = 0; k < length; ++k) {
            const int bar = first + k;
            if (bar < 0 || bar >= n)
                continue;
            AttachTextTo(Mark(out[bar], out[bar].value, kDrawText), std::to_string(k + 1));
        }
    });
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunTdLine(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!Start(r, e, args, frame, kind, 4, 4))
        return r;
    FunctionArg c(frame), l1(frame), l2(frame), direction(frame);
    c.Evaluate(e, ArgumentAt(args, 0));
    l1.Evaluate(e, ArgumentAt(args, 1));
    l2.Evaluate(e, ArgumentAt(args, 2));
    direction.Evaluate(e, ArgumentAt(args, 3));
    if (!c.IsSeries() || !l1.IsSeries() || !l2.IsSeries() || direction.IsSeries())
        return r;
    const int n = std::max({c.Count(), l1.Count(), l2.Count()});
    DoubleValue* out = DrawingSeries(frame, n, false);
    if (!out)
        return r;
    const ArgAt C(c), L1(l1), L2(l2);
    const bool up = ClampInt(direction.value) == 1;
    EndedRuns(C, n, [&](int first, int length) {
        if (length < 2 || first < 0)
            return;
        // A run from bar 0 has no bar before it: its own first level serves alone.
        const double own = L1.At(first);
        const double before = first > 0 ? L2.At(first - 1) : own;
        const double level = up ? std::max(before, own) : std::min(before, own);
        for (int k = 0; k < length && first + k < n; ++k)
            out[first + k].value = level;
    });
    return SetResult(r, kSeriesMarker);
}

} // namespace formula
