// The technique drawing of one formula line: polylines, sticks, bars, dots and draw records.
#include "chart/painter/KtLinear.h"

#include <algorithm>

#include "chart/painter/GraphicsSupport.h"
#include "formula/engine/DoubleValue.h"
#include "formula/functions/StyleKeywords.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"

using namespace gfx_support;

namespace {

// Selection marks along the line keep a tenth of the plot width apart.
constexpr int kTechPeriodMarkParts = 10;

// The signed bar distance of segment and slope records (bytes 1 and 2).
int TechRecordDistance(const formula::HolderRecord& r)
{
    return std::int16_t(std::uint16_t(r.bytes[1]) | std::uint16_t(r.bytes[2]) << 8);
}

bool TechHandsToOrderBars(std::uint8_t kind)
{
    return kind == kRecProfile || kind == kRecRay || kind == kRecPicture || kind == kRecGradient ||
           kind == kRecOrderBars;
}

} // namespace

void CKtLinear::DrawTechnique(TechDrawRequest r)
{
    m_nTechPenChanges = 0;
    if ((r.dwStyle & formula::kStyleNotDrawLine) || !r.pX || r.nXCount <= 0 || !r.pValues || r.nCount <= 0 || r.nStart < 0 ||
        !m_pDC)
        return;
    plat::Dc& dc = *m_pDC;
    int end = r.nStart + r.nCount;

    const plat::Pen linePen = EntryPen(r.pLine), risePen = EntryPen(r.pRiseLine), fallPen = EntryPen(r.pFallLine);
    const plat::Brush riseBrush(EntryColor(r.pRiseFill)), fallBrush(EntryColor(r.pFallFill));
    const bool colored = (r.dwStyle & (formula::kStyleColorStick | formula::kStyleVolStick)) != 0;
    const plat::Pen oldPen = dc.selectPen(colored ? risePen : linePen);
    plat::Brush oldBrush;
    if (colored)
        oldBrush = dc.selectBrush(riseBrush);
    const ColorProperty* current = r.pRiseLine;
    bool riseState = true;

    int prevY = -1, prevY2 = -1, lastMark = 0;
    bool firstPolyline = true;
    const double lo = std::min(m_dMin, m_dMax), hi = std::max(m_dMin, m_dMax);
    const float plotLeft = float(m_plot.left);
    const auto xr = [&](int j) { return r.pX[j].x - plotLeft; };
    const auto P = [this](float x, int h) { return ValueToPointF(x, float(h)); };
    const auto hasX = [&](int j) { return j >= 0 && j < r.nXCount && IsValidX(&r.pX[j].x); };
    const auto line = [&dc](plat::Point a, plat::Point b) {
        dc.moveTo(a);
        dc.lineTo(b);
    };
    const auto outline = [&dc](plat::Point p1, plat::Point p2) {
        dc.moveTo(p1);
        dc.lineTo(p2.x, p1.y);
        dc.lineTo(p2);
        dc.lineTo(p1.x, p2.y);
        dc.lineTo(p1);
    };
    const auto flatOrShade = [&](plat::Point p1, plat::Point p2, const ColorProperty* entry) {
        if (p1.y == p2.y)
            line({p1.x, p1.y - 1}, {p2.x, p2.y - 1});
        else
            DrawShadedRect(p1.x, p1.y, p2.x, p2.y, entry, r.dwStyle);
    };
    const bool volumeBars = r.pLine && r.pLine->nPenStyle == kTechVolumePenStyle;

    for (int i = r.nStart; i < end; ++i) {
        const double v = r.pValues[i].value;
        if (v == formula::kNoValue) {
            prevY = -1;
            continue;
        }
        if (v < lo || v > hi || !hasX(i))
            continue;
        int left = int(r.pX[i].x - plotLeft - r.fBarWidth / 2);
        int right = int(float(left) + r.fBarWidth);
        if (r.pGroup && r.nGroupIndex != 0) {
            left += r.nGroupIndex * r.pGroup->nMemberWidth;
            right += r.nGroupIndex * r.pGroup->nMemberWidth;
        }
        const int y = ValueToY(v), y0 = ValueToY(0.0);
        const int low = std::min(y, y0), high = std::max(y, y0) + 1;
        const float x = xr(i);

        if (r.dwStyle & kTechRecords) {
            formula::HolderRecord* rec =
                r.pValues[i].handle ? formula::CSystemFun::HostData(r.pValues[i].handle) : nullptr;
            plat::Rect bar{left, low, right, high};
            if (!rec || TechHandsToOrderBars(rec->bytes[0])) {
                if (DrawOrderBars(r, r.nGroupIndex, r.pGroup, r.pLine, {&r.pX[i], r.nBarBase}, {&r.pValues[i], end},
                                  &i, int(r.fBarWidth), r.pAux, nullptr, bar))
                    break;
            } else {
                plat::Point A, B, C, D;
                bool skip = false;
                const auto height = [this](double value) { return ValueToY(value); };
                switch (rec->bytes[0]) {
                case kRecSegment:
                case kRecSlope: {
                    const int j = i + TechRecordDistance(*rec);
                    if (j < 0 || j >= end || !hasX(j)) {
                        skip = true;
                        break;
                    }
                    A = P(x, y);
                    B = P(xr(j), rec->bytes[0] == kRecSegment ? height(rec->number) : y);
                    break;
                }
                case kRecBand: {
                    const int sub = rec->bytes[1];
                    if (rec->count < 4 || !rec->series || i < 1 || (sub == 1 && i < 2) || !hasX(i - 1)) {
                        skip = true;
                        break;
                    }
                    const auto e = [&](int k) { return height(rec->series[k].value); };
                    A = P(xr(i - 1), e(0));
                    B = P(xr(i - 1), e(1));
                    C = P(x, e(2));
                    D = P(x, e(3));
                    const bool six = rec->count >= 6;
                    if (sub == 1 && six && hasX(i - 2)) {
                        const plat::Point p = P(xr(i - 2), e(4)), q = P(xr(i - 2), e(5));
                        bar = {p.x, p.y, q.x, q.y};
                    } else if (sub == 2 && six && i + 1 < end && hasX(i + 1)) {
                        const plat::Point p = P(xr(i + 1), e(4)), q = P(xr(i + 1), e(5));
                        bar = {p.x, p.y, q.x, q.y};
                    } else if (sub == 3) {
                        const plat::Point p = P(x, y);
                        const plat::Point q = prevY != -1 ? P(xr(i - 1), prevY) : p;
                        bar = {p.x, p.y, q.x, q.y};
                    }
                    prevY = y;
                    break;
                }
                case kRecStick:
                    A = P(x, y);
                    B = P(x, height(rec->number));
                    break;
                case kRecPrevSegment:
                    B = P(x, y);
                    A = i > 0 && hasX(i - 1) ? P(xr(i - 1), height(rec->number)) : B;
                    break;
                case kRecVertical:
                    A = P(x, y);
                    break;
                case kRecPolyline:
                    A = P(x, y);
                    if (firstPolyline) {
                        rec->bytes[1] = 1;
                        firstPolyline = false;
                    }
                    break;
                case kRecCandle:
                    break;
                case kRecArea: {
                    const int y2 = height(rec->number);
                    B = P(x, y);
                    D = P(x, y2);
                    if (prevY != -1 && i > 0 && hasX(i - 1)) {
                        A = P(xr(i - 1), prevY);
                        C = P(xr(i - 1), prevY2);
                    } else {
                        A = B;
                        C = D;
                    }
                    prevY = y;
                    prevY2 = y2;
                    break;
                }
                default:
                    B = P(x, y);
                    A = prevY != -1 && i > 0 && hasX(i - 1) ? P(xr(i - 1), prevY) : B;
                    prevY = y;
                    break;
                }
                if (skip)
                    continue;
                DrawFormulaRecord(r, r.nGroupIndex, r.pGroup, r.pLine, A, B, r.pValues[i], rec, i, r.fBarWidth,
                                  r.fBarSpace, &r.pX[i], r.pAux, C, D, &bar, r.pX, end, r.pSpare);
            }
        } else if (colored) {
            const bool rising = ((r.dwStyle & formula::kStyleColorStick) && v >= 0) ||
                                ((r.dwStyle & formula::kStyleVolStick) && IsUpBar(r.nBarBase + i));
            if (rising && !riseState) {
                dc.selectPen(risePen);
                dc.selectBrush(riseBrush);
                current = r.pRiseLine;
                riseState = true;
                ++m_nTechPenChanges;
            } else if (!rising && riseState) {
                dc.selectPen(fallPen);
                dc.selectBrush(fallBrush);
                current = r.pFallLine;
                riseState = false;
                ++m_nTechPenChanges;
            }
            const bool shaded = (r.dwStyle & kTechShaded) != 0;
            if ((r.dwStyle & formula::kStyleVolStick) || volumeBars || ((r.dwStyle & formula::kStyleColorStick) && shaded)) {
                const plat::Point p1 = P(float(left), low), p2 = P(float(right), high);
                if (left == right)
                    outline(p1, p2);
                else if (p1.y == p2.y)
                    line({p1.x, p1.y - 1}, {p2.x, p2.y - 1});
                else if (shaded)
                    DrawShadedRect(p1.x, p1.y, p2.x, p2.y, current, r.dwStyle);
                else {
                    plat::Rect box{p1.x, p1.y, p2.x, p2.y};
                    box.normalize();
                    dc.rectangle(box);
                }
            } else {
                line(P(x, low), P(x, high));
            }
        } else if (r.dwStyle & kTechShaded) {
            plat::Point p1 = P(float(left), high), p2 = P(float(right), low);
            if (left == right) {
                outline(p1, p2);
                p1 = {p1.x - 2, p1.y - 2};
                p2 = {p2.x - 2, p2.y - 2};
                outline(p1, p2);
            } else {
                flatOrShade(p1, p2, r.pLine);
            }
        } else if (r.dwStyle & formula::kStyleLineStick) {
            line(P(x, low), P(x, high));
            if (prevY != -1 && i > 0 && hasX(i - 1))
                line(P(xr(i - 1), prevY), P(x, y));
            prevY = y;
        } else if (r.dwStyle & formula::kStyleStick) {
            line(P(x, y), P(x, y0));
        } else {
            // A previous element without a position has no x to join (its y was kept).
            if (prevY != -1 && i > 0 && hasX(i - 1)) {
                const plat::Point before = P(xr(i - 1), prevY);
                if (r.dwStyle & formula::kStyleCrossDot)
                    DrawMark(before.x, before.y, kMarkCross, 4, std::string());
                else if (r.dwStyle & formula::kStyleCircleDot)
                    DrawMark(before.x, before.y, kMarkSmallCircle, int(r.fBarWidth), std::string());
                else if (r.dwStyle & formula::kStylePointDot)
                    DrawMark(before.x, before.y, kMarkFilledCircle, 1, std::string());
                else if (r.dwStyle & kTechShadedBlocks)
                    flatOrShade(before, P(x, y), r.pLine);
                else
                    line(before, P(x, y));
            }
            prevY = y;
        }
        if (IsSelectedId(0))
            DrawPeriodMark(left, y, &lastMark, m_plot.width / kTechPeriodMarkParts);
    }

    if (r.dwStyle & kTechZeroLine) {
        const plat::Pen zeroPen = EntryPen(r.pLine);
        const plat::Pen before = dc.selectPen(zeroPen);
        const int y0 = ValueToY(0.0);
        line(P(0.0f, y0), P(float(m_plot.width), y0));
        dc.selectPen(before);
    }
    dc.selectPen(oldPen);
    if (colored)
        dc.selectBrush(oldBrush);
}
