#include "info/news/ViewMini.h"

CViewCutPage* CViewMini::GetEmbeddedPage() const
{
    return dynamic_cast<CViewCutPage*>(plat::Window::fromId(m_embedded));
}

int CViewMini::OnAcceptData(const CommEventRecord* record)
{
    CViewCutPage* page = GetEmbeddedPage();
    return page ? page->OnAcceptData(0, record) : 0;
}

int CViewMini::RefreshPage(int code, int arg)
{
    CViewCutPage::RefreshPage(code, arg);
    if (CViewCutPage* page = GetEmbeddedPage()) page->RefreshPage(code, arg);
    if (exists()) invalidate(false);
    return 1;
}
