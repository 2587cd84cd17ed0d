#include "chart/SelStockCalculator.h"

#include "chart/FormulaCalc.h"
#include "chart/FormulaCalcStates.h"
#include "chart/ScreeningWorkers.h"
#include "chart/StoredBarsAhead.h"
#include "common/RunLog.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockDay.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "data/store/DataFileName.h"
#include "data/store/StoreSources.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/KtDataSource.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Value.h"
#include "host/FormulaHost.h"
#include "platform/base/Path.h"
#include "platform/ui/DeferredDelete.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <algorithm>
#include <cstdio>

namespace {

// Screening and block runs look their formulas up at every instrument in the shared table.
void UseSharedFormulas()
{
    formula::CMapVariabile* table = formula::SharedFormulaMap();
    CFormulaCalc::SetFormulaTable(table ? table : GetFormulaCalcContext().formulas);
}

// A day file above this is no day file of ours.
constexpr std::uint64_t kMaxDayFileBytes = 64u << 20;

std::unique_ptr<SelStockCalculator>& CalculatorSlot()
{
    static std::unique_ptr<SelStockCalculator> slot;
    return slot;
}

// The column's call: the function's name with its constant parameters (a day count above 0 in
// place of the first).
std::string CallText(const ReportColumnDef& def, int dayCount = 0)
{
    const auto* function = static_cast<const formula::CValue*>(def.function);
    if (!function || function->GetName().empty()) return {};
    std::string text = function->GetName();
    std::vector<double> parameters = def.parameters;
    if (dayCount > 0) {
        if (parameters.empty()) parameters.push_back(0);
        parameters[0] = dayCount;
    }
    // A system function is called with the arguments it is declared with, or the call does not
    // compile: the report's constants first, then zeros. The range functions read only the first
    // (the day count) and take every bar of the range without one.
    if (const auto* system = dynamic_cast<const formula::CFunExpresion*>(function))
        parameters.resize(std::size_t(std::max<int>(system->GetParamCount(), 0)), 0.0);
    if (parameters.empty()) return text;
    text += "(";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", parameters[i]);
        if (i) text += ",";
        text += number;
    }
    return text + ")";
}

// The output line names of a condition's formula, in the formula's order.
std::vector<std::string> OutputLinesOf(const formula::SingleSelCondition& condition, std::string& formulaName)
{
    std::vector<std::string> lines;
    // A formula nothing has used yet is compiled first: before, it had no lines, and the indicator
    // ranking showed none of its columns.
    UseSharedFormulas();
    formula::CExpression* expression = CFormulaCalc::CompiledFormula(condition.info.name, condition.info.kind);
    formula::CMapVariabile* variables = expression ? expression->GetVariables() : nullptr;
    if (!variables) return lines;
    formulaName = expression->GetName();
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        formula::CValue* line = variables->GetAt(i);
        if (!line || !line->HasFlags(formula::kValueOutputLine)) continue;
        if (std::string name = formula::GetValueName(variables, line); !name.empty()) lines.push_back(name);
    }
    return lines;
}

// The instrument's day bars of the local store within the dates (0: open), whole records only.
std::vector<StockDay> LocalDayBars(const StockUserInfo& stock, std::int32_t startDate, std::int32_t endDate)
{
    std::vector<StockDay> bars;
    const std::string path = MakeDataFileName(&stock.key, kNameDayBars, 0, "", nullptr);
    std::string bytes;
    if (path.empty() || !plat::readFile(path, bytes, kMaxDayFileBytes)) return bars;
    const std::size_t count = bytes.size() / StockDay::kImageSize;
    bars.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        StockDay bar = StockDayFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * StockDay::kImageSize);
        if (startDate > 0 && std::int64_t(bar.date) < startDate) continue;
        if (endDate > 0 && std::int64_t(bar.date) > endDate) continue;
        bars.push_back(bar);
    }
    return bars;
}

} // namespace

SelStockCalculator::SelStockCalculator() = default;

SelStockCalculator::~SelStockCalculator() { destroy(); }

SelStockCalculator* SelStockCalculator::Current() { return CalculatorSlot().get(); }

