// The bar data set of a K-line page: growth, the newest bar, overlay alignment, the local
// store, reciprocal prices and bar direction.
#include "chart/KLineData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineDates.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "platform/base/File.h"

namespace KLineDataTest_local {

StockDay Bar(std::uint32_t date, int close, int open = 0)
{
    StockDay b;
    b.date = date;
    b.open = open ? open : close;
    b.high = std::max(b.open, close) + 1;
    b.low = std::min(b.open, close) - 1;
    b.close = close;
    b.volume = 100;
    return b;
}

std::vector<std::uint32_t> DatesOf(const AnalisysObjData& block)
{
    std::vector<std::uint32_t> out;
    for (const StockDay& b : block.Bars())
        out.push_back(b.date);
    return out;
}

TEST(AnalisysObjData, GrowsToTheRequestPlusSpareAndDropsTheOldBarsOnGrowth)
{
    AnalisysObjData block;
    ASSERT_NE(block.ReserveBars(10), nullptr);
    EXPECT_EQ(block.GetCapacity(), 1810);
    block.SetBars(std::vector<StockDay>(5, Bar(20240101, 10)).data(), 5);
    EXPECT_NE(block.ReserveBars(500), nullptr);
    EXPECT_EQ(block.GetCapacity(), 1810) << "500 fit: the array is kept";
    EXPECT_EQ(block.GetCount(), 5);
    block.ReserveBars(2000);
    EXPECT_EQ(block.GetCapacity(), 3800);
    EXPECT_EQ(block.GetCount(), 0) << "a growth discards the old bars until they are copied again";
    // The raw array follows the same rule on its own.
    block.ReserveBackupBars(1);
    EXPECT_EQ(block.GetRawCapacity(), 1801);
    block.FreeBars();
    EXPECT_EQ(block.GetCapacity(), 0);
    EXPECT_EQ(block.GetRawCapacity(), 0);
}

TEST(AnalisysObjData, AnImpossibleReservationAnswersNullAndKeepsTheBars)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on an allocation this large instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on an allocation this large instead of throwing";
#endif
#endif
    AnalisysObjData block;
    block.SetBars(std::vector<StockDay>{Bar(20240101, 10), Bar(20240102, 11)}.data(), 2);
    EXPECT_EQ(block.ReserveBars(0x7FFFFFFF), nullptr);
    EXPECT_EQ(block.GetCount(), 2);
    EXPECT_EQ(block.Bars()[1].close, 11);
}

TEST(AnalisysObjData, TheNewestBarReplacesTheLastOfItsDateElseIsAppended)
{
    AnalisysObjData block;
    block.SetBars(std::vector<StockDay>{Bar(20240101, 10), Bar(20240102, 11)}.data(), 2);
    block.PutLastBar(Bar(20240102, 15));
    EXPECT_EQ(block.GetCount(), 2);
    EXPECT_EQ(block.Bars()[1].close, 15);
    block.PutLastBar(Bar(20240103, 16));
    EXPECT_EQ(block.GetCount(), 3);
    EXPECT_EQ(block.Bars()[2].close, 16);
    // An empty block takes the bar as its first.
    AnalisysObjData empty;
    empty.PutLastBar(Bar(20240105, 1));
    EXPECT_EQ(DatesOf(empty), (std::vector<std::uint32_t>{20240105}));
}

TEST(AnalisysObjData, APutBarReplacesItsDateAnywhereElseKeepsTheDateOrder)
{
    AnalisysObjData block;
    block.SetBars(std::vector<StockDay>{Bar(20240101, 10), Bar(20240103, 11), Bar(20240105, 12)}.data(), 3);
    EXPECT_EQ(block.PutBar(Bar(20240103, 20)), 1);
    EXPECT_EQ(DatesOf(block), (std::vector<std::uint32_t>{20240101, 20240103, 20240105}));
    EXPECT_EQ(block.Bars()[1].close, 20) << "an earlier bar is replaced in place";
    EXPECT_EQ(block.PutBar(Bar(20240104, 30)), 2);
    EXPECT_EQ(block.PutBar(Bar(20240108, 40)), 4);
    EXPECT_EQ(block.PutBar(Bar(20231229, 50)), 0);
    EXPECT_EQ(DatesOf(block),
              (std::vector<std::uint32_t>{20231229, 20240101, 20240103, 20240104, 20240105, 20240108}));
    AnalisysObjData empty;
    EXPECT_EQ(empty.PutBar(Bar(20240105, 1)), 0);
    EXPECT_EQ(empty.GetCount(), 1);
}

