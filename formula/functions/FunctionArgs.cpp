#include "formula/functions/FunctionArgs.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/NodeElement.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/RepeatedCalls.h"
#include "formula/functions/SystemFun.h"

#include <algorithm>

namespace formula {

void FunctionArg::Evaluate(CExpression* e, nodElement* node) { value = RepeatedCalls::EvaluateArgument(e, node, &frame); }

double EvaluateInPlace(CExpression* e, nodElement* node, const ExpCalcContext* caller)
{
    ExpCalcContext own(caller);
    if (caller) {
        own.flags = caller->flags & ~kFrameBorrowed;
        own.barIndex = caller->barIndex;
    }
    return e->Evaluate(node, &own);
}

bool HasArguments(FunctionParam* args, int count, CExpression* e, int* kind)
{
    if (!args || args->arguments.Count() == 0) {
        if (kind)
            *kind = 0;
        return false;
    }
    if (!e)
        return false;
    for (int i = 0; i < count; ++i)
        if (!args->arguments.GetAt(i))
            return false;
    return true;
}

bool CheckCall(FunctionParam* args, int count, CExpression* e, const ExpCalcContext* frame, int* kind)
{
    if (!HasArguments(args, count, e, kind) || !frame)
        return false;
    const CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    return source && source->GetBarCount() > 0;
}

const std::string* TextConstant(const nodElement* node)
{
    if (!node || (node->flags & (kNodeHasName | kNodeStringLiteral)) != (kNodeHasName | kNodeStringLiteral))
        return nullptr;
    return node->name.get();
}

void CallItems(FunctionParam* args, FunctionParam& items)
{
    if (!args)
        return;
    items.function = args->function;
    for (nodElement* node : args->arguments.Nodes()) {
        if (node && node->code == kNodeList)
            FlattenArguments(node, items.arguments);
        else
            items.arguments.Add(node);
    }
}

HolderRecord* AttachHolder(DoubleValue& v)
{
    return CSystemFun::AttachHostData(v, nullptr, true) ? CSystemFun::HostData(v.handle) : nullptr;
}

void AttachTextTo(HolderRecord* holder, const std::string& text)
{
    if (holder)
        HolderAttach(*holder, &text);
}

nodElement* ArgumentAt(FunctionParam* args, int index) { return args ? args->arguments.GetAt(index) : nullptr; }

bool WindowArgs::Evaluate(CExpression* e, FunctionParam* args)
{
    x.Evaluate(e, ArgumentAt(args, 0));
    n.Evaluate(e, ArgumentAt(args, 1));
    if (!x.IsSeries() && !n.IsSeries())
        return false;
    count = std::max(x.Count(), n.Count());
    if (x.IsSeries() && n.IsSeries()) {
        data = PaddedSeries(x.Series(), x.Count(), count, padData_);
        periods = PaddedSeries(n.Series(), n.Count(), count, padPeriods_);
        dataCount = x.Count();
        return true;
    }
    // Only one series: it is the data, the other's number the period.
    const FunctionArg& series = x.IsSeries() ? x : n;
    const FunctionArg& single = x.IsSeries() ? n : x;
    data = PaddedSeries(series.Series(), series.Count(), count, padData_);
    plainData = data == series.Series() ? series.frame.PlainValues() : nullptr;
    dataCount = series.Count();
    period = single.value;
    nothing = std::isnan(period) || (!x.IsSeries() && period == kSeriesMarker);
    return true;
}

DoubleValue* ResultSeries(ExpCalcContext* frame, int n)
{
    if (!frame || n < 1)
        return nullptr;
    if (frame->series && frame->count == n && !(frame->flags & kFrameBorrowed)) {
        for (int i = 0; i < n; ++i) {
            frame->series[i].ReleaseData();
            frame->series[i].value = kNoValue;
        }
        return frame->series;
    }
    return frame->AllocSeries(n) ? frame->series : nullptr;
}

DoubleValue* ResultSeriesToOverwrite(ExpCalcContext* frame, int n)
{
    if (!frame || n < 1)
        return nullptr;
    if (frame->series && frame->count == n && !(frame->flags & kFrameBorrowed)) {
        if (HostDataMayLive())
            for (int i = 0; i < n; ++i)
                frame->series[i].ReleaseData();
        return frame->series;
    }
    return frame->AllocSeriesToOverwrite(n) ? frame->series : nullptr;
}

const DoubleValue* PaddedSeries(const DoubleValue* series, int count, int n, std::vector<DoubleValue>& padded)
{
    if (count >= n)
        return series;
    padded.assign(size_t(n), DoubleValue());
    for (int i = 0; series && i < count; ++i)
        padded[size_t(i)].value = series[i].value;
    return padded.data();
}

} // namespace formula
