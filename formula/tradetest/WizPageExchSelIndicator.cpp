#include "formula/data/SingleSelCondition.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Value.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/OstNewWizDialog.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

namespace formula {

namespace {

// The kinds the find window offers: technical indicators, condition formulas, trading systems.
inline constexpr uint32_t kSelFindKinds = 7;
inline constexpr int kSelDefaultPeriod = 6;

plat::DialogTemplate SelIndicatorTemplate()
{
    plat::DialogTemplate t;
    t.id = kPageExchSelIndicator;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 201};
    t.add(plat::DlgItemKind::Tab, kIdSelTabs, {}, {4, 4, 136, 192});
    t.ltext("分析周期", kIdSelPeriodLabel, {146, 8, 34, 10});
    t.comboBox(kIdSelPeriod, {182, 6, 60, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.checkBox("精确除权", kIdSelExRights, {246, 7, 40, 10});
    t.add(plat::DlgItemKind::Static, kIdSelGuideFrame, {}, {146, 24, 139, 150}, plat::SS_LEFT);
    t.pushButton("公式查找", kIdSelFind, {146, 180, 50, 14});
    t.add(plat::DlgItemKind::Button, kIdSelGuideButton, "参数指引", {200, 180, 50, 14}, plat::BS_OWNERDRAW);
    t.ltext("", kIdSelNote, {254, 182, 30, 10});
    return t;
}

} // namespace

CWizPageExchSelIndicator::CWizPageExchSelIndicator()
    : CWizPageExchEditing(SelIndicatorTemplate(), "选择方法")
{
    bindControl(kIdSelTabs, m_tabs);
}

CWizPageExchSelIndicator::~CWizPageExchSelIndicator()
{
    m_guide.destroy();
    destroy();
}

bool CWizPageExchSelIndicator::OnInitPage()
{
    CWizPageExchBase::OnInitPage();
    if (auto* periods = itemAs<plat::ComboBox>(kIdSelPeriod)) {
        FillPeriodCombo([periods](const std::string& name) { periods->addString(name); });
        int index = -1;
        PeriodName(m_settings.periodCode, &index);
        if (index < 0)
            PeriodName(kSelDefaultPeriod, &index);
        periods->setCurSel(index);
    }
    plat::Rect frame{};
    if (plat::Window* place = item(kIdSelGuideFrame)) {
        frame = screenToClient(place->windowRect());
        place->show(plat::SW_HIDE);
    }
    m_guide.Create(*this, frame, kIdSelGuide, plat::WS_BORDER | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    m_guide.SetFont(dialogFont());
    ShowItem(kIdSelGuideButton, false);

    m_tabs.PreSubclassWindow();
    if (CTreeCtrlFormula* tree = m_tabs.GetTree()) {
        tree->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
        if (CDlgFormulaMan* manager = Library().manager) {
            manager->SetupTreeImages(tree);
            tree->setOwner(manager);
            tree->Refresh(manager->FindTree(kKindTech), kRefreshClearFirst, 0);
            tree->Refresh(manager->FindTree(kKindSystem), kRefreshFromManager, 0);
            tree->Refresh(manager->FindTree(kKindExplorer), kRefreshFromManager, 0);
        }
        if (CExpression* formula = m_settings.formula) {
            tree->SelectExpression(formula);
            OnFormulaSelected(kValueFormula, reinterpret_cast<plat::LParam>(formula));
        }
    }
    checkDlgButton(kIdSelExRights, m_settings.exRights ? 1 : 0);
    return true;
}

void CWizPageExchSelIndicator::OnSetActive() { SetWizardCaption(); }

void CWizPageExchSelIndicator::OnFormulaSelected(plat::WParam w, plat::LParam l)
{
    if (w != kValueFormula) {
        m_guide.show(plat::SW_HIDE);
        m_settings.formula = nullptr;
        return;
    }
    auto* formula = reinterpret_cast<CExpression*>(l);
    if (!formula)
        return;
    const bool changed = formula != m_settings.formula;
    m_settings.formula = formula;
    if (m_wizard && m_wizard->exists())
        m_wizard->send(plat::registerMessage(kMsgCompileData), kExchFormulaChosen, l);
    m_guide.show(plat::SW_SHOW);
    if (CDlgFormulaMan* manager = Library().manager)
        if (CDlgNotesAndEidolon* notes = manager->GetNotesDlg(manager); notes && notes->isVisible())
            notes->SetNotes(formula->GetNotes(), formula->GetName());
    if (m_guide.exists()) {
        if (!formula->GetWizard().empty()) {
            m_guide.SetWizardText(formula->GetWizard(), formula, false);
        } else {
            // The heading alone lists no parameter.
            const std::vector<std::string>& prompts = formula->GetParamPrompts();
            if (prompts.size() > 1)
                m_guide.SetParamLines(prompts, formula, false);
            else
                m_guide.ClearText();
        }
        m_guide.invalidate(true);
    }
    if (changed && WizardTest) {
        TExchBuy buy = WizardTest->Buy();
        buy.lineName.clear();
        buy.condition.kind = 0;
        buy.condition.value1 = "5";
        buy.condition.value2.clear();
        WizardTest->ApplySettings(&buy);
        ApplyFormulaToTest(nullptr);
    }
}

bool CWizPageExchSelIndicator::OnKillActive(int direction)
{
    if (direction < kWizardNext)
        return true;
    if (!m_settings.formula) {
        Warn(kSelNoFormula);
        return false;
    }
    m_settings.exRights = isDlgButtonChecked(kIdSelExRights) ? 1 : 0;
    m_settings.periodCode = PeriodIndexFromName(getDlgItemText(kIdSelPeriod));
    return ApplyToTest(nullptr) != 0;
}

bool CWizPageExchSelIndicator::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdSelFind) {
        if (CDlgFormulaMan* manager = Library().manager)
            manager->OpenFormulaFind(kSelFindKinds, this);
        return true;
    }
    return CWizPageExchEditing::onCommand(id, code, from);
}

plat::LParam CWizPageExchSelIndicator::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgSelectFormula) {
        OnFormulaSelected(w, l);
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        auto* formula = reinterpret_cast<CExpression*>(l);
        if (w != kDragSelect || !formula)
            return 0;
        if (CTreeCtrlFormula* tree = m_tabs.GetTree())
            tree->SelectExpression(formula);
        OnFormulaSelected(kValueFormula, l);
        return 1;
    }
    return CWizPageExchEditing::onMessage(msg, w, l);
}

} // namespace formula
