// The report calculation: its columns and indicator lines over the local day bars, the results
// and the end sent to the report grid, slices on the timer, and the stop between instruments.
#include "chart/SelStockCalculator.h"

#include "host/Messages.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/instruments/StockDay.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/ProgressDlg.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/functions/SystemFunctionTable.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/base/File.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "quote/reports/GridPhaseReport.h"
#include "quote/reports/GridReportAnalysisBase.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

namespace selstockcalculator_local {

// The report grid: what each "Compile Data" brought.
class TargetWindow : public plat::Window {
public:
    std::vector<ReportColumnEntry> columns;
    struct Row {
        std::string code;
        int done = 0;
        int count = 0;
        std::map<int, double> values;
    };
    std::vector<Row> rows;
    int ends = 0;
    bool stopOnFirstRow = false;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w == reportcode::kResultColumns) columns = reinterpret_cast<const ReportColumnRecord*>(l)->entries;
        if (w == reportcode::kRunEnd) ++ends;
        if (w == reportcode::kResultRow) {
            const auto* p = reinterpret_cast<const ReportProgressRecord*>(l);
            Row row;
            row.code = p->result->stock->key.codeText();
            row.done = p->done;
            row.count = p->count;
            for (const auto& f : p->result->formulas)
                for (const auto& [id, v] : f.values) row.values[id] = *v;
            rows.push_back(row);
            if (stopOnFirstRow) SelStockCalculator::Stop();
        }
        return 1;
    }
};

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        instrtest::WireType shares{"A股", 0x1101, 3, 0};
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240515, 0, {shares},
                                                        {{"甲", 0x1101, "600000", 1000, 0},
                                                         {"乙", 0x1101, "600001", 1000, 0},
                                                         {"丙", 0x1101, "600002", 1000, 0}})),
                  nullptr);
        ResetDataFoldersForTests();
        InitDataFolders();
        saved[0] = formula::SharedFormulaMap();
        saved[1] = formula::SharedVariableMap();
        saved[2] = formula::SharedFunctionMap();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
        plat::test::useSimulatedTimers(true);
        ASSERT_TRUE(target.createPopup(0, plat::Rect{0, 0, 10, 10}));
    }
    void TearDown() override
    {
        SelStockCalculator::Stop();
        plat::App::processEvents(0);
        target.destroy();
        plat::test::useSimulatedTimers(false);
        formula::SetSharedMaps(saved[0], saved[1], saved[2]);
        formula::FreeVariableMap(&formulas, false);
        formula::FreeVariableMap(&functions, false);
        ResetDataFoldersForTests();
    }
    static StockUserInfo* Stock(const std::string& code)
    {
        const CodeInfo key(0x1101, code);
        return FindStockByCodeInfo(&key, false);
    }
    // Day bars from the date on, closes as given (raw store values), volumes in hands.
    void WriteDays(const std::string& code, int firstDate, const std::vector<int>& closes, std::uint32_t volume = 10)
    {
        const CodeInfo key(0x1101, code);
        const std::string path = MakeDataFileName(&key, kNameDayBars, 0, "", nullptr);
        ASSERT_FALSE(path.empty());
        std::vector<std::uint8_t> bytes(closes.size() * StockDay::kImageSize);
        for (std::size_t i = 0; i < closes.size(); ++i) {
            StockDay bar;
            bar.date = std::uint32_t(firstDate + int(i));
            bar.open = bar.high = bar.low = bar.close = closes[i];
            bar.open = closes[i] - 100;
            bar.volume = volume;
            StockDayToBytes(bar, bytes.data() + i * StockDay::kImageSize);
        }
        auto file = OpenDataFile(path, false);
        ASSERT_TRUE(file);
        file->write(bytes.data(), bytes.size());
    }
    ReportColumnDef* Column(const std::string& title, const std::string& function)
    {
        auto def = std::make_unique<ReportColumnDef>();
        def->title = title;
        formula::CValue* value = nullptr;
        if (functions.Lookup(function, value)) def->function = value;
        defs.push_back(std::move(def));
        list.push_back(defs.back().get());
        return defs.back().get();
    }
    formula::SelStockRequest& Request()
    {
        block.columns = &list;
        block.conditions = &conditions;
        request.options = kReportCalcKind;
        request.columnBlock = &block;
        return request;
    }
    double Price(int raw)
    {
        const CodeInfo key(0x1101, "600000");
        return double(raw) / double(GetPriceUnit(&key));
    }

    instrtest::Sandbox box;
    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {};
    TargetWindow target;
    std::vector<std::unique_ptr<ReportColumnDef>> defs;
    std::vector<ReportColumnDef*> list;
    std::vector<std::unique_ptr<formula::SingleSelCondition>> conditions;
    ReportColumnBlock block;
    formula::SelStockRequest request;
};

