#include "formula/functions/MarketFunctions.h"

#include "formula/data/FormulaParamInfo.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/NodeElement.h"
#include "formula/functions/FunctionArgs.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace formula {

namespace {

using Frame = ExpCalcContext;

inline constexpr char kIndexCode[] = "1A0001";
inline constexpr int32_t kYearFactor = 10000;

// The single number of a constant argument (a series gives its first element).
double ConstantOf(const FunctionArg& a)
{
    if (a.IsSeries())
        return a.Count() > 0 ? double(a.Series()[0].value) : kNoValue;
    return a.value;
}

double EvaluateConstant(CExpression* e, nodElement* node, Frame* frame)
{
    FunctionArg a(frame);
    a.Evaluate(e, node);
    return ConstantOf(a);
}

// FINANCE and DYNAINFO: one constant number, then the source's value for it.
template <typename Read>
DoubleValue* NumberedValue(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind, Read read)
{
    SetResult(r, kNoValue);
    if (!args || args->arguments.Count() == 0) {
        *kind = 0;
        return r;
    }
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    nodElement* node = FirstArgument(args);
    if (!source || !node || !e)
        return r;
    const double n = EvaluateConstant(e, node, frame);
    return SetResult(r, IsValidNumber(n) ? read(*source, ClampInt(n)) : kMissingData);
}

DoubleValue* IndexField(int field, DoubleValue* r, CExpression* e, Frame* frame)
{
    SetResult(r, kNoValue);
    CKtDataSource* own = CSystemFun::GetCallDataSource(frame, e);
    if (!own || !frame)
        return r;
    DataSourceCodeBlock block{};
    block[0] = uint8_t(kDataSourceCodeRequest & 0xFF);
    block[1] = uint8_t(kDataSourceCodeRequest >> 8);
    std::memcpy(block.data() + kBlockCodeOffset, kIndexCode, std::strlen(kIndexCode));
    // Lives for this call only, whichever way it returns.
    CKtDataSource index(&block);
    index.SetReferenceSource(own);
    index.LoadAlignedBars({});
    const DoubleValue* values = index.GetFieldValues(field);
    const int n = index.GetBarCount();
    if (!values || n < 1)
        return r;
    if (frame->OneBar()) {
        if (frame->barIndex >= 0 && frame->barIndex < n)
            r->value = values[frame->barIndex].value;
        return r;
    }
    DoubleValue* out = ResultSeries(frame, n);
    if (!out)
        return r;
    for (int i = 0; i < n; ++i)
        out[i].value = values[i].value;
    return SetResult(r, kSeriesMarker);
}

// The report date held in an element's host record, or 0 when it carries none.
bool HostDate(const DoubleValue& v, int32_t& date)
{
    const HolderRecord* h = v.handle ? CSystemFun::HostData(v.handle) : nullptr;
    if (!h)
        return false;
    date = ClampInt(h->number);
    return true;
}

// The element gets the item's value of a record and a holder whose number is the report date.
void PutItem(DoubleValue& out, const HistoryFinanceBuffer& buffer, int record, int item)
{
    out.value = buffer.ItemAt(record, item);
    if (!CSystemFun::AttachHostData(out, nullptr, true))
        return;
    if (HolderRecord* h = CSystemFun::HostData(out.handle))
        h->number = buffer.DateAt(record);
}

// Elements of the result for the elements of a date series that carry host records.
void PlaceByDates(const HistoryFinanceBuffer& buffer, DoubleValue* out, const DoubleValue* dates, int count,
                  int item, int32_t year)
{
    for (int i = 0; i < count; ++i) {
        int32_t date = 0;
        if (!HostDate(dates[i], date))
            continue;
        const int record = buffer.FindDate(year * kYearFactor + date);
        if (record >= 0)
            PutItem(out[i], buffer, record, item);
    }
}

} // namespace

DoubleValue* FunCapital(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)
{
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    return SetResult(r, source ? source->GetCapital() : kNoValue);
}

DoubleValue* FunFinance(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return NumberedValue(r, e, args, frame, kind, [](CKtDataSource& s, int n) { return s.GetFinanceItem(n); });
}

DoubleValue* FunDynaInfo(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    return NumberedValue(r, e, args, frame, kind, [](CKtDataSource& s, int n) { return s.GetDynaValue(n); });
}

#define ORVEX_INDEX_FUNCTION(Name, field)                                                               \
    DoubleValue* Name(DoubleValue* r, CExpression* e, FunctionParam*, Frame* frame, int*)              \
    {                                                                                                   \
        return IndexField(field, r, e, frame);                                                          \
    }
ORVEX_INDEX_FUNCTION(FunIndexO, kFieldOpen)
ORVEX_INDEX_FUNCTION(FunIndexH, kFieldHigh)
ORVEX_INDEX_FUNCTION(FunIndexL, kFieldLow)
ORVEX_INDEX_FUNCTION(FunIndexC, kFieldClose)
ORVEX_INDEX_FUNCTION(FunIndexV, kFieldVolume)
ORVEX_INDEX_FUNCTION(FunIndexA, kFieldAmount)
#undef ORVEX_INDEX_FUNCTION

