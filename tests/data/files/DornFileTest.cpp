#include "data/files/DornFile.h"

#include <gtest/gtest.h>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "DayFileFixtures.h"
#include "data/files/VqrFile.h"

namespace {

using daytest::DadBar;

class DornFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = sandbox.dir() + name;
        EXPECT_TRUE(daytest::writeBytes(path, bytes));
        return path;
    }

    // SH600000 with two bars, SZ "1" with one, an HK block, then SH600001.
    std::vector<uint8_t> threeMarkets()
    {
        plat::RecordWriter w;
        w.fill(16, 0x20);  // vendor header, not read
        daytest::dadBlock(w, "SH600000", {{20240314, 10, 11, 9, 10.5f, 1000, 5000.5f, 0},
                                          {20240315, 10.5f, 12, 10, 11, 2000, 123456, 0}});
        daytest::dadBlock(w, "sz1", {{20240315, 1, 2, 0.5f, 1.5f, 30, 0, 777, true}});
        daytest::dadBlock(w, "HK0001", {{20240315, 1, 1, 1, 1, 1, 1, 0}});
        daytest::dadBlock(w, "SH600001", {{20240315, 1, 1, 1, 1, 1, 1, 0}});
        return w.take();
    }

    instrtest::Sandbox sandbox;
};

TEST_F(DornFileTest, IndexesShanghaiAndShenzhenUpToTheFirstOtherBlock)
{
    CDornFile file;
    ASSERT_TRUE(file.OpenSource(write("all.DAD", threeMarkets()), nullptr));
    EXPECT_EQ(file.indexCount(), 2u);
    EXPECT_EQ(file.headSize(), 32);
    EXPECT_EQ(file.recordSize(), 36);
    EXPECT_NE(file.ReadStockBlock(CodeInfo(0x1100, "600000")), nullptr);
    EXPECT_EQ(file.ReadStockBlock(CodeInfo(0x1100, "600001")), nullptr) << "after the HK block";
    const auto* shenzhen = file.ReadStockBlock(CodeInfo(0x1200, "001"));
    ASSERT_NE(shenzhen, nullptr) << "a short Shenzhen code gets 00 in front";
    EXPECT_EQ(shenzhen->size(), 36u) << "one record before the next marker";
}

TEST_F(DornFileTest, BarsInMarketDatesAndPriceUnits)
{
    CDornFile file;
    ASSERT_TRUE(file.OpenSource(write("a.dad", threeMarkets()), nullptr));
    const auto request = daytest::dayRequest(CodeInfo(0x1101, "600000"));
    const auto* bars = file.GetDayBars(request.data(), int(request.size()), 1000);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), 2u);
    EXPECT_EQ((*bars)[0].date, 20240314u);
    EXPECT_EQ((*bars)[0].close, 10500);
    EXPECT_EQ((*bars)[0].amount, 5000) << "a stock's amount is a float, cut";
    EXPECT_EQ((*bars)[1].amount, 123456);
    EXPECT_EQ((*bars)[1].volume, 2000u);
    EXPECT_EQ((*bars)[1].high, 12000);
    EXPECT_EQ((*bars)[1].further, 0);

    const auto* unitZero = file.GetDayBars(request.data(), int(request.size()), 0);
    ASSERT_NE(unitZero, nullptr);
    EXPECT_EQ((*unitZero)[0].close, 10);

    const auto unknown = daytest::dayRequest(CodeInfo(0x1100, "999999"));
    EXPECT_EQ(file.GetDayBars(unknown.data(), int(unknown.size()), 1), nullptr);
    EXPECT_EQ(file.GetDayBars(request.data(), 27, 1), nullptr) << "a request without its code";

    const auto* records = file.GetRecords(CodeInfo(0x1100, "600000"));
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 60u);
    plat::RecordReader r(records->data(), records->size());
    uint32_t date = 0;
    r.u32(date);
    EXPECT_EQ(date, 20240314u);
    // The fields come from after the record's 8-byte time: open, high, low, close, volume, amount.
    float open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
    r.f32(open);
    r.f32(high);
    r.f32(low);
    r.f32(close);
    r.f32(volume);
    r.f32(amount);
    EXPECT_EQ(open, 10.0f);
    EXPECT_EQ(high, 11.0f);
    EXPECT_EQ(low, 9.0f);
    EXPECT_EQ(close, 10.5f);
    EXPECT_EQ(volume, 1000.0f);
    EXPECT_EQ(amount, 5000.5f);
    uint16_t tail = 1;
    r.u16(tail);
    EXPECT_EQ(tail, 0);
}

