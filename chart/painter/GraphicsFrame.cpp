// The painter's fonts, text and line primitives, frame and bottom axis.
#include "chart/painter/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/GraphicsSupport.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"

using namespace gfx_support;

namespace {

// Columns closer than this many pixels are thinned out.
constexpr int kMinColumnPixels = 35;

const char* FrameFontName(int kind)
{
    switch (kind) {
    case kFontBottomAxis:
        return "横向坐标";
    case kFontScale:
    case kFontScaleMeasure:
    case kFontCornerNote:
    case kFontTrendRight:
        return "纵向坐标";
    case kFontMultiplier:
        return "放大倍数";
    case kFontTitle:
        return "图元顶部标题";
    default:
        return "图元内文本";
    }
}

} // namespace

plat::Font* CGraphics::FontOfKind(int kind)
{
    FontProperty* entry = GetPublicData()->FindFontEntry(FrameFontName(kind));
    return entry ? entry->GetFont() : nullptr;
}

std::string CGraphics::TimeText(double value, int kind) const
{
    CKtBase* page = GetOwnerPage();
    if (!page)
        return {};
    std::string out;
    page->FormatTime(&out, int(value), std::string(), kind);
    return out;
}

void CGraphics::DrawStyledLine(int x1, int y1, int x2, int y2, int penWidth, int penStyle)
{
    if (!m_pDC)
        return;
    plat::PenSelect pen(*m_pDC, plat::Pen(penStyle, penWidth, EntryColor(NamedColor("分时图, 中间横线"))));
    m_pDC->moveTo(x1, y1);
    m_pDC->lineTo(x2, y2);
}

void CGraphics::DrawLine(int x1, int y1, int x2, int y2, int dotStep, const ColorProperty* entry)
{
    if (!m_pDC)
        return;
    if (dotStep != 0) {
        if (entry)
            DrawDottedLine(x1, y1, x2, y2, dotStep, entry->crColor);
        return;
    }
    if (entry) {
        plat::PenSelect pen(*m_pDC, EntryPen(entry));
        m_pDC->moveTo(x1, y1);
        m_pDC->lineTo(x2, y2);
        return;
    }
    m_pDC->moveTo(x1, y1);
    m_pDC->lineTo(x2, y2);
}

void CGraphics::DrawDottedLine(int x1, int y1, int x2, int y2, int step, plat::Color color)
{
    if (!m_pDC || step <= 0)
        return;
    if (y1 == y2) {
        for (int x = x1; x <= x2; x += step)
            m_pDC->setPixel(x, y1, color);
    } else {
        for (int y = y1; y <= y2; y += step)
            m_pDC->setPixel(x1, y, color);
    }
}

void CGraphics::DrawRectOutline(int left, int top, int right, int bottom)
{
    if (!m_pDC)
        return;
    m_pDC->moveTo(left, top);
    m_pDC->lineTo(right, top);
    m_pDC->lineTo(right, bottom);
    m_pDC->lineTo(left, bottom);
    m_pDC->lineTo(left, top);
}

int CGraphics::PlacedTextTop(int y, int height) const
{
    if (m_nTextVAlign == 4)
        y -= height / 2;
    else if (m_nTextVAlign == 8)
        y -= height;
    // An axis text stays inside the figure: the end rows of a scale and the time texts are
    // moved in rather than drawn over the next pane.
    if (m_nLabelSide >= 0 && m_nLabelSide <= 3 && m_rcFigure.height() > height) {
        if (y + height > m_rcFigure.bottom)
            y = m_rcFigure.bottom - height;
        if (y < m_rcFigure.top)
            y = m_rcFigure.top;
    }
    return y;
}

