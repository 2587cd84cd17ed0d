#include "formula/screening/DlgCondition.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/blocks/BlockFiles.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/FormulaRequestDialog.h"
#include "formula/manager/SharedObjects.h"
#include "formula/screening/ConditionChoice.h"
#include "formula/screening/DlgSetStockAndTime.h"
#include "formula/screening/DlgUnionConSelStock.h"
#include "formula/screening/DlgUnionList.h"
#include "formula/screening/UnionTree.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ProgressCtrl.h"

#include <cstdio>
#include <cstdlib>

namespace formula {

namespace {

constexpr const char* kCondCaption = "选股";
constexpr const char* kCondBadConditionText = "请设置合理的条件!";
constexpr const char* kCondAskStopText = "是否中止选股？";
constexpr const char* kCondDailyDataText = "选股在盘后下载的日线中进行，请确保数据完整!";
constexpr const char* kCondWriteFailedText = kScreeningBlockFailedText;
constexpr const char* kCondUnionChosenText = "选出满足下列组合条件的股票:";
constexpr const char* kCondFieldChosenText = "选出财务指标满足条件的股票:";
constexpr const char* kCondFieldLabel = "财务指标";
constexpr const char* kCondLineLabel = "指标线";
constexpr int kCondImageCombined = 27;
constexpr int kCondImageCurrentSel = 3;
constexpr int kCondImageSavedUnion = 9;
constexpr int kCondProgressSteps = 1000;
// "Compile Data" codes of the conversation with the main program.
constexpr plat::WParam kCondAskBlock = 1;
constexpr plat::WParam kCondBlockChosen = 2;
constexpr plat::WParam kCondAskRange = 3;
constexpr plat::WParam kCondRunProgress = 4;
constexpr plat::WParam kCondRunEnd = 5;
constexpr plat::WParam kCondStopRun = 9;
constexpr plat::WParam kCondDialogGone = 20;
constexpr plat::WParam kCondQuoteUpdate = 0x74AB;
// Quote requests of a range update: shared, or this dialog's own.
constexpr uint16_t kCondSharedRequestType = 0x8001;
constexpr uint16_t kCondOwnRequestType = 0x0201;
// The request header a data event refers to: the 16-bit type and the 32-bit owner word.
constexpr size_t kCondHeaderTypeAt = 0;
constexpr size_t kCondHeaderOwnerAt = 4;

// The criterion editor the tree's choices show in parts.
constexpr int kCondEditorControls[] = {kIdConditionNewUnion, kIdConditionEditUnion, kIdConditionDescription,
                                   kIdCondPeriod,        kIdCondPeriodLabel,    kIdCondLineLabel,
                                   kIdCondLine,          kIdCondCompareLabel,   kIdCondOperator,
                                   kIdCondValue1,        kIdCondAndLabel,       kIdCondValue2,
                                   kIdCondBetweenLabel,  kIdConditionUnionText};
constexpr int kCondRunControls[] = {kIdConditionTab, kIdConditionNewUnion, kIdConditionEditUnion, kIdConditionRange,
                                kIdConditionToBlock, plat::IDCANCEL, kIdConditionFind, kIdConditionUpdate};
constexpr int kCondFormulaButtons[] = {kIdConditionEditFormula, kIdConditionParams, kIdConditionNotes};

plat::DialogTemplate ConditionTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgConditionId;
    t.caption = "综合选股";
    t.rect = {0, 0, 420, 262};
    t.add(plat::DlgItemKind::Tab, kIdConditionTab, {}, {7, 7, 150, 226});
    t.groupBox("", kIdConditionUnionFrame, {164, 7, 249, 110});
    t.ltext("", kIdConditionDescription, {170, 16, 236, 10});
    t.add(plat::DlgItemKind::Edit, kIdConditionUnionText, {}, {164, 7, 249, 110},
          plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL);
    t.ltext("分析周期", kIdCondPeriodLabel, {170, 32, 40, 10});
    t.comboBox(kIdCondPeriod, {214, 30, 70, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext(kCondLineLabel, kIdCondLineLabel, {170, 50, 40, 10});
    t.comboBox(kIdCondLine, {214, 48, 100, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("满足下面条件", kIdCondCompareLabel, {170, 68, 80, 10});
    t.comboBox(kIdCondOperator, {170, 80, 48, 100}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.comboBox(kIdCondValue1, {222, 80, 64, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("与", kIdCondAndLabel, {290, 82, 40, 10});
    t.comboBox(kIdCondValue2, {332, 80, 54, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("之间", kIdCondBetweenLabel, {390, 82, 20, 10});
    t.pushButton("新建组合&N", kIdConditionNewUnion, {170, 98, 56, 14});
    t.pushButton("修改组合&G", kIdConditionEditUnion, {230, 98, 56, 14});
    t.groupBox("", 7029, {164, 120, 249, 60});
    t.pushButton("修改公式&X", kIdConditionEditFormula, {170, 130, 56, 14});
    t.pushButton("修改参数&C", kIdConditionParams, {230, 130, 56, 14});
    t.pushButton("用法注释&Y", kIdConditionNotes, {290, 130, 56, 14});
    t.pushButton("查找公式&F", kIdConditionFind, {350, 130, 56, 14});
    t.add(plat::DlgItemKind::Progress, kIdConditionProgress, {}, {170, 150, 236, 8});
    t.ltext("", kIdConditionStatus, {170, 162, 236, 10});
    t.defPushButton(kConditionRunText, plat::IDOK, {164, 190, 56, 14});
    t.pushButton("设置&S...", kIdConditionRange, {224, 190, 56, 14});
    t.pushButton("选股至板块&B", kIdConditionToBlock, {284, 190, 60, 14});
    t.pushButton("更新行情数据&U", kIdConditionUpdate, {164, 210, 70, 14});
    t.pushButton("退出&T", plat::IDCANCEL, {348, 190, 56, 14});
    return t;
}

uint16_t CondLe16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
uint32_t CondLe32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

} // namespace

CDlgCondition::CDlgCondition(plat::Window* parent, const ExpressRequest* request, int mode)
    : COstBaseDialog(ConditionTemplate(), parent), m_nMode(mode == 1 ? 1 : 0)
{
    if (request) {
        m_open = *request;
        m_requestWindow = plat::WindowId(RequestExtra2(*request));
        if (request->text)
            m_preselect = request->text;
    }
    // Without a window of its own the requests go where the library's other windows send theirs.
    if (!m_requestWindow)
        m_requestWindow = Library().mainWindow;
    bindControl(kIdConditionTab, m_tabs);
}

CDlgCondition::~CDlgCondition()
{
    for (StockArea* area : m_areas)
        delete area;
    destroy();
}

plat::LParam CDlgCondition::Send(plat::WParam code, plat::LParam l)
{
    if (!m_requestWindow)
        return 0;
    return plat::sendMessage(m_requestWindow, plat::registerMessage(kMsgCompileData), code, l);
}

void CDlgCondition::ShowItem(int id, bool show)
{
    if (plat::Window* w = item(id))
        w->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CDlgCondition::ReadSettings()
{
    const std::string profile = LibraryProfilePath();
    m_resultFolder = ScreeningResultFolder();
    std::vector<std::string> parts;
    SplitStringToArray(plat::profile::readString(kScreeningSection, kScreeningTimeKey, "", profile), ";", parts);
    if (parts.size() >= 2) {
        m_request.startDate = std::atoi(parts[0].c_str());
        m_request.endDate = std::atoi(parts[1].c_str());
    }
    for (const StockArea& area : ScreeningSettingsRange())
        m_areas.push_back(new StockArea(area));
    m_request.options = uint16_t(plat::profile::readInt(kScreeningSection, kScreeningOptionKey, 64, profile));
}

bool CDlgCondition::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::WindowId* slot = CallerSlotOf(m_open))
        *slot = id();
    if (auto* periods = itemAs<plat::ComboBox>(kIdCondPeriod))
        FillPeriodCombo([periods](const std::string& name) { periods->addString(name); });
    if (auto* bar = itemAs<plat::ProgressCtrl>(kIdConditionProgress))
        bar->setRange(0, kCondProgressSteps);
    ShowItem(kIdConditionProgress, false);
    ReadSettings();
    if (plat::Window* text = item(kIdConditionUnionText))
        if (plat::Window* frame = item(kIdConditionUnionFrame))
            text->moveWindow(screenToClient(frame->windowRect()));
    SetMode();
    setDlgItemText(kIdConditionStatus, kCondDailyDataText);
    if (!m_preselect.empty())
        if (CTreeCtrlFormula* tree = m_tabs.GetTree())
            for (int kind : {kKindTech, kKindExplorer, kKindSystem, kKindKColor})
                if (CExpression* formula = LookupFormula(m_preselect, kind)) {
                    tree->SelectExpression(formula);
                    break;
                }
    return true;
}

void CDlgCondition::SetMode()
{
    m_tabs.PreSubclassWindow();
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    CDlgFormulaMan* manager = Library().manager;
    if (tree) {
        tree->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
        if (manager) {
            manager->SetupTreeImages(tree);
            tree->setOwner(manager);
        }
    }
    if (m_nMode == 1) {
        if (tree && manager)
            tree->Refresh(manager->FindTree(kKindTech), kRefreshClearFirst, 0);
        ShowItem(kIdConditionToBlock, false);
    } else {
        if (tree && manager) {
            manager->FillTree(tree, kRefreshFromManager);
            // The saved combined conditions are read afresh for this dialog.
            CDlgUnionList::SavedConditions().clear();
            ReadUnionFile(UnionFilePath(), CDlgUnionList::SavedConditions());
            CDlgUnionList::LoadUnionTree(*tree, tree->AddSpecialRoot(kTreeCombined, kCondImageCombined, kKindCombined));
            tree->AddSpecialRoot(kTreeCurrentSel, kCondImageCurrentSel, kKindCurrentSel);
        }
        ShowItem(kIdConditionToBlock, true);
    }
    HideEditor();
    for (int id : kCondFormulaButtons)
        if (plat::Window* w = item(id))
            w->enable(false);
    if (!tree)
        return;
    plat::TreeItem deepest = tree->getRootItem();
    while (deepest && tree->getChildItem(deepest))
        deepest = tree->getChildItem(deepest);
    if (deepest) {
        tree->selectItem(deepest);
        if (tree->FormulaOf(deepest))
            EnableControls(true);
    }
}

void CDlgCondition::HideEditor()
{
    for (int id : kCondEditorControls)
        ShowItem(id, false);
}

// ---- the tree's choices ---------------------------------------------------------------------

void CDlgCondition::OnTreeMessage(plat::WParam w, plat::LParam l)
{
    m_single.info.kind = kSelKindUnset;
    if (w == kValueCombinedCondition) {
        OnCombinedChosen(SelectedUnion() != nullptr);
    } else if (w == 7) {
        OnGroupChosen(reinterpret_cast<const CTreeGroup*>(l));
    } else if (w == 2) {
        // The manager's editor takes the change; the chosen formula is then shown anew.
        CDlgFormulaMan* manager = Library().manager;
        if (manager && manager->send(kMsgSelectFormula, 2, l) != 0)
            if (CTreeCtrlFormula* tree = m_tabs.GetTree())
                OnFormulaChosen(tree->FormulaOf(tree->getSelectedItem()));
    } else if (w == kValueFormula) {
        OnFormulaChosen(reinterpret_cast<CExpression*>(l));
    }
}

UnionSelCondition* CDlgCondition::SelectedUnion() const
{
    const CTreeCtrlFormula* tree = const_cast<CExpTabCtrl&>(m_tabs).GetTree();
    return tree ? SavedUnionOfItem(*tree, tree->getSelectedItem()) : nullptr;
}

void CDlgCondition::OnCombinedChosen(bool withCondition)
{
    HideEditor();
    ShowItem(kIdConditionNewUnion, true);
    ShowItem(kIdConditionEditUnion, true);
    if (!withCondition)
        return;
    m_single.info.kind = kKindCombined;
    if (UnionSelCondition* chosen = SelectedUnion())
        setDlgItemText(kIdConditionUnionText, DescribeUnion(*chosen));
    ShowItem(kIdConditionUnionText, true);
    setDlgItemText(kIdConditionDescription, kCondUnionChosenText);
    ShowItem(kIdConditionDescription, true);
}

void CDlgCondition::OnGroupChosen(const CTreeGroup* record)
{
    HideEditor();
    if (!record || record->type != kItemSpecialRoot)
        return;
    if (record->specialKind == kKindCombined) {
        m_single.info.kind = kKindCombined;
        m_single.info.name = kTreeCombined;
        setDlgItemText(kIdConditionDescription, kCondUnionChosenText);
        ShowItem(kIdConditionNewUnion, true);
        return;
    }
    if (record->specialKind != kKindCurrentSel)
        return;
    m_single.info.kind = kKindCurrentSel;
    m_single.info.name = kTreeCurrentSel;
    setDlgItemText(kIdConditionDescription, kCondFieldChosenText);
    ShowItem(kIdConditionDescription, true);
    if (auto* periods = itemAs<plat::ComboBox>(kIdCondPeriod))
        periods->selectString(-1, "日线");
    setDlgItemText(kIdCondLineLabel, kCondFieldLabel);
    for (int id : {kIdCondLineLabel, kIdCondLine, kIdCondCompareLabel, kIdCondOperator, kIdCondValue1})
        ShowItem(id, true);
    setDlgItemText(kIdCondValue1, "");
    setDlgItemText(kIdCondValue2, "");
    if (auto* lines = itemAs<plat::ComboBox>(kIdCondLine))
        FillFieldCombo(*lines, true);
    if (auto* operators = itemAs<plat::ComboBox>(kIdCondOperator))
        FillOperatorCombo(*operators, kFieldOperators);
}

void CDlgCondition::OnFormulaChosen(CExpression* formula)
{
    HideEditor();
    if (!formula)
        return;
    m_single.info.kind = formula->GetKind();
    m_single.info.name = formula->GetName();
    if (auto* operators = itemAs<plat::ComboBox>(kIdCondOperator))
        FillOperatorCombo(*operators, kAllOperators);
    auto showPeriod = [this] {
        if (auto* periods = itemAs<plat::ComboBox>(kIdCondPeriod))
            periods->selectString(-1, "日线");
        ShowItem(kIdCondPeriod, true);
        ShowItem(kIdCondPeriodLabel, true);
    };
    switch (formula->GetKind()) {
    case kKindTech: {
        setDlgItemText(kIdConditionDescription,
                       m_nMode == 1 ? "按下面条件对指标进行排序:" : "选出技术指标数值满足下列条件的股票:");
        showPeriod();
        setDlgItemText(kIdCondLineLabel, kCondLineLabel);
        for (int id : {kIdCondLineLabel, kIdCondLine, kIdCondCompareLabel})
            ShowItem(id, true);
        if (auto* lines = itemAs<plat::ComboBox>(kIdCondLine)) {
            lines->resetContent();
            for (const std::string& line : OutputLines(formula))
                lines->addString(line);
            lines->setCurSel(lines->getCount() - 1);
        }
        if (m_nMode == 1) {
            ShowItem(kIdCondCompareLabel, false);
        } else {
            ShowItem(kIdCondOperator, true);
            ShowItem(kIdCondValue1, true);
            OnOperatorChanged();
        }
        break;
    }
    case kKindExplorer:
        m_single.info.compare.op = kOperatorOfExplorer;
        setDlgItemText(kIdConditionDescription, "选出满足下列条件的股票:");
        showPeriod();
        break;
    case kKindSystem:
        m_single.info.compare.op = kOperatorOfSystem;
        setDlgItemText(kIdConditionDescription, "选出交易系统发出以下信号的股票:");
        setDlgItemText(kIdCondLineLabel, "发出");
        showPeriod();
        break;
    case kKindKColor:
        m_single.info.compare.op = kOperatorOfKColor;
        setDlgItemText(kIdConditionDescription, "选出五彩Ｋ线发出指示的股票:");
        showPeriod();
        break;
    default:
        break;
    }
    ShowItem(kIdConditionDescription, true);
    for (int id : kCondFormulaButtons)
        if (plat::Window* w = item(id))
            w->enable(true);
    if (CDlgFormulaMan* manager = Library().manager)
        if (CDlgNotesAndEidolon* notes = manager->GetNotesDlg(manager); notes && notes->isVisible())
            manager->ShowNotesOf(formula);
}

void CDlgCondition::OnOperatorChanged() { ApplyOperatorRule(*this, m_single.info.kind); }

std::string CDlgCondition::DescribeUnion(const UnionSelCondition& combined) const
{
    static const std::pair<int32_t, const char*> kPrefixes[] = {
        {kKindTech, "技术指标"}, {kKindExplorer, "条件选股"}, {kKindSystem, "交易系统"}, {kKindKColor, "五彩Ｋ线"}};
    const FieldDictionary* dictionary = SharedFieldDictionary();
    std::string out;
    char number[32];
    for (size_t i = 0; i < combined.groups.size(); ++i) {
        const UnionSelConditionSub& group = *combined.groups[i];
        std::snprintf(number, sizeof number, "%i.", int(i + 1));
        out += number + group.title + "\r\n";
        for (size_t j = 0; j < group.conditions.size(); ++j) {
            // A field is described by its name; the condition itself keeps its number.
            SingleSelCondition shown;
            shown.info = group.conditions[j]->info;
            if (shown.info.kind == kSelKindLineCompare && dictionary) {
                const auto id = uint16_t(std::atoi(shown.info.lineName.c_str()));
                std::string name = dictionary->NameOf("财务数据", id);
                if (name.empty())
                    name = dictionary->NameOf("股本数据", id);
                if (!name.empty())
                    shown.info.lineName = name;
            }
            std::string prefix;
            for (const auto& [kind, text] : kPrefixes)
                if (kind == shown.info.kind)
                    prefix = text;
            std::string text;
            shown.Describe(text, prefix);
            std::snprintf(number, sizeof number, "%i.%i", int(i + 1), int(j + 1));
            out += number + text + "\r\n";
        }
    }
    return out;
}

// ---- the run ----------------------------------------------------------------------------------

void CDlgCondition::EnableControls(bool enable)
{
    for (int id : kCondRunControls)
        if (plat::Window* w = item(id))
            w->enable(enable);
    const bool formulaOn =
        enable && m_single.info.kind != kKindCombined && m_single.info.kind != kKindCurrentSel;
    for (int id : kCondFormulaButtons)
        if (plat::Window* w = item(id))
            w->enable(formulaOn);
    if (enable && isIconic())
        show(plat::SW_RESTORE);
}

void CDlgCondition::Run()
{
    if (plat::equalsNoCase(getDlgItemText(plat::IDOK), kConditionStopText)) {
        if (plat::messageBox(this, kCondAskStopText, kCondCaption,
                             plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) == plat::IDYES) {
            setDlgItemText(plat::IDOK, kConditionRunText);
            Send(kCondStopRun, 0);
        }
        return;
    }
    m_results.clear();
    if (m_single.info.kind == kSelKindUnset) {
        plat::messageBox(this, kCondBadConditionText, kCondCaption, plat::MB_OK);
        return;
    }
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    if (!tree)
        return;
    const plat::TreeItem selected = tree->getSelectedItem();
    if (!selected) {
        plat::messageBox(this, kCondBadConditionText, kCondCaption, plat::MB_OK);
        return;
    }
    m_request.options &= uint16_t(~0x0700);
    if (UnionSelCondition* chosen = SelectedUnion()) {
        m_union.Copy(*chosen);
        m_request.options |= kSelCombinedCondition;
    } else {
        if (m_single.info.kind == kKindCombined) {
            plat::messageBox(this, kCondBadConditionText, kCondCaption, plat::MB_OK);
            return;
        }
        SelConditionInfo& c = m_single.info;
        if (const auto* periods = itemAs<plat::ComboBox>(kIdCondPeriod); periods && periods->getCurSel() >= 0)
            c.period = int16_t(PeriodIndexFromName(getDlgItemText(kIdCondPeriod)));
        ReadConditionControls(*this, c);
        if (m_nMode == 1) {
            c.compare.first.clear();
            c.compare.second.clear();
            m_request.options |= kSelSecondModeSingle;
        } else if (MissesConditionValue(c)) {
            // A blank value names no line and is no number: the run would select nothing.
            plat::messageBox(this, kCondBadConditionText, kCondCaption, plat::MB_OK);
            return;
        } else {
            m_request.options |= kSelSingleCondition;
        }
    }
    m_request.areas = &m_areas;
    m_request.extra = nullptr;
    m_request.single = &m_single;
    m_request.combined = &m_union;
    if (m_request.endDate == 0)
        m_request.endDate = TodayNumber();
    m_request.hostWord = 0;
    m_nSelected = 0;
    if (auto* bar = itemAs<plat::ProgressCtrl>(kIdConditionProgress))
        bar->setPos(0);
    ShowItem(kIdConditionProgress, true);
    if (Send(kRequestSelStock, reinterpret_cast<plat::LParam>(&m_request)) != 0) {
        setDlgItemText(plat::IDOK, kConditionStopText);
        EnableControls(false);
    } else {
        ShowItem(kIdConditionProgress, false);
    }
}

void CDlgCondition::OnProgress(const SelStockProgress* progress)
{
    auto* bar = itemAs<plat::ProgressCtrl>(kIdConditionProgress);
    if (!bar || !progress)
        return;
    if (progress->result && progress->result->stock) {
        m_results.push_back(progress->result->stock);
        ++m_nSelected;
    }
    double position = 0;
    if (progress->total > 0) {
        position = double(progress->done) / double(progress->total);
        char text[96];
        std::snprintf(text, sizeof text, "选中数: %i,选中比例: %.2f%%", int(m_nSelected),
                      double(m_nSelected) / double(progress->total) * 100.0);
        setDlgItemText(kIdConditionStatus, text);
    } else {
        setDlgItemText(kIdConditionStatus, "");
    }
    bar->setPos(int(position * kCondProgressSteps));
}

bool CDlgCondition::WriteResultBlocks()
{
    if (m_results.empty()) {
        m_blockName.clear();
        return true;
    }
    std::vector<CodeInfo> entries;
    for (const StockUserInfo* stock : m_results)
        if (stock)
            entries.push_back(stock->key);
    const std::string image = BlockImageOf(entries);
    std::vector<std::string> names{kConditionResultBlock};
    // A name from outside becomes a file name: one that is not usable writes the result block only.
    if (!m_blockName.empty() && m_blockName != kConditionResultBlock && IsUsableBlockName(m_blockName))
        names.push_back(m_blockName);
    m_blockName.clear();
    bool written = true;
    for (const std::string& name : names)
        if (!plat::writeFileAtomic(m_resultFolder + name + ".blk", image)) {
            char text[160];
            std::snprintf(text, sizeof text, kCondWriteFailedText, name.c_str());
            plat::messageBox(this, text, kCondCaption, plat::MB_OK | plat::MB_ICONWARNING);
            written = false;
        }
    return written;
}

void CDlgCondition::OnComplete()
{
    const bool ranOut = plat::equalsNoCase(getDlgItemText(plat::IDOK), kConditionStopText);
    const std::string prefix = ranOut ? "选股完成!" : "选股中止!";
    setDlgItemText(plat::IDOK, kConditionRunText);
    EnableControls(true);
    setDlgItemText(kIdConditionStatus, prefix + getDlgItemText(kIdConditionStatus));
    ShowItem(kIdConditionProgress, false);
    const bool any = !m_results.empty();
    // A block that could not be written keeps the dialog open with its message.
    if (!WriteResultBlocks() || !any)
        return;
    if (m_requestWindow) {
        DragDataInfo drag;
        drag.SetText(kConditionResultBlock);
        plat::sendMessage(m_requestWindow, plat::registerMessage(kMsgCompileDragData), kDragShowBlock,
                          reinterpret_cast<plat::LParam>(&drag));
        const int field = std::atoi(m_single.info.lineName.c_str());
        if (m_single.info.kind == kKindCurrentSel && field != 0) {
            const plat::MsgId main = plat::registerMessage(kMsgGetOstMain);
            plat::sendMessage(m_requestWindow, main, plat::WParam(main) + 4, plat::LParam(field));
        }
    }
    m_results.clear();
    plat::postMessage(id(), plat::WM_COMMAND, plat::IDCANCEL, 0);
}

void CDlgCondition::UpdateQuotes()
{
    m_request.areas = &m_areas;
    if (auto* bar = itemAs<plat::ProgressCtrl>(kIdConditionProgress))
        bar->setPos(0);
    ShowItem(kIdConditionProgress, true);
    if (Send(kCondQuoteUpdate, reinterpret_cast<plat::LParam>(&m_request)) == 0)
        ShowItem(kIdConditionProgress, false);
}

void CDlgCondition::OnCommEvent(const void* data)
{
    const auto* event = static_cast<const CommEventRecord*>(data);
    auto* bar = itemAs<plat::ProgressCtrl>(kIdConditionProgress);
    if (!event || !bar || event->event != kCommEventData || !event->data)
        return;
    // The event carries the header of the request it answers.
    const uint16_t type = CondLe16(event->data + kCondHeaderTypeAt);
    const bool ours = type == kCondSharedRequestType ||
                      (type == kCondOwnRequestType && CondLe32(event->data + kCondHeaderOwnerAt) == uint32_t(id()));
    if (!ours || event->total == 0)
        return;
    bar->setPos(int(double(event->received) / double(event->total) * kCondProgressSteps));
    if (event->received == event->total)
        ShowItem(kIdConditionProgress, false);
}

// ---- combined conditions ------------------------------------------------------------------------

void CDlgCondition::NewUnion()
{
    CDlgUnionConSelStock editor(this);
    editor.SetUnion(nullptr, true);
    if (editor.DoModal() != plat::IDOK)
        return;
    std::unique_ptr<UnionSelCondition> made = editor.TakeNewUnion();
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    const plat::TreeItem group = tree ? tree->FindRoot(kTreeCombined) : 0;
    if (made && UnionHasConditions(made.get()) && group) {
        // Appended, so the group keeps the saved conditions' order.
        tree->insertItem(made->name, kCondImageSavedUnion, kCondImageSavedUnion, group, plat::TVI_LAST);
        CDlgUnionList::SavedConditions().push_back(std::move(made));
    }
    SaveUnions();
}

void CDlgCondition::EditUnion()
{
    UnionSelCondition* chosen = SelectedUnion();
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    if (!chosen || !tree)
        return;
    CDlgUnionConSelStock editor(this);
    editor.SetUnion(chosen, false);
    if (editor.DoModal() != plat::IDOK)
        return;
    const plat::TreeItem item = tree->getSelectedItem();
    if (UnionHasConditions(chosen)) {
        tree->setItemText(item, chosen->name);
        setDlgItemText(kIdConditionUnionText, DescribeUnion(*chosen));
    } else {
        tree->deleteItem(item);
        std::erase_if(CDlgUnionList::SavedConditions(), [chosen](const auto& c) { return c.get() == chosen; });
    }
    SaveUnions();
}

void CDlgCondition::SaveUnions() { SaveUnionsOfTree(m_tabs.GetTree()); }

// ---- messages -----------------------------------------------------------------------------------

void CDlgCondition::onCancel()
{
    if (!m_bUnionsSaved) {
        m_bUnionsSaved = true;
        SaveUnions();
    }
    COstBaseDialog::onCancel();
}

void CDlgCondition::onDestroy()
{
    Send(kCondDialogGone, 0);
    if (m_nMode == 0)
        CDlgUnionList::SavedConditions().clear();
    COstBaseDialog::onDestroy();
}

bool CDlgCondition::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    CTreeCtrlFormula* tree = m_tabs.GetTree();
    CExpression* formula = tree ? tree->FormulaOf(tree->getSelectedItem()) : nullptr;
    CDlgFormulaMan* manager = Library().manager;
    switch (id) {
    case plat::IDOK:
        Run();
        return true;
    case kIdConditionEditFormula:
        if (tree)
            tree->send(plat::WM_COMMAND, kCmdModifyFormula, 0);
        return true;
    case kIdConditionParams:
        if (formula && manager)
            manager->ShowParamsOf(formula);
        return true;
    case kIdConditionNotes:
        if (formula && manager)
            manager->ShowNotesOf(formula);
        return true;
    case kIdConditionNewUnion:
        NewUnion();
        return true;
    case kIdConditionEditUnion:
        EditUnion();
        return true;
    case kIdConditionFind:
        if (manager)
            manager->OpenFormulaFind(kFindAllKinds, this);
        return true;
    case kIdConditionRange: {
        CDlgSetStockAndTime range(this, &m_areas, &m_request);
        range.DoModal();
        return true;
    }
    case kIdConditionToBlock:
        Send(kCondAskBlock, reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(this)));
        return true;
    case kIdConditionUpdate:
        UpdateQuotes();
        return true;
    case kIdCondOperator:
    case kIdCondLine:
        if (code == plat::CBN_SELCHANGE)
            OnOperatorChanged();
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgCondition::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgSelectFormula) {
        if (parent() || owner())
            OnTreeMessage(w, l);
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileData)) {
        switch (w) {
        case kCondBlockChosen:
            if (const auto* name = reinterpret_cast<const std::string*>(l))
                m_blockName = *name;
            Run();
            return 0;
        case kCondAskRange:
            return reinterpret_cast<plat::LParam>(&m_areas);
        case kCondRunProgress:
            OnProgress(reinterpret_cast<const SelStockProgress*>(l));
            return 0;
        case kCondRunEnd:
            OnComplete();
            return 0;
        default:
            return 0;
        }
    }
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        CTreeCtrlFormula* tree = m_tabs.GetTree();
        auto* formula = reinterpret_cast<CExpression*>(l);
        if (w != kDragSelect || !tree || !formula)
            return 0;
        tree->SelectExpression(formula);
        if (tree->FormulaOf(tree->getSelectedItem()) == formula && m_single.info.name != formula->GetName())
            OnFormulaChosen(formula);
        return 1;
    }
    if (msg == plat::registerMessage(kCommDataMessageName)) {
        OnCommEvent(reinterpret_cast<const void*>(l));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
