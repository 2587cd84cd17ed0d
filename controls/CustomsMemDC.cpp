#include "controls/CustomsMemDC.h"

#include <algorithm>

CCustomsMemDC::CCustomsMemDC(plat::Dc& target, const plat::Rect& rect) : m_target(target), m_rect(rect)
{
    if (m_rect.isEmpty()) m_target.getClipBox(m_rect);
    m_bMemDC = !m_target.isPrinting();
    if (!m_bMemDC) return;
    const int width = std::max(m_rect.width(), 1), height = std::max(m_rect.height(), 1);
    m_bitmap = plat::Bitmap(width, height);
    m_oldBitmap = m_memDC.selectBitmap(m_bitmap);
    m_memDC.setWindowOrg(m_rect.left, m_rect.top);
    // What draws by the clip box draws the rectangle only.
    m_memDC.intersectClipRect(m_rect);
}

CCustomsMemDC::~CCustomsMemDC()
{
    if (!m_bMemDC) return;
    m_target.bitBlt(m_rect.left, m_rect.top, m_rect.width(), m_rect.height(), m_memDC, m_rect.left,
                    m_rect.top, plat::SRCCOPY);
    m_memDC.selectBitmap(m_oldBitmap);
}
