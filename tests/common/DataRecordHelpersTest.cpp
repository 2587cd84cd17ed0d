// Masked field records, finance slots, block code readers, mark lists and key comparisons.
#include "common/DataRecordHelpers.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using instrtest::le16;
using instrtest::le32;

std::string key(uint16_t market, const std::string& code)
{
    std::string b;
    le16(b, market);
    std::string c = code;
    c.resize(6, '\0');
    return b + c;
}

TEST(DataRecordHelpers, MaskedRecords)
{
    EXPECT_EQ(MaskedFieldsSize(0), 0);
    EXPECT_EQ(MaskedFieldsSize(0xFFFFFFFF), 128);
    EXPECT_EQ(MaskedFieldsSize(0x21), 8);

    std::string rec = key(0x4101, "cu0501");
    le32(rec, 111);
    le32(rec, 222);
    le32(rec, 333);
    const auto* src = reinterpret_cast<const uint8_t*>(rec.data());
    uint32_t a[kMaskedFirstFields] = {}, b[kMaskedSecondFields] = {};
    CodeInfo head;
    EXPECT_EQ(UnpackMaskedQuote(src, src + rec.size(), 0, 0, a, b, &head), src + 8);
    EXPECT_EQ(head, CodeInfo(0x4101, "cu0501"));
    EXPECT_EQ(UnpackMaskedQuote(src, src + rec.size(), 0x21, 0x2, a, b, nullptr), src + 20);
    EXPECT_EQ(a[0], 111u);
    EXPECT_EQ(a[5], 222u);
    EXPECT_EQ(b[1], 333u);
    EXPECT_EQ(a[1], 0u);  // clear bits leave fields alone
    EXPECT_EQ(UnpackMaskedQuote(src, src + rec.size(), 0x7, 0x2, a, b, nullptr), nullptr);  // runs past
    EXPECT_EQ(UnpackMaskedQuote(nullptr, src, 0, 0, a, b, nullptr), nullptr);

    // Field 5 of a futures instrument is an integer made a float; stocks carry the float.
    std::string body;
    le32(body, 1234);
    le32(body, 9);   // second bit 4: skipped
    le32(body, 77);  // second bit 6: third[0]
    StockUserInfo futures;
    futures.key = CodeInfo(0x4101, "cu0501");
    uint32_t third[kMaskedThirdFields] = {};
    std::memset(b, 0, sizeof b);
    const auto* p = reinterpret_cast<const uint8_t*>(body.data());
    EXPECT_EQ(ReadMaskedQuoteRecord(p, body.size(), a, b, &futures, third, 0x20, 0x50), 12);
    float f;
    std::memcpy(&f, &a[5], 4);
    EXPECT_EQ(f, 1234.0f);
    EXPECT_EQ(b[4], 0u);
    EXPECT_EQ(third[0], 77u);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    EXPECT_EQ(ReadMaskedQuoteRecord(p, body.size(), a, b, &stock, third, 0x20, 0), 4);
    EXPECT_EQ(a[5], 1234u);
    EXPECT_EQ(ReadMaskedQuoteRecord(p, body.size(), a, b, &stock, third, 0, 0), 0);
    EXPECT_EQ(ReadMaskedQuoteRecord(p, 8, a, b, &stock, third, 0x7, 0), 0);
    EXPECT_EQ(ReadMaskedQuoteRecord(p, body.size(), a, nullptr, &stock, third, 0x20, 0), 0);
}

TEST(DataRecordHelpers, FinanceSlots)
{
    const std::pair<int, int> cases[] = {
        {10048, 0}, {10053, 1}, {10054, 2}, {10049, 3}, {10051, 4}, {10067, 5}, {10055, 6},
        {10061, 6}, {10102, 6}, {10062, 7}, {10103, 7}, {10104, 8}, {10111, 15}, {10056, 16},
        {10063, 16}, {10112, 16}, {10064, 17}, {10113, 17}, {10114, 18}, {10121, 25},
        {10126, 27}, {10127, 27}, {10050, -1}, {10122, -1}, {10125, -1}, {0, -1},
    };
    for (const auto& [id, slot] : cases) EXPECT_EQ(FinanceFieldSlot(id), slot) << id;
}

