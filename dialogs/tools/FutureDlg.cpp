#include "dialogs/tools/FutureDlg.h"

#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/DialogOpeners.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "info/ViewInfo.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/SpinButton.h"
#include "platform/ui/ModalHook.h"
#include "view/ViewUserDefIndex.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kFutureCaption = "未来预测：";
constexpr std::uint16_t kFuturesCategory = 0x4000;
constexpr std::uint16_t kForeignCategory = 0x5000;

plat::DialogTemplate FutureTemplate()
{
    using D = CFutureDlg;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kFutureCaption;
    t.rect = {0, 0, 230, 190};
    t.comboBox(D::kSeriesId, {8, 6, 214, 80}, plat::CBS_DROPDOWNLIST | plat::CBS_SORT);
    t.ltext("日期", plat::IDC_STATIC, {8, 26, 20, 8});
    t.ltext({}, D::kDateId, {30, 26, 100, 8});
    t.pushButton("上一天", D::kBackId, {134, 22, 42, 14});
    t.pushButton("下一天", D::kForwardId, {180, 22, 42, 14});
    const char* labels[] = {"开盘价：", "收盘价：", "最高价：", "最低价：", "成交量：", "成交额："};
    const char* units[] = {"元", "元", "元", "元", "手", "万元"};
    for (int i = 0; i < D::kFieldCount; ++i) {
        const int y = 42 + i * 18;
        t.ltext(labels[i], plat::IDC_STATIC, {8, y + 2, 36, 8});
        t.editText(D::kValueIds[std::size_t(i)], {46, y, 70, 13});
        t.ltext(units[i], i == D::kAmount ? D::kUnitLabelId : plat::IDC_STATIC, {118, y + 2, 22, 8});
        t.editText(D::kPercentIds[std::size_t(i)], {142, y, 56, 13});
        t.add(plat::DlgItemKind::Spin, D::kSpinIds[std::size_t(i)], {}, {198, y, 10, 13});
        t.ltext("%", plat::IDC_STATIC, {210, y + 2, 10, 8});
    }
    t.defPushButton("确定", plat::IDOK, {20, 156, 56, 14});
    t.pushButton("应用", D::kApplyId, {86, 156, 56, 14});
    t.pushButton("取消", plat::IDCANCEL, {152, 156, 56, 14});
    return t;
}

std::string Fixed(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::max(decimals, 0), v);
    return text;
}

std::int32_t RoundToInt32(double v)
{
    v = std::floor(v + 0.5);
    if (!(v == v)) return 0;
    return std::int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

double ReadNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The factor of the amount's unit label.
double UnitFactor(const std::string& label)
{
    if (label == "千亿") return 100000000.0;
    if (label == "亿") return 100000.0;
    if (label == "万") return 10.0;
    return 1.0;
}

// Today (market time) in the date form of a period kind.
std::uint32_t TodayOfKind(int kind)
{
    const plat::DateTime now = plat::marketTime(plat::nowUtc());
    if (kind >= 1 && kind <= 5) return PackMinuteDateParts(now.year, now.month, now.day, now.hour, now.minute);
    if (kind >= kPeriodDay && kind <= kPeriodMultiple) return std::uint32_t(plat::packDate(now));
    return 0;
}

bool IsPriceField(int field) { return field <= CFutureDlg::kLow; }

} // namespace

std::uint32_t NextBarDateOfKind(int periodKind, std::uint32_t date) { return NextBarDate(date, periodKind); }

std::string FutureDateText(int periodKind, std::uint32_t date)
{
    char text[64] = {};
    if (periodKind >= 1 && periodKind <= 5) {
        const int day = MinuteDateToDayDate(date);
        std::snprintf(text, sizeof text, "%d/%d/%d %u:%u", day / 10000, day / 100 % 100, day % 100,
                      unsigned(date / 100 % 100), unsigned(date % 100));
    } else if (periodKind >= kPeriodDay && periodKind <= kPeriodMultiple) {
        std::snprintf(text, sizeof text, "%d年%d月%d日", int(date / 10000), int(date / 100 % 100), int(date % 100));
    }
    return text;
}

double ReadScaledNumber(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    const std::string rest = end ? std::string(end) : std::string();
    if (rest.rfind("亿", 0) == 0) return v * 100000000.0;
    if (rest.rfind("万", 0) == 0) return v * 10000.0;
    return v;
}

