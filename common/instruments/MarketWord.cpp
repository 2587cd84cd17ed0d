#include "common/instruments/MarketWord.h"

#include <cstring>

#include "platform/base/Text.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/MarketTypeIndex.h"

namespace {

bool isHandOneType(int market)
{
    const int word = market & 0xFFFF;
    return (word & 0xFFF0) == kClassShanghai && (word & 0xF) == 10;
}

int32_t readField(const void* quote, std::size_t size, std::size_t offset)
{
    if (!quote || offset + 4 > size)
        return 0;
    const auto* p = static_cast<const uint8_t*>(quote) + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

struct IndexPage {
    int id;
    uint16_t marketClass;
    const char* code;
};

constexpr IndexPage kIndexPages[] = {
    {16, kClassShanghai, "1B0007"}, {17, kClassShanghai, "1A0001"}, {18, kClassShanghai, "1A0001"},
    {19, kClassShanghai, "1A0002"}, {20, kClassShanghai, "1A0003"}, {21, kClassShanghai, "1A0001"},
    {22, kClassShanghai, "1A0001"}, {23, kClassShanghai, "1A0001"}, {24, kClassShanghai, "1B0001"},
    {25, kClassShenzhen, "2C01  "}, {26, kClassShenzhen, "2A01  "}, {27, kClassShenzhen, "2A01  "},
    {28, kClassShenzhen, "2A02  "}, {29, kClassShenzhen, "2A03  "}, {30, kClassShenzhen, "2A01  "},
    {31, kClassShenzhen, "2A01  "}, {32, kClassShenzhen, "2A01  "}, {33, kClassShenzhen, "2A01  "},
    {34, kClassShanghai, "1A0001"},
};

struct IndexIdOfCode {
    const char* code;
    int id;
};

constexpr IndexIdOfCode kIndexIds[] = {
    {"1A0001", 18}, {"1A0002", 19}, {"1A0003", 20}, {"2C01", 25},
    {"2A01", 27},   {"2A02", 28},   {"2A03", 29},
};

} // namespace

int16_t GetMarketKind(int market)
{
    return static_cast<int16_t>(static_cast<uint16_t>(market & 0xF000));
}

int GetMarketExchange(int market)
{
    return market & 0x0F00;
}

int GetMarketTypeIndex(const CKtBourseInfo*, int market)
{
    return TypeIndexOfMarket(market);
}

bool IsMarketCategory(int a, int b)
{
    return GetMarketKind(a) == GetMarketKind(b);
}

bool IsKnownMarketCategory(int market)
{
    switch (market & 0xF000) {
    case kCategoryStock:
    case kCategoryHongKong:
    case kCategoryFutures:
    case kCategoryForeign:
    case kCategoryForex:
        return true;
    default:
        return false;
    }
}

int GetDefaultHandUnit(int market, int hand)
{
    const int16_t h = static_cast<int16_t>(hand);
    if (h > 0)
        return h;
    const uint16_t category = static_cast<uint16_t>(market & 0xF000);
    if (category == kCategoryFutures || category == kCategoryForeign || category == kCategoryForex)
        return 1;
    if (category == kCategoryStock && (market & 0xF) == 3)
        return 1;
    if (IsStockMarketCode(market))
        return 1;
    return 100;
}

int GetHandUnitOfCode(const CodeInfo* code, int hand)
{
    if (!code || isHandOneType(code->market) ||
        (code->market & 0xF000) == kCategoryHongKong)
        return 1;
    return GetDefaultHandUnit(code->market, hand);
}

int GetHandUnitOfQuote(const CodeInfo* code, const void* quote, std::size_t quoteSize)
{
    if (!code || !quote)
        return GetHandUnitOfCode(code, 0);
    const int market = code->market;
    int32_t hand = 0;
    switch (market & 0xF000) {
    case kCategoryStock:
        if (isHandOneType(market))
            return 1;
        hand = readField(quote, quoteSize,
                         IsStockMarketCode(market) ? kIndexQuoteHandOffset : kStockQuoteHandOffset);
        break;
    case kCategoryHongKong:
    case kCategoryForex:
        hand = 1;
        break;
    case kCategoryFutures:
    case kCategoryForeign:
        hand = readField(quote, quoteSize, kFuturesQuoteHandOffset);
        break;
    default:
        hand = 0;
        break;
    }
    return GetDefaultHandUnit(market, static_cast<int16_t>(hand));
}

int GetIndexId(const CodeInfo* code)
{
    if (!code || !IsStockMarketCode(code->market))
        return kIndexIdNotIndex;
    // Only the trailing white space matters; a leading blank stays part of the code.
    std::string trimmed = CodeInfo::GetCodeText(code);
    while (!trimmed.empty() && std::strchr(" \t\r\n\v\f", trimmed.back()))
        trimmed.pop_back();
    for (const IndexIdOfCode& entry : kIndexIds)
        if (plat::equalsNoCase(trimmed, entry.code))
            return entry.id;
    return kIndexIdOtherIndex;
}

IndexPageCode IndexIdToCode(int id)
{
    for (const IndexPage& page : kIndexPages)
        if (page.id == id)
            return {page.marketClass, page.code};
    return {};
}

