#include "view/views/DetailRequestKind.h"

#include "formula/data/FormulaParamInfo.h"
#include "frame/MarketCode.h"

namespace {
constexpr int kDetailKindLocked = 144;
} // namespace

bool SetDetailRequestKind(formula::FormulaParamInfo* record, int which)
{
    if (!record || record->first == kDetailKindLocked) return false;
    const bool index = IsStockMarketCode(record->market);
    const int kind = record->first;
    if (which == kDetailRequestPrices) {
        record->first = index ? 103 : 98;
    } else if (which == kDetailRequestTrades) {
        if (kind == 36 || kind == 105 || kind == 101)
            record->first = 101;
        else
            record->first = index ? 102 : 97;
    } else if (index) {
        if (kind < 101 || kind > 103) record->first = kind == 98 ? 103 : 102;
    } else if (!((kind >= 97 && kind <= 99) || kind == 101 || kind == 104)) {
        record->first = kind == 103 ? 98 : 97;
    }
    return true;
}
