// The local store's answers from its cache files and data files: index summary, field table,
// ranking, numbered and trend files, tick and big-order-trend block files, big orders, market
// trend and the formula snapshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/BigOrderFile.h"
#include "data/files/HisDataFile.h"
#include "common/instruments/BourseRegistry.h"
#include "data/store/DataFileName.h"
#include "data/store/DataManagerBase.h"
#include "data/store/DiskChannelFixture.h"
#include "data/store/DiskIndicateData.h"
#include "platform/base/Path.h"

using storetest::CodeBytes;
using storetest::DiskChannelTest;
using storetest::Request;

namespace {

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, std::size_t from, std::size_t n)
{
    return std::vector<uint8_t>(v.begin() + from, v.begin() + from + n);
}

// A real-time record of 112 bytes with open, high, low, newest price and volume.
std::vector<uint8_t> Quote(int32_t open, int32_t high, int32_t low, int32_t last, uint32_t volume)
{
    std::vector<uint8_t> rt(112, 0);
    pkt::Put<int32_t>(rt.data(), 0, open);
    pkt::Put<int32_t>(rt.data(), 4, high);
    pkt::Put<int32_t>(rt.data(), 8, low);
    pkt::Put<int32_t>(rt.data(), 12, last);
    pkt::Put<uint32_t>(rt.data(), 16, volume);
    return rt;
}

std::string Code6(int i)
{
    char text[12];
    std::snprintf(text, sizeof text, "%06d", 600000 + i);
    return text;
}

class StoreAnswersTest : public DiskChannelTest {
protected:
    // The code's stored record: other-data block and real-time record.
    void Store(CKtTrendFile* file, const CodeInfo& code, const std::vector<uint8_t>& other,
               const std::vector<uint8_t>& rt)
    {
        ASSERT_TRUE(file->WriteStockBody(&code, other, 0));
        ASSERT_TRUE(file->WriteStockBody(&code, rt, 24));
    }
    const std::vector<uint8_t>& Only()
    {
        EXPECT_EQ(window.events.size(), 2u);
        static const std::vector<uint8_t> none;
        return window.events.empty() ? none : window.events[0].bytes;
    }
};

} // namespace

