#include "controls/ACListWnd.h"

#include "controls/ACEdit.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {

constexpr unsigned kRowFormat = plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX;

std::string DropChars(const std::string& text, int n)
{
    return text.substr(plat::utf8FirstChars(text, std::size_t(std::max(0, n))).size());
}

} // namespace

CACListWnd::CACListWnd() = default;

CACListWnd::~CACListWnd()
{
    destroy();
}

bool CACListWnd::CreateList(const plat::Rect& screenRect)
{
    if (exists()) return true;
    plat::CreateParams p;
    p.className = "ACListWnd";
    p.style = plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_BORDER;
    // A tool pop-up above everything that never takes the activation from the box.
    p.exStyle = plat::WS_EX_TOOLWINDOW | plat::WS_EX_TOPMOST | plat::WS_EX_NOACTIVATE;
    p.rect = screenRect;
    if (!create(p)) return false;
    setControlId(kListId);
    return true;
}

int CACListWnd::Border() const { return plat::getSystemMetrics(plat::SM_CYBORDER); }

bool CACListWnd::IsScrollBarShown() const
{
    return m_scrollBar.exists() && (m_scrollBar.style() & plat::WS_VISIBLE) != 0;
}

int CACListWnd::RowWidth() const
{
    const int inner = clientRect().width() - 2 * Border();
    return IsScrollBarShown() ? inner - m_scrollBar.rectInParent().width() : inner;
}

void CACListWnd::BindEdit(CACEdit* edit)
{
    if (exists() && !m_scrollBar.exists()) {
        const int arrow = plat::getSystemMetrics(plat::SM_CYVSCROLL);
        m_scrollBar.create(plat::WS_VISIBLE | plat::SBS_VERT | plat::SBS_LEFTALIGN, plat::Rect{0, 0, arrow, 100}, *this, 0);
        PlaceScrollBar();
    }
    m_pEdit = edit;
    m_nTopIndex = 0;
    if (m_scrollBar.exists()) m_scrollBar.setScrollPos(0);
    UpdateScrollBar();
    if (!edit || !exists()) return;
    plat::ClientDc cdc(*this);
    cdc.dc().selectFont(edit->font());
    const int h = cdc.dc().getTextExtent("Hg").cy;
    m_nRowHeight = h + h / 4;
}

void CACListWnd::PlaceScrollBar()
{
    if (!m_scrollBar.exists() || !exists()) return;
    const plat::Rect c = clientRect();
    const int b = Border();
    const int w = plat::getSystemMetrics(plat::SM_CXVSCROLL);
    m_scrollBar.moveWindow(plat::Rect{c.right - b - w, c.top + b, c.right - b, c.bottom - b});
    m_scrollBar.setScrollPos(m_nTopIndex);
}

void CACListWnd::UpdateScrollBar()
{
    if (!m_scrollBar.exists() || Count() == 0) return;
    plat::ScrollInfo info;
    info.mask = plat::SIF_RANGE | plat::SIF_PAGE;
    info.nMin = 0;
    info.nMax = Count() - 1;
    info.nPage = kVisibleRows;
    m_scrollBar.setScrollInfo(info);
    m_nVisibleRows = kVisibleRows;
    m_scrollBar.show(Count() - 1 >= kVisibleRows ? plat::SW_SHOWNA : plat::SW_HIDE);
    if (Count() - m_nTopIndex < kVisibleRows) m_nTopIndex = std::max(0, Count() - kVisibleRows);
    m_scrollBar.setScrollPos(m_nTopIndex);
}

plat::Rect CACListWnd::ParentRect() const
{
    plat::Window* p = m_pEdit ? m_pEdit->parent() : nullptr;
    return p ? p->windowRect() : plat::Rect{};
}

