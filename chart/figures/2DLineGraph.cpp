#include "chart/figures/2DLineGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/figures/FigureValues.h"
#include "common/settings/PublicData.h"
#include "platform/base/NumberText.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kGraphFontFace = "Times New Roman";
constexpr const char* kGraphLegendFontKey = "图元内文本";
constexpr const char* kGraphCursorColourKey = "移动光标线";
constexpr int kGraphStretchWidth = 3;
constexpr int kGraphZeroDotStep = 5;
constexpr int kGraphPauseTicks = 20;
constexpr plat::Color kGraphCursorColour = plat::rgb(255, 0, 0);

plat::Font GraphFont(int height, int width)
{
    plat::LogFont lf;
    lf.height = height;
    lf.width = width;
    lf.faceName = kGraphFontFace;
    return plat::Font(lf);
}

std::string GraphFormat(const char* format, double value)
{
    char buffer[64];
    plat::formatC(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

C2DLineGraph::C2DLineGraph(int x, int y, int width, int height, std::uint32_t style)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_graphFont(GraphFont(int(0.075 * height), 0)),
      m_dwStyle(style)
{
}

C2DLineGraph::~C2DLineGraph() = default;

void C2DLineGraph::SetOptions(std::uint32_t flags, plat::Color axisColour)
{
    m_dwFlags = flags;
    m_crAxis = axisColour;
}

void C2DLineGraph::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void C2DLineGraph::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_graphFont = GraphFont(int(0.08 * height), int(0.035 * width));
}

void C2DLineGraph::SetLegendExtent(int right, int second)
{
    m_nLegendRight = right;
    m_nLegendSecond = second;
}

C2DLineGraph::Segment* C2DLineGraph::FindSegment(int id)
{
    for (Segment& s : m_segments)
        if (s.id == id)
            return &s;
    return nullptr;
}

C2DLineGraph::Series* C2DLineGraph::FindSeries(int id)
{
    for (Series& s : m_series)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Ids come from counters that only grow, so an id stays unique after removals.
void C2DLineGraph::AddSegment(const std::string& name)
{
    const int id = ++m_nNextSegmentId;
    m_segments.push_back({id, name});
    for (Series& s : m_series)
        s.points.push_back(Point{id, 0.0, {}, 0});
}

void C2DLineGraph::RemoveSegment(int id)
{
    const auto it = std::find_if(m_segments.begin(), m_segments.end(), [id](const Segment& s) { return s.id == id; });
    if (it == m_segments.end())
        return;
    m_segments.erase(it);
    for (Series& s : m_series)
        std::erase_if(s.points, [id](const Point& p) { return p.segmentId == id; });
}

void C2DLineGraph::RemoveSegmentsAfter(int n)
{
    std::vector<int> ids;
    for (const Segment& s : m_segments)
        if (s.id > n)
            ids.push_back(s.id);
    for (int id : ids)
        RemoveSegment(id);
}

void C2DLineGraph::AddSeries(const std::string& name, plat::Color colour)
{
    if (m_segments.empty()) {
        plat::messageBox(static_cast<plat::Window*>(nullptr), "No graph segments...", {}, plat::MB_OK);
        return;
    }
    Series series;
    series.id = ++m_nNextSeriesId;
    series.colour = colour;
    series.name = name;
    for (const Segment& s : m_segments)
        series.points.push_back(Point{s.id, 0.0, {}, 0});
    m_series.push_back(std::move(series));
}

void C2DLineGraph::SetSeries(int id, plat::Color colour, const std::string& name)
{
    if (Series* s = FindSeries(id)) {
        s->colour = colour;
        s->name = name;
    }
}

void C2DLineGraph::RemoveSeries(int id)
{
    const auto it = std::find_if(m_series.begin(), m_series.end(), [id](const Series& s) { return s.id == id; });
    if (it == m_series.end()) {
        plat::messageBox(static_cast<plat::Window*>(nullptr), "Series index is out of bounds...", {}, plat::MB_OK);
        return;
    }
    m_series.erase(it);
}

void C2DLineGraph::SetValue(int segment, int series, double value)
{
    if (!FindSegment(segment)) {
        char name[16];
        std::snprintf(name, sizeof name, "%i", GetSegmentCount());
        AddSegment(name);
    }
    if (!FindSeries(series))
        return;
    SetPoint(segment, series, value, 0);
}

C2DLineGraph::Series* C2DLineGraph::SetPoint(int segment, int series, double value, std::uint32_t flag)
{
    Series* s = FindSeries(series);
    if (!s || !FindSegment(segment))
        return nullptr;
    for (Point& p : s->points) {
        if (p.segmentId == segment) {
            p.value = value;
            p.flag = flag;
        }
    }
    return s;
}

void C2DLineGraph::ValueRange(double* minimum, double* maximum) const
{
    double lo = 2147483647.0;
    double hi = -2147483648.0;
    for (const Series& s : m_series)
        for (const Point& p : s.points) {
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
        }
    *minimum = lo;
    *maximum = hi;
}

int C2DLineGraph::ValueToY(double value, double minimum, double maximum) const
{
    const double span = maximum - minimum;
    // An empty range puts the points at mid-height.
    const double share = span > 0.0 ? (value - minimum) / span : 0.5;
    return int(m_y + 0.93 * m_height) - int(0.8 * m_height * share);
}

double C2DLineGraph::SegmentWidth() const
{
    const int n = GetSegmentCount();
    return n > 0 ? double(m_width - 2 * m_x) / n : 0.0;
}

int C2DLineGraph::Decimals() const
{
    if (m_dwFlags & kDecimals0)
        return 0;
    if (m_dwFlags & kDecimals1)
        return 1;
    if (m_dwFlags & kDecimals2)
        return 2;
    if (m_dwFlags & kDecimals3)
        return 3;
    return 0;
}

const plat::Font& C2DLineGraph::LegendFont() const
{
    if (CPublicData* data = GetPublicData())
        if (FontProperty* entry = data->FindFontEntry(kGraphLegendFontKey))
            if (const plat::Font* font = entry->GetFont())
                return *font;
    return m_graphFont;
}

void C2DLineGraph::DrawAxes(plat::Dc& dc)
{
    const int y0 = int(m_y + 0.95 * m_height);
    const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, m_crAxis));
    dc.moveTo(m_x, y0);
    dc.lineTo(m_width, y0);
    dc.moveTo(m_width, y0);
    dc.lineTo(int(0.98 * m_width), int(y0 - 0.02 * m_height));
    dc.moveTo(m_width, y0);
    dc.lineTo(int(0.98 * m_width), int(y0 + 0.02 * m_height));
    const int top = int(m_y + 0.05 * m_height);
    dc.moveTo(m_x, y0);
    dc.lineTo(m_x, top);
    dc.moveTo(m_x, top);
    dc.lineTo(int(m_x - 0.015 * m_width), int(m_y + 0.085 * m_height));
    dc.moveTo(m_x, top);
    dc.lineTo(int(m_x + 0.015 * m_width), int(m_y + 0.085 * m_height));
    dc.selectPen(old);
}

