// The frame's page activation, as the information pages' click hooks ask for it.
#include "frame/KtChildFrame.h"

#include "view/ViewCutPage.h"

int CKtChildFrame::ActivatePage(plat::Window* page, int flag)
{
    auto* view = dynamic_cast<CViewCutPage*>(page);
    if (!page) view = GetActivePage();
    if (!view) return 0;
    return view->CreatePaneView(view->GetViewKind(nullptr), nullptr, flag, nullptr);
}