bool SelStockCalculator::IsRunning() { return Current() != nullptr; }

bool SelStockCalculator::Start(plat::WindowId target, const formula::SelStockRequest& request,
                               std::vector<StockUserInfo*> stocks)
{
    Stop();
    if (!request.columnBlock) return false;
    auto calculator = std::make_unique<SelStockCalculator>();
    if (!calculator->createPopup(0, plat::Rect{0, 0, 0, 0})) return false;
    if (!calculator->Begin(target, request, std::move(stocks))) return false;
    CalculatorSlot() = std::move(calculator);
    return true;
}

void SelStockCalculator::ReadAhead()
{
    // Each file an instrument's test reads, with the number of reads.
    std::map<std::uint16_t, int> reads;
    const auto add = [&reads](int periodCode, int times) {
        std::uint16_t unit = 0;
        if (periodCode > 0 && times > 0 && CFormulaCalc::StoredUnitOf(periodCode, unit)) reads[unit] += times;
    };
    if (m_kind == Kind::Block) add(CFormulaCalcCondition::kFirstLinePeriod, int(m_formulas.size()));
    if (m_single) add(CFormulaCalcCondition::BarPeriodOf(*m_single), 1);
    if (m_union)
        for (const auto& group : m_union->groups)
            if (group)
                for (const auto& single : group->conditions)
                    if (single) add(CFormulaCalcCondition::BarPeriodOf(*single), 1);
    if (reads.empty() || m_stocks.empty()) return;
    std::vector<StoredBarsAhead::File> files;
    for (const auto& [unit, uses] : reads) files.push_back({unit, uses});
    std::vector<const CodeInfo*> codes;
    codes.reserve(m_stocks.size());
    for (const StockUserInfo* stock : m_stocks) codes.push_back(stock ? &stock->key : nullptr);
    m_ahead = std::make_unique<StoredBarsAhead>(codes, std::move(files));
}

int SelStockCalculator::WorkerThreads() const { return m_workers ? m_workers->ThreadCount() : 0; }

void SelStockCalculator::StartWorkers()
{
    if (m_kind != Kind::Select && m_kind != Kind::Sort) return;
    std::vector<const formula::SingleSelCondition*> conditions;
    if (m_single) conditions.push_back(m_single.get());
    if (m_union)
        for (const auto& group : m_union->groups)
            if (group)
                for (const auto& single : group->conditions)
                    if (single) conditions.push_back(single.get());
    std::vector<ScreeningWorkers::FormulaName> formulas;
    std::vector<std::uint16_t> units;
    for (const formula::SingleSelCondition* condition : conditions) {
        // A field condition reads the finance table and the quotes; another period's bars are
        // made with the market's tables.
        const int period = CFormulaCalcCondition::BarPeriodOf(*condition);
        std::uint16_t unit = 0;
        if (period == 0 || !CFormulaCalc::StoredPeriodOf(period, unit)) return;
        formulas.emplace_back(condition->info.name, condition->info.kind);
        if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    }
    UseSharedFormulas();
    const SelTestRange range = m_range;
    const formula::SingleSelCondition* single = m_single.get();
    const formula::UnionSelCondition* combined = m_union.get();
    const bool sort = m_kind == Kind::Sort;
    // The conditions and the range stay as they are until the workers have stopped.
    m_workers = ScreeningWorkers::Start(m_stocks, formulas, units, [=](const StockUserInfo& stock) {
        ScreeningWorkers::Outcome outcome;
        if (sort)
            outcome.hasValue = CFormulaCalcCondition::LineValue(*single, stock, range, outcome.value);
        else
            outcome.passed = combined ? CFormulaCalcCondition::Holds(*combined, stock, range)
                                      : CFormulaCalcCondition::Holds(*single, stock, range);
        return outcome;
    });
}

