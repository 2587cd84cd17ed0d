// The regression tools: the line, the band and the channel.
#include "chart/drawing/DrawLRecursiveChunnel.h"
#include "chart/drawing/DrawLRecursiveLine.h"
#include "chart/drawing/DrawLRecursiveStrip.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/instruments/StockDay.h"
#include "platform/base/Archive.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kRegressionSection = "HGLine";
constexpr const char* kBandSection = "HGDLine";
constexpr const char* kChannelRegressionSection = "HGChannel";
// A whole move may not bring the first anchor this near the left edge.
constexpr int kRegressionLeftLimit = 10;

bool RegressionPreview(const CDrawLine& tool) { return (tool.GetShortFlags() & CDrawLine::kStatePreview) != 0; }

// The bar of a date: the first at or after it, the last for a later date, 0 when the search fails.
int RegressionBar(CKtMinuteFigure* figure, double date)
{
    int index = 0;
    if (figure->FindBarByDate(double(std::int64_t(date)), &index) == 0)
        return 0;
    return index;
}

void RegressionDraw(plat::Dc* dc, const CMathBreakLine& line)
{
    const plat::Rect& s = line.GetSegment();
    dc->moveTo(s.left, s.top);
    dc->lineTo(s.right, s.bottom);
}

} // namespace

// --- the line ---

CDrawLRecursiveLine::CDrawLRecursiveLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    LoadPenSettings(kRegressionSection);
    m_regression = m_segment;
    m_previewRegression = m_segment;
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
}

void CDrawLRecursiveLine::WriteSegment(plat::Archive& ar, const LineSegment& s)
{
    ar.writeF64(s.first.x);
    ar.writeF64(s.first.y);
    ar.writeF64(s.second.x);
    ar.writeF64(s.second.y);
}

bool CDrawLRecursiveLine::ReadSegment(plat::Archive& ar, LineSegment* s)
{
    double v[4] = {};
    for (double& d : v)
        if (!ar.readF64(d))
            return false;
    s->first = {v[0], v[1]};
    s->second = {v[2], v[3]};
    return true;
}

void CDrawLRecursiveLine::Serialize(plat::Archive& ar)
{
    CDrawLine::Serialize(ar);
    if (ar.isStoring()) {
        WriteSegment(ar, m_regression);
        return;
    }
    LineSegment s;
    if (ar.failed() || !ReadSegment(ar, &s))
        return;
    m_regression = s;
    m_previewRegression = s;
}

plat::Point* CDrawLRecursiveLine::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!out)
        return out;
    if (handle != 1 && handle != 2) {
        *out = {0, 0};
        return out;
    }
    CMathBreakLine line;
    auto* self = const_cast<CDrawLRecursiveLine*>(this);  // the line maps through the figure only
    if (self->GetMathLine(&line, RegressionLine()) && !line.IsEmpty()) {
        const plat::Rect& s = line.GetSegment();
        *out = handle == 1 ? plat::Point{s.left, s.top} : plat::Point{s.right, s.bottom};
        return out;
    }
    *out = handle == 1 ? plat::Point{m_rect.left, m_rect.top} : plat::Point{m_rect.right, m_rect.bottom};
    return out;
}

int CDrawLRecursiveLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLRecursiveLine::GetMathLine(CMathBreakLine* out, int)
{
    return MakeBreakLine(out, (RegressionPreview(*this) ? m_previewRegression : m_regression).first,
                         (RegressionPreview(*this) ? m_previewRegression : m_regression).second, 0);
}

void CDrawLRecursiveLine::DrawShape(plat::Dc* dc)
{
    CMathBreakLine line;
    if (dc && GetMathLine(&line, 0) && !line.IsEmpty())
        RegressionDraw(dc, line);
}

