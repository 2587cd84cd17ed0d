// The analysis report base, the period statistics report and the indicator ranking report:
// result formatting, the Compile Data exchange, ranges, sorting and the request.
#include "tests/quote/GridTableTestSupport.h"

#include "common/blocks/BlockFiles.h"
#include "common/instruments/KtBourseInfo.h"
#include "dialogs/ProgressDlg.h"
#include "formula/data/FormulaParamInfo.h"
#include "frame/requests/FormulaRequests.h"
#include "host/CommandIds.h"
#include "quote/reports/GridPhaseReport.h"
#include "quote/reports/GridTechSortResult.h"
#include "platform/paint/DcSelect.h"

namespace grid_report_base_local {

class TestPhaseReport : public CGridPhaseReport {
public:
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> posts;
    void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l) override { posts.emplace_back(code, l); }
    int GetSortColumn() const { return sorting.column; }
};

class TestTechSort : public CGridTechSortResult {
public:
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> posts;
    void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l) override { posts.emplace_back(code, l); }
};

class ReportBaseFixture : public gridtabletest::GridTableFixture {
protected:
    void SetUp() override
    {
        gridtabletest::GridTableFixture::SetUp();
        FindBourse(0x1100)->record().date = 20240515;  // a Wednesday
        phase = std::make_unique<TestPhaseReport>();
        phase->Create(plat::Rect{0, 0, 600, 400}, &host, 1004);
        GridTableInfo info;
        phase->SetupTable(&info);  // the fixed columns
    }
    void TearDown() override
    {
        phase->ResetRunState();
        phase->destroy();
        phase.reset();
        ResetCompileWindows();
        gridtabletest::GridTableFixture::TearDown();
    }
    // One instrument's result of one value.
    void Add(CGridReportAnalysisBase& report, StockUserInfo* stock, int id, double value)
    {
        ReportInstrumentResult result;
        result.stock = stock;
        ReportFormulaResult f;
        f.values[id] = &value;
        result.formulas.push_back(f);
        report.AddResultRow(&result);
    }
    std::string Cell(CGridReportAnalysisBase& report, StockUserInfo* stock, int id)
    {
        return report.GetCellText(report.FindRowMap(stock), id);
    }
    std::vector<std::string> Order(CGridReportAnalysisBase& report)
    {
        std::vector<std::string> codes;
        for (StockUserInfo* s : report.rowStocks)
            if (s) codes.push_back(s->key.codeText());
        return codes;
    }
    // The engine's column record over the report's own columns (ids from 11324).
    void AssignColumns(CGridReportAnalysisBase& report)
    {
        ReportColumnRecord record;
        int id = 11324;
        for (const auto& c : report.GetResultColumns()) record.entries.push_back({id++, c->title});
        report.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&record));
    }
    // Where the report's own columns begin.
    static int FirstComputedIndex(CGridReportAnalysisBase& report)
    {
        int first = report.GetColumnCount();
        for (const auto& def : report.GetResultColumns())
            if (const int id = report.FindColumnByTitle(def->title); id >= 0)
                if (const int at = report.GetColumnIndexById(std::uint16_t(id)); at >= 0) first = std::min(first, at);
        return first;
    }
    std::unique_ptr<TestPhaseReport> phase;
};

TEST_F(ReportBaseFixture, ResultValuesAreFormattedByTheirColumnKind)
{
    CGridReportAnalysisBase& r = *phase;
    StockUserInfo* s = Share(0);
    s->preClose = 1000;
    r.SetColumnKind(1, 1);
    r.SetColumnKind(2, 2);
    r.SetColumnKind(3, 3);
    r.SetColumnKind(6, kReportDateKind);
    r.SetColumnKind(7, kReportCountKind);
    const struct {
        int id;
        double value;
        const char* text;
    } cases[] = {
        {1, 9.5, "+9.50"},         {1, 0.5, "-0.50"},       {1, 123456789, "+1.23亿"}, {1, 1e8, "+1.00亿"},
        {2, -3.456, "-3.45"},      {3, 123456, "+12.35万"}, {3, 99999, "+99999"},      {3, 5e9, "+50.00亿"},
        {4, 1234, "1.23千"},       {4, 12, "12.00"},        {6, 20261112, "20261112"},
        // Hundredths cut toward zero, a value the double holds a hair below its decimal kept whole.
        {2, -2.867, "-2.86"},      {2, 2.869, "+2.86"},     {2, 0.29, "+0.29"},        {2, -0.57, "-0.57"},
        {1, 1.15, "+1.15"},
        // A count of lots: whole below a thousand, scaled with hundredths above.
        {7, 462, "462"},           {7, 0, "0"},             {7, 999.6, "999"},         {7, 1280, "1.28千"},
        {7, 6521300, "652.13万"},
    };
    for (const auto& c : cases) {
        Add(r, s, c.id, c.value);
        EXPECT_EQ(Cell(r, s, c.id), c.text) << c.id << " " << c.value;
    }
    // The invalid value makes no cell.
    Add(r, s, 5, 2147483647.0);
    EXPECT_EQ(r.FindRowMap(s)->Find(5), nullptr);
    // A result without an instrument makes no row.
    ReportInstrumentResult none;
    r.AddResultRow(&none);
    EXPECT_EQ(r.RowMapCount(), 1u);
}

