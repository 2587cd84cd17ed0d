#include "quote/reports/GridReportAnalysisBase.h"

#include "platform/ui/DeferredDelete.h"

void CGridReportAnalysisBase::EndRun()
{
    m_bRunning = false;
    if (m_self) plat::deleteLater(std::unique_ptr<plat::Window>(m_self.release()));
}

bool CGridReportAnalysisBase::CloseReport()
{
    if (m_bRunning) return false;
    if (exists()) destroy();
    return true;
}

void CGridReportAnalysisBase::HandOver(std::unique_ptr<CGridReportAnalysisBase> report)
{
    if (!report) return;
    if (report->CloseReport()) return;  // idle: freed here
    CGridReportAnalysisBase* raw = report.get();
    raw->m_self = std::move(report);
}
