// The time-axis figure: painter ownership, rectangles, bar and division positions, the
// conversions between pixels and data points, drawing and the range helpers.
#include "chart/figures/KtMinuteFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/instruments/StockDay.h"
#include "chart/drawing/DrawLWarning.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawToolTable.h"
#include "common/PriceAlertList.h"
#include "chart/painter/KtLinear.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::int32_t kFigNoValue = 0x7FFFFFFF;
constexpr std::int32_t kFigMaxStart = -2147483647 - 1;

std::int32_t FigBarField(const StockDay& bar, int field)
{
    switch (field) {
    case 1:
        return bar.open;
    case 2:
        return bar.high;
    case 3:
        return bar.low;
    case 4:
        return bar.close;
    case 5:
        return std::int32_t(bar.volume);
    case 6:
        return bar.amount;
    default:
        return kFigNoValue;
    }
}

std::int32_t FigReadLe32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

} // namespace

CKtMinuteFigure::CKtMinuteFigure() = default;

CKtMinuteFigure::CKtMinuteFigure(const plat::Rect& rect, const plat::Rect& margin) : CKtDrawObj(rect)
{
    plat::Rect inner{rect.left + margin.left, rect.top + margin.top, rect.right - margin.right,
                     rect.bottom - margin.bottom};
    m_rcFigure = ClampedFigureRect(inner);
    m_pLinear = std::make_unique<CKtLinear>(this);
    AddStyle(kKtStyleNoIntersect);
    m_valueMax = formula::DoubleValue(0.0);
    m_valueMin = formula::DoubleValue(0.0);
    if (ColorProperty* back = GetPublicData()->FindColorEntry("背景")) {
        m_contrast.nId = back->nId;
        m_contrast.crColor = back->crColor ^ 0xFFFFFFu;
        m_contrast.nPenStyle = back->nPenStyle;
        m_contrast.nPenWidth = back->nPenWidth;
        m_contrast.strName = back->strName;
    }
}

CKtMinuteFigure::~CKtMinuteFigure() = default;

plat::Rect CKtMinuteFigure::ClampedFigureRect(const plat::Rect& rect)
{
    plat::Rect out = rect;
    if (out.right < 0)
        out.left = out.right = 0;
    if (out.bottom < 0)
        out.top = out.bottom = 0;
    return out;
}

bool CKtMinuteFigure::SetRect(const plat::Rect* rect, PaneHost* view)
{
    const bool done = CKtDrawObj::SetRect(rect, view);
    if (done && rect) {
        m_rcFigure = ClampedFigureRect(*rect);
        RecalAxisScalePos(0);
    }
    return done;
}

bool CKtMinuteFigure::GetDragRect(plat::Rect* out, int, int)
{
    if (!out)
        return true;
    *out = m_pLinear ? m_pLinear->GetPlotRect() : plat::Rect{};
    if (m_pView) {
        m_pView->LPtoDPRect(out);
        if (plat::Window* window = m_pView->GetViewWnd())
            *out = window->clientToScreen(*out);
    }
    return true;
}

bool CKtMinuteFigure::SetFigureRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!rect || rect->isEmpty()) {
        RecalAxisScalePos(0);
        if (mode == 2 && m_pView)
            m_pView->InvalidateObject(this);
        return true;
    }
    const bool done = CKtDrawObj::SetRect(rect, view);
    if (!done)
        return false;
    m_rcFigure = ClampedFigureRect(*rect);
    return done;
}

int CKtMinuteFigure::SetDataCount(int count)
{
    m_nDataCount = count;
    RecalAxisScalePos(0);
    return 0;
}

int CKtMinuteFigure::SetRowHeight(std::int32_t height)
{
    m_nRowHeight = height;
    RecalAxisScalePos(0);
    return 0;
}

int CKtMinuteFigure::SetAxisRows(int rows, int rowOption)
{
    m_nRows = rows;
    m_nRowOption = rowOption;
    if (rows != 0)
        m_nRowHeight = m_rcFigure.height() / rows;
    RecalAxisScalePos(0);
    return 0;
}

