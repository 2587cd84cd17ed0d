#include "formula/tradetest/WizPageExchBase.h"

#include "controls/BaseListCtrl.h"
#include "formula/manager/OstNewWizDialog.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/ExchResultLists.h"
#include "platform/controls/Control.h"
#include "platform/controls/ControlConstants.h"

namespace formula {

CExchCalcMain* WizardTest = nullptr;

namespace {

plat::DialogTemplate PageTemplate(int32_t id, const std::string& title)
{
    plat::DialogTemplate t;
    t.id = static_cast<uint32_t>(id);
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 201};
    t.ltext(title, kIdExchPageTitle, {7, 4, 200, 12});
    return t;
}

bool IsEnter(const plat::Msg& msg)
{
    return (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && msg.wParam == plat::VK_RETURN;
}

} // namespace

CWizPageExchBase::CWizPageExchBase(int32_t id, const std::string& title) : COstNewWizPage(PageTemplate(id, title)) {}

CWizPageExchBase::~CWizPageExchBase() { destroy(); }

bool CWizPageExchBase::OnInitPage()
{
    if (auto* title = itemAs<plat::Control>(kIdExchPageTitle))
        title->setFont(TitleFont());
    return true;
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

CWizPageExchResult::CWizPageExchResult() : CWizPageExchBase(kPageExchResult, "测试设置") {}

bool CWizPageExchResult::OnInitPage()
{
    if (!WizardTest)
        WizardTest = CurrentTest();
    return CWizPageExchBase::OnInitPage();
}

CWizPageUnionExchCaclResult::CWizPageUnionExchCaclResult()
    : CWizPageExchBase(kPageUnionExchResult, "参数优化"), m_list(std::make_unique<CBaseListCtrl>())
{
}

CWizPageUnionExchCaclResult::~CWizPageUnionExchCaclResult()
{
    m_list->destroy();
    destroy();
}

bool CWizPageUnionExchCaclResult::OnInitPage()
{
    CWizPageExchBase::OnInitPage();
    const plat::Rect client = clientRect();
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::LVS_REPORT |
                           plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL;
    if (!m_list->create(style, plat::Rect{6, 24, client.right - 6, client.bottom - 6}, *this, kIdExchRunList))
        return false;
    SetupRunColumns(*m_list);
    return true;
}

bool CWizPageUnionExchCaclResult::FillRuns(const CExchCalcMain& test)
{
    if (!m_list->exists())
        return false;
    m_list->deleteAllItems();
    FillRunList(*m_list, test);
    return true;
}

int CWizPageUnionExchCaclResult::SelectedRunKey() const
{
    if (!m_list->exists() || m_list->getItemCount() == 0)
        return -1;
    int row = m_list->getNextItem(-1, plat::LVNI_SELECTED);
    if (row < 0)
        row = 0;
    return static_cast<int>(static_cast<int32_t>(m_list->getItemData(row)));
}

} // namespace formula
