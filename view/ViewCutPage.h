// The page view: base of the pages that a child frame shows, with the page's view interface.
#pragma once

#include "platform/frame/View.h"
#include "view/KtView.h"

#include <cstdint>
#include <string>

struct StockUserInfo;

class CViewCutPage : public plat::View, public CKtView {
public:
    CViewCutPage() = default;

    void GetViewRect(plat::Rect* rc) override;
    // The container view of the page, null when there is none.
    virtual CKtView* GetContainerWnd() const { return m_pContainer; }
    void SetContainerWnd(CKtView* container) { m_pContainer = container; }

    // The nearest ancestor of a window (the window itself not included) that is a page view.
    static CViewCutPage* FindParentPage(const plat::Window* window);

    // The page takes a selected instrument as if it had been typed (key 13 or 34); the
    // pages that show instruments override it. 0: not taken.
    virtual int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) { return 0; }
    // The page's title text.
    virtual std::string GetPageTitle() const { return text(); }
    // A key the view itself does not use (the keyboard lookup and the frame's commands).
    virtual void OnKeyDownDefault(std::uint32_t message, std::uint32_t key, std::uint32_t flags) {}

private:
    CKtView* m_pContainer = nullptr;

public:
    // Zoom button and click activation, as the grids inside a page ask for them.
    // TRUE when the page is active (view state 2 or the frame's active view) and the current
    // child frame holds more than one page.
    virtual bool IsZoomable();
    // Brings the page forward in its frame on a click (view state 0x1000000); counted.
    virtual void ActivateOnClick();
    void SetViewState(std::uint32_t state) { m_dwViewState = state; }
    int GetActivateOnClickCount() const { return m_nActivateClicks; }

private:
    std::uint32_t m_dwViewState = 0;
    int m_nActivateClicks = 0;
    // Finding a page by its view kind (what the splitters ask).
public:
    // Among the pages of the current child frame, the first shown one of that view kind.
    static CViewCutPage* FindFramePage(int viewKind);
    // The page view is the chart objects' window.
public:
    plat::Window* GetViewWnd() override { return this; }
};
