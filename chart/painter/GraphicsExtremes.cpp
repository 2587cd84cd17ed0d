// The labels of the highest and lowest visible prices, the scale value under the cursor and the
// painter's small helpers.
#include "chart/painter/PainterHelpers.h"

#include <cmath>

#include "chart/DispMaxMinValue.h"
#include "chart/KLineData.h"
#include "chart/KLineStyleRecord.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TipTextInfo.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "host/CommandIds.h"

using namespace gfx_support;

namespace {

// Global option: the extreme labels sit on the highlight background.
constexpr std::uint32_t kOptHighlightExtremes = 0x1;
// Mark at the extreme's bar: a cross of size 2.
constexpr int kExtremeMarkSize = 2;
// The leader ends this far right of the label's left.
constexpr int kExtremeLeaderGap = 5;
// Draw style bit of the owner: the scale texts are never divided by a multiplier.
constexpr std::uint32_t kDrawStyleNoMultiplier = 0x1;

} // namespace

void CKtLinear::DrawExtremeLabel(const KLineStyleRecord* style, int x, int yHigh, int yLow, plat::Rect,
                                 const CDispMaxMinValue* low, const CDispMaxMinValue* high)
{
    if (!m_pDC || !m_pOwner || m_pOwner->HasStyle(kFigureStylePlain))
        return;
    const CDispMaxMinValue* record = low ? low : high;
    if (!record)
        return;
    plat::Dc& dc = *m_pDC;
    plat::FontSelect font(dc, FontOfKind(kFontExtreme));
    const ColorProperty* back = NamedColor("背景");
    const int backStyle = back && back->nPenStyle >= 0 ? back->nPenStyle : plat::PS_SOLID;
    plat::PenSelect pen(dc, plat::Pen(backStyle, back ? back->nPenWidth : 1, InverseColor(EntryColor(back))));
    const plat::Rect R = GetDrawRect();
    const int y = low ? yLow : yHigh;
    double v = record->dValue;
    if (m_nUnitDivisor != 0)
        v /= m_nUnitDivisor;
    const std::string text = FormatValue(m_nDecimals, v);
    const plat::Size extent = dc.getTextExtent(text);
    const int w = extent.cx, h = extent.cy;
    int ly = y;
    if (ly < R.top + h)
        ly = R.top + h / 2;
    if (ly > R.bottom - h)
        ly = R.bottom - h / 2;
    int lx = x;
    if (lx > R.right - w)
        lx = R.right - w - kExtremeLeaderGap;
    if (style && style->nFormId == kFormClose) {
        plat::PenSelect own(dc, EntryPen(style->pExtremePen));
        dc.lineTo(x, y);
    }
    dc.moveTo(x, y);
    dc.lineTo(lx + kExtremeLeaderGap, ly);
    DrawMark(x, y, kMarkCross, kExtremeMarkSize, {});
    if (R.right - w == lx + kExtremeLeaderGap)
        lx -= w;
    plat::Rect label{lx + kExtremeLeaderGap, ly - h / 2, lx + w + kExtremeLeaderGap, ly - h / 2 + h};
    if (GetPublicData()->HasOptions(kOptHighlightExtremes, 0))
        dc.fillSolidRect(label, EntryColor(NamedColor("加亮背景颜色")));
    const plat::Color colour = EntryColor(NamedColor(low ? "下跌线(阴线)" : "上涨线(阳线)"));
    plat::TextColorSelect textColour(dc, colour);
    dc.drawText(text, label, plat::DT_SINGLELINE | plat::DT_VCENTER);
    ReportText(label.left, label.top, text, colour);
}

int CKtLinear::GetTipText(TipTextInfo* tip, int, plat::Point point)
{
    if (!tip)
        return 0;
    tip->yText.clear();
    if (point.y < m_plot.top)
        return 0;
    return GetValueTextAtY(&tip->yText, &point) ? 1 : 0;
}

bool CKtLinear::GetValueTextAtY(std::string* out, const plat::Point* point)
{
    if (!out || !point)
        return false;
    out->clear();
    const int height = m_plot.height;
    if (height == 0 || m_nUnitDivisor == 0 || point->y > m_plot.bottom)
        return false;
    double top = m_dMax, bottom = m_dMin;
    if (m_pOwner && !m_pOwner->TestDrawStyle(kDrawStyleNoMultiplier) && m_pDC) {
        const int packed = MeasureScaleText(m_pDC, true);
        const int n = packed >> 16, W = packed & 0xFFFF;
        if (n > 0) {
            const int u = W - (TestState(kGfxLeftTexts) ? m_rcMargin.left : m_rcMargin.right);
            const int c = W / n;
            if (c > 0 && u > 0) {
                const int k = (u + c - 1) / c;
                const double p = std::pow(10.0, k);
                top /= p;
                bottom /= p;
            }
        }
    }
    const double rows = double(point->y - m_plot.top);
    double v;
    if (m_nScaleKind == 4) {
        const double q = std::pow(10.0, (std::log10(top) - std::log10(bottom)) / height);
        v = top / std::pow(q, rows);
    } else {
        v = top - rows * (top - bottom) / height;
    }
    const double lowEnd = std::min(top, bottom), highEnd = std::max(top, bottom);
    // A rounding step off either end still reads as that end.
    const double slack = (highEnd - lowEnd) * 1e-12;
    if (!(v >= lowEnd - slack && v <= highEnd + slack))
        return false;
    *out = FormatValue(m_nDecimals, v / m_nUnitDivisor);
    return true;
}

ColorProperty* CKtLinear::GetStyleColorEntry(bool up) const
{
    const CTechAnalysisObj* object = m_pOwner ? GetCurrentIndicator() : nullptr;
    if (!object)
        return nullptr;
    return up ? object->GetRiseColorEntry() : object->GetFallColorEntry();
}

ColorProperty* CKtLinear::GetFigureLineEntry(bool up) const
{
    CDrawTechKLine* kline = GetKLineOwner();
    if (!kline)
        return nullptr;
    return up ? kline->GetRiseLine() : kline->GetFallLine();
}

bool CGraphics::IsUpBar(int n) const
{
    const auto* kline = dynamic_cast<const CDrawTechKLine*>(m_pOwner);
    const AnalisysObjData* data = kline ? kline->GetKLineData() : nullptr;
    return data && data->IsUpBar(n);
}

bool AllValidInts(const CGraphics*, std::initializer_list<const std::int32_t*> records)
{
    for (const std::int32_t* r : records)
        if (!r || !CKtLinear::IsValidValue(r))
            return false;
    return true;
}

bool AllValidDoubles(const CGraphics*, std::initializer_list<const double*> values)
{
    for (const double* v : values)
        if (!v || *v == double(kChartNoValue) || *v == double(kChartMissing))
            return false;
    return true;
}

plat::Size MeasureTextPadded(plat::Size* out, const std::string& text, plat::Dc* dc, const plat::Font* font)
{
    constexpr int kTextPadding = 3;
    plat::Size size{0, 0};
    if (dc) {
        plat::FontSelect scope(*dc, font);
        size = dc->getTextExtent(text);
        if (!text.empty()) {
            size.cx += kTextPadding;
            size.cy += kTextPadding;
        }
    }
    if (out)
        *out = size;
    return size;
}
