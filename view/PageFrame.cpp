#include "view/PageFrame.h"

#include "view/ViewCutPage.h"

void GiveKeysToShownFrame(const PageFrame* from)
{
    PageFrame* shown = CurrentPageFrame();
    if (!shown || shown == from) return;
    if (CViewCutPage* page = shown->GetActivePage(); page && page->exists()) page->setFocus();
}