void CGraphics::DrawText(int x, int y, const char* text, int flags)
{
    if (!m_pDC || !text)
        return;
    const plat::Size size = m_pDC->getTextExtent(text);
    if (m_nTextHAlign == 1)
        x -= size.cx / 2;
    else if (m_nTextHAlign == 2)
        x -= size.cx;
    y = PlacedTextTop(y, size.cy);
    if (m_nLabelSide >= 0 && m_nLabelSide <= 3) {
        // An axis text gives way to a note that takes its place.
        const plat::Rect box{x, y, x + size.cx, y + size.cy};
        if (std::any_of(m_labelsClearOf.begin(), m_labelsClearOf.end(),
                        [&](const plat::Rect& note) { return !box.intersected(note).isEmpty(); }))
            return;
    }
    if (flags & 0x2) {
        plat::PenSelect pen(*m_pDC, EntryPen(m_ppFrameColor[0]));
        DrawRectOutline(x, y, x + size.cx, y + size.cy - 3);
    }
    if (m_nLabelSide >= 0)
        m_axisLabels.push_back({m_nLabelSide, plat::Rect{x, y, x + size.cx, y + size.cy}, text});
    const int oldMode = m_pDC->setBkMode(plat::TRANSPARENT);
    m_pDC->textOut(x, y, text);
    m_pDC->setBkMode(oldMode);
    if (m_textProbe)
        m_textProbe(x, y, text, m_pDC->textColor());
}

std::string CGraphics::FormatValue(int decimals, double v) const
{
    char buffer[96];
    // The size decides the unit, not the sign: a scale running below zero (OBV) keeps one form.
    const double size = std::abs(v);
    if (m_nUnitDivisor == 1 && size >= 100000000.0)
        plat::formatC(buffer, sizeof buffer, "%.2f亿", v / 100000000.0);
    else if (m_nUnitDivisor == 1 && size >= 100000.0)
        plat::formatC(buffer, sizeof buffer, "%.2f万", v / 10000.0);
    else
        plat::formatC(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, v);
    std::string out = buffer;
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

int CGraphics::MeasureScaleText(plat::Dc* dc, bool packed)
{
    if (!dc || !m_pOwner || m_dMax == 0.0)
        return -1;
    const double v = m_nUnitDivisor != 0 ? m_dMax / m_nUnitDivisor : m_dMax;
    const std::string text = FormatValue(m_nDecimals, v);
    plat::FontSelect font(*dc, FontOfKind(kFontScaleMeasure));
    const int width = text.empty() ? 0 : dc->getTextExtent(text).cx;
    if (packed)
        return text.empty() ? 8 : int(plat::utf8CharCount(text) << 16) | width;
    return m_tickLen[0] + width;
}

std::string CGraphics::MultiplierText(int m)
{
    switch (m) {
    case 10:
        return "x10";
    case 100:
        return "x百";
    case 1000:
        return "x千";
    case 10000:
        return "x万";
    case 100000:
        return "x10万";
    case 1000000:
        return "x百万";
    case 10000000:
        return "x仟万";
    case 100000000:
        return "x亿";
    case 1000000000:
        return "x10亿";
    default:
        return "越界";
    }
}

plat::Rect CGraphics::BottomNoteBox(const char* text, int side) const
{
    if (!m_pDC || !text)
        return {};
    plat::FontSelect font(*m_pDC, FontOfKind(kFontBottomAxis));
    const plat::Size size = m_pDC->getTextExtent(text);
    int x = side == 2 ? m_plot.right - 8 : m_plot.left + 8;
    if (side == 1)
        x -= size.cx / 2;
    else if (side == 2)
        x -= size.cx;
    const int y = m_plot.bottom + m_rcMargin.bottom / 2 + 1 - size.cy / 2;
    return {x, y, x + size.cx, y + size.cy};
}

void CGraphics::DrawBottomNote(const char* text, int side)
{
    if (!m_pDC || !text)
        return;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontBottomAxis));
    // In the scale texts' colour: the DC's own may be the background's.
    plat::TextColorSelect color(*m_pDC, EntryColor(m_ppScaleTextColor[0]));
    SetTextAlign(side, 4);
    const int x = side == 2 ? m_plot.right - 8 : m_plot.left + 8;
    DrawText(x, m_plot.bottom + m_rcMargin.bottom / 2 + 1, text, 0);
    m_axisLabels.push_back({kNoteSide, BottomNoteBox(text, side), text});
}

// The left margin's first (or last) grid row, short of the plot by 4 pixels.
static plat::Rect CornerNoteRectOf(const PlotArea& plot, const plat::Rect& margin, int gridRows, bool bottom)
{
    const int rowHeight = gridRows != 0 ? plot.height / gridRows : plot.height;
    plat::Rect rc{plot.left - margin.left + 8, plot.top, plot.left - 4, plot.top + rowHeight};
    if (bottom) {
        rc.top = plot.bottom - rowHeight;
        rc.bottom = plot.bottom - 1;
    }
    return rc;
}

