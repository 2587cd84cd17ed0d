// The whole-plot graphics of formula lines: price profile, ray, picture, gradient background
// and the order-size bars.
#include "chart/painter/Graphics.h"

#include <algorithm>
#include <cstdio>

#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/PictureCache.h"
#include "common/DrawHelpers.h"
#include "formula/engine/DoubleValue.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"
#include "platform/base/NumberText.h"
#include "platform/paint/DcSelect.h"

using namespace gfx_support;

namespace {

// Order bars: 10 pixels wide, the pair's second bar 12 further right; the text colour yellow.
constexpr int kOrderBarWidth = 10;
constexpr int kOrderBarStep = 12;
constexpr plat::Color kOrderTextColor = 0x00FFFF;
constexpr int kOrderValueCount = 6;
constexpr int kGradientValueCount = 3;
const char* const kOrderLabels[3] = {"小单", "大单", "全部"};
const char* const kOrderLegend[3] = {"小 %.f %.f%%", "大 %.f %.f%%", "全 %.f %.f%%"};

formula::HolderRecord* OrderRecordOf(const formula::DoubleValue& v)
{
    return v.handle ? formula::CSystemFun::HostData(v.handle) : nullptr;
}

} // namespace

bool CGraphics::DrawOrderBars(const TechDrawRequest&, int, const TechGroup*, const ColorProperty* line, TechXRef x,
                              TechValueRef value, int* elementIndex, int, const TechAuxArray* aux, const void*,
                              const plat::Rect&)
{
    if (!aux || !aux->pValues || aux->nCount <= 0)
        return true;
    if (!m_pDC || !elementIndex || !value.pValue)
        return false;
    const int i = *elementIndex;
    const int own = x.nBarBase + i;
    formula::HolderRecord* ownRecord = own >= 0 && own < aux->nCount ? OrderRecordOf(aux->pValues[own]) : nullptr;
    formula::HolderRecord* lastRecord = OrderRecordOf(aux->pValues[aux->nCount - 1]);
    formula::HolderRecord* rec = ownRecord ? ownRecord : lastRecord;
    if (!rec)
        return false;
    plat::Dc& dc = *m_pDC;
    plat::BrushSelect brush(dc, plat::Brush(EntryColor(line)));
    const std::uint8_t kind = rec->bytes[0];
    if (kind < kRecProfile || kind > kRecOrderBars || kind == kRecCandle || kind == 12 ||
        (kind >= kRecText15 && kind <= kRecArea))
        return false;
    if (value.pValue->value == formula::kNoValue)
        return true;
    const bool last = i + 1 == value.nEnd;
    const plat::Rect R = GetDrawRect();

    switch (kind) {
    case kRecProfile: {
        const formula::HolderRecord* p = lastRecord;
        if (!p || !p->series || p->count < 1 || p->number == 0.0)
            return true;
        const std::int16_t s = std::int16_t(m_plot.width / 3);
        for (int row = 0; row < m_plot.height && row < p->count; ++row) {
            const int y = m_plot.top + row;
            const double part = s * p->series[row].value / p->number;
            if (p->bytes[1] != 0) {
                dc.moveTo(int(m_plot.right - part), y);
                dc.lineTo(m_plot.right, y);
            } else {
                dc.moveTo(int(m_plot.left + part), y);
                dc.lineTo(m_plot.left, y);
            }
        }
        return true;
    }
    case kRecRay: {
        if (!lastRecord || !x.pX)
            return true;
        const int h = ValueToY(value.pValue->value);
        const plat::Point A = ValueToPoint(double(x.pX->x) - m_plot.left, h);
        const plat::Point B = ValueToPoint(double(m_plot.right - m_plot.left), h);
        const double k = lastRecord->number;
        const int d0 = B.x - A.x;
        dc.moveTo(A);
        if (k == 0.0) {
            dc.lineTo(B);
            return true;
        }
        const auto outside = [&](int yE) { return yE > m_plot.bottom || yE < m_plot.top; };
        int yE = int(k * d0 + A.y);
        if (!outside(yE)) {
            dc.lineTo(B.x, yE);
            return true;
        }
        int d = d0;
        while (d > 0 && outside(yE = int(k * d + A.y)))
            --d;
        dc.lineTo(A.x + d - 1, yE);
        return true;
    }
    case kRecPicture:
        if (!last || !ownRecord)
            return false;
        // The record names no picture; the cache draws nothing for an empty path.
        DrawPicture(std::string(), dc, R.left, R.top, R.width(), R.height(), 0);
        return true;
    case kRecGradient: {
        if (!last || !ownRecord)
            return false;
        if (ownRecord->count != kGradientValueCount || !ownRecord->series)
            return false;
        const formula::DoubleValue* e = ownRecord->series;
        const int direction = int(e[2].value);
        if (direction == 0 || direction == 1)
            DrawGradientRect(dc, R, direction, float(e[1].value), plat::Color(std::int64_t(e[0].value)), &R);
        return true;
    }
    case kRecOrderBars:
        break;
    default:
        return false;
    }

    if (!last || !ownRecord || ownRecord->count != kOrderValueCount || !ownRecord->series)
        return false;
    const formula::DoubleValue* e = ownRecord->series;
    dc.fillSolidRect(plat::Rect{R.left + 1, R.top + 1, R.right, R.bottom}, EntryColor(NamedColor("背景")));
    double mx = -2147483648.0, mn = 2147483647.0;
    for (int j = 0; j < kOrderValueCount; ++j) {
        mx = std::max(mx, double(e[j].value));
        mn = std::min(mn, double(e[j].value));
    }
    double share[kOrderValueCount];
    for (int j = 0; j < kOrderValueCount; j += 2) {
        double q = e[j].value + e[j + 1].value;
        if (q == 0.0)
            q = 1.0;
        share[j] = e[j].value / q;
        share[j + 1] = e[j + 1].value / q;
    }
    const int areaRight = R.width() / 2;
    const int g = (areaRight - R.left) / 3;
    int left = R.left + g, right = left + kOrderBarWidth;
    FontProperty* fontEntry = GetPublicData()->FindFontEntry("成本分布云文本");
    plat::FontSelect font(dc, fontEntry ? fontEntry->pFont.get() : nullptr);
    plat::TextColorSelect textColor(dc, kOrderTextColor);
    const double H = m_plot.height;
    const int bottom = m_plot.bottom;
    char text[96];
    for (int j = 0; j < kOrderValueCount; ++j) {
        const formula::HolderRecord* colour = OrderRecordOf(e[j]);
        if (!colour)
            continue;
        const plat::Color c = plat::Color(std::int64_t(colour->number));
        int h;
        if (mx != mn)
            h = int(H * (e[j].value - mn) / (mx - mn));
        else if (mn != 2147483647.0)
            h = int(H * (e[j].value - mn) + 0.5);
        else
            h = int(H * e[j].value + 0.5);
        const int top = bottom - h + 1;
        dc.fillSolidRect(plat::Rect{left, top, right, bottom}, c);
        if (share[j] != 0.0) {
            plat::formatC(text, sizeof text, "%.f%%", share[j] * 100);
            const int tx = j % 2 == 0 ? left - 23 : left + kOrderBarWidth;
            dc.textOut(tx, top, text);
            ReportText(tx, top, text, kOrderTextColor);
        }
        if (j % 2 == 0) {
            plat::Rect rc{left - 30, bottom - 15, right, bottom};
            dc.drawText(kOrderLabels[j / 2], rc, plat::DT_BOTTOM);
            ReportText(rc.left, rc.top, kOrderLabels[j / 2], kOrderTextColor);
            left += kOrderBarStep;
        } else {
            left += g - kOrderBarStep;
        }
        right = left + kOrderBarWidth;
    }
    const int ox = areaRight + 90, oy = R.top + 20;
    const int column = (areaRight - R.left + 90) / 2, row = R.height() / 3;
    for (int j = 0; j < kOrderValueCount; ++j) {
        const formula::HolderRecord* colour = OrderRecordOf(e[j]);
        if (!colour)
            continue;
        const int sx = ox + column * (j % 2), sy = oy + row * (j / 2);
        dc.fillSolidRect(plat::Rect{sx, sy, sx + 10, sy + 10}, plat::Color(std::int64_t(colour->number)));
        plat::formatC(text, sizeof text, kOrderLegend[j / 2], e[j].value, share[j] * 100);
        plat::Rect rc{sx + 10 + 3, sy - 4, sx + 10 + column + 3, sy + 46};
        dc.drawText(text, rc, plat::DT_BOTTOM);
        ReportText(rc.left, rc.top, text, kOrderTextColor);
    }
    return true;
}
