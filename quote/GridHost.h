// What the quote grids ask of the pages, child frames and tables around them (a page's code
// links, menus and instrument, a frame's kind and active page) and what they tell (a row
// chosen). The program implements it and registers one at start-up; before that the grids do
// without (nothing, false, 0 or null). A frame call takes the child frame as the frame its pages
// live in (FrameOf gives it for a window), a page call the page; null answers as if there were
// none.
#pragma once

#include "host/WorkspaceOpening.h"
#include "quote/RequestInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}
class CTableBaseWnd;
class PageAccess;
class PageFrame;
struct StockUserInfo;

// The traits of a child frame a detail grid lays out its column sets by.
struct GridFrameTraits {
    bool childFrame = false;
    bool splitView = false;
    bool history = false;
    bool wideDetail = false;
};

class GridHost {
public:
    virtual ~GridHost() = default;

    // --- child frames ---
    // The window as the child frame it is; null for any other window.
    virtual PageFrame* FrameOf(plat::Window* window) = 0;
    virtual GridFrameTraits FrameTraits(PageFrame* frame) = 0;
    // The instrument the frame's active page shows; null without a page or an instrument.
    virtual StockUserInfo* FrameStock(PageFrame* frame) = 0;
    // The frame's active page shows its prices at the factor; nothing without a page.
    virtual void ApplyFrameExchangeRate(PageFrame* frame, double factor) = 0;
    // The frame makes the page's view again.
    virtual void RebuildPageView(PageFrame* frame, PageAccess* page) = 0;
    virtual bool IsFrameViewType(PageFrame* frame, std::uint16_t viewType) = 0;
    // Whether the window is a frame's splitter (a grid in one offers its keys to it first): a
    // question about any window.
    virtual bool IsFrameSplitter(plat::Window* window) = 0;

    // --- pages ---
    // The child frame the page lives in; null without one.
    virtual PageFrame* FrameOfPage(PageAccess* page) = 0;
    virtual StockUserInfo* PageStock(PageAccess* page) = 0;
    virtual bool IsCodeLinked(PageAccess* page) = 0;
    virtual bool IsSinglePaneShown(PageAccess* page) = 0;
    virtual int LinkedPageNameCount(PageAccess* page) = 0;
    virtual std::uint32_t SplitViewStyle(PageAccess* page) = 0;
    virtual void ResetZoomState(PageAccess* page) = 0;
    virtual std::string PageTitle(PageAccess* page) = 0;
    // The page's own menus: the one of its commands, and the one of a mode (an empty grid's).
    virtual bool AcceptsGridContextMenu(PageAccess* page) = 0;
    virtual void PageContextMenu(PageAccess* page, int command, int x, int y) = 0;
    virtual void PageModeMenu(PageAccess* page, std::uint32_t mode, int x, int y) = 0;
    // The page's "my block" key (F6).
    virtual void PageMyBlockKey(PageAccess* page) = 0;
    // A block page hands the instrument to its linked pages; false for any other page.
    virtual bool SyncLinkedPages(PageAccess* page, const StockUserInfo* stock, int flag) = 0;
    virtual void ResetPageGrid(PageAccess* page) = 0;
    // What the page's code selection returns; 0 for no page.
    virtual int SelectPageCode(PageAccess* page, int key, const StockUserInfo* stock, int flag) = 0;
    // The title bar of the view (a page or any other view with one) names the day and the code;
    // nothing for a window without one.
    virtual void SetPageStockTitle(plat::Window* view, const std::string& day, const std::string& code) = 0;
    // The text of one item of the view's title bar (a report's range, period or summary, by the
    // item's control id); nothing for a window without a bar or a bar without the item.
    virtual void SetPageTitleItem(plat::Window* view, int item, const std::string& text) = 0;
    // A composite page's list row: the centre page shows the instrument with the page's code
    // list (the list's stocks when the page keeps none) and selects it as a typed code; false
    // when the page has no centre page.
    virtual bool ShowInCompositeCentre(PageAccess* page, StockUserInfo* stock,
                                       const std::vector<StockUserInfo*>& listStocks) = 0;
    // A composite page with all three columns hides its left list and right chart, and the
    // frame makes the view of its centre page again; false, and nothing done, for any other.
    virtual bool HideCompositeColumns(PageAccess* page, PageFrame* frame) = 0;

    // --- tables ---
    // Lays the window (a grid's parent) out in its client area when it is a table window.
    virtual void LayOutTable(plat::Window* window) = 0;
    // The request the table's grid shows; null for no table.
    virtual const RequestInfo* TableRequest(CTableBaseWnd* table) = 0;
    // The table shows the request's list.
    virtual void ShowTableMarket(CTableBaseWnd* table, const RequestInfo& request) = 0;

    // --- rows ---
    // The user chose a row's instrument in a grid: the page of the kind its key asks for opens,
    // the list telling the page and the grid it was chosen in.
    virtual void RowChosen(StockUserInfo* instrument, PageKind kind, const InstrumentList& list) = 0;
};

// The program's grid host, or null before it registers one.
GridHost* GetGridHost();
void SetGridHost(GridHost* host);
