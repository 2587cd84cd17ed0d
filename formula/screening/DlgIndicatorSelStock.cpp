#include "formula/screening/DlgIndicatorSelStock.h"

#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/screening/ConditionChoice.h"
#include "formula/screening/DlgSetStockAndTime.h"
#include "formula/screening/UnionTree.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>

namespace formula {

namespace {

constexpr const char* kIndNoHistoryText = "不使用历史时段选股!";
constexpr const char* kIndLineLabel = "指标线";
constexpr int kIndImageSavedUnion = 9;
// The panel's notices (WM_USER+104).
constexpr plat::WParam kIndPanelTakeCondition = 153;
constexpr plat::WParam kIndPanelAddUnion = 152;
constexpr plat::WParam kIndPanelRemoveUnion = 151;
// "Compile Data" codes.
constexpr plat::WParam kIndAskBlock = 1;
constexpr plat::WParam kIndBlockChosen = 2;
constexpr plat::WParam kIndAskRange = 3;
constexpr plat::WParam kIndRunOver = 4;
constexpr plat::WParam kIndRunCounts = 5;
constexpr plat::WParam kIndRunStocks = 6;
constexpr plat::WParam kIndStopRun = 9;

plat::DialogTemplate IndicatorTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgIndicatorSelStockId;
    t.caption = "指标选股";
    t.rect = {0, 0, 430, 280};
    t.add(plat::DlgItemKind::Tab, kIdIndicatorTab, {}, {7, 7, 150, 266});
    t.ltext(kIndLineLabel, kIdCondLineLabel, {164, 9, 40, 10});
    t.comboBox(kIdCondLine, {206, 7, 100, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("满足下面条件", kIdCondCompareLabel, {164, 25, 80, 10});
    t.comboBox(kIdCondOperator, {164, 37, 48, 100}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.comboBox(kIdCondValue1, {216, 37, 64, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("与", kIdCondAndLabel, {284, 39, 40, 10});
    t.comboBox(kIdCondValue2, {326, 37, 60, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("之间", kIdCondBetweenLabel, {390, 39, 20, 10});
    t.ltext("", kIdIndicatorPanelPlace, {164, 56, 259, 150});
    t.pushButton("范围", kIdIndicatorRange, {164, 212, 40, 14});
    t.ltext("", kIdIndicatorRangeText, {208, 212, 215, 26});
    t.checkBox("精确除权", kIdIndicatorExactExRights, {164, 242, 60, 10});
    t.ltext("选中数", plat::IDC_STATIC, {230, 242, 26, 10});
    t.add(plat::DlgItemKind::Edit, kIdIndicatorSelected, {}, {258, 240, 40, 12}, plat::ES_READONLY);
    t.ltext("股票数", plat::IDC_STATIC, {302, 242, 26, 10});
    t.add(plat::DlgItemKind::Edit, kIdIndicatorStocks, {}, {330, 240, 40, 12}, plat::ES_READONLY);
    t.pushButton("选股至板块", kIdIndicatorToBlock, {164, 259, 56, 14});
    t.pushButton("查找&F", kIdIndicatorFind, {224, 259, 44, 14});
    t.defPushButton("执行", plat::IDOK, {320, 259, 48, 14});
    t.pushButton("关闭", plat::IDCANCEL, {372, 259, 48, 14});
    return t;
}

} // namespace

CDlgIndicatorSelStock::CDlgIndicatorSelStock(plat::Window* parent, const ExpressRequest* request)
    : COstBaseDialog(IndicatorTemplate(), parent), m_panel(this)
{
    if (request)
        m_open = *request;
    // The first run screens the markets the range line names (the main program refuses none).
    AppendDefaultRanges(m_areas);
    bindControl(kIdIndicatorTab, m_tabs);
}

CDlgIndicatorSelStock::~CDlgIndicatorSelStock()
{
    m_panel.destroy();
    for (StockArea* area : m_areas)
        delete area;
    destroy();
}

void CDlgIndicatorSelStock::ShowItem(int id, bool show)
{
    if (plat::Window* w = item(id))
        w->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

bool CDlgIndicatorSelStock::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::WindowId* slot = CallerSlotOf(m_open))
        *slot = id();
    m_tabs.PreSubclassWindow();
    if (CTreeCtrlFormula* tree = m_tabs.GetTree()) {
        tree->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
        if (CDlgFormulaMan* manager = Library().manager) {
            tree->Refresh(manager->FindTree(kKindTech), kRefreshClearFirst, 0);
            manager->SetupTreeImages(tree);
            tree->setOwner(manager);
        }
        if (const plat::TreeItem first = tree->getRootItem())
            tree->expand(first, plat::TVE_EXPAND);
    }
    for (int id : {kIdCondLineLabel, kIdCondLine, kIdCondCompareLabel, kIdCondOperator, kIdCondValue1,
                   kIdCondAndLabel, kIdCondValue2, kIdCondBetweenLabel, kIdIndicatorSelected, kIdIndicatorStocks})
        ShowItem(id, false);
    ShowItem(kIdIndicatorPanelPlace, false);
    // A child of this dialog over the placeholder: a window of its own would stand apart from
    // the dialog and leave the page behind unpainted where it moved.
    plat::Window* place = item(kIdIndicatorPanelPlace);
    if (place && m_panel.createAsChild(*this, screenToClient(place->windowRect()))) {
        m_panel.show(plat::SW_SHOW);
        m_panel.EnableButton(0, false);
    }
    setDlgItemText(kIdIndicatorRangeText, std::string(kIndNoHistoryText) + "\r\n" + kDefaultRangeText);
    return true;
}

plat::LParam CDlgIndicatorSelStock::OnTreeMessage(plat::WParam w, plat::LParam l)
{
    switch (w) {
    case kIndPanelTakeCondition:
        TakeCurrentCondition();
        return 0;
    case kIndPanelAddUnion: {
        CTreeCtrlFormula* tree = m_tabs.GetTree();
        const plat::TreeItem group = tree ? tree->FindRoot(kTreeCombined) : 0;
        const UnionSelCondition* current = m_panel.GetUnion();
        if (!group || !UnionHasConditions(current))
            return 0;
        auto copy = std::make_unique<UnionSelCondition>();
        copy->Copy(*current);
        tree->insertItem(copy->name, kIndImageSavedUnion, kIndImageSavedUnion, group, plat::TVI_LAST);
        CDlgUnionList::SavedConditions().push_back(std::move(copy));
        return 0;
    }
    case kIndPanelRemoveUnion: {
        auto* gone = reinterpret_cast<UnionSelCondition*>(l);
        CTreeCtrlFormula* tree = m_tabs.GetTree();
        const plat::TreeItem group = tree ? tree->FindRoot(kTreeCombined) : 0;
        UnionConditionList& saved = CDlgUnionList::SavedConditions();
        plat::TreeItem child = group ? tree->getChildItem(group) : 0;
        for (const auto& condition : saved) {
            if (!condition)
                continue;
            if (condition.get() == gone) {
                if (child)
                    tree->deleteItem(child);
                std::erase_if(saved, [gone](const auto& c) { return c.get() == gone; });
                return 1;
            }
            child = child ? tree->getNextSiblingItem(child) : 0;
        }
        return 0;
    }
    default:
        break;
    }
    m_single.info.kind = kSelKindUnset;
    if (w == kValueCombinedCondition) {
        m_panel.EnableButton(0, false);
        m_single.info.kind = kKindCombined;
    } else if (w == 7) {
        m_panel.EnableButton(0, false);
        const auto* record = reinterpret_cast<const CTreeGroup*>(l);
        if (record && record->type == kItemSpecialRoot && record->specialKind == kKindCombined) {
            m_single.info.kind = kKindCombined;
            m_single.info.name = kTreeCombined;
        }
    } else if (w == 2) {
        CDlgFormulaMan* manager = Library().manager;
        if (manager && manager->send(kMsgSelectFormula, 2, l) != 0)
            if (CTreeCtrlFormula* tree = m_tabs.GetTree())
                OnFormulaChosen(tree->FormulaOf(tree->getSelectedItem()));
    } else if (w == kValueFormula) {
        OnFormulaChosen(reinterpret_cast<CExpression*>(l));
    }
    return 0;
}

void CDlgIndicatorSelStock::OnFormulaChosen(CExpression* formula)
{
    if (!formula)
        return;
    m_single.info.kind = formula->GetKind();
    m_single.info.name = formula->GetName();
    if (auto* operators = itemAs<plat::ComboBox>(kIdCondOperator))
        FillOperatorCombo(*operators, kAllOperators);
    if (formula->GetKind() == kKindTech) {
        setDlgItemText(kIdCondLineLabel, kIndLineLabel);
        for (int id : {kIdCondLineLabel, kIdCondLine, kIdCondCompareLabel, kIdCondOperator, kIdCondValue1})
            ShowItem(id, true);
        if (auto* lines = itemAs<plat::ComboBox>(kIdCondLine)) {
            lines->resetContent();
            for (const std::string& line : OutputLines(formula))
                lines->addString(line);
            lines->setCurSel(lines->getCount() - 1);
        }
        ApplyOperatorRule(*this, m_single.info.kind, "0");
    } else if (formula->GetKind() == kKindExplorer) {
        m_single.info.compare.op = kOperatorOfExplorer;
    }
    if (CDlgFormulaMan* manager = Library().manager)
        if (CDlgNotesAndEidolon* notes = manager->GetNotesDlg(manager); notes && notes->isVisible())
            manager->ShowNotesOf(formula);
    m_panel.EnableButton(0, true);
}

void CDlgIndicatorSelStock::TakeCurrentCondition()
{
    SelConditionInfo& c = m_single.info;
    c.lineName = getDlgItemText(kIdCondLine);
    if (c.lineName == kFirstLineText)
        c.lineName.clear();
    const auto* operators = itemAs<plat::ComboBox>(kIdCondOperator);
    const int op = operators ? operators->getCurSel() : -1;
    c.compare.op = op >= 0 ? uint8_t(op) : uint8_t(kCompareNone);
    c.compare.first = getDlgItemText(kIdCondValue1);
    c.compare.second = getDlgItemText(kIdCondValue2);
    m_panel.SetCurrentCondition(&m_single);
}

void CDlgIndicatorSelStock::ShowRange()
{
    std::string period = kIndNoHistoryText;
    char text[160];
    const int32_t end = m_request.endDate;
    if ((m_request.options & kSelHistoryPeriod) && m_request.startDate == 0) {
        std::snprintf(text, sizeof text, "使用历史时段选股!\r\n选股时段为：所有 交易日 至 %d-%d-%d 止", end / 10000,
                      end / 100 % 100, end % 100);
        period = text;
    } else if (m_request.options & kSelHistoryPeriod) {
        std::snprintf(text, sizeof text, "使用历史时段选股!\r\n选股时段为：%d 个交易日 至 %d-%d-%d 止",
                      int(m_request.startDate), end / 10000, end / 100 % 100, end % 100);
        period = text;
    }
    setDlgItemText(kIdIndicatorRangeText, period + "\r\n" + RangeNames(m_areas));
}

void CDlgIndicatorSelStock::Run(bool keepBlock)
{
    if (!keepBlock)
        m_blockName.clear();
    if (getDlgItemText(plat::IDOK) == "终止") {
        setDlgItemText(plat::IDOK, "执行");
        SendCompileDataToMain(kIndStopRun, 0);
        return;
    }
    m_request.options &= uint16_t(~(kSelExactExRights | kSelSingleCondition | kSelSecondModeSingle));
    m_request.options |= kSelCombinedCondition;
    m_request.areas = &m_areas;
    m_request.extra = &m_blockName;
    m_request.single = nullptr;
    m_request.combined = nullptr;
    if (const UnionSelCondition* current = m_panel.exists() ? m_panel.GetUnion() : nullptr)
        m_union.Copy(*current);
    if (UnionHasConditions(&m_union)) {
        m_request.combined = &m_union;
    } else {
        CTreeCtrlFormula* tree = m_tabs.GetTree();
        const plat::TreeItem selected = tree ? tree->getSelectedItem() : 0;
        const UnionSelCondition* chosen =
            m_single.info.kind == kKindCombined && tree ? SavedUnionOfItem(*tree, selected) : nullptr;
        if (m_single.info.kind == kSelKindUnset || (m_single.info.kind == kKindCombined && !chosen)) {
            plat::messageBox(this, kIndicatorNoCriterionText, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
            return;
        }
        if (chosen) {
            m_union.Copy(*chosen);
            m_request.combined = &m_union;
        } else {
            m_request.options |= kSelSingleCondition;
            SelConditionInfo& c = m_single.info;
            ReadConditionControls(*this, c);
            m_request.single = &m_single;
        }
    }
    if (m_request.endDate == 0)
        m_request.endDate = TodayNumber();
    m_request.hostWord = 0;
    setDlgItemText(kIdIndicatorSelected, "0");
    setDlgItemText(kIdIndicatorStocks, "");
    if (isDlgButtonChecked(kIdIndicatorExactExRights))
        m_request.options |= kSelExactExRights;
    // A refused run (the main program says why) leaves the criterion here to be mended.
    if (SendCompileDataToMain(kRequestSelStockC, reinterpret_cast<plat::LParam>(&m_request)) != 0)
        EndDialog(plat::IDOK);
}

void CDlgIndicatorSelStock::SaveUnions() { SaveUnionsOfTree(m_tabs.GetTree()); }

void CDlgIndicatorSelStock::onCancel()
{
    if (!m_bUnionsSaved) {
        m_bUnionsSaved = true;
        SaveUnions();
    }
    COstBaseDialog::onCancel();
}

void CDlgIndicatorSelStock::onDestroy()
{
    m_panel.destroy();
    COstBaseDialog::onDestroy();
}

bool CDlgIndicatorSelStock::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case plat::IDOK:
        Run(false);
        return true;
    case kIdIndicatorRange: {
        CDlgSetStockAndTime range(this, &m_areas, &m_request);
        range.DoModal();
        ShowRange();
        return true;
    }
    case kIdIndicatorToBlock:
        SendCompileDataToMain(kIndAskBlock, reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(this)));
        return true;
    case kIdIndicatorFind:
        if (CDlgFormulaMan* manager = Library().manager)
            manager->OpenFormulaFind(kFindAllKinds, this);
        return true;
    case kIdCondOperator:
    case kIdCondLine:
        if (code == plat::CBN_SELCHANGE)
            ApplyOperatorRule(*this, m_single.info.kind, "0");
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgIndicatorSelStock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgSelectFormula) {
        if (w != kIndPanelTakeCondition && w != kIndPanelAddUnion && w != kIndPanelRemoveUnion && !parent() && !owner())
            return 0;
        return OnTreeMessage(w, l);
    }
    if (msg == plat::registerMessage(kMsgCompileData)) {
        char text[32];
        switch (w) {
        case kIndBlockChosen:
            if (const auto* name = reinterpret_cast<const std::string*>(l))
                m_blockName = *name;
            Run(true);
            return 0;
        case kIndAskRange:
            return reinterpret_cast<plat::LParam>(&m_areas);
        case kIndRunOver:
            setDlgItemText(plat::IDOK, "执行");
            m_bRunning = false;
            return 0;
        case kIndRunCounts:
            if (const auto* words = reinterpret_cast<const int32_t*>(l)) {
                std::snprintf(text, sizeof text, "%d", int(words[4]));
                setDlgItemText(kIdIndicatorSelected, text);
                if (getDlgItemText(kIdIndicatorStocks).empty()) {
                    std::snprintf(text, sizeof text, "%d", int(words[6]));
                    setDlgItemText(kIdIndicatorStocks, text);
                }
            }
            return 0;
        case kIndRunStocks:
            std::snprintf(text, sizeof text, "%d", int(l));
            setDlgItemText(kIdIndicatorStocks, text);
            return 0;
        default:
            return 0;
        }
    }
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        CTreeCtrlFormula* tree = m_tabs.GetTree();
        auto* formula = reinterpret_cast<CExpression*>(l);
        if (w != plat::registerMessage(kMsgCompileDragData) - 1 || !tree || !formula)
            return 0;
        tree->SelectExpression(formula);
        if (tree->FormulaOf(tree->getSelectedItem()) == formula && m_single.info.name != formula->GetName())
            OnFormulaChosen(formula);
        return 1;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