void CACListWnd::ShowMatches()
{
    if (Count() == 0) {
        HideList();
        return;
    }
    m_nSelected = -1;
    if (!m_pEdit || !exists()) return;
    const plat::Rect edit = m_pEdit->windowRect();
    PlaceScrollBar();
    UpdateScrollBar();
    const bool wasShown = isVisible();
    show(plat::SW_SHOWNOACTIVATE);
    invalidate();
    const int height = std::min(Count(), kVisibleRows) * m_nRowHeight + 2 * Border();
    setWindowPos(plat::HWND_TOPMOST, edit.left, edit.bottom, edit.width(), height, 0);
    SortEntries();
    if (!wasShown || !m_nWatchTimer) {
        // Showing: watch the box's surroundings and run the marquee.
        setTimer(kWatchTimer, kWatchMs);
        m_nWatchTimer = kWatchTimer;
        setTimer(kMarqueeTimer, kMarqueeMs);
        m_rcParent = ParentRect();
        plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
    }
}

void CACListWnd::ShowCurrent()
{
    if (Count() > 0) ShowMatches();
}

void CACListWnd::HideList()
{
    if (!exists()) return;
    show(plat::SW_HIDE);
    if (m_nWatchTimer) {
        killTimer(kWatchTimer);
        m_nWatchTimer = 0;
    }
    killTimer(kScrollTimer);
    m_nScrollTarget = -1;
    m_nSelected = -1;
    m_nTopIndex = 0;
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

void CACListWnd::SortEntries()
{
    if (Count() < 2) return;
    std::stable_sort(m_candidates.begin(), m_candidates.end(),
                     [](const std::string& a, const std::string& b) { return plat::compareNoCase(a, b) < 0; });
}

std::string CACListWnd::SelectedText() const
{
    if (Count() == 0) return {};
    if (m_nSelected >= 0 && m_nSelected < Count()) return m_candidates[m_nSelected];
    return m_candidates.front();
}

std::string CACListWnd::StepSelection(std::uint32_t key)
{
    const int n = Count();
    const int v = m_nVisibleRows;
    int s = m_nSelected;
    switch (key) {
    case plat::VK_PRIOR: s = std::max(0, s - v); break;
    case plat::VK_HOME: s = 0; break;
    case plat::VK_NEXT: s = std::min(n - 1, s + v); break;
    case plat::VK_END: s = n - 1; break;
    case plat::VK_UP: s = s - 1; break;
    case plat::VK_DOWN: s = s + 1; break;
    default: break;
    }
    if (s < 0) s = n - 1;
    if (s >= n) s = 0;
    m_nSelected = s;
    m_nMarqueeIndex = s;
    m_nMarqueeOffset = 0;
    StartMarquee();
    if (ScrollToItem(s, n < kAnimateBelow)) {
        m_scrollBar.setScrollPos(m_nTopIndex);
        invalidate();
        PumpPaintMessages();
    }
    return SelectedText();
}

bool CACListWnd::ScrollToItem(int index, bool animate)
{
    const int n = Count();
    const int v = m_nVisibleRows;
    const int t = m_nTopIndex;
    if (index >= t && index < t + v) return false;
    int target = t;
    if (index >= t + v) target = std::min(std::max(0, n - v), index - v + 1);
    else target = std::max(0, index);
    if (animate && target != t) {
        // One row per step on a timer, so the loop keeps running meanwhile.
        m_nScrollTarget = target;
        ScrollStep();
        if (m_nTopIndex != m_nScrollTarget) setTimer(kScrollTimer, kScrollStepMs);
    } else {
        m_nTopIndex = target;
        m_nScrollTarget = -1;
        killTimer(kScrollTimer);
    }
    UpdateScrollBar();
    invalidate();
    return true;
}

void CACListWnd::ScrollStep()
{
    if (m_nScrollTarget < 0) return;
    if (m_nTopIndex < m_nScrollTarget) ++m_nTopIndex;
    else if (m_nTopIndex > m_nScrollTarget) --m_nTopIndex;
    m_scrollBar.setScrollPos(m_nTopIndex);
    invalidate();
    PumpPaintMessages();
    if (m_nTopIndex == m_nScrollTarget) {
        m_nScrollTarget = -1;
        killTimer(kScrollTimer);
    }
}

void CACListWnd::RevealSelection()
{
    ScrollToItem(m_nSelected, true);
    invalidate();
}

void CACListWnd::PumpPaintMessages()
{
    updateWindow();
}

void CACListWnd::StartMarquee()
{
    if (exists()) setTimer(kMarqueeTimer, kMarqueeMs);
}

void CACListWnd::onPaint(plat::Dc& dc)
{
    const plat::Rect c = clientRect();
    dc.fillSolidRect(c, m_crBack);  // the border takes the background colour too
    const int b = Border();
    const int rowWidth = RowWidth();
    if (m_pEdit) dc.selectFont(m_pEdit->font());
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(m_crText);
    const int last = std::min(Count(), m_nTopIndex + kVisibleRows);
    for (int i = m_nTopIndex; i < last; ++i) {
        const int row = i - m_nTopIndex;
        plat::Rect r{b + kRowTextLeft, b + row * m_nRowHeight, b + rowWidth, b + (row + 1) * m_nRowHeight};
        std::string text = m_candidates[i];
        if (i == m_nSelected) {
            dc.fillSolidRect(plat::Rect{b, r.top, b + rowWidth, r.bottom}, plat::getSysColor(plat::COLOR_HIGHLIGHT));
            if (i == m_nMarqueeIndex && dc.getTextExtent(text).cx > rowWidth) {
                text = DropChars(text, m_nMarqueeOffset);
                if (dc.getTextExtent(text).cx < rowWidth - kMarqueeSlack) killTimer(kMarqueeTimer);
            }
        }
        dc.drawText(text, r, kRowFormat);
    }
}

void CACListWnd::onTimer(std::uint32_t timerId)
{
    switch (timerId) {
    case kMarqueeTimer:
        if (m_nMarqueeIndex == m_nSelected && m_nMarqueeIndex >= 0) ++m_nMarqueeOffset;
        else m_nMarqueeOffset = 0;
        invalidate();
        return;
    case kWatchTimer:
        if (ParentRect() != m_rcParent) HideList();
        return;
    case kScrollTimer:
        ScrollStep();
        return;
    case kClickTimer:
        killTimer(kClickTimer);
        HideList();
        return;
    default:
        return;
    }
}

int CACListWnd::RowAt(plat::Point p) const
{
    const int b = Border();
    if (p.x < b + kRowTextLeft || p.x > b + RowWidth() || p.y < b || m_nRowHeight <= 0) return -1;
    const int row = (p.y - b) / m_nRowHeight;
    const int index = m_nTopIndex + row;
    if (row >= kVisibleRows || index >= Count()) return -1;
    return index;
}

void CACListWnd::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const int index = RowAt(p);
    if (index < 0) return;
    m_nSelected = index;
    if (index != m_nMarqueeIndex) m_nMarqueeOffset = 0;
    m_nMarqueeIndex = index;
    StartMarquee();
    invalidate();
}