double CKtMinuteFigure::GetBarX(int bar) const
{
    if (bar < 0 || bar >= m_nBarCount || bar >= int(m_barPositions.size()))
        return -1.0;
    return m_barPositions[bar].x;
}

std::int32_t CKtMinuteFigure::GetDivisionX(int division) const
{
    if (division < 0 || division > m_nDivisions || division >= int(m_divisionPositions.size()))
        return -1;
    return std::int32_t(m_divisionPositions[division]);
}

void CKtMinuteFigure::SetBarPositions(std::vector<BarPos> positions)
{
    m_barPositions = std::move(positions);
    m_nBarCount = m_barPositions.empty() ? 0 : int(m_barPositions.size()) - 1;
}

void CKtMinuteFigure::SetDivisionPositions(std::vector<float> positions)
{
    m_divisionPositions = std::move(positions);
    m_nDivisions = m_divisionPositions.empty() ? 0 : int(m_divisionPositions.size()) - 1;
}

void CKtMinuteFigure::SetRowPositions(std::vector<std::int32_t> positions)
{
    m_rowPositions = std::move(positions);
}

double CKtMinuteFigure::ComputedBarStep() const
{
    if (m_barPositions.empty() || m_nDataCount <= 1)
        return 0.0;
    return double(m_rcFigure.width() - 2) / (m_nDataCount - 1);
}

int CKtMinuteFigure::GetBarIndexAt(int x, int y, bool exact) const
{
    if (exact) {
        plat::Rect test = m_rcFigure;
        for (int i = 0; i < m_nDataCount && i < m_nBarCount && i < int(m_barPositions.size()); ++i) {
            test.right = int(m_barPositions[i].x + 1);
            if (test.contains({x, y}))
                return i;
            test.left = int(m_barPositions[i].x);
        }
        return -1;
    }
    const double step = ComputedBarStep();
    if (step <= 0.0)
        return -1;
    const double d = x - m_barPositions[0].x;
    const int index = int(d / step);
    return d < 0 ? index - 1 : index;
}

CDoublePoint* CKtMinuteFigure::PointToData(CDoublePoint* out, int x, int y, std::int32_t* beyond, int)
{
    if (!out)
        return out;
    const int bar = GetBarIndexAt(x, y, false);
    double date = 0.0;
    if (GetBarDateEx(bar, &date, beyond))
        out->x = date;
    const int h = m_pLinear ? m_pLinear->GetPlot().height : 0;
    const int bottom = m_pLinear ? m_pLinear->GetPlot().bottom : 0;
    out->y = h < 1 ? 0.0 : m_valueMin.value + double(bottom - y) * (m_valueMax.value - m_valueMin.value) / h;
    return out;
}

CDoublePoint* CKtMinuteFigure::PointToData2(CDoublePoint* out, int x, int y, int)
{
    if (!out)
        return out;
    const int bar = GetBarIndexAt(x, y, false);
    double date = 0.0;
    if (GetBarDate(bar, &date))
        out->x = date;
    const int h = m_pLinear ? m_pLinear->GetPlot().height : 0;
    const int bottom = m_pLinear ? m_pLinear->GetPlot().bottom : 0;
    out->y = h < 1 ? 0.0 : m_valueMin.value + double(bottom - y) * (m_valueMax.value - m_valueMin.value) / h;
    return out;
}

plat::Point* CKtMinuteFigure::DataToPoint(plat::Point* out, const CDoublePoint&, std::int32_t*)
{
    if (out)
        *out = {-1, -1};
    return out;
}

plat::Point* CKtMinuteFigure::DataToPoint2(plat::Point* out, const CDoublePoint& point)
{
    if (!out)
        return out;
    *out = {-1, -1};
    if (!ValueToScaleY(point.y, m_rcFigure.bottom, m_rcFigure.height(), &out->y))
        return out;
    const double step = ComputedBarStep();
    if (!m_barPositions.empty() && m_nDataCount > 1)
        out->x = int(m_barPositions[0].x + int(point.x * step + step / 2));
    return out;
}

