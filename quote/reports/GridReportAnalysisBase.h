// The base of the analysis report grids: while a run computes, the formula library writes its
// results into the report, so the report refuses to close and, when its host lets it go, frees
// itself only once the run has ended.
#pragma once

#include "quote/KtGridTable.h"

#include <memory>

class CGridReportAnalysisBase : public CKtGridTable {
public:
    bool IsRunning() const { return m_bRunning; }
    void BeginRun() { m_bRunning = true; }
    // Ends the run; a report handed over meanwhile goes with the next turn of the loop.
    void EndRun();
    // FALSE while a run computes (the window stays), else the window is destroyed.
    bool CloseReport();
    // The host lets the report go: freed now when idle, else once its run ends.
    static void HandOver(std::unique_ptr<CGridReportAnalysisBase> report);
    bool IsHandedOver() const { return m_self != nullptr; }

private:
    bool m_bRunning = false;
    std::unique_ptr<CGridReportAnalysisBase> m_self;
};