std::string VolumeText(double volume)
{
    if (std::fabs(volume) >= 100000000.0) return Fixed(volume / 100000000.0, 2) + "亿";
    if (std::fabs(volume) >= 100000.0) return Fixed(volume / 10000.0, 2) + "万";
    return Fixed(volume, 0);
}

std::string PercentText(double value, double base, int decimals)
{
    if (base == 0 || value == base) return "0.00";
    const double pct = (value - base) * 100.0 / base;
    return (pct > 0 ? "+" : "") + Fixed(pct, decimals);
}

CFutureDlg::CFutureDlg(PageAccess* page, plat::Window* parent)
    : COstBaseDialog(FutureTemplate(), parent), m_pPage(page)
{
    bindControl(kSeriesId, m_series);
}

CFutureDlg::~CFutureDlg() { destroy(); }

void CFutureDlg::describeModal(plat::ModalRequest& req) const
{
    req.className = "CFutureDlg";
    req.templateId = kTemplateId;
    req.caption = kFutureCaption;
}

void CFutureDlg::CollectSeries(std::vector<std::pair<std::string, AnalisysObjData*>>& out)
{
    PaneHost* view = m_pPage ? m_pPage->GetDrawingView() : nullptr;
    std::vector<CKtDrawObj*>* objects = view ? view->GetDrawObjectList() : nullptr;
    if (!objects) return;
    for (CKtDrawObj* object : *objects) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(object);
        AnalisysObjData* data = figure ? figure->GetKLineData() : nullptr;
        if (!data || !data->GetFigure()) continue;
        const StockUserInfo* stock = FindStockByCodeInfo(&data->GetCode(), true);
        if (!stock) continue;
        out.emplace_back(stock->GetName() + "/" + GetStockPinyinText(stock) + " : " + GetStockCodeText(stock), data);
    }
}

int CFutureDlg::PeriodKindOf(const AnalisysObjData* data)
{
    const CCutTechAnalysis* page = data ? data->GetPage() : nullptr;
    return page ? page->Period().code : 0;
}

void CFutureDlg::AfterWrite(AnalisysObjData* data)
{
    if (CCutTechAnalysis* page = data ? data->GetPage() : nullptr) page->RecalcIndicators();
    if (m_pPage) m_pPage->PageWindow()->invalidate(true);
}

bool CFutureDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    std::vector<std::pair<std::string, AnalisysObjData*>> series;
    CollectSeries(series);
    for (const auto& [text, data] : series) {
        // Two figures of one instrument are listed once.
        if (m_series.findString(-1, text) >= 0) continue;
        const int row = m_series.addString(text);
        if (row >= 0) m_series.setItemData(row, reinterpret_cast<std::uintptr_t>(data));
    }
    m_series.setCurSel(0);
    OnSelectSeries();
    return true;
}

int CFutureDlg::Divisor() const
{
    const int unit = m_pData ? GetBourseUnitOfCode(&m_pData->GetCode()) : 1;
    return unit > 0 ? unit : 1;
}

int CFutureDlg::Decimals() const { return m_pData ? GetBourseDecimalsOfCode(&m_pData->GetCode()) : 2; }

bool CFutureDlg::AmountAsInteger() const
{
    const std::uint16_t category = m_pData ? std::uint16_t(m_pData->GetCode().market & 0xF000) : 0;
    return category == kFuturesCategory || category == kForeignCategory;
}

std::int64_t CFutureDlg::BaseOf(int field) const
{
    if (field == kVolume) return std::int64_t(m_baseBar.volume);
    if (field == kAmount) return m_baseBar.amount;
    return m_baseBar.close;
}

int CFutureDlg::FindBarIndex(const AnalisysObjData* data, std::uint32_t date)
{
    if (!data || data->GetCount() == 0) return -1;
    int best = 0;
    std::uint32_t bestGap = 0xFFFFFFFF;
    for (int i = 0; i < data->GetCount(); ++i) {
        const std::uint32_t d = data->GetBar(i)->date;
        const std::uint32_t gap = d > date ? d - date : date - d;
        if (gap < bestGap) {
            best = i;
            bestGap = gap;
        }
        if (gap == 0) break;
    }
    return best;
}

