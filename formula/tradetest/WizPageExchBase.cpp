#include "formula/tradetest/WizPageExchBase.h"

#include "formula/engine/Expression.h"
#include "formula/manager/OstNewWizDialog.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

namespace formula {

CExchCalcMain* WizardTest = nullptr;

namespace {

bool IsEnter(const plat::Msg& msg)
{
    return (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && msg.wParam == plat::VK_RETURN;
}

} // namespace

CWizPageExchBase::CWizPageExchBase(plat::DialogTemplate tpl, const std::string& title)
    : COstNewWizPage(std::move(tpl)), m_title(title)
{
}

CWizPageExchBase::~CWizPageExchBase() { destroy(); }

bool CWizPageExchBase::OnInitPage() { return true; }

std::string CWizPageExchBase::WizardCaption() const
{
    const CExpression* formula = WizardTest ? WizardTest->Exp().formula : nullptr;
    return formula ? "系统评测-" + formula->GetName() + "-" + m_title : "系统评测-" + m_title;
}

void CWizPageExchBase::SetWizardCaption()
{
    if (m_wizard && m_wizard->exists())
        m_wizard->setText(WizardCaption());
}

void CWizPageExchBase::ShowItem(int id, bool show)
{
    if (plat::Window* w = item(id))
        w->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CWizPageExchBase::EnableItem(int id, bool on)
{
    if (plat::Window* w = item(id))
        w->enable(on);
}

void CWizPageExchBase::Warn(const std::string& text)
{
    plat::messageBox(this, text, kExchPrompt, plat::MB_OK | plat::MB_ICONWARNING);
}

int CWizPageExchBase::ApplyToTest(CExchCalcMain* test)
{
    CExchCalcMain* target = test ? test : WizardTest;
    if (!target || !m_pSettings)
        return 0;
    return target->ApplySettings(m_pSettings);
}

int CWizPageExchBase::ApplyFormulaToTest(CExchCalcMain* test)
{
    if (ApplyToTest(test) != 1 || !WizardTest)
        return 0;
    const CExpression* formula = WizardTest->Exp().formula;
    if (const auto* exp = dynamic_cast<const TExchExp*>(m_pSettings))
        formula = exp->formula;
    TExchOptimize optimize = WizardTest->Optimize();
    if (!optimize.LoadFromFormula(formula, false))
        return 0;
    return WizardTest->ApplySettings(&optimize) == 1 ? 1 : 0;
}

bool CWizPageExchBase::preTranslateMessage(plat::Msg& msg)
{
    // Enter anywhere in a page moves the wizard on, as its Next (or "执行") does.
    if (IsEnter(msg) && m_wizard && m_wizard->exists()) {
        if (msg.message == plat::WM_KEYDOWN)
            m_wizard->send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
        return true;
    }
    // Esc closes the wizard, not the page inside it.
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE && m_wizard && m_wizard->exists()) {
        m_wizard->pressButton(plat::IDCANCEL);
        return true;
    }
    return COstNewWizPage::preTranslateMessage(msg);
}

void CWizPageExchBase::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (vk == plat::VK_RETURN && m_wizard && m_wizard->exists()) {
        m_wizard->post(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
        return;
    }
    COstNewWizPage::onKeyDown(vk, repeat, flags);
}

} // namespace formula