bool SelStockCalculator::Install(std::unique_ptr<SelStockCalculator> calculator)
{
    if (!calculator->createPopup(0, plat::Rect{0, 0, 0, 0})) return false;
    calculator->StartWorkers();
    // The workers read their instruments' files themselves.
    if (!calculator->m_workers) calculator->ReadAhead();
    if (!calculator->setTimer(kSliceTimer, 1)) return false;
    // A stop request turns the word to stopped; the run reads it before every instrument.
    FormulaCalcState() = kCalcRunning;
    CalculatorSlot() = std::move(calculator);
    return true;
}

bool SelStockCalculator::StartScreening(plat::WindowId target, const formula::SelStockRequest& request,
                                        std::vector<StockUserInfo*> stocks, ScreeningEnd end)
{
    Stop();
    auto calculator = std::make_unique<SelStockCalculator>();
    // Indicator screening sets 0x0200 always and 0x0100 too when its single condition is used.
    const bool single = request.single && ((request.options & formula::kSelSingleCondition) ||
                                           !(request.options & formula::kSelCombinedCondition) || !request.combined);
    if (single) {
        calculator->m_single = std::make_unique<formula::SingleSelCondition>();
        calculator->m_single->Copy(request.single->info);
    } else if (request.combined) {
        calculator->m_union = std::make_unique<formula::UnionSelCondition>();
        calculator->m_union->Copy(*request.combined);
    } else {
        return false;
    }
    calculator->m_kind = (request.options & formula::kSelSecondModeSingle) && calculator->m_single ? Kind::Sort
                                                                                                  : Kind::Select;
    calculator->m_target = target;
    calculator->m_stocks = std::move(stocks);
    calculator->m_range = SelTestRange::Of(request);
    // A run that ends in the frame shows the frame's progress window: closing it stops the run.
    calculator->m_watchProgress = end && FormulaLiveRunProgress() != nullptr;
    calculator->m_end = std::move(end);
    return Install(std::move(calculator));
}

bool SelStockCalculator::StartBlockCalc(std::vector<StockUserInfo*> stocks, std::vector<std::string> formulas,
                                        std::uint32_t date, BlockValues values)
{
    Stop();
    auto calculator = std::make_unique<SelStockCalculator>();
    calculator->m_kind = Kind::Block;
    calculator->m_stocks = std::move(stocks);
    calculator->m_formulas = std::move(formulas);
    calculator->m_date = date;
    calculator->m_blockValues = std::move(values);
    return Install(std::move(calculator));
}

bool SelStockCalculator::Stop()
{
    SelStockCalculator* running = Current();
    if (!running) return false;
    running->Finish();
    return true;
}

namespace {

// A column whose call does not compile stays unbound and computes nothing.
std::unique_ptr<formula::CExpression> CompileColumn(const std::string& text)
{
    if (text.empty()) return nullptr;
    auto expression = std::make_unique<formula::CExpression>();
    if (expression->Compile(text) == 0) return expression;
    WriteRunLog("report column not computed: " + text);
    return nullptr;
}

} // namespace

void SelStockCalculator::AddColumn(const std::string& title, const std::string& text, const ReportColumnDef* range)
{
    Column column;
    column.id = kFirstColumnId + int(m_columns.size());
    column.title = title;
    column.text = text;
    column.expression = CompileColumn(text);
    if (range && range->wholeRange) column.range = std::make_unique<ReportColumnDef>(*range);
    m_texts.push_back(text);
    m_columns.push_back(std::move(column));
}

formula::CExpression* SelStockCalculator::ExpressionFor(Column& column, int barCount)
{
    if (!column.range || barCount <= 0) return column.expression.get();
    // Instruments of one period mostly have the same bars, so one call serves them all.
    auto it = column.byBarCount.find(barCount);
    if (it == column.byBarCount.end())
        it = column.byBarCount.emplace(barCount, CompileColumn(CallText(*column.range, barCount))).first;
    return it->second.get();
}

