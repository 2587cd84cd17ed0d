#include "chart/figures/DrawTStarField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/ToptextType.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/grid/ColumnDictionary.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kStarPainterStatesOff = 0x40040;
constexpr std::uint32_t kStarPainterStatesOn = 0xB0190;
// The X axis's name stands at the right of the bottom margin.
constexpr int kNoteAtRight = 2;
// The room a scale text keeps beside an axis's name, so the two never read as one.
constexpr int kNoteGap = 4;

std::string StarFormat(const char* format, int decimals, double v)
{
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, format, decimals);
    char text[64];
    plat::formatC(text, sizeof text, pattern, v);
    return text;
}

bool StarWithin(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

CDrawTStarField::CDrawTStarField() = default;

CDrawTStarField::CDrawTStarField(StarFieldSource* source)
    : CDrawTechKLine(plat::Rect{}, plat::Rect{70, 0, 1, 0}), m_pSource(source)
{
    m_nColumns = kColumns;
    m_nDataCount = 0;
    m_nRows = kRows;
    m_nRowHeight = 100;
    m_nScaleDecimals = 2;
    m_nRowOption = 0;
}

StarFieldItem* CDrawTStarField::Items(int* count) const
{
    *count = 0;
    return m_pSource ? m_pSource->GetItems(count) : nullptr;
}

void CDrawTStarField::Columns(int* x, int* y) const
{
    *x = *y = 0;
    if (m_pSource)
        m_pSource->GetAxisColumns(x, y);
}

void CDrawTStarField::CalcValueRange(int first, int last)
{
    int count = 0;
    StarFieldItem* items = Items(&count);
    if (!items || count < 1) {
        m_maxX = m_minX = formula::DoubleValue(0.0);
        m_dMaxY = m_dMinY = 0.0;
        return;
    }
    if (first < 0 || last < 0 || last < first) {
        first = 0;
        last = count;
    }
    first = std::min(first, count - 1);
    last = std::min(last, count);
    m_nMaxXIndex = m_nMinXIndex = first;
    m_maxX = m_minX = items[first].x;
    m_dMaxY = m_dMinY = items[first].y.value;
    const double f = double(std::int64_t(std::pow(10.0, m_nDecimals)));
    if (first == last)
        return;
    for (int i = first + 1; i < last; ++i) {
        const double x = items[i].x.value;
        if (x > m_maxX.value) {
            m_maxX = items[i].x;
            m_nMaxXIndex = i;
        }
        if (x < m_minX.value) {
            m_minX = items[i].x;
            m_nMinXIndex = i;
        }
        const double scaled = double(std::int64_t(f * items[i].y.value));
        if (scaled > f * m_dMaxY)
            m_dMaxY = items[i].y.value;
        if (scaled < f * m_dMinY)
            m_dMinY = items[i].y.value;
    }
    int xColumn = 0, yColumn = 0;
    Columns(&xColumn, &yColumn);
    if (xColumn == kStarColumnRise) {
        m_maxX.value = std::min(double(m_maxX.value), kStarRiseLimit);
        m_minX.value = std::max(double(m_minX.value), -kStarRiseLimit);
    }
    if (yColumn == kStarColumnRise) {
        m_dMaxY = std::min(m_dMaxY, kStarRiseLimit);
        m_dMinY = std::max(m_dMinY, -kStarRiseLimit);
    }
    if (m_dMinY == m_dMaxY)
        m_dMaxY = m_dMinY + 1;
    if (m_minX.value == m_maxX.value)
        m_maxX.value = m_minX.value + 1;
}

void CDrawTStarField::RecalAxisScalePos(int)
{
    CalcValueRange(-1, -1);
    CKtLinear* painter = GetLinear();
    if (!painter)
        return;
    painter->RemoveState(kStarPainterStatesOff);
    // The page puts the figure in an overlay group, whose scales would read as per cent of a
    // base the star field never has: its axes show the columns' values.
    painter->AddState(kStarPainterStatesOn | kGfxPlainValues);
    // Measured on the view's window, so that the top margin holds the title strip.
    plat::Window* window = m_pView ? m_pView->GetViewWnd() : nullptr;
    if (std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr) {
        m_pView->PrepareDC(&client->dc(), 0);
        painter->CalcMarginsForDC(&client->dc());
    } else {
        painter->CalcMargins(nullptr, 0, nullptr);
    }
    painter->SetDrawRect(m_rcFigure);
    const plat::Rect inner = painter->GetPlotRect();

    m_rowGrid.clear();
    m_columnGrid.clear();
    int count = 0;
    StarFieldItem* items = Items(&count);
    m_nDataCount = 0;
    for (int i = 0; items && i < count; ++i)
        if (i == 0 || items[i].x.value != items[i - 1].x.value)
            ++m_nDataCount;

    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    if (m_nColumns > 0) {
        m_fColumnWidth = float(width / m_nColumns);
        m_columnGrid.resize(m_nColumns + 1);
        m_columnGrid[0] = {float(inner.left + kStarInset), 0};
        for (int j = 1; j < m_nColumns; ++j)
            m_columnGrid[j] = {float(inner.right - kStarInset - j * (width + 16) / m_nColumns), j};
        m_columnGrid[m_nColumns] = {float(inner.right - kStarInset), m_nColumns};
    }
    if (m_nRows > 0) {
        m_nRowHeight = height / m_nRows;
        m_rowGrid.resize(m_nRows + 1);
        m_rowGrid[0] = inner.bottom - kStarInset;
        const float step = float(height - 16) / float(m_nRows);
        float acc = 0.0f;
        for (int k = 1; k < m_nRows; ++k) {
            acc += step;
            m_rowGrid[k] = std::int32_t(float(inner.bottom - kStarInset) - acc);
        }
        m_rowGrid[m_nRows] = inner.top + kStarInset;
    }
    // The scroll window follows the end marker, else returns to the first value.
    if (m_nMarkIndexB >= GetStartIndex() + m_nDataCount)
        SetStartIndex(m_pView, m_nMarkIndexB - m_nDataCount + 1, false);
    else if (GetStartIndex() > 0)
        SetStartIndex(m_pView, 0, false);
    painter->SetMapRange(0, 0, width, height);
    painter->SetKeepDC(0);
    painter->SetLegendMode(0);
    painter->SetXDivisions(m_nColumns);
    painter->SetYDivisions(m_nRows);
    painter->SetGridColors(gfx_support::NamedColor("日线图，网格竖线"), gfx_support::NamedColor("日线图，网格横线"));
}

plat::Rect CDrawTStarField::StarArea() const
{
    plat::Rect r;
    GetPainterRect(&r);
    return {r.left + kStarInset, r.top + kStarInset, r.right - kStarInset, r.bottom - kStarInset};
}

CDoublePoint CDrawTStarField::PointToValue(int x, int y) const
{
    const plat::Rect r = StarArea();
    CDoublePoint v;
    const int h = r.bottom - r.top;
    const int w = r.right - r.left;
    if (h >= 1) {
        y = std::clamp(y, r.top, r.bottom);
        v.y = m_dMinY + double(r.bottom - y) / h * (m_dMaxY - m_dMinY);
    }
    if (w >= 1) {
        x = std::clamp(x, r.left, r.right);
        v.x = m_minX.value + double(x - r.left) / w * (m_maxX.value - m_minX.value);
    }
    return v;
}

plat::Point CDrawTStarField::ValueToPoint(const CDoublePoint& v) const
{
    const plat::Rect r = StarArea();
    plat::Point p{0, 0};
    const double spanY = m_dMaxY - m_dMinY;
    const double spanX = m_maxX.value - m_minX.value;
    if (spanY > 0 && v.y >= m_dMinY)
        p.y = int(r.bottom - (v.y - m_dMinY) / spanY * (r.bottom - r.top));
    if (spanX > 0 && v.x >= m_minX.value)
        p.x = int(r.left + (v.x - m_minX.value) / spanX * (r.right - r.left));
    return p;
}

int CDrawTStarField::FindItemsNear(std::vector<StarFieldItem*>* out, const CDoublePoint& v) const
{
    if (!out)
        return 0;
    out->clear();
    int count = 0;
    StarFieldItem* items = Items(&count);
    const plat::Rect r = StarArea();
    // A plot too small to hold a star finds nothing rather than divide by zero.
    if (!items || count < 1 || r.right - r.left < 1 || r.bottom - r.top < 1)
        return 0;
    const double dx = (m_maxX.value - m_minX.value) * kStarInset / (r.right - r.left);
    const double dy = (m_dMaxY - m_dMinY) * kStarInset / (r.bottom - r.top);
    int xColumn = 0, yColumn = 0;
    Columns(&xColumn, &yColumn);
    const double maxX = m_maxX.value, minX = m_minX.value;
    for (int i = 0; i < count; ++i) {
        StarFieldItem* item = &items[i];
        const double x = item->x.value, y = item->y.value;
        if (xColumn == kStarColumnRise && StarWithin(y, v.y - 2 * dy, v.y + 2 * dy)) {
            if (StarWithin(v.x, maxX - dx, maxX + dx)) {
                if (x >= maxX)
                    out->push_back(item);
            } else if (StarWithin(v.x, minX - dx, minX + dx) && x <= minX) {
                out->push_back(item);
            }
        } else if (yColumn == kStarColumnRise && StarWithin(x, v.x - 2 * dx, v.x + 2 * dx)) {
            if (StarWithin(v.y, m_dMaxY - 2 * dy, m_dMaxY + 2 * dy)) {
                if (y >= m_dMaxY)
                    out->push_back(item);
            } else if (StarWithin(v.y, m_dMinY - dy, m_dMinY + dy) && y <= m_dMinY) {
                out->push_back(item);
            }
        }
        if (x < v.x - 2 * dx)
            continue;
        if (x > v.x + 2 * dx)
            break;
        if (x > v.x - dx && x < v.x + dx && y > v.y - dy && y < v.y + dy)
            out->push_back(item);
    }
    return int(out->size());
}

int CDrawTStarField::FindItemsAt(std::vector<StarFieldItem*>* out, int x, int y) const
{
    plat::Rect r;
    GetPainterRect(&r);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
        if (out)
            out->clear();
        return 0;
    }
    return FindItemsNear(out, PointToValue(x, y));
}