plat::Rect CGraphics::CornerNoteBox(const char* text, bool bottom) const
{
    if (!m_pDC || !text || !*text)
        return {};
    plat::FontSelect font(*m_pDC, FontOfKind(kFontCornerNote));
    const plat::Rect rc = CornerNoteRectOf(m_plot, m_rcMargin, m_nGridRows, bottom);
    plat::Rect box = rc;
    m_pDC->drawText(text, box, plat::DT_WORDBREAK | plat::DT_CALCRECT);
    box.right = std::min(box.right, rc.right);
    box.bottom = std::min(box.bottom, rc.bottom);
    if (bottom)
        box = {box.left, rc.bottom - box.height(), box.right, rc.bottom};
    return box;
}

void CGraphics::DrawCornerNote(const char* text, bool bottom)
{
    if (!m_pDC || !text)
        return;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontCornerNote));
    plat::TextColorSelect color(*m_pDC, EntryColor(m_ppScaleTextColor[0]));
    plat::Rect rc = CornerNoteRectOf(m_plot, m_rcMargin, m_nGridRows, bottom);
    m_pDC->drawText(text, rc, bottom ? plat::DT_WORDBREAK | plat::DT_BOTTOM : plat::DT_WORDBREAK);
    m_axisLabels.push_back({kNoteSide, CornerNoteBox(text, bottom), text});
}

void CGraphics::DrawFrame(plat::Dc* dc)
{
    plat::Dc* const saved = m_pDC;
    if (dc)
        m_pDC = dc;
    if (!m_pDC)
        return;
    if (m_pOwner) {
        plat::PenSelect frame(*m_pDC, EntryPen(m_ppFrameColor[0]));
        const PlotArea& p = m_plot;
        if (IsIntradayOwner() && TestState(kGfxTrendMode)) {
            DrawRectOutline(p.left, p.top, p.right, p.bottom);
        } else if (IsIntradayOwner()) {
            DrawLine(p.left, m_rcFigure.top, p.left, p.bottom, 0, nullptr);
            DrawLine(p.left, p.top, p.right, p.top, 0, nullptr);
            DrawLine(p.right, m_rcFigure.top, p.right, p.bottom, 0, nullptr);
            DrawLine(m_rcFigure.left, p.bottom, m_rcFigure.right + 2, p.bottom, 0, nullptr);
        } else {
            DrawLine(p.left, p.top, p.right, p.top, 0, m_ppGridVColor[0]);
            DrawLine(p.left, m_rcFigure.top, p.left, p.bottom, 0, nullptr);
            DrawLine(m_rcFigure.left, p.bottom, m_rcFigure.right + 2, p.bottom, 0, nullptr);
        }
    }
    {
        plat::PenSelect tick(*m_pDC, EntryPen(m_ppTickColor[0]));
        plat::TextColorSelect color(*m_pDC, EntryColor(m_ppScaleTextColor[0]));
        if (TestState(kGfxBottomAxis)) {
            SetTextAlign(1, 0);
            KeepAxisLabels(3);
            DrawBottomAxis();
        }
        if (TestState(kGfxLeftTexts)) {
            SetTextAlign(2, 4);
            KeepAxisLabels(0);
            if (TestState(kGfxTrendMode))
                DrawLeftTrendScale();
            else
                DrawLeftScale();
        }
        if (!m_bLegendMode && TestState(kGfxRightTexts)) {
            KeepAxisLabels(1);
            if (TestState(kGfxTrendMode))
                DrawRightTrendScale();
            else if (m_pOwner && !IsIntradayOwner())
                DrawRightScale();
        }
        KeepAxisLabels(-1);
    }
    if (dc)
        m_pDC = saved;
}

void CGraphics::KeepAxisLabels(int side)
{
    m_nLabelSide = side;
    if (side >= 0)
        std::erase_if(m_axisLabels, [side](const AxisLabel& label) { return label.side == side; });
}

