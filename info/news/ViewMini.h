// The mini view: a page that hands arriving data to the page embedded in it.
#pragma once

#include "view/ViewCutPage.h"

class CViewMini : public CViewCutPage {
public:
    CViewMini() = default;
    ~CViewMini() override { destroy(); }

    // The page shown inside the mini view (not owned), null for none.
    void SetEmbeddedPage(CViewCutPage* page) { m_embedded = page ? page->id() : 0; }
    CViewCutPage* GetEmbeddedPage() const;

    using CViewCutPage::OnAcceptData;
    // Forwards the record to the embedded page; its answer, 0 without one.
    virtual int OnAcceptData(const CommEventRecord* record);
    int RefreshPage(int code, int arg) override;

private:
    plat::WindowId m_embedded = 0;
};