TEST(DataRecordHelpers, MarkListsAndKeys)
{
    DataMarkLists lists;
    DataListNode* head = NewDataMarkList(lists);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_NE(head->GetAt(2), nullptr);
    EXPECT_EQ(head->GetAt(3), nullptr);
    head->GetAt(1)->value = 5;
    AppendDataListNodes(head->GetAt(2), 2);
    ASSERT_NE(head->GetAt(4), nullptr);
    EXPECT_EQ(head->GetAt(1)->value, 5);
    FreeDataMarkLists(lists);
    EXPECT_TRUE(lists.empty());

    const std::string k = key(0x1101, "600000");
    const std::string record = std::string(4, 'x') + k + "tail";
    const auto* kp = reinterpret_cast<const uint8_t*>(k.data());
    EXPECT_EQ(CompareCodeKey(kp, reinterpret_cast<const uint8_t*>(record.data())), 0);
    EXPECT_EQ(CompareCodeKeyOrNull(kp, nullptr), 0);
    const std::string other = std::string(4, 'x') + key(0x1101, "600001");
    EXPECT_LT(CompareCodeKey(kp, reinterpret_cast<const uint8_t*>(other.data())), 0);

    GlobalBuffer buffer;
    EXPECT_TRUE(buffer.Allocate(16));
    EXPECT_EQ(buffer.data()[15], 0);
    EXPECT_FALSE(buffer.Allocate(0));
    EXPECT_EQ(buffer.data(), nullptr);
}

TEST(DataRecordHelpers, BlockReaders)
{
    instrtest::Sandbox box;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1,
        {{"A股", 0x1101, 2, 0}},
        {{"浦发银行", 0x1101, "600000", 3, 0}, {"华夏银行", 0x1101, "600015", 4, 0}})), nullptr);
    std::filesystem::create_directories(box.dir() + "Block");
    auto write = [&](const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Block/" + name + ".blk", bytes));
    };
    std::string magic;
    le32(magic, 888);

    write("Empty", magic);
    GlobalBuffer buffer;
    EXPECT_EQ(ReadBlockCodes(buffer, "Empty"), 0);
    EXPECT_EQ(LoadBlockStocks(nullptr, "Empty"), 0);

    write("Two", magic + key(0x1101, "600015") + key(0x1101, "424242") + "z");
    EXPECT_EQ(ReadBlockCodes(buffer, " Two "), 2);
    ASSERT_EQ(buffer.size(), 16u);
    EXPECT_EQ(std::memcmp(buffer.data() + 8, key(0x1101, "424242").data(), 8), 0);
    // The unknown code is skipped, not replaced by the default record.
    std::vector<StockUserInfo*> stocks;
    EXPECT_EQ(LoadBlockStocks(&stocks, "Two"), 1);
    ASSERT_EQ(stocks.size(), 1u);
    EXPECT_EQ(stocks[0]->key, CodeInfo(0x1101, "600015"));

    std::string old;
    le16(old, 165);
    le16(old, 0);
    for (const char* code : {"600000", "313131"}) old += std::string("..") + code + "1234";
    write("Old", old);
    stocks.clear();
    EXPECT_EQ(LoadBlockStocks(&stocks, "Old"), 1);
    EXPECT_EQ(instrtest::ReadAll(box.dir() + "Block/Old.blk"),
              magic + key(0x1101, "600000") + key(0, "313131"));
    EXPECT_EQ(LoadBlockStocks(nullptr, "Old"), 1);

    write("Bad", std::string("\x01\x00\x00\x00", 4) + key(0x1101, "600000"));
    EXPECT_EQ(ReadBlockCodes(buffer, "Bad"), 0);
    EXPECT_EQ(LoadBlockStocks(nullptr, "Bad"), 0);
    EXPECT_EQ(LoadBlockStocks(nullptr, ""), 0);
    EXPECT_EQ(ReadBlockCodes(buffer, "../x"), 0);
}

} // namespace
