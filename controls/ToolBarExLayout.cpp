// The layout of CToolBarEx: measuring, wrapping and fitting the buttons, placing embedded
// controls, and the frame's size-parent step with the shared row of the main frame's bars.
#include "controls/ToolBarEx.h"

#include "controls/ToolBarBits.h"

#include "platform/controls/Control.h"
#include "platform/frame/FrameWindow.h"

#include <algorithm>

namespace {

constexpr int kWideOpen = 32767;

plat::Size ShrinkBy(plat::Rect inset, plat::Size s)
{
    // The inset of an empty rectangle is negative: the size grows by the margins.
    return plat::Size{s.cx - inset.width(), s.cy - inset.height()};
}

} // namespace

using namespace tbbits;

// ---- measuring -------------------------------------------------------------------------------

plat::Size CToolBarEx::GetButtonSize(const std::vector<plat::TbButton>& buttons, int index, std::uint32_t dwMode) const
{
    const plat::Rect r = itemRect(index);
    plat::Size size{r.width(), r.height()};
    const plat::TbButton& b = buttons[std::size_t(index)];
    if (IsSep(b)) size.cy = std::min(size.cy, buttonSize().cy);
    if (IsPlaceholder(b) && m_bHideChildWndOnVertical) {
        if (!(dwMode & (plat::LM_HORZ | plat::LM_STRETCH))) {
            size = plat::Size{0, 0};
        } else if (isButtonHidden(b.command)) {
            if (const plat::Window* w = childById(b.command)) {
                const plat::Rect wr = w->windowRect();
                size = plat::Size{wr.width(), wr.height()};
            }
        }
    }
    if (IsSep(b) && (b.state & plat::TBSTATE_WRAP) && (b.command == 0 || !childById(b.command))) {
        size.cx = 0;
        size.cy -= 3;
    }
    return size;
}

plat::Size CToolBarEx::CalcSize(const std::vector<plat::TbButton>& buttons, int count, std::uint32_t dwMode) const
{
    plat::Point cur{0, 0};
    plat::Size result{0, 0};
    int rowHeight = 0, rowCount = 0;
    for (int i = 0; i < count; ++i) {
        const plat::TbButton& b = buttons[std::size_t(i)];
        if (IsHidden(b) && !IsPlaceholder(b)) continue;
        const plat::Size s = GetButtonSize(buttons, i, dwMode);
        rowHeight = std::max(rowHeight, s.cy);
        result.cx = std::max(result.cx, cur.x + s.cx);
        result.cy = std::max(result.cy, cur.y + s.cy);
        cur.x += s.cx;
        if (!IsHidden(b)) ++rowCount;
        if (b.state & plat::TBSTATE_WRAP) {
            if (rowCount == 1 && IsSep(b)) rowHeight = buttonSize().cy;
            cur.x = 0;
            cur.y += rowHeight + (IsSep(b) ? s.cy : 0);
            rowHeight = 0;
            rowCount = 0;
        }
    }
    return result;
}

int CToolBarEx::WrapToolBar(std::vector<plat::TbButton>& buttons, int count, int width, std::uint32_t dwMode) const
{
    int rows = 0, x = 0;
    for (int i = 0; i < count; ++i) {
        buttons[std::size_t(i)].state &= std::uint8_t(~plat::TBSTATE_WRAP);
        const plat::TbButton& b = buttons[std::size_t(i)];
        if (IsHidden(b) && !IsPlaceholder(b)) continue;
        const int w = GetButtonSize(buttons, i, dwMode).cx;
        if (x + w <= width) {
            x += w;
            continue;
        }
        int found = -1;
        for (int j = i; j >= 0 && !(buttons[std::size_t(j)].state & plat::TBSTATE_WRAP); --j) {
            const plat::TbButton& c = buttons[std::size_t(j)];
            if (IsSep(c) && !IsPlaceholder(c) && !IsHidden(c)) {
                found = j;
                break;
            }
        }
        if (found < 0)
            for (int j = i - 1; j >= 0 && !(buttons[std::size_t(j)].state & plat::TBSTATE_WRAP); --j) {
                const plat::TbButton& c = buttons[std::size_t(j)];
                if (!IsHidden(c) && !IsPlaceholder(c)) {
                    found = j;
                    break;
                }
            }
        if (found < 0) {
            x += w;
            continue;
        }
        buttons[std::size_t(found)].state |= plat::TBSTATE_WRAP;
        ++rows;
        x = 0;
        i = found;  // the walk goes on after the wrapped button
    }
    return rows + 1;
}

