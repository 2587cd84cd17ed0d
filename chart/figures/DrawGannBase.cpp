#include "chart/figures/DrawGannBase.h"

#include <algorithm>

void CDrawGannBase::Relayout()
{
    InvalidateLayout();
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CDrawGannBase::Zoom(bool larger)
{
    m_nScale = std::clamp(m_nScale + (larger ? 1 : -1), kMinScale, kMaxScale);
    Relayout();
}

void CDrawGannBase::Scroll(plat::Point offset, bool reset, bool resetScale)
{
    if (reset)
        m_ptOffset = {0, 0};
    else
        m_ptOffset = {m_ptOffset.x + offset.x, m_ptOffset.y + offset.y};
    if (resetScale)
        m_nScale = kDefaultScale;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

CDrawGannSquare::CDrawGannSquare()
{
    m_nObjectId = kObjectId;
    m_params.step = 1;
    m_params.cells = 9;
}

int CDrawGannSquare::EditParameters() { return EditRecord(kKey, &m_params); }

CDrawGannHexagon::CDrawGannHexagon()
{
    m_nObjectId = kObjectId;
    m_params.factor = 1;
}

int CDrawGannHexagon::EditParameters() { return EditRecord(kKey, &m_params); }