// The range's amount comes from the formula's bars in money already: multiplied by the share's
// price unit, 2.5亿 read "250.00亿" here (a hundred) and thousands of 亿 on a real share.
TEST_F(ReportBaseFixture, TheAmountColumnShowsTheRangesMoney)
{
    CGridReportAnalysisBase& r = *phase;
    ReportColumnRecord columns;
    columns.entries = {{11327, "成交额"}};
    ASSERT_EQ(r.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns)), 1);
    const int amount = r.FindColumnByTitle("成交额");
    ASSERT_EQ(amount, 11327);
    StockUserInfo* s = Share(0);
    Add(r, s, amount, 2.5e8);
    EXPECT_EQ(Cell(r, s, amount), "2.50亿");
}

// A result column is as wide as its title: the strength report's "10日强度(%)" was cut to
// ".0日强度(%)" in a column left at the width it was inserted with.
TEST_F(ReportBaseFixture, ResultColumnsTakeTheWidthOfTheirTitles)
{
    CGridReportAnalysisBase& r = *phase;
    ReportColumnRecord columns;
    columns.entries = {{11324, "MA"}, {11325, "10日强度(%)"}, {11326, "当日换手(%)"}};
    ASSERT_EQ(r.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns)), 1);
    std::vector<int> widths;
    for (const ReportColumnEntry& e : columns.entries) {
        const int col = r.GetColumnIndexById(std::uint16_t(e.id));
        ASSERT_GE(col, 0) << e.title;
        widths.push_back(r.sizes.GetColumnWidth(col));
        EXPECT_GE(widths.back(), r.cellPainter.GetStringExtent(0, col, e.title, nullptr).cx) << e.title;
    }
    EXPECT_LT(widths[0], widths[1]);
}

TEST_F(ReportBaseFixture, ResultColumnsRowsAndTheEndOfARun)
{
    CGridReportAnalysisBase& r = *phase;
    ReportColumnRecord columns;
    columns.entries = {{11324, "MA.MA1"}};
    EXPECT_EQ(r.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns)), 1);
    ASSERT_GE(r.GetColumnIndexById(11324), 0);
    EXPECT_EQ(r.FindColumnByTitle(" MA.MA1 "), 11324);
    CompileWindowRegistry& w = GetCompileWindows();
    CProgressDlg* dialog = LiveOrNewProgress(w.runProgress, w.runProgressSlot, &host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CGridReportAnalysisBase::LiveReportProgress(), dialog);
    const double values[] = {2, 7, 5};
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {
        ReportInstrumentResult result;
        result.stock = Share(i);
        ReportFormulaResult f;
        f.values[11324] = &values[i];
        result.formulas.push_back(f);
        ReportProgressRecord progress;
        progress.count = 3;
        progress.done = i + 1;
        progress.result = &result;
        EXPECT_EQ(r.OnCompileData(reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress)), 1);
        texts.push_back(dialog->GetStatusText());
    }
    EXPECT_EQ(texts[1], "进行中: 2 / 3 " + Share(1)->GetName());
    r.SetRunning();
    EXPECT_EQ(r.OnCompileData(reportcode::kRunEnd, 0), 1);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    EXPECT_EQ(Order(r), (std::vector<std::string>{"600001", "600002", "600000"}));
    // The grid's rows show them in that order with their values; the end of a run had left every
    // row blank ("－" and no figure) until a header click sorted again.
    const int code = r.GetColumnIndexById(quotecol::kCode);
    const int ma = r.GetColumnIndexById(11324);
    ASSERT_GE(code, 0);
    ASSERT_GE(ma, 0);
    ASSERT_EQ(r.GetRowCount() - r.GetFixedRowCount(), 3);
    std::vector<std::string> shown;
    for (int row = r.GetFixedRowCount(); row < r.GetRowCount(); ++row) {
        shown.push_back(r.GetItemText(row, code));
        EXPECT_FALSE(r.GetItemText(row, ma).empty()) << row;
    }
    EXPECT_EQ(shown, Order(r));
    // Codes the base does not know.
    EXPECT_EQ(r.OnCompileData(99, 0), 0);
}