void CToolBarEx::SizeToolBar(std::vector<plat::TbButton>& buttons, int count, int length, bool bVert,
                             std::uint32_t dwMode) const
{
    if (bVert) {
        WrapToolBar(buttons, count, 0, dwMode);
        plat::Size smallest = CalcSize(buttons, count, dwMode);
        WrapToolBar(buttons, count, kWideOpen, dwMode);
        plat::Size largest = CalcSize(buttons, count, dwMode);
        while (smallest.cx < largest.cx) {
            const int mid = (smallest.cx + largest.cx) / 2;
            WrapToolBar(buttons, count, mid, dwMode);
            const plat::Size middle = CalcSize(buttons, count, dwMode);
            if (length < middle.cy) {
                if (smallest == middle) {
                    WrapToolBar(buttons, count, largest.cx, dwMode);
                    return;
                }
                smallest = middle;
            } else if (length > middle.cy) {
                if (largest == middle) {
                    WrapToolBar(buttons, count, smallest.cx, dwMode);
                    return;
                }
                largest = middle;
            } else {
                return;
            }
        }
        return;
    }
    int high = length;
    const int target = WrapToolBar(buttons, count, high, dwMode);
    int low = 0;
    if (WrapToolBar(buttons, count, low, dwMode) != target) {
        while (low < high) {
            const int mid = (low + high) / 2;
            if (WrapToolBar(buttons, count, mid, dwMode) == target) {
                high = mid;
            } else {
                if (low == mid) {
                    WrapToolBar(buttons, count, high, dwMode);
                    break;
                }
                low = mid;
            }
        }
    }
    const plat::Size size = CalcSize(buttons, count, dwMode);
    WrapToolBar(buttons, count, size.cx, dwMode);
}

// ---- the layout ------------------------------------------------------------------------------

plat::Size CToolBarEx::CalcLayout(std::uint32_t dwMode, int nLength)
{
    const int count = buttonCount();
    std::vector<plat::TbButton> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) GetButton(i, &buttons[std::size_t(i)]);
    const std::uint32_t style = barStyle();
    const bool dynamic = (style & plat::CBRS_SIZE_DYNAMIC) != 0;
    const bool floating = IsFloating(*this);
    if (count > 0 && !(style & plat::CBRS_SIZE_FIXED)) {
        if (dynamic && (dwMode & plat::LM_MRUWIDTH)) {
            SizeToolBar(buttons, count, m_nMRUWidth, false, dwMode);
        } else if (dynamic && (dwMode & plat::LM_HORZDOCK)) {
            SizeToolBar(buttons, count, kWideOpen, false, dwMode);
        } else if (dynamic && (dwMode & plat::LM_VERTDOCK)) {
            SizeToolBar(buttons, count, 0, false, dwMode);
        } else if (dynamic && nLength != -1) {
            plat::Rect inset{0, 0, 0, 0};
            CalcInsideRect(inset, (dwMode & plat::LM_HORZ) != 0);
            const bool vert = (dwMode & plat::LM_LENGTHY) != 0;
            SizeToolBar(buttons, count, nLength + (vert ? inset.height() : inset.width()), vert, dwMode);
        } else if (dynamic && floating) {
            SizeToolBar(buttons, count, m_nMRUWidth, false, dwMode);
        } else {
            SizeToolBar(buttons, count, (dwMode & plat::LM_HORZ) ? kWideOpen : 0, false, dwMode);
        }
    }
    plat::Size size = CalcSize(buttons, count, dwMode);

    if (dwMode & plat::LM_COMMIT) {
        const bool delayed = m_bDelayedButtonLayout;
        m_bDelayedButtonLayout = false;
        const bool vert = (Alignment(*this) & kAlignVert) != 0;
        const bool hideThem = vert && m_bHideChildWndOnVertical;
        for (plat::TbButton& b : buttons) {
            if (!IsPlaceholder(b)) continue;
            const plat::Window* w = childById(b.command);
            if (!w) continue;
            b.bitmap = w->windowRect().width();
            if (hideThem)
                b.state |= plat::TBSTATE_HIDDEN;
            else
                b.state &= std::uint8_t(~plat::TBSTATE_HIDDEN);
        }
        if (floating && dynamic) m_nMRUWidth = size.cx;
        UpdateInsets();
        for (int i = 0; i < count; ++i) SetButton(i, buttons[std::size_t(i)]);
        for (plat::Window* w : children()) {
            const int at = commandToIndex(w->controlId());
            if (w->controlId() == 0 || at < 0) {
                w->show(plat::SW_HIDE);
                continue;
            }
            const plat::Rect r = itemRect(at);
            const plat::Rect wr = w->windowRect();
            w->moveWindow(r.left, r.top + std::max(0, (r.height() - wr.height()) / 2), wr.width(), wr.height());
            w->show(hideThem ? plat::SW_HIDE : plat::SW_SHOWNOACTIVATE);
        }
        m_bDelayedButtonLayout = delayed;
    }

    plat::Rect inset{0, 0, 0, 0};
    CalcInsideRect(inset, (dwMode & plat::LM_HORZ) != 0);
    size = ShrinkBy(inset, size);
    const bool stretch = dwMode & plat::LM_STRETCH, horz = dwMode & plat::LM_HORZ;
    // The class library's smallest bar: the margins, or all the room along a stretched side.
    plat::Rect empty{0, 0, 0, 0};
    CalcInsideRect(empty, horz);
    plat::Size least = ShrinkBy(empty, plat::Size{stretch && horz ? kWideOpen : 0, stretch && !horz ? kWideOpen : 0});
    size.cx = std::max(size.cx, least.cx);
    size.cy = std::max(size.cy, least.cy);
    return size;
}

