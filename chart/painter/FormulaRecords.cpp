// The draw records of formula lines: icons, pictures, segments, texts, sticks, buy/sell marks,
// slope lines, candles, bands, areas, background bands and segments between bars.
#include "chart/painter/KtLinear.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/BitmapFiles.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/PictureCache.h"
#include "common/DibFile.h"
#include "common/DrawHelpers.h"
#include "common/TextUtils.h"
#include "formula/engine/DoubleValue.h"
#include "formula/functions/StyleKeywords.h"
#include "formula/functions/HolderRecord.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Screen.h"

using namespace gfx_support;

namespace {

// Icons: 1 to 16 are images 133 down to 118, 0 and below count down from 106.
constexpr int kRecIconFirst = 133;
constexpr int kRecIconBelow = 105;
constexpr int kRecIconLast = 15;
constexpr int kRecIconShift = 5;
constexpr int kRecAreaImageBase = 107;
constexpr int kRecAreaFace = 3;
constexpr int kRecSquareSize = 2;
constexpr plat::Color kRecSignalColor = plat::rgb(219, 219, 0);
constexpr std::uint32_t kRecHighlightOption = 1;
// The line break written in formula text: a backslash and the letter n.
constexpr const char* kRecLineBreak = "\\n";

void RecordLine(plat::Dc& dc, plat::Point a, plat::Point b)
{
    dc.moveTo(a);
    dc.lineTo(b);
}

void RecordOutline(plat::Dc& dc, const plat::Rect& r)
{
    dc.moveTo(r.left, r.top);
    dc.lineTo(r.right, r.top);
    dc.lineTo(r.right, r.bottom);
    dc.lineTo(r.left, r.bottom);
    dc.lineTo(r.left, r.top);
}

int RecordShadeMode(std::uint32_t style) { return (style & formula::kStyleLineStick) ? 2 : 1; }

plat::Color RecordColorOf(double v) { return plat::Color(std::uint32_t(std::int64_t(v))); }

// "<folder><file>-<kind><extension>" of a picture path.
std::string RecordVariantPath(const std::string& path, int kind)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? path.substr(0, dot) : path;
    const std::string ext = hasExt ? path.substr(dot) : std::string();
    return stem + "-" + std::to_string(kind) + ext;
}

} // namespace

