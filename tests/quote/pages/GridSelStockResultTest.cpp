// The screening result list: its quote columns, the adopted screening request, the summary,
// the result block at the end of a run and the server-side sort of its header.
#include "tests/quote/GridTableTestSupport.h"

#include "common/blocks/BlockFiles.h"
#include "frame/requests/FormulaRequests.h"
#include "quote/pages/GridSelStockResult.h"

namespace selstockresult_local {

class TestSelStockResult : public CGridSelStockResult {
public:
    std::vector<int> sentSortColumns;
    int rowRequests = 0;
    void SendRequest(int sortColumn, int, int) override { sentSortColumns.push_back(sortColumn); }
    void RequestRowData() override { ++rowRequests; }
};

class SelStockResultFixture : public gridtabletest::GridTableFixture {
protected:
    void SetUp() override
    {
        gridtabletest::GridTableFixture::SetUp();
        list = std::make_unique<TestSelStockResult>();
        list->Create(plat::Rect{0, 0, 600, 400}, &host, 1005);
        GridTableInfo info;
        info.flags = kTableColumns;
        list->SetupTable(&info);
    }
    void TearDown() override
    {
        list->destroy();
        list.reset();
        GetFormulaCalcContext().stocks.clear();
        gridtabletest::GridTableFixture::TearDown();
    }
    std::vector<int> ColumnIds()
    {
        std::vector<int> ids;
        for (int c = 0; c < list->GetColumnCount(); ++c) ids.push_back(list->FindColumnKeyOfIndex(c));
        return ids;
    }
    // One selected instrument, as the calculation reports it.
    void Select(StockUserInfo* stock)
    {
        ReportInstrumentResult result;
        result.stock = stock;
        ReportProgressRecord progress;
        progress.result = &result;
        list->OnCompileData(reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress));
    }
    std::intptr_t Adopt(formula::SelStockRequest* request, std::uintptr_t kind = 29864)
    {
        return list->OnCompileData(kind, reinterpret_cast<std::intptr_t>(request));
    }
    std::unique_ptr<TestSelStockResult> list;
};

TEST_F(SelStockResultFixture, ShowsTheQuoteColumnsOfTheDefaultLayout)
{
    const std::vector<int> expected{10073, 10075, 10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053,
                                    10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
    std::vector<int> wanted;
    for (int id : expected)
        if (HasColumnEntry(std::uint16_t(id))) wanted.push_back(id);
    ASSERT_GT(wanted.size(), 10u);
    EXPECT_EQ(ColumnIds(), wanted);
    EXPECT_TRUE(list->IsTabNavigationEnabled());
    // A layout without a column template falls back to the default one.
    list->LoadColumns("没有的版面");
    EXPECT_EQ(ColumnIds(), wanted);
}

TEST_F(SelStockResultFixture, AdoptsTheScreeningRequestAndHandsOutItsOwn)
{
    EXPECT_EQ(Adopt(reinterpret_cast<formula::SelStockRequest*>(-1)), 0);
    formula::StockArea sh{"上海A股", 0x1101};
    std::vector<formula::StockArea*> areas{&sh};
    std::string block = "选股结果";
    formula::SingleSelCondition single;
    single.info.name = "MACD";
    formula::UnionSelCondition combined;
    combined.name = "组合一";
    formula::SelStockRequest request;
    request.options = 0x0120;
    request.areas = &areas;
    request.extra = &block;
    request.single = &single;
    request.combined = &combined;
    request.endDate = 20240514;
    request.startDate = 20240414;
    auto* own = reinterpret_cast<formula::SelStockRequest*>(Adopt(&request));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &request);
    EXPECT_EQ(own->options, 0x0120);
    EXPECT_EQ(own->endDate, 20240514);
    EXPECT_EQ(own->startDate, 20240414);
    EXPECT_EQ(own->columnBlock, nullptr);
    ASSERT_NE(own->areas, nullptr);
    ASSERT_EQ(own->areas->size(), 1u);
    EXPECT_NE((*own->areas)[0], &sh);  // a copy of the entry
    EXPECT_EQ((*own->areas)[0]->name, "上海A股");
    EXPECT_EQ((*own->areas)[0]->id, 0x1101);
    EXPECT_EQ(static_cast<const std::string*>(own->extra), &list->GetResultBlockName());
    EXPECT_EQ(list->GetResultBlockName(), "选股结果");
    EXPECT_EQ(own->single, &list->GetSingleCondition());
    EXPECT_EQ(own->single->info.name, "MACD");
    EXPECT_EQ(own->combined->name, "组合一");
    EXPECT_EQ(list->GetTitleText(kReportRangeItem), "股票:上海A股");
    EXPECT_EQ(list->GetTitleText(kReportPeriodItem), "时间：从2024年4月14日 到 2024年05月14日");

    // A request with an empty range keeps the range shown before.
    areas.clear();
    ASSERT_NE(Adopt(&request), 0);
    ASSERT_EQ(list->GetRange()->size(), 1u);
    EXPECT_EQ((*list->GetRange())[0]->name, "上海A股");
    // Without a request the own range stays too.
    ASSERT_NE(Adopt(nullptr, 29866), 0);
    EXPECT_EQ(list->GetRange()->size(), 1u);
}