int CGraphics::TimeColumnMultiplier() const
{
    if (IsMultiDayPage() || IsTickPage())
        return 1;
    int c = m_nGridColumns < 1 ? 1 : m_nGridColumns;
    int k = 1;
    while (c > 0 && m_plot.width / c < kMinColumnPixels) {
        c /= 2;
        k *= 2;
    }
    return k;
}

void CGraphics::DrawBottomAxis()
{
    const int n = m_nXDivisions;
    if (!m_pDC || n == 0)
        return;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontBottomAxis));
    const bool timeAxis = TestState(kGfxTimeAxis);
    const bool special = IsMultiDayPage() || IsTickPage();
    const int every = m_nXLabelEvery > 0 ? m_nXLabelEvery : 1;
    const int k = TimeColumnMultiplier();
    bool anyLabel = false;
    int lastLabel = 0;
    bool anyText = false;
    int prevTextX = 0;
    const PlotArea& p = m_plot;
    for (int i = 0; i <= n; ++i) {
        if ((i == 0 && TestState(kGfxNoFirstDivision)) || (i == n && TestState(kGfxNoLastDivision)))
            continue;
        const int x = int(p.left + double(p.width) * i / n);
        const bool end = i == 0 || i == n;
        int tickEnd = p.bottom + 2;
        if (i % every == 0) {
            tickEnd = p.bottom + m_tickLen[3];
            std::string text;
            bool drop = false;
            if (timeAxis) {
                const double value = double(i / every) * m_nXStep + m_dXStart;
                const int kind = special ? 2 : (i == n ? 4 : 3);
                text = TimeText(value, kind);
                if (!special && !end) {
                    const int minutes = MinutesOfTimeText(text);
                    if (minutes < 0 || minutes % 30 != 0)
                        drop = true;
                    else if (anyLabel && i - lastLabel < every * k)
                        drop = true;
                }
            } else {
                double v = m_dXFrom + i * (m_dXTo - m_dXFrom) / n;
                if (m_nXStep != 0)
                    v /= m_nXStep;
                text = FormatValue(m_nXDecimals, v);
            }
            const int cx = text.empty() ? 0 : m_pDC->getTextExtent(text).cx;
            // A value (not a time) at either end is moved in rather than cut by the figure's edge.
            int labelX = x;
            if (!timeAxis && m_rcFigure.width() > cx)
                labelX = std::clamp(x, m_rcFigure.left + cx / 2, m_rcFigure.right - (cx - cx / 2));
            if (!drop && (text.empty() || (anyText && labelX - prevTextX < cx + 1)))
                drop = true;
            if (drop)
                continue;
            if (!(anyLabel && i - lastLabel == every * (k - 1) && k >= 2 && i != n)) {
                lastLabel = i;
                anyLabel = true;
            }
            // A text this close to the end goes. The end's own stays on one day's axis (its closing
            // time); a multi-day axis would name the last day there a second time.
            if ((!end || (i == n && IsMultiDayPage())) && n - i < every * k)
                continue;
            DrawText(labelX, p.bottom + m_tickLen[3], text.c_str(), 0);
            anyText = true;
            prevTextX = labelX;
        }
        if (i > 0 && i < n) {
            m_pDC->moveTo(x, p.bottom);
            m_pDC->lineTo(x, tickEnd);
        }
    }
}

void CGraphics::DrawLegendItem(plat::Color color, int row, const char* text)
{
    if (!m_pDC)
        return;
    plat::LogFont& lf = DefaultLogFont();
    const int charHeight = std::max(15, int(m_nMinSide / 25));
    lf.height = -charHeight;
    lf.weight = 500;
    const plat::Font created(lf);
    const int height = charHeight;
    const int u = (m_rcFigure.right - m_plot.right) / 20 + 1;
    const int x1 = m_plot.right + 2 * u;
    const int y = m_plot.top + row * 3 * height / 2;
    m_pDC->moveTo(x1, y);
    m_pDC->lineTo(x1 + 4 * u, y);
    plat::FontSelect font(*m_pDC, &created);
    plat::TextColorSelect textColor(*m_pDC, color);
    SetTextAlign(0, 4);
    DrawText(x1 + 5 * u, y, text, 0);
}