void CGraphics::DrawFormulaRecord(const TechDrawRequest& request, int, const TechGroup*, const ColorProperty* line,
                                  plat::Point& A, plat::Point& B, const formula::DoubleValue& value,
                                  formula::HolderRecord* rec, int& index, float w, float s, const BarPos* xElem,
                                  const TechAuxArray*, plat::Point& C, plat::Point& D, const plat::Rect* bar,
                                  const BarPos* xArray, int&, const void*)
{
    auto* self = dynamic_cast<CKtLinear*>(this);
    if (!m_pDC || !rec || !self)
        return;
    plat::Dc& dc = *m_pDC;
    const plat::Color lineColor = EntryColor(line);
    plat::BrushSelect frameBrush(dc, plat::Brush(lineColor));
    const plat::Rect R = GetDrawRect();
    const int top = m_plot.top, bottom = m_plot.bottom;
    const int n = rec->series ? rec->count : 0;
    const auto e = [rec](int k) { return rec->series[k].value; };
    const float x = xElem ? xElem->x - float(m_plot.left) : 0.0f;
    const std::uint32_t style = request.dwStyle;
    const auto square = [self](plat::Point p) { self->DrawMark(p.x, p.y, kMarkFilledSquare, kRecSquareSize, {}); };
    const int i = index;

    switch (rec->bytes[0]) {
    case kRecIcon: {
        const plat::ImageList* images = ChartImages();
        if (!images)
            return;
        if (rec->text) {
            const std::string path = ProgramPicturePath(*rec->text);
            if (path.empty())
                return;
            const CDrawTechKLine* owner = self->GetKLineOwner();
            const std::string variant = owner ? RecordVariantPath(path, owner->GetFigureKind()) : path;
            if (DrawPictureCentered(variant, dc, B.x, B.y, 0, 0) == 0)
                DrawPictureCentered(path, dc, B.x, B.y, 0, 0);
            return;
        }
        const int k = std::min(int(std::int8_t(rec->bytes[1])) - 1, kRecIconLast);
        const int image = k < 0 ? kRecIconBelow - k : kRecIconFirst - k;
        B.x -= kRecIconShift;
        DrawImageListItem(images, dc, image, B.x, B.y, plat::ILD_TRANSPARENT, plat::Rect{});
        return;
    }
    case kRecSegment: {
        const plat::Point A0 = A, B0 = B;
        const int mode = rec->bytes[3];
        // Bars on one x have no slope: the segment is drawn without extension.
        if (B.x != A.x) {
            const double k = double(B.y - A.y) / double(B.x - A.x);
            const double c = (A.y + B.y) / 2.0 - (A.x + B.x) * k / 2.0;
            const auto onLine = [&](int px) { return plat::Point{px, int(k * px + c)}; };
            const auto clampEnd = [&](plat::Point& p) {
                if (k == 0.0)
                    return;
                if (p.y > bottom) {
                    const int px = int((bottom - c) / k);
                    p = {px, int(k * px + c)};
                }
                if (p.y < top) {
                    const int px = int((top - c) / k);
                    p = {px, int(k * px + c)};
                }
            };
            if (mode == 1 || mode == 5) {
                B = A0;
                A = onLine(R.left);
                clampEnd(A);
            } else if (mode == 2 || mode == 6) {
                A = B0;
                B = onLine(R.right);
                clampEnd(B);
            } else if (mode == 3 || mode == 7) {
                A = onLine(R.left);
                B = onLine(R.right);
                clampEnd(A);
                clampEnd(B);
            }
        }
        const bool flatOnly = mode >= 4 && mode <= 7;
        if (flatOnly && !(A0.y == B0.y && A.y == B.y))
            return;
        RecordLine(dc, A0, B0);
        if (!flatOnly) {
            square(A0);
            square(B0);
        }
        RecordLine(dc, A, B);
        return;
    }
    case kRecText:
    case kRecText15:
    case kRecFixedText: {
        if (!rec->text)
            return;
        const bool fixed = rec->bytes[0] == kRecFixedText;
        const auto limit = [&R](plat::Point& p) {
            p.x = std::clamp(p.x, R.left, std::max(R.left, R.right));
            p.y = std::clamp(p.y, R.top, std::max(R.top, R.bottom));
        };
        if (fixed) {
            if (n < 1)
                return;
            B = {int(R.left + e(0)), int(R.top + rec->number)};
            limit(B);
        }
        plat::FontSelect font(dc, FontOfKind(kFontScale));
        const bool highlight = GetPublicData()->HasOptions(kRecHighlightOption, 0);
        const plat::Color color = highlight ? plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT) : lineColor;
        plat::TextColorSelect textColor(dc, color);
        std::vector<std::string> lines;
        SplitStringToArray(*rec->text, kRecLineBreak, lines);
        int W = 0;
        for (const std::string& l : lines)
            W = std::max(W, dc.getTextExtent(l).cx);
        const int H = lines.empty() ? 0 : dc.getTextExtent(lines[0]).cy;
        const int L = int(lines.size());
        if (fixed) {
            if (B.x < R.left)
                B.x = R.left;
            if (B.x + W > R.right)
                B.x = R.right - W;
            if (B.y < R.top)
                B.y = R.top;
            if (B.y + H > R.bottom)
                B.y = R.bottom - H;
        }
        if (highlight)
            dc.fillSolidRect(B.x + 5, B.y + 1 - L * H / 2, W, L * H, EntryColor(NamedColor("加亮背景颜色")));
        const int tx = fixed ? B.x : B.x - 1;
        for (int j = 0; j < L; ++j) {
            const int ty = B.y + 1 + j * (H + 1);
            dc.textOut(tx, ty, lines[j]);
            ReportText(tx, ty, lines[j], color);
        }
        return;
    }
    case kRecPolyline:
        if (rec->bytes[1] != 0)
            dc.moveTo(A);
        else
            dc.lineTo(A);
        return;
    case kRecStick: {
        plat::Rect box{A.x, A.y, A.x, B.y};
        if (rec->bytes[1] == 255) {
            box.left = int(A.x - w / 2);
            box.right = int(A.x + w / 2);
        } else {
            const double q = n > 0 ? e(0) : double(rec->bytes[1]);
            if (q != 0.0) {
                const double t = std::clamp(5.0 * q, 5.0, 2000.0);
                int body = int(std::ceil(w * t / 50.0));
                if (body > 2 && body % 2 == 0)
                    ++body;
                double gap = std::trunc(std::ceil((50.0 - t) * w / 800.0));
                if (body < 2) {
                    body = 1;
                    gap = w / 2;
                }
                const double half = (body + gap) / 2;
                box.left = int(A.x - half);
                box.right = int(A.x + half);
            }
        }
        box.normalize();
        if (rec->bytes[2] == 0) {
            if (style & kTechShaded) {
                box.left += 2;
                box.right += 2;
                box.bottom += 1;
                DrawGradientShape(dc, box, RecordShadeMode(style), float(lineColor), 0);
            } else {
                dc.fillSolidRect(box, lineColor);
                RecordOutline(dc, box);
            }
        } else {
            RecordOutline(dc, box);
        }
        return;
    }
    case kRecLineCircle: {
        plat::PenSelect pen(dc, EntryPen(rec->bytes[1] == 1 ? RiseEntry() : EqualEntry()));
        RecordLine(dc, A, B);
        self->DrawMark(A.x, A.y, kMarkSmallCircle, int(w), {});
        return;
    }
    case kRecBuySell: {
        if (rec->bytes[1] != 1)
            return;
        const ColorProperty* rise = RiseEntry();
        const int riseStyle = rise && rise->nPenStyle >= 0 ? rise->nPenStyle : plat::PS_SOLID;
        const plat::Pen solid(riseStyle, 2, kRecSignalColor), dashDot(plat::PS_DASHDOT, 0, kRecSignalColor);
        const plat::Pen old = dc.selectPen(solid);
        if (rec->bytes[3] == 1) {
            dc.setTextColor(EntryColor(rise));
            const int xb = int(A.x - 1.5 * w);
            self->DrawMark(xb, A.y, kMarkText, int(w), "B");
            RecordLine(dc, {xb, A.y}, B);
            dc.selectPen(dashDot);
            self->DrawMark(xb, A.y - 5, kMarkFilledTriangle, 4, {});
        } else if (rec->bytes[3] == 2) {
            dc.setTextColor(EntryColor(FallEntry()));
            self->DrawMark(A.x, A.y, kMarkText, int(w), "S");
            dc.selectPen(dashDot);
            self->DrawMark(A.x, A.y - 5, kMarkFilledTriangle, 4, {});
        } else {
            RecordLine(dc, A, B);
        }
        dc.selectPen(old);
        return;
    }
    case kRecSlope: {
        const double k = rec->number;
        const plat::Point A0 = A, B0 = B;
        const auto half = [&](bool left) {
            if (k != 0.0) {
                if (left)
                    B.x = A.x - (B.x - A.x);
                B.y = std::clamp(int((B.x - A.x) * k + A.y), top, bottom);
            }
            RecordLine(dc, A, B);
            square(A);
            square(B);
        };
        const int mode = rec->bytes[3];
        if (mode == 1 || mode == 2)
            half(true);
        if (mode == 2) {
            A = A0;
            B = B0;
        }
        if (mode != 1)
            half(false);
        return;
    }
    case kRecCandle: {
        if (n < 3)
            return;
        const double v = value.value;
        A = ValueToPoint(x, ValueToY(e(1)));
        B = ValueToPoint(x, ValueToY(e(2)));
        const plat::Point p = ValueToPoint(x - w / 2, ValueToY(e(0))), q = ValueToPoint(x + w / 2, ValueToY(v));
        plat::Rect body{p.x, p.y, q.x, q.y};
        body.normalize();
        const int rising = v >= e(0) ? 1 : 0;
        const int form = rec->bytes[1];
        const ColorProperty* riseLine = request.pRiseLine;
        const ColorProperty* fallLine = request.pFallLine;
        const auto styled = [lineColor](const ColorProperty* entry) {
            const int st = entry && entry->nPenStyle >= 0 ? entry->nPenStyle : plat::PS_SOLID;
            return plat::Pen(st, entry ? entry->nPenWidth : 1, lineColor);
        };
        plat::Pen upPen = form >= 2 ? EntryPen(riseLine) : styled(riseLine);
        plat::Pen downPen = form >= 2 ? EntryPen(fallLine) : styled(fallLine);
        plat::Brush upBrush(EntryColor(request.pRiseFill)), downBrush(EntryColor(request.pRiseFill));
        if (form == 1 && !rising)
            upBrush = downBrush = plat::Brush(lineColor);
        else if (form >= 2 && !rising)
            downBrush = plat::Brush(EntryColor(request.pFallFill));
        const int yHigh = A.y, yLow = B.y;
        self->DrawCandle(&rising, plat::Point{A.x, 0}, &yHigh, &yLow, &body, &upPen, &upBrush, &downPen, &downBrush,
                         int(style));
        return;
    }
    case kRecBand: {
        if (rec->bytes[1] == 3)
            return;
        {
            const int st = line && line->nPenStyle >= 0 ? line->nPenStyle : plat::PS_SOLID;
            plat::PenSelect pen(dc, plat::Pen(st, (line ? line->nPenWidth : 0) + 1, lineColor));
            RecordLine(dc, A, C);
            RecordLine(dc, B, D);
        }
        const int oldMode = dc.setPolyFillMode(plat::ALTERNATE);
        const plat::Point first[4] = {A, C, B, D}, second[4] = {A, B, C, D};
        dc.polygon(first, 4);
        dc.polygon(second, 4);
        dc.setPolyFillMode(oldMode);
        return;
    }
    case kRecVertical:
        RecordLine(dc, {A.x, top}, {A.x, bottom});
        return;
    case kRecArea: {
        const int mode = rec->bytes[3];
        if (mode == 1) {
            const plat::ImageList* images = ChartImages();
            if (!images)
                return;
            if (rec->bytes[1] == 1) {
                if (rec->bytes[2] == 0)
                    B.y -= 20;
                char name[16];
                std::snprintf(name, sizeof name, "%i.bmp", int(rec->bytes[2]));
                plat::Bitmap bitmap;
                if (!LoadDibFile(bitmap, GetFaceImagePath(name, kRecAreaFace), nullptr))
                    return;
                const int bw = bitmap.width(), bh = bitmap.height(), d = int(w);
                StretchBitmap(dc, B.x - bw / 2 - d / 2, B.y, bw + d, bh, bitmap, bitmap.size(), plat::SRCCOPY);
            } else {
                DrawImageListItem(images, dc, rec->bytes[2] + kRecAreaImageBase, A.x, A.y, plat::ILD_TRANSPARENT,
                                  plat::Rect{});
            }
            return;
        }
        if (mode < 2 || mode > 4)
            return;
        std::vector<plat::Point> shape;
        if (mode == 2) {
            const int y0 = rec->bytes[1] == 1 ? bottom : top;
            shape = {A, B, {B.x, y0}, {A.x, y0}};
        } else {
            shape = {A, B, D, C};
        }
        if (n > 0) {
            const plat::Color c = RecordColorOf(e(0));
            plat::BrushSelect brush(dc, plat::Brush(c));
            plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, c));
            dc.polygon(shape);
        } else {
            dc.polygon(shape);
        }
        return;
    }
    case kRecBackground: {
        if (!bar)
            return;
        plat::PenSelect pen(dc, EntryPen(line));
        plat::Rect band{int(bar->left + m_plot.left - s / 2), R.top, int(bar->right + m_plot.left + s / 2), R.bottom};
        if (rec->bytes[1] == 1)
            band.left += int(s / 2);
        if (n == 2 && rec->text) {
            const std::string path = ProgramPicturePath(*rec->text);
            plat::Bitmap bitmap;
            if (!path.empty() && LoadDibFile(bitmap, path, nullptr))
                StretchBitmap(dc, band.left, band.top, band.width(), band.height(), bitmap, bitmap.size(),
                              plat::SRCCOPY);
        } else if (n == 4) {
            const int direction = int(e(2));
            if (direction == 0 || direction == 1)
                DrawGradientRect(dc, R, direction, float(e(1)), RecordColorOf(e(0)), &band);
        } else {
            dc.fillSolidRect(band, lineColor);
            RecordLine(dc, {band.left, R.top}, {band.left, R.bottom});
            RecordLine(dc, {band.right, R.top}, {band.right, R.bottom});
        }
        return;
    }
    case kRecPrevSegment: {
        if (n < 2 || !xArray || i < 1 || e(0) == formula::kNoValue || e(1) == formula::kNoValue)
            return;
        const float left = float(m_plot.left);
        A = ValueToPoint(xArray[i - 1].x - left, ValueToY(e(0)));
        B = ValueToPoint(xArray[i].x - left, ValueToY(e(1)));
        if ((style & kTechShaded) && bar) {
            plat::Rect r = *bar;
            r.normalize();
            const plat::Point p = ValueToPoint(r.left, r.bottom), q = ValueToPoint(r.right, r.top);
            DrawGradientShape(dc, {p.x, p.y, q.x, q.y}, RecordShadeMode(style), float(lineColor), 0);
        } else {
            RecordLine(dc, A, B);
        }
        return;
    }
    default:
        return;
    }
}
