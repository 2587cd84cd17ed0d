#include "info/dialogs/TextProgressCtrl.h"

#include "controls/CustomsMemDC.h"
#include "platform/base/NumberText.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

#include <algorithm>
#include <cstring>

CTextProgressCtrl::CTextProgressCtrl()
    : m_crBar(plat::getSysColor(plat::COLOR_HIGHLIGHT)), m_crBarText(plat::getSysColor(plat::COLOR_WINDOW)),
      m_crBack(plat::getSysColor(plat::COLOR_WINDOW)), m_crBackText(plat::getSysColor(plat::COLOR_HIGHLIGHT))
{
}

CTextProgressCtrl::~CTextProgressCtrl()
{
    if (painter() == this) setPainter(nullptr);
}

int CTextProgressCtrl::onCreate()
{
    const int result = plat::ProgressCtrl::onCreate();
    if (result == -1) return result;
    setStep(1);
    setPainter(this);
    return result;
}

void CTextProgressCtrl::Repaint()
{
    ++m_nRepaints;
    if (exists()) invalidate();
}

void CTextProgressCtrl::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
    Repaint();
}

int CTextProgressCtrl::FilledWidth(int width) const
{
    if (m_nMin >= m_nMax) return 0;
    return int(std::int64_t(width) * (m_nPos - m_nMin) / (m_nMax - m_nMin));
}

int CTextProgressCtrl::SetPos(int position)
{
    if (!exists()) return -1;
    const int previous = m_nPos;
    m_nPos = position;
    const int width = FilledWidth(clientRect().width());
    if (width != m_nLastWidth) {
        m_nLastWidth = width;
        Repaint();
    }
    return previous;
}

void CTextProgressCtrl::ShowText(bool on)
{
    if (on == m_bShowText) return;
    m_bShowText = on;
    Repaint();
}

void CTextProgressCtrl::SetBarColour(plat::Color bar, plat::Color barText)
{
    m_crBar = bar;
    m_crBarText = barText;
    Repaint();
}

void CTextProgressCtrl::SetBkColour(plat::Color back, plat::Color backText)
{
    m_crBack = back;
    m_crBackText = backText;
    Repaint();
}

void CTextProgressCtrl::onSize(std::uint32_t type, int cx, int cy)
{
    m_nLastWidth = -1;
    plat::ProgressCtrl::onSize(type, cx, cy);
}

void CTextProgressCtrl::paint(plat::Control&, plat::Dc& target, const plat::Rect&, std::uint32_t)
{
    if (m_nMin >= m_nMax) return;
    const plat::Rect client = clientRect();
    CCustomsMemDC mem(target, client);
    plat::Dc& dc = mem.dc();
    // Outside the range the bar stays within the control.
    const int filled = std::clamp(FilledWidth(client.width()), 0, client.width());
    const plat::Rect bar {client.left, client.top, client.left + filled, client.bottom};
    const plat::Rect rest {client.left + filled, client.top, client.right, client.bottom};
    dc.fillSolidRect(bar, m_crBar);
    dc.fillSolidRect(rest, m_crBack);
    if (!m_bShowText) return;
    char percent[16];
    plat::formatC(percent, sizeof percent, "%d%%", int(std::int64_t(100) * (m_nPos - m_nMin) / (m_nMax - m_nMin)));
    const std::string text = !m_strText.empty() ? m_strText : std::string(percent);
    dc.setBkMode(plat::TRANSPARENT);
    constexpr unsigned kFormat = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
    for (const auto& [clip, colour] : {std::pair {bar, m_crBarText}, std::pair {rest, m_crBackText}}) {
        if (clip.width() <= 0) continue;
        dc.selectClipRgn(nullptr);
        dc.intersectClipRect(clip);
        dc.setTextColor(colour);
        plat::Rect r = client;
        dc.drawText(text, r, kFormat);
    }
    dc.selectClipRgn(nullptr);
}

plat::LParam CTextProgressCtrl::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(l);
        const std::string next = text ? text : "";
        if (next != m_strText) {
            m_strText = next;
            Repaint();
        }
        return 1;
    }
    case plat::WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(l);
        if (!out || w == 0) return 0;
        const std::size_t n = std::min<std::size_t>(m_strText.size(), std::size_t(w) - 1);
        std::memcpy(out, m_strText.data(), n);
        out[n] = '\0';
        return plat::LParam(n);
    }
    default: return plat::ProgressCtrl::windowProc(msg, w, l);
    }
}
