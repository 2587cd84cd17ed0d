// The painter's value scales (plain, integer, percent and trend) and the grid behind the plot.
#include "chart/painter/Graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>

#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/GraphicsSupport.h"
#include "platform/base/NumberText.h"

using namespace gfx_support;

namespace {

constexpr double kGoldenLevels[] = {0.191, 0.382, 0.5, 0.618, 0.809};
constexpr double kQuarterLevels[] = {0.25, 0.5, 0.75};

// The change of v against base in percent, "%.2f%%"; signed shows a minus below the base (the
// trend scale's lower half, which colour alone leaves unreadable for some users).
std::string ScalePercentText(double v, double base, bool signed_ = false)
{
    double percent = base != 0.0 ? (v - base) / base * 100.0 : 0.0;
    if (!signed_ || std::fabs(percent) < 0.005) percent = std::fabs(percent);
    char buffer[64];
    plat::formatC(buffer, sizeof buffer, "%.2f%%", percent);
    return buffer;
}

// The fractions of the level kinds 7 and 8; empty for the others.
std::vector<double> ScaleKindFractions(int kind)
{
    if (kind == 7)
        return {std::begin(kGoldenLevels), std::end(kGoldenLevels)};
    if (kind == 8)
        return {std::begin(kQuarterLevels), std::end(kQuarterLevels)};
    return {};
}

} // namespace

int CGraphics::ScaleMultiplierFor(int packedMeasure, int sideSize)
{
    const int n = packedMeasure >> 16;
    if (packedMeasure <= 0 || n <= 0)
        return 1;
    const int w = packedMeasure & 0xFFFF;
    const int excess = w - sideSize;
    const int average = w / n;
    if (average <= 0 || excess <= 0)
        return 1;
    const int d = int(std::ceil(double(excess) / average));
    int m = 1;
    for (int i = 0; i < d && m <= 100000000; ++i)
        m *= 10;
    return m;
}

int CGraphics::ScaleMultiplier(int sideSize)
{
    if (!m_pOwner || IsIntradayOwner())
        return 1;
    return ScaleMultiplierFor(MeasureScaleText(m_pDC, true), sideSize);
}

std::int64_t CGraphics::IntegerScaleStep(double top, int n)
{
    if (n <= 0)
        n = 1;
    const double raw = top / n + 1;
    if (!(raw < 4e18 && raw > -4e18))
        return 0;  // no step for a top beyond any volume
    std::int64_t s = std::int64_t(raw);
    if (s < 5)
        s += s % 2;
    else
        s = (s + 4) / 5 * 5;
    return s;
}

plat::Color CGraphics::CompareColor(double v, double base) const
{
    if (v > base)
        return EntryColor(RiseEntry());
    if (v < base)
        return EntryColor(FallEntry());
    return EntryColor(EqualEntry());
}

void CGraphics::DrawScaleText(int x, int y, const std::string& text, plat::Color* color, int flags)
{
    if (text.empty())
        return;
    // The multiplier (flags 0x2) sits beside the labels, not on a row of its own.
    if (m_bScaleWalk && flags == 0 && m_pDC) {
        const int height = m_pDC->getTextExtent("0").cy;
        if (m_bScaleDrawn && std::abs(y - m_nScaleLastY) < height)
            return;
        // A short pane's lowest label stands in the row of the time texts (its middle inside
        // it; at the plot's bottom it only touches that row): it gives way to the times.
        const int middle = PlacedTextTop(y, height) + height / 2;
        if (TestState(kGfxBottomAxis))
            for (const AxisLabel& time : m_axisLabels)
                if (time.side == 3 && middle >= time.box.top && middle < time.box.bottom)
                    return;
        m_bScaleDrawn = true;
        m_nScaleLastY = y;
    }
    if (color) {
        plat::TextColorSelect scope(*m_pDC, *color);
        DrawText(x, y, text.c_str(), flags);
    } else {
        DrawText(x, y, text.c_str(), flags);
    }
}

