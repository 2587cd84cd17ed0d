#include "view/views/TableBaseWndReportAnalysis.h"

#include "host/FrameAppHost.h"
#include "controls/OstMessageBox.h"
#include "quote/reports/GridBlockReport.h"
#include "quote/reports/GridIntensityReport.h"
#include "quote/reports/GridPhaseReport.h"
#include "quote/reports/GridTechSortResult.h"
#include "view/ViewCutPage.h"
#include "view/core/KtView.h"
#include "view/views/PageTitleBar.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace {
constexpr int kInitialMarketTabSet = 97;
constexpr std::uint32_t kRememberedWarning = 0x2000030;
constexpr const char* kHistoryWarning =
    "为保证计算结果的正确，请确保历史数据的完整。\n如无完整历史数据，则先用数据下载功能下载历史数据!";
constexpr int kTitleItemTitle = 10058;
constexpr int kTitleItemRange = 10221;
constexpr int kTitleItemEmptyA = 10223;
constexpr int kTitleItemEmptyB = 10225;

bool IsReportKind(int kind) { return (kind >= 134 && kind <= 137) || kind == 144; }
} // namespace

CTableBaseWndReportAnalysis::CTableBaseWndReportAnalysis() { m_nMarketTabSet = kInitialMarketTabSet; }

std::string CTableBaseWndReportAnalysis::ReportTitleOf(const formula::FormulaParamInfo& record)
{
    switch (record.first) {
    case 134: return "指标排列分析";
    case 135: return "强弱报表分析";
    case 136: {
        std::int32_t command = 0;
        std::memcpy(&command, record.code, sizeof command);
        switch (command) {
        case kPhaseKindChange: return "区间分析-涨跌幅度";
        case kPhaseKindTurnover: return "区间分析-换手率排名";
        case kPhaseKindVolumeRatio: return "区间分析-量比幅度";
        case kPhaseKindSwing: return "区间分析-震荡幅度";
        default: return "阶段排序";
        }
    }
    case 137: return "条件选股结果";
    case 144: return "热门板块分析";
    default: return std::string();
    }
}

std::string CTableBaseWndReportAnalysis::GetRecordTitle(formula::FormulaParamInfo& record, std::string* name)
{
    if (name) name->clear();
    return ReportTitleOf(record);
}

plat::LParam CTableBaseWndReportAnalysis::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgStartReport) {
        CKtGridTable* grid = GetGrid();
        return grid ? grid->send(msg, w, l) : 0;
    }
    return CTableBaseWnd::onMessage(msg, w, l);
}

int CTableBaseWndReportAnalysis::ActivateTab(int flag, int index)
{
    if (CKtGridTable* grid = GetGrid()) RebuildMarketTabs(&grid->requestInfo, 0);
    return CTableBaseWnd::ActivateTab(flag, index);
}

void CTableBaseWndReportAnalysis::RebuildMarketTabs(const formula::FormulaParamInfo* record, int)
{
    if (!record) return;
    if (IsReportKind(record->first)) m_nMarketTabSet = 0;
    if (!m_wndTab.exists()) return;
    m_wndTab.DeleteFixedItems();
    m_wndTab.BuildMarketTabs(std::uint32_t(m_nMarketTabSet));
    m_wndTab.RefreshFont();
}

CKtGridTable* CTableBaseWndReportAnalysis::CreateGrid(const std::string& layoutName,
                                                      const formula::FormulaParamInfo& record, TabNode* node, int id,
                                                      int, int, const std::string& title)
{
    const bool back = IsPageComingBack();
    std::int32_t command = 0;
    std::memcpy(&command, record.code, sizeof command);
    const std::pair<int, int> key{record.first, command};
    // Taken before the report on show is kept: it may be of the same kind and command.
    std::optional<CGridReportAnalysisBase::RunSettings> restore;
    if (auto left = m_leftReports.find(key); back && left != m_leftReports.end()) restore = left->second;
    if (auto* report = dynamic_cast<CGridReportAnalysisBase*>(GetGrid())) {
        // Read while the report is whole: closing it stops its run and destroys its window.
        const std::pair<int, int> leftKey{report->requestInfo.first, report->GetCommand()};
        CGridReportAnalysisBase::RunSettings left = report->GetRunSettings();
        if (!report->CloseReport()) return nullptr;
        m_leftReports[leftKey] = std::move(left);
    }
    DropGrid();
    std::unique_ptr<CGridReportAnalysisBase> grid;
    switch (record.first) {
    case 134: grid = std::make_unique<CGridTechSortResult>(); break;
    case 135: grid = std::make_unique<CGridIntensityReport>(); break;
    case 136: grid = std::make_unique<CGridPhaseReport>(); break;
    case 144: grid = std::make_unique<CGridBlockReport>(); break;
    default: return nullptr;
    }
    CGridReportAnalysisBase* report = grid.get();
    if (!InstallGrid(std::move(grid), record, layoutName, node, id)) return nullptr;
    if (back && restore) report->SetRunSettings(*restore);

    CViewCutPage* page = GetOwnerPage();
    plat::Window* window = page ? page->GetPageData() : nullptr;
    if (auto* bar = dynamic_cast<PageTitleBar*>(window); bar && window->exists()) {
        bar->SetItemText(kTitleItemEmptyA, std::string());
        bar->SetItemText(kTitleItemEmptyB, std::string());
        bar->SetItemText(kTitleItemTitle, title);
        bar->SetItemText(kTitleItemRange, report->GetStockRangeText());
        report->SetPeriodText();
    }
    ActivateTab(0, 0);

    // A report the back action brings back was warned about when it was opened, and runs again
    // as it was left.
    const bool warn = !back;
    if (back && record.first != 144 && (record.first != 134 || !report->GetConditions().empty()))
        report->StartCalculation();
    switch (record.first) {
    case 134:
        if (warn) OstMessageBox(this, kHistoryWarning, "提示", kRememberedWarning, 0, false, "指标排序报价分析");
        plat::postMessage(plat::Window::id(), kMsgStartReport, plat::WParam(report->GetCommand()), 0);
        break;
    case 135:
        if (warn) OstMessageBox(this, kHistoryWarning, "提示", kRememberedWarning, 0, false, "强弱排序报价分析");
        break;
    case 136:
        if (warn) OstMessageBox(this, kHistoryWarning, "提示", kRememberedWarning, 0, false, "阶段排序报价分析");
        break;
    case 144:
        if (auto* blocks = dynamic_cast<CGridBlockReport*>(report)) blocks->StartBlockRefresh();
        break;
    default: break;
    }
    ShowFrameSubTitle(std::string(), 0);
    return report;
}