void C2DLineGraph::DrawStretches(plat::Dc& dc, Series& series, int lastSegment, double minimum, double maximum,
                                 bool fromZero)
{
    const double u = SegmentWidth();
    const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, kGraphStretchWidth, series.colour));
    auto yOf = [&](double v) {
        if (!fromZero)
            return ValueToY(v, minimum, maximum);
        const double share = maximum > 0.0 ? v / maximum : 0.5;
        return int(m_y + 0.93 * m_height) - int(0.8 * m_height * share);
    };
    for (std::size_t k = 0; k < series.points.size(); ++k) {
        Point& p = series.points[k];
        if (p.segmentId > lastSegment)
            break;
        const double x = m_x + u / 2 + double(k) * u;
        const int y = yOf(p.value);
        if (k > 0) {
            const Point& prev = series.points[k - 1];
            dc.moveTo(int(prev.screen.x), int(prev.screen.y));
            dc.lineTo(int(x), y);
        }
        p.screen = CDoublePoint{x, double(y)};
        const std::ptrdiff_t index = &series - m_series.data();
        if (index >= 0 && index < std::ptrdiff_t(m_markers.size()))
            m_markers[std::size_t(index)] = p.screen;
    }
    dc.selectPen(old);
}

void C2DLineGraph::DrawValueLabels(plat::Dc& dc, double minimum, double maximum, plat::Color colour)
{
    const plat::Font old = dc.selectFont(LegendFont());
    const int X = int(m_x - 0.02 * m_width);
    const int average = std::max(1, dc.getTextMetrics().aveCharWidth);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", Decimals());
    const std::string top = GraphFormat(format, maximum);
    const int c = X / average;
    const int k = std::max(0, int(top.size()) - c);
    if (X - c > 2) {
        const double scale = std::pow(10.0, k);
        const int y0 = int(m_y + 0.95 * m_height);
        const unsigned oldAlign = dc.setTextAlign(plat::TA_RIGHT);
        const int oldMode = dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(colour);
        const int topY = int(y0 - 0.85 * m_height);
        dc.textOut(X, topY - 16, NumberUnitText(std::int64_t(scale)));
        dc.textOut(X, topY, GraphFormat(format, maximum / scale));
        dc.textOut(X, int(y0 - 0.45 * m_height), GraphFormat(format, (std::fabs(minimum) + maximum) / 2 / scale));
        dc.textOut(X, int(y0 - 0.05 * m_height) - 2, GraphFormat(format, minimum / scale));
        dc.setBkMode(oldMode);
        dc.setTextAlign(oldAlign);
    }
    dc.selectFont(old);
}

