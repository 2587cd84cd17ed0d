#include "quote/DefRightBase.h"

#include "view/ViewCutPage.h"

CViewCutPage* CDefRightBase::FindAncestorPage(plat::Window* window)
{
    if (!window || !window->exists()) return nullptr;
    for (plat::Window* w = window->parent(); w; w = w->parent())
        if (auto* page = dynamic_cast<CViewCutPage*>(w)) return page;
    return nullptr;
}
