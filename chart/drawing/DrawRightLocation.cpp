#include "chart/drawing/DrawRightLocation.h"

#include "chart/KLineData.h"
#include "chart/drawing/DrawLRecursiveLine.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/instruments/StockDay.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr plat::DluRect kLocationRect{0, 0, 170, 92};
constexpr plat::DluRect kLocationDateLabel{8, 10, 30, 10};
constexpr plat::DluRect kLocationDateEdit{40, 8, 92, 13};
constexpr plat::DluRect kLocationSpin{132, 8, 10, 13};
constexpr plat::DluRect kLocationPriceLabel{8, 30, 30, 10};
constexpr plat::DluRect kLocationPriceEdit{40, 28, 102, 13};
constexpr plat::DluRect kLocationOpen{8, 50, 34, 14};
constexpr plat::DluRect kLocationHigh{47, 50, 34, 14};
constexpr plat::DluRect kLocationLow{86, 50, 34, 14};
constexpr plat::DluRect kLocationClose{125, 50, 34, 14};
constexpr plat::DluRect kLocationOk{60, 72, 50, 14};
// A click this close (in x or in y) to an end point picks that point.
constexpr int kLocationPickDistance = 3;
constexpr double kMinuteStampUnit = 100000000.0;
constexpr std::uint32_t kMinuteBaseYear = 1990;

plat::DialogTemplate LocationTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDrawRightLocation::kDialogId;
    tpl.caption = "定位点";
    tpl.rect = kLocationRect;
    tpl.ltext("日 期", plat::IDC_STATIC, kLocationDateLabel);
    tpl.editText(CDrawRightLocation::kDateEditId, kLocationDateEdit, plat::ES_READONLY);
    tpl.add(plat::DlgItemKind::Spin, CDrawRightLocation::kSpinId, {}, kLocationSpin);
    tpl.ltext("价 格", plat::IDC_STATIC, kLocationPriceLabel);
    tpl.editText(CDrawRightLocation::kPriceEditId, kLocationPriceEdit);
    tpl.pushButton("开", CDrawRightLocation::kOpenButtonId, kLocationOpen);
    tpl.pushButton("高", CDrawRightLocation::kHighButtonId, kLocationHigh);
    tpl.pushButton("低", CDrawRightLocation::kLowButtonId, kLocationLow);
    tpl.pushButton("收", CDrawRightLocation::kCloseButtonId, kLocationClose);
    tpl.defPushButton("确定", plat::IDOK, kLocationOk);
    return tpl;
}

const AnalisysObjData* BarsOf(CKtMinuteFigure* figure)
{
    auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    return kline ? kline->GetKLineData() : nullptr;
}

double BarPrice(const StockDay& bar, int kind)
{
    switch (kind) {
    case CDrawRightLocation::kOpOpen: return bar.open;
    case CDrawRightLocation::kOpHigh: return bar.high;
    case CDrawRightLocation::kOpLow: return bar.low;
    default: return bar.close;
    }
}

bool IsBarPriceKind(int kind) { return kind >= CDrawRightLocation::kOpOpen && kind <= CDrawRightLocation::kOpClose; }

} // namespace

CDrawRightLocation::CDrawRightLocation(PaneHost* view, CDrawLine* tool, plat::Point click)
    : COstBaseDialog(LocationTemplate(), nullptr), m_ptClick(click), m_pView(view), m_pTool(tool)
{
}

int CDrawRightLocation::Run(PaneHost* view, CDrawLine* tool, int x, int y)
{
    if (!tool)
        return 0;
    CDrawRightLocation dialog(view, tool, plat::Point{x, y});
    dialog.DoModal();
    return 1;
}

std::string CDrawRightLocation::FormatDate(double value)
{
    const std::uint32_t v = std::uint32_t(value);
    char text[48];
    if (v / std::uint32_t(kMinuteStampUnit) != 0)
        std::snprintf(text, sizeof text, "%d-%d-%d %d:%d", int(v / 100000000u + kMinuteBaseYear),
                      int(v / 1000000u % 100u), int(v / 10000u % 100u), int(v / 100u % 100u), int(v % 100u));
    else
        std::snprintf(text, sizeof text, "%d-%d-%d", int(v / 10000u), int(v % 10000u / 100u), int(v % 100u));
    return text;
}

