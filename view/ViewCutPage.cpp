#include "view/ViewCutPage.h"

#include "app/ChildFrames.h"
#include "frame/KtChildFrame.h"

#include <functional>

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

CViewCutPage* CViewCutPage::FindFramePage(int viewKind)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return nullptr;
    std::function<CViewCutPage*(plat::Window*)> search = [&](plat::Window* w) -> CViewCutPage* {
        for (plat::Window* c : w->children()) {
            auto* page = dynamic_cast<CViewCutPage*>(c);
            if (page && page->isVisible() && page->IsViewKind(viewKind)) return page;
            if (CViewCutPage* found = search(c)) return found;
        }
        return nullptr;
    };
    return search(frame);
}