bool CKtMinuteFigure::ValueToScaleY(double value, int bottom, int height, int* y, bool rounded) const
{
    // A scale that found no value keeps its markers (the top below the bottom): no place.
    if (m_valueMax.value == m_valueMin.value || !IsChartValue(m_valueMax.value) || !IsChartValue(m_valueMin.value) ||
        !IsChartValue(value))
        return false;
    const double range = m_valueMax.value - m_valueMin.value;
    const double scaled = std::clamp((value - m_valueMin.value) * height / range, -1e7, 1e7);
    const int offset = std::abs(range) < 1.0 ? 0 : int(rounded ? std::floor(scaled + 0.5) : scaled);
    *y = bottom - offset;
    return true;
}

void CKtMinuteFigure::GetIndexRangeRect(int first, int last, plat::Rect* out) const
{
    if (!out)
        return;
    *out = m_rcFigure;
    if (last > 0)
        --last;
    const auto barX = [this](int i) { return GetBarX(i); };
    const int left = int(barX(std::min(first, last))) - 1;
    const int right = int(barX(std::max(first, last))) + 1;
    out->left = std::max(left, m_rcFigure.left);
    out->right = std::min(right, m_rcFigure.right);
}

void CKtMinuteFigure::SetFigureName(const std::string& text)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", int(m_cTag));
    m_strFigureName = text + buffer;
}

bool CKtMinuteFigure::CanDraw() const
{
    if (!m_pView || m_pView->TestViewOption(kViewOptionNoFigures))
        return false;
    return !m_technique.strName.empty();
}

plat::Rect* CKtMinuteFigure::GetPainterRect(plat::Rect* out) const
{
    if (out)
        *out = m_pLinear ? m_pLinear->GetPlotRect() : plat::Rect{};
    return out;
}

int CKtMinuteFigure::FindIndexByX(const BarPos* array, int width, int* x) const
{
    if (!array || width == 0 || m_nBarCount <= 0 || !x)
        return -1;
    // The scan starts near the estimate of this call; nothing is kept between calls.
    const int estimate = int((*x - array[0].x - 1) / width - 1);
    const int half = width / 2;
    for (int i = std::max(0, estimate); i < m_nBarCount; ++i) {
        if (std::fabs(array[i].x - *x) <= half)
            return array[i].index;
    }
    if (*x >= m_rcFigure.right - width / 2) {
        *x = int(array[m_nBarCount - 1].x);
        return -1;
    }
    if (estimate < 0)
        return array[0].index;
    *x = int(array[m_nBarCount - 1].x);
    return m_nBarCount - 1;
}

void CKtMinuteFigure::Draw(plat::Dc* dc, const plat::Rect*)
{
    m_nTechResult = 0;
    if (!CanDraw() || !m_pLinear)
        return;
    m_pLinear->BeginDraw(dc);
    m_nTechResult = m_pLinear->DrawIndicator(this, &m_technique, nullptr, 0, 0, 0, 0, 0, 0, 0);
    m_pLinear->EndDraw();
}

void CKtMinuteFigure::DrawOverlay(plat::Dc* dc, int mode)
{
    if (m_drawObjects.empty() || !dc)
        return;
    const int saved = dc->saveDc();
    if (m_pView && m_pLinear)
        dc->intersectClipRect(m_pLinear->GetPlotRect());
    // Alert lines whose alert has fired go (deleting one saves the drawings file).
    std::vector<CDrawLine*> fired;
    for (const std::unique_ptr<CDrawLine>& object : m_drawObjects)
        if (object->GetToolName() == kDrawToolNameWarning && object->m_bRegistered && !object->m_bApplied &&
            HasOpenAlertEntry(*object, PriceAlertList::Instance()))
            fired.push_back(object.get());
    for (CDrawLine* object : fired)
        SelectDrawObj(object, nullptr, 2, 0);
    for (const std::unique_ptr<CDrawLine>& object : m_drawObjects)
        object->Draw(dc, nullptr);
    dc->restoreDc(saved);
}

