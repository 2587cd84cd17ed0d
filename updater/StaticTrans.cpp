#include "updater/StaticTrans.h"

#include "platform/paint/Dc.h"

void CStaticTrans::SetTextColor(plat::Color color)
{
    m_crText = color;
    if (exists()) setTextColor(color);
}

void CStaticTrans::SetBkColor(std::uint32_t color)
{
    m_crBack = color;
}

const plat::Brush* CStaticTrans::CtlColor(plat::Dc& dc, int ctlColor)
{
    if (m_crBack == plat::CLR_NONE) {
        m_brush = plat::Brush::null();
        dc.setBkMode(plat::TRANSPARENT);
    } else {
        m_brush = plat::Brush::solid(m_crBack);
        dc.setBkColor(m_crBack);
    }
    dc.setTextColor(m_crText);
    return &m_brush;
}
