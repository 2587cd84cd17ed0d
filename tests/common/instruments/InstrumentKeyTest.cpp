// Instrument keys and the bit fields of the market word.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"

namespace {

TEST(CodeInfo, SixCharacterCodeHasNoTerminatorAndKeepsPadding)
{
    const CodeInfo full(0x1100, "600000");
    uint8_t image[8];
    full.toBytes(image);
    const uint8_t expected[8] = {0x00, 0x11, '6', '0', '0', '0', '0', '0'};
    EXPECT_EQ(0, std::memcmp(image, expected, 8));
    EXPECT_EQ(full.codeText(), "600000");
    EXPECT_EQ(CodeInfo::fromBytes(image), full);

    const CodeInfo padded(0x1200, "2A01  ");
    EXPECT_EQ(padded.codeText(), "2A01  ");
    EXPECT_FALSE(padded == CodeInfo(0x1200, "2A01"));
    EXPECT_TRUE(CodeInfo().isEmpty());
    EXPECT_EQ(CodeInfo::GetCodeText(nullptr), "");
}

TEST(MarketWord, FieldHelpers)
{
    EXPECT_EQ(GetMarketKind(0x8123), -32768);
    EXPECT_EQ(GetMarketKind(0x8000), GetMarketKind(0x8123));
    EXPECT_EQ(GetMarketKind(0x1101), 0x1000);
    EXPECT_EQ(MarketClassOf(0x8101), static_cast<int16_t>(0x8100));
    EXPECT_EQ(GetMarketExchange(0x1201), 0x0200);
    EXPECT_EQ(GetSubMarket(0x120E), 14);
    EXPECT_EQ(GetMarketTypeIndex(nullptr, 0x110A), 10);
    EXPECT_TRUE(IsMarketCategory(0x1100, 0x1201));
    EXPECT_FALSE(IsMarketCategory(0x1100, 0x2100));
}

TEST(MarketWord, IndexTest)
{
    struct Case {
        int market;
        bool index;
    } cases[] = {
        {0x1100, true}, {0x120E, true}, {0x1101, false}, {0x1000, false},
        {0x2100, false}, {0x1400, true}, {0x110E, true}, {0x4100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStockMarketCode(c.market), c.index) << std::hex << c.market;
}

TEST(MarketWord, HandUnitOfCode)
{
    struct Case {
        uint16_t market;
        int hand;
        int expected;
    } cases[] = {
        {0x2100, 500, 1},   // Hong Kong: always 1
        {0x1101, 0, 100},   // Shanghai A share
        {0x1101, 500, 500},
        {0x110A, 500, 1},   // Shanghai type 10
        {0x1203, 0, 1},     // mainland type 3
        {0x1200, 0, 1},     // an index
        {0x4101, 0, 1},     // futures
        {0x5101, 0, 1},
        {0x8101, 0, 1},
        {0x1101, 0x10000, 100},  // the hand is taken as 16 bits
    };
    for (const Case& c : cases) {
        const CodeInfo key(c.market, "000001");
        EXPECT_EQ(GetHandUnitOfCode(&key, c.hand), c.expected) << std::hex << c.market << " " << c.hand;
    }
    EXPECT_EQ(GetHandUnitOfCode(nullptr, 500), 1);
}

TEST(MarketWord, HandUnitOfQuoteReadsTheFieldOfTheRecordKind)
{
    std::vector<uint8_t> quote(112, 0);
    auto put = [&](std::size_t at, int32_t v) { std::memcpy(quote.data() + at, &v, 4); };
    put(76, 10);
    put(104, 200);
    put(68, 5);
    const CodeInfo stock(0x1101, "600000"), index(0x1100, "1A0001"), futures(0x4101, "CU0601"),
        hk(0x2101, "00001 "), type10(0x110A, "000001"), other(0x3101, "000001");
    EXPECT_EQ(GetHandUnitOfQuote(&stock, quote.data(), quote.size()), 200);
    EXPECT_EQ(GetHandUnitOfQuote(&index, quote.data(), quote.size()), 10);
    EXPECT_EQ(GetHandUnitOfQuote(&futures, quote.data(), quote.size()), 5);
    EXPECT_EQ(GetHandUnitOfQuote(&hk, quote.data(), quote.size()), 1);
    EXPECT_EQ(GetHandUnitOfQuote(&type10, quote.data(), quote.size()), 1);
    EXPECT_EQ(GetHandUnitOfQuote(&other, quote.data(), quote.size()), 100);
    // No quote: the key alone; a field the record does not hold counts as no hand.
    EXPECT_EQ(GetHandUnitOfQuote(&stock, nullptr, 0), 100);
    EXPECT_EQ(GetHandUnitOfQuote(&stock, quote.data(), 80), 100);
    put(104, 0);
    EXPECT_EQ(GetHandUnitOfQuote(&stock, quote.data(), quote.size()), 100);
    put(104, 0x10064);   // cut to 16 bits: 100
    EXPECT_EQ(GetHandUnitOfQuote(&stock, quote.data(), quote.size()), 100);
}

TEST(MarketWord, IndexIds)
{
    struct Case {
        uint16_t market;
        const char* code;
        int id;
    } cases[] = {
        {0x1100, "1A0001", 18}, {0x1100, "1a0002", 19}, {0x1100, "1A0003", 20},
        {0x1200, "2C01  ", 25}, {0x1200, "2A01  ", 27}, {0x1200, "2A01", 27},
        {0x1200, "2A02  ", 28}, {0x1200, "2A03  ", 29}, {0x1100, "1B0001", 40},
        {0x1101, "600000", 96},
    };
    for (const Case& c : cases) {
        const CodeInfo key(c.market, c.code);
        EXPECT_EQ(GetIndexId(&key), c.id) << c.code;
    }
    EXPECT_EQ(GetIndexId(nullptr), 96);

    EXPECT_EQ(IndexIdToCode(24).code, "1B0001");
    EXPECT_EQ(IndexIdToCode(24).marketClass, 0x1100);
    EXPECT_EQ(IndexIdToCode(26).code, "2A01  ");
    EXPECT_EQ(IndexIdToCode(26).marketClass, 0x1200);
    EXPECT_EQ(IndexIdToCode(34).code, "1A0001");
    EXPECT_EQ(IndexIdToCode(15).marketClass, -1);
    EXPECT_EQ(IndexIdToCode(35).code, "");
}

} // namespace
