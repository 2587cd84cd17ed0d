#include "controls/ToolBarXP.h"

#include "controls/ToolBarBits.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>

using namespace tbbits;

namespace {

constexpr std::uint32_t kVkLButton = 0x01;
constexpr int kArrowPart = 14;
constexpr int kArrowHit = 13;

// --- stand-ins for the XP drawing helpers' colour shift (ShiftHls and its two conversions).
// They are the shared kit's; call it here once it is in the library and drop these.
int XpHueChannel(float m1, float m2, float h)
{
    if (h > 360) h -= 360;
    if (h < 0) h += 360;
    float v = m1;
    if (h < 60)
        v = m1 + (m2 - m1) * h / 60;
    else if (h < 180)
        v = m2;
    else if (h < 240)
        v = m1 + (m2 - m1) * (240 - h) / 60;
    return int(v * 255);
}

plat::Color XpShiftHls(plat::Color c, int pL, int pS)
{
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const int mn = std::min({r, g, b}), mx = std::max({r, g, b});
    const float l = float(mx + mn) / 510.0f;
    float hue = 0, sat = 0;
    if (mn != mx) {
        const float d = float(mx - mn);
        const float rd = (mx - r) / d, gd = (mx - g) / d, bd = (mx - b) / d;
        sat = l <= 0.5f ? d / float(mx + mn) : d / float(510 - mx - mn);
        if (b == mx)
            hue = (gd + 4 - rd) * 60;
        else if (g == mx)
            hue = (rd + 2 - bd) * 60;
        else
            hue = (bd + 6 - gd) * 60;
        if (hue > 360) hue -= 360;
    }
    int H = int(hue * 255 / 360), L = int(l * 255), S = int(sat * 255);
    auto shift = [](int v, int p) { return p > 0 ? v + (255 - v) * p / 100 : p < 0 ? v * (p + 100) / 100 : v; };
    L = std::clamp(shift(L, pL), 0, 255);
    S = std::clamp(shift(S, pS), 0, 255);
    if (S == 0) return plat::rgb(std::uint8_t(L), std::uint8_t(L), std::uint8_t(L));
    const float fs = S / 255.0f, fl = L / 255.0f;
    const float m2 = fl <= 0.5f ? fl + fs * fl : fl + fs - fl * fs;
    const float m1 = 2 * fl - m2;
    const float fh = H * 360.0f / 255.0f;
    return plat::rgb(std::uint8_t(XpHueChannel(m1, m2, fh + 120)), std::uint8_t(XpHueChannel(m1, m2, fh)),
                     std::uint8_t(XpHueChannel(m1, m2, fh - 120)));
}
// --- end of the stand-ins.

// The opaque pixels of an image in one colour (the monochrome state drawing).
void DrawShape(plat::Dc& dc, const plat::ImageList& images, int index, int x, int y, plat::Color c)
{
    if (index < 0 || index >= images.count()) return;
    const plat::Image img = images.image(index);
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx)
            if (img.alphaAt(xx, yy) > 0) dc.setPixel(x + xx, y + yy, c);
}

void Line(plat::Dc& dc, int x0, int y0, int x1, int y1)
{
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
}

} // namespace

bool CToolBarXP::LoadToolBarXP(std::uint32_t resourceId)
{
    const int oldId = m_nBarID;
    if (!LoadToolBar(resourceId)) {
        m_nBarID = oldId;
        return false;
    }
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    setExtendedStyle(plat::TBSTYLE_EX_DRAWDDARROWS);
    return true;
}

plat::Size CToolBarXP::CalcDynamicLayout(int nLength, std::uint32_t dwMode)
{
    m_nLayoutMode = (dwMode & plat::LM_VERTDOCK) ? kXPLayoutVertical : kXPLayoutOther;
    const plat::Size size = CToolBarEx::CalcDynamicLayout(nLength, dwMode);
    m_nLayoutMode = kXPLayoutNone;
    return size;
}

plat::LParam CToolBarXP::DefWindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) const
{
    const plat::LParam result = CKtCJToolBar::DefWindowProc(msg, w, l);
    if (m_nLayoutMode == kXPLayoutNone || msg != plat::TB_GETBUTTON || !result || !l) return result;
    auto& b = *reinterpret_cast<plat::TbButton*>(l);
    if (!IsPlaceholder(b)) return result;
    if (m_nLayoutMode == kXPLayoutVertical)
        b.state |= plat::TBSTATE_HIDDEN;
    else
        b.state &= std::uint8_t(~plat::TBSTATE_HIDDEN);
    return result;
}