// The amount is an integer for an index and a float for a stock, as the market tables hold the
// instrument; the market word of the request does not decide.
TEST_F(DornFileTest, TheInstrumentsOwnKindChoosesIntegerOrFloatAmounts)
{
    plat::RecordWriter w;
    w.fill(16, 0x20);
    daytest::dadBlock(w, "SH600000", {{20240315, 10, 11, 9, 10.5f, 1000, 5000.5f, 0}});
    daytest::dadBlock(w, "SZ399001", {{20240315, 1, 2, 0.5f, 1.5f, 30, 0, 777, true}});
    CDornFile file;
    ASSERT_TRUE(file.OpenSource(write("kinds.dad", w.take()), nullptr));
    struct Case {
        CodeInfo request;
        int32_t amount;
    } cases[] = {
        {CodeInfo(0x1101, "600000"), 5000},  // the stock's own key
        {CodeInfo(0x1100, "600000"), 5000},  // the block head's word: still a stock
        {CodeInfo(0x1200, "399001"), 777},   // an index
        {CodeInfo(0x1201, "399001"), 777},   // an index asked with a stock's word
    };
    instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240315, 0, {{"A股", 0x1101, 1, 0}},
                                          {{"浦发银行", 0x1101, "600000", 1000, 0}}));
    instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240315, 0, {{"指数", 0x1200, 1, 0}},
                                          {{"深证成指", 0x1200, "399001", 1000, 0}}));
    for (const Case& c : cases) {
        const auto request = daytest::dayRequest(c.request);
        const auto* bars = file.GetDayBars(request.data(), int(request.size()), 1);
        ASSERT_NE(bars, nullptr) << c.request.codeText();
        EXPECT_EQ((*bars)[0].amount, c.amount) << c.request.market << " " << c.request.codeText();
    }
}

TEST_F(DornFileTest, OpeningFailures)
{
    CDornFile file;
    EXPECT_FALSE(file.OpenSource(sandbox.dir() + "missing.dad", nullptr));
    EXPECT_FALSE(file.OpenSource(write("a.txt", threeMarkets()), nullptr));
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.OpenSource("", nullptr));
    EXPECT_EQ(file.indexCount(), 0u);

    // A first block at offset 0 is a block like another; hostile lengths index nothing and never
    // hang.
    plat::RecordWriter atZero;
    daytest::dadBlock(atZero, "SH600000", {{20240315, 1, 1, 1, 1, 1, 1, 0}});
    ASSERT_TRUE(file.OpenSource(write("zero.dad", atZero.take()), nullptr));
    EXPECT_EQ(file.indexCount(), 1u);
    EXPECT_NE(file.ReadStockBlock(CodeInfo(0x1100, "600000")), nullptr);

    plat::RecordWriter cut;
    cut.fill(4);
    daytest::dadBlock(cut, "SH600000", {{20240315, 1, 1, 1, 1, 1, 1, 0}});
    auto bytes = cut.take();
    bytes.resize(bytes.size() - 5);  // a half record at the end
    ASSERT_TRUE(file.OpenSource(write("cut.dad", bytes), nullptr));
    EXPECT_EQ(file.indexCount(), 0u);
}

TEST_F(DornFileTest, StoppedScanKeepsNothingMore)
{
    CDornFile file;
    std::atomic<int32_t> run{0};
    ASSERT_TRUE(file.OpenSource(write("a.dad", threeMarkets()), &run));
    EXPECT_EQ(file.indexCount(), 0u);
    run = 1;
    ASSERT_TRUE(file.OpenSource(write("a.dad", threeMarkets()), &run));
    EXPECT_EQ(file.indexCount(), 2u);
}