void C2DLineGraph::DrawSegmentLabels(plat::Dc& dc)
{
    if (m_segments.empty())
        return;
    const plat::Font old = dc.selectFont(LegendFont());
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const unsigned oldAlign = dc.setTextAlign(plat::TA_LEFT);
    const double u = SegmentWidth();
    const int P = m_width - 2 * m_x;
    const int labelY = int(m_y + 0.95 * m_height + 0.01 * m_height);
    const int lastWidth = dc.getTextExtent(m_segments.back().name).cx;
    double position = m_x;
    double room = 0.0;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const std::string& name = m_segments[i].name;
        if (position > P - lastWidth) {
            dc.textOut(P, labelY, m_segments.back().name);
            break;
        }
        if (i == 0 || room > dc.getTextExtent(name).cx) {
            dc.textOut(int(position + u / 2), labelY, name);
            room = 0.0;
        }
        room += u;
        position += u;
    }
    dc.setTextAlign(oldAlign);
    dc.setBkMode(oldMode);
    dc.selectFont(old);
}

void C2DLineGraph::Draw(plat::Dc& dc)
{
    m_lastCursor = plat::Point{-1, -1};
    DrawAxes(dc);
    if (GetSegmentCount() < 2 || m_series.empty())
        return;
    if (m_nAnimationMode == 1 && (m_nAnimationKind == kAnimateTogether || m_nAnimationKind == kAnimateOneByOne)) {
        DrawAnimated(dc);
        return;
    }
    double minimum = 0.0;
    double maximum = 0.0;
    ValueRange(&minimum, &maximum);
    if (minimum < 0 || maximum < 0) {
        const int zero = ValueToY(0.0, minimum, maximum);
        for (int x = m_x; x < m_width; x += kGraphZeroDotStep)
            dc.setPixel(x, zero, m_crAxis);
    }
    for (Series& s : m_series)
        DrawStretches(dc, s, m_nNextSegmentId, minimum, maximum, false);
    if (m_dwFlags & kValueLabels)
        DrawValueLabels(dc, minimum, maximum, m_crAxis);
    if (m_dwFlags & kSegmentLabels)
        DrawSegmentLabels(dc);
}

