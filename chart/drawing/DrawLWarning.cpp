#include "chart/drawing/DrawLWarning.h"

#include "host/Messages.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/KtLinear.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/trading/DlgHQAlarmList.h"
#include "common/PriceAlertList.h"
#include "host/RequestChannel.h"
#include "host/TopWindows.h"
#include "platform/base/Archive.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kWarningColor = "固定文本";
constexpr std::uint32_t kWarningDefaultColor = 0x00E5E5E5;
constexpr const char* kWarningFont = "纵向坐标";
constexpr const char* kWarningSection = "WarningLine";
constexpr const char* kWarningLabel = "预警";
constexpr const char* kWarningFailed = "预警股票加入异常";
constexpr int kWarningLabelHeight = 20;
constexpr int kWarningLabelRise = 15;
constexpr int kWarningPriceKind = 145;
constexpr int kWarningDigitsKind = 146;
constexpr int kWarningDecimalsKind = 147;
constexpr int kWarningFigureKind = 1;
constexpr int kWarningNoDigits = -1;
constexpr int kWarningDefaultDigits = 3;

std::uint32_t WarningColor()
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(kWarningColor) : nullptr;
    return entry ? entry->crColor : kWarningDefaultColor;
}

unsigned long long WarningDefaultWindow() { return GetAlarmListWindow(); }

bool WarningWindowExists(unsigned long long window)
{
    return window != 0 && plat::isWindow(plat::WindowId(window));
}

// The decimal digits of a price unit (1000 has 3).
int WarningUnitDigits(int unit)
{
    int digits = 0;
    for (; unit >= 10; unit /= 10)
        ++digits;
    return digits;
}

} // namespace

CDrawLWarning::CDrawLWarning(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRect(rect, owner)
{
    // The wall clock in milliseconds.
    m_nAlertId = std::uint64_t(plat::nowUtc()) * 1000u + plat::tickCount() % 1000u;
    AddStyle(kStyleLeftOpen | kStyleRightOpen);
    m_pen = {2, 1, 0, WarningColor()};
}

CDrawLWarning::AlertWindowHook& CDrawLWarning::AlertWindow()
{
    static AlertWindowHook hook = &WarningDefaultWindow;
    return hook;
}

int CDrawLWarning::GetMarketPriceDecimals(const CodeInfo* code)
{
    if (!RequestHasProvider(nullptr) || !code)
        return kWarningDefaultDigits;
    return WarningUnitDigits(GetPriceUnit(code));
}

void CDrawLWarning::Serialize(plat::Archive& ar)
{
    CDrawLRect::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeU64(m_nAlertId);
        ar.writeI32(m_bRegistered);
        return;
    }
    if (ar.failed())
        return;
    std::uint64_t id = 0;
    std::int32_t registered = 0;
    if (!ar.readU64(id) || !ar.readI32(registered))
        return;
    m_nAlertId = id;
    m_bRegistered = registered != 0 ? 1 : 0;
}

plat::Point* CDrawLWarning::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle, {0, 0});
}

int CDrawLWarning::GetHandleCursor(int handle) const { return handle >= 0 ? plat::IDC_SIZENWSE : plat::IDC_SIZEALL; }

void CDrawLWarning::ConstrainRect(plat::Rect* rect) { ClampToAxis(rect); }

bool CDrawLWarning::MoveHandle(int handle, int x, int y, PaneHost* view) { return MoveWholeOnly(handle, x, y, view); }

bool CDrawLWarning::GetMathLine(CMathBreakLine* out, int) { return HorizontalLine(out); }

void CDrawLWarning::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    CMathBreakLine line;
    if (!GetMathLine(&line, 0) || line.IsEmpty())
        return;
    m_pen.color = WarningColor();
    const plat::Pen old = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    const plat::Rect& s = line.GetSegment();
    dc->moveTo(s.left, s.top);
    dc->lineTo(s.right, s.bottom);
    dc->selectPen(old);
    if (!m_pOwnerFigure)
        return;
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry(kWarningFont) : nullptr;
    plat::Font oldFont;
    const bool selected = font && font->pFont;
    if (selected)
        oldFont = dc->selectFont(*font->pFont);
    const plat::Color oldColor = dc->setTextColor(m_pen.color);
    plat::Rect box{s.left, s.top - kWarningLabelRise, std::max(s.left, s.right), s.top - kWarningLabelRise + kWarningLabelHeight};
    dc->drawText(kWarningLabel, box, plat::DT_RIGHT);
    dc->setTextColor(oldColor);
    if (selected)
        dc->selectFont(oldFont);
}

void CDrawLWarning::NotifyChanged()
{
    if (!m_pOwnerFigure)
        return;
    RegisterAlert();
    m_pOwnerFigure->SerializeDrawLines(nullptr, true);
}

