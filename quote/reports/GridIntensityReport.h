// The strength analysis report: for every stock of the range its strength, rise and turnover
// over several day counts, computed by the formula library.
#pragma once

#include "host/CommandIds.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kStrengthPeriodCount = 5;

class CGridIntensityReport : public CGridReportAnalysisBase {
public:
    CGridIntensityReport();

    bool SortTextItems(int col, bool ascending, int low, int high) override;
    void OnFixedRowClick(const CCellID& cell, int direction) override;
    bool IsColumnSortable(int row, int col) override { return col != 0; }
    std::intptr_t OnCompileData(std::uintptr_t code, std::intptr_t data) override;
    void BuildColumns() override;
    void StartCalculation() override;
    RunSettings GetRunSettings() const override;
    void SetRunSettings(const RunSettings& settings) override;
    int OnResultCommand(std::uint32_t command) override;
    int GetColumnKey(int) override { return 2; }
    std::int32_t GetColumnFormat(const std::string& title) override;
    int GetColumnId(const std::string& title) override;

    // The default day count of a position; -1 resets the list and answers -1.
    int DefaultPeriod(int position);
    std::vector<int>& GetPeriods() { return m_periods; }
    // The date and range dialog (the base's period choice).
    virtual void ChoosePeriod();
    // Hooks of the child frame (overridden by tests).
    virtual void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l);

private:
    int CompareRows(int a, const std::string& pivot, int col);
    std::vector<int> m_periods;
};