void C2DLineGraph::DrawAnimated(plat::Dc& dc)
{
    const double u = SegmentWidth();
    const int P = m_width - 2 * m_x;
    const int y0 = int(m_y + 0.95 * m_height);
    {
        const int oldMode = dc.setBkMode(plat::TRANSPARENT);
        const unsigned oldAlign = dc.setTextAlign(plat::TA_CENTER);
        dc.setTextColor(m_crValueLabel);
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            plat::LogFont lf;
            lf.height = int(std::lround(0.38 * P / GetSegmentCount()));
            lf.faceName = "Arial";
            const plat::Font old = dc.selectFont(plat::Font(lf));
            dc.textOut(int(m_x + u / 2 + double(i) * u), int(y0 + 0.01 * m_height), m_segments[i].name);
            dc.selectFont(old);
        }
        dc.setTextAlign(oldAlign);
        dc.setBkMode(oldMode);
    }
    const int lastId = m_nStage + 1 <= GetSegmentCount() ? m_segments[std::size_t(m_nStage)].id : m_nNextSegmentId;
    if (m_nAnimationKind == kAnimateTogether) {
        double minimum = 0.0;
        double maximum = 0.0;
        ValueRange(&minimum, &maximum);
        if (m_dwFlags & kValueLabels)
            DrawValueLabels(dc, minimum, maximum, m_crValueLabel);
        if (m_nStage == 0)
            return;
        for (Series& s : m_series)
            DrawStretches(dc, s, lastId, minimum, maximum, false);
        return;
    }
    // One series after another, from zero.
    double minimum = 0.0;
    double maximum = 0.0;
    ValueRange(&minimum, &maximum);
    maximum = std::max(maximum, 0.0);
    {
        const plat::Font old = dc.selectFont(LegendFont());
        const unsigned oldAlign = dc.setTextAlign(plat::TA_RIGHT);
        const int oldMode = dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(m_crValueLabel);
        const int X = int(m_x - 0.02 * m_width);
        const int base = int(y0 - 0.01 * m_height);
        char text[32];
        std::snprintf(text, sizeof text, "%d", int(maximum));
        dc.textOut(X, int(base - 0.85 * m_height), text);
        std::snprintf(text, sizeof text, "%d", int(maximum / 2));
        dc.textOut(X, int(base - 0.45 * m_height), text);
        dc.textOut(X, int(base - 0.05 * m_height), "0");
        dc.setBkMode(oldMode);
        dc.setTextAlign(oldAlign);
        dc.selectFont(old);
    }
    for (int i = 0; i < GetSeriesCount(); ++i) {
        Series& s = m_series[std::size_t(i)];
        if (i < m_nSeriesCounter || m_bPaused) {
            DrawStretches(dc, s, m_nNextSegmentId, 0.0, maximum, true);
            continue;
        }
        if (i > m_nSeriesCounter)
            break;
        DrawStretches(dc, s, lastId, 0.0, maximum, true);
        // The next stretch in part, along its direction.
        const std::size_t next = std::size_t(m_nStage) + 1;
        if (next >= s.points.size() || m_nStep <= 0 || i >= int(m_markers.size()))
            continue;
        const CDoublePoint from = m_nStage == 0 ? s.points[0].screen : m_markers[std::size_t(i)];
        const double share = maximum > 0.0 ? s.points[next].value / maximum : 0.5;
        const double toX = from.x + u;
        const double toY = int(m_y + 0.93 * m_height) - int(0.8 * m_height * share);
        const double dx = toX - from.x;
        const double dy = toY - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double f = std::trunc(double(m_nProgress - m_nStage * m_nStep)) / m_nStep;
        const double a = dx != 0.0 ? std::atan(dy / dx) : 0.0;
        const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, kGraphStretchWidth, s.colour));
        dc.moveTo(int(from.x), int(from.y));
        dc.lineTo(int(from.x) + int(std::cos(a) * length * f), int(from.y) + int(std::sin(a) * length * f));
        dc.selectPen(old);
    }
}

void C2DLineGraph::DrawLegend(plat::Dc& dc)
{
    const plat::Font old = dc.selectFont(LegendFont());
    const int t = dc.getTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZ").cy;
    const int n = GetSeriesCount();
    const int a = (m_height - n * t) / 2;
    dc.fillSolidRect(plat::Rect{int(m_x + 0.95 * m_width), m_y + a, m_nLegendRight - 5, int(m_y + a + (n + 0.5) * t)},
                     m_crLegendBackground);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const unsigned oldAlign = dc.setTextAlign(plat::TA_LEFT);
    dc.setTextColor(m_crLegendText);
    const int left = int(m_x + 0.96 * m_width);
    int top = int(m_y + 0.014 * m_height + a);
    for (const Series& s : m_series) {
        const int swatchTop = int(top + 0.015 * m_height);
        dc.fillSolidRect(plat::Rect{left, swatchTop, left + 15, swatchTop + 10}, s.colour);
        dc.textOut(int(left + 15 + 0.01 * m_width), top, s.name);
        top += dc.getTextExtent(s.name).cy;
    }
    dc.setTextAlign(oldAlign);
    dc.setBkMode(oldMode);
    dc.selectFont(old);
}

void C2DLineGraph::ResetMarkers()
{
    const int n = GetSegmentCount();
    const int e = n > 0 ? int(int(int(0.7 * m_width) / (4 * n)) / 8) : 0;
    const double startX = m_x + int(0.15 * m_width) + (n == 1 ? 2 * e : 4 * e);
    const double startY = m_y + int(0.95 * m_height) - int(0.01 * m_height);
    m_markers.assign(m_series.size(), CDoublePoint{startX, startY});
}