bool CDrawLRecursiveLine::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect || *rect == m_rect || !view || !m_pOwnerFigure)
        return false;
    view->InvalidateObject(nullptr);
    std::int32_t range[2] = {0, 0};
    LineSegment s = m_pOwnerFigure->RectToData(*rect, range);
    m_pOwnerFigure->ClampSegmentToData(&s, &m_segment);
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    s.pixels = *rect;
    m_segment = s;
    m_rect = *rect;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    OnCommitted();
    m_bPreviewPending = 0;
    view->InvalidateObject(nullptr);
    if (SavesOnCommit())
        NotifyChanged();
    return true;
}

void CDrawLRecursiveLine::OnCommitted() { m_previewRegression = m_regression; }

void CDrawLRecursiveLine::SetStartPoint(int x, int y)
{
    CDrawLine::SetStartPoint(x, y);
    m_previewRegression = m_regression;
}

bool CDrawLRecursiveLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (handle > 0 && view && view->IsLastMouseMessage(plat::WM_LBUTTONUP))
        return true;
    plat::Rect r = m_rect;
    if (handle == 1) {
        r.left = x;
        r.top = y;
    } else if (handle == 2) {
        r.right = x;
        r.bottom = y;
    } else if (handle < 0) {
        r.offset(x - m_ptGrab.x, y - m_ptGrab.y);
        if (r.left > kRegressionLeftLimit)
            m_ptGrab = {x, y};
        else
            r = m_rect;
    } else {
        return false;
    }
    SetRect(&r, view);
    if (!m_bPlacing)
        ComputeRegression();
    SyncRegression();
    NotifyChanged();
    return true;
}

void CDrawLRecursiveLine::OnPlaced()
{
    OrderAnchorsByX();
    RecalcRegression();
}

void CDrawLRecursiveLine::RecalcRegression()
{
    ComputeRegression();
    SyncRegression();
}

bool CDrawLRecursiveLine::Fit(const std::vector<StockDay>** bars, int* i0, int* i1, double* slope, double* y1,
                              double* y2)
{
    auto* kline = dynamic_cast<CDrawTechKLine*>(m_pOwnerFigure);
    const AnalisysObjData* data = kline ? kline->GetKLineData() : nullptr;
    if (!data || data->GetCount() == 0)
        return false;
    const std::vector<StockDay>& days = data->Bars();
    int first = RegressionBar(m_pOwnerFigure, m_segment.first.x);
    if (first < 0)
        first = 0;
    int second = RegressionBar(m_pOwnerFigure, m_segment.second.x);
    if (second < 0)
        second = first;
    if (first >= second) {
        m_segment.second.x = m_segment.first.x;
        return false;
    }
    const int n = second - first + 1;
    double sc = 0, si = 0, sic = 0, sii = 0;
    for (int i = 0; i < n && std::size_t(first + i) < days.size(); ++i) {
        const double c = days[std::size_t(first + i)].close;
        sc += c;
        si += i;
        sic += i * c;
        sii += double(i) * i;
    }
    const double d = n * sii - si * si;
    if (d == 0)
        return false;
    *slope = (n * sic - si * sc) / d;
    *y1 = sc / n - *slope * si / n;
    *y2 = *y1 + *slope * (n - 1);
    *bars = &days;
    *i0 = first;
    *i1 = second;
    return true;
}

void CDrawLRecursiveLine::ComputeRegression()
{
    const std::vector<StockDay>* bars = nullptr;
    int i0 = 0, i1 = 0;
    double b = 0, y1 = 0, y2 = 0;
    if (Fit(&bars, &i0, &i1, &b, &y1, &y2))
        ApplyFit(*bars, i0, i1, b, y1, y2);
}

void CDrawLRecursiveLine::ApplyFit(const std::vector<StockDay>&, int, int, double, double y1, double y2)
{
    m_segment.first.y = y1;
    m_segment.second.y = y2;
}

void CDrawLRecursiveLine::OpenRegressionSheet(const char* section)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    EditPenAndStyle(section, true);
    SendSaveDrawings();
}

void CDrawLRecursiveLine::ApplyProperty(int, int) { OpenRegressionSheet(m_pSheetSection); }

// --- the band ---