bool CDrawRightLocation::IsShapeTool(bool withTriangle) const
{
    const std::string name = m_pTool ? m_pTool->GetToolName() : std::string();
    return name == "水平线" || name == "矩形" || name == "椭圆" || name == "正方形" ||
           (withTriangle && name == "三角形");
}

bool CDrawRightLocation::IsLevelLine() const { return m_pTool && m_pTool->GetToolName() == "水平线"; }

CDoublePoint& CDrawRightLocation::ChosenPoint()
{
    return m_nPoint == 0 ? m_pTool->m_segment.first : m_pTool->m_segment.second;
}

CDoublePoint& CDrawRightLocation::OtherPoint()
{
    return m_nPoint == 0 ? m_pTool->m_segment.second : m_pTool->m_segment.first;
}

plat::Rect CDrawRightLocation::PixelsOfSegment() const
{
    CKtMinuteFigure* figure = m_pTool->m_pOwnerFigure;
    if (!IsShapeTool(false))
        return figure->DataToRect(m_pTool->m_segment);
    plat::Point a, b;
    std::int32_t beyondFirst = m_pTool->m_nBeyondFirst;
    std::int32_t beyondSecond = m_pTool->m_nBeyondSecond;
    figure->DataToPoint(&a, m_pTool->m_segment.first, &beyondFirst);
    figure->DataToPoint(&b, m_pTool->m_segment.second, &beyondSecond);
    return {a.x, a.y, b.x, b.y};
}

double CDrawRightLocation::PointDate() const
{
    CKtMinuteFigure* figure = m_pTool ? m_pTool->m_pOwnerFigure : nullptr;
    if (!figure)
        return 0;
    const LineSegment& s = m_pTool->m_segment;
    const CDoublePoint& point = m_nPoint == 0 ? s.first : s.second;
    if (m_pTool->m_nSavedPeriod == figure->GetDrawingPeriod())
        return point.x;
    // Placed under another period: the point as the current period maps it.
    if (IsShapeTool(true)) {
        std::int32_t beyond = m_nPoint == 0 ? m_pTool->m_nBeyondFirst : m_pTool->m_nBeyondSecond;
        plat::Point p;
        figure->DataToPoint(&p, point, &beyond);
        CDoublePoint back;
        figure->PointToData(&back, p.x, p.y, &beyond, 0);
        return back.x;
    }
    std::int32_t range[2] = {0, 0};
    const LineSegment back = figure->RectToData(figure->DataToRect(s), range);
    return m_nPoint == 0 ? back.first.x : back.second.x;
}

void CDrawRightLocation::ShowPrice(double y)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%dlf", int(m_nDecimals));
    char text[64];
    plat::formatC(text, sizeof text, format, m_nDivisor != 0 ? y / m_nDivisor : y);
    m_strPrice = text;
    m_strShownPrice = text;
    setDlgItemText(kPriceEditId, text);
}

void CDrawRightLocation::ShowDate(double x)
{
    m_strDate = FormatDate(double(std::uint32_t(x)));
    setDlgItemText(kDateEditId, m_strDate);
}

bool CDrawRightLocation::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    CKtMinuteFigure* figure = m_pTool ? m_pTool->m_pOwnerFigure : nullptr;
    if (!figure)
        return true;
    m_nDecimals = figure->GetDecimals();
    m_nDivisor = figure->GetValueUnit();
    const plat::Rect p = figure->DataToRect(m_pTool->m_segment);
    const int x = m_ptClick.x, y = m_ptClick.y;
    if (IsLevelLine()) {
        const bool onFirst = x >= p.left - kLocationPickDistance && x < p.left + kLocationPickDistance &&
                             y >= p.top - kLocationPickDistance && y < p.top + kLocationPickDistance;
        m_nPoint = onFirst ? 0 : 1;
    } else if (std::abs(x - p.right) <= kLocationPickDistance || std::abs(y - p.bottom) <= kLocationPickDistance) {
        m_nPoint = 1;
    } else if (std::abs(x - p.left) <= kLocationPickDistance || std::abs(y - p.top) <= kLocationPickDistance) {
        m_nPoint = 0;
    }
    ShowDate(PointDate());
    ShowPrice(double(float(ChosenPoint().y)));
    return true;
}