// A ".vqr" file: header, blocks of 30-byte records with 32-bit lengths, trailer.
std::vector<uint8_t> vqrFile(const std::vector<std::pair<CodeInfo, int>>& blocks)
{
    plat::RecordWriter w;
    w.i32(kVqrMagic);
    w.i64(0);
    w.i32(static_cast<int32_t>(blocks.size()));
    w.i32(4000);
    for (const auto& [code, count] : blocks) {
        w.i32(-1);
        uint8_t image[8];
        code.toBytes(image);
        w.bytes(image, 8);
        w.fill(12);
        w.i32(count * 30);
        for (int i = 0; i < count; ++i) {
            w.u32(20000101 + i);
            for (int k = 0; k < 6; ++k)
                w.i32(i * 10 + k);
            w.u16(0xAAAA);
        }
    }
    w.i32(-1);
    w.i32(0);
    return w.take();
}

TEST_F(DornFileTest, VqrBlocksOverThirtyTwoKilobytes)
{
    CVqrFile file;
    // 1,200 records: a 36,000-byte block, beyond a 16-bit length.
    ASSERT_TRUE(file.OpenSource(write("x.Vqr", vqrFile({{CodeInfo(0x1100, "600000"), 1200},
                                                         {CodeInfo(0x1200, "000001"), 2}})),
                                nullptr));
    EXPECT_EQ(file.headSize(), 28);
    EXPECT_EQ(file.recordSize(), 30);
    EXPECT_EQ(file.indexCount(), 2u);
    const auto request = daytest::dayRequest(CodeInfo(0x1100, "600000"));
    const auto* bars = file.GetDayBars(request.data(), int(request.size()), 1000);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), 1200u);
    const StockDay& last = bars->back();
    EXPECT_EQ(last.date, 20000101u + 1199);
    EXPECT_EQ(last.open, 11990) << "the unit is not used";
    EXPECT_EQ(last.volume, 11995u);
    EXPECT_EQ(last.further, kVqrFurtherValue);
    const auto* records = file.GetRecords(CodeInfo(0x1200, "000001"));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->size(), 60u);
}

TEST_F(DornFileTest, ZeroPaddedCodesAreFoundBySpacePaddedKeys)
{
    // Exports pad a short code with zeros, the market tables with spaces: the trimmed codes meet.
    CVqrFile file;
    ASSERT_TRUE(file.OpenSource(write("pad.vqr", vqrFile({{CodeInfo(0x1200, "2A01"), 2}})), nullptr));
    const auto request = daytest::dayRequest(CodeInfo(0x1200, "2A01  "));
    const auto* bars = file.GetDayBars(request.data(), int(request.size()), 1);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->size(), 2u);
    EXPECT_NE(file.GetRecords(CodeInfo(0x1200, "2A01")), nullptr);
}

TEST_F(DornFileTest, VqrHeaderAndHostileLengths)
{
    CVqrFile file;
    auto good = vqrFile({{CodeInfo(0x1100, "600000"), 1}});
    EXPECT_FALSE(file.OpenSource(write("short.vqr", std::vector<uint8_t>(good.begin(), good.begin() + 19)),
                                 nullptr));
    auto badMagic = good;
    badMagic[0] ^= 1;
    EXPECT_FALSE(file.OpenSource(write("magic.vqr", badMagic), nullptr));
    EXPECT_FALSE(file.OpenSource(write("good.dad", good), nullptr)) << "the extension decides";

    for (const int32_t length : {-30, 0x7FFFFFF0, 31}) {
        auto hostile = good;
        std::memcpy(hostile.data() + 20 + 24, &length, 4);
        ASSERT_TRUE(file.OpenSource(write("hostile.vqr", hostile), nullptr)) << length;
        EXPECT_EQ(file.indexCount(), 0u) << length;
    }
}

}  // namespace