bool SelStockCalculator::Begin(plat::WindowId target, const formula::SelStockRequest& request,
                               std::vector<StockUserInfo*> stocks)
{
    const auto* block = static_cast<const ReportColumnBlock*>(request.columnBlock);
    m_target = target;
    m_stocks = std::move(stocks);
    m_startDate = request.startDate;
    m_endDate = request.endDate;
    m_watchProgress = FormulaLiveRunProgress() != nullptr;
    if (block->columns)
        for (ReportColumnDef* def : *block->columns)
            if (def) AddColumn(def->title, CallText(*def), def);
    using Conditions = std::vector<std::unique_ptr<formula::SingleSelCondition>>;
    if (const auto* conditions = static_cast<const Conditions*>(block->conditions))
        for (const auto& condition : *conditions) {
            if (!condition) continue;
            std::string name;
            for (const std::string& line : OutputLinesOf(*condition, name))
                AddColumn(name + "." + line, "\"" + name + "." + line + "\"");
        }
    // The report learns its columns first; the definitions keep the ids they were given.
    ReportColumnRecord record;
    for (const Column& c : m_columns) record.entries.push_back({c.id, c.title});
    if (block->columns)
        for (std::size_t i = 0; i < block->columns->size() && i < m_columns.size(); ++i)
            if (ReportColumnDef* def = (*block->columns)[i]) def->id = m_columns[i].id;
    SendCompileDataTo(m_target, reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&record));
    return setTimer(kSliceTimer, 1);
}

bool SelStockCalculator::StepOne()
{
    if (m_kind != Kind::Report && FormulaCalcState().load() == kCalcStopped) return false;
    if (m_next >= m_stocks.size()) return false;
    // The files read ahead serve this instrument's test only.
    if (m_ahead) m_ahead->MoveTo(m_next);
    struct AheadScope {
        explicit AheadScope(StoredBarsAhead* ahead) { CFormulaCalc::SetBarsAhead(ahead); }
        ~AheadScope() { CFormulaCalc::SetBarsAhead(nullptr); }
    } scope(m_ahead.get());
    // A file the run reads itself has its folder looked up once per run, not at every file.
    MadeFoldersScope folders(m_folders);
    StockUserInfo* stock = m_stocks[m_next++];
    switch (m_kind) {
    case Kind::Report: ComputeOne(stock); break;
    case Kind::Select:
    case Kind::Sort: ScreenOne(stock); break;
    case Kind::Block: BlockOne(stock); break;
    }
    return true;
}

void SelStockCalculator::ScreenOne(StockUserInfo* stock)
{
    UseSharedFormulas();
    formula::SelStockResult entry;
    entry.stock = stock;
    bool passed = false;
    if (m_workers) {
        const ScreeningWorkers::Outcome outcome = m_workers->Take(m_next - 1);
        if (stock && m_kind == Kind::Sort && outcome.hasValue) m_sorted.emplace_back(outcome.value, stock);
        passed = stock && m_kind != Kind::Sort && outcome.passed;
    } else if (stock && m_kind == Kind::Sort) {
        double value = 0;
        if (CFormulaCalcCondition::LineValue(*m_single, *stock, m_range, value)) m_sorted.emplace_back(value, stock);
    } else if (stock) {
        passed = m_union ? CFormulaCalcCondition::Holds(*m_union, *stock, m_range)
                         : CFormulaCalcCondition::Holds(*m_single, *stock, m_range);
    }
    if (passed) m_passed.push_back(stock);
    formula::SelStockProgress progress;
    progress.total = std::int32_t(m_stocks.size());
    progress.done = std::int32_t(m_next);
    progress.result = passed ? &entry : nullptr;
    SendCompileDataTo(m_target, reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress));
}

void SelStockCalculator::ReportSorted()
{
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::vector<std::pair<double, StockUserInfo*>> sorted = std::move(m_sorted);
    for (const auto& [value, stock] : sorted) {
        formula::SelStockResult entry{stock, value};
        formula::SelStockProgress progress;
        progress.total = std::int32_t(m_stocks.size());
        progress.done = progress.total;
        progress.result = &entry;
        m_passed.push_back(stock);
        SendCompileDataTo(m_target, reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress));
    }
}

