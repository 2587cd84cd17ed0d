// The page view: base of the pages that a child frame shows, with the page's view interface.
#pragma once

#include "platform/frame/View.h"
#include "view/KtView.h"

class CViewCutPage : public plat::View, public CKtView {
public:
    CViewCutPage() = default;

    void GetViewRect(plat::Rect* rc) override;
    // The container view of the page, null when there is none.
    virtual CKtView* GetContainerWnd() const { return m_pContainer; }
    void SetContainerWnd(CKtView* container) { m_pContainer = container; }

    // The nearest ancestor of a window (the window itself not included) that is a page view.
    static CViewCutPage* FindParentPage(const plat::Window* window);

private:
    CKtView* m_pContainer = nullptr;
};
