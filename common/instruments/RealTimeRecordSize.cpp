#include "common/instruments/RealTimeRecordSize.h"

#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"

namespace {
constexpr int kIndexRecordSize = 80;
constexpr int kStockRecordSize = int(kStockRecordBytes);
constexpr int kHongKongRecordSize = 108;
constexpr int kFuturesRecordSize = 96;
constexpr int kForexRecordSize = 56;
// A Hong Kong record keeps its best ask beside the bid and the queues' first levels after them.
constexpr BestQuoteFields kHongKongBest = {24, 36, 28, 56};
} // namespace

int RealTimeRecordSize(const CodeInfo* code, int extra)
{
    if (!code)
        return 0;
    int size = 0;
    switch (code->market & 0xF000) {
    case kCategoryStock:
        size = HasStockRecord(code->market) ? kStockRecordSize : kIndexRecordSize;
        break;
    case kCategoryHongKong:
        size = kHongKongRecordSize;
        break;
    case kCategoryFutures:
    case kCategoryForeign:
        size = kFuturesRecordSize;
        break;
    case kCategoryForex:
        size = kForexRecordSize;
        break;
    default:
        return 0;
    }
    return size + extra;
}

const uint8_t* NextRealTimeRecord(const uint8_t* record, const CodeInfo* code, int* size, int* total, int given)
{
    int n = given;
    if (n == 0) {
        const int rt = RealTimeRecordSize(code);
        n = rt == 0 ? 0 : rt + kQuoteRecordPrefix;
    }
    if (size)
        *size = n;
    if (n == 0)
        return record;
    if (total)
        *total += n;
    return record ? record + n : record;
}

bool HasStockRecord(int market)
{
    return (market & 0xF000) == kCategoryStock && !IsStockMarketCode(market);
}

BestQuoteFields BestQuoteFieldsOf(int market)
{
    if (HasStockRecord(market))
        return {StockBidPriceAt(0), StockBidVolumeAt(0), StockAskPriceAt(0), StockAskVolumeAt(0)};
    if ((market & 0xF000) == kCategoryHongKong)
        return kHongKongBest;
    return {kBodyBidPrice, kBodyBidVolume, kBodyAskPrice, kBodyAskVolume};
}
