#include "quote/TradingMinutes.h"

#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"

#include <cstdio>

void FormatMinuteTime(std::string& out, int index, int firstMinutes, int secondStart, int firstStart)
{
    // Index n is the first minute of the second segment, as the minute tables count.
    const int minute = index >= firstMinutes ? secondStart + index - firstMinutes : firstStart + index;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minute / 60, minute % 60);
    out = buffer;
}

bool GetTradingSegments(const StockUserInfo* stock, std::int16_t* minutes, std::int16_t* start, std::int16_t* end,
                        std::int64_t* openTime, std::int64_t* secondTime)
{
    if (!stock) return false;
    const CKtBourseInfo* bourse = FindBourseOfMarket(stock->key.market);
    if (!bourse || bourse->record().date <= 0) return false;
    const MarketTypeEntry* type = GetMarketTypeEntry(stock->key.market);
    if (!type) return false;
    const int open = type->periods[0][0];
    const int close = type->periods[0][1];
    const int open2 = type->periods[1][0];
    const int date = bourse->record().date;
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    const std::int64_t first = MarketTimeFromParts(year, month, day, open / 60, open % 60, 0);
    const std::int64_t second = MarketTimeFromParts(year, month, day, open2 / 60, open2 % 60 + 1, 0);
    const MarketDateTime a = MarketTimeToParts(first);
    const MarketDateTime b = MarketTimeToParts(second);
    if (minutes) *minutes = static_cast<std::int16_t>(close - open + 1);
    if (openTime) *openTime = first;
    if (secondTime) *secondTime = second;
    if (start) *start = static_cast<std::int16_t>(a.hour * 60 + a.minute);
    if (end) *end = static_cast<std::int16_t>(b.hour * 60 + b.minute);
    return true;
}
