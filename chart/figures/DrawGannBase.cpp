#include "chart/figures/DrawGannBase.h"

#include "view/core/KtView.h"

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

int CDrawGannSquare::EditParameters()
{
    if (!m_pView)
        return 0;
    GannSquareParams record = m_params;
    record.startPrice = m_fStartPrice;
    if (!m_pView->EditGannParams(kKey, &record))
        return 0;
    m_params = record;
    m_fStartPrice = float(record.startPrice);
    Relayout();
    return 1;
}

CDrawGannHexagon::CDrawGannHexagon()
{
    m_nObjectId = kObjectId;
    m_params.factor = 1;
}

int CDrawGannHexagon::EditParameters()
{
    if (!m_pView)
        return 0;
    GannHexagonParams record = m_params;
    record.startPrice = m_fStartPrice;
    if (!m_pView->EditGannParams(kKey, &record))
        return 0;
    m_params = record;
    m_fStartPrice = float(record.startPrice);
    Relayout();
    return 1;
}