bool CDrawTStarField::OnLButtonDblClk(std::uint32_t, int x, int y, PaneHost*)
{
    std::vector<StarFieldItem*> found;
    if (FindItemsAt(&found, x, y) == 0)
        return false;
    StarFieldItem* choice = found.front();
    if (found.size() > 1) {
        const CDoublePoint v = PointToValue(x, y);
        double best = -1;
        for (StarFieldItem* item : found) {
            const double d = std::hypot(item->x.value - v.x, item->y.value - v.y);
            if (best < 0 || d < best) {
                best = d;
                choice = item;
            }
        }
    }
    if (m_pSource)
        m_pSource->SelectStock(choice->stock, choice);
    return true;
}

bool CDrawTStarField::FillTipText(TipTextInfo* tip, const plat::Point* point) const
{
    if (!tip)
        return false;
    tip->Clear();
    const plat::Point pt = point ? *point : plat::Point{0, 0};
    const CDoublePoint v = PointToValue(pt.x, pt.y);
    tip->xText = StarFormat("%%.%df", m_nDecimals, v.x);
    tip->yText = StarFormat("%%.%df", m_nDecimals, v.y);
    plat::Rect r;
    GetPainterRect(&r);
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
        return true;
    std::vector<StarFieldItem*> found;
    FindItemsNear(&found, v);
    for (StarFieldItem* item : found) {
        if (!item->stock)
            continue;
        tip->text += "代码:" + item->stock->key.codeText() + "\r\n名称:" + item->stock->GetName() + "\r\n";
        tip->text += " X    :" + StarFormat("%%.%df", m_nDecimals, item->x.value) + "\r\n";
        tip->text += " Y    :" + StarFormat("%%.%df", m_nDecimals, item->y.value) + "\r\n";
    }
    return true;
}