TEST(AnalisysObjData, AnOverlayTakesTheMainDatesWithFillerBarsWhereItHasNone)
{
    AnalisysObjData main, overlay;
    main.SetBars(std::vector<StockDay>{Bar(20240101, 10), Bar(20240102, 11), Bar(20240103, 12), Bar(20240104, 13)}.data(), 4);
    overlay.SetBars(std::vector<StockDay>{Bar(20240102, 21), Bar(20240104, 23)}.data(), 2);
    overlay.AlignTo(&main);
    ASSERT_EQ(overlay.GetCount(), main.GetCount());
    EXPECT_EQ(DatesOf(overlay), (std::vector<std::uint32_t>{kFillerBarDate, 20240102, kFillerBarDate, 20240104}));
    EXPECT_EQ(overlay.Bars()[1].close, 21);
    const StockDay& filler = overlay.Bars()[0];
    EXPECT_EQ(filler.open | filler.high | filler.low | filler.close | filler.amount | int(filler.volume), 0);
    EXPECT_TRUE(IsEmptyBar(filler));

    // Nothing happens when either side has no bars.
    AnalisysObjData none;
    overlay.AlignTo(&none);
    EXPECT_EQ(overlay.GetCount(), 4);
    none.AlignTo(&main);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(AnalisysObjData, ADojiComparesWithThePreviousClose)
{
    AnalisysObjData block;
    block.SetBars(std::vector<StockDay>{Bar(20240101, 10, 10), Bar(20240102, 9, 9), Bar(20240103, 12, 12),
                                        Bar(20240104, 11, 13)}
                      .data(),
                  4);
    EXPECT_TRUE(block.IsUpBar(0)) << "the first doji is up";
    EXPECT_FALSE(block.IsUpBar(1)) << "doji below the previous close";
    EXPECT_TRUE(block.IsUpBar(2)) << "doji above the previous close";
    EXPECT_FALSE(block.IsUpBar(3)) << "close below open";
    EXPECT_FALSE(block.IsUpBar(4));
    EXPECT_FALSE(block.IsUpBar(-1));
    EXPECT_EQ(block.GetChangeSign(0), 0);
    EXPECT_EQ(block.GetChangeSign(1), -1);
    EXPECT_EQ(block.GetChangeSign(2), 1);
}

TEST(AnalisysObjData, ReciprocalPricesKeepZeroAndTheOtherFields)
{
    AnalisysObjData block;
    StockDay b = Bar(20240101, 2000, 4000);
    b.high = 8000;
    b.low = 0;
    b.amount = 77;
    block.SetBars(&b, 1);
    block.InvertPrices(1000);
    const StockDay& r = block.Bars()[0];
    EXPECT_EQ(r.close, 500);
    EXPECT_EQ(r.open, 250);
    EXPECT_EQ(r.high, 125) << "high and low are not exchanged";
    EXPECT_EQ(r.low, 0) << "a zero price stays zero";
    EXPECT_EQ(r.amount, 77);
    EXPECT_EQ(r.date, 20240101u);
}

TEST(AnalisysObjData, BackupAndRestoreCopyTheBarsBetweenTheArrays)
{
    AnalisysObjData block;
    block.SetBars(std::vector<StockDay>{Bar(20240101, 10), Bar(20240102, 11)}.data(), 2);
    EXPECT_EQ(&block.GetRawBars(), &block.Bars()) << "without raw bars the current ones";
    block.SaveBackup();
    EXPECT_EQ(block.GetRawCount(), 2);
    block.SetBars(nullptr, 0);
    block.RestoreBackup();
    EXPECT_EQ(DatesOf(block), (std::vector<std::uint32_t>{20240101, 20240102}));
    block.Reset();
    EXPECT_EQ(block.GetCount(), 0);
    EXPECT_EQ(block.GetRawCount(), 0);
    EXPECT_EQ(block.GetState(), 0);
}

TEST(AnalisysObjData, MinuteDatesPackWithTheYearLessNineteenNinety)
{
    EXPECT_EQ(PackMinuteDate(2015, 3, 2, 9, 35), 2503020935u);
    EXPECT_EQ(PackMinuteDate(1995, 3, 2, 9, 35), 503020935u);
    EXPECT_EQ(PackDayMinuteDate(20150302, 9 * 60 + 35), 2503020935u);
    const std::int16_t segments[11][2] = {{570, 690}, {780, 900}, {-1, -1}};
    EXPECT_EQ(TradingMinuteToDate(20150302, 5, segments, 11), 2503020935u);
    EXPECT_EQ(TradingMinuteToDate(20150302, 125, segments, 11), 2503021305u);
    EXPECT_EQ(TradingMinuteToDate(20150302, 999, segments, 11), 2503021500u) << "past the end: the last close";
}

constexpr int kMarket = 0x1100;

// A program folder with one market loaded.
class MarketScope {
public:
    MarketScope()
    {
        instrtest::WireType type{"类型", std::uint16_t(kMarket), 1, 0};
        m_loaded = instrtest::Load(instrtest::WireMarket("市场", std::uint16_t(kMarket), 20051215, 0, {type},
                                                         {{"甲", std::uint16_t(kMarket), "A00001", 1, 0}})) != nullptr;
    }
    bool loaded() const { return m_loaded; }

private:
    instrtest::Sandbox m_box;
    bool m_loaded = false;
};

// A page of the K-line chart with a day file of its own.
class LocalStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.loaded());
        ResetDataFoldersForTests();
        InitDataFolders();
    }
    void TearDown() override { ResetDataFoldersForTests(); }
    void WriteDayFile(const std::vector<StockDay>& bars)
    {
        const std::string path = MakeDataFileName(&code, kNameDayBars, 0, "", nullptr);
        ASSERT_FALSE(path.empty());
        std::vector<std::uint8_t> bytes(bars.size() * StockDay::kImageSize);
        for (std::size_t i = 0; i < bars.size(); ++i)
            StockDayToBytes(bars[i], bytes.data() + i * StockDay::kImageSize);
        auto file = OpenDataFile(path, false);
        ASSERT_TRUE(file);
        file->write(bytes.data(), bytes.size());
    }
    // The day request of 100 bars; its code bytes are the block's to fill.
    std::array<std::uint8_t, 20> Header() const
    {
        std::array<std::uint8_t, 20> h{};
        h[0] = 1;
        h[8] = 100;
        h[10] = std::uint8_t(kNameDayBars);
        return h;
    }
    MarketScope market;
    CodeInfo code{std::uint16_t(kMarket), "A00001"};
    CCutTechAnalysis page;
};

