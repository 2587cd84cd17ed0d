#include "common/DrawHelpers.h"

#include "common/DibFile.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int red(plat::Color c) { return c & 0xFF; }
int green(plat::Color c) { return (c >> 8) & 0xFF; }
int blue(plat::Color c) { return (c >> 16) & 0xFF; }
plat::Color rgb(int r, int g, int b) { return plat::Color((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16); }

plat::Color namedColour(const char* name, plat::Color fallback)
{
    CPublicData* pd = GetPublicData();
    ColorProperty* entry = pd ? pd->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

void drawPart(plat::Dc& dc, const std::string& text, plat::Rect& w, unsigned format, bool useTextOut)
{
    if (useTextOut)
        dc.textOut(w.left, w.top, text);
    else
        dc.drawText(text, w, format);
}

// Polygon filled with the colour, outlined with the current pen or not at all.
void shape(plat::Dc& dc, int x, int y, std::initializer_list<plat::Point> pts, bool outline)
{
    std::vector<plat::Point> p;
    for (const plat::Point& q : pts) p.push_back({x + q.x, y + q.y});
    const plat::Pen old = outline ? dc.pen() : dc.selectPen(plat::Pen::null());
    dc.polygon(p);
    if (!outline) dc.selectPen(old);
}

} // namespace

void FillGradient(plat::Dc& dc, const plat::Rect& rect, plat::Color first, plat::Color last,
                  bool horizontal)
{
    plat::Rect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (r.width() <= 0 || r.height() <= 0) return;
    const int extent = horizontal ? r.width() : r.height();
    const int start = horizontal ? r.left : r.top;
    for (int i = start; i < start + extent; ++i) {
        const int d = i - start;
        const plat::Color c = rgb(red(first) + d * (red(last) - red(first)) / extent,
                                  green(first) + d * (green(last) - green(first)) / extent,
                                  blue(first) + d * (blue(last) - blue(first)) / extent);
        const plat::Rect line = horizontal ? plat::Rect{i, r.top, i + 1, r.bottom}
                                           : plat::Rect{r.left, i, r.right, i + 1};
        dc.fillRect(line, plat::Brush(c));
    }
}

const char* GetRowMarkChar(int index)
{
    switch (((index % 3) + 3) % 3) {
    case 0: return "~";
    case 1: return "`";
    default: return "^";
    }
}

int DrawAlignedText(plat::Dc& dc, const std::string& text, int length, const plat::Rect& r,
                    unsigned format, const plat::Font* decimalFont, bool useTextOut)
{
    const plat::Size whole = dc.getTextExtent(text);
    plat::Rect w = r;
    if (format & plat::DT_BOTTOM)
        w.top = w.bottom - whole.cy;
    else if (format & plat::DT_VCENTER)
        w.top += (w.height() - whole.cy) / 2;
    w.top = std::max(w.top, r.top);
    if (format & plat::DT_RIGHT)
        w.left = w.right - whole.cx;
    else if (format & plat::DT_CENTER)
        w.left += (w.width() - whole.cx) / 2;
    w.left = std::max(w.left, r.left);

    const std::string part = length < 0 ? text : text.substr(0, size_t(length));
    const auto dot = part.find('.');
    if (dot == std::string::npos || !decimalFont || !(format & plat::DT_SINGLELINE)) {
        plat::Rect box = r;
        dc.drawText(part, box, format);
        return (format & plat::DT_RIGHT) ? w.left + (w.width() - whole.cx) / 2 : w.left;
    }
    const std::string integer = part.substr(0, dot);
    std::string decimals = part.substr(dot + 1);
    const bool percent = decimals.find('%') != std::string::npos;
    if (percent) decimals.pop_back();
    const int w1 = dc.getTextExtent(integer).cx;
    const plat::Font oldFont = dc.selectFont(*decimalFont);
    const int w2 = dc.getTextExtent(decimals).cx;
    dc.selectFont(oldFont);
    const int w3 = percent ? dc.getTextExtent("%").cx : 0;
    if (format & plat::DT_RIGHT)
        w.left = w.right - w3 - w1 - w2;
    else if (format & plat::DT_CENTER)
        w.left = (r.right - r.left - w1 - w2 - w3) / 2 + r.left;
    w.left = std::max(w.left, r.left);
    const int result = w.left;

    format &= ~(plat::DT_BOTTOM | plat::DT_VCENTER | plat::DT_RIGHT | plat::DT_CENTER);
    drawPart(dc, integer, w, format, useTextOut);
    const plat::Font restore = dc.selectFont(*decimalFont);
    w.left += w1;
    drawPart(dc, decimals, w, format, useTextOut);
    dc.selectFont(restore);
    if (percent) {
        w.left += w2;
        w.right += 4;
        drawPart(dc, "%", w, format, useTextOut);
    }
    return result;
}

plat::Size MeasureAlignedText(plat::Dc& dc, const std::string& text, int length,
                              const plat::Font* decimalFont)
{
    const std::string part = length < 0 ? text : text.substr(0, size_t(length));
    const auto dot = part.find('.');
    if (dot == std::string::npos || !decimalFont) return dc.getTextExtent(part);
    std::string decimals = part.substr(dot + 1);
    if (decimals.find('%') != std::string::npos) decimals.pop_back();
    const plat::Size a = dc.getTextExtent(part.substr(0, dot));
    const plat::Font old = dc.selectFont(*decimalFont);
    const plat::Size b = dc.getTextExtent(decimals);
    dc.selectFont(old);
    return {a.cx + b.cx, std::max(a.cy, b.cy)};
}

void DrawCellMark(plat::Dc& dc, const plat::Rect& rect, plat::Color colour, uint32_t kind)
{
    const int x = rect.left, y = rect.top;
    const bool buy = (kind & 0xFFFF) != 0;
    const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, colour));
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush(colour));
    const int oldMode = dc.setPolyFillMode(plat::ALTERNATE);
    switch (kind >> 16) {
    case 0:
        if (buy) shape(dc, x, y, {{0, 8}, {8, 8}, {4, 0}}, true);
        else shape(dc, x, y, {{0, 2}, {8, 2}, {4, 10}}, true);
        break;
    case 1:
        if (buy) shape(dc, x, y, {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}}, false);
        else shape(dc, x, y, {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}}, false);
        break;
    case 2:
        shape(dc, x, y, {{0, 0}, {4, 4}, {0, 8}}, true);
        break;
    case 3:
        if (buy) shape(dc, x, y, {{0, 6}, {3, 6}, {3, 12}, {9, 12}, {9, 6}, {12, 6}, {6, 0}}, false);
        else shape(dc, x, y, {{0, 6}, {6, 12}, {12, 6}, {9, 6}, {9, 0}, {3, 0}, {3, 6}}, false);
        break;
    case 4:
        if (buy) {
            shape(dc, x, y, {{2, 2}, {2, 8}, {8, 8}, {8, 1}}, false);
            const std::vector<plat::Point> line{{x + 2, y + 2}, {x + 2, y + 8}, {x + 8, y + 8}, {x + 8, y + 1}};
            dc.polyline(line);
        }
        break;
    case 5: {
        const plat::Color oldText = dc.setTextColor(colour);
        plat::Rect box = rect;
        box.top -= 1;
        dc.drawText(buy ? "B" : "S", box, plat::DT_SINGLELINE | plat::DT_VCENTER);
        dc.setTextColor(oldText);
        break;
    }
    default:
        break;
    }
    dc.setPolyFillMode(oldMode);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

