// The indicator ranking report: every instrument of the range with the base price columns and
// one column per output line of each chosen indicator, sorted by the last column.
#pragma once

#include "host/CommandIds.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <cstdint>

inline constexpr const char* kTextChooseIndicatorFirst = "请先选择分析指标！";

class CGridTechSortResult : public CGridReportAnalysisBase {
public:
    CGridTechSortResult();

    std::intptr_t OnCompileData(std::uintptr_t code, std::intptr_t data) override;
    void StartCalculation() override;
    void UpdateSummary() override;
    int OnResultCommand(std::uint32_t command) override;
    // Hooks of the child frame (overridden by tests).
    virtual void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l);
};
