// What the dialogs and panes ask of the current frame's active page and of any window's page:
// the page, its kind, its instrument and the views it hosts.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}
class CViewCutPage;
class CViewInfo;
class PageAccess;
class PaneHost;
class RangeReport;
struct StockUserInfo;

class WorkspacePages {
public:
    // The current frame's active page; null without a frame or a page. Its window
    // (PageWindow) is what a key or a command for the page is sent to.
    virtual PageAccess* CurrentPage() = 0;
    // That page when it is an information page; null otherwise.
    virtual CViewInfo* CurrentInfoPage() = 0;
    // That page when it is a quote page (the class the quote charts are); null for another page.
    virtual CViewCutPage* CurrentQuotePage() = 0;
    // That page lays the instrument over its chart, as the instrument dialog's overlay choice
    // asks; false for no instrument and without a page.
    virtual bool OverlayOnCurrentPage(StockUserInfo* instrument) = 0;
    // The current frame's active view (a page, the page of a browser or the frame's main view)
    // as the pane it is; null without a frame or a view, and for a main view that is no pane.
    virtual PaneHost* ActiveView() = 0;
    // The analysis report grid the current frame's active page hosts (its inner page's first)
    // when it is a report run over ranges of instruments; null without one, and for a report of
    // another kind.
    virtual RangeReport* CurrentRangeReport() = 0;
    // The instrument the active page shows; null without a page or an instrument.
    virtual StockUserInfo* CurrentInstrument() = 0;
    // The active page of the owner's child frame; the current frame's when the owner is none or
    // no child frame. Null without a page.
    virtual PageAccess* PageOf(plat::Window* owner) = 0;
    // The instrument a page shows; null when it is no page or shows none.
    virtual StockUserInfo* InstrumentOf(plat::Window* page) = 0;
    // Repaints the technical chart of the current frame's active page; nothing without one.
    virtual void RefreshTechChart() = 0;

protected:
    ~WorkspacePages() = default;
};

// The registered workspace's pages; before one registers, a workspace without a page.
WorkspacePages& GetWorkspacePages();

// The active page on the registered workspace; null without one.
PageAccess* WorkspaceCurrentPage();
// A key pressed in a window that is no page (a bar's tree), given to that page as the dialog
// bars give theirs: the page becomes the frame's active view, takes the keyboard back and gets
// the key. False without a page.
bool WorkspaceRelayKeyToPage(std::uint32_t vk);