TEST_F(ReportBaseFixture, RangesFromAListADroppedMarketOrABlock)
{
    CGridReportAnalysisBase& r = *phase;
    formula::StockArea a{"银行", -1}, b{"深圳A股", 0x1201};
    std::vector<formula::StockArea*> list{&a, nullptr, &b};
    EXPECT_EQ(r.OnCompileData(1, reinterpret_cast<std::intptr_t>(&list)), 1);
    ASSERT_EQ(r.GetRange()->size(), 2u);
    EXPECT_EQ((*r.GetRange())[1]->id, 0x1201);
    EXPECT_EQ(r.OnCompileData(1, 0), 0);
    EXPECT_EQ(r.OnCompileData(3, 0), reinterpret_cast<std::intptr_t>(r.GetRange()));

    const auto self = reinterpret_cast<std::uintptr_t>(&r);
    formula::FormulaParamInfo block;
    block.second = 0x200;
    EXPECT_EQ(r.OnCompileData(self, reinterpret_cast<std::intptr_t>(&block)), 0);  // empty name
    EXPECT_EQ(r.GetRange()->size(), 2u);
    formula::FormulaParamInfo market;
    market.second = 0x100;
    market.market = 0x1141;
    EXPECT_EQ(r.OnCompileData(self, reinterpret_cast<std::intptr_t>(&market)), 1);
    ASSERT_EQ(r.GetRange()->size(), 2u);
    EXPECT_EQ((*r.GetRange())[0]->id, 0x1101);
    EXPECT_EQ((*r.GetRange())[1]->id, 0x1201);
    block.SetName("银行");
    EXPECT_EQ(r.OnCompileData(self, reinterpret_cast<std::intptr_t>(&block)), 1);
    ASSERT_EQ(r.GetRange()->size(), 1u);
    EXPECT_EQ((*r.GetRange())[0]->id, -1);
}

TEST_F(ReportBaseFixture, RowsGoToAUserBlockOnce)
{
    CGridReportAnalysisBase& r = *phase;
    Add(r, Share(0), 1, 1);
    Add(r, Share(1), 1, 2);
    const std::string name = "我的报表";
    EXPECT_EQ(r.OnCompileData(2, reinterpret_cast<std::intptr_t>(&name)), 1);
    EXPECT_EQ(r.OnCompileData(2, reinterpret_cast<std::intptr_t>(&name)), 1);
    std::vector<StockUserInfo*> members;
    EXPECT_EQ(ReadBlockFile(&members, name, 0, nullptr, nullptr), 2);
    // A name that makes no safe file name is refused.
    EXPECT_FALSE(r.AddRowsToUserBlock("../x"));
}

TEST_F(ReportBaseFixture, HeaderClicksReverseAndSkipTheSequenceColumns)
{
    CGridReportAnalysisBase& r = *phase;
    AssignColumns(r);
    const int change = r.FindColumnByTitle("涨跌(%)");
    ASSERT_GT(change, 0);
    const double values[] = {-2, 3, 1};
    for (int i = 0; i < 3; ++i) Add(r, Share(i), change, values[i]);
    const auto before = Order(r);
    r.OnFixedRowClick(CCellID{0, r.GetColumnIndexById(quotecol::kSequence)}, -1);
    EXPECT_EQ(Order(r), before);
    const int col = r.GetColumnIndexById(std::uint16_t(change));
    r.OnFixedRowClick(CCellID{0, col}, -1);  // a new column starts ascending
    EXPECT_EQ(Order(r), (std::vector<std::string>{"600000", "600002", "600001"}));
    r.OnFixedRowClick(CCellID{0, col}, -1);
    EXPECT_EQ(Order(r), (std::vector<std::string>{"600001", "600002", "600000"}));
}

// Esc on a report goes back at once: the report's sort column survives it, as it survives a
// rebuild (the first Esc only cleared the sort a run ends with, and reopened the rows).
TEST_F(ReportBaseFixture, EscKeepsTheReportsSortAndGoesBack)
{
    TestPhaseReport& r = *phase;
    AssignColumns(r);
    const int change = r.FindColumnByTitle("涨跌(%)");
    ASSERT_GT(change, 0);
    const double values[] = {-2, 3, 1};
    for (int i = 0; i < 3; ++i) Add(r, Share(i), change, values[i]);
    r.OnFixedRowClick(CCellID{0, r.GetColumnIndexById(std::uint16_t(change))}, -1);
    const int sorted = r.GetSortColumn();
    ASSERT_GE(sorted, 0);
    const auto order = Order(r);
    EXPECT_FALSE(r.ClearSortColumn());
    r.OnKeyDown(plat::VK_ESCAPE, 1, 0);
    EXPECT_EQ(r.GetSortColumn(), sorted);
    EXPECT_EQ(Order(r), order);
}

