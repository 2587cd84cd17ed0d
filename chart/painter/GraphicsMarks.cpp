// The painter's point marks, indicator titles and coloured title items.
#include "chart/painter/KtLinear.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/IndicatorTitle.h"
#include "chart/painter/GraphicsSupport.h"
#include "common/DrawHelpers.h"
#include "common/settings/FormulaLinks.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"

using namespace gfx_support;

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kSqrt2 = 1.4142135623730951;
// Images of the chart image list the titles and marks use.
constexpr int kImageEventIcon = 56;
constexpr int kImageSideIcon = 25;
constexpr int kIconWidth = 16;
// Global option: the side icon goes to the right of the plot.
constexpr std::uint32_t kOptRightSideLabels = 0x100000;
constexpr plat::Color kTitleBlue = 0xFF0000;

// A failure while drawing a title answers 0; nothing leaves the painter.
template <class Draw> int TitleGuarded(Draw&& draw)
{
    try {
        return draw();
    } catch (const std::exception&) {
        return 0;
    }
}

int MarkTrunc(double v) { return int(std::trunc(v)); }

int TextWidth(plat::Dc& dc, const std::string& text) { return text.empty() ? 0 : dc.getTextExtent(text).cx; }

// The separator icon before an indicator's name.
int SeparatorIcon(const CKtMinuteFigure* figure, int objectStyle)
{
    if (figure && figure->HasStyle(kFigureStylePlain))
        return 6;
    if (objectStyle & 0x2)
        return 22;
    if (objectStyle & 0x4)
        return 24;
    if (objectStyle & 0x8)
        return 21;
    return 12;
}

// "KLINE" titles show the part from "<" in the highlight colour: the text before it less the
// character just before the "<", and the part itself.
void SplitKLineTitle(const IndicatorTitle& title, std::string* head, std::string* tail)
{
    *head = title.strTitle;
    tail->clear();
    if (title.strName.empty() || !plat::equalsNoCase(title.strName, "KLINE"))
        return;
    const std::size_t p = title.strTitle.find('<');
    if (p == std::string::npos || p == 0)
        return;
    *tail = title.strTitle.substr(p);
    std::size_t cut = p - 1;
    while (cut > 0 && (static_cast<unsigned char>(title.strTitle[cut]) & 0xC0) == 0x80)
        --cut;
    *head = title.strTitle.substr(0, cut);
}

// A line's label: its name and ":", the ending parameter's name replaced by its value.
std::string LineLabel(const std::string& name, const formula::CMapVariabile* params)
{
    if (name.empty())
        return {};
    if (params) {
        for (int k = 0; k < params->GetOrderCount(); ++k) {
            formula::CValue* value = params->GetAt(k);
            if (!value || !value->HasFlags(formula::kValueNumeric))
                continue;
            const std::string& param = value->GetName();
            const std::size_t p = param.empty() ? std::string::npos : name.find(param);
            if (p == std::string::npos || p + param.size() != name.size())
                continue;
            char buffer[64];
            plat::formatC(buffer, sizeof buffer, "%f", value->GetValue(nullptr));
            return name.substr(0, p) + formula::TrimNumberText(buffer) + ":";
        }
    }
    return name + ":";
}

} // namespace