void CFutureDlg::OnSelectSeries()
{
    m_bModified = false;
    const int row = m_series.getCurSel();
    m_pData = row >= 0 ? reinterpret_cast<AnalisysObjData*>(m_series.getItemData(row)) : nullptr;
    if (!m_pData) return;
    const int n = m_pData->GetCount();
    if (n > 0) {
        m_editBar = *m_pData->GetBar(n - 1);
        m_nCurrentDate = m_editBar.date;
        m_baseBar = n >= 2 ? *m_pData->GetBar(n - 2) : m_editBar;
    } else {
        m_nCurrentDate = TodayOfKind(PeriodKindOf(m_pData));
        m_editBar = StockDay{};
        m_baseBar = StockDay{};
        m_editBar.date = m_nCurrentDate;
        WriteBar(m_editBar);
    }
    ShowBar();
    m_bModified = false;
}

void CFutureDlg::OnStepBack()
{
    if (!m_pData) return;
    int a = FindBarIndex(m_pData, m_nCurrentDate);
    if (a >= 2) {
        a -= 1;
    } else {
        if (plat::Window* back = item(kBackId)) back->enable(false);
        a = 0;
    }
    m_editBar = m_baseBar;
    if (a > 0) m_baseBar = *m_pData->GetBar(a - 1);
    m_nCurrentDate = m_editBar.date;
    ShowBar();
}

void CFutureDlg::OnStepForward()
{
    if (!m_pData) return;
    const int a = FindBarIndex(m_pData, m_nCurrentDate);
    if (a >= 0)
        if (plat::Window* back = item(kBackId)) back->enable(true);
    if (a >= 0 && a + 1 < m_pData->GetCount()) {
        // Inside the series: the next bar is shown, nothing is made.
        m_baseBar = *m_pData->GetBar(a);
        m_editBar = *m_pData->GetBar(a + 1);
        m_nCurrentDate = m_editBar.date;
        ShowBar();
        return;
    }
    m_baseBar = m_editBar;
    m_editBar = MakeNextBar();
    m_nCurrentDate = m_editBar.date;
    ExchangeBar(false);
    WriteBar(m_editBar);
}

StockDay CFutureDlg::MakeNextBar()
{
    StockDay next = m_baseBar;
    next.open = next.high = next.low = m_baseBar.close;
    next.date = NextBarDateOfKind(PeriodKindOf(m_pData), m_baseBar.date);
    // The marks stay with the bar they belong to.
    next.marks = nullptr;
    return next;
}

void CFutureDlg::ExchangeBar(bool reading)
{
    if (reading)
        ReadBar();
    else
        ShowBar();
}

void CFutureDlg::WriteBar(const StockDay& bar)
{
    if (!m_pData) return;
    m_pData->PutBar(bar);
    AfterWrite(m_pData);
}

void CFutureDlg::SetField(int id, const std::string& text) { setDlgItemText(id, text); }

void CFutureDlg::ShowBar()
{
    // The fields show the bar itself; no field mirrors another meanwhile.
    m_bShowing = true;
    const int D = Divisor(), d = Decimals();
    setDlgItemText(kDateId, FutureDateText(PeriodKindOf(m_pData), m_editBar.date));
    const std::int32_t prices[] = {m_editBar.open, m_editBar.close, m_editBar.high, m_editBar.low};
    for (int f = kOpen; f <= kLow; ++f) {
        SetField(kValueIds[std::size_t(f)], Fixed(double(prices[f]) / D, d));
        SetField(kPercentIds[std::size_t(f)], PercentText(prices[f], m_baseBar.close, d));
    }
    SetField(kValueIds[kVolume], VolumeText(double(m_editBar.volume)));
    SetField(kPercentIds[kVolume], PercentText(double(m_editBar.volume), double(m_baseBar.volume), d));
    const double amount = m_editBar.amount;
    if (AmountAsInteger()) {
        SetField(kValueIds[kAmount], Fixed(amount, 0));
    } else if (amount >= 100000000.0) {
        SetField(kValueIds[kAmount], Fixed(amount / 100000000.0, d));
        setDlgItemText(kUnitLabelId, "千亿");
    } else if (amount >= 100000.0) {
        SetField(kValueIds[kAmount], Fixed(amount / 100000.0, d));
        setDlgItemText(kUnitLabelId, "亿");
    } else if (amount < 10.0) {
        SetField(kValueIds[kAmount], Fixed(amount, 0));
        setDlgItemText(kUnitLabelId, "千");
    } else {
        SetField(kValueIds[kAmount], Fixed(std::trunc(amount / 10.0), 0));
        setDlgItemText(kUnitLabelId, "万");
    }
    SetField(kPercentIds[kAmount], PercentText(amount, double(m_baseBar.amount), d));
    m_bShowing = false;
}

