#include "formula/functions/PriceFunctions.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/functions/DateParts.h"
#include "formula/functions/SystemFun.h"
#include "platform/base/Time.h"

namespace formula {

namespace {

// Price and volume fields lend the data source's own array in series mode.
DoubleValue* PriceField(int field, DoubleValue* result, CExpression* e, ExpCalcContext* frame)
{
    result->value = kNoValue;
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    DoubleValue* values = source ? source->GetFieldValues(field) : nullptr;
    if (!values || !frame)
        return result;
    const int n = source->GetBarCount();
    if (!frame->OneBar()) {
        frame->LendField(values, n, source, field);
        result->value = kSeriesMarker;
        return result;
    }
    if (frame->barIndex >= 0 && frame->barIndex < n)
        result->value = values[frame->barIndex].value;
    return result;
}

enum class Part { Date, Year, Month, Day, Hour, Minute, Time, Weekday };

// The part of one date number, or the no-value marker.
inline double PartOf(Part part, double held, int currentYear)
{
    if (!(held >= 0.0 && held < 4294967296.0) || held == kNoValue)
        return kNoValue;
    const auto date = static_cast<uint32_t>(held);
    switch (part) {
    case Part::Date: return double(date);
    case Part::Time: return double(date % 1000000);
    default: break;
    }
    DateParts p;
    if (!SplitDateNumber(date, currentYear, p))
        return kNoValue;
    switch (part) {
    case Part::Year: return p.year;
    case Part::Month: return p.month;
    case Part::Day: return p.day;
    case Part::Hour: return p.hour;
    case Part::Minute: return p.minute;
    default: return plat::dayOfWeek(p.year, p.month, p.day);
    }
}

DoubleValue* DateField(Part part, DoubleValue* result, CExpression* e, ExpCalcContext* frame)
{
    result->value = kNoValue;
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    const DoubleValue* dates = source ? source->GetFieldValues(kFieldDate) : nullptr;
    const int n = source ? source->GetBarCount() : 0;
    if (!dates || n < 1 || !frame)
        return result;
    const int year = CurrentMarketYear();
    if (frame->OneBar()) {
        if (frame->barIndex >= 0 && frame->barIndex < n)
            result->value = PartOf(part, dates[frame->barIndex].value, year);
        return result;
    }
    if (!frame->AllocSeries(n))
        return result;
    DoubleValue* out = frame->series;
    for (int i = 0; i < n; ++i)
        out[i].value = PartOf(part, dates[i].value, year);
    result->value = kSeriesMarker;
    return result;
}

} // namespace

#define ORVEX_PRICE_FUNCTION(Name, field)                                                                  \
    DoubleValue* Name(DoubleValue* result, CExpression* e, FunctionParam*, ExpCalcContext* frame, int*)  \
    {                                                                                                      \
        return PriceField(field, result, e, frame);                                                        \
    }
#define ORVEX_DATE_FUNCTION(Name, part)                                                                    \
    DoubleValue* Name(DoubleValue* result, CExpression* e, FunctionParam*, ExpCalcContext* frame, int*)  \
    {                                                                                                      \
        return DateField(part, result, e, frame);                                                          \
    }

ORVEX_PRICE_FUNCTION(FunOpen, kFieldOpen)
ORVEX_PRICE_FUNCTION(FunHigh, kFieldHigh)
ORVEX_PRICE_FUNCTION(FunLow, kFieldLow)
ORVEX_PRICE_FUNCTION(FunClose, kFieldClose)
ORVEX_PRICE_FUNCTION(FunVolume, kFieldVolume)
ORVEX_PRICE_FUNCTION(FunAmount, kFieldAmount)
ORVEX_PRICE_FUNCTION(FunNetValue, kFieldNetValue)
ORVEX_DATE_FUNCTION(FunDate, Part::Date)
ORVEX_DATE_FUNCTION(FunYear, Part::Year)
ORVEX_DATE_FUNCTION(FunMonth, Part::Month)
ORVEX_DATE_FUNCTION(FunDay, Part::Day)
ORVEX_DATE_FUNCTION(FunHour, Part::Hour)
ORVEX_DATE_FUNCTION(FunMinute, Part::Minute)
ORVEX_DATE_FUNCTION(FunTime, Part::Time)
ORVEX_DATE_FUNCTION(FunWeekday, Part::Weekday)

#undef ORVEX_PRICE_FUNCTION
#undef ORVEX_DATE_FUNCTION

} // namespace formula