void CACListWnd::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const int index = RowAt(p);
    if (index < 0) return;
    if (!ScrollToItem(index, true)) invalidate();
    m_nSelected = index;
    PumpPaintMessages();
    if (m_pEdit) m_pEdit->OnSearchKey(plat::VK_RETURN, true);
    if (exists()) setTimer(kClickTimer, kClickPauseMs, true);
}

void CACListWnd::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_ESCAPE) HideList();
}

bool CACListWnd::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
    return true;
}

void CACListWnd::onSize(std::uint32_t type, int cx, int cy)
{
    PlaceScrollBar();
    UpdateScrollBar();
}

void CACListWnd::OnVScroll(int code, int pos)
{
    const int before = m_nTopIndex;
    switch (code) {
    case plat::SB_LINEUP: --m_nTopIndex; break;
    case plat::SB_LINEDOWN: ++m_nTopIndex; break;
    case plat::SB_PAGEUP: m_nTopIndex -= m_nVisibleRows; break;
    case plat::SB_PAGEDOWN: m_nTopIndex += m_nVisibleRows; break;
    case plat::SB_THUMBTRACK: m_nTopIndex = pos; break;
    default: return;
    }
    m_nTopIndex = std::clamp(m_nTopIndex, 0, std::max(0, Count() - m_nVisibleRows));
    m_scrollBar.setScrollPos(m_nTopIndex);
    if (m_nTopIndex != before) invalidate();
}

plat::LParam CACListWnd::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::WM_VSCROLL:
        OnVScroll(int(plat::loWord(w)), int(std::int16_t(plat::hiWord(w))));
        return 0;
    case plat::WM_ACTIVATEAPP:
        HideList();
        return 0;
    default:
        return 0;
    }
}