int CDrawTStarField::AxisDecimals(int column) const
{
    switch (column) {
    case kStarColumnVolume:
    case kStarColumnLastVolume:
    case kStarColumnBidAskDiff:
    case kStarColumnTotalShares:
        return 0;
    default:
        return m_nDecimals;
    }
}

std::string CDrawTStarField::CountText() const
{
    int count = 0;
    Items(&count);
    return "星星数： " + std::to_string(count) + " 个";
}

void CDrawTStarField::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !dc || !m_pSource)
        return;
    painter->BeginDraw(dc);
    int xColumn = 0, yColumn = 0;
    Columns(&xColumn, &yColumn);
    painter->SetXAxis(m_minX.value, m_maxX.value, -1, 0, 1, AxisDecimals(xColumn), -1);
    painter->SetValueRange(m_dMinY, m_dMaxY, -1, 0, 1, AxisDecimals(yColumn), -1);
    const bool sharesAxis = xColumn == kStarColumnFloatA || xColumn == kStarColumnSharesB;
    const std::string xTitle = sharesAxis ? std::string("流通盘(万股)") : GetColumnTitle(std::uint16_t(xColumn));
    const std::string yTitle = GetColumnTitle(std::uint16_t(yColumn));
    // The axis names take their places first: a scale text there is left out, not drawn under them.
    for (plat::Rect note : {painter->BottomNoteBox(xTitle.c_str(), kNoteAtRight),
                            painter->CornerNoteBox(yTitle.c_str(), false)})
        if (!note.isEmpty())
            painter->KeepLabelsClearOf({note.left - kNoteGap, note.top, note.right + kNoteGap, note.bottom});
    painter->DrawGrid();
    painter->DrawFrame(dc);

    int count = 0;
    StarFieldItem* items = Items(&count);
    if (const plat::ImageList* images = gfx_support::ChartImages()) {
        for (int i = 0; items && i < count; ++i) {
            const plat::Point p = ValueToPoint({items[i].x.value, items[i].y.value});
            const plat::Rect area = StarArea();
            // Values beyond the ranges of the last rebuild are held at the border.
            const int x = std::clamp(p.x == 0 && items[i].x.value < m_minX.value ? area.left : p.x, area.left,
                                     area.right);
            const int y = std::clamp(p.y == 0 && items[i].y.value < m_dMinY ? area.bottom : p.y, area.top,
                                     area.bottom);
            images->draw(*dc, items[i].GetImageIndex(), x - kStarInset, y - kStarInset, 0);
        }
    }

    painter->DrawBottomNote(xTitle.c_str(), kNoteAtRight);
    painter->DrawCornerNote(yTitle.c_str(), false);

    std::string name = m_strFigureName;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    CToptextType title{"星空图", 0.0, gfx_support::EntryColor(gfx_support::NamedColor("图元内顶部标题文本")), 0, 0};
    CToptextType category{name, 0.0, gfx_support::EntryColor(gfx_support::NamedColor("名称文本")), 0, 0};
    CToptextType counted{CountText(), 0.0, gfx_support::EntryColor(gfx_support::NamedColor("固定文本")), 0, 0};
    const CToptextType* strip[] = {&title, &category, &counted};
    DrawTitleItems(painter, strip);
    painter->EndDraw();
    CKtMinuteFigure::Draw(dc, clip);
}