void CToolBarEx::Layout()
{
    if (!m_bDelayedButtonLayout) return;
    m_bDelayedButtonLayout = false;
    const std::uint32_t align = Alignment(*this);
    if (IsFloating(*this) && (barStyle() & plat::CBRS_SIZE_DYNAMIC))
        CalcDynamicLayout(0, plat::LM_HORZ | plat::LM_MRUWIDTH | plat::LM_COMMIT);
    else if ((align & kAlignHorz) || !(align & kAlignVert))
        CalcDynamicLayout(0, plat::LM_HORZ | plat::LM_HORZDOCK | plat::LM_COMMIT);
    else
        CalcDynamicLayout(0, plat::LM_VERTDOCK | plat::LM_COMMIT);
}

plat::Size CToolBarEx::CalcFixedLayout(bool bStretch, bool bHorz)
{
    const std::uint32_t mode = (bStretch ? plat::LM_STRETCH : 0) | (bHorz ? plat::LM_HORZ : 0);
    plat::Size size = CalcLayout(mode, -1);
    size.cy += 1;
    plat::Window* dock = parent();
    if (!dock || !exists()) return size;
    plat::Rect me = rectInParent();
    if (!bHorz) me.bottom = me.top + size.cy;
    bool adjusted = false;
    for (plat::Window* w : dock->children()) {
        auto* other = dynamic_cast<plat::ControlBar*>(w);
        if (!other || other == this || !other->isVisible()) continue;
        plat::Rect them = other->rectInParent();
        if (bHorz) {
            if (them.top != me.top) continue;
            adjusted = true;
            if (me.left < them.left && them.left < me.right) {
                size.cx -= me.right - them.left;
            } else if (me.left < them.right) {
                them.right = me.left;
                other->moveWindow(them);
            }
        } else {
            if (them.left != me.left) continue;
            adjusted = true;
            if (me.top < them.top && them.top < me.bottom) {
                size.cy -= me.bottom - them.top;
            } else if (me.top < them.bottom) {
                them.bottom = me.top;
                other->moveWindow(them);
            }
        }
    }
    if (!adjusted) return size;
    plat::Window* site = plat::FrameWindow::frameOf(dock);
    if (!site) site = dock->topLevel();
    const plat::Rect frame = site ? site->screenToClient(site->windowRect()) : plat::Rect{};
    // In the frame's client coordinates, as the bar's own rectangle is in its parent's.
    const plat::Rect mine = site ? site->screenToClient(windowRect()) : me;
    if (bHorz) {
        const int right = mine.left + size.cx;
        if (right > frame.right) size.cx -= right - frame.right;
        size.cx = std::max(size.cx, kMinFittedLength);
    } else {
        const int bottom = mine.top + size.cy;
        if (bottom > frame.bottom) size.cy -= bottom - frame.bottom - 20;
        size.cy = std::max(size.cy, kMinFittedLength);
    }
    return size;
}