TEST_F(LocalStore, TheCommandCarriesTheReadCodeTheModeAndTheBlocksCode)
{
    AnalisysObjData block(&page, 0, &code);
    std::array<std::uint8_t, 20> h = Header();
    for (int i = 12; i < 20; ++i)
        h[std::size_t(i)] = 0xEE;
    const auto command = block.BuildLocalStoreCommand(h.data());
    EXPECT_EQ(charttest::U16At({command.begin(), command.end()}, 0), 0x0402);
    EXPECT_EQ(command[2], 0);
    EXPECT_EQ(charttest::U16At({command.begin(), command.end()}, 16), 3);
    EXPECT_EQ(command[20], 1);
    EXPECT_EQ(command[28], 100);
    EXPECT_EQ(CodeInfo::fromBytes(command.data() + 32), code) << "bytes 12-19 of the header are the block's code";
}

TEST_F(LocalStore, BarsOfTheDayFileFillRawAndCurrentBars)
{
    WriteDayFile({Bar(20240311, 1100), Bar(20240312, 1200), Bar(20240313, 1300)});
    AnalisysObjData main(&page, 0, &code);
    AnalisysObjData block(&page, 1, &code);
    const auto h = Header();
    ASSERT_EQ(block.ReadFromLocalStore(h.data(), &main), 1);
    EXPECT_EQ(block.GetRawCount(), 3);
    EXPECT_EQ(DatesOf(block), (std::vector<std::uint32_t>{20240311, 20240312, 20240313}));
    EXPECT_EQ(block.Bars()[2].close, 1300);
}

TEST_F(LocalStore, AMissingFileAnswersZeroAndLeavesTheBlock)
{
    AnalisysObjData main(&page, 0, &code);
    AnalisysObjData block(&page, 1, &code);
    block.SetBars(std::vector<StockDay>{Bar(20200101, 5)}.data(), 1);
    const auto h = Header();
    EXPECT_EQ(block.ReadFromLocalStore(h.data(), &main), 0);
    EXPECT_EQ(DatesOf(block), (std::vector<std::uint32_t>{20200101}));
    EXPECT_EQ(block.GetRawCount(), 0);
    EXPECT_EQ(block.ReadFromLocalStore(nullptr, &main), 0);
    EXPECT_EQ(block.ReadFromLocalStore(h.data(), nullptr), 0);
}

} // namespace KLineDataTest_local
