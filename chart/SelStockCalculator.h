// The analysis reports' calculation: the report's columns and indicator lines for each instrument
// of the run's stock list over its local day bars, computed on the UI thread in short slices
// driven by a timer (formulas and bars are UI-thread data), the results sent to the report grid
// as "Compile Data" 30 (columns), 4 (one instrument) and 5 (the end).
#pragma once

#include "quote/reports/ReportSliceRun.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;
namespace formula {
class CExpression;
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
    // Stops the run between two instruments; the target gets its end (code 5). False when none
    // runs. Closing the run's progress dialog stops it too.
    static bool Stop();
    static bool IsRunning();
    // The running calculator, or null.
    static SelStockCalculator* Current();

    // The expression text of each computed column, in column order (empty: left unbound).
    const std::vector<std::string>& GetColumnTexts() const { return m_texts; }

protected:
    bool StepOne() override;
    bool IsCurrentRun() const override { return Current() == this; }
    void Finish() override;

private:
    struct Column {
        int id = 0;
        std::string title;
        std::string text;
        std::unique_ptr<formula::CExpression> expression;  // null when it does not compile
    };
    bool Begin(plat::WindowId target, const formula::SelStockRequest& request, std::vector<StockUserInfo*> stocks);
    void AddColumn(const std::string& title, const std::string& text);
    // The instrument's values, sent to the target as code 4.
    void ComputeOne(StockUserInfo* stock);

    plat::WindowId m_target = 0;
    std::vector<StockUserInfo*> m_stocks;
    std::size_t m_next = 0;
    std::int32_t m_startDate = 0;
    std::int32_t m_endDate = 0;
    std::vector<Column> m_columns;
    std::vector<std::string> m_texts;
};