TEST_F(StoreAnswersTest, RankingByGainDescendingPutsUnpricedStocksLast)
{
    std::vector<std::string> codes;
    for (int i = 0; i < 500; ++i)
        codes.push_back(Code6(i));
    CKtTrendFile* file = ReadyTable(codes);
    ASSERT_NE(file, nullptr);
    // Previous close 1000 for all; stocks 495-499 have no price.
    for (int i = 0; i < 500; ++i)
        Store(file, CodeInfo(0x1100, codes[i]), storetest::Pattern(24, uint8_t(i)),
              Quote(1000, 1600, 900, i < 495 ? 1000 + i : 0, 10 * i));

    auto ask = [&](int16_t start, int16_t count, int16_t descending) {
        std::vector<uint8_t> body(24, 0);
        pkt::Put<uint16_t>(body.data(), 0, 0x1100);
        pkt::Put<int16_t>(body.data(), 2, start);
        pkt::Put<int16_t>(body.data(), 4, count);
        pkt::Put<int16_t>(body.data(), 6, descending);
        pkt::Put<int32_t>(body.data(), 8, 10057);
        window.events.clear();
        Ask(Request(0x0203, -24, body));
    };
    ask(0, 20, 1);
    const std::vector<uint8_t> top = Only();
    ASSERT_EQ(top.size(), 20u + 296 * 21);  // the whole space is sent
    EXPECT_EQ(pkt::I16(top.data(), 16), 20);
    EXPECT_EQ(CodeInfo::fromBytes(top.data() + 8), CodeInfo(0x1100, codes[0]));  // first collected
    for (int row = 0; row < 20; ++row) {
        const std::size_t at = 20 + std::size_t(112) * row;
        SCOPED_TRACE(row);
        EXPECT_EQ(CodeInfo::fromBytes(top.data() + at), CodeInfo(0x1100, codes[494 - row]));
        EXPECT_EQ(pkt::I32(top.data(), at + 32 + 12), 1494 - row);
        EXPECT_EQ(Slice(top, at + 8, 24), storetest::Pattern(24, uint8_t(494 - row)));
    }

    // The tail: five priced stocks, then the five without a price with their code only.
    ask(490, 20, 1);
    const std::vector<uint8_t> tail = Only();
    ASSERT_EQ(pkt::I16(tail.data(), 16), 10);
    for (int row = 0; row < 10; ++row) {
        const std::size_t at = 20 + std::size_t(112) * row;
        SCOPED_TRACE(row);
        if (row < 5) {
            EXPECT_EQ(CodeInfo::fromBytes(tail.data() + at), CodeInfo(0x1100, codes[4 - row]));
            EXPECT_EQ(pkt::I32(tail.data(), at + 32 + 12), 1004 - row);
        } else {
            const CodeInfo code = CodeInfo::fromBytes(tail.data() + at);
            EXPECT_GE(code.market, 0x1100);
            EXPECT_EQ(Slice(tail, at + 8, 104), std::vector<uint8_t>(104, 0));
        }
    }

    // Ascending: the unpriced stocks are behind too; the smallest gain first.
    ask(0, 1, 0);
    EXPECT_EQ(CodeInfo::fromBytes(Only().data() + 20), CodeInfo(0x1100, codes[0]));
    ask(495, 5, 0);
    EXPECT_EQ(Slice(Only(), 28, 104), std::vector<uint8_t>(104, 0));

    // Starting past the candidates, or a column without a key rule: no answer.
    ask(500, 5, 1);
    EXPECT_TRUE(window.events.empty());
    std::vector<uint8_t> body(24, 0);
    pkt::Put<uint16_t>(body.data(), 0, 0x1100);
    pkt::Put<int16_t>(body.data(), 4, 5);
    pkt::Put<int32_t>(body.data(), 8, 99999);
    Ask(Request(0x0203, -24, body));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, FieldTableRecordsFollowTheMasks)
{
    CKtTrendFile* file = ReadyTable({"600000", "600001"});
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> rt = storetest::Pattern(112, 1);
    Store(file, CodeInfo(0x1100, "600000"), storetest::Pattern(24, 200), rt);

    struct Case {
        uint32_t a, b;
        std::size_t size;
        std::vector<std::pair<std::size_t, std::size_t>> slots;  // record offset -> rt/other offset
    };
    const Case cases[] = {
        {0x1, 0, 12, {{8, 0}}},
        {0x1000 | 0x10000 | 0x4000000, 0, 20, {{12, 64}, {16, 104}}},
        {0x80000000u, 0x1 | 0x20, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        std::vector<uint8_t> body(20, 0);
        pkt::Put<uint32_t>(body.data(), 0, c.a);
        pkt::Put<uint32_t>(body.data(), 4, c.b);
        pkt::Put<uint16_t>(body.data(), 8, 0x1100);
        window.events.clear();
        Ask(Request(0x0202, -20, body));
        const std::vector<uint8_t> a = Only();
        ASSERT_EQ(a.size(), 28 + 2 * c.size);
        EXPECT_EQ(pkt::I32(a.data(), 24), int32_t(2 * c.size));
        EXPECT_EQ(CodeInfo::fromBytes(a.data() + 28), CodeInfo(0x1100, "600000"));
        EXPECT_EQ(CodeInfo::fromBytes(a.data() + 28 + c.size), CodeInfo(0x1100, "600001"));
        for (const auto& [at, from] : c.slots)
            EXPECT_EQ(Slice(a, 28 + at, 4), Slice(rt, from, 4));
    }
    // B bits 0 and 5: other-data words 0 and 5, after a zero slot of A bit 31.
    std::vector<uint8_t> body(20, 0);
    pkt::Put<uint32_t>(body.data(), 4, 0x21);
    pkt::Put<uint16_t>(body.data(), 8, 0x1100);
    window.events.clear();
    Ask(Request(0x0202, -20, body));
    const std::vector<uint8_t> a = Only();
    EXPECT_EQ(Slice(a, 28 + 8, 4), Slice(storetest::Pattern(24, 200), 0, 4));
    EXPECT_EQ(Slice(a, 28 + 12, 4), Slice(storetest::Pattern(24, 200), 20, 4));

    // A selector without a market table: no answer.
    pkt::Put<uint16_t>(body.data(), 8, 0x1200);
    window.events.clear();
    Ask(Request(0x0202, -20, body));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, IndexSummaryOfTheTwoMainIndexes)
{
    CKtTrendFile* sh = ReadyTable({"1A0001"});
    ASSERT_NE(sh, nullptr);
    std::vector<uint8_t> rt = storetest::Pattern(112, 7);
    Store(sh, CodeInfo(0x1100, "1A0001"), std::vector<uint8_t>(24, 0), rt);

    Ask(Request(0x0101, 0));
    const std::vector<uint8_t> a = Only();
    ASSERT_EQ(a.size(), 84u);
    EXPECT_EQ(pkt::U16(a.data(), 0), 0x0A02);
    EXPECT_EQ(pkt::I32(a.data(), 4), 0);  // the request header is not copied
    EXPECT_EQ(pkt::I16(a.data(), 16), 2);
    EXPECT_EQ(CodeInfo::fromBytes(a.data() + 20), CodeInfo(0x1100, "1A0001"));
    EXPECT_EQ(Slice(a, 28, 12), Slice(rt, 12, 12));
    EXPECT_EQ(Slice(a, 40, 2), Slice(rt, 24, 2));
    EXPECT_EQ(Slice(a, 50, 2), Slice(rt, 58, 2));
    // No Shenzhen index: its record stays zero.
    EXPECT_EQ(Slice(a, 52, 32), std::vector<uint8_t>(32, 0));

    window.events.clear();
    Ask(Request(0x0102, 0));
    Ask(Request(0x0A05, 0));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, NumberedFileLengthsAndTrendFile)
{
    ReadyTable({"600000"});
    const std::string base = MakeOtherFilePath(0x1100, kNameOtherGeneral);
    struct Case {
        int16_t number;
        std::size_t length;
        bool answered;
    };
    const Case cases[] = {{3, 24, true}, {4, 32, false}, {5, 8, false}, {6, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::vector<uint8_t> image = storetest::Pattern(c.length, 50);
        ASSERT_TRUE(plat::writeFileAtomic(base + std::to_string(c.number),
                                          std::string(image.begin(), image.end())));
        std::vector<uint8_t> body(8, 0);
        pkt::Put<uint16_t>(body.data(), 0, 0x1100);
        pkt::Put<int16_t>(body.data(), 2, 1);
        pkt::Put<int16_t>(body.data(), 4, 1);
        pkt::Put<int16_t>(body.data(), 6, c.number);
        window.events.clear();
        Ask(Request(0x0205, -8, body));
        ASSERT_EQ(window.events.size(), c.answered ? 2u : 0u);
        if (c.answered) {
            const std::vector<uint8_t>& a = window.events[0].bytes;
            ASSERT_EQ(a.size(), c.length);
            EXPECT_EQ(pkt::U16(a.data(), 0), 0x0205);
            EXPECT_EQ(pkt::I32(a.data(), 4), 0x1234);
            EXPECT_EQ(Slice(a, 16, 8), Slice(image, 16, 8));
        }
    }

    const CodeInfo code(0x1100, "600000");
    const std::vector<uint8_t> ten = storetest::Pattern(200, 9);
    ASSERT_TRUE(plat::writeFileAtomic(MakeDataFileName(&code, kNameTrend, 0, std::string(), nullptr),
                                      std::string(ten.begin(), ten.end())));
    std::vector<uint8_t> body = CodeBytes(0x1100, "600000");
    body.resize(12, 0);
    window.events.clear();
    Ask(Request(0x0304, -12, body));
    const std::vector<uint8_t> a = Only();
    ASSERT_EQ(a.size(), 200u);
    EXPECT_EQ(pkt::U16(a.data(), 0), 0x0304);
    EXPECT_EQ(Slice(a, 16, 184), Slice(ten, 16, 184));
    pkt::Put<int32_t>(body.data(), 8, 1);
    window.events.clear();
    Ask(Request(0x0304, -12, body));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, TicksAndSummaryFromTheirBlockFiles)
{
    CKtTrendFile* file = ReadyTable({"600000"});
    ASSERT_NE(file, nullptr);
    const CodeInfo code(0x1100, "600000");
    const std::string tik = MakeDataFileName(&code, kNameTicks, 0, std::string(), nullptr);
    {
        CHisDataFile his(tik, kHisKindTicks);
        ASSERT_TRUE(his.Load());
        const std::vector<uint8_t> today = storetest::Pattern(24 * 10, 1);
        const std::vector<uint8_t> before = storetest::Pattern(24 * 4, 99);
        const std::vector<uint8_t> entry(16, 0);
        ASSERT_TRUE(his.WriteBlock(before, 4, entry, 20240314));
        ASSERT_TRUE(his.WriteBlock(today, 10, entry, 20240315));
    }
    std::vector<uint8_t> body = CodeBytes(0x1100, "600000");
    Ask(Request(0x0601, 1, body));
    std::vector<uint8_t> a = Only();
    ASSERT_EQ(a.size(), 20u + 240);
    EXPECT_EQ(pkt::I32(a.data(), 16), 10);
    EXPECT_EQ(Slice(a, 20, 240), storetest::Pattern(240, 1));

    // A range of another day: 2 records that end 1 before the block's last.
    body.resize(16, 0);
    pkt::Put<int16_t>(body.data(), 8, 1);
    pkt::Put<uint16_t>(body.data(), 10, 2);
    pkt::Put<int32_t>(body.data(), 12, 20240314);
    window.events.clear();
    Ask(Request(0x0604, 2, body));
    a = Only();
    ASSERT_EQ(pkt::I32(a.data(), 16), 2);
    EXPECT_EQ(Slice(a, 20, 48), Slice(storetest::Pattern(96, 99), 24, 48));

    // 0x0305 carries the stored record before the ticks.
    Store(file, code, storetest::Pattern(24, 3), Quote(1, 2, 3, 4, 5));
    window.events.clear();
    Ask(Request(0x0305, 1, CodeBytes(0x1100, "600000")));
    a = Only();
    ASSERT_EQ(a.size(), 156u + 240);
    EXPECT_EQ(Slice(a, 16, 24), storetest::Pattern(24, 3));
    EXPECT_EQ(pkt::I32(a.data(), 40 + 12), 4);
    EXPECT_EQ(pkt::I32(a.data(), 152), 10);

    // The tick summary reads the same path under another kind: nothing, and the ticks stay.
    window.events.clear();
    Ask(Request(0x0605, 1, CodeBytes(0x1100, "600000")));
    EXPECT_TRUE(window.events.empty());
    Ask(Request(0x0601, 1, CodeBytes(0x1100, "600000")));
    EXPECT_EQ(pkt::I32(Only().data(), 16), 10);

    // A code without a tick file and without a price: no 0x0305 answer; 0x0601 answers zero.
    window.events.clear();
    Ask(Request(0x0305, 1, CodeBytes(0x1100, "600001")));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, BigOrderTrendAndBigOrders)
{
    ReadyTable({"600000"});
    const CodeInfo code(0x1100, "600000");
    {
        CHisDataFile bso(MakeDataFileName(&code, kNameBigOrderTrend, 0, std::string(), nullptr),
                         kHisKindBigOrderTrend);
        ASSERT_TRUE(bso.Load());
        ASSERT_TRUE(bso.WriteBlock(storetest::Pattern(96 * 3, 5), 3, std::vector<uint8_t>(16, 0), 20240315));
    }
    std::vector<uint8_t> body = CodeBytes(0x1100, "600000");
    body.resize(16, 0);
    pkt::Put<int16_t>(body.data(), 8, 0);
    pkt::Put<uint16_t>(body.data(), 10, 2);
    Ask(Request(0x0602, 2, body));
    std::vector<uint8_t> a = Only();
    ASSERT_EQ(a.size(), 28u + 192);
    EXPECT_EQ(pkt::I16(a.data(), 18), 2);
    EXPECT_EQ(pkt::I32(a.data(), 20), 20240315);
    EXPECT_EQ(pkt::I32(a.data(), 24), 2);
    EXPECT_EQ(Slice(a, 28, 192), Slice(storetest::Pattern(96 * 3, 5), 96, 192));

    std::vector<uint8_t> records(24 * 2, 0);
    for (int i = 0; i < 2; ++i) {
        pkt::Put<uint16_t>(records.data(), 24 * i + 4, 0x1100);
        pkt::Put<int32_t>(records.data(), 24 * i + 8, 70 + i);
    }
    ASSERT_TRUE(WriteBigOrders(records, 2));
    std::vector<uint8_t> req(140, 0);
    for (int i = 0; i < 128; ++i)
        req[4 + i] = uint8_t(i);
    pkt::Put<int32_t>(req.data(), 132, 2);
    pkt::Put<int16_t>(req.data(), 136, 0x1100);
    pkt::Put<int16_t>(req.data(), 138, 0x1200);
    window.events.clear();
    Ask(Request(0x0901, -140, req));
    a = Only();
    ASSERT_EQ(a.size(), 148u + 48);
    EXPECT_EQ(a[16], 0);
    EXPECT_EQ(a[16 + 127], 127);
    EXPECT_EQ(pkt::I32(a.data(), 144), 2);
    EXPECT_EQ(pkt::I32(a.data(), 148 + 24 + 8), 71);

    // More market words than the request holds: no answer.
    pkt::Put<int32_t>(req.data(), 132, 3);
    window.events.clear();
    Ask(Request(0x0901, -140, req));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, MarketTrendItemsByType)
{
    CKtTrendFile* file = ReadyTable({"600000"});
    ASSERT_NE(file, nullptr);
    const CodeInfo code(0x1100, "600000");
    std::vector<uint8_t> block(kTickHeadSize + 2 * kStoredMinuteRecordSize, 0);
    const std::vector<uint8_t> minutes = storetest::Pattern(2 * kStoredMinuteRecordSize, 1);
    std::memcpy(block.data() + kTickHeadSize, minutes.data(), minutes.size());
    ASSERT_TRUE(file->WriteStockData(&code, block, int32_t(block.size()), int32_t(block.size())));
    Store(file, code, std::vector<uint8_t>(24, 0), storetest::Pattern(112, 40));

    struct Case {
        uint16_t type;
        std::size_t width;
        std::vector<std::pair<std::size_t, std::size_t>> parts;  // item offset, minute offset
    };
    const Case cases[] = {
        {0x0703, 8, {{0, 0}, {4, 4}}},
        {0x0704, 12, {{0, 0}, {8, 32}}},
        {0x0706, 16, {{8, 12}, {12, 16}}},
        {0x0702, 16, {{8, 24}, {12, 28}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        window.events.clear();
        Ask(Request(c.type, 1, CodeBytes(0x1100, "600000")));
        const std::vector<uint8_t> a = Only();
        ASSERT_EQ(a.size(), 100 + 2 * c.width);
        EXPECT_EQ(Slice(a, 16, 80), storetest::Pattern(80, 40));
        EXPECT_EQ(pkt::U16(a.data(), 96), 2);
        for (const auto& [at, from] : c.parts) {
            EXPECT_EQ(Slice(a, 100 + c.width + at, 2), Slice(minutes, 36 + from, 2));
        }
    }
    // The 0x0702 item ends with two zero bytes.
    EXPECT_EQ(Slice(window.events[0].bytes, 100 + 14, 2), std::vector<uint8_t>(2, 0));
    window.events.clear();
    Ask(Request(0x0707, 1, CodeBytes(0x1100, "600000")));
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreAnswersTest, SnapshotForTheFormulaLibrary)
{
    CKtTrendFile* file = ReadyTable({"600000"});
    ASSERT_NE(file, nullptr);
    const CodeInfo code(0x1100, "600000");
    EXPECT_EQ(BuildStockSnapshot(CodeInfo(0x1200, "000001")), nullptr);
    Store(file, code, storetest::Pattern(24, 11), storetest::Pattern(112, 60));
    const uint8_t* s = BuildStockSnapshot(code);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CodeInfo::fromBytes(s + 4), code);
    EXPECT_EQ(std::vector<uint8_t>(s + kSnapshotOtherAt, s + kSnapshotOtherAt + 24), storetest::Pattern(24, 11));
    EXPECT_EQ(std::vector<uint8_t>(s + kSnapshotRealTimeAt, s + kSnapshotRealTimeAt + 112),
              storetest::Pattern(112, 60));
    EXPECT_EQ(pkt::Get<double>(s, kSnapshotEquityAt), 0.0);

    // The indicator data's quote overrides open to amount.
    IndicatorCodeEntry* entry = FindCodeEntry(GetDiskIndicateData(3), &code, true);
    ASSERT_NE(entry, nullptr);
    std::memcpy(entry->record.data(), storetest::Pattern(112, 200).data(), 112);
    s = BuildStockSnapshot(code);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(s + kSnapshotRealTimeAt, s + kSnapshotRealTimeAt + 24),
              storetest::Pattern(24, 200));
    EXPECT_EQ(s[kSnapshotRealTimeAt + 24], storetest::Pattern(112, 60)[24]);
    GetDiskIndicateData(3)->entries.clear();
}

// The stored file's records by path, one after another into the same buffer as a screening
// reads them: only files of whole records are bars, each read as long as it is.
TEST(StoredFileImages, EachFileGivesItsOwnWholeRecordsIntoTheSameBuffer)
{
    std::string folder = (std::filesystem::temp_directory_path() / "orvex_images_XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const auto records = [](std::size_t bytes, uint8_t seed) { return storetest::Pattern(bytes, seed); };
    const struct {
        const char* name;
        std::size_t bytes;  // written; a missing file when written is false
        bool written;
        bool read;
    } cases[] = {
        {"three", 3 * StockDay::kImageSize, true, true},
        {"empty", 0, true, false},
        {"one", StockDay::kImageSize, true, true},             // shorter than the last
        {"part", 2 * StockDay::kImageSize + 17, true, false},  // a cut last record
        {"short-of-one", StockDay::kImageSize - 1, true, false},
        {"missing", 0, false, false},
        {"many", 2000 * StockDay::kImageSize, true, true},     // past the buffer's room
        {"two", 2 * StockDay::kImageSize, true, true},
    };
    std::vector<uint8_t> images;
    uint8_t seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        const std::vector<uint8_t> bytes = records(c.bytes, seed++);
        if (c.written) {
            ASSERT_TRUE(plat::writeFileAtomic(path, std::string(bytes.begin(), bytes.end())));
        }
        EXPECT_EQ(CDataManagerBase::ReadFileImages(path, images), c.read);
        EXPECT_EQ(images, c.read ? bytes : std::vector<uint8_t>());
    }
    plat::removeTree(folder);
}