void CGraphics::WalkScaleRows(int shortFrom, int longFrom, int edge, const ScaleRowLabel& label,
                              const std::function<void(int y)>& droppedLast)
{
    const PlotArea& p = m_plot;
    const int n = m_nYDivisions;
    const int every = m_nYLabelEvery > 0 ? m_nYLabelEvery : 1;
    struct WalkScope {
        CGraphics& g;
        explicit WalkScope(CGraphics& graphics) : g(graphics) { g.m_bScaleWalk = true, g.m_bScaleDrawn = false; }
        ~WalkScope() { g.m_bScaleWalk = false; }
    } scope(*this);
    for (int i = 0; i <= n && n > 0; ++i) {
        int y = int(p.top + double(p.height) * i / n);
        int tickStart = shortFrom;
        if (i % every == 0) {
            tickStart = longFrom;
            if (i == 0 && !TestState(kGfxTopLabel))
                continue;
            if (i / every == n / every && !TestState(kGfxBottomLabel)) {
                if (droppedLast)
                    droppedLast(y);
                continue;
            }
            y = label(i, y);
        }
        if (i > 0 && i < n) {
            m_pDC->moveTo(tickStart, y);
            m_pDC->lineTo(edge, y);
        }
    }
}

void CGraphics::DrawLeftScale()
{
    if (!m_pDC || !IsRangeSet())
        return;
    double top = m_dMax, bottom = m_dMin;
    const int m = ScaleMultiplier(m_side[0].size);
    top /= m;
    bottom /= m;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontScale));
    const PlotArea& p = m_plot;
    const int rows = m_nGridRows;
    double r = 1.0;
    if (rows != 0 && m_nScaleKind == 4)
        r = std::pow(10.0, (std::log10(top) - std::log10(bottom)) / rows);
    else if (rows != 0 && m_nScaleKind == 5)
        r = std::exp((std::log(top) - std::log(bottom)) / rows);
    const bool overlay = IsOverlayMode();
    const int textX = p.left - m_tickLen[0];

    const auto valueText = [&](double v, plat::Color* color, bool* colored) {
        *colored = false;
        if (overlay) {
            *color = CompareColor(v, m_dBaseValue);
            *colored = true;
            return ScalePercentText(v, m_dBaseValue);
        }
        return FormatValue(m_nDecimals, m_nUnitDivisor != 0 ? v / m_nUnitDivisor : v);
    };

    if (m_nScaleKind == 7 || m_nScaleKind == 8) {
        m_aLevels = ScaleKindFractions(m_nScaleKind);
        for (double f : m_aLevels) {
            const int y = p.top + int(p.height * f);
            const double v = top - (top - bottom) * f;
            plat::Color color = 0;
            std::string text;
            bool colored = false;
            if (overlay) {
                char buffer[64];
                plat::formatC(buffer, sizeof buffer, "%s%.2f", v < 0 ? "-" : "", std::fabs(v - m_dBaseValue));
                text = buffer;
                color = v < 0 ? EntryColor(FallEntry()) : v > 0 ? EntryColor(RiseEntry()) : EntryColor(EqualEntry());
                colored = true;
            } else {
                text = valueText(v, &color, &colored);
            }
            DrawScaleText(textX, y, text, colored ? &color : nullptr);
            m_pDC->moveTo(textX, y);
            m_pDC->lineTo(p.left, y);
        }
        m_aLevels.clear();
        return;
    }

    const int n = m_nYDivisions;
    const int every = m_nYLabelEvery > 0 ? m_nYLabelEvery : 1;
    const auto multiplier = [&](int y) {
        if (m <= 1)
            return;
        plat::FontSelect multiplierFont(*m_pDC, FontOfKind(kFontMultiplier));
        plat::Color inverse = InverseColor(EntryColor(NamedColor("背景")));
        DrawScaleText(textX, y - 2 * m_tickLen[3], MultiplierText(m), &inverse, 0x2);
    };
    WalkScaleRows(p.left - 1, textX, p.left, [&](int i, int y) {
        double v = 0.0;
        bool hasValue = true;
        plat::Color color = 0;
        bool colored = false;
        if (m_nScaleKind == 4 || m_nScaleKind == 5) {
            v = top / std::pow(r, rows - i / every - 1);
            const int h = ValueToY(v);
            if (h < 0)
                return y;  // no logarithm there: no text, the tick stays on its row
            y = p.bottom - h;
        } else if (top == 0.0) {
            hasValue = false;
        } else if (m_bIntegerScale) {
            const int labels = n / every;
            const std::int64_t s = IntegerScaleStep(top, labels);
            const std::int64_t scaleTop = labels * s;
            m_nIntScaleTop = std::int32_t(std::clamp<std::int64_t>(scaleTop, INT32_MIN, INT32_MAX));
            v = double(scaleTop - i * s / every);
            color = EntryColor(NamedColor("成交量纵坐标文本"));
            colored = true;
        } else {
            v = top - (top - bottom) * i / n;
        }
        if (hasValue) {
            bool overlayColored = false;
            plat::Color overlayColor = color;
            std::string text = valueText(v, &overlayColor, &overlayColored);
            if (overlayColored) {
                color = overlayColor;
                colored = true;
            }
            DrawScaleText(textX, y, text, colored ? &color : nullptr);
        }
        return y;
    }, multiplier);
}