CDrawLRecursiveStrip::CDrawLRecursiveStrip(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLRecursiveLine(rect, owner)
{
    LoadPenSettings(kBandSection);
    m_previewUpper = m_regression;
    m_previewLower = m_regression;
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
    m_pSheetSection = kBandSection;
}

void CDrawLRecursiveStrip::Serialize(plat::Archive& ar)
{
    CDrawLine::Serialize(ar);
    if (ar.isStoring()) {
        WriteSegment(ar, m_regression);
        ar.writeF64(m_dUpper);
        ar.writeF64(m_dLower);
        WriteSegment(ar, m_upper);
        WriteSegment(ar, m_lower);
        return;
    }
    LineSegment regression, upper, lower;
    double up = 0, low = 0;
    if (ar.failed() || !ReadSegment(ar, &regression) || !ar.readF64(up) || !ar.readF64(low) ||
        !ReadSegment(ar, &upper) || !ReadSegment(ar, &lower))
        return;
    m_regression = m_previewRegression = regression;
    m_dUpper = up;
    m_dLower = low;
    m_upper = m_previewUpper = upper;
    m_lower = m_previewLower = lower;
}

void CDrawLRecursiveStrip::SetStartPoint(int x, int y)
{
    CDrawLRecursiveLine::SetStartPoint(x, y);
    m_previewUpper = m_upper;
    m_previewLower = m_lower;
}

void CDrawLRecursiveStrip::OnCommitted()
{
    CDrawLRecursiveLine::OnCommitted();
    m_previewUpper = m_upper;
    m_previewLower = m_lower;
}

bool CDrawLRecursiveStrip::GetMathLine(CMathBreakLine* out, int line)
{
    const bool preview = RegressionPreview(*this);
    switch (line) {
    case 0: return MakeBreakLine(out, m_segment.first, m_segment.second, 0);
    case 1: return CDrawLRecursiveLine::GetMathLine(out, line);
    case 2: {
        const LineSegment& s = preview ? m_previewUpper : m_upper;
        return MakeBreakLine(out, s.first, s.second, BandStyle());
    }
    case 3: {
        const LineSegment& s = preview ? m_previewLower : m_lower;
        return MakeBreakLine(out, s.first, s.second, BandStyle());
    }
    default:
        if (out)
            *out = CMathBreakLine();
        return false;
    }
}

void CDrawLRecursiveStrip::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    CMathBreakLine line;
    if (m_bPlacing) {
        if (GetMathLine(&line, 0) && !line.IsEmpty())
            RegressionDraw(dc, line);
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        if (!GetMathLine(&line, i) || line.IsEmpty())
            return;
        RegressionDraw(dc, line);
    }
}

void CDrawLRecursiveStrip::ApplyFit(const std::vector<StockDay>& bars, int i0, int i1, double b, double y1,
                                    double y2)
{
    CDrawLRecursiveLine::ApplyFit(bars, i0, i1, b, y1, y2);
    m_upper = m_segment;
    m_lower = m_segment;
    m_dUpper = 0;
    m_dLower = 0;
    for (int j = i0; j <= i1 && std::size_t(j) < bars.size(); ++j) {
        const StockDay& bar = bars[std::size_t(j)];
        const double r = y1 + (j - i0) * b;
        if (bar.high - r > m_dUpper)
            m_dUpper = bar.high - r;
        if (r - bar.low > m_dLower)
            m_dLower = r - bar.low;
    }
    m_upper.first.y = y1 + m_dUpper;
    m_upper.second.y = y2 + m_dUpper;
    m_lower.first.y = y1 - m_dLower;
    m_lower.second.y = y2 - m_dLower;
    m_regression = m_segment;
    // The rectangle spans the band from its upper left to its lower right corner.
    m_segment.first.y = m_upper.first.y;
    m_segment.second.y = m_lower.second.y;
}

// --- the channel ---

CDrawLRecursiveChunnel::CDrawLRecursiveChunnel(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLRecursiveStrip(rect, owner)
{
    AddStyle(kStyleRightOpen);
    LoadPenSettings(kChannelRegressionSection);
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
    m_pSheetSection = kChannelRegressionSection;
}