TEST_F(CalculatorTest, ComputesTheColumnsOfEveryInstrumentAndEndsTheRun)
{
    WriteDays("600000", 20240510, {1000, 1100, 1200});
    WriteDays("600001", 20240510, {2000, 2100});
    Column("收盘价", "CLOSE");
    Column("开盘价", "OPEN");
    Column("没有的", "NOSUCHFUNCTION");  // unbound: computes nothing, fails nothing
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), Request(), {Stock("600000"), Stock("600001"), Stock("600002")}));
    // The columns come first, with their ids from 11324 on, written back into the definitions.
    ASSERT_EQ(target.columns.size(), 3u);
    EXPECT_EQ(target.columns[0].id, 11324);
    EXPECT_EQ(target.columns[0].title, "收盘价");
    EXPECT_EQ(target.columns[2].id, 11326);
    EXPECT_EQ(defs[1]->id, 11325);
    EXPECT_TRUE(target.rows.empty());  // nothing before the timer
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(target.rows.size(), 3u);
    EXPECT_EQ(target.ends, 1);
    EXPECT_FALSE(SelStockCalculator::IsRunning());
    EXPECT_EQ(target.rows[0].code, "600000");
    EXPECT_EQ(target.rows[1].done, 2);
    EXPECT_EQ(target.rows[1].count, 3);
    EXPECT_DOUBLE_EQ(target.rows[0].values.at(11324), Price(1200));
    EXPECT_DOUBLE_EQ(target.rows[0].values.at(11325), Price(1100));
    EXPECT_DOUBLE_EQ(target.rows[1].values.at(11324), Price(2100));
    EXPECT_EQ(target.rows[0].values.count(11326), 0u);
    // An instrument without day bars gets its row without values.
    EXPECT_TRUE(target.rows[2].values.empty());
}

// The range functions as the interval and strength reports give them (one constant, or one the
// function does not declare): each column computes, the day count read from its first argument.
TEST_F(CalculatorTest, RangeFunctionColumnsComputeWithTheReportsConstants)
{
    WriteDays("600000", 20240510, {1000, 1100, 1200});
    struct Case {
        const char* title;
        const char* function;
        std::vector<double> parameters;
        double expected;
    };
    const Case cases[] = {
        {"开盘价", "BETWEENOPEN", {1.0}, Price(900)},          // declared without: every bar
        {"涨跌(%)", "ZHANGDIEFUDU", {1.0}, 100.0 / 11.0},      // the last bar: 1100 to 1200
        {"3日涨跌(%)", "ZHANGDIEFUDU", {3.0}, 100.0 / 3.0},    // 900 to 1200
        {"收盘价", "BETWEENCLOSE", {}, Price(1200)},
    };
    for (const Case& c : cases) Column(c.title, c.function)->parameters = c.parameters;
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), Request(), {Stock("600000")}));
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(target.rows.size(), 1u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto it = target.rows[0].values.find(11324 + int(i));
        if (it == target.rows[0].values.end()) {
            ADD_FAILURE() << cases[i].title << " has no value";
            continue;
        }
        EXPECT_NEAR(it->second, cases[i].expected, 1e-6) << cases[i].title;
    }
}

// Every column of the interval report covers the chosen period. Its change, swing and strength
// once took a day count of 1: the last bar's change and swing, and a strength that never had a
// value, beside an open price of the period's first bar.
TEST_F(CalculatorTest, EveryIntervalColumnCoversTheChosenPeriod)
{
    // Bars before and after the period must not count; each bar opens 100 below its close.
    WriteDays("600000", 20240506, {700, 1000, 1100, 1200, 1150, 5000});
    // The report finds its functions in the program's shared objects.
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    const std::vector<void*> saved = data->GetSharedObjects();
    formula::SharedObjectTable table;
    table.formulas = &formulas;
    table.variables = &variables;
    table.functions = &functions;
    data->GetSharedObjects() = table.ToEntries();
    CGridPhaseReport report;
    report.BuildColumns();
    data->GetSharedObjects() = saved;
    for (const auto& def : report.GetResultColumns()) list.push_back(def.get());
    ASSERT_EQ(list.size(), 14u);
    for (const ReportColumnDef* def : list) ASSERT_NE(def->function, nullptr) << def->title;
    Request().startDate = 20240507;
    request.endDate = 20240510;
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), request, {Stock("600000")}));
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(target.rows.size(), 1u);
    std::map<std::string, double> shown;
    for (const ReportColumnEntry& c : target.columns)
        if (const auto it = target.rows[0].values.find(c.id); it != target.rows[0].values.end())
            shown[c.title] = it->second;
    struct Case {
        const char* title;
        double expected;
    };
    // Closes 1000, 1100, 1200, 1150: rises of 100 and 100, a fall of 50.
    const Case cases[] = {
        {"开盘价", Price(900)},
        {"收盘价", Price(1150)},
        {"涨跌(%)", (1150.0 - 900.0) * 100.0 / 900.0},   // last bar alone: 1050 to 1150
        {"震荡幅度(%)", (1200.0 - 1000.0) * 100.0 / 1000.0},  // last bar alone: 0
        {"相对强度(%)", (200.0 - 50.0) * 100.0 / 250.0},   // one close: no value
        {"开始日期", 20240507},
        {"结束日期", 20240510},
    };
    for (const Case& c : cases) {
        const auto it = shown.find(c.title);
        if (it == shown.end()) {
            ADD_FAILURE() << c.title << " has no value";
            continue;
        }
        EXPECT_NEAR(it->second, c.expected, 1e-6) << c.title;
    }
}

