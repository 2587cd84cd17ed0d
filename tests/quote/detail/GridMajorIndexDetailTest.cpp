#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "common/instruments/RealTimeRecord.h"
#include "quote/detail/GridMajorIndexDetail.h"

using namespace detailtest;

namespace {

class GridMajorIndexDetailTest : public gridtabletest::ChildFrameFixture {
protected:
    void TearDown() override
    {
        table.destroy();
        gridtabletest::ChildFrameFixture::TearDown();
    }
    void Open(int kind, const std::string& code = "000001")
    {
        const RequestInfo record = Record(kind, 0x1100, code);
        table.SetRequestInfo(&record);
        table.Create(plat::Rect{0, 0, 600, 400}, &host, 1501);
        GridTableInfo info;
        info.flags = kTableColumns;
        table.SetupTable(&info);
    }
    CodeInfo Code() const { return CodeInfo(0x1100, "000001"); }
    void Answer(int minutes)
    {
        auto b = Header(0x0605, table.GetOwnerWord(), Code(), std::size_t(minutes) * 16);
        pkt::Put<std::int16_t>(b.data(), 16, static_cast<std::int16_t>(minutes));
        for (int i = 0; i < minutes; ++i) {
            std::uint8_t* at = b.data() + 20 + 16 * i;
            pkt::Put<std::int32_t>(at, 0, 300000 + i);
            pkt::Put<std::int32_t>(at, 4, 100 * (i + 1));
            pkt::Put<float>(at, 8, 1000.0f * (i + 1));
            pkt::Put<std::int16_t>(at, 12, 10);
            pkt::Put<std::int16_t>(at, 14, 20);
        }
        Event e(std::move(b));
        table.OnAnswerPacket(e.get());
    }
    void Push(std::int16_t minute, std::int32_t volume)
    {
        auto b = Header(kReplyQuotePush, 0, Code(), kRealTimeHeadSize + 80);
        pkt::Put<std::int32_t>(b.data(), 16, 1);
        std::uint8_t* record = b.data() + 20;
        Code().toBytes(record);
        pkt::Put<std::int16_t>(record, 8, minute);
        std::uint8_t* body = record + kRealTimeHeadSize;
        pkt::Put<std::int32_t>(body, kBodyLast, 301000);
        pkt::Put<std::int32_t>(body, kBodyTotalVolume, volume);
        pkt::Put<float>(body, 20, 500000.0f);
        Event e(std::move(b));
        table.OnAnswerPacket(e.get());
    }
    CGridMajorIndexDetail table;
};

TEST_F(GridMajorIndexDetailTest, FiveMinuteRowsTakeEveryFifthMinuteTheLastAndFiveMinuteTotals)
{
    Open(103);
    Answer(242);
    const auto& rows = table.GetRows();
    ASSERT_EQ(rows.size(), 50u);  // 0, 5, ... 240 and 241
    EXPECT_EQ(rows[0]->minute, 0);
    EXPECT_EQ(rows[1]->minute, 5);
    EXPECT_EQ(rows[48]->minute, 240);
    EXPECT_EQ(rows[49]->minute, 241);
    EXPECT_EQ(rows[0]->volume, 100);
    EXPECT_EQ(rows[1]->volume, 500);
    EXPECT_EQ(rows[49]->volume, 100);
    EXPECT_FLOAT_EQ(rows[1]->amount, 5000.0f);
}

TEST_F(GridMajorIndexDetailTest, PushesAppendNewMinutesOnly)
{
    Open(102);
    Answer(3);
    ASSERT_EQ(table.GetRows().size(), 3u);
    Push(2, 900);  // the minute shown last
    EXPECT_EQ(table.GetRows().size(), 3u);
    Push(3, 300);  // no new volume
    EXPECT_EQ(table.GetRows().size(), 3u);
    Push(3, 900);
    ASSERT_EQ(table.GetRows().size(), 4u);
    EXPECT_EQ(table.GetRows().back()->volume, 600);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 4);
}

// The day's amount so far is in the unit of the minute's amount beside it (ten thousands of the
// answer's money), so the minutes add up to it: it read a hundred times their sum.
TEST_F(GridMajorIndexDetailTest, TheDaysAmountSoFarIsTheSumOfTheMinutesAmounts)
{
    Open(102);
    const struct {
        float dayAmount;
        double dayShown, minuteShown;
    } minutes[] = {{1.0e8f, 10000.0, 10000.0}, {1.5e8f, 15000.0, 5000.0}, {2.5e8f, 25000.0, 10000.0}};
    auto b = Header(0x0605, table.GetOwnerWord(), Code(), std::size(minutes) * 16);
    pkt::Put<std::int16_t>(b.data(), 16, static_cast<std::int16_t>(std::size(minutes)));
    for (std::size_t i = 0; i < std::size(minutes); ++i) {
        std::uint8_t* at = b.data() + 20 + 16 * i;
        pkt::Put<std::int32_t>(at, 0, 300000);
        pkt::Put<std::int32_t>(at, 4, 100 * int(i + 1));
        pkt::Put<float>(at, 8, minutes[i].dayAmount);
    }
    Event e(std::move(b));
    table.OnAnswerPacket(e.get());
    ASSERT_EQ(table.GetRows().size(), std::size(minutes));
    const int day = table.GetColumnIndexById(indexcol::kDayAmount);
    const int minute = table.GetColumnIndexById(indexcol::kAmount);
    ASSERT_GE(day, 0);
    ASSERT_GE(minute, 0);
    // The texts lead with their rise-or-fall marker.
    const auto shown = [&](int row, int col) { return std::atof(table.GetItemText(row, col).c_str() + 1); };
    for (std::size_t i = 0; i < std::size(minutes); ++i) {
        SCOPED_TRACE(i);
        const int row = table.GetFixedRowCount() + int(i);
        EXPECT_DOUBLE_EQ(shown(row, day), minutes[i].dayShown);
        EXPECT_DOUBLE_EQ(shown(row, minute), minutes[i].minuteShown);
    }
}

TEST_F(GridMajorIndexDetailTest, ThePercentageIsEmptyWithoutAPreviousClose)
{
    instrtest::WireType index{"指数", 0x1300, 1, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("测试", 0x1300, 20051215, 1, {index},
                                                    {{"测试指数", 0x1300, "000009", 0, 0}})),
              nullptr);
    const RequestInfo record = Record(102, 0x1300, "000009");
    table.SetRequestInfo(&record);
    table.Create(plat::Rect{0, 0, 600, 400}, &host, 1502);
    GridTableInfo info;
    info.flags = kTableColumns;
    table.SetupTable(&info);
    auto b = Header(0x0605, table.GetOwnerWord(), CodeInfo(0x1300, "000009"), 16);
    pkt::Put<std::int16_t>(b.data(), 16, 1);
    pkt::Put<std::int32_t>(b.data() + 20, 0, 3000);
    pkt::Put<std::int32_t>(b.data() + 20, 4, 100);
    pkt::Put<float>(b.data() + 20, 8, 10.0f);
    Event e(std::move(b));
    table.OnAnswerPacket(e.get());
    ASSERT_EQ(table.GetRows().size(), 1u);
    const int col = table.GetColumnIndexById(indexcol::kChangePercent);
    ASSERT_GE(col, 0);
    const std::string text = table.GetItemText(table.GetFixedRowCount(), col);
    EXPECT_TRUE(text.find_first_not_of(" －") == std::string::npos || text.empty()) << text;
}

} // namespace
