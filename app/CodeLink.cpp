#include "app/CodeLink.h"

#include "view/ViewCutPage.h"

int CodeLink::SelectCode(CViewCutPage* page, int key, const StockUserInfo* record)
{
    if (!page || !record) return 0;
    return page->OnCodeSelected(key, record, 1, 0);
}

CodeLink& GetCodeLink()
{
    static CodeLink link;
    return link;
}