void CDrawLWarning::RegisterAlert()
{
    auto* kline = dynamic_cast<CDrawTechKLine*>(m_pOwnerFigure);
    const AnalisysObjData* bars = kline ? kline->GetKLineData() : nullptr;
    if (!bars || bars->GetCount() == 0)
        return;
    PaneHost* view = GetView();
    StockUserInfo* stock = view ? view->GetCurrentStock() : nullptr;
    if (!stock)
        return;
    const double price = m_segment.first.y;
    const bool upper = double(bars->Bars().back().close) < price;
    const unsigned long long window = AlertWindow() ? AlertWindow()() : 0;
    if (!WarningWindowExists(window))
        return;
    const double p = price / std::pow(10.0, GetMarketPriceDecimals(&stock->key));
    const double scaled = p * 1000.0;
    // An alert whose price does not fit the list's integers is refused.
    if (!std::isfinite(scaled) || scaled > 2147483647.0 || scaled < -2147483648.0) {
        plat::messageBox(plat::WindowId(0), kWarningFailed, {}, plat::MB_OK);
        return;
    }
    PriceAlertList& list = PriceAlertList::Instance();
    const plat::MsgId compile = plat::registerMessage(kMsgCompileData);
    HqAlarmStockPriData* record = list.FindByLineId(m_nAlertId);
    if (!record) {
        record = list.Add(HqAlarmStockPriData{});
        record->m_code = stock->key;
        record->m_nVolumeMark = record->m_nSpare = -1;
        record->m_nLineId = m_nAlertId;
        m_bRegistered = 1;
    }
    record->m_nRefPrice = record->m_nRefPriceCopy = std::int32_t(scaled);
    record->m_dUpperPrice = upper ? p : 0.0;
    record->m_dLowerPrice = upper ? 0.0 : p;
    record->m_byStatus = HqAlarmStockPriData::kArmed;
    // A moved or re-priced alert is written too, so that it comes back at its new price.
    plat::sendMessage(plat::WindowId(window), compile, CDlgHQAlarmList::kRefreshRows, 0);
    const std::string path = PriceAlertList::DefaultPath();
    plat::sendMessage(plat::WindowId(window), compile, CDlgHQAlarmList::kWriteFile,
                      plat::LParam(reinterpret_cast<std::intptr_t>(path.c_str())));
    plat::sendMessage(plat::WindowId(window), compile, CDlgHQAlarmList::kRefillSheet, 0);
}

int CDrawLWarning::GetPriceDigits(int* unitDigits, std::int16_t* displayDecimals) const
{
    PaneHost* view = GetView();
    StockUserInfo* stock = view ? view->GetCurrentStock() : nullptr;
    if (!m_pOwnerFigure || !stock)
        return kWarningNoDigits;
    int digits = kWarningDefaultDigits;
    std::int16_t decimals = kWarningDefaultDigits;
    if (RequestHasProvider(nullptr)) {
        digits = WarningUnitDigits(GetPriceUnit(&stock->key));
        decimals = std::int16_t(GetPriceDecimals(&stock->key));
    }
    if (unitDigits)
        *unitDigits = digits;
    if (displayDecimals)
        *displayDecimals = decimals;
    return digits;
}

void CDrawLWarning::ApplyProperty(int, int)
{
    PaneHost* view = GetView();
    if (!m_pOwnerFigure || !view)
        return;
    int digits = 0;
    std::int16_t decimals = 0;
    if (GetPriceDigits(&digits, &decimals) == kWarningNoDigits)
        return;
    m_bApplied = 1;
    std::string name = kWarningSection;
    double price = m_segment.first.y;
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kWarningFigureKind, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kWarningPriceKind, &price, int(sizeof price)},
        {kWarningDigitsKind, &digits, int(sizeof digits)},
        {kWarningDecimalsKind, &decimals, int(sizeof decimals)},
    };
    const std::intptr_t result = EditInView(records);
    m_bApplied = 0;
    if (result == 1) {
        // The whole line moves to the edited price.
        m_segment.first.y = price;
        m_segment.second.y = price;
        m_previewSegment = m_segment;
        plat::Rect r;
        if (MapToPixels(&r)) {
            m_rect = r;
            m_rcPreview = r;
        }
        NotifyChanged();
    }
    view->InvalidateObject(m_pOwnerFigure);
}

bool CDrawLWarning::IsAlertFinished() const { return HasOpenAlertEntry(*this, PriceAlertList::Instance()); }

bool HasOpenAlertEntry(const CDrawLine& line, const PriceAlertList& list)
{
    // Before the alert list has read its file nothing is known to be finished.
    if (!list.IsLoaded())
        return false;
    if (list.IsEmpty())
        return true;
    for (const auto& record : list.Records())
        if (record->m_nLineId == line.m_nAlertId && record->m_byStatus == HqAlarmStockPriData::kFired)
            return true;
    return false;
}