void DrawGradientRect(plat::Dc& dc, const plat::Rect& r, int direction, float endColour,
                      plat::Color s, const plat::Rect* clip)
{
    const plat::Color e = static_cast<plat::Color>(static_cast<int64_t>(endColour));
    const bool vertical = direction == 0;
    int length = vertical ? r.height() : r.width();
    if (length == 0) length = 1;
    const float sr = float(red(s) - red(e)) / length, sg = float(green(s) - green(e)) / length,
                sb = float(blue(s) - blue(e)) / length;
    const int origin = vertical ? r.top : r.left;
    int from = origin, to = vertical ? r.bottom : r.right;
    if (clip) {
        from = vertical ? clip->top : clip->left;
        to = vertical ? clip->bottom : clip->right;
    }
    const plat::Pen old = dc.pen();
    for (int p = from; p < to; ++p) {
        const int d = p - origin;
        const plat::Color c = rgb(int(red(s) - d * sr), int(green(s) - d * sg), int(blue(s) - d * sb));
        dc.selectPen(plat::Pen(plat::PS_SOLID, 1, c));
        if (vertical) {
            dc.moveTo(r.left, p);
            dc.lineTo(r.right, p);
        } else {
            dc.moveTo(p, r.top);
            dc.lineTo(p, r.bottom);
        }
    }
    dc.selectPen(old);
}