void CGraphics::DrawRightScale()
{
    if (!m_pDC || !IsRangeSet())
        return;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontScale));
    plat::TextColorSelect textColor(*m_pDC, EntryColor(m_ppScaleTextColor[0]));
    SetTextAlign(0, 4);
    const PlotArea& p = m_plot;
    if (!m_aLevels.empty()) {
        for (double v : m_aLevels) {
            if (v == m_dMin)
                continue;
            const int h = ValueToY(v);
            if (h < 0)
                continue;
            const int y = p.bottom - h;
            m_pDC->moveTo(p.right + m_tickLen[2], y);
            m_pDC->lineTo(p.right, y);
            DrawText(m_rcFigure.right, y, FormatValue(m_nDecimals, v).c_str(), 0);
            DrawDottedLine(p.left + 1, y, p.right - 1, y, 3, EntryColor(m_ppGridHColor[0]));
        }
        return;
    }
    double top = m_dMax, bottom = m_dMin;
    const int m = ScaleMultiplier(m_rcMargin.right);
    top /= m;
    bottom /= m;
    const bool overlay = IsOverlayMode();
    const int n = m_nYDivisions;
    const auto multiplier = [&](int y) {
        if (m <= 1)
            return;
        plat::FontSelect multiplierFont(*m_pDC, FontOfKind(kFontMultiplier));
        plat::Color inverse = InverseColor(EntryColor(NamedColor("背景")));
        DrawScaleText(m_rcFigure.right, y - m_tickLen[3] - 1, MultiplierText(m), &inverse, 0x2);
    };
    WalkScaleRows(p.right + 1, p.right + m_tickLen[2], p.right, [&](int i, int y) {
        const double v = top - (top - bottom) * i / n;
        if (overlay) {
            plat::Color color = CompareColor(v, m_dBaseValue);
            DrawScaleText(p.right + m_tickLen[0], y, ScalePercentText(v, m_dBaseValue), &color);
        } else {
            DrawScaleText(p.right + m_tickLen[0], y,
                          FormatValue(m_nDecimals, m_nUnitDivisor != 0 ? v / m_nUnitDivisor : v), nullptr);
        }
        return y;
    }, multiplier);
}

void CGraphics::DrawLeftTrendScale()
{
    if (!m_pDC || !IsRangeSet() || !m_pOwner || !GetOwnerPage())
        return;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontScaleMeasure));
    const PlotArea& p = m_plot;
    const int n = m_nYDivisions;
    const int textX = p.left - m_tickLen[0];
    WalkScaleRows(p.left - 1, textX, p.left, [&](int i, int y) {
        const double v = m_dMax - i * (m_dMax - m_dMin) / n;
        plat::Color color = CompareColor(v, m_dTrendBase);
        DrawScaleText(textX, y, FormatValue(m_nDecimals, m_nUnitDivisor != 0 ? v / m_nUnitDivisor : v), &color);
        return y;
    }, nullptr);
}

