#include "controls/FOColorCellObj.h"

#include "platform/paint/Dc.h"
#include "controls/FOSysColorCache.h"

bool CFOColorCellObj::HitTest(int x, int y) const
{
    return x >= m_rcPosition.left && x < m_rcPosition.right && y >= m_rcPosition.top &&
           y < m_rcPosition.bottom;
}

void CFOColorCellObj::SetColor(plat::Color colour)
{
    if (colour == m_crColor && m_pBrush) return;
    m_crColor = colour;
    m_pBrush.reset();
}

const plat::Brush& CFOColorCellObj::GetBrush()
{
    if (!m_pBrush) m_pBrush = std::make_unique<plat::Brush>(m_crColor);
    return *m_pBrush;
}

void CFOColorCellObj::PrepareDC(plat::Dc* dc)
{
    m_nSavedDc = dc->saveDc();
    dc->setBkMode(plat::TRANSPARENT);
    dc->selectBrush(GetBrush());
    dc->selectPen(plat::Pen::null());
}

void CFOColorCellObj::RestoreDC(plat::Dc* dc)
{
    if (m_nSavedDc > 0) dc->restoreDc(m_nSavedDc);
    m_nSavedDc = 0;
}

void CFOColorCellObj::Draw(plat::Dc* dc)
{
    const CFOSysColorCache& sys = GetFOSysColorCache();
    PrepareDC(dc);
    dc->fillSolidRect(m_rcPosition, sys.buttonFaceColor);
    const plat::Rect square = InflatedRect(m_rcPosition, -m_nBorder);
    // A null pen leaves the right and bottom pixel, so the square is drawn one larger.
    dc->rectangle(square.left, square.top, square.right + 1, square.bottom + 1);
    dc->frameRect(square, plat::Brush(sys.buttonShadowColor));
    RestoreDC(dc);
}

void CFOColorCellObj::DrawSelection(plat::Dc* dc)
{
    plat::Rect inner = InflatedRect(m_rcPosition, -1);
    dc->frameRect(inner, plat::Brush(plat::rgb(255, 255, 255)));
    dc->frameRect(InflatedRect(inner, -1), plat::Brush(plat::rgb(255, 255, 255)));
    dc->frameRect(InflatedRect(m_rcPosition, 1), plat::Brush(plat::rgb(0, 0, 0)));
}