void CKtLinear::DrawMark(int x, int y, int kind, int size, const std::string& text)
{
    if (!m_pDC)
        return;
    plat::Dc& dc = *m_pDC;
    const double s = size;
    const auto line = [this](int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, 0, nullptr); };
    const auto yPlus = [y](double d) { return MarkTrunc(y + d); };
    const auto yMinus = [y](double d) { return MarkTrunc(y - d); };
    const auto xPlus = [x](double d) { return MarkTrunc(x + d); };
    const auto xMinus = [x](double d) { return MarkTrunc(x - d); };
    const double r1 = kSqrt3 * s / 3, r2 = kSqrt3 * 2 * s / 3, d2 = kSqrt2 * s / 2, d3 = kSqrt3 * s / 2;
    const int half = size / 2;
    switch (kind) {
    case kMarkCross:
        line(x - size, y, x + size, y);
        line(x, y - size, x, y + size);
        break;
    case kMarkDiagonalCross:
        line(xPlus(d2), yMinus(d2), xMinus(d2), yPlus(d2));
        line(xMinus(d2), yMinus(d2), xPlus(d2), yPlus(d2));
        break;
    case kMarkStar:
        line(x - size, y, x + size, y);
        line(x - half, yPlus(d3), x + half, yMinus(d3));
        line(x - half, yMinus(d3), x + half, yPlus(d3));
        break;
    case kMarkSmallCircle:
        dc.arc(plat::Rect{x - 2, y - 2, x + 2, y + 2}, {x, y + 2}, {x, y + 2});
        break;
    case kMarkTriangle:
        line(x - size, yPlus(r1), x + size, yPlus(r1));
        line(x + size, yPlus(r1), x, yMinus(r2));
        line(x, yMinus(r2), x - size, yPlus(r1));
        break;
    case kMarkDiamond:
        dc.moveTo(x - size, y);
        dc.lineTo(x, y + size);
        dc.lineTo(x + size, y);
        dc.lineTo(x, y - size);
        dc.lineTo(x - size, y);
        break;
    case kMarkSquare:
        dc.moveTo(x - size, y - size);
        dc.lineTo(x - size, y + size);
        dc.lineTo(x + size, y + size);
        dc.lineTo(x + size, y - size);
        dc.lineTo(x - size, y - size);
        break;
    case kMarkFilledCircle:
        dc.ellipse(x - size, y - size, x + size, y + size);
        break;
    case kMarkFilledTriangle: {
        const plat::Point pts[] = {{x - size, yPlus(r1)}, {x + size, yPlus(r1)}, {x, yMinus(r2)}};
        dc.polygon(pts, 3);
        break;
    }
    case kMarkFilledDiamond: {
        const plat::Point pts[] = {{x - size, y}, {x, y + size}, {x + size, y}, {x, y - size}};
        dc.polygon(pts, 4);
        break;
    }
    case kMarkFilledSquare:
        dc.rectangle(x - size, y - size, x + size, y + size);
        break;
    case kMarkInvertedSquare:
        dc.patBlt(x - half, y - half, size, size, plat::DSTINVERT);
        break;
    case kMarkFilledTriangleDown: {
        const plat::Point pts[] = {{x, yPlus(r1)}, {x - size, yMinus(r2)}, {x + size, yMinus(r2)}};
        dc.polygon(pts, 3);
        break;
    }
    case kMarkIcon:
        if (const plat::ImageList* images = ChartImages())
            DrawImageListItem(images, dc, kImageEventIcon, x - 12, m_plot.top, plat::ILD_TRANSPARENT, plat::Rect{});
        break;
    case kMarkText:
        dc.textOut(x - half, y - half, text);
        ReportText(x - half, y - half, text, dc.textColor());
        break;
    default:
        break;
    }
}

int CKtLinear::DrawIndicator(CKtMinuteFigure* figure, IndicatorTitle* title,
                             const std::vector<formula::CLineProperty*>* lines, int index, int, short decimals, int,
                             int titleFlags, int objectStyle, int xOffset)
{
    return TitleGuarded(
        [&] { return DrawIndicatorImpl(figure, title, lines, index, decimals, titleFlags, objectStyle, xOffset); });
}