void CGraphics::DrawRightTrendScale()
{
    if (!m_pDC || !IsRangeSet() || !m_pOwner || !GetOwnerPage())
        return;
    if (m_nScaleKind != 0 && m_nScaleKind != 1)
        return;
    plat::FontSelect font(*m_pDC, FontOfKind(kFontTrendRight));
    SetTextAlign(0, 4);
    // The fixed-text colour stands between the texts; the caller's colour comes back at the end.
    plat::TextColorSelect fixed(*m_pDC, m_bFixedTextRestore ? EntryColor(NamedColor("固定文本")) : m_pDC->textColor());
    const PlotArea& p = m_plot;
    const int n = m_nYDivisions;
    WalkScaleRows(p.right + 2, p.right + m_tickLen[2], p.right, [&](int i, int y) {
        const double v = m_dMax - i * (m_dMax - m_dMin) / n;
        plat::Color color = CompareColor(v, m_dTrendBase);
        const std::string text = TestState(kGfxPlainValues)
                                     ? FormatValue(m_nDecimals, m_nUnitDivisor != 0 ? v / m_nUnitDivisor : v)
                                     : ScalePercentText(v, m_dTrendBase, true);
        DrawScaleText(p.right + m_tickLen[2], y, text, &color);
        return y;
    }, nullptr);
}

