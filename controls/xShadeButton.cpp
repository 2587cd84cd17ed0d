#include "controls/xShadeButton.h"

#include "platform/paint/Dc.h"

#include <algorithm>

namespace {

constexpr plat::Color kFace = plat::rgb(236, 233, 216);
constexpr plat::Color kEdge = plat::rgb(0, 60, 116);

int Channel(plat::Color c, int shift) { return int((c >> shift) & 0xFF); }

plat::Color Mix(plat::Color a, int add)
{
    auto ch = [&](int shift) { return std::clamp(Channel(a, shift) + add, 0, 255); };
    return plat::rgb(ch(0), ch(8), ch(16));
}

} // namespace

CxShadeButton::~CxShadeButton() { Detach(); }

bool CxShadeButton::Attach(plat::Button& button)
{
    if (!button.exists() || (button.painter() && button.painter() != this))
        return false;
    m_button = &button;
    button.setPainter(this);
    return true;
}

void CxShadeButton::Detach()
{
    if (m_button && m_button->painter() == this)
        m_button->setPainter(nullptr);
    m_button = nullptr;
}

void CxShadeButton::controlGone(plat::Control&)
{
    // Only the button it was attached to tells it; its derived parts are gone by now.
    m_button = nullptr;
    // The handler may delete this painter, so nothing of it is touched after the call.
    if (std::function<void()> handler = std::move(m_onButtonGone))
        handler();
}

void CxShadeButton::SetShade(int kind, int granularity, int highlight, int colouring, plat::Color colour)
{
    m_kind = kind;
    m_granularity = std::max(1, granularity);
    m_highlight = highlight;
    m_colouring = colouring;
    m_colour = colour;
    if (m_button && m_button->exists())
        m_button->invalidate();
}

void CxShadeButton::paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state)
{
    const plat::Color base = m_colouring ? m_colour : kFace;
    const bool pressed = (state & plat::ODS_SELECTED) != 0;
    const bool hot = (state & plat::ODS_HOTLIGHT) != 0;
    // Horizontal bands lighter at the top, as many as the granularity allows.
    const int h = std::max(1, rect.height());
    for (int y = rect.top; y < rect.bottom; y += m_granularity) {
        const int step = (y - rect.top) * 32 / h;
        int lift = pressed ? step - 16 : 16 - step;
        if (hot)
            lift += m_highlight;
        dc.fillSolidRect(plat::Rect{rect.left, y, rect.right, std::min(rect.bottom, y + m_granularity)}, Mix(base, lift));
    }
    dc.draw3dRect(rect, kEdge, kEdge);
    if (state & plat::ODS_DEFAULT)
        dc.draw3dRect(plat::Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, kEdge, kEdge);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor((state & plat::ODS_DISABLED) ? plat::rgb(160, 160, 160) : plat::rgb(0, 0, 0));
    dc.selectFont(control.font());
    plat::Rect text = rect;
    if (pressed)
        text = plat::Rect{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    dc.drawText(control.text(), text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
