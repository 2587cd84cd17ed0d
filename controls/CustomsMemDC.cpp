#include "controls/CustomsMemDC.h"

#include <algorithm>

CCustomsMemDC::CCustomsMemDC(plat::Dc& target, const plat::Rect& rect) : m_target(target), m_rect(rect)
{
    if (m_rect.isEmpty()) target.getClipBox(m_rect);
    m_bMemDC = !target.isPrinting();
    if (!m_bMemDC) return;
    m_bitmap = plat::Bitmap(std::max(m_rect.width(), 1), std::max(m_rect.height(), 1));
    m_oldBitmap = m_memDC.selectBitmap(m_bitmap);
    m_memDC.setWindowOrg(m_rect.left, m_rect.top);
}

CCustomsMemDC::~CCustomsMemDC()
{
    if (!m_bMemDC) return;
    m_target.bitBlt(m_rect.left, m_rect.top, m_rect.width(), m_rect.height(), m_memDC, m_rect.left,
                    m_rect.top, plat::SRCCOPY);
    m_memDC.selectBitmap(m_oldBitmap);
}
