// The report-analysis table pane of a page: the reports computed over many instruments.
#pragma once

#include "quote/reports/GridReportAnalysisBase.h"
#include "view/TableBaseWnd.h"

#include <map>
#include <string>
#include <utility>

// Starts a report's computation; the host hands it on to its grid.
inline constexpr plat::MsgId kMsgStartReport = 0x40A;

class CTableBaseWndReportAnalysis : public CTableBaseWnd {
public:
    CTableBaseWndReportAnalysis();

    // The title of a report record (kind 136 by the command in its code field).
    static std::string ReportTitleOf(const formula::FormulaParamInfo& record);

    int ActivateTab(int flag, int index) override;
    std::string GetRecordTitle(formula::FormulaParamInfo& record, std::string* name) override;
    // The report kinds keep no market tabs; the strip's fixed items are rebuilt.
    void RebuildMarketTabs(const formula::FormulaParamInfo* record, int ignored) override;
    // The report of the record's kind in place of the grid; null, keeping all, while the old
    // report refuses to close.
    CKtGridTable* CreateGrid(const std::string& layoutName, const formula::FormulaParamInfo& record, TabNode* node,
                             int id, int, int, const std::string& title) override;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    // The settings of the reports this pane left, by kind and command: the back action shows
    // a report again by running it as it was left (a new grid has no rows).
    std::map<std::pair<int, int>, CGridReportAnalysisBase::RunSettings> m_leftReports;
};
