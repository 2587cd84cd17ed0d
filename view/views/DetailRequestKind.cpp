#include "view/views/DetailRequestKind.h"

#include "formula/data/FormulaParamInfo.h"
#include "common/instruments/MarketCode.h"

namespace {
constexpr int kDetailKindUntouched = 144;
// 101 is the bar detail, 102 and 103 the index one- and five-minute details.
constexpr int kDetailBars = 101;
constexpr int kDetailIndexMinutes = 102;
constexpr int kDetailIndexFiveMinutes = 103;
constexpr int kDetailStockTrade = 97;
constexpr int kDetailStockPrice = 98;
} // namespace

bool SetDetailRequestKind(formula::FormulaParamInfo* record, int detail)
{
    if (!record || record->first == kDetailKindUntouched) return false;
    const bool index = IsStockMarketCode(record->market);
    const int kind = record->first;
    if (detail == kDetailKindPriceTable) {
        record->first = index ? kDetailIndexFiveMinutes : kDetailStockPrice;
    } else if (detail == kDetailKindTradeDetail) {
        if (kind == 36 || kind == 105 || kind == kDetailBars)
            record->first = kDetailBars;
        else
            record->first = index ? kDetailIndexMinutes : kDetailStockTrade;
    } else if (index) {
        if (kind < kDetailBars || kind > kDetailIndexFiveMinutes)
            record->first = kind == kDetailStockPrice ? kDetailIndexFiveMinutes : kDetailIndexMinutes;
    } else {
        const bool keeps = (kind >= 97 && kind <= 99) || kind == 101 || kind == 104;
        if (!keeps) record->first = kind == kDetailIndexFiveMinutes ? kDetailStockPrice : kDetailStockTrade;
    }
    return true;
}
