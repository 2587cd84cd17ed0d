#include "quote/reports/GridTechSortResult.h"

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/Expression.h"
#include "host/DialogOpeners.h"
#include "host/FormulaHost.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"

CGridTechSortResult::CGridTechSortResult() { SetHelpID("[指标排列分析报表]"); }

void CGridTechSortResult::PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l)
{
    GetWorkspaceFrames().Refresh();
    WorkspacePostToFrame(plat::registerMessage(kMsgCompileData), code, plat::LParam(l));
}

void CGridTechSortResult::StartCalculation()
{
    CGridReportAnalysisBase::StartCalculation();
    PostCompileDataToChildFrame(kCmdTechSortReplace, 0);
}

void CGridTechSortResult::UpdateSummary()
{
    std::string text = "指标:";
    for (std::size_t i = 0; i < m_conditions.size(); ++i) {
        if (i) text += ",";
        text += m_conditions[i]->info.name;
    }
    PostReportCommand(kReportSummaryItem, text);
}

std::intptr_t CGridTechSortResult::OnCompileData(std::uintptr_t code, std::intptr_t data)
{
    if (code != kCmdTechSortReplace && code != kCmdTechSortAdd) return CGridReportAnalysisBase::OnCompileData(code, data);
    if (data < 0) {
        if (plat::Window* top = parent()) top->bringToTop();
        return 0;
    }
    DeleteNonFixedRows();
    ClearResults(true, -1);
    GridTableInfo info;
    CKtGridTable::SetupTable(&info);
    const auto* formula = reinterpret_cast<const formula::CExpression*>(data);
    if (code == kCmdTechSortReplace && formula) ClearConditions();
    AddCondition(formula);
    FormulaBuildStockRange(GetRange());
    SetStockRange(GetRange(), false);
    SetPeriodText();
    UpdateSummary();
    if (m_conditions.empty()) {
        plat::messageBox(this, kTextChooseIndicatorFirst, "提示", plat::MB_ICONWARNING);
        return 0;
    }
    SetRunning();
    return reinterpret_cast<std::intptr_t>(FillRequest(kReportCalcKind, true));
}

int CGridTechSortResult::OnResultCommand(std::uint32_t command)
{
    if (CGridReportAnalysisBase::OnResultCommand(command) == -1) return -1;
    // The formula library's chooser is reached through its dialog opener.
    if (command == kCmdReportAddIndicator) OpenExpressForCommand(kCmdTechSortAdd);
    if (command == kCmdStrengthTimeRange) ChoosePeriodOfBase(command, 0);
    if (command == kCmdStrengthPeriods) OpenExpressForCommand(kCmdTechSortReplace);
    return 0;
}