plat::Size CToolBarEx::CalcDynamicLayout(int nLength, std::uint32_t dwMode)
{
    if (nLength != -1 || (dwMode & (plat::LM_MRUWIDTH | plat::LM_COMMIT)) ||
        !(dwMode & (plat::LM_HORZDOCK | plat::LM_VERTDOCK)))
        return CalcLayout(dwMode, nLength);
    plat::Size size = CalcFixedLayout((dwMode & plat::LM_STRETCH) != 0, (dwMode & plat::LM_HORZDOCK) != 0);
    if (m_nBarID == kMainXPBarId) {
        size.cx = buttonCount() * itemRect(0).width() + 32;
        s_nXPWidth = size.cx;
    }
    return size;
}

int CToolBarEx::OnSizeParent(SizeParentParams& layout)
{
    const std::uint32_t align = Alignment(*this);
    if (!(style() & plat::WS_VISIBLE) || !align) return 0;
    std::uint32_t mode = layout.bStretch ? plat::LM_STRETCH : 0;
    if (IsFloating(*this) && (barStyle() & plat::CBRS_SIZE_DYNAMIC))
        mode |= plat::LM_HORZ | plat::LM_MRUWIDTH;
    else if (align & kAlignHorz)
        mode |= plat::LM_HORZ | plat::LM_HORZDOCK;
    else
        mode |= plat::LM_VERTDOCK;
    plat::Size size = CalcDynamicLayout(-1, mode);
    size.cx = std::min(size.cx, layout.rect.width());
    size.cy = std::min(size.cy, layout.rect.height());
    plat::Rect r = layout.rect;
    if (align & kAlignHorz) {
        layout.sizeTotal.cy += size.cy;
        layout.sizeTotal.cx = std::max(layout.sizeTotal.cx, size.cx);
        if (align & plat::CBRS_ALIGN_TOP) {
            layout.rect.top += size.cy;
        } else {
            r.top = std::max(r.top, layout.rect.bottom - size.cy);
            layout.rect.bottom -= size.cy;
        }
    } else {
        layout.sizeTotal.cx += size.cx;
        layout.sizeTotal.cy = std::max(layout.sizeTotal.cy, size.cy);
        if (align & plat::CBRS_ALIGN_LEFT) {
            layout.rect.left += size.cx;
        } else {
            r.left = std::max(r.left, layout.rect.right - size.cx);
            layout.rect.right -= size.cx;
        }
    }
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    if (!layout.bDefer) return 0;
    if (m_nBarID == kMainXPBarId) {
        const int given = r.left;
        r.left -= 6;
        r.right = given + size.cx - 26;
        s_nXPTop = r.top;
        s_nXPBottom = r.bottom;
    } else if (m_nBarID >= kSharedRowFirst && m_nBarID <= kSharedRowLast) {
        layout.rect.top = s_nXPBottom;
        r = plat::Rect{s_nXPWidth - 40, s_nXPTop, r.right, s_nXPBottom};
    }
    moveWindow(r);
    return 0;
}

plat::Window* CToolBarEx::InsertControl(plat::Window* control, plat::Rect& rect, std::uint32_t id)
{
    if (!control) return nullptr;
    const int at = commandToIndex(id);
    if (at < 0) {
        control->show(plat::SW_HIDE);
        return control;
    }
    plat::TbButton b;
    GetButton(at, &b);
    b.style = plat::TBSTYLE_SEP;
    b.command = id;
    b.bitmap = rect.width();
    SetButton(at, b);
    rect = itemRect(at);
    const plat::Rect cr = control->windowRect();
    control->moveWindow(rect.left, rect.top + std::max(0, (rect.height() - cr.height()) / 2), cr.width(), cr.height());
    if (auto* c = dynamic_cast<plat::Control*>(control)) c->setFont(font());
    if (IsVerticallyDocked()) {
        hideButton(id, true);
        control->show(plat::SW_HIDE);
    } else {
        hideButton(id, false);
        control->show(plat::SW_SHOWNOACTIVATE);
    }
    modifyStyle(0, plat::WS_CLIPCHILDREN);
    return control;
}