TEST_F(SelStockResultFixture, SummaryCountsTheSelectedOfTheResolvedList)
{
    GetFormulaCalcContext().stocks.assign(1200, Share(0));
    const struct {
        std::uintptr_t kind;
        int selected;
        const char* text;
    } cases[] = {
        {29864, 5, "条件选股,共选中 5 个，选中率 0%。 "},
        {29865, 12, "定制选股,共选中 12 个，选中率 1%。 "},
        {29868, 0, "插件选股,共选中 0 个，选中率 0%。 "},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Adopt(nullptr, c.kind), 0);
        for (int i = 0; i < c.selected; ++i) Select(Share(i));
        list->UpdateSummary();
        EXPECT_EQ(list->GetTitleText(kReportSummaryItem), c.text) << c.kind;
    }
    // No resolved list gives a rate of 0, not a division by zero.
    GetFormulaCalcContext().stocks.clear();
    list->UpdateSummary();
    EXPECT_EQ(list->GetTitleText(kReportSummaryItem), "插件选股,共选中 0 个，选中率 0%。 ");
}

TEST_F(SelStockResultFixture, TheEndOfARunFillsTheResultBlockOnce)
{
    formula::SelStockRequest request;
    std::string block = "选股结果";
    request.extra = &block;
    ASSERT_NE(Adopt(&request), 0);
    Select(Share(0));
    Select(Share(1));
    Select(Share(2));
    list->OnCompileData(reportcode::kRunEnd, 0);
    EXPECT_FALSE(list->IsRunning());
    EXPECT_TRUE(list->GetResultBlockName().empty());
    EXPECT_GE(list->rowRequests + int(list->sentSortColumns.size()), 1);  // the quotes are asked for
    std::vector<StockUserInfo*> members;
    EXPECT_EQ(ReadBlockFile(&members, "选股结果", 0, nullptr, nullptr), 3);

    // A run without a block name leaves the block as it was.
    request.extra = nullptr;
    ASSERT_NE(Adopt(&request), 0);
    Select(Share(5));
    list->OnCompileData(reportcode::kRunEnd, 0);
    members.clear();
    EXPECT_EQ(ReadBlockFile(&members, "选股结果", 0, nullptr, nullptr), 3);
}

TEST_F(SelStockResultFixture, HeaderClicksAskTheServerForTheSortedRows)
{
    const int code = list->GetColumnIndexById(10058);
    const int price = list->GetColumnIndexById(10049);
    ASSERT_GE(code, 0);
    ASSERT_GE(price, 0);
    // No exception for the sequence column: it is sent like any other.
    list->OnFixedRowClick(CCellID{0, 0}, -1);
    list->OnFixedRowClick(CCellID{0, price}, -1);
    EXPECT_TRUE(list->GetSortAscending());
    list->OnFixedRowClick(CCellID{0, price}, -1);
    EXPECT_FALSE(list->GetSortAscending());
    list->OnFixedRowClick(CCellID{0, code}, 0);
    EXPECT_FALSE(list->GetSortAscending());
    EXPECT_EQ(list->sentSortColumns, (std::vector<int>{0, price, price, code}));
}

} // namespace selstockresult_local
