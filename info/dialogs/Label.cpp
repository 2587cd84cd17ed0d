#include "info/dialogs/Label.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"

CLabel::CLabel()
    : m_crText(plat::getSysColor(plat::COLOR_WINDOWTEXT)), m_crBack(plat::getSysColor(plat::COLOR_BTNFACE)),
      m_font(plat::stockFont(plat::DEFAULT_GUI_FONT))
{
}

CLabel::~CLabel()
{
    if (painter() == this) setPainter(nullptr);
}

int CLabel::onCreate()
{
    const int result = plat::Static::onCreate();
    if (result == -1) return result;
    if (m_bLink) modifyStyle(0, plat::SS_NOTIFY);
    setPainter(this);
    return result;
}

void CLabel::SetTextColor(plat::Color colour)
{
    m_crText = colour;
    if (exists()) invalidate();
}

void CLabel::SetBkColor(plat::Color colour)
{
    m_crBack = colour;
    if (exists()) invalidate();
}

void CLabel::SetFontOf(const plat::Font& font)
{
    m_font = font;
    if (exists()) invalidate();
}

void CLabel::SetLink(bool on)
{
    m_bLink = on;
    if (exists()) modifyStyle(on ? 0 : plat::SS_NOTIFY, on ? plat::SS_NOTIFY : 0);
}

void CLabel::SetLinkCursor(const plat::Cursor& cursor) { m_linkCursor = cursor; }

void CLabel::SetLinkTarget(const std::string& target) { m_strLink = target; }

void CLabel::paint(plat::Control&, plat::Dc& dc, const plat::Rect& rect, std::uint32_t)
{
    dc.fillSolidRect(rect, m_crBack);
    const plat::Font old = dc.selectFont(m_font);
    dc.setTextColor(m_crText);
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect r = rect;
    dc.drawText(text(), r, plat::DT_LEFT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    dc.selectFont(old);
}

void CLabel::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    // Only web addresses leave the program through the desktop's browser.
    if (m_bLink) plat::openUrl(m_strLink.empty() ? text() : m_strLink);
    plat::Static::onLButtonDown(flags, p);
}

bool CLabel::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (!m_linkCursor) return plat::Static::onSetCursor(window, hitTest, mouseMsg);
    plat::setCursor(*m_linkCursor);
    return true;
}
