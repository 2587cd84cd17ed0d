// What a page asks of the child frame it lives in: the active page and focus view, activating
// pages and views, the frame's page array and split views, the pane view and the right panel.
// The child frame implements it; a page finds it on its frame window (or the current frame's).
#pragma once

#include "host/WorkspaceFrames.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CKtBaseMainFrame;
class CKtChildFrame;
class CKtView;
class CViewCutPage;
struct CodeInfo;
struct FramePlacement;
struct PageRecord;
struct CommEventRecord;
struct StockUserInfo;
namespace formula {
struct FormulaParamInfo;
}
namespace plat {
class Document;
class View;
}

class PageFrame {
public:
    virtual ~PageFrame() = default;

    // The frame as a window (the target of the commands a page sends it).
    virtual plat::Window* AsWindow() = 0;
    // The frame's active view when it is a page view, else null.
    virtual CViewCutPage* GetActivePage() const = 0;
    // The page (the active one when null) re-creates its pane view of its own kind; 0 without a page.
    virtual int ActivatePage(plat::Window* page, int flag) = 0;
    // Makes the view the frame's active view when it is a view of the frame.
    virtual bool ActivateView(plat::Window* view, bool notify) = 0;
    // The remembered focus view when it still exists, else null.
    virtual plat::Window* GetFocusView() const = 0;
    // Remembers the view and makes it the active view (see the frame for the answer).
    virtual int SetFocusView(plat::Window* view) = 0;
    // The page (the active view when null) shows its pane view for its own view kind.
    virtual int UpdatePaneView(plat::Window* view, int notRead) = 0;
    // Mode 0 hides, 1 shows, 2 keeps the right information panel.
    virtual int ShowRightPanel(int mode, int viewKind) = 0;
    // A split view joins the frame's split views.
    virtual void AddSplitView(plat::View* view) = 0;
    // The frame's page array: pages join it when they are made and leave it when they go.
    virtual void AddPage(CViewCutPage* page, bool replaceMain) = 0;
    virtual void RemovePage(const CViewCutPage* page) = 0;
    virtual bool IsActivePage(const CViewCutPage* page) const = 0;
    virtual void ClearActivePage(int value) = 0;
    // Counts the pages built in the frame.
    virtual void AddPageCounter(int n) = 0;
    // The view type the frame shows (-1 for none), and whether it is the split-view frame.
    virtual int GetViewTypeId() const = 0;
    virtual bool IsSplitViewFrame() const = 0;
    // The page attribute that refuses resizing.
    virtual bool CanResizeWindow() const = 0;
    // The frame's view that is active now (a page or a split view), null without one.
    virtual plat::Window* GetActiveViewEx() const = 0;
    // The active page's current stock (the last known one without a page).
    virtual const StockUserInfo* GetCurrentCode() = 0;
    // The instruments the request names, appended to *out (see the stock provider).
    virtual StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                          std::vector<StockUserInfo*>* out, int* position) = 0;
    // The instruments the frame's pages show, appended to *codes, with their request packets.
    virtual int BuildPageCodes(std::vector<StockUserInfo*>* codes, int kind,
                               std::vector<std::vector<std::uint8_t>>* packets, std::vector<std::uint16_t>* lengths) = 0;
    // The instrument after or before the code in the frame's lists (see the stock provider).
    virtual StockUserInfo* GetNextStock(const char* code, int market, int flags) = 0;
    virtual StockUserInfo* GetPrevStock(const char* code, int market, int flags) = 0;
    // The frame's pages ask for their code lists again.
    virtual void RefreshCodeLists() = 0;
    // Whether a data notification belongs to the local store (non-zero) and is the frame's.
    virtual int IsLocalData(void* record) = 0;

    // What the page files, the menu page and the quote page ask of their frame.
    // The page record the frame was opened with; a new one (registered under its name when asked).
    virtual const PageRecord& GetPageRecord() const = 0;
    virtual void SetPageRecord(const PageRecord& record, bool registerName) = 0;
    // The title the frame shows while no page names one.
    virtual void SetFrameTitle(const std::string& title) = 0;
    // The frame's main (parent) frame window.
    virtual plat::Window* GetMainFrame() const = 0;
    // The frame's placement a page file stores; false when the frame keeps none.
    virtual bool GetPagePlacement(FramePlacement* placement) const = 0;
    // Applies a placement read from a page file (see the frame); false when not applied.
    virtual bool ApplyPagePlacement(const FramePlacement& placement, int screenWidth) = 0;
    // Whether the frame's information bar is shown, and the stock (with its record's code) it shows.
    virtual bool IsInfoBarShown() const = 0;
    virtual void SetInfoBarStock(const StockUserInfo* stock, const CodeInfo* code) = 0;

    // --- what the page core and the tab and table windows of view/ ask besides ---
    // The frame's shown pages (its page array); never null.
    virtual std::vector<CViewCutPage*>* GetSplitViews() = 0;
    // The views of the frame's split-view units.
    virtual std::vector<CKtView*> GetSplitPageViews() const = 0;
    // The page the frame's page array holds as current; null without one.
    virtual CViewCutPage* GetCurrentPage() const = 0;
    // The frame's view the keyboard went to last (its focus view); null without one.
    virtual plat::Window* GetRecentView(int) const = 0;
    // The frame's active document; null without one.
    virtual plat::Document* GetFrameDocument() = 0;
    // Makes the view the frame's active view (no page bookkeeping, unlike ActivateView).
    virtual void SetFrameActiveView(plat::View* view) = 0;
    // Lays the frame's views out again.
    virtual void RecalcFrameLayout() = 0;
    // Brings the frame forward the way its own kind of frame activates.
    virtual void ActivateFrameWindow() = 0;
    // The named layout (a system page or a layout) for the instrument; the frame that shows it,
    // null when nothing opened.
    virtual PageFrame* LoadLayout(const std::string& name, const CodeInfo* code) = 0;
    // A new layout through the new-page dialog, the name filled in; the new frame, or null.
    virtual PageFrame* SaveLayout(std::string* nameOut, const std::string& initialName) = 0;
    // The request packets of the frame's pages for the serial (see BuildPageCodes).
    virtual int BuildPageCodeParams(int serial, std::vector<std::vector<std::uint8_t>>* packets,
                                    std::vector<std::uint16_t>* lengths) = 0;
    // The page name and the tab name of the frame's page record; a new tab name is stored.
    virtual std::string GetPageName() const = 0;
    virtual std::string GetTabName() const = 0;
    virtual void SaveTabName(const std::string& name) = 0;
    // Whether the frame's right-hand bar is there and visible.
    virtual bool IsRightToolBarShown() const = 0;
    // The right-hand tool bar follows the page's view kind (and the instrument's market when
    // setMarket); false, and nothing done, without the bar.
    virtual bool RightToolBarFollows(int mode, int viewKind, const StockUserInfo* stock, bool setMarket) = 0;
    // The frame as the stock manager its pages enumerate their codes with.
    virtual CKtBaseMainFrame* GetStockProvider() = 0;
    // The frame as the whole child frame, for the callers that still take one.
    virtual CKtChildFrame* AsChildFrame() = 0;
    // Whether Page Up and Page Down step the frame itself (a replay steps its day).
    virtual bool StepsWithPageKeys() const { return false; }
};

// The page frame a window is or lives in (its nearest ancestor that is one); null for none.
inline PageFrame* PageFrameOf(plat::Window* window)
{
    for (plat::Window* w = window; w; w = w->parent())
        if (auto* frame = dynamic_cast<PageFrame*>(w)) return frame;
    return nullptr;
}

// The frame's window; null without a frame.
inline plat::Window* PageFrameWindow(PageFrame* frame) { return frame ? frame->AsWindow() : nullptr; }

// The current child frame's page frame; null without one.
inline PageFrame* CurrentPageFrame() { return GetWorkspaceFrames().CurrentPageFrame(); }

// The current child frame's active page; null without a frame or a page.
inline CViewCutPage* CurrentFramePage()
{
    PageFrame* frame = CurrentPageFrame();
    return frame ? frame->GetActivePage() : nullptr;
}

// After a pop-up menu of a command of `from` opened a page in another frame: the keyboard went
// back with the closing pop-up to the window under it, so the page shown takes it. Nothing when
// the frame shown is still `from`.
void GiveKeysToShownFrame(const PageFrame* from);