TEST_F(ReportBaseFixture, ThePeriodReportsDatesTextAndRequest)
{
    CGridPhaseReport& r = *phase;
    EXPECT_EQ(r.GetRequest().endDate, 20240514);
    EXPECT_EQ(r.GetRequest().startDate, 20240414);
    r.SetPeriodText();
    EXPECT_EQ(r.GetTitleText(kReportPeriodItem), "时间：从2024年4月14日 到 2024年05月14日");
    ASSERT_EQ(r.GetRange()->size(), 2u);
    EXPECT_EQ((*r.GetRange())[0]->id, 0x1101);
    auto* request = reinterpret_cast<formula::SelStockRequest*>(r.OnCompileData(kPhaseKindChange, 0));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->options, 0x0480);
    EXPECT_TRUE(r.IsRunning());
    r.ResetRunState();
    PhaseSettingsRecord settings;
    settings.endDate = 20240510;
    settings.beginDate = 20240401;
    settings.kind = int(kPhaseKindTurnover);
    settings.exactExRights = 1;
    EXPECT_EQ(r.OnCompileData(kPhaseKindChange, reinterpret_cast<std::intptr_t>(&settings)), 1);
    EXPECT_EQ(r.GetCommand(), int(kPhaseKindTurnover));
    EXPECT_TRUE(r.GetRange()->empty());
    ASSERT_EQ(phase->posts.size(), 1u);
    EXPECT_EQ(phase->posts[0].first, kPhaseKindTurnover);
    request = reinterpret_cast<formula::SelStockRequest*>(r.OnCompileData(kPhaseKindTurnover, 0));
    EXPECT_EQ(request->options, 0x04A0);
    EXPECT_EQ(request->endDate, 20240510);
    // Settings while running are refused.
    EXPECT_EQ(r.OnResultCommand(29920), -1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), kTextStopBeforeSettings);
    // Closing while running with no progress dialog to cancel keeps the report.
    EXPECT_FALSE(r.CloseReport());
    EXPECT_TRUE(r.exists());
}

TEST_F(ReportBaseFixture, ThePeriodReportSortsSignedNumbersAndDateTexts)
{
    CGridPhaseReport& r = *phase;
    AssignColumns(r);
    const int change = r.FindColumnByTitle("涨跌(%)");
    const int begin = r.FindColumnByTitle("开始日期");
    ASSERT_GT(change, 0);
    ASSERT_GT(begin, 0);
    const double values[] = {3, -2, 1};
    for (int i = 0; i < 3; ++i) Add(r, Share(i), change, values[i]);
    const char* dates[] = {"20240105", "20231201", "20240301"};
    for (int i = 0; i < 3; ++i) r.FindRowMap(Share(i))->SetItem(begin, dates[i], {}, 1);
    r.OnFixedRowClick(CCellID{0, r.GetColumnIndexById(std::uint16_t(change))}, -1);
    EXPECT_EQ(Order(r), (std::vector<std::string>{"600001", "600002", "600000"}));
    r.OnFixedRowClick(CCellID{0, r.GetColumnIndexById(std::uint16_t(begin))}, -1);
    EXPECT_EQ(Order(r), (std::vector<std::string>{"600001", "600000", "600002"}));
    // The kind's column comes first among the computed ones.
    r.SetCommand(int(kPhaseKindTurnover));
    r.SortByLastColumn(0);
    EXPECT_EQ(r.FindColumnKeyOfIndex(FirstComputedIndex(r)), r.FindColumnByTitle("换手(%)"));
}

