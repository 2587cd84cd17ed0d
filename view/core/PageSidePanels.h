// The panels that follow a page's instrument: the right-hand managers beside its chart (its own,
// the link target's, the composite's right view's, the frame's panel view), the sub-pages that
// show its instrument, and the frame's right-hand panel for its view kind.
#pragma once

#include <utility>
#include <vector>

class CViewCutPage;
class CKtDrawObj;
struct StockUserInfo;

class PageSidePanels {
public:
    explicit PageSidePanels(CViewCutPage& page) : m_page(page) {}
    PageSidePanels(const PageSidePanels&) = delete;
    PageSidePanels& operator=(const PageSidePanels&) = delete;

    // The panel managers that follow the page's chart with the page that hosts each, each once.
    std::vector<std::pair<CViewCutPage*, CKtDrawObj*>> Following();
    // The sub-pages show the instrument (their charts switch to it).
    void ShowInSubPages(StockUserInfo* stock);
    // Shows or hides the frame's right-hand panel for the view kind (0: the page's own); a show
    // only while option bit 0x20000000 is set. The frame's result, 0 without a frame.
    int ShowRight(bool show, int viewKind);

private:
    CViewCutPage& m_page;
};
