#include "formula/screening/DlgSetStockAndTime.h"

#include "formula/manager/LibraryState.h"
#include "formula/screening/ConditionChoice.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>

namespace formula {

namespace {

constexpr const char* kPickerFormat = "yyyy年MM月dd日 dddd";
constexpr const char* kBadStartText = "起始时间设置错误。";
// "Compile Data" codes of the range conversation.
constexpr plat::WParam kRangeTaken = 1;
constexpr plat::WParam kRangePicker = 2;
constexpr plat::WParam kRangeAsked = 3;
constexpr int64_t kSecondsPerDay = 86400;

plat::DialogTemplate SetStockAndTimeTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgSetStockAndTimeId;
    t.caption = "设置";
    t.rect = {0, 0, 262, 170};
    t.groupBox("时间范围：", plat::IDC_STATIC, {7, 7, 248, 52});
    t.checkBox("使用历史时段选股。", kIdRangeHistory, {14, 19, 120, 10});
    t.add(plat::DlgItemKind::DateTime, kIdRangeStart, {}, {14, 36, 110, 14}, plat::DTS_LONGDATEFORMAT);
    t.ltext("-", plat::IDC_STATIC, {128, 38, 6, 10});
    t.add(plat::DlgItemKind::DateTime, kIdRangeEnd, {}, {138, 36, 110, 14}, plat::DTS_LONGDATEFORMAT);
    t.groupBox("股票范围：", plat::IDC_STATIC, {7, 64, 248, 48});
    t.pushButton("改变范围&G", kIdRangeChange, {14, 76, 50, 14});
    t.ltext("", kIdRangeNames, {70, 78, 180, 30});
    t.checkBox("精确除权", kIdRangeExactExRights, {14, 118, 100, 10});
    t.checkBox("选股结果在K线上标记。", kIdRangeMarkOnChart, {14, 132, 140, 10});
    t.pushButton("确认&Q", plat::IDCANCEL, {205, 149, 50, 14});
    return t;
}

// The day of a stored yyyymmdd, or nothing for 0 or a date no picker can show.
bool DayOf(int32_t date, plat::DateTime& out)
{
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (date <= 0 || year < 1900 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    out = plat::DateTime{};
    out.year = year;
    out.month = month;
    out.day = day;
    return true;
}

int32_t DateNumber(const plat::DateTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

} // namespace

CDlgSetStockAndTime::CDlgSetStockAndTime(plat::Window* parent, std::vector<StockArea*>* areas,
                                         SelStockRequest* request)
    : COstBaseDialog(SetStockAndTimeTemplate(), parent), m_pAreas(areas), m_pRequest(request)
{
}

bool CDlgSetStockAndTime::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    auto* start = itemAs<plat::DateTimeCtrl>(kIdRangeStart);
    auto* end = itemAs<plat::DateTimeCtrl>(kIdRangeEnd);
    for (plat::DateTimeCtrl* picker : {start, end})
        if (picker)
            picker->setFormat(kPickerFormat);
    plat::DateTime first{}, last{};
    first.year = 1978;
    last.year = 2038;
    if (end)
        end->setRange(&first, &last);
    if (start)
        start->enable(false);
    if (m_pRequest) {
        plat::DateTime day;
        if (end && DayOf(m_pRequest->endDate, day))
            end->setTime(day);
        const int32_t from = m_pRequest->startDate ? m_pRequest->startDate : m_pRequest->endDate;
        if (start && DayOf(from, day))
            start->setTime(day);
        const bool history = (m_pRequest->options & kSelHistoryPeriod) != 0;
        checkDlgButton(kIdRangeHistory, history ? 1 : 0);
        EnableDates(history);
        checkDlgButton(kIdRangeMarkOnChart, (m_pRequest->options & kSelMarkOnChart) ? 1 : 0);
        // The box shows the bit the run carries.
        checkDlgButton(kIdRangeExactExRights, (m_pRequest->options & kSelExactExRights) ? 1 : 0);
    }
    ShowRangeNames();
    return true;
}

void CDlgSetStockAndTime::EnableDates(bool on)
{
    for (int id : {kIdRangeStart, kIdRangeEnd})
        if (plat::Window* picker = item(id))
            picker->enable(on);
}

void CDlgSetStockAndTime::SetFlag(uint16_t bit, bool on)
{
    if (!m_pRequest)
        return;
    if (on)
        m_pRequest->options |= bit;
    else
        m_pRequest->options &= uint16_t(~bit);
}

void CDlgSetStockAndTime::ShowRangeNames()
{
    setDlgItemText(kIdRangeNames, m_pAreas ? RangeNames(*m_pAreas) : std::string(kDefaultRangeText));
}

void CDlgSetStockAndTime::TakeRange(const std::vector<StockArea*>& given)
{
    if (&given == m_pAreas)
        return; // our own list handed back: nothing to copy
    for (StockArea* area : *m_pAreas)
        delete area;
    m_pAreas->clear();
    for (const StockArea* area : given)
        if (area)
            m_pAreas->push_back(new StockArea(*area));
    ShowRangeNames();
}

void CDlgSetStockAndTime::WriteSettings()
{
    std::string time;
    if (m_pRequest)
        time = std::to_string(m_pRequest->startDate) + ";" + std::to_string(m_pRequest->endDate);
    std::string ranges;
    if (m_pAreas)
        for (const StockArea* area : *m_pAreas)
            if (area)
                ranges += std::to_string(area->id) + "," + area->name + ";";
    plat::profile::Document profile;
    const std::string path = LibraryProfilePath();
    if (!profile.load(path))
        return;
    profile.writeString(kScreeningSection, kScreeningTimeKey, time);
    profile.writeString(kScreeningSection, kScreeningRangeKey, ranges);
    if (m_pRequest)
        profile.writeString(kScreeningSection, kScreeningOptionKey, std::to_string(m_pRequest->options));
    profile.save();
}

void CDlgSetStockAndTime::onOK()
{
    if (m_pRequest) {
        const auto* start = itemAs<plat::DateTimeCtrl>(kIdRangeStart);
        const auto* end = itemAs<plat::DateTimeCtrl>(kIdRangeEnd);
        if (end)
            m_pRequest->endDate = DateNumber(end->getTime());
        if (!(m_pRequest->options & kSelHistoryPeriod)) {
            m_pRequest->startDate = 0;
        } else if (start && end) {
            const int64_t days = (plat::makeTime(end->getTime(), 0) - plat::makeTime(start->getTime(), 0)) / kSecondsPerDay;
            if (days <= -1) {
                plat::messageBox(this, kBadStartText, std::string(), plat::MB_OK);
                gotoDlgCtrl(item(kIdRangeStart));
                return;
            }
            m_pRequest->startDate = DateNumber(start->getTime());
        }
    }
    WriteSettings();
    EndDialog(plat::IDOK);
}

bool CDlgSetStockAndTime::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    const bool ticked = isDlgButtonChecked(int(id)) != 0;
    switch (id) {
    case kIdRangeHistory:
        SetFlag(kSelHistoryPeriod, ticked);
        EnableDates(ticked);
        return true;
    case kIdRangeExactExRights:
        SetFlag(kSelExactExRights, ticked);
        return true;
    case kIdRangeMarkOnChart:
        SetFlag(kSelMarkOnChart, ticked);
        return true;
    case kIdRangeChange:
        SendCompileDataToMain(kRangePicker, reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(this)));
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgSetStockAndTime::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kMsgCompileData))
        return COstBaseDialog::onMessage(msg, w, l);
    if (!m_pAreas)
        return 0;
    if (w == kRangeTaken) {
        if (const auto* given = reinterpret_cast<const std::vector<StockArea*>*>(l))
            TakeRange(*given);
        return 0;
    }
    if (w == kRangeAsked)
        return reinterpret_cast<plat::LParam>(m_pAreas);
    return 0;
}

} // namespace formula