// The page hands the report its record with the command in the code's first four bytes: that
// is the report's kind. An interval ranking's end of run then leads with its kind's column and
// sorts by it (without the kind every one ended sorted by 结束日期, columns in table order).
TEST_F(ReportBaseFixture, TheReportsKindComesFromThePagesRecord)
{
    CGridPhaseReport& r = *phase;
    AssignColumns(r);
    const int turnover = r.FindColumnByTitle("换手(%)");
    ASSERT_GT(turnover, 0);
    const double values[] = {1, 3, 2};
    for (int i = 0; i < 3; ++i) Add(r, Share(i), turnover, values[i]);
    formula::FormulaParamInfo record;
    record.first = 136;
    const std::int32_t command = std::int32_t(kPhaseKindTurnover);
    std::memcpy(record.code, &command, sizeof command);
    r.SetRequestInfo(&record);
    EXPECT_EQ(r.GetCommand(), int(kPhaseKindTurnover));
    const int lead = FirstComputedIndex(r);
    ASSERT_GT(lead, r.GetColumnIndexById(quotecol::kName));  // behind the name
    r.OnCompileData(reportcode::kRunEnd, 0);
    EXPECT_EQ(r.FindColumnKeyOfIndex(lead), turnover);
    EXPECT_EQ(r.GetItemText(0, lead), "换手(%)");  // the header reads it there
    EXPECT_EQ(Order(r), (std::vector<std::string>{"600001", "600002", "600000"}));
}

// The header draws the sort mark only where the title leaves 20 pixels beside it inside the
// margins: every kind's leading, sorted column must leave that room, however short its title.
TEST_F(ReportBaseFixture, TheLeadingSortedColumnLeavesRoomForTheSortMark)
{
    TestPhaseReport& r = *phase;
    AssignColumns(r);
    const struct {
        std::uint32_t kind;
        const char* title;
    } cases[] = {{kPhaseKindChange, "涨跌(%)"},
                 {kPhaseKindTurnover, "换手(%)"},
                 {kPhaseKindSwing, "震荡幅度(%)"},
                 {kPhaseKindVolumeRatio, "量比幅度"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const int id = r.FindColumnByTitle(c.title);
        ASSERT_GT(id, 0);
        for (int i = 0; i < 3; ++i) Add(r, Share(i), id, double(i + 1));
        formula::FormulaParamInfo record;
        record.first = 136;
        const std::int32_t command = std::int32_t(c.kind);
        std::memcpy(record.code, &command, sizeof command);
        r.SetRequestInfo(&record);
        r.OnCompileData(reportcode::kRunEnd, 0);
        const int lead = r.GetSortColumn();
        ASSERT_EQ(r.FindColumnKeyOfIndex(lead), id);
        plat::Dc dc;
        plat::FontSelect font(dc, r.GetCellFont(0, lead));
        const int title = dc.getTextExtent(r.GetItemText(0, lead)).cx;
        constexpr int kMargins = 2;
        EXPECT_GT(r.sizes.GetColumnWidth(lead) - kMargins, title + 20) << "width " << r.sizes.GetColumnWidth(lead);
        r.ResetRunState();
    }
}

// The columns are sized to their titles; an amount or volume in 万 is wider than "成交额" or
// "成交量" and was cut at its left. The shown rows widen their columns.
TEST_F(ReportBaseFixture, ShownRowsWidenTheColumnsTheirTextsOverflow)
{
    TestPhaseReport& r = *phase;
    AssignColumns(r);
    const struct {
        const char* title;
        double value;
    } cases[] = {{"成交额", 2757400.0}, {"成交量", 1367700.0}, {"成交额", 5.94e9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const int id = r.FindColumnByTitle(c.title);
        ASSERT_GT(id, 0);
        for (int i = 0; i < 3; ++i) Add(r, Share(i), id, c.value * (i + 1));
        r.OnCompileData(reportcode::kRunEnd, 0);
        const int col = r.GetColumnIndexById(std::uint16_t(id));
        ASSERT_GE(r.GetRowCount(), r.GetFixedRowCount() + 3);
        plat::Dc dc;
        for (int row = r.GetFixedRowCount(); row < r.GetFixedRowCount() + 3; ++row) {
            ASSERT_FALSE(r.GetItemText(row, col).empty());
            EXPECT_GE(r.sizes.GetColumnWidth(col), r.cellPainter.GetTextExtent(row, col, &dc).cx) << r.GetItemText(row, col);
        }
        r.ResetRunState();
    }
}

TEST_F(ReportBaseFixture, IndicatorRankingWithoutAnIndicatorWarns)
{
    TestTechSort r;
    r.Create(plat::Rect{0, 0, 600, 400}, &host, 1005);
    EXPECT_EQ(r.GetResultColumns().size(), 6u);
    EXPECT_EQ(r.OnCompileData(kCmdTechSortReplace, 0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTextChooseIndicatorFirst);
    EXPECT_EQ(r.GetTitleText(kReportSummaryItem), "指标:");
    EXPECT_FALSE(r.IsRunning());
    r.StartCalculation();
    ASSERT_EQ(r.posts.size(), 1u);
    EXPECT_EQ(r.posts[0].first, kCmdTechSortReplace);
    r.destroy();
}

} // namespace grid_report_base_local
