// The period statistics report: prices, volume, change, turnover and swing of every instrument of
// the range over a date period, sorted by the column of the chosen kind.
#pragma once

#include "host/CommandIds.h"
#include "host/RangeReport.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <cstdint>
#include <string>

namespace formula {
class CExpression;
class CMapVariabile;
class CValue;
}


// The settings record of the period sort dialog.
struct PhaseSettingsRecord {
    std::int32_t endDate = 0;
    std::int32_t beginDate = 0;
    std::int32_t kind = 0;
    std::int32_t exactExRights = 0;
    const std::vector<formula::StockArea*>* range = nullptr;
    const formula::CExpression* formula = nullptr;
};

class CGridPhaseReport : public CGridReportAnalysisBase, public RangeReport {
public:
    CGridPhaseReport();

    const std::vector<formula::StockArea*>& ReportRanges() override { return *GetRange(); }

    std::intptr_t OnCompileData(std::uintptr_t code, std::intptr_t data) override;
    void BuildColumns() override;
    void StartCalculation() override;
    void SortByColumn(int columnId) override;
    void SortByLastColumn(int unused) override;
    int OnResultCommand(std::uint32_t command) override;
    void InitColumnTitles() override;
    std::int32_t GetColumnFormat(const std::string& title) override;
    int GetColumnId(const std::string& title) override;

    int ApplyPhaseSettings(const PhaseSettingsRecord* record);
    int GetSortColumnForKind();
    // The date and range dialog.
    virtual void ChoosePeriod();
    // Hooks of the child frame (overridden by tests).
    virtual void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l);
    // The "%s.%s" title of the first condition's first output line, empty when none.
    virtual std::string UserSortTitle();
};
