#include "controls/ToolBarXP.h"

#include "controls/ToolBarBits.h"
#include "controls/XpDrawHelpers.h"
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
    dc.fillSolidRect(clip, ShiftHls(face, 20, 0));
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
            const plat::Color fill = pressed || (hot && checked) ? ShiftHls(hilite, 50, -50)
                                     : hot                       ? ShiftHls(hilite, 70, -57)
                                                                 : ShiftHls(hilite, 80, -66);
            const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, hilite));
            const plat::Brush oldBrush = dc.selectBrush(plat::Brush(fill));
            dc.rectangle(dropDown ? main : r);
            if (dropDown) {
                if (pressed) {
                    dc.selectBrush(plat::Brush(ShiftHls(hilite, 70, -66)));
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
            const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, ShiftHls(face, -15, 0)));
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
            const plat::Color shape = hot && indeterminate ? ShiftHls(face, -20, 0)
                                      : hot                ? ShiftHls(hilite, 50, -66)
                                                           : ShiftHls(face, -27, 0);
            const int d = hot ? 4 : 3;
            images.drawShape(dc, b.bitmap, r.left + d, r.top + d, shape);
        }
        if (enabled) {
            const int o = hot && !pressed ? 2 : 3;
            if (b.bitmap < images.count()) images.draw(dc, b.bitmap, r.left + o, r.top + o, plat::ILD_TRANSPARENT);
        }
    }
}