void C2DLineGraph::StartAnimation(int mode, int kind)
{
    m_nAnimationMode = mode;
    m_nAnimationKind = kind;
    m_nProgress = 0;
    m_nPauseCounter = 0;
    m_bPaused = false;
    if (mode == 1 && (kind == kAnimateTogether || kind == kAnimateOneByOne)) {
        m_nStage = 0;
        if (kind == kAnimateOneByOne)
            m_nSeriesCounter = 0;
        m_nStep = GetSegmentCount() > 0 ? 100 / GetSegmentCount() : 0;
        ResetMarkers();
    }
}

void C2DLineGraph::AnimationStep()
{
    if (m_nAnimationMode != 1)
        return;
    const int n = GetSegmentCount();
    auto restart = [this] {
        m_nProgress = 0;
        m_nStage = 0;
        m_nSeriesCounter = 0;
        m_nPauseCounter = 0;
        m_bPaused = false;
        ResetMarkers();
    };
    if (m_nAnimationKind == kAnimateTogether) {
        if (m_nProgress >= (m_nStage + 1) * m_nStep)
            m_nStage += 3;
        if (m_nProgress >= (n - 1) * m_nStep) {
            if (m_nStage < n) {
                m_bPaused = true;
                ++m_nPauseCounter;
            } else {
                restart();
            }
        }
        if (!m_bPaused)
            m_nProgress += 1;
        return;
    }
    if (m_nAnimationKind != kAnimateOneByOne)
        return;
    if (m_bPaused) {
        if (m_nPauseCounter <= kGraphPauseTicks) {
            ++m_nPauseCounter;
            return;
        }
        restart();
    }
    if (m_nProgress >= (m_nStage + 1) * m_nStep)
        m_nStage += 1;
    if (m_nProgress >= (n - 1) * m_nStep) {
        m_nStage = 0;
        ++m_nSeriesCounter;
        if (m_nSeriesCounter < GetSeriesCount()) {
            m_nProgress = 0;
        } else {
            m_bPaused = true;
            ++m_nPauseCounter;
        }
    }
    if (!m_bPaused)
        m_nProgress += 2;
}

C2DLineGraph::Point* C2DLineGraph::FindPointAt(int x)
{
    for (Series& s : m_series)
        for (std::size_t k = 0; k + 1 < s.points.size(); ++k)
            if (x >= s.points[k].screen.x && x <= s.points[k + 1].screen.x)
                return &s.points[k];
    return nullptr;
}

void C2DLineGraph::OnMouseMove(std::uint32_t flags, int x, int y)
{
    if (!(m_dwFlags & kTrackCursor) || !m_pCursorWnd || !m_pCursorWnd->exists())
        return;
    Point* point = FindPointAt(x);
    // In-process only: the point's address goes to the parent window.
    if (plat::Window* parent = m_pCursorWnd->parent())
        plat::sendMessage(parent->id(), plat::WM_USER + kCursorMessageOffset, kCursorWParam,
                          reinterpret_cast<plat::LParam>(point));
    int style = plat::PS_SOLID;
    int width = 1;
    if (CPublicData* data = GetPublicData())
        if (ColorProperty* entry = data->FindColorEntry(kGraphCursorColourKey)) {
            style = entry->nPenStyle >= 0 ? entry->nPenStyle : plat::PS_SOLID;
            width = entry->nPenWidth;
        }
    plat::ClientDc client(*m_pCursorWnd);
    plat::Dc& dc = client.dc();
    const int oldRop = dc.setRop2(plat::R2_XORPEN);
    const plat::Pen old = dc.selectPen(plat::Pen(style, width, kGraphCursorColour));
    const int bottom = int(y + 0.95 * m_height);
    if (m_lastCursor.x != -1) {
        dc.moveTo(m_lastCursor.x, m_lastCursor.y);
        dc.lineTo(m_lastCursor.x, int(m_lastCursor.y + 0.95 * m_height));
    }
    dc.moveTo(x, y);
    dc.lineTo(x, bottom);
    dc.selectPen(old);
    dc.setRop2(oldRop);
    m_lastCursor = plat::Point{x, y};
}
