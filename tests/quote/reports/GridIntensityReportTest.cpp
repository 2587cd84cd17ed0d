// The strength report: its columns over the day counts, the request, the run and sorting.
#include "tests/quote/GridTableTestSupport.h"

#include "host/CommandIds.h"
#include "quote/reports/GridIntensityReport.h"

namespace grid_intensity_report_local {

class TestIntensityReport : public CGridIntensityReport {
public:
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> posts;
    void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l) override { posts.emplace_back(code, l); }
};

class IntensityFixture : public gridtabletest::GridTableFixture {
protected:
    void SetUp() override
    {
        gridtabletest::GridTableFixture::SetUp();
        report.Create(plat::Rect{0, 0, 600, 400}, &host, 1003);
    }
    void TearDown() override
    {
        report.destroy();
        gridtabletest::GridTableFixture::TearDown();
    }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (const auto& c : report.GetResultColumns()) titles.push_back(c->title);
        return titles;
    }
    TestIntensityReport report;
};

TEST_F(IntensityFixture, TheDefaultPeriodsGiveSeventeenColumns)
{
    const std::vector<std::string> expected = {
        "3日强度(%)",  "5日强度(%)",  "10日强度(%)", "20日强度(%)", "60日强度(%)", "当日涨跌(%)",
        "当日换手(%)", "3日涨跌(%)",  "3日换手(%)",  "5日涨跌(%)",  "5日换手(%)",  "10日涨跌(%)",
        "10日换手(%)", "20日涨跌(%)", "20日换手(%)", "60日涨跌(%)", "60日换手(%)"};
    EXPECT_EQ(Titles(), expected);
    const auto& columns = report.GetResultColumns();
    EXPECT_EQ(columns[0]->parameters, std::vector<double>{3});
    EXPECT_EQ(columns[5]->parameters, std::vector<double>{1});
    EXPECT_EQ(columns[16]->parameters, std::vector<double>{60});
    EXPECT_EQ(report.GetColumnKey(12345), 2);
}

TEST_F(IntensityFixture, AZeroPeriodTakesItsPositionsDefault)
{
    const struct {
        int position;
        int expected;
    } cases[] = {{0, 3}, {1, 5}, {2, 10}, {3, 20}, {4, 60}, {7, 3}};
    for (const auto& c : cases) EXPECT_EQ(report.DefaultPeriod(c.position), c.expected) << c.position;
    report.GetPeriods() = {3, 5, 0, 20, -4};
    report.BuildColumns();
    const auto titles = Titles();
    EXPECT_EQ(titles[2], "10日强度(%)");
    EXPECT_EQ(titles[4], "60日强度(%)");
    EXPECT_EQ(report.GetResultColumns()[2]->parameters, std::vector<double>{10});
    EXPECT_EQ(report.DefaultPeriod(-1), -1);
    EXPECT_EQ(report.GetPeriods(), (std::vector<int>{3, 5, 10, 20, 60}));
}

TEST_F(IntensityFixture, TheRequestAndTheRun)
{
    auto* request = reinterpret_cast<formula::SelStockRequest*>(report.OnCompileData(kCmdStrengthReport, 0));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->options, kReportCalcKind);
    EXPECT_EQ(request->areas, report.GetRange());
    EXPECT_EQ(report.GetColumnList().size(), 17u);
    EXPECT_TRUE(report.IsRunning());
    report.keptOptions = kReportKeptOption;
    request = reinterpret_cast<formula::SelStockRequest*>(report.OnCompileData(kCmdStrengthReport, 0));
    EXPECT_EQ(request->options, 0x420);
    // Settings are refused while running.
    EXPECT_EQ(report.OnResultCommand(kCmdStrengthPeriods), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTextStopBeforeSettings);
    report.ResetRunState();
    EXPECT_EQ(report.OnCompileData(kCmdStrengthReport, -2), 1);
    EXPECT_TRUE(report.posts.empty());
    EXPECT_EQ(report.OnCompileData(kCmdStrengthReport, -1), 1);
    ASSERT_EQ(report.posts.size(), 1u);
    EXPECT_EQ(report.posts[0], (std::pair<std::uintptr_t, std::intptr_t>{kCmdStrengthReport, 0}));
}

TEST_F(IntensityFixture, HeaderClicksSortAndReverseButNotTheFirstColumn)
{
    GridTableInfo info;
    report.SetupTable(&info);  // the fixed columns
    ReportColumnRecord columns;
    columns.entries = {{11324, "3日强度(%)"}};
    report.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns));
    const int col = report.GetColumnIndexById(11324);
    ASSERT_GT(col, 0);
    const double values[] = {5, 1, 3};
    for (int i = 0; i < 3; ++i) {
        ReportInstrumentResult result;
        result.stock = Share(i);
        ReportFormulaResult f;
        f.values[11324] = &values[i];
        result.formulas.push_back(f);
        report.AddResultRow(&result);
    }
    auto order = [&] {
        std::vector<std::string> codes;
        for (StockUserInfo* s : report.rowStocks)
            if (s) codes.push_back(s->key.codeText());
        return codes;
    };
    const auto before = order();
    report.OnFixedRowClick(CCellID{0, 0}, -1);
    EXPECT_EQ(order(), before);
    EXPECT_FALSE(report.IsColumnSortable(0, 0));
    report.OnFixedRowClick(CCellID{0, col}, -1);
    const auto first = order();
    report.OnFixedRowClick(CCellID{0, col}, -1);
    const auto second = order();
    EXPECT_EQ(std::vector<std::string>(first.rbegin(), first.rend()), second);
    EXPECT_EQ(first.front(), first[0]);
    EXPECT_TRUE((first == std::vector<std::string>{"600001", "600002", "600000"}) ||
                (first == std::vector<std::string>{"600000", "600002", "600001"}));
    // The shown rows follow the new order from the first row on.
    const std::string top = report.GetCellTextAt(report.GetFixedRowCount(), col);
    ASSERT_GE(report.GetRowCount(), report.GetFixedRowCount() + 3);
    EXPECT_NE(report.GetDisplayText(report.GetFixedRowCount(), col).find(top), std::string::npos);
    EXPECT_NE(top.find(second.front() == "600000" ? "5.00" : "1.00"), std::string::npos) << top;
}

// A falling strength of -100.00 must not read as 100.00: the signed columns draw their sign, as the
// quote table's 涨幅 does; a turnover has none to show.
TEST_F(IntensityFixture, TheStrengthAndChangeColumnsDrawTheirSign)
{
    GridTableInfo info;
    report.SetupTable(&info);
    constexpr std::int32_t kStripSign = 0x100;
    const struct {
        int id;
        const char* title;
        bool keepsSign;
    } cases[] = {{11324, "3日强度(%)", true}, {11330, "当日涨跌(%)", true}, {11331, "当日换手(%)", false},
                 {11335, "5日换手(%)", false}};
    ReportColumnRecord columns;
    for (const auto& c : cases) columns.entries.push_back({c.id, c.title});
    report.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        qzTableColume* column = report.GetColumnById(std::uint16_t(c.id));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ((column->GetStyle() & kStripSign) == 0, c.keepsSign);
    }
    // The engine's ids may name other titles than the report's own first did.
    std::swap(columns.entries[1].title, columns.entries[2].title);
    report.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns));
    EXPECT_NE(report.GetColumnById(11330)->GetStyle() & kStripSign, 0) << "当日换手(%) strips";
    EXPECT_EQ(report.GetColumnById(11331)->GetStyle() & kStripSign, 0) << "当日涨跌(%) keeps";
}

} // namespace grid_intensity_report_local
