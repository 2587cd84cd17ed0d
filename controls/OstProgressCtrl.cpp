#include "controls/OstProgressCtrl.h"

#include "controls/CustomsMemDC.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

COstProgressCtrl::COstProgressCtrl()
    : m_clrStart(plat::rgb(255, 0, 0)), m_clrEnd(plat::rgb(0, 0, 255)),
      m_clrBkGround(plat::getSysColor(plat::COLOR_BTNFACE)), m_clrText(plat::rgb(255, 255, 255))
{
}

COstProgressCtrl::~COstProgressCtrl()
{
    if (painter() == this)
        setPainter(nullptr);
}

int COstProgressCtrl::onCreate()
{
    const int result = plat::ProgressCtrl::onCreate();
    if (result != -1)
        setPainter(this);
    return result;
}

void COstProgressCtrl::SetPos(float fraction)
{
    m_fPos = fraction;
    if (exists())
        invalidate();
    setPos(int(fraction));
}

void COstProgressCtrl::paint(plat::Control&, plat::Dc& dc, const plat::Rect&, std::uint32_t) { OnPaint(dc); }

void COstProgressCtrl::OnPaint(plat::Dc& target)
{
    const plat::Rect client = clientRect();
    if (m_fPos <= 0) {
        target.fillSolidRect(client, plat::getSysColor(plat::COLOR_BTNFACE));
        return;
    }
    const int limit = int(float(client.width()) * m_fPos);
    CCustomsMemDC mem(target, client);
    plat::Dc& dc = mem.dc();

    const int dR = int(plat::redOf(m_clrEnd)) - int(plat::redOf(m_clrStart));
    const int dG = int(plat::greenOf(m_clrEnd)) - int(plat::greenOf(m_clrStart));
    const int dB = int(plat::blueOf(m_clrEnd)) - int(plat::blueOf(m_clrStart));
    const int bands = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    if (bands > 0) {
        const double step = double(client.width()) / bands;
        for (int i = 0; i < bands; ++i) {
            const plat::Rect band{int(i * step), 0, int((i + 1) * step), client.bottom + 1};
            const plat::Color c = plat::rgb(std::uint8_t(int(plat::redOf(m_clrStart)) + i * dR / bands),
                                            std::uint8_t(int(plat::greenOf(m_clrStart)) + i * dG / bands),
                                            std::uint8_t(int(plat::blueOf(m_clrStart)) + i * dB / bands));
            dc.fillRect(band, plat::Brush(c));
            if (band.right > limit) {
                dc.fillRect(plat::Rect{band.right, 0, client.right, client.bottom + 1}, plat::Brush(m_clrBkGround));
                break;
            }
        }
    } else {
        dc.fillRect(client, plat::Brush(m_clrBkGround));
    }

    if (!m_bShowText)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", int(m_fPos * 100));
    plat::Rect r = client;
    dc.setTextColor(m_clrText);
    dc.setBkMode(plat::TRANSPARENT);
    dc.drawText(text, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
