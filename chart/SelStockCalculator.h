// The main program's formula runs over a stock list, computed on the UI thread in short slices
// driven by a timer (formulas and bars are UI-thread data): the analysis reports' columns and
// indicator lines ("Compile Data" 30, 4 and 5 to the report grid), a screening or a sort by a
// condition (4 per instrument and 5 to the screening dialog) and the block analysis' values.
// A screening, sort or block run has its instruments' bar files read ahead on a few workers
// (StoredBarsAhead); only the reading leaves the UI thread.
#pragma once

#include "chart/FormulaCalcCondition.h"
#include "chart/ReportSliceRun.h"
#include "data/store/DataFileName.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScreeningWorkers;
class StoredBarsAhead;
struct ReportColumnDef;
struct StockUserInfo;
namespace formula {
class CExpression;
class SingleSelCondition;
class UnionSelCondition;
struct SelStockRequest;
}

class SelStockCalculator : public ReportSliceRun {
public:
    // The computed columns take ids from here on, in the order of the column record.
    static constexpr int kFirstColumnId = 11324;

    SelStockCalculator();
    ~SelStockCalculator() override;

    // The run of a report request over the stocks for the target grid (a run going on is
    // stopped first); false when the request carries no column block.
    static bool Start(plat::WindowId target, const formula::SelStockRequest& request,
                      std::vector<StockUserInfo*> stocks);
    // What a screening's end is handed: the instruments reported as passed, in their order.
    using ScreeningEnd = std::function<void(const std::vector<StockUserInfo*>& passed)>;
    // A screening of the stocks by the request's condition (its combined condition with 0x0200,
    // else its single one), or with 0x0400 a sort by the condition's line: the target gets
    // code 4 per instrument and code 5 at the end, also after a stop; then the end is called.
    // The conditions are copied, so the request may go once this returns. False when the
    // request names no condition.
    static bool StartScreening(plat::WindowId target, const formula::SelStockRequest& request,
                               std::vector<StockUserInfo*> stocks, ScreeningEnd end = {});
    // One instrument's block-analysis values (1-based index; the first line of each formula,
    // then the float shares); after the last one the index is the count + 1 with no values.
    using BlockValues = std::function<void(std::int32_t index, const std::vector<double>* values)>;
    // The block analysis of the stocks at the date's bar.
    static bool StartBlockCalc(std::vector<StockUserInfo*> stocks, std::vector<std::string> formulas,
                               std::uint32_t date, BlockValues values);
    // Stops the run between two instruments; the target gets its end (code 5). False when none
    // runs. Closing the run's progress dialog stops it too.
    static bool Stop();
    static bool IsRunning();
    // The running calculator, or null.
    static SelStockCalculator* Current();

    // The threads testing the run's instruments beside the user-interface thread (0: none).
    int WorkerThreads() const;

    // The expression text of each computed column, in column order (empty: left unbound).
    const std::vector<std::string>& GetColumnTexts() const { return m_texts; }

protected:
    bool StepOne() override;
    bool IsCurrentRun() const override { return Current() == this; }
    void Finish() override;

private:
    enum class Kind { Report, Select, Sort, Block };
    struct Column {
        int id = 0;
        std::string title;
        std::string text;
        std::unique_ptr<formula::CExpression> expression;  // null when it does not compile
        // A whole-range column's definition, and its call compiled per bar count.
        std::unique_ptr<ReportColumnDef> range;
        std::map<int, std::unique_ptr<formula::CExpression>> byBarCount;
    };
    bool Begin(plat::WindowId target, const formula::SelStockRequest& request, std::vector<StockUserInfo*> stocks);
    void AddColumn(const std::string& title, const std::string& text, const ReportColumnDef* range = nullptr);
    // The column's expression for an instrument with that many bars in the period.
    formula::CExpression* ExpressionFor(Column& column, int barCount);
    // The instrument's values, sent to the target as code 4.
    void ComputeOne(StockUserInfo* stock);
    // Screening: whether it passed (sort: its line value) and the progress to the target.
    void ScreenOne(StockUserInfo* stock);
    void BlockOne(StockUserInfo* stock);
    // Sort: the instruments with a value, highest first, as code 4 each.
    void ReportSorted();
    static bool Install(std::unique_ptr<SelStockCalculator> calculator);
    // Screening, sort and block runs have the instruments' bar files read ahead on workers.
    void ReadAhead();
    // A screening or sort whose formulas compute from their bars alone is tested on workers.
    void StartWorkers();

    Kind m_kind = Kind::Report;
    std::unique_ptr<formula::SingleSelCondition> m_single;
    std::unique_ptr<formula::UnionSelCondition> m_union;
    SelTestRange m_range;
    std::vector<StockUserInfo*> m_passed;
    std::vector<std::pair<double, StockUserInfo*>> m_sorted;
    ScreeningEnd m_end;
    BlockValues m_blockValues;
    std::vector<std::string> m_formulas;
    std::uint32_t m_date = 0;
    std::unique_ptr<StoredBarsAhead> m_ahead;
    std::unique_ptr<ScreeningWorkers> m_workers;
    // The store's folders this run's reads on its own thread have looked up.
    MadeFolders m_folders;

    plat::WindowId m_target = 0;
    std::vector<StockUserInfo*> m_stocks;
    std::size_t m_next = 0;
    std::int32_t m_startDate = 0;
    std::int32_t m_endDate = 0;
    std::vector<Column> m_columns;
    std::vector<std::string> m_texts;
};
