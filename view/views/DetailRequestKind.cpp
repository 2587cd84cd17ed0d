#include "view/views/DetailRequestKind.h"

#include "formula/data/FormulaParamInfo.h"
#include "common/instruments/MarketCode.h"

namespace {
constexpr int kDetailKindUntouched = 144;
constexpr int kDetailIndexTrade = 101;
constexpr int kDetailIndexOther = 102;
constexpr int kDetailIndexPrice = 103;
constexpr int kDetailStockTrade = 97;
constexpr int kDetailStockPrice = 98;
} // namespace

bool SetDetailRequestKind(formula::FormulaParamInfo* record, int detail)
{
    if (!record || record->first == kDetailKindUntouched) return false;
    const bool index = IsStockMarketCode(record->market);
    const int kind = record->first;
    if (detail == kDetailKindPriceTable) {
        record->first = index ? kDetailIndexPrice : kDetailStockPrice;
    } else if (detail == kDetailKindTradeDetail) {
        if (kind == 36 || kind == 105 || kind == kDetailIndexTrade)
            record->first = kDetailIndexTrade;
        else
            record->first = index ? kDetailIndexOther : kDetailStockTrade;
    } else if (index) {
        if (kind < kDetailIndexTrade || kind > kDetailIndexPrice)
            record->first = kind == kDetailStockPrice ? kDetailIndexPrice : kDetailIndexOther;
    } else {
        const bool keeps = (kind >= 97 && kind <= 99) || kind == 101 || kind == 104;
        if (!keeps) record->first = kind == kDetailIndexPrice ? kDetailStockPrice : kDetailStockTrade;
    }
    return true;
}
