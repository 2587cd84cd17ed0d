#include "dialogs/tools/DlgSelDatetime.h"

#include "host/Messages.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/Time.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"
#include "quote/reports/GridReportAnalysisBase.h"

namespace {

constexpr const char* kSelDatetimeCaption = "设置更改";

plat::DialogTemplate SelDatetimeTemplate()
{
    using D = CDlgSelDatetime;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kSelDatetimeCaption;
    t.rect = {0, 0, 220, 120};
    t.ltext("从", D::kFromLabelId, {8, 10, 12, 8});
    t.add(plat::DlgItemKind::DateTime, D::kStartId, {}, {22, 8, 80, 14});
    t.ltext("到", D::kToLabelId, {110, 10, 12, 8});
    t.add(plat::DlgItemKind::DateTime, D::kEndId, {}, {124, 8, 80, 14});
    t.ltext("目前空，请选择", D::kRangeTextId, {8, 30, 150, 20});
    t.pushButton("选择", D::kChooseId, {164, 30, 44, 14});
    t.checkBox("精确除权", D::kExactId, {8, 56, 80, 10});
    t.checkBox("历史时段中，所有符合条件的全部选出。", D::kAllQualifyId, {8, 70, 200, 10});
    t.checkBox("当组合选股或排序时，条件必须同时成立。", D::kTogetherId, {8, 84, 200, 10});
    t.defPushButton("确定", plat::IDOK, {50, 100, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {120, 100, 50, 14});
    return t;
}

} // namespace

int PickerDay(const plat::DateTimeCtrl& picker) { return plat::packDate(picker.getTime()); }

CDlgSelDatetime::CDlgSelDatetime(plat::Window* parent, ReportPeriodSettings* settings, StockRangeList* range)
    : COstBaseDialog(SelDatetimeTemplate(), parent), m_pSettings(settings), m_pRange(range)
{
    bindControl(kEndId, m_end);
    bindControl(kStartId, m_start);
    if (range) m_working.AppendCopies(range->Entries());
}

CDlgSelDatetime::~CDlgSelDatetime() { destroy(); }

void CDlgSelDatetime::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgSelDatetime";
    req.templateId = kTemplateId;
    req.caption = kSelDatetimeCaption;
}

void CDlgSelDatetime::doDataExchange(plat::DataExchange& dx) { plat::ddxCheck(dx, kExactId, m_nExactRights); }

bool CDlgSelDatetime::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    for (int id : {kAllQualifyId, kTogetherId})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    const plat::DateTime first = plat::fromPacked(19780101), last = plat::fromPacked(20380101);
    m_end.setRange(&first, &last);
    m_start.setRange(&first, &last);
    if (m_pSettings->endDate != 0) m_end.setTime(plat::fromPacked(m_pSettings->endDate));
    if (!SingleDate()) {
        m_start.setTime(plat::fromPacked(m_pSettings->startDate));
    } else {
        for (int id : {kToLabelId, kFromLabelId, kStartId})
            if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
        // The end picker takes the place of "从", 3 pixels higher.
        if (plat::Window* from = item(kFromLabelId)) {
            const plat::Rect at = from->rectInParent();
            const plat::Rect end = m_end.rectInParent();
            m_end.moveWindow(at.left, at.top - 3, end.width(), end.height());
        }
    }
    setDlgItemText(kRangeTextId, m_working.Names());
    m_nExactRights = 1;
    updateData(false);
    return true;
}

void CDlgSelDatetime::OnOK()
{
    bool changed = false;
    const int end = PickerDay(m_end);
    const int start = PickerDay(m_start);
    if (!SingleDate() && start >= end) {
        plat::messageBox(this, "起始时间设置错误。", "提示", plat::MB_ICONWARNING);
        return;
    }
    if (m_pSettings->endDate != end) changed = true;
    m_pSettings->endDate = end;
    if (!SingleDate()) {
        if (m_pSettings->startDate != start) changed = true;
        m_pSettings->startDate = start;
    }
    if (!updateData(true)) return;
    const std::int32_t flags = m_nExactRights ? (m_pSettings->flags | kExactFlag) : (m_pSettings->flags & ~kExactFlag);
    if (flags != m_pSettings->flags) changed = true;
    m_pSettings->flags = flags;
    if (m_pRange) {
        const auto& mine = m_working.Entries();
        bool differs = mine.size() != m_pRange->Size();
        for (const formula::StockArea* e : m_pRange->Entries()) {
            bool found = false;
            for (const formula::StockArea* w : mine) found = found || w->name == e->name;
            differs = differs || !found;
        }
        changed = changed || differs;
        m_pRange->Clear();
        m_pRange->AppendCopies(mine);
        m_working.Clear();
    }
    EndDialog(changed ? plat::IDOK : plat::IDCANCEL);
}

bool CDlgSelDatetime::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kChooseId) && code == plat::BN_CLICKED) {
        ShowStockRangeChooser(this);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgSelDatetime::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        if (!m_pRange) return 0;
        if (w == 3) return reinterpret_cast<plat::LParam>(m_working.View());
        if (w == 1) {
            m_working.Clear();
            if (const auto* given = reinterpret_cast<const std::vector<formula::StockArea*>*>(l))
                m_working.AppendCopies(*given);
            setDlgItemText(kRangeTextId, m_working.Names());
        }
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void RegisterSelDatetimeOpener()
{
    RegisterDialogOpener("CDlgSelDatetime", [](DialogRequest& request) {
        auto* report = dynamic_cast<CGridReportAnalysisBase*>(request.owner);
        if (!report) return int(plat::IDCANCEL);
        formula::SelStockRequest& r = report->GetRequest();
        ReportPeriodSettings settings{report->keptOptions, r.endDate, r.startDate};
        StockRangeList range;
        range.AppendCopies(*report->GetRange());
        CDlgSelDatetime dialog(nullptr, &settings, &range);
        const int result = dialog.DoModal();
        if (result != plat::IDOK) return result;
        report->keptOptions = std::uint16_t(settings.flags);
        r.endDate = settings.endDate;
        r.startDate = settings.startDate;
        report->ClearRange();
        for (const formula::StockArea* e : range.Entries()) report->AppendRange(e->name, e->id);
        return result;
    });
}