std::uint32_t CKtMinuteFigure::TestDrawStyle(std::uint32_t mask) const
{
    return m_pLinear ? m_pLinear->TestState(mask) : 0;
}

void CKtMinuteFigure::InvalidateInView(CKtBase* object, PaneHost* view)
{
    if (object && view)
        view->InvalidateObject(object);
}

std::uint8_t& CKtMinuteFigure::DecimalsLimit()
{
    static std::uint8_t limit = 0xFF;
    return limit;
}

void CKtMinuteFigure::SetValueUnit(std::int32_t unit, std::int32_t decimals, bool clamp)
{
    m_nValueUnit = unit;
    m_nDecimals = decimals;
    if (clamp && DecimalsLimit() < decimals)
        m_nDecimals = DecimalsLimit();
}

double CKtMinuteFigure::CalcAxisStep(double value, double* out) const
{
    if (m_nRows > 0 && out)
        *out = value / m_nRows;
    return value;
}

bool CKtMinuteFigure::IsPlacingDrawObj() const { return m_pCurrentDrawObj && m_pCurrentDrawObj->m_bPlacing; }

bool CKtMinuteFigure::IsInCurrentDrawObj(int x, int y) const
{
    if (!m_pCurrentDrawObj)
        return false;
    plat::Rect rc;
    m_pCurrentDrawObj->GetRectImpl(&rc);
    return rc.contains({x, y});
}

void CKtMinuteFigure::DropDrawObjIfOutside(int x, int y)
{
    if (m_pCurrentDrawObj && !IsInCurrentDrawObj(x, y))
        m_pCurrentDrawObj = nullptr;
}

bool CKtMinuteFigure::HasFigureNamePart(const std::string& text) const
{
    return m_strFigureName.find(text) != std::string::npos;
}

int CKtMinuteFigure::CountDrawObjsNamed(const std::string& text) const
{
    int n = 0;
    for (const std::unique_ptr<CDrawLine>& object : m_drawObjects)
        if (object->GetToolName() == text)
            ++n;
    return n;
}

LineSegment CKtMinuteFigure::RectToData(const plat::Rect& rect, std::int32_t* range)
{
    LineSegment segment;
    PointToData2(&segment.first, rect.left, rect.top, 0);
    PointToData2(&segment.second, rect.right, rect.bottom, 0);
    if (range) {
        range[0] = std::int32_t(m_valueMax.value);
        range[1] = std::int32_t(m_valueMin.value);
    }
    return segment;
}

LineSegment CKtMinuteFigure::RectToData2(const plat::Rect& rect, std::int32_t* beyondFirst,
                                         std::int32_t* beyondSecond)
{
    LineSegment segment;
    PointToData(&segment.first, rect.left, rect.top, beyondFirst, 0);
    PointToData(&segment.second, rect.right, rect.bottom, beyondSecond, 0);
    return segment;
}

plat::Rect CKtMinuteFigure::DataToRect(const LineSegment& segment)
{
    plat::Point a, b;
    DataToPoint2(&a, segment.first);
    DataToPoint2(&b, segment.second);
    return {a.x, a.y, b.x, b.y};
}

plat::Rect CKtMinuteFigure::DataToRect2(const LineSegment& segment, std::int32_t* first, std::int32_t* second)
{
    plat::Point a, b;
    DataToPoint(&a, segment.first, first);
    DataToPoint(&b, segment.second, second);
    return {a.x, a.y, b.x, b.y};
}

// --- range helpers ---