// The turnover columns divide by the instrument's tradable shares, which the data source asks
// for with the instrument's code (without it, every turnover cell stayed empty). The bars hold
// hands, as the K-line reads them, and so does the capital the turnover divides by.
TEST_F(CalculatorTest, TurnoverColumnsReadTheInstrumentsCapital)
{
    WriteDays("600000", 20240510, {1000, 1100, 1200}, 200);
    std::array<std::uint8_t, formula::kFinanceRecordSize> finance{};
    const float loaded = 1.0f, tradable = 10.0f;
    std::memcpy(finance.data(), &loaded, 4);
    std::memcpy(finance.data() + 36, &tradable, 4);
    std::string asked;
    formula::SetCompileDataSender([&](std::uintptr_t code, void* arg) -> void* {
        if (code != formula::kRequestFinance || !arg) return nullptr;
        asked = CodeInfo::fromBytes(static_cast<const std::uint8_t*>(arg)).codeText();
        return finance.data();
    });
    Column("换手(%)", "HUANSHOULV")->parameters = {3.0};
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), Request(), {Stock("600000")}));
    plat::test::advanceSimulatedTime(1);
    formula::SetCompileDataSender(nullptr);
    EXPECT_EQ(asked, "600000");
    ASSERT_EQ(target.rows.size(), 1u);
    const auto it = target.rows[0].values.find(11324);
    ASSERT_NE(it, target.rows[0].values.end());
    // 600 hands traded of 1,000 (10 ten-thousand shares).
    EXPECT_NEAR(it->second, 60.0, 1e-6);
}

TEST_F(CalculatorTest, TheRequestsPeriodBoundsTheBars)
{
    WriteDays("600000", 20240510, {1000, 1100, 1200, 1300});
    Column("收盘价", "CLOSE");
    Request().startDate = 20240510;
    request.endDate = 20240512;
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), request, {Stock("600000")}));
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(target.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(target.rows[0].values.at(11324), Price(1200));
}

// The indicator's formula as the library holds it: its source, compiled when first used (a
// formula nothing had compiled yet gave the ranking no column).
TEST_F(CalculatorTest, IndicatorLinesBecomeColumnsOfTheirFormula)
{
    WriteDays("600000", 20240510, {1000, 1200});
    auto* value = new formula::CExpValue();
    auto* expression = new formula::CExpression();
    expression->SetName("DBL");
    expression->SetKind(1);
    value->SetFormula(expression);
    formulas.Add(formula::TypedKey("DBL", 1), value);
    expression->SetSourceBytes(std::string("LINE1:CLOSE*2;") + std::string(2, '\0'));
    ASSERT_FALSE(expression->IsCompiled());
    auto condition = std::make_unique<formula::SingleSelCondition>();
    condition->info.name = "DBL";
    condition->info.kind = 1;
    conditions.push_back(std::move(condition));
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), Request(), {Stock("600000")}));
    ASSERT_EQ(target.columns.size(), 1u);
    EXPECT_EQ(target.columns[0].title, "DBL.LINE1");
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(target.rows.size(), 1u);
    ASSERT_EQ(target.rows[0].values.count(11324), 1u);
    EXPECT_DOUBLE_EQ(target.rows[0].values.at(11324), 2 * Price(1200));
}

TEST_F(CalculatorTest, AStopEndsTheRunBetweenInstruments)
{
    for (const char* code : {"600000", "600001", "600002"}) WriteDays(code, 20240510, {1000});
    Column("收盘价", "CLOSE");
    EXPECT_FALSE(SelStockCalculator::Stop());  // nothing runs
    // Without a column block nothing starts.
    formula::SelStockRequest bare;
    EXPECT_FALSE(SelStockCalculator::Start(target.id(), bare, {Stock("600000")}));
    target.stopOnFirstRow = true;
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), Request(), {Stock("600000"), Stock("600001"), Stock("600002")}));
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(target.rows.size(), 1u);
    EXPECT_EQ(target.ends, 1);
    EXPECT_FALSE(SelStockCalculator::IsRunning());
    plat::test::advanceSimulatedTime(5);
    EXPECT_EQ(target.rows.size(), 1u);
}

TEST_F(CalculatorTest, ClosingTheRunsProgressDialogStopsIt)
{
    for (const char* code : {"600000", "600001"}) WriteDays(code, 20240510, {1000});
    Column("收盘价", "CLOSE");
    CompileWindowRegistry& w = GetCompileWindows();
    ASSERT_NE(LiveOrNewProgress(w.runProgress, w.runProgressSlot, &target), nullptr);
    ASSERT_TRUE(SelStockCalculator::Start(target.id(), Request(), {Stock("600000"), Stock("600001")}));
    w.runProgress.reset();
    w.runProgressSlot = nullptr;
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(target.rows.empty());
    EXPECT_EQ(target.ends, 1);
    EXPECT_FALSE(SelStockCalculator::IsRunning());
}

} // namespace selstockcalculator_local