void CDrawRightLocation::UpdatePoint(int operation)
{
    if (!m_pTool)
        return;
    double typed = 0;
    if (operation == kOpOk) {
        const std::string text = getDlgItemText(kPriceEditId);
        if (text == m_strShownPrice)
            return;
        m_strPrice = text;
        typed = plat::atofC(text.c_str()) * m_nDivisor;
    }
    CKtMinuteFigure* figure = m_pTool->m_pOwnerFigure;
    const AnalisysObjData* data = BarsOf(figure);
    if (!figure || !data || data->GetCount() == 0)
        return;
    const std::vector<StockDay>& bars = data->Bars();
    const std::uint32_t date = std::uint32_t(PointDate());
    CDoublePoint& point = ChosenPoint();
    const CDoublePoint& other = OtherPoint();
    const bool level = IsLevelLine();
    bool found = false;
    for (int i = 0; i < int(bars.size()); ++i) {
        if (bars[std::size_t(i)].date != date)
            continue;
        found = true;
        int reached = -1;
        if (IsBarPriceKind(operation)) {
            point.y = BarPrice(bars[std::size_t(i)], operation);
            m_nPriceKind = operation;
        } else if (operation == kOpOk) {
            point.y = typed;
            m_nPriceKind = kPriceTyped;
        } else if (operation == kOpPrevious || operation == kOpNext) {
            const int dir = operation == kOpPrevious ? -1 : 1;
            int j = i + dir;
            // A level line does not step onto its other point's bar: it jumps over it.
            if (level && j >= 0 && j < int(bars.size()) && bars[std::size_t(j)].date == std::uint32_t(other.x))
                j += dir;
            if (j >= 0 && j < int(bars.size())) {
                point.x = bars[std::size_t(j)].date;
                reached = j;
                ShowDate(point.x);
            }
        }
        ShowPrice(point.y);
        if (reached >= 0 && IsBarPriceKind(m_nPriceKind)) {
            point.y = BarPrice(bars[std::size_t(reached)], m_nPriceKind);
            ShowPrice(point.y);
        }
    }
    if (!found && operation == kOpOk) {
        // Only shape tools keep a point off the bars.
        if (!IsShapeTool(false))
            return;
        point.y = typed;
        ShowPrice(point.y);
        m_nPriceKind = kPriceTyped;
    }
    if (level)
        OtherPoint().y = point.y;
    // The pixel round trip may move the points: the exact dates and prices are put back.
    const LineSegment kept = m_pTool->m_segment;
    const plat::Rect rect = PixelsOfSegment();
    if (m_pTool->SetRect(&rect, m_pView)) {
        m_pTool->m_segment.first = kept.first;
        m_pTool->m_segment.second = kept.second;
    }
    m_pTool->NotifyChanged();
    CKtMinuteFigure::InvalidateInView(figure, m_pView);
    const std::string name = m_pTool->GetToolName();
    if (name == "线性回归" || name == "线性回归带" || name == "回归通道")
        if (auto* regression = dynamic_cast<CDrawLRecursiveLine*>(m_pTool))
            regression->RecalcRegression();
}

void CDrawRightLocation::Step(int delta)
{
    if (delta > 0)
        UpdatePoint(kOpPrevious);
    else if (delta < 0)
        UpdatePoint(kOpNext);
}

void CDrawRightLocation::OnOK()
{
    UpdatePoint(kOpOk);
    COstBaseDialog::OnOK();
}

bool CDrawRightLocation::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kOpenButtonId: UpdatePoint(kOpOpen); return true;
        case kHighButtonId: UpdatePoint(kOpHigh); return true;
        case kLowButtonId: UpdatePoint(kOpLow); return true;
        case kCloseButtonId: UpdatePoint(kOpClose); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CDrawRightLocation::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    plat::Window* spin = item(kSpinId);
    if (header && spin && header->code == plat::UDN_DELTAPOS && header->from == spin->id()) {
        Step(reinterpret_cast<plat::NmUpDown*>(header)->iDelta);
        if (result)
            *result = 0;
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}