void SelStockCalculator::BlockOne(StockUserInfo* stock)
{
    UseSharedFormulas();
    std::vector<double> values;
    values.reserve(m_formulas.size() + 1);
    for (const std::string& name : m_formulas) {
        double value = 0;
        // A formula without a value at the bar counts 0, so the columns stay in step.
        if (!stock || !CFormulaCalcCondition::FirstLineValue(name, *stock, m_date, value)) value = 0;
        values.push_back(value);
    }
    const double shares = stock ? GetFinanceFieldValueEx(FindFinanceData(&stock->key), &stock->key) : 0;
    values.push_back(shares == kInvalidFinanceValue ? 0 : shares);
    if (m_blockValues) m_blockValues(std::int32_t(m_next), &values);
}

void SelStockCalculator::ComputeOne(StockUserInfo* stock)
{
    ReportInstrumentResult result;
    result.stock = stock;
    ReportFormulaResult values;
    std::vector<double> computed(m_columns.size(), kInvalidReportValue);
    const std::vector<StockDay> bars = stock ? LocalDayBars(*stock, m_startDate, m_endDate) : std::vector<StockDay>{};
    if (!bars.empty()) {
        // The source knows its instrument, so that the turnover functions find its capital.
        formula::DataSourceCodeBlock block{};
        stock->key.toBytes(block.data() + formula::kBlockMarketOffset);
        formula::CKtDataSource source(&block);
        // The bars outlive the source: each field is converted when a column first reads it.
        source.SetDeferredLoads(true);
        // The day bars hold hands already, as the K-line reads them (unit 1): the report's volumes
        // and turnovers are the K-line's.
        source.LoadBars(bars.data(), int(bars.size()), 1, 1, 0, GetPriceUnit(&stock->key),
                        std::int16_t(GetPriceDecimals(&stock->key)), formula::kFieldAll, 0, int(sizeof(StockDay)));
        formula::SetDefaultDataSource(&source, 0);
        // The range functions read the bars of their formula's own source.
        formula::CKtDataSource* linked = &source;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            formula::CExpression* expression = ExpressionFor(m_columns[i], int(bars.size()));
            if (!expression) continue;
            formula::CLineProperty line;
            expression->SetDataSourceLink(&linked);
            const bool calculated = expression->CalcLine(&line, 0, 0, nullptr, nullptr) == 1;
            if (calculated && (!line.series || line.count <= 0)) {
                // One number, not a series (the range functions): the line keeps none of it.
                formula::ExpCalcContext frame(0u);
                frame.dataSource = &source;
                double value = formula::kNoValue;
                if (expression->CalcScalar(value, &frame) == 0 && value != formula::kSeriesMarker &&
                    value != formula::kNoValue)
                    computed[i] = value;
            }
            expression->SetDataSourceLink(nullptr);
            if (!calculated || !line.series || line.count <= 0)
                continue;
            // The value of the last bar.
            const formula::DoubleValue& last = line.series[line.count - 1];
            if (!last.IsNoValue()) computed[i] = last.value;
        }
        formula::SetDefaultDataSource(nullptr, 0);
    }
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (computed[i] != kInvalidReportValue) values.values[m_columns[i].id] = &computed[i];
    result.formulas.push_back(std::move(values));
    ReportProgressRecord progress;
    progress.count = std::int32_t(m_stocks.size());
    progress.done = std::int32_t(m_next);
    progress.result = &result;
    SendCompileDataTo(m_target, reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress));
}

void SelStockCalculator::Finish()
{
    killTimer(kSliceTimer);
    // The workers stop before the end is reported.
    m_ahead.reset();
    m_workers.reset();
    std::unique_ptr<SelStockCalculator> self = std::move(CalculatorSlot());
    if (m_kind != Kind::Report) FormulaCalcState() = 0;
    if (m_kind == Kind::Sort) ReportSorted();
    if (m_kind == Kind::Block) {
        if (m_blockValues) m_blockValues(std::int32_t(m_stocks.size()) + 1, nullptr);
    } else {
        SendCompileDataTo(m_target, reportcode::kRunEnd, 0);
    }
    if (m_end) m_end(m_passed);
    // Finishing may happen inside this window's own timer handler.
    if (self) plat::deleteLater(std::unique_ptr<plat::Window>(self.release()));
}