void CFutureDlg::ReadBar()
{
    const double D = Divisor();
    const auto price = [&](int f) { return RoundToInt32(ReadNumber(getDlgItemText(kValueIds[std::size_t(f)])) * D); };
    m_editBar.open = price(kOpen);
    m_editBar.close = price(kClose);
    m_editBar.high = price(kHigh);
    m_editBar.low = price(kLow);
    const double volume = std::floor(ReadScaledNumber(getDlgItemText(kValueIds[kVolume])) + 0.5);
    m_editBar.volume = std::uint32_t(std::clamp(volume, 0.0, 4294967295.0));
    double amount = ReadNumber(getDlgItemText(kValueIds[kAmount]));
    if (!AmountAsInteger()) amount *= UnitFactor(getDlgItemText(kUnitLabelId));
    m_editBar.amount = RoundToInt32(amount);
}

void CFutureDlg::Apply()
{
    if (!m_bModified) return;
    ExchangeBar(true);
    WriteBar(m_editBar);
    m_bModified = false;
}

void CFutureDlg::OnOK()
{
    Apply();
    COstBaseDialog::OnOK();
}

void CFutureDlg::OnFieldChanged(int id)
{
    m_bModified = true;
    if (m_bShowing || m_nMirrorSource != -1) return;
    int field = -1;
    bool isPercent = false;
    for (int f = 0; f < kFieldCount; ++f) {
        if (kValueIds[std::size_t(f)] == id) field = f;
        if (kPercentIds[std::size_t(f)] == id) field = f, isPercent = true;
    }
    if (field < 0) return;
    m_nMirrorSource = id;
    const int D = Divisor(), d = Decimals();
    const double base = double(BaseOf(field));
    const std::string text = getDlgItemText(id);
    std::string partner;
    if (!isPercent) {
        double value = ReadNumber(text);
        if (IsPriceField(field)) value *= D;
        if (field == kVolume) value = ReadScaledNumber(text);
        if (field == kAmount && !AmountAsInteger()) value *= UnitFactor(getDlgItemText(kUnitLabelId));
        partner = PercentText(value, base, d);
    } else {
        const double pct = ReadNumber(text);
        // Over a base of 0 a percentage gives 0.
        const double value = base == 0 ? 0.0 : std::floor((pct / 100.0 + 1.0) * base + 0.5);
        if (IsPriceField(field))
            partner = Fixed(value / D, d);
        else if (field == kVolume)
            partner = VolumeText(value);
        else if (AmountAsInteger())
            partner = Fixed(value, 0);
        else
            partner = Fixed(value / UnitFactor(getDlgItemText(kUnitLabelId)), d);
    }
    SetField(isPercent ? kValueIds[std::size_t(field)] : kPercentIds[std::size_t(field)], partner);
    m_nMirrorSource = -1;
}

void CFutureDlg::StepPercent(int field, bool up)
{
    const int id = kPercentIds[std::size_t(field)];
    const std::string text = getDlgItemText(id);
    const std::size_t dot = text.find('.');
    const int decimals = dot == std::string::npos ? int(text.size()) : int(text.size() - dot - 1);
    const double v = ReadNumber(text) + (up ? 0.1 : -0.1);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", std::clamp(decimals, 0, 10));
    char out[64];
    std::snprintf(out, sizeof out, format, v);
    setDlgItemText(id, out);
    m_bModified = true;
}

bool CFutureDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kSeriesId) && code == plat::CBN_SELCHANGE) {
        OnSelectSeries();
        return true;
    }
    if (code == plat::EN_CHANGE) {
        OnFieldChanged(int(id));
        return true;
    }
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kBackId: OnStepBack(); return true;
        case kForwardId: OnStepForward(); return true;
        case kApplyId: Apply(); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CFutureDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->code == plat::UDN_DELTAPOS) {
        for (int f = 0; f < kFieldCount; ++f)
            if (header->idFrom == std::uintptr_t(kSpinIds[std::size_t(f)])) {
                const auto* nm = reinterpret_cast<const plat::NmUpDown*>(header);
                StepPercent(f, nm->iDelta > 0);
                if (result) *result = 0;
                return true;
            }
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void RegisterFutureOpener()
{
    RegisterDialogOpener("CFutureDlg", [](DialogRequest& request) {
        auto* page = request.PageAs<PageAccess>();
        if (!page || dynamic_cast<CViewInfo*>(page) || dynamic_cast<CViewUserDefIndex*>(page)) return int(plat::IDCANCEL);
        CFutureDlg dialog(page, nullptr);
        return dialog.DoModal();
    });
}