DoubleValue* FunWinner(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    nodElement* node = FirstArgument(args);
    if (!node || !e) {
        *kind = 0;
        return SetResult(r, 0.0);
    }
    SetResult(r, kNoValue);
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    if (!source || !frame)
        return r;
    const int n = source->GetBarCount();
    const DoubleValue* highs = source->GetFieldValues(kFieldHigh);
    const DoubleValue* lows = source->GetFieldValues(kFieldLow);
    const DoubleValue* volumes = source->GetFieldValues(kFieldVolume);
    if (n < 1 || !highs || !lows || !volumes)
        return r;
    FunctionArg price(frame);
    price.Evaluate(e, node);
    const ArgAt P(price);
    const double capital = source->GetCapital();
    DoubleValue* out = ResultSeries(frame, n);
    if (!out)
        return r;
    double highest = -HUGE_VAL, lowest = HUGE_VAL;
    CSystemFun::ScanHighLow(highs, lows, n, highest, lowest);
    double k = 0.0;
    const int slots = CSystemFun::PriceGrid(highest, lowest, k);
    if (slots < 1 || !(capital > 0))
        return r;
    std::vector<float> chips(size_t(slots), 0.0f);
    const int base = int(lowest * k);
    for (int i = 0; i < n; ++i) {
        CSystemFun::ChipDistributionStep(highs[i].value, lows[i].value, volumes[i].value, chips.data(), capital,
                                         highest, lowest, i > 0, 1.0);
        const double p = P.At(i);
        if (!IsValidNumber(p))
            continue; // no price: no share either
        if (p > highest) {
            out[i].value = 1.0;
        } else if (p < lowest) {
            out[i].value = 0.0;
        } else {
            // The slot of the price, held inside the slots that exist.
            const int last = std::min(int(p * k) - base, slots - 1);
            double sum = 0.0;
            for (int s = 0; s <= last; ++s)
                sum += chips[size_t(s)];
            out[i].value = std::min(sum / capital, 1.0);
        }
    }
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunProfFin(DoubleValue* r, CExpression*, FunctionParam*, Frame*, int* kind)
{
    *kind = 0;
    return SetResult(r, kNoValue);
}

double PlaceBlockFinance(CKtDataSource& source, Frame* frame, const std::string& block, int item, int32_t year,
                         int32_t startDate, int32_t endDate, const DoubleValue* dates, int count)
{
    if (!dates || count < 1) {
        source.LoadBlockFinanceHistory(block, startDate, endDate);
        return kSeriesMarker;
    }
    int32_t first = 0, last = 0;
    HostDate(dates[0], first);
    HostDate(dates[count - 1], last);
    if (!source.LoadBlockFinanceHistory(block, year * kYearFactor + first, year * kYearFactor + last))
        return kSeriesMarker;
    DoubleValue* out = ResultSeries(frame, count);
    if (out)
        PlaceByDates(source.FinanceHistory(), out, dates, count, item, year);
    return kSeriesMarker;
}

DoubleValue* FunProfFinOn(DoubleValue* r, CExpression* e, FunctionParam* call, Frame* frame, int* kind)
{
    SetResult(r, kNoValue);
    if (!call || call->arguments.Count() == 0) {
        *kind = 0;
        return r;
    }
    FunctionParam flat;
    CallItems(call, flat);
    FunctionParam* args = &flat;
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    nodElement* itemNode = FirstArgument(args);
    if (!source || !itemNode || !e || !frame)
        return r;
    const std::string* itemText = TextConstant(itemNode);
    int32_t start = 0, end = 0;
    std::string code, block;
    if (const FormulaParamInfo* owner = OwnerRecordOf(frame->owner)) {
        start = owner->first;
        end = owner->second;
        code.assign(owner->code, strnlen(owner->code, sizeof owner->code));
        block = owner->GetName();
    } else {
        if (nodElement* n = ArgumentAt(args, 1))
            start = ClampInt(EvaluateConstant(e, n, frame));
        if (nodElement* n = ArgumentAt(args, 2))
            end = ClampInt(EvaluateConstant(e, n, frame));
        if (const std::string* text = TextConstant(ArgumentAt(args, 5)))
            code = *text;
    }
    FunctionArg dates(frame);
    if (nodElement* n = ArgumentAt(args, 3))
        dates.Evaluate(e, n);
    const int32_t year = ArgumentAt(args, 4) ? ClampInt(EvaluateConstant(e, ArgumentAt(args, 4), frame)) : 0;
    const int item = itemText ? HistoryItemNumber(*itemText) : 0;
    SetResult(r, kSeriesMarker);
    if (item == 0)
        return r;
    if (!block.empty()) {
        PlaceBlockFinance(*source, frame, block, item, year, start, end, dates.Series(), dates.Count());
        return r;
    }
    if (!source->LoadFinanceHistory(code))
        return r;
    const HistoryFinanceBuffer& buffer = source->FinanceHistory();
    if (dates.IsSeries()) {
        DoubleValue* out = ResultSeries(frame, dates.Count());
        if (out)
            PlaceByDates(buffer, out, dates.Series(), dates.Count(), item, year);
        return r;
    }
    std::vector<int> records;
    for (int i = 0; i < buffer.Count(); ++i)
        if (buffer.DateAt(i) >= start && buffer.DateAt(i) <= end)
            records.push_back(i);
    DoubleValue* out = records.empty() ? nullptr : ResultSeries(frame, int(records.size()));
    for (size_t i = 0; out && i < records.size(); ++i)
        PutItem(out[i], buffer, records[i], item);
    return r;
}

} // namespace formula
