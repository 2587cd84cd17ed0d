// The screening result list: the instruments a screening run of the formula library selected,
// with live quote columns, put into the run's result block when the run ends. The screening
// dialog also hosts it for its own results, with the add-to-block action.
#pragma once

#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"
#include "host/CommandIds.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <cstdint>
#include <functional>
#include <string>

class CGridSelStockResult : public CGridReportAnalysisBase {
public:
    // The block manager's mode for the results.
    static constexpr int kBlockManagerMode = 0xF300F3;
    // Runs the block manager dialog (mode, parent) and gives its answer; the program installs it.
    using BlockDialogRunner = std::function<int(int mode, plat::Window* parent)>;
    static void SetBlockDialogRunner(BlockDialogRunner runner);

    // The block manager, modal, with this grid as parent; 0 without a runner.
    int OnAddToBlock();

    bool IsTabNavigationEnabled() override { return true; }
    int OnCreate() override;
    void LoadColumns(const std::string& layoutName) override;
    std::intptr_t OnCompileData(std::uintptr_t code, std::intptr_t data) override;
    void ResetRunState() override;
    void StartCalculation() override;
    void UpdateSummary() override;
    void OnFixedRowClick(const CCellID& cell, int direction) override;
    void OnRefreshDisplay(int kind, int extra) override;
    // The result columns are the quote columns: the computed cells add nothing.
    void BuildColumns() override { DeleteResultColumns(); }

    const std::string& GetResultBlockName() const { return m_strBlockName; }
    const formula::SingleSelCondition& GetSingleCondition() const { return m_condition; }
    const formula::UnionSelCondition& GetUnionCondition() const { return m_unionCondition; }
    // The quotes of the listed rows: by the sort column when the server sorts it, else as listed.
    void RequestListedQuotes();

private:
    // Adopts a screening request's flags, range, block name, conditions and dates.
    void AdoptRequest(const formula::SelStockRequest& request);

    std::string m_strBlockName;
    formula::SingleSelCondition m_condition;
    formula::UnionSelCondition m_unionCondition;
};