void CKtMinuteFigure::ScanBarRange(int field, const StockDay* bars, int from, int to, int* maxIndex, int* minIndex,
                                   double* max, double* min)
{
    if (!bars || !max || !min)
        return;
    if (field == 2)
        *max = kFigMaxStart;
    if (field == 3)
        *min = kFigNoValue;
    for (int i = from; i <= to; ++i) {
        if (bars[i].date == 0)
            continue;
        const std::int32_t v = FigBarField(bars[i], field);
        if (v == kFigNoValue)
            continue;
        if (v > *max) {
            *max = v;
            if (maxIndex)
                *maxIndex = i;
        }
        if (v < *min) {
            *min = v;
            if (minIndex)
                *minIndex = i;
        }
    }
}

double CKtMinuteFigure::SumBarRange(int field, const StockDay* bars, int from, int to)
{
    double sum = kFigMaxStart;
    bool any = false;
    for (int i = from; bars && i <= to; ++i) {
        if (bars[i].date == 0)
            continue;
        const std::int32_t v = FigBarField(bars[i], field);
        if (v == kFigNoValue)
            continue;
        sum = any ? sum + v : double(v);
        any = true;
    }
    return sum;
}

std::int32_t CKtMinuteFigure::ScanMaxInt(const std::int32_t* values, int from, int to, std::int32_t max,
                                         std::int32_t* min)
{
    for (int i = from; values && i <= to; ++i) {
        if (values[i] == kFigNoValue)
            continue;
        if (values[i] > max)
            max = values[i];
        if (min && values[i] < *min)
            *min = values[i];
    }
    return max;
}

void CKtMinuteFigure::ScanValueRange(const formula::DoubleValue* values, int from, int to, RangeHit* max,
                                     RangeHit* min)
{
    RangeHit hi{-1, double(kFigMaxStart)}, lo{-1, double(kFigNoValue)};
    for (int i = from; values && i <= to; ++i) {
        const double v = values[i].value;
        if (v == double(kFigNoValue))
            continue;
        if (v > hi.value)
            hi = {i, v};
        if (v < lo.value)
            lo = {i, v};
    }
    if (max)
        *max = hi;
    if (min)
        *min = lo;
}

formula::DoubleValue CKtMinuteFigure::ScanValueMax(const formula::DoubleValue* values, int from, int to,
                                                   formula::DoubleValue max, formula::DoubleValue* min)
{
    double top = max.value;
    for (int i = from; values && i <= to; ++i) {
        const double v = values[i].value;
        if (v == double(kFigNoValue))
            continue;
        if (v > top)
            top = v;
        if (min && v < min->value)
            min->value = v;
    }
    return formula::DoubleValue(top);
}

std::int32_t CKtMinuteFigure::ScanSpread(const std::int32_t* values, int from, int to, std::int32_t base,
                                         std::int32_t start)
{
    if (!values)
        return 0;
    if (start != 0) {
        std::int32_t spread = start;
        for (int i = from; i <= to; ++i) {
            if (values[i] == kFigNoValue)
                continue;
            const std::int32_t d = values[i] > base ? values[i] - base : base - values[i];
            if (d > spread)
                spread = d;
        }
        return spread;
    }
    std::int32_t largest = 0;
    for (int i = from; i <= to; ++i)
        if (values[i] != kFigNoValue && values[i] > largest)
            largest = values[i];
    return largest - base;
}

std::int32_t CKtMinuteFigure::ScanMinuteSpread(const std::uint8_t* records, int from, int to, std::int32_t base,
                                               std::int32_t start)
{
    if (!records)
        return 0;
    if (start != 0) {
        std::int32_t largest = start;
        for (int i = from; i <= to; ++i) {
            const std::int32_t price = FigReadLe32(records + std::size_t(i) * kMinuteRecordSize);
            if (price != kFigNoValue && price > largest)
                largest = price;
        }
        return largest - base;
    }
    std::int32_t spread = 0;
    for (int i = from; i <= to; ++i) {
        const std::int32_t price = FigReadLe32(records + std::size_t(i) * kMinuteRecordSize);
        if (price == 0 || price == kFigNoValue)
            continue;
        const std::int32_t d = price > base ? price - base : base - price;
        if (d > spread)
            spread = d;
    }
    return spread;
}