int CKtLinear::DrawIndicatorImpl(CKtMinuteFigure* figure, IndicatorTitle* title,
                                 const std::vector<formula::CLineProperty*>* lines, int index, short decimals,
                                 int titleFlags, int objectStyle, int xOffset)
{
    const TitleLabelScope keep(*this);
    if (!m_pDC || !title || (!lines && title->strName.empty()))
        return 0;
    plat::Dc& dc = *m_pDC;
    plat::FontSelect font(dc, FontOfKind(kFontTitle));
    int x = xOffset + m_plot.left + 1;
    const int y = (m_rcFigure.top + m_plot.top) / 2;
    bool iconDue = false;
    if (auto* previous = dynamic_cast<CKtMinuteFigure*>(FindLinkedFigure(figure, false))) {
        x = xOffset + GetTitleEndX(previous) + 1;
        iconDue = true;
    }
    const plat::Rect titleRect = GetTitleRect();
    const int right = titleRect.right;
    const int markLeft = x - 1;
    x += 1;
    SetTextAlign(0, 4);
    plat::TextColorSelect colour(dc, InverseBackColor());
    const plat::ImageList* images = ChartImages();
    const int icon = SeparatorIcon(figure, objectStyle);

    if (!(title->wFlags & kTitleNoName)) {
        if (iconDue && images) {
            const CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
            const bool selected = object && object->TestStyle(kTechStyleAnySelection);
            DrawImageListItem(images, dc, icon, x, m_rcFigure.top,
                              plat::ILD_TRANSPARENT | (selected ? plat::ILD_FOCUS : 0u), plat::Rect{});
            x += kIconWidth;
            iconDue = false;
        }
        const std::string& name = (title->wFlags & kTitleUseAlias) ? title->strAlias : title->strName;
        const int width = TextWidth(dc, name);
        if (x + width + 10 <= right) {
            DrawText(x, y, name.c_str(), 0);
            x += width;
        }
        if (title->wFlags & kTitleWrongPeriod) {
            const std::string message = "\"" + name + "\" 指标不能用于当前周期！";
            SetTextAlign(1, 0);
            DrawText(m_plot.width / 2, m_plot.height / 2 + y, message.c_str(), 0);
            return x;
        }
    }

    if (!(title->wFlags & kTitleNameOnly)) {
        if (iconDue && images) {
            DrawImageListItem(images, dc, icon, x, m_rcFigure.top, plat::ILD_TRANSPARENT, plat::Rect{});
            x += kIconWidth;
        }
        std::string head, tail;
        SplitKLineTitle(*title, &head, &tail);
        const int headWidth = TextWidth(dc, head);
        if (x + headWidth + 10 <= right) {
            // The current view's highlighted parameter text needs the view's state, which the
            // view interface does not offer yet: the text is drawn plain.
            if (!head.empty())
                DrawText(x, y, head.c_str(), 0);
            int last = headWidth;
            if (!tail.empty()) {
                x += headWidth;
                plat::TextColorSelect highlight(dc, EntryColor(NamedColor("日线周期高亮")));
                DrawText(x, y, tail.c_str(), 0);
                last = TextWidth(dc, tail);
            }
            x += last + 4;
        }
        if (lines) {
            formula::CExpression* expression = FindFormulaExpression(title->strName, std::uint8_t(title->wFlags & 0xFF));
            const formula::CMapVariabile* params = expression ? expression->GetParamMap() : nullptr;
            CPublicData* pd = GetPublicData();
            const int count = int(lines->size());
            for (int i = 0; i < count; ++i) {
                const formula::CLineProperty* line = (*lines)[std::size_t(i)];
                if (!line || !(line->lineFlags & kLineInTitle) || (line->lineFlags & kLineHidden) ||
                    CTechAnalysisObj::IsDefaultLineName(line->name))
                    continue;
                plat::Color lineColour = line->colour;
                if (line->drawByte && line->drawShort >= 0 && line->drawShort < pd->GetIndicatorLineCount())
                    if (const ColorProperty* entry = pd->GetIndicatorLineColor(line->drawShort))
                        lineColour = entry->crColor;
                dc.setTextColor(lineColour);
                if (index < 0 || !line->series)
                    break;
                const std::string label = LineLabel(line->name, params);
                if (title->strName == "MA" && label == "MA:")
                    continue;
                if (!label.empty()) {
                    const int width = TextWidth(dc, label);
                    if (x + width + 10 > right)
                        break;
                    DrawText(x, y, label.c_str(), 0);
                    x += width;
                }
                // A cursor beyond the line's values, or a bar without one, shows no value.
                const double value = index < line->count ? double(line->series[index].value) : kNoLineValue;
                if (IsChartValue(value)) {
                    const std::string text = FormatValue(decimals, value);
                    const int width = TextWidth(dc, text);
                    if (x + width + 16 > right)
                        break;
                    DrawText(x, y, text.c_str(), 0);
                    x += width;
                }
                if (i != count - 1)
                    x += 8;
            }
        }
    }

    if ((titleFlags & kTitleSideIcon) && images) {
        const bool rightSide = GetPublicData()->HasOptions(kOptRightSideLabels, 0);
        const plat::Rect rc = rightSide ? plat::Rect{m_plot.right + 1, m_rcFigure.top, m_rcFigure.right, m_plot.bottom}
                                        : plat::Rect{m_rcFigure.left + 1, m_rcFigure.top, m_plot.left - 1, m_plot.bottom};
        DrawImageListItem(images, dc, kImageSideIcon, rc.left, rc.top - 1, plat::ILD_TRANSPARENT, plat::Rect{});
    }
    if (lines && figure && figure->GetObjectId() != kMainKLineObjectId)
        SetMarkRect(markLeft, titleRect.top, x, titleRect.bottom, figure, 1);
    return x;
}

