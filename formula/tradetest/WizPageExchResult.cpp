#include "formula/tradetest/DlgExchParamSet.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/ExchResultLists.h"
#include "formula/tradetest/SheetExchMain.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

namespace formula {

namespace {

plat::DialogTemplate ResultTemplate()
{
    plat::DialogTemplate t;
    t.id = kPageExchResult;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 196};
    t.add(plat::DlgItemKind::Static, kIdResultFrame, {}, {4, 3, 283, 168}, plat::SS_LEFT);
    t.pushButton("优化参数", kIdResultOptimize, {4, 176, 56, 14});
    t.pushButton("保存为默认设置", kIdResultSaveDefault, {64, 176, 70, 14});
    return t;
}

plat::DialogTemplate RunsTemplate()
{
    plat::DialogTemplate t;
    t.id = kPageUnionExchResult;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 196};
    t.add(plat::DlgItemKind::ListView, kIdExchRunList, {}, {4, 3, 281, 168},
          plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL | plat::WS_BORDER);
    t.pushButton("重新优化", kIdExchReoptimize, {4, 176, 56, 14});
    t.pushButton("保存", kIdExchRunsSave, {64, 176, 50, 14});
    return t;
}

CSheetExchMain* ResultSheetOf(COstNewWizDialog* wizard) { return dynamic_cast<CSheetExchMain*>(wizard); }

} // namespace

// --- step ⑤ ---

CWizPageExchResult::CWizPageExchResult() : CWizPageExchBase(ResultTemplate(), "测试设置")
{
    m_pSettings = &m_optimize;
}

CWizPageExchResult::~CWizPageExchResult()
{
    m_report.destroy();
    destroy();
}

void CWizPageExchResult::WriteReport()
{
    if (m_report.exists())
        m_report.ShowSettings(WizardTest, 1, 0, &m_optimize);
}

bool CWizPageExchResult::OnInitPage()
{
    CWizPageExchBase::OnInitPage();
    if (!WizardTest)
        if (CSheetExchMain* sheet = ResultSheetOf(m_wizard))
            WizardTest = &sheet->Test();
    if (WizardTest)
        m_optimize = WizardTest->Optimize();
    ShowItem(kIdResultSaveDefault, false);
    if (m_report.Create(*this, kIdResultReport)) {
        if (plat::Window* frame = item(kIdResultFrame)) {
            m_report.moveWindow(screenToClient(frame->windowRect()));
            frame->show(plat::SW_HIDE);
        }
        m_report.show(plat::SW_SHOW);
    }
    WriteReport();
    return true;
}

void CWizPageExchResult::OnSetActive()
{
    if (WizardTest)
        m_optimize = WizardTest->Optimize();
    SetWizardCaption();
    WriteReport();
}

bool CWizPageExchResult::OnKillActive(int direction)
{
    if (direction >= kWizardBack)
        ApplyToTest(nullptr);
    return true;
}

bool CWizPageExchResult::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdResultOptimize) {
        if (!WizardTest) {
            Warn(kExchBadData);
            return true;
        }
        CDlgExchParamSet dialog(this, &m_optimize);
        if (dialog.DoModal() == plat::IDOK)
            WriteReport();
        return true;
    }
    return CWizPageExchBase::onCommand(id, code, from);
}

// --- the runs of an optimisation ---

CWizPageUnionExchCaclResult::CWizPageUnionExchCaclResult() : CWizPageExchBase(RunsTemplate(), "参数优化")
{
    bindControl(kIdExchRunList, m_list);
}

CWizPageUnionExchCaclResult::~CWizPageUnionExchCaclResult()
{
    m_list.destroy();
    destroy();
}

bool CWizPageUnionExchCaclResult::OnInitPage()
{
    CWizPageExchBase::OnInitPage();
    ShowItem(kIdExchRunsSave, false);
    if (!m_list.exists())
        return false;
    if (!PrepareList())
        return false;
    FillList();
    return true;
}

bool CWizPageUnionExchCaclResult::PrepareList()
{
    if (!WizardTest || !m_list.exists())
        return false;
    SetupRunColumns(m_list);
    return true;
}

void CWizPageUnionExchCaclResult::FillList()
{
    if (!WizardTest || !m_list.exists())
        return;
    // One row per run, never twice.
    m_list.deleteAllItems();
    FillRunList(m_list, *WizardTest);
}

void CWizPageUnionExchCaclResult::ClearList()
{
    if (m_list.exists())
        m_list.deleteAllItems();
}

void CWizPageUnionExchCaclResult::OnSetActive()
{
    SetWizardCaption();
    FillList();
}

bool CWizPageUnionExchCaclResult::OnKillActive(int direction)
{
    if (direction >= kWizardBack && m_wizard && m_wizard->exists())
        m_wizard->setDlgItemText(kIdWizardFinish, kExchTextRun);
    return true;
}

void CWizPageUnionExchCaclResult::ShowSelectedRun()
{
    if (!WizardTest || !isVisible() || !m_list.exists())
        return;
    const int row = m_list.getSelectionMark();
    if (row < 0 || row >= WizardTest->GetRunCount() || row >= m_list.getItemCount())
        return;
    const int key = static_cast<int>(static_cast<int32_t>(m_list.getItemData(row)));
    const TExchCaclResult* run = WizardTest->GetRun(key);
    if (CSheetExchMain* sheet = ResultSheetOf(m_wizard); sheet && run)
        sheet->ShowSingleResult(run);
}

void CWizPageUnionExchCaclResult::SortByColumn(int column)
{
    const CExchCalcMain* test = WizardTest;
    if (!test || !m_list.exists())
        return;
    // The largest first, however often the column is clicked.
    m_list.sortItems(
        [test, column](uintptr_t a, uintptr_t b, uintptr_t) {
            return -test->CompareRuns(static_cast<int32_t>(a), static_cast<int32_t>(b), column);
        },
        0);
}

bool CWizPageUnionExchCaclResult::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uintptr_t(kIdExchRunList)) {
        if (header->code == plat::NM_DBLCLK) {
            ShowSelectedRun();
            return true;
        }
        if (header->code == plat::LVN_COLUMNCLICK) {
            SortByColumn(reinterpret_cast<const plat::NmListView*>(header)->iSubItem);
            return true;
        }
    }
    return CWizPageExchBase::onNotify(w, header, result);
}

bool CWizPageUnionExchCaclResult::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id != kIdExchReoptimize)
        return CWizPageExchBase::onCommand(id, code, from);
    if (!WizardTest) {
        Warn(kExchBadData);
        return true;
    }
    TExchOptimize settings = WizardTest->Optimize();
    CDlgExchParamSet dialog(this, &settings);
    if (dialog.DoModal() != plat::IDOK)
        return true;
    WizardTest->ApplySettings(&settings);
    CSheetExchMain* sheet = ResultSheetOf(m_wizard);
    if (sheet ? sheet->StartRun() == 0 : WizardTest->Start() == 0) {
        ClearList();
        FillList();
    } else {
        Warn("重新开始交易评测计算失败!");
    }
    return true;
}

} // namespace formula
