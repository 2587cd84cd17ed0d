// The detail page's grids ask their rows as the page makes them, and their rows follow the
// answers while the page hosts them (no page collects or rebuilds for them).
#include "tests/frame/GridChildFrameFixture.h"
#include "tests/chart/intraday/IntradayTestSupport.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "frame/session/DataRequest.h"
#include "quote/detail/GridMajorIndexDetail.h"
#include "quote/detail/GridSpread.h"
#include "quote/detail/GridTechDetail.h"
#include "quote/detail/GridTrendDetail.h"
#include "quote/reports/GridHisBuySellOrder.h"
#include "view/TableBaseWnd.h"
#include "view/views/TableBaseWndDetail.h"
#include "view/views/ViewReport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace detail_grid_requests_test {

using gridtabletest::ChildFrameFixture;

class DetailGridRequests : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        SetDataRequestSenderForTests([this](const std::uint8_t* bytes, int length, std::uint32_t, int) {
            const std::vector<std::uint8_t> packet(bytes, bytes + length);
            std::vector<std::vector<std::uint8_t>> parts = intradaytest::SubRequests(packet);
            if (parts.empty()) parts.push_back(packet);
            for (auto& part : parts) sent.push_back(std::move(part));
            return length;
        });
    }
    void TearDown() override
    {
        batch.reset();
        SetDataRequestSenderForTests({});
        if (page) page->SetHostedTable(nullptr);
        if (table && table->exists()) table->destroy();
        table.reset();
        if (page && page->exists()) page->destroy();
        page.reset();
        ChildFrameFixture::TearDown();
    }
    // The detail page's table host showing the record, as the page hosts it; its grid, null
    // without one.
    CKtGridTable* Show(int kind, std::uint16_t market, const char* code)
    {
        const formula::FormulaParamInfo record = detailtest::Record(kind, market, code);
        if (!page) {
            page = std::make_unique<CViewDetail>();
            EXPECT_TRUE(page->createView(*child, plat::Rect{0, 0, 780, 600}, 7101, nullptr));
            page->show();
            table = std::make_unique<CTableBaseWndDetail>();
            EXPECT_TRUE(table->Create(record, plat::Rect{}, page.get(), 101));
            page->SetHostedTable(table.get());
            table->SetOwnerView(page.get());
        }
        table->ShowMarket(record, 0, 1);
        batch->Fire();
        return table->GetGrid();
    }
    // The request types sent since the last call.
    std::vector<std::uint16_t> SentTypes()
    {
        std::vector<std::uint16_t> types;
        for (const auto& part : sent)
            if (part.size() >= 2) types.push_back(std::uint16_t(part[0] | part[1] << 8));
        sent.clear();
        return types;
    }
    static bool Holds(const std::vector<std::uint16_t>& types, std::uint16_t type)
    {
        return std::find(types.begin(), types.end(), type) != types.end();
    }

    // Every text of the grid's data rows.
    static std::vector<std::string> Texts(CKtGridTable& grid)
    {
        std::vector<std::string> out;
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
            for (int col = 0; col < grid.GetColumnCount(); ++col) out.push_back(grid.GetItemText(row, col));
        return out;
    }

    std::unique_ptr<intradaytest::TrendBatchTimers> batch = std::make_unique<intradaytest::TrendBatchTimers>();
    std::vector<std::vector<std::uint8_t>> sent;
    std::unique_ptr<CViewDetail> page;
    std::unique_ptr<CTableBaseWndDetail> table;
};

