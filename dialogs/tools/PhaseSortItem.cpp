#include "dialogs/tools/PhaseSortItem.h"

#include "host/Messages.h"
#include "common/DateHelpers.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/tools/DlgSelDatetime.h"
#include "formula/engine/Expression.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/Time.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"
#include "quote/reports/GridPhaseReport.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "host/RangeReport.h"

#include <sstream>

namespace {

constexpr const char* kPhaseSortCaption = "阶段排序";
constexpr const char* kEmptyRangeText = "目前空，请选择";
constexpr std::int32_t kChooseIndicatorKind = 0x801;
constexpr int kShanghaiA = 0x1101;
constexpr int kShenzhenA = 0x1201;
constexpr plat::WParam kRangeAsk = 3;
constexpr plat::WParam kRangeChosen = 1;

plat::DialogTemplate PhaseSortTemplate()
{
    using D = CPhaseSortItem;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kPhaseSortCaption;
    t.rect = {0, 0, 230, 170};
    t.ltext("起始日期", plat::IDC_STATIC, {8, 10, 36, 8});
    t.add(plat::DlgItemKind::DateTime, D::kStartId, {}, {46, 8, 90, 14});
    t.ltext("终止日期", plat::IDC_STATIC, {8, 28, 36, 8});
    t.add(plat::DlgItemKind::DateTime, D::kEndId, {}, {46, 26, 90, 14});
    const char* texts[] = {"涨跌幅度", "振荡幅度", "换手率", "量比幅度", "成交额", "用户自定义"};
    // 成交额 stays hidden (it sorts as 涨跌幅度): it takes the last place, so the five shown
    // stand in reading order without a hole.
    for (std::size_t i = 0; i < D::kSortIds.size(); ++i) {
        const int slot = i == 4 ? 5 : i == 5 ? 4 : int(i);
        t.radioButton(texts[i], D::kSortIds[i], {8 + slot % 3 * 72, 46 + slot / 3 * 14, 68, 10},
                      i == 0 ? plat::WS_GROUP : 0);
    }
    t.ltext({}, D::kFormulaTextId, {8, 76, 214, 10});
    t.ltext(kEmptyRangeText, D::kRangeTextId, {8, 92, 160, 20});
    t.pushButton("选择范围", D::kChooseRangeId, {172, 92, 50, 14});
    t.checkBox("精确除权", D::kExactId, {8, 116, 80, 10});
    t.ltext("请确保历史数据完整!", plat::IDC_STATIC, {8, 132, 140, 8});
    t.defPushButton("确定", plat::IDOK, {60, 150, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {120, 150, 50, 14});
    return t;
}

} // namespace

std::unique_ptr<StockRangeList>& PhaseSortRange()
{
    static std::unique_ptr<StockRangeList> range;
    return range;
}

CPhaseSortItem::CPhaseSortItem(plat::Window* parent, int startDate, int endDate)
    : COstBaseDialog(PhaseSortTemplate(), parent), m_nStartDate(startDate), m_nEndDate(endDate)
{
    bindControl(kStartId, m_start);
    bindControl(kEndId, m_end);
}

CPhaseSortItem::~CPhaseSortItem()
{
    destroy();
    PhaseSortRange().reset();
}

void CPhaseSortItem::describeModal(plat::ModalRequest& req) const
{
    req.className = "CPhaseSortItem";
    req.templateId = kTemplateId;
    req.caption = kPhaseSortCaption;
}

void CPhaseSortItem::doDataExchange(plat::DataExchange& dx)
{
    // The radio group as an index; the hidden amount button is never checked.
    if (dx.saving()) {
        for (std::size_t i = 0; i < kSortIds.size(); ++i)
            if (isDlgButtonChecked(kSortIds[i])) m_nSortType = int(i);
    } else {
        // The ids are not one run of numbers: each button is set on its own.
        for (std::size_t i = 0; i < kSortIds.size(); ++i)
            checkDlgButton(kSortIds[i], int(i) == m_nSortType ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    }
    plat::ddxCheck(dx, kExactId, m_nExactRights);
}

bool CPhaseSortItem::ActivePageStock(StockUserInfo** stock)
{
    *stock = nullptr;
    PageAccess* page = WorkspaceCurrentPage();
    if (!page) return false;
    *stock = page->PagePane()->GetCurrentStock();
    return true;
}

void CPhaseSortItem::OpenFormulaChooser(ExpressRequest& request)
{
    if (CApiCompile* api = BoundApiCompile()) api->OpenExpress(0, &request);
}

bool CPhaseSortItem::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (!PhaseSortRange()) PhaseSortRange() = std::make_unique<StockRangeList>();
    if (plat::Window* amount = item(kSortIds[4])) amount->show(plat::SW_HIDE);
    OnSortType();
    const plat::DateTime first = plat::fromPacked(19780101), last = plat::fromPacked(20380101);
    for (plat::DateTimeCtrl* picker : {&m_start, &m_end}) {
        picker->setRange(&first, &last);
        picker->setFormat("yyyy年MM月dd日");
    }
    const int today = GetDateYYYYMMDD();
    m_start.setTime(plat::fromPacked(m_nStartDate ? m_nStartDate : today));
    m_end.setTime(plat::fromPacked(m_nEndDate ? m_nEndDate : today));
    if (!WorkspaceHasFrame()) return true;
    StockRangeList& range = *PhaseSortRange();
    StockUserInfo* stock = nullptr;
    if (range.Empty() && ActivePageStock(&stock)) {
        if (stock) {
            range.Append({}, stock->key.market);
        } else {
            range.Append({}, kShanghaiA);
            range.Append({}, kShenzhenA);
        }
    }
    m_nExactRights = 1;
    updateData(false);
    NameRangeEntries();
    SetRange(nullptr, false);
    return true;
}

void CPhaseSortItem::NameRangeEntries()
{
    if (PhaseSortRange()) PhaseSortRange()->NameMarketEntries();
}

void CPhaseSortItem::SetRange(const std::vector<formula::StockArea*>* entries, bool copy)
{
    if (!PhaseSortRange()) PhaseSortRange() = std::make_unique<StockRangeList>();
    StockRangeList& range = *PhaseSortRange();
    if (copy && entries) range.AppendCopies(*entries);
    const std::string names = range.Names();
    if (item(kRangeTextId)) {
        setDlgItemText(kRangeTextId, names.empty() ? kEmptyRangeText : names);
        updateData(true);
    }
}

void CPhaseSortItem::EnableFormulaText()
{
    if (plat::Window* text = item(kFormulaTextId)) text->enable(m_nSortType == kUserSort);
}

void CPhaseSortItem::OnSortType()
{
    m_nPreviousSortType = m_nSortType;
    if (!updateData(true)) return;
    EnableFormulaText();
    if (m_nSortType == kUserSort) ChooseFormula();
}

void CPhaseSortItem::ChooseFormula()
{
    ExpressRequest request;
    request.kind = kChooseIndicatorKind;
    request.data = m_pChosen;
    OpenFormulaChooser(request);
    m_pChosen = static_cast<formula::CExpression*>(request.data);
    if (m_pChosen) {
        m_pFormula = m_pChosen;
        setDlgItemText(kFormulaTextId, m_pFormula->GetName() + "-" + m_pFormula->GetDescription());
    } else {
        m_nSortType = m_nPreviousSortType;
        updateData(false);
        EnableFormulaText();
    }
    setFocus();
}

bool CPhaseSortItem::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        for (int sortId : kSortIds)
            if (id == std::uint32_t(sortId)) {
                OnSortType();
                return true;
            }
        if (id == std::uint32_t(kChooseRangeId)) {
            ShowStockRangeChooser(this);
            return true;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CPhaseSortItem::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        if (!PhaseSortRange()) PhaseSortRange() = std::make_unique<StockRangeList>();
        if (w == kRangeAsk) return reinterpret_cast<plat::LParam>(PhaseSortRange()->View());
        if (w == kRangeChosen) {
            PhaseSortRange()->Clear();
            SetRange(reinterpret_cast<const std::vector<formula::StockArea*>*>(l), true);
        }
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CPhaseSortItem::OnOK()
{
    if (!WorkspaceHasFrame()) return;
    const int start = PickerDay(m_start);
    const int end = PickerDay(m_end);
    if (start > end) {
        plat::messageBox(this, "起始时间设置错误", "提示", plat::MB_ICONWARNING);
        return;
    }
    if (!updateData(true)) return;
    if (!PhaseSortRange()) PhaseSortRange() = std::make_unique<StockRangeList>();
    // A range that shows as empty (no entries, or only markets without a name) ranks nothing:
    // the report would run over no instruments and show every cell empty.
    if (PhaseSortRange()->Names().empty()) {
        plat::messageBox(this, kEmptyRangeText, "提示", plat::MB_ICONWARNING);
        return;
    }
    PhaseSortRequest request;
    request.endDate = end;
    request.beginDate = start;
    request.kind = kSortKinds[std::size_t(m_nSortType)];
    request.exactExRights = m_nExactRights ? 1 : 0;
    request.range = PhaseSortRange()->View();
    request.formula = m_nSortType == kUserSort ? m_pFormula : nullptr;
    // The report opens within the send and puts up its hint box: the choice is made, so the
    // dialog leaves the screen first rather than standing around the box.
    show(plat::SW_HIDE);
    WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), kPhaseSortCode, reinterpret_cast<plat::LParam>(&request));
    PhaseSortRange()->Clear();
    COstBaseDialog::OnOK();
}

void CPhaseSortItem::OnCancel()
{
    PhaseSortRange().reset();
    COstBaseDialog::OnCancel();
}

void RegisterPhaseSortOpener()
{
    RegisterDialogOpener("CPhaseSortItem", [](DialogRequest& request) {
        int start = 0, end = 0;
        std::istringstream(request.arguments) >> start >> end;
        if (start && end) {
            // The interval report: the range of the phase report shown on the active page.
            if (RangeReport* report = GetWorkspacePages().CurrentRangeReport()) {
                PhaseSortRange() = std::make_unique<StockRangeList>();
                PhaseSortRange()->AppendCopies(report->ReportRanges());
            }
        }
        CPhaseSortItem dialog(request.owner, start, end);
        return dialog.DoModal();
    });
}
