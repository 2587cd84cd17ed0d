#include "formula/blockanalysis/DlgAddProjectToBlock.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/engine/Expression.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/screening/DlgFormulaBrowser.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

namespace formula {

namespace {

constexpr const char* kProjectFormats[] = {"123", "123.45", "123.456", "1.2345E+2"};
constexpr const char* kProjectMethods[] = {"算术平均", "流通盘加权平均", "全部累加"};
// The editor of a new technical indicator, in the mode of this dialog.
constexpr int kNewFormulaKind = 1;
constexpr int16_t kNewFormulaMode = 4;

plat::DialogTemplate ProjectTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgAddProjectId;
    t.caption = kProjectCaption;
    t.rect = {0, 0, 200, 118};
    t.ltext("项目名称:", plat::IDC_STATIC, {10, 12, 40, 9});
    t.editText(kIdProjectName, {54, 10, 136, 13});
    t.ltext("显示格式:", plat::IDC_STATIC, {10, 30, 40, 9});
    t.comboBox(kIdProjectFormat, {54, 28, 136, 80}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("统计方法:", plat::IDC_STATIC, {10, 48, 40, 9});
    t.comboBox(kIdProjectMethod, {54, 46, 136, 80}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("公式名称:", plat::IDC_STATIC, {10, 66, 40, 9});
    t.ltext({}, kIdProjectFormula, {54, 66, 136, 9});
    t.pushButton("选择指标", kIdProjectChoose, {54, 80, 50, 14});
    t.pushButton("新建指标", kIdProjectNew, {110, 80, 50, 14});
    t.defPushButton("确定", plat::IDOK, {54, 100, 50, 14});
    t.pushButton("取消", kIdProjectCancel, {110, 100, 50, 14});
    return t;
}

// Runs the prepared editor until it goes away: 1 when it stored the new formula. The editor's
// window lives on between uses, so the modal run is its own loop rather than a new window.
int RunProjectFormulaEditor(CDlgFormulaEdit& editor)
{
    if (!editor.exists())
        return editor.ShowDialog(1) == plat::IDOK && editor.Saved() ? 1 : 0;
    // Shown when the loop is first idle; hiding it (saved or cancelled) ends the loop.
    editor.m_nModalResult = -1;
    editor.RunModalLoop(MLF_NOIDLEMSG | MLF_SHOWONIDLE);
    return editor.Saved() ? 1 : 0;
}

} // namespace

CDlgAddProjectToBlock::CDlgAddProjectToBlock(plat::Window* parent, int32_t format, int32_t method,
                                             const std::string& name, const std::string& formula,
                                             const std::string& caption)
    : COstBaseDialog(ProjectTemplate(), parent), m_pManager(Library().manager), m_strResultName(name),
      m_strResultFormula(formula), m_strCaption(caption), m_nResultFormat(format), m_nResultMethod(method)
{
}

bool CDlgAddProjectToBlock::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (auto* box = itemAs<plat::ComboBox>(kIdProjectFormat)) {
        for (const char* text : kProjectFormats)
            box->addString(text);
        box->setCurSel(m_nResultFormat);
    }
    if (auto* box = itemAs<plat::ComboBox>(kIdProjectMethod)) {
        for (const char* text : kProjectMethods)
            box->addString(text);
        box->setCurSel(m_nResultMethod);
    }
    m_strName = m_strResultName;
    m_strFormula = m_strResultFormula;
    if (!m_strCaption.empty())
        setText(m_strCaption);
    if (plat::Window* ok = item(plat::IDOK))
        ok->enable(false);
    PushTexts();
    return true;
}

void CDlgAddProjectToBlock::PullTexts()
{
    if (plat::Window* name = item(kIdProjectName))
        m_strName = name->text();
    if (plat::Window* formula = item(kIdProjectFormula))
        m_strFormula = formula->text();
}

void CDlgAddProjectToBlock::PushTexts()
{
    // The edit reports its own change: that is no change of the user's.
    m_pushing = true;
    if (plat::Window* name = item(kIdProjectName); name && name->text() != m_strName)
        name->setText(m_strName);
    if (plat::Window* formula = item(kIdProjectFormula))
        formula->setText(m_strFormula);
    m_pushing = false;
}

bool CDlgAddProjectToBlock::OkEnabled() const
{
    const plat::Window* ok = item(plat::IDOK);
    return ok && ok->isEnabled();
}

void CDlgAddProjectToBlock::EnableOk()
{
    if (plat::Window* ok = item(plat::IDOK))
        ok->enable(true);
}

bool CDlgAddProjectToBlock::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    const bool changed = (id == uint32_t(kIdProjectName) && code == plat::EN_CHANGE) ||
                         ((id == uint32_t(kIdProjectFormat) || id == uint32_t(kIdProjectMethod)) &&
                          code == plat::CBN_SELCHANGE);
    if (changed && m_pushing)
        return true;
    if (changed) {
        // Enabled once both texts are there; never disabled again.
        PullTexts();
        if (!m_strName.empty() && !m_strFormula.empty() && !OkEnabled())
            EnableOk();
        return true;
    }
    switch (id) {
    case kIdProjectChoose:
        OnChooseFormula();
        return true;
    case kIdProjectNew:
        OnNewFormula();
        return true;
    case kIdProjectCancel:
        EndDialog(plat::IDCANCEL);
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

void CDlgAddProjectToBlock::OnChooseFormula()
{
    if (!m_pManager)
        return;
    PullTexts();
    ExpressRequest request(kExpressChooseFormula);
    request.text = kProjectBrowserTitle;
    if (const CExpression* chosen = RunFormulaBrowser(request))
        m_strFormula = chosen->GetName();
    PushTexts();
    if (!m_strName.empty() && !m_strFormula.empty())
        EnableOk();
}

const CExpression* CDlgAddProjectToBlock::RunFormulaBrowser(ExpressRequest& request)
{
    CDlgFormulaBrowser browser(m_pManager, &request);
    browser.DoModal();
    return static_cast<const CExpression*>(request.data);
}

void CDlgAddProjectToBlock::OnNewFormula()
{
    if (!m_pManager)
        return;
    PullTexts();
    CDlgFormulaEdit* editor = m_pManager->PrepareNewFormula(kNewFormulaKind, kNewFormulaMode);
    if (!editor || RunProjectFormulaEditor(*editor) != 1)
        return;
    if (plat::Window* name = editor->item(kIdEditName))
        m_strFormula = name->text();
    if (!OkEnabled() && !m_strName.empty() && !m_strFormula.empty())
        EnableOk();
    PushTexts();
}

void CDlgAddProjectToBlock::onOK()
{
    PullTexts();
    if (auto* box = itemAs<plat::ComboBox>(kIdProjectFormat))
        m_nResultFormat = box->getCurSel();
    if (auto* box = itemAs<plat::ComboBox>(kIdProjectMethod))
        m_nResultMethod = box->getCurSel();
    m_strResultName = m_strName;
    m_strResultFormula = m_strFormula;
    if (m_strResultName.empty()) {
        plat::messageBox(this, kProjectNameMissing, {}, plat::MB_OK);
        return;
    }
    EndDialog(plat::IDOK);
}

} // namespace formula