TEST_F(DetailGridRequests, EveryDetailGridAsksItsRowsWhenThePageMakesIt)
{
    const struct {
        int kind;
        std::uint16_t market;
        const char* code;
        const std::type_info& grid;
        std::uint16_t request;
    } cases[] = {
        {97, 0x1101, "600000", typeid(CGridTrendDetail), CGridTrendDetail::kTickListRequest},
        {99, 0x1101, "600001", typeid(CGridTrendDetail), CGridTrendDetail::kTickListRequest},
        {98, 0x1101, "600002", typeid(CGridSpread), CGridTrendDetail::kTickListRequest},
        {101, 0x1101, "600003", typeid(CGridTechDetail), CGridTechDetail::kBarRequest},
        {102, 0x1100, "000001", typeid(CGridMajorIndexDetail), CGridMajorIndexDetail::kIndexMinuteRequest},
        {103, 0x1100, "000001", typeid(CGridMajorIndexDetail), CGridMajorIndexDetail::kIndexMinuteRequest},
        {104, 0x1101, "600004", typeid(CGridHisBuySellOrder), hisorder::kStockRequest},
    };
    for (const auto& c : cases) {
        CKtGridTable* grid = Show(c.kind, c.market, c.code);
        ASSERT_NE(grid, nullptr) << c.kind;
        EXPECT_EQ(typeid(*grid), c.grid) << c.kind;
        EXPECT_TRUE(Holds(SentTypes(), c.request)) << c.kind << " " << c.code;
    }
}

TEST_F(DetailGridRequests, AHostedTradeGridShowsTheListThatFollowsAPush)
{
    auto* grid = dynamic_cast<CGridTrendDetail*>(Show(97, 0x1101, "600000"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->HasHostPage());
    const CodeInfo code(0x1101, "600000");
    detailtest::Event push(detailtest::StockQuotePush(code, 1010, 500, 1009, 1011));
    grid->OnAnswerPacket(push.get());
    ASSERT_EQ(grid->GetTicks().size(), 1u);
    using detailtest::Tick;
    detailtest::Event list(detailtest::TickAnswer(
        grid->GetOwnerWord(), code, {Tick(1, 1000, 100), Tick(2, 1001, 300), Tick(3, 1002, 600)}));
    grid->OnAnswerPacket(list.get());
    ASSERT_EQ(grid->GetTicks().size(), 3u);
    // The table shows the list's three trades (in one or two column sets), not the push's one
    // row.
    const int fixed = grid->GetFixedRowCount();
    EXPECT_GE(grid->GetRowCount() - fixed, 2);
    const std::vector<std::string> texts = Texts(*grid);
    for (const char* time : {"09:31", "09:32", "09:33"})
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), time) != texts.end()) << time;
}

TEST_F(DetailGridRequests, AHostedIndexMinuteGridShowsItsAnswer)
{
    auto* grid = dynamic_cast<CGridMajorIndexDetail*>(Show(102, 0x1100, "000001"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->HasHostPage());
    const int minutes = 4;
    auto b = detailtest::Header(CGridMajorIndexDetail::kIndexMinuteRequest, grid->GetOwnerWord(),
                                CodeInfo(0x1100, "000001"), std::size_t(minutes) * 16);
    pkt::Put<std::int16_t>(b.data(), 16, std::int16_t(minutes));
    for (int i = 0; i < minutes; ++i) {
        std::uint8_t* at = b.data() + 20 + 16 * i;
        pkt::Put<std::int32_t>(at, 0, 300000 + i);
        pkt::Put<std::int32_t>(at, 4, 100 * (i + 1));
        pkt::Put<float>(at, 8, 1000.0f * float(i + 1));
    }
    detailtest::Event answer(std::move(b));
    grid->OnAnswerPacket(answer.get());
    ASSERT_EQ(grid->GetRows().size(), std::size_t(minutes));
    // The table shows the answer's minutes (in one or two column sets).
    EXPECT_GE(grid->GetRowCount() - grid->GetFixedRowCount(), minutes / 2);
    ASSERT_GT(grid->GetRowCount(), grid->GetFixedRowCount());
    EXPECT_FALSE(grid->GetItemText(grid->GetFixedRowCount(), 0).empty());
}

} // namespace detail_grid_requests_test