void CGraphics::DrawGrid()
{
    if (!m_pDC)
        return;
    const PlotArea& p = m_plot;
    const bool multiDay = IsMultiDayPage();
    const bool ordinary = !multiDay && !IsTickPage();
    const int columns = m_nGridColumns;

    if (multiDay && columns <= 10 && columns > 0) {
        m_rcHistoryBack = {p.left, p.top, p.left + int(double(columns - 1) * p.width / columns) + 1, p.bottom + 1};
        ColorProperty* back = NamedColor("历史分时背景");
        plat::PenSelect pen(*m_pDC, EntryPen(back));
        plat::BrushSelect brush(*m_pDC, plat::Brush(EntryColor(back)));
        m_pDC->rectangle(m_rcHistoryBack);
    }

    if (GetPublicData()->HasOptions(kOptGridV, 0) && IsIntradayOwner() && columns > 0) {
        plat::PenSelect pen(*m_pDC, EntryPen(m_ppGridVColor[0]));
        if (multiDay && columns <= 10) {
            ColorProperty* separator = NamedColor("历史分时分割线");
            for (int q = 1; q < columns - 1; ++q) {
                const int x = int(double(q) * p.width / columns) + p.left;
                DrawLine(x, p.top + 1, x, p.bottom - 1, 1, separator);
            }
        } else {
            const int k = TimeColumnMultiplier();
            int last = 0;
            int count = 0;
            for (int q = 1; q < columns; ++q) {
                const int x = int(double(q) * p.width / columns) + p.left;
                if (ordinary) {
                    const int minutes = MinutesOfTimeText(TimeText(double(q) * m_nXStep + m_dXStart, 3));
                    if (minutes < 0 || minutes % 30 != 0)
                        continue;
                    if (q - last < k || columns - q < k)
                        continue;
                }
                last = q;
                ++count;
                const int step = TestState(kGfxAlternateGrid) && count % 2 == 0 ? 1 : 3;
                DrawLine(x, p.top + 1, x, p.bottom - 1, step, m_ppGridVColor[0]);
            }
        }
    }

    const int rows = m_nGridRows;
    if (m_aLevels.empty() && rows != 0) {
        const bool trend = TestState(kGfxTrendMode);
        const bool plainOwner = m_pOwner && !IsIntradayOwner();
        ColorProperty* middle = NamedColor("分时图, 中间横线");
        const int middleWidth = middle ? middle->nPenWidth : 1;
        const int middleStyle = middle && middle->nPenStyle >= 0 ? middle->nPenStyle : plat::PS_SOLID;
        const double range = m_dMax - m_dMin;
        if (m_nScaleKind == 5 || m_nScaleKind == 7 || m_nScaleKind == 8) {
            int middleIndex = 0;
            if (m_nScaleKind == 5) {
                for (int q = 1; q < rows; ++q)
                    m_aLevels.push_back(q * range / rows);
                middleIndex = rows / 2;
            } else if (m_nScaleKind == 8) {
                for (int q = 1; q <= 3; ++q)
                    m_aLevels.push_back(q * range / 4);
                middleIndex = 1;
            } else {
                for (double f : kGoldenLevels)
                    m_aLevels.push_back(range * f);
                middleIndex = 2;
            }
            double r = 1.0;
            if (m_nScaleKind == 5 && m_dMin > 0 && m_dMax > 0)
                r = std::exp((std::log(m_dMax) - std::log(m_dMin)) / rows);
            for (int j = 0; j < int(m_aLevels.size()); ++j) {
                int y = range != 0.0 ? int(p.height * m_aLevels[j] / range) + p.top : p.top;
                if (trend && j == middleIndex) {
                    DrawStyledLine(p.left, y, p.right - 1, y, middleWidth, middleStyle);
                } else if (plainOwner) {
                    if (m_nScaleKind == 5) {
                        const int h = ValueToY(m_dMax / std::pow(r, rows - j - 1));
                        if (h >= 0)
                            y = p.bottom - h;
                    }
                    if (GetPublicData()->HasOptions(kOptGridHOther, 0))
                        DrawDottedLine(p.left + 1, y, p.right - 1, y, 3, EntryColor(m_ppGridHColor[0]));
                } else if (GetPublicData()->HasOptions(kOptGridHIntraday, 0)) {
                    DrawLine(p.left + 1, y, p.right, y, 0, m_ppGridHColor[0]);
                }
            }
        } else {
            double r = 1.0;
            if (m_nScaleKind == 4 && m_dMin > 0 && m_dMax > 0)
                r = std::pow(10.0, (std::log10(m_dMax) - std::log10(m_dMin)) / rows);
            for (int q = 1; q < rows; ++q) {
                int y = int(double(q) * p.height / rows) + p.top;
                if (trend && q == rows / 2) {
                    DrawStyledLine(p.left, y, p.right - 1, y, middleWidth, middleStyle);
                } else if (plainOwner) {
                    if (m_nScaleKind == 4) {
                        const int h = ValueToY(m_dMax / std::pow(r, rows - q));
                        if (h >= 0)
                            y = p.bottom - h;
                    }
                    if (GetPublicData()->HasOptions(kOptGridHOther, 0))
                        DrawDottedLine(p.left + 1, y, p.right - 1, y, 3, EntryColor(m_ppGridHColor[0]));
                } else if (GetPublicData()->HasOptions(kOptGridHIntraday, 0)) {
                    ColorProperty* grid = m_ppGridHColor[0];
                    if (multiDay) {
                        // The styled line's own colour; the grid entry gives only the style.
                        DrawStyledLine(p.left + 1, y, p.right, y, 0,
                                       grid && grid->nPenStyle >= 0 ? grid->nPenStyle : plat::PS_SOLID);
                    } else {
                        DrawLine(p.left + 1, y, p.right, y, 0, grid);
                    }
                }
            }
        }
        m_aLevels.clear();
    }

    if (TestState(kGfxZeroLine) && IsRangeSet() && m_dMax != m_dMin) {
        const int y = p.bottom - int(p.height * (0 - m_dMin) / (m_dMax - m_dMin) + 0.5);
        DrawStyledLine(p.left + 1, y, p.right - 1, y, 1, plat::PS_SOLID);
    }

    // The formula's reference values inside the range, dotted in the grid colour.
    for (double v : m_aReferenceValues) {
        const int h = ValueToY(v);
        if (h < 0)
            continue;
        const int y = p.bottom - h;
        DrawDottedLine(p.left + 1, y, p.right - 1, y, 3, EntryColor(m_ppGridHColor[0]));
    }
}
