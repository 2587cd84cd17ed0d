#include "quote/right/DefRightBase.h"

#include "controls/grid/KtGridCtrl.h"
#include "view/ViewCutPage.h"

CDefRightBase::CDefRightBase() = default;

CDefRightBase::~CDefRightBase()
{
    if (m_pGrid) m_pGrid->destroy();
    destroy();
}

void CDefRightBase::DestroyGrid()
{
    if (m_pGrid) m_pGrid->destroy();
    m_pGrid.reset();
}

void CDefRightBase::AdoptGrid(std::unique_ptr<CKtGridCtrl> grid) { m_pGrid = std::move(grid); }

bool CDefRightBase::CreatePanel(plat::Window& parent, const plat::Rect& rect, std::uint32_t id)
{
    if (!createChild(parent, rect, id, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
    CreateGrid();
    return true;
}

CViewCutPage* CDefRightBase::FindAncestorPage(plat::Window* window)
{
    if (!window || !window->exists()) return nullptr;
    for (plat::Window* w = window->parent(); w; w = w->parent())
        if (auto* page = dynamic_cast<CViewCutPage*>(w)) return page;
    return nullptr;
}
