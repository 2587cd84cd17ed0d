#include "dialogs/tools/DlgGoToScheduleTime.h"

#include "chart/KLineDates.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <string>

namespace {

constexpr const char* kGoToCaption = "转到指定时间";

plat::DialogTemplate GoToTemplate()
{
    using D = CDlgGoToScheduleTime;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kGoToCaption;
    t.rect = {0, 0, 180, 70};
    t.add(plat::DlgItemKind::DateTime, D::kDateId, {}, {10, 8, 160, 14});
    t.add(plat::DlgItemKind::DateTime, D::kTimeId, {}, {10, 26, 160, 14}, plat::DTS_TIMEFORMAT | plat::DTS_UPDOWN);
    t.defPushButton("确定", plat::IDOK, {30, 48, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {100, 48, 50, 14});
    return t;
}

plat::DateTime NowInMarketTime() { return plat::marketTime(plat::nowUtc()); }

} // namespace

std::uint32_t MinuteFormOf(const plat::DateTime& t)
{
    return PackMinuteDateParts(t.year, t.month, t.day, t.hour, t.minute);
}

CDlgGoToScheduleTime::CDlgGoToScheduleTime(plat::Window* parent) : COstBaseDialog(GoToTemplate(), parent)
{
    bindControl(kDateId, m_date);
    bindControl(kTimeId, m_time);
}

CDlgGoToScheduleTime::~CDlgGoToScheduleTime() { destroy(); }

void CDlgGoToScheduleTime::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgGoToScheduleTime";
    req.templateId = kTemplateId;
    req.caption = kGoToCaption;
}

bool CDlgGoToScheduleTime::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    const plat::DateTime now = NowInMarketTime();
    plat::DateTime first;
    first.year = 1991;
    m_date.setFormat("yyyy-MM-dd  dddd");
    m_date.setRange(&first, &now);
    m_time.setFormat("\t\tHH : mm ");
    m_date.setTime(now);
    m_time.setTime(now);
    m_nSelectedTime = MinuteFormOf(now);
    return true;
}

void CDlgGoToScheduleTime::TakePickedMoment()
{
    const plat::DateTime day = m_date.getTime();
    const plat::DateTime clock = m_time.getTime();
    plat::DateTime picked = day;
    picked.hour = clock.hour;
    picked.minute = clock.minute;
    picked.second = 0;
    // A moment that is not before now becomes now.
    const std::int64_t nowSeconds = plat::nowUtc();
    m_nSelectedTime = plat::marketMakeTime(picked) < nowSeconds ? MinuteFormOf(picked)
                                                                : MinuteFormOf(plat::marketTime(nowSeconds));
}

bool CDlgGoToScheduleTime::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->code == plat::DTN_DATETIMECHANGE &&
        (header->idFrom == std::uintptr_t(kDateId) || header->idFrom == std::uintptr_t(kTimeId))) {
        TakePickedMoment();
        if (result) *result = 0;
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void RegisterGoToScheduleTimeOpener()
{
    RegisterDialogOpener("CDlgGoToScheduleTime", [](DialogRequest& request) {
        CDlgGoToScheduleTime dialog(nullptr);
        const int result = dialog.DoModal();
        if (result == plat::IDOK) request.answer = std::to_string(dialog.GetSelectedTime());
        return result;
    });
}
