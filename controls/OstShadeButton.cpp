#include "controls/OstShadeButton.h"

#include "controls/KtDataTip.h"
#include "platform/controls/ControlMessages.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/Input.h"

namespace {

constexpr plat::Color kShadeFrame = plat::rgb(0, 0, 0);
constexpr unsigned kShadeCaptionFormat = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;

} // namespace

COstShadeButton::COstShadeButton() : m_crText(plat::getSysColor(plat::COLOR_BTNTEXT)) {}

COstShadeButton::~COstShadeButton() { destroy(); }

void COstShadeButton::adjustCreateStyle(std::uint32_t& style, std::uint32_t&) { style |= plat::BS_OWNERDRAW; }

bool COstShadeButton::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_DRAWITEM || !l)
        return false;
    DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
    *result = 1;
    return true;
}

bool COstShadeButton::DrawFace(plat::Dc* dc, const plat::Rect& rect, int state)
{
    if (!dc)
        return false;
    switch (state) {
    case kShadeFaceNormal: dc->fillRect(rect, plat::Brush(plat::getSysColor(plat::COLOR_BTNFACE))); break;
    case kShadeFaceHover: dc->fillRect(rect, plat::Brush(plat::getSysColor(plat::COLOR_WINDOW))); break;
    case kShadeFaceFocus:
        if (!m_bPressed)
            dc->fillRect(rect, plat::Brush(plat::getSysColor(plat::COLOR_INFOBK)));
        break;
    default: break;
    }
    dc->frameRect(rect, plat::Brush(kShadeFrame));
    return true;
}

bool COstShadeButton::CursorOverMe() const { return plat::windowFromPoint(plat::getCursorPos()) == id(); }

void COstShadeButton::DrawItem(const plat::DrawItemStruct& dis)
{
    if (m_bPressed && capture() == id()) {
        // The first drawing after the cursor crossed the border only changes the state; the
        // change asks for the drawing that shows it.
        const bool over = CursorOverMe();
        const bool pushed = (getState() & plat::BST_PUSHED) != 0;
        if (over != pushed) {
            setState(over);
            return;
        }
    }
    if (!dis.dc)
        return;
    plat::Dc& dc = *dis.dc;
    plat::Rect r = dis.rcItem;
    const std::string caption = text();
    dc.setBkMode(plat::TRANSPARENT);
    dc.selectFont(plat::stockFont(plat::DEFAULT_GUI_FONT));
    if (dis.itemState & plat::ODS_DISABLED) {
        DrawFace(&dc, r, kShadeFaceNormal);
        if (m_nEdge)
            dc.drawEdge(r, plat::EDGE_RAISED, plat::BF_RECT);
        dc.setTextColor(plat::getSysColor(plat::COLOR_GRAYTEXT));
        dc.drawText(caption, r, kShadeCaptionFormat);
        return;
    }
    if (dis.itemState & plat::ODS_SELECTED) {
        DrawFace(&dc, r, kShadeFaceNormal);
        if (m_nEdge)
            dc.drawEdge(r, plat::EDGE_SUNKEN, plat::BF_RECT);
    } else {
        DrawFace(&dc, r, m_bHover ? kShadeFaceHover : kShadeFaceNormal);
        if (m_nEdge) {
            if (dis.itemState & plat::ODS_DEFAULT) {
                dc.drawEdge(r, plat::EDGE_SUNKEN, plat::BF_RECT);
                r = plat::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            }
            dc.drawEdge(r, plat::EDGE_RAISED, plat::BF_RECT);
        }
    }
    if (dis.itemState & plat::ODS_FOCUS)
        DrawFace(&dc, r, kShadeFaceFocus);
    dc.setTextColor(m_crText);
    dc.drawText(caption, r, kShadeCaptionFormat);
}

void COstShadeButton::onMouseMove(std::uint32_t, plat::Point p)
{
    ShowDataTip(p.x, p.y, "", m_strTip, kTipControlHelp, id(), nullptr);
    if (!exists())
        return;
    if (m_bPressed && capture() == id()) {
        const bool over = CursorOverMe();
        if (over != ((getState() & plat::BST_PUSHED) != 0)) {
            setState(over);
            invalidate(true);
        }
    } else if (!m_bHover) {
        // Leave tracking is always granted here: the window layer reports the leave.
        m_bHover = true;
        invalidate(true);
    }
    defaultProc();
}

void COstShadeButton::onMouseLeave()
{
    m_bHover = false;
    invalidate(true);
}

void COstShadeButton::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (m_bHover)
        m_bHover = false;
    m_bPressed = true;
    defaultProc();
    if (!exists())
        return;
    // The system button takes the capture while it is held.
    setCapture();
    // A press with no keys at (0, 0) comes from the program, not the mouse.
    if (flags == 0 && p.x == 0 && p.y == 0) {
        if (plat::Window* owner = parent())
            owner->send(plat::WM_COMMAND, plat::WParam(controlId()), 0);
    }
}

void COstShadeButton::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    send(plat::WM_LBUTTONDOWN, flags, plat::makeLParam(p.x, p.y));
}

void COstShadeButton::onLButtonUp(std::uint32_t, plat::Point)
{
    m_bPressed = false;
    invalidate(true);
    defaultProc();
    if (exists() && capture() == id())
        releaseCapture();
}

void COstShadeButton::onKillFocus(plat::WindowId next)
{
    if (capture() == id()) {
        releaseCapture();
        m_bPressed = false;
    }
    plat::Button::onKillFocus(next);
}
