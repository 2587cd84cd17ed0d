#include "formula/screening/DlgFormulaBrowser.h"

#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/FormulaRequestDialog.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/SharedObjects.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace formula {

namespace {

constexpr const char* kConditionTitle = "选择条件";
constexpr const char* kLineLabel = "指标线";
constexpr const char* kFieldLabel = "财务指标";
constexpr int kPseudoImage = 3;
// Request classes, sub-modes and the codes of the choice.
constexpr int kClassPick = 0x700;
constexpr int kClassReturn = 0x800;
constexpr int kSubModeDrag = 0x10;
constexpr int kSubModeReportA = 0x20;
constexpr int kSubModeReportB = 0x30;
constexpr plat::WParam kReportCodeA = 0x74AE;
constexpr plat::WParam kReportCodeB = 0x74AF;
constexpr plat::WParam kDragChoice = 0x1003;
constexpr plat::WParam kDragChoiceNoGroups = 0x1004;
constexpr int kNoGroupFlags = 0x90008;
constexpr uint32_t kLargeValue = 0xFFFFFF;

// The controls that make the formula a condition.
constexpr int kConditionControls[] = {kIdBrowserPeriodLabel, kIdBrowserPeriod,  kIdBrowserLineLabel,
                                      kIdBrowserLine,        kIdBrowserCompareLabel, kIdBrowserOperator,
                                      kIdBrowserValue1,      kIdBrowserAndLabel, kIdBrowserValue2,
                                      kIdBrowserBetweenLabel};
constexpr int kCompareControls[] = {kIdBrowserLineLabel, kIdBrowserLine,   kIdBrowserCompareLabel,
                                    kIdBrowserOperator,  kIdBrowserValue1};
constexpr int kSecondValueControls[] = {kIdBrowserAndLabel, kIdBrowserValue2, kIdBrowserBetweenLabel};

plat::DialogTemplate BrowserTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgFormulaBrowserId;
    t.caption = "公式浏览器";
    t.rect = {0, 0, 396, 232};
    t.add(plat::DlgItemKind::Tab, kIdBrowserTab, {}, {7, 7, 150, 218});
    t.ltext("在此修改公式参数:", plat::IDC_STATIC, {164, 7, 120, 10});
    t.add(plat::DlgItemKind::Static, kIdBrowserParamFrame, {}, {164, 19, 225, 92}, plat::SS_SUNKEN);
    t.ltext("分析周期", kIdBrowserPeriodLabel, {164, 120, 40, 10});
    t.comboBox(kIdBrowserPeriod, {208, 118, 70, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext(kLineLabel, kIdBrowserLineLabel, {164, 138, 40, 10});
    t.comboBox(kIdBrowserLine, {208, 136, 100, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("满足下面条件", kIdBrowserCompareLabel, {164, 156, 80, 10});
    t.comboBox(kIdBrowserOperator, {164, 168, 48, 100}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.comboBox(kIdBrowserValue1, {216, 168, 64, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("与", kIdBrowserAndLabel, {284, 170, 10, 10});
    t.comboBox(kIdBrowserValue2, {296, 168, 64, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("之间", kIdBrowserBetweenLabel, {364, 170, 24, 10});
    t.pushButton("查找&F", kIdBrowserFind, {164, 210, 50, 14});
    t.pushButton("注释&E", kIdBrowserNotes, {218, 210, 50, 14});
    t.pushButton("修改&U", kIdBrowserModify, {218, 210, 50, 14}); // never shown
    t.defPushButton("确定&Q", plat::IDOK, {282, 210, 50, 14});
    t.pushButton("取消&T", plat::IDCANCEL, {338, 210, 50, 14});
    return t;
}

} // namespace

CDlgFormulaBrowser::CDlgFormulaBrowser(plat::Window* owner, ExpressRequest* request)
    : COstBaseDialog(BrowserTemplate(), owner), m_pRequest(request), m_target(Library().mainWindow)
{
    bindControl(kIdBrowserTab, m_tabs);
}

CDlgFormulaBrowser::~CDlgFormulaBrowser()
{
    m_params.destroy();
    destroy();
}

int CDlgFormulaBrowser::RequestClass() const { return m_pRequest ? (m_pRequest->kind & 0xF00) : 0; }
int CDlgFormulaBrowser::SubMode() const { return m_pRequest ? (m_pRequest->kind & 0xF0) : 0; }
int CDlgFormulaBrowser::KindBits() const { return m_pRequest ? (m_pRequest->kind & 0xF) : 0; }

void CDlgFormulaBrowser::ShowItem(int id, bool show)
{
    if (plat::Window* w = item(id))
        w->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CDlgFormulaBrowser::ShowConditionControls(bool show)
{
    for (int id : kConditionControls)
        ShowItem(id, show);
}

bool CDlgFormulaBrowser::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (auto* periods = itemAs<plat::ComboBox>(kIdBrowserPeriod))
        FillPeriodCombo([periods](const std::string& name) { periods->addString(name); });
    plat::Rect frame{0, 0, 10, 10};
    if (plat::Window* place = item(kIdBrowserParamFrame))
        frame = screenToClient(place->windowRect());
    m_params.Create(*this, frame, kIdBrowserParams, plat::WS_BORDER | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    m_params.SetFont(dialogFont());
    m_tabs.PreSubclassWindow();
    if (CTreeCtrlFormula* tree = m_tabs.GetTree()) {
        tree->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
        if (CDlgFormulaMan* manager = Library().manager)
            manager->SetupTreeImages(tree);
    }
    ShowConditionControls(false);
    ShowItem(kIdBrowserParams, false);
    ShowItem(kIdBrowserNotes, false);
    ShowItem(kIdBrowserModify, false);
    if (m_bConditionMode)
        InitConditionMode();
    else
        InitRequestMode();
    return true;
}

void CDlgFormulaBrowser::InitRequestMode()
{
    if (m_pRequest && m_pRequest->text)
        setText(m_pRequest->text);
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    CDlgFormulaMan* manager = Library().manager;
    if (!tree || !manager)
        return;
    int flags = kRefreshFromManager;
    if (RequestClass() == kClassPick && SubMode() == kSubModeDrag) {
        flags = kNoGroupFlags;
        m_tabs.deleteAllItems();
    }
    const int32_t value = m_pRequest ? RequestExtra1(*m_pRequest) : 0;
    if (uint32_t(value) > kLargeValue)
        flags |= kRefreshNoGroups;
    if (!KindBits()) {
        manager->FillTree(tree, kRefreshFromManager);
        return;
    }
    for (int bit : {1, 2, 4, 8})
        if (KindBits() & bit)
            tree->Refresh(manager->FindTree(bit), flags, value);
    tree->SelectExpression(m_pRequest ? static_cast<const CExpression*>(m_pRequest->data) : nullptr);
}

void CDlgFormulaBrowser::InitConditionMode()
{
    setText(kConditionTitle);
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    CDlgFormulaMan* manager = Library().manager;
    if (!tree || !manager)
        return;
    manager->FillTree(tree, kRefreshFromManager);
    const plat::TreeItem pseudo = tree->AddSpecialRoot(kTreeCurrentSel, kPseudoImage, kKindCurrentSel);
    // Selecting the formula resets the condition; what the caller gave is shown afterwards.
    const SelConditionInfo given = m_condition.info;
    switch (given.kind) {
    case kKindTech:
    case kKindExplorer:
    case kKindSystem:
    case kKindKColor:
        if (CExpression* formula = LookupFormula(given.name, given.kind)) {
            tree->SelectExpression(formula);
            if (m_formula != formula)
                OnFormulaSelected(formula);
        }
        break;
    case kSelKindLineCompare:
        tree->selectItem(pseudo);
        if (m_condition.info.kind != kSelKindLineCompare)
            OnNodeSelected(tree->RecordOf(pseudo));
        break;
    default:
        return;
    }
    if (m_condition.info.kind == kSelKindUnset)
        return;
    auto* lines = itemAs<plat::ComboBox>(kIdBrowserLine);
    auto* operators = itemAs<plat::ComboBox>(kIdBrowserOperator);
    if (lines) {
        int at = -1;
        if (given.kind == kSelKindLineCompare) {
            for (int i = 0; i < lines->getCount() && at < 0; ++i)
                if (std::to_string(lines->getItemData(i)) == given.lineName)
                    at = i;
        } else {
            at = lines->findStringExact(-1, given.lineName.empty() ? kFirstLineText : given.lineName);
        }
        if (at >= 0)
            lines->setCurSel(at);
    }
    if (operators && given.compare.op < operators->getCount())
        operators->setCurSel(given.compare.op);
    OnOperatorChanged();
    setDlgItemText(kIdBrowserValue1, given.compare.first);
    setDlgItemText(kIdBrowserValue2, given.compare.second);
    int period = -1;
    PeriodName(given.period, &period);
    if (auto* periods = itemAs<plat::ComboBox>(kIdBrowserPeriod); periods && period >= 0)
        periods->setCurSel(period);
}

void CDlgFormulaBrowser::FillOperators(int count)
{
    if (auto* operators = itemAs<plat::ComboBox>(kIdBrowserOperator))
        FillOperatorCombo(*operators, count);
}

void CDlgFormulaBrowser::FillLines(CExpression* formula)
{
    m_lines = OutputLines(formula);
    auto* lines = itemAs<plat::ComboBox>(kIdBrowserLine);
    if (!lines)
        return;
    lines->resetContent();
    for (const std::string& line : m_lines)
        lines->addString(line);
    lines->setCurSel(lines->getCount() - 1);
}

void CDlgFormulaBrowser::OnFormulaSelected(CExpression* formula)
{
    m_formula = formula;
    if (!formula)
        return;
    if (m_bConditionMode) {
        m_condition.info.kind = formula->GetKind();
        m_condition.info.name = formula->GetName();
        FillOperators(kAllOperators);
        ShowItem(kIdBrowserPeriodLabel, true);
        ShowItem(kIdBrowserPeriod, true);
        switch (formula->GetKind()) {
        case kKindTech:
            setDlgItemText(kIdBrowserLineLabel, kLineLabel);
            for (int id : kCompareControls)
                ShowItem(id, true);
            FillLines(formula);
            OnOperatorChanged();
            break;
        case kKindExplorer:
            m_condition.info.compare.op = kOperatorOfExplorer;
            break;
        case kKindSystem:
            m_condition.info.compare.op = kOperatorOfSystem;
            break;
        case kKindKColor:
            m_condition.info.compare.op = kOperatorOfKColor;
            break;
        default:
            break;
        }
    }
    ShowItem(kIdBrowserNotes, true);
    ShowItem(kIdBrowserParams, true);
    ShowParams(formula);
    if (CDlgFormulaMan* manager = Library().manager)
        if (CDlgNotesAndEidolon* notes = manager->GetNotesDlg(manager); notes && notes->isVisible())
            ShowNotes(formula);
}

void CDlgFormulaBrowser::OnNodeSelected(const CTreeGroup* record)
{
    m_formula = nullptr;
    if (!m_bConditionMode || !record || record->type != kItemSpecialRoot || record->specialKind != kKindCurrentSel)
        return;
    m_condition.info.kind = kSelKindLineCompare;
    m_condition.info.name = kTreeCurrentSel;
    m_lines.clear();
    setDlgItemText(kIdBrowserLineLabel, kFieldLabel);
    for (int id : kCompareControls)
        ShowItem(id, true);
    if (auto* lines = itemAs<plat::ComboBox>(kIdBrowserLine))
        FillFieldCombo(*lines, false);
    FillOperators(kFieldOperators);
    OnOperatorChanged();
}

void CDlgFormulaBrowser::OnEditFormula(CExpression* formula)
{
    // The manager's editor takes it, and refreshes the manager's trees when it accepts.
    if (CDlgFormulaMan* manager = Library().manager; manager && formula)
        manager->send(kMsgSelectFormula, 2, reinterpret_cast<plat::LParam>(formula));
}

void CDlgFormulaBrowser::OnOperatorChanged()
{
    const auto* operators = itemAs<plat::ComboBox>(kIdBrowserOperator);
    const bool between = operators && operators->getCurSel() == kCompareBetween;
    for (int id : kSecondValueControls)
        ShowItem(id, between);
    const int32_t kind = m_condition.info.kind;
    if (kind < 0 || kind == kKindCombined || kind == kSelKindLineCompare)
        return;
    const auto* lines = itemAs<plat::ComboBox>(kIdBrowserLine);
    const int chosen = lines ? lines->getCurSel() : -1;
    for (int id : {kIdBrowserValue1, kIdBrowserValue2}) {
        auto* values = itemAs<plat::ComboBox>(id);
        if (!values)
            continue;
        values->resetContent();
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (int(i) != chosen)
                values->addString(m_lines[i]);
    }
}

void CDlgFormulaBrowser::ShowParams(CExpression* formula)
{
    if (!m_params.exists())
        return;
    if (!formula->GetWizard().empty()) {
        m_params.SetWizardText(formula->GetWizard(), formula, false);
    } else {
        const std::vector<std::string>& prompts = formula->GetParamPrompts();
        // A single line is the heading alone: no parameters.
        m_params.SetParamLines(prompts.size() > 1 ? prompts : std::vector<std::string>(), formula, false);
    }
    m_params.invalidate(true);
}

void CDlgFormulaBrowser::ShowNotes(CExpression* formula)
{
    if (CDlgFormulaMan* manager = Library().manager; manager && formula)
        manager->ShowNotesOf(formula);
}

CExpression* CDlgFormulaBrowser::SelectedTreeFormula() const
{
    CTreeCtrlFormula* tree = const_cast<CExpTabCtrl&>(m_tabs).GetTree();
    return tree ? tree->FormulaOf(tree->getSelectedItem()) : nullptr;
}

plat::LParam CDlgFormulaBrowser::OnDragFormula(plat::WParam code, CExpression* formula)
{
    if (code != kDragSelect)
        return 0;
    if (CTreeCtrlFormula* tree = m_tabs.GetTree(); tree && formula) {
        tree->SelectExpression(formula);
        if (m_formula != formula && tree->FormulaOf(tree->getSelectedItem()) == formula)
            OnFormulaSelected(formula);
    }
    return 1;
}

bool CDlgFormulaBrowser::ConditionOk()
{
    if (m_condition.info.kind == kSelKindUnset) {
        plat::messageBox(this, kPickFormulaText, kPickFormulaCaption, plat::MB_OK);
        return false;
    }
    SelConditionInfo& c = m_condition.info;
    c.period = int16_t(PeriodIndexFromName(getDlgItemText(kIdBrowserPeriod)));
    // The browser's line list holds the line names, or the fields by their ids.
    ReadConditionControls(*this, c);
    return true;
}

bool CDlgFormulaBrowser::RequestOk()
{
    CExpression* formula = SelectedTreeFormula();
    if (!formula) {
        plat::messageBox(this, kPickFormulaText, kPickFormulaCaption, plat::MB_OK);
        return false;
    }
    const auto l = reinterpret_cast<plat::LParam>(formula);
    if (RequestClass() == kClassReturn) {
        if (KindBits() <= 8 && m_pRequest)
            m_pRequest->data = formula;
        return true;
    }
    if (RequestClass() != kClassPick)
        return true;
    switch (SubMode()) {
    case kSubModeReportA:
        plat::sendMessage(m_target, plat::registerMessage(kMsgCompileData), kReportCodeA, l);
        break;
    case kSubModeReportB:
        plat::sendMessage(m_target, plat::registerMessage(kMsgCompileData), kReportCodeB, l);
        break;
    case kSubModeDrag:
        plat::sendMessage(m_target, plat::registerMessage(kMsgCompileDragData), kDragChoiceNoGroups, l);
        break;
    default:
        plat::sendMessage(m_target, plat::registerMessage(kMsgCompileDragData), kDragChoice, l);
        break;
    }
    return true;
}

void CDlgFormulaBrowser::onOK()
{
    if (m_bConditionMode ? ConditionOk() : RequestOk())
        EndDialog(plat::IDOK);
}

void CDlgFormulaBrowser::onCancel()
{
    if (!m_bConditionMode && RequestClass() == kClassPick &&
        (SubMode() == kSubModeReportA || SubMode() == kSubModeReportB))
        plat::sendMessage(m_target, plat::registerMessage(kMsgCompileData),
                          SubMode() == kSubModeReportA ? kReportCodeA : kReportCodeB, kBrowserCancelled);
    EndDialog(plat::IDCANCEL);
}

void CDlgFormulaBrowser::onDestroy()
{
    m_params.destroy();
    COstBaseDialog::onDestroy();
}

bool CDlgFormulaBrowser::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdBrowserFind:
        if (CDlgFormulaMan* manager = Library().manager)
            manager->OpenFormulaFind(m_bConditionMode || !KindBits() ? kFindAllKinds : uint32_t(KindBits()), this);
        return true;
    case kIdBrowserNotes:
        if (CExpression* formula = SelectedTreeFormula())
            ShowNotes(formula);
        else
            plat::messageBox(this, kPickFormulaText, kPickFormulaCaption, plat::MB_OK);
        return true;
    case kIdBrowserOperator:
    case kIdBrowserLine:
        if (code == plat::CBN_SELCHANGE)
            OnOperatorChanged();
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgFormulaBrowser::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgSelectFormula) {
        if (!Library().manager)
            return 0;
        m_condition.info.kind = kSelKindUnset;
        ShowConditionControls(false);
        ShowItem(kIdBrowserParams, false);
        ShowItem(kIdBrowserModify, false);
        ShowItem(kIdBrowserNotes, false);
        if (w == kValueFormula)
            OnFormulaSelected(reinterpret_cast<CExpression*>(l));
        else if (w == 7)
            OnNodeSelected(reinterpret_cast<const CTreeGroup*>(l));
        else if (w == 2)
            OnEditFormula(reinterpret_cast<CExpression*>(l));
        else
            m_formula = nullptr;
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileDragData))
        return OnDragFormula(w, reinterpret_cast<CExpression*>(l));
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