void CToolBarXP::paintButtons(plat::Dc& dc)
{
    if (m_bDelayedButtonLayout) Layout();
    plat::Rect clip;
    dc.getClipBox(clip);
    if (clip.isEmpty()) clip = clientRect();
    const plat::Color face = plat::getSysColor(plat::COLOR_BTNFACE);
    const plat::Color hilite = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    dc.setBkMode(plat::TRANSPARENT);
    dc.selectFont(plat::Font::defaultGui());
    dc.fillSolidRect(clip, XpShiftHls(face, 20, 0));
    const plat::Point cursor = screenToClient(plat::getCursorPos());
    const plat::Rect client = clientRect();
    const plat::ImageList& images = imageList();
    const bool leftDown = plat::getKeyState(kVkLButton) < 0;
    for (int i = 0; i < buttonCount(); ++i) {
        plat::TbButton b;
        DefWindowProc(plat::TB_GETBUTTON, plat::WParam(i), reinterpret_cast<plat::LParam>(&b));
        if (IsHidden(b)) continue;
        plat::Rect r = itemRect(i);
        if (r.isEmpty() || r.intersected(clip).isEmpty()) continue;
        const bool enabled = b.state & plat::TBSTATE_ENABLED;
        const bool indeterminate = b.state & plat::TBSTATE_INDETERMINATE;
        const bool checked = b.state & plat::TBSTATE_CHECKED;
        const bool dropDown = b.style & plat::TBSTYLE_DROPDOWN;
        bool hot = i == hotItem() && enabled;
        bool pressed = false;
        if (indeterminate) {
            const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, plat::getSysColor(plat::COLOR_3DDKSHADOW)));
            const plat::Point outline[] = {{r.left, r.bottom}, {r.left, r.top}, {r.right - 1, r.top},
                                           {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
            dc.polyline(outline, 5);
            dc.selectPen(old);
            hot = true;
        } else if (hot || checked) {
            plat::Rect main = r;
            pressed = leftDown && r.contains(cursor);
            if (dropDown) {
                pressed = pressed && cursor.x < r.right - kArrowHit;
                main.right -= kArrowHit;
            }
            const plat::Color fill = pressed || (hot && checked) ? XpShiftHls(hilite, 50, -50)
                                     : hot                       ? XpShiftHls(hilite, 70, -57)
                                                                 : XpShiftHls(hilite, 80, -66);
            const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, hilite));
            const plat::Brush oldBrush = dc.selectBrush(plat::Brush(fill));
            dc.rectangle(dropDown ? main : r);
            if (dropDown) {
                if (pressed) {
                    dc.selectBrush(plat::Brush(XpShiftHls(hilite, 70, -66)));
                    dc.rectangle(plat::Rect{main.right - 1, r.top, main.right - 1 + kArrowPart, r.bottom});
                } else {
                    Line(dc, r.right - kArrowPart, r.top, r.right - kArrowPart, r.bottom);
                }
            }
            dc.selectBrush(oldBrush);
            dc.selectPen(oldPen);
        }
        if (IsSep(b)) {
            if (b.command != 0) continue;  // its control covers it
            const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, XpShiftHls(face, -15, 0)));
            if (b.state & plat::TBSTATE_WRAP) {
                Line(dc, client.left + 2, r.bottom - 4, client.right - 2, r.bottom - 4);
            } else {
                const int x = (r.left + r.right) / 2 - 1;
                Line(dc, x, r.top + 2, x, r.bottom - 2);
            }
            dc.selectPen(old);
            continue;
        }
        if (dropDown) {
            const plat::Color c = hot && !indeterminate ? plat::rgb(0, 0, 0)
                                  : enabled             ? plat::getSysColor(plat::COLOR_BTNTEXT)
                                                        : plat::getSysColor(plat::COLOR_GRAYTEXT);
            const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, c));
            const int cy = (r.top + r.bottom) / 2;
            Line(dc, r.right - 9, cy - 1, r.right - 4, cy - 1);
            Line(dc, r.right - 8, cy, r.right - 5, cy);
            dc.setPixel(r.right - 7, cy + 1, c);
            dc.selectPen(old);
            r.right -= kArrowPart;
        }
        if (b.bitmap < 0) continue;
        if (!enabled || (hot && !pressed)) {
            const plat::Color shape = hot && indeterminate ? XpShiftHls(face, -20, 0)
                                      : hot                ? XpShiftHls(hilite, 50, -66)
                                                           : XpShiftHls(face, -27, 0);
            const int d = hot ? 4 : 3;
            DrawShape(dc, images, b.bitmap, r.left + d, r.top + d, shape);
        }
        if (enabled) {
            const int o = hot && !pressed ? 2 : 3;
            if (b.bitmap < images.count()) images.draw(dc, b.bitmap, r.left + o, r.top + o, plat::ILD_TRANSPARENT);
        }
    }
}
