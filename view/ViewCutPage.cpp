#include "view/ViewCutPage.h"

void CViewCutPage::GetViewRect(plat::Rect* rc)
{
    if (rc) *rc = clientRect();
}

CViewCutPage* CViewCutPage::FindParentPage(const plat::Window* window)
{
    for (plat::Window* w = window ? window->parent() : nullptr; w; w = w->parent())
        if (auto* page = dynamic_cast<CViewCutPage*>(w)) return page;
    return nullptr;
}