int DrawTitleItems(CKtLinear* painter, std::span<const CToptextType* const> items)
{
    return painter ? TitleGuarded([&] { return painter->DrawTitleItemsImpl(items, false); }) : 0;
}

int CKtLinear::DrawTitleTexts(std::span<const CToptextType* const> items)
{
    return TitleGuarded([&] { return DrawTitleItemsImpl(items, true); });
}

// The list form ends at a null item, fills the background over the title strip (blue for the
// value 3) and draws an arrow text; the array form skips null items, fills the highlight over
// the text's height from the figure top, draws a triangle and keeps values inside the limit.
int CKtLinear::DrawTitleItemsImpl(std::span<const CToptextType* const> items, bool arrayForm)
{
    const TitleLabelScope keep(*this);
    if (!m_pDC)
        return 0;
    plat::Dc& dc = *m_pDC;
    plat::FontSelect font(dc, FontOfKind(kFontTitle));
    const plat::Rect titleRect = GetTitleRect();
    int x = m_plot.left + 1;
    const int y = (m_rcFigure.top + m_plot.top) / 2 + 1;
    SetTextAlign(0, 4);
    const plat::Color savedColour = dc.textColor();
    for (const CToptextType* item : items) {
        if (!item) {
            if (arrayForm)
                continue;
            break;
        }
        dc.setTextColor(item->clrText);
        const plat::Size extent = dc.getTextExtent(item->strText);
        const int w = (item->strText.empty() ? 0 : extent.cx) + 4;
        if (x + w + 16 > titleRect.right)
            break;
        if (arrayForm) {
            if (item->bFlags & kToptextHighlight)
                dc.fillSolidRect(plat::Rect{m_rcFigure.left + x, m_rcFigure.top, m_rcFigure.left + x + w,
                                            m_rcFigure.top + extent.cy},
                                 EntryColor(NamedColor("加亮背景颜色")));
        } else {
            const plat::Rect back{m_rcFigure.left + x, titleRect.top, m_rcFigure.left + x + w, titleRect.bottom};
            if (item->bFlags == kToptextBlueBack)
                dc.fillSolidRect(back, kTitleBlue);
            else if (item->bFlags & kToptextHighlight)
                dc.fillSolidRect(back, EntryColor(NamedColor("加亮背景颜色")));
        }
        DrawText(x, y, item->strText.c_str(), 0);
        x += w;
        if (item->dValue == 0.0)
            continue;
        const std::string value = FormatValue(item->nDecimals, item->dValue);
        const bool falling = value.rfind("-", 0) == 0;
        if (item->bFlags & kToptextArrow) {
            plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, item->clrText));
            plat::BrushSelect brush(dc, plat::Brush(item->clrText));
            if (arrayForm) {
                DrawMark(x + 4, y, falling ? kMarkFilledTriangleDown : kMarkFilledTriangle, 6, {});
                x += 12;
            } else {
                x += 4;
                const std::string arrow = falling ? "↓" : "↑";
                plat::Rect rc{x - 8, MarkTrunc(y - 4 * kSqrt3), x + 8, MarkTrunc(2 * kSqrt3 + y)};
                dc.drawText(arrow, rc, plat::DT_SINGLELINE | plat::DT_VCENTER);
                ReportText(rc.left, rc.top, arrow, item->clrText);
                x += 8;
            }
        }
        const int wv = TextWidth(dc, value) + 4;
        if (arrayForm && x + wv + 16 > titleRect.right)
            break;
        DrawText(x, y, value.c_str(), 0);
        x += wv;
    }
    dc.setTextColor(savedColour);
    return x;
}
