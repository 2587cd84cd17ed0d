#include "tests/frame/GridChildFrameFixture.h"
#include "tests/host/FakeWorkspace.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "quote/detail/GridTechDetail.h"

using namespace detailtest;

namespace {

class BarTable : public CGridTechDetail {
public:
    int rowHeight = 20;
    int rowRequests = 0;
    int GetDefRowHeight(int) override { return rowHeight; }
    void RequestRowData() override { ++rowRequests; }
};

struct Bar {
    std::uint32_t date;
    std::int32_t open, high, low, close;
    std::uint32_t volume;
};

class GridTechDetailTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        const RequestInfo record = Record(101, 0x1101, "600000", 6);
        table.SetRequestInfo(&record);
        table.Create(plat::Rect{0, 0, 400, 300}, &host, 1301);
        GridTableInfo info;
        info.flags = kTableColumns;
        table.SetupTable(&info);
    }
    void TearDown() override
    {
        table.destroy();
        gridtabletest::ChildFrameFixture::TearDown();
    }
    void Answer(const std::vector<Bar>& bars)
    {
        auto b = Header(0x0402, table.GetOwnerWord(), CodeInfo(0x1101, "600000"), bars.size() * 32);
        pkt::Put<std::int32_t>(b.data(), 16, static_cast<int>(bars.size()));
        for (std::size_t i = 0; i < bars.size(); ++i) {
            std::uint8_t* at = b.data() + 20 + 32 * i;
            pkt::Put<std::uint32_t>(at, 0, bars[i].date);
            pkt::Put<std::int32_t>(at, 4, bars[i].open);
            pkt::Put<std::int32_t>(at, 8, bars[i].high);
            pkt::Put<std::int32_t>(at, 12, bars[i].low);
            pkt::Put<std::int32_t>(at, 16, bars[i].close);
            pkt::Put<std::uint32_t>(at, 24, bars[i].volume);
        }
        Event e(std::move(b));
        table.OnAnswerPacket(e.get());
    }
    std::vector<std::uint32_t> Dates() const
    {
        std::vector<std::uint32_t> out;
        for (const StockDay& d : table.GetRawBars()) out.push_back(d.date);
        return out;
    }
    BarTable table;
};

TEST_F(GridTechDetailTest, TheFirstRequestAsksThreeGridHeightsOfBars)
{
    table.displayOptions.columnSets = 2;
    plat::Rect rect;
    table.GetGridRect(&rect);
    ASSERT_EQ(rect.height(), 300);
    std::uint16_t length = 0;
    auto request = table.BuildRequest(&length, 4, -1);
    ASSERT_TRUE(request);
    ASSERT_EQ(length, 44);
    const std::uint8_t* b = request.get();
    EXPECT_EQ(pkt::U16(b, 0), 0x0402);
    EXPECT_EQ(b[2], 4);
    EXPECT_EQ(pkt::Get<std::uint32_t>(b, 4), table.GetOwnerWord());
    EXPECT_EQ(pkt::U16(b, 16), 3);
    EXPECT_EQ(pkt::I16(b, 20), 1);           // daily bars: one base bar each
    EXPECT_EQ(pkt::I32(b, 24), 0);           // begin position
    EXPECT_EQ(pkt::U16(b, 28), 90);          // 2 x 300 x 3 / 20
    EXPECT_EQ(pkt::I16(b, 30), 0x10);        // the daily base
    EXPECT_EQ(CodeInfo::fromBytes(b + 32), CodeInfo(0x1101, "600000"));
    EXPECT_EQ(pkt::I32(b, 40), 0);
    // Too few bars for a page asks 50.
    table.rowHeight = 200;
    table.BuildRequest(&length, 4, -1);
    EXPECT_EQ(table.GetRequestBody().barCount, 50);
}

TEST_F(GridTechDetailTest, AnswersMergeByDateAndDropBarsWithoutPrices)
{
    table.BuildRequest(nullptr, 1, -1);
    Answer({{20240514, 10, 12, 9, 11, 100}, {20240515, 11, 13, 10, 12, 200}});
    ASSERT_TRUE(table.GetDisplayBars().size() == 2u);
    EXPECT_FALSE(table.IsRequestDue());
    EXPECT_EQ(table.GetRequestBody().beginPosition, 2);
    Answer({{20240513, 9, 10, 8, 10, 50}, {20240515, 12, 14, 11, 13, 300}, {20240516, 0, 14, 11, 13, 300}});
    EXPECT_EQ(Dates(), (std::vector<std::uint32_t>{20240513, 20240514, 20240515}));
    // The later bar of the date wins.
    EXPECT_EQ(table.GetRawBars().back().close, 13);
    EXPECT_EQ(table.GetRequestBody().beginPosition, 5);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 3);
}

// Bars the current frame's local store gave count apart: only the server's move the place the
// next request begins at; without a frame every answer is the server's.
TEST_F(GridTechDetailTest, TheLocalStoresBarsCountApartFromTheServers)
{
    FakeWorkspaceScope workspace;
    workspace.fake.frame = child;
    bool local = true;
    workspace.fake.isLocal = [&](const CommEventRecord*) { return local; };
    table.BuildRequest(nullptr, 1, -1);
    Answer({{20240513, 9, 10, 8, 10, 50}, {20240514, 10, 12, 9, 11, 100}});
    EXPECT_EQ(table.GetRequestBody().localCount, 2);
    EXPECT_EQ(table.GetRequestBody().beginPosition, 0);
    local = false;
    Answer({{20240515, 11, 13, 10, 12, 200}});
    EXPECT_EQ(table.GetRequestBody().localCount, 2);
    EXPECT_EQ(table.GetRequestBody().beginPosition, 1);
    local = true;
    workspace.fake.frame = nullptr;
    Answer({{20240516, 12, 14, 11, 13, 300}});
    EXPECT_EQ(table.GetRequestBody().localCount, 2);
    EXPECT_EQ(table.GetRequestBody().beginPosition, 2);
    EXPECT_EQ(table.GetRawBars().size(), 4u);
}

TEST_F(GridTechDetailTest, PagingUpToTheFirstPagesOrHomeAsksForMoreHistory)
{
    table.BuildRequest(nullptr, 1, -1);
    std::vector<Bar> bars;
    for (int i = 0; i < 120; ++i) bars.push_back({std::uint32_t(20240101 + i), 10, 12, 9, 11, 100});
    Answer(bars);
    ASSERT_GT(table.pageTable.pageCount, 2);
    table.pageTable.currentIndex = table.pageTable.pageCount - 1;
    table.OnScrollKey(plat::VK_NEXT);
    EXPECT_EQ(table.rowRequests, 0);
    table.pageTable.currentIndex = 2;
    table.OnScrollKey(plat::VK_PRIOR);
    EXPECT_EQ(table.pageTable.currentIndex, 1);
    EXPECT_EQ(table.rowRequests, 1);
    table.OnScrollKey(plat::VK_HOME);
    EXPECT_EQ(table.pageTable.currentIndex, 0);
    EXPECT_EQ(table.rowRequests, 2);
}

TEST(GridTechDetailDates, DayAndMinuteBarsAndOthers)
{
    EXPECT_EQ(CGridTechDetail::FormatBarDate(20240514), "2024/05/14");
    // Past 2^31: read signed it would be negative.
    EXPECT_EQ(CGridTechDetail::FormatBarDate(3405141030u), "2024/05/14 10:30");
    EXPECT_EQ(CGridTechDetail::FormatBarDate(1234), "--/--/--");
    EXPECT_EQ(CGridTechDetail::FormatBarDate(99999999), "--/--/--");
}

} // namespace