void DrawGradientShape(plat::Dc& dc, const plat::Rect& r, int kind, float colour, plat::Color second)
{
    const plat::Color c = static_cast<plat::Color>(static_cast<int64_t>(colour));
    if (kind == 2) {
        const int mid = r.left + r.width() / 2;
        FillGradient(dc, {r.left, r.top, mid, r.bottom}, c / 2, c, true);
        FillGradient(dc, {mid, r.top, r.right, r.bottom}, c, c / 2, true);
    } else if (kind == 1) {
        const int d = std::abs(r.width() / 4);
        FillGradient(dc, r, c, 0, true);
        const plat::Color face = c & 0xFFF0F0F0;
        const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, face));
        const plat::Brush oldBrush = dc.selectBrush(plat::Brush(face));
        const std::vector<plat::Point> top{{r.right, r.top}, {r.right + d, r.top - d}, {r.left + d, r.top - d}, {r.left, r.top}};
        const std::vector<plat::Point> side{{r.right, r.top}, {r.right + d, r.top - d}, {r.right + d, r.bottom - d}, {r.right, r.bottom}};
        dc.polygon(top);
        dc.polygon(side);
        dc.selectBrush(oldBrush);
        dc.selectPen(oldPen);
    } else {
        DrawGradientRect(dc, r, 0, colour, second, nullptr);
    }
}

void DrawImageListItem(const plat::ImageList* images, plat::Dc& dc, int index, int x, int y,
                       unsigned style, const plat::Rect& focus)
{
    if (style & plat::ILD_FOCUS) {
        style &= ~plat::ILD_FOCUS;
        plat::Rect f = focus;
        if (f.width() == 0 || f.height() == 0) f = {x - 1, y, x + 10, y + 13};
        const plat::Color frame = namedColour("背景", 0) ^ 0xFFFFFF;
        const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_DOT, 1, frame));
        dc.moveTo(f.left, f.top);
        dc.lineTo(f.right, f.top);
        dc.lineTo(f.right, f.bottom);
        dc.lineTo(f.left, f.bottom);
        dc.lineTo(f.left, f.top);
        dc.selectPen(old);
    }
    if (images) images->draw(dc, index, x, y, style);
}

int DrawSignedText(plat::Dc& dc, const std::string& input, int x, int y, int64_t colour, bool arrow,
                   bool draw, bool keepSign, bool rightAlign, int right, int bottom,
                   unsigned format, int64_t background)
{
    if (input.empty()) return 0;
    std::string text = input;
    const char first = text[0];
    const bool isSigned = first == '+' || first == '-';
    plat::Color c;
    if (colour == -1)
        c = first == '+' ? namedColour("上涨", 0x3C3CFF)
          : first == '-' ? namedColour("下跌", 0x00E600)
                         : namedColour("平盘", 0xFFFFFF);
    else
        c = static_cast<plat::Color>(colour);
    const plat::Color oldText = dc.setTextColor(c);
    if (!keepSign) text.erase(0, 1);
    const int width = dc.getTextExtent(text).cx;
    if (rightAlign) x -= width;
    if (arrow && isSigned && !(format & plat::DT_CALCRECT)) {
        text += first == '+' ? "↑" : "↓";
        plat::Rect box{x, y, right, bottom};
        dc.drawText(text, box, format);
    } else if (draw) {
        if (format) {
            plat::Rect box{x, y, std::min(x + width, right), bottom};
            if (background != -1 && box.width() > 0 && box.height() > 0)
                dc.fillSolidRect(plat::Rect{box.left, box.top + 2, box.right, box.bottom - 2},
                                 static_cast<plat::Color>(background));
            dc.drawText(text, box, format);
        } else {
            dc.textOut(x, y, text);
        }
    }
    dc.setTextColor(oldText);
    return width;
}

bool DrawTriangleMark(plat::Dc& dc, int x, int y, int c, bool up)
{
    const int k = static_cast<int>(c * 0.866);
    const int h = (c + 1) / 2;
    const std::vector<plat::Point> pts = up
        ? std::vector<plat::Point>{{x, y - c}, {x + k, y + h}, {x - k, y + h}}
        : std::vector<plat::Point>{{x, y + c}, {x + k, y - h}, {x - k, y - h}};
    return dc.polygon(pts);
}

int LoadBmpFile(plat::Bitmap& bitmap, const std::string& path, void* palette)
{
    return LoadDibFile(bitmap, path, palette);
}

bool StretchBitmapTo(plat::Dc& dc, const plat::Rect& rect, const plat::Bitmap& bitmap)
{
    if (bitmap.isNull()) return false;
    return dc.drawBitmap(rect, bitmap, plat::Rect{0, 0, bitmap.width(), bitmap.height()});
}

void AppendErrorLog(const char* data, int length)
{
    if (!data || length <= 0) return;
    const std::string path = GetProgramDir() + "error.dat";
    std::string text;
    plat::readFile(path, text);
    const int64_t now = plat::nowUtc();
    const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "***%02d%02d%02d%02d***", t.day, t.hour, t.minute, t.second);
    text += stamp;
    text.append(data, size_t(length));
    text += "\n";
    plat::writeFileAtomic(path, text);
}
