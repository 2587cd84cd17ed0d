// What the dialogs and the info windows ask of a page beyond its pane side: showing an
// instrument, the quote table it shows or hosts, opening the code and kind pages, the finance
// sheet and a page refresh. The pages implement it; a dialog reaches it from the plat::Window*
// of its request (or the workspace) with a dynamic_cast.
#pragma once

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <cstdint>

struct StockUserInfo;
class PaneHost;
class CKtGridTable;
class CTableBaseWnd;
namespace plat {
class View;
class Window;
}

class PageAccess {
public:
    // "Compile Drag Data" codes.
    static constexpr int kDragQuery = 0x1011;
    static constexpr int kDragFormula = 0x1009;
    static constexpr int kDragIndicatorLayout = 0x1016;
    static constexpr int kDragTemplate = 0x1018;
    // WM_USER+106: the tree quote page opens the tab named by lParam (a std::string* or 0).
    static constexpr plat::MsgId kMsgOpenTreeTab = plat::WM_USER + 106;

    virtual ~PageAccess() = default;

    // The page's own window and its pane side.
    virtual plat::Window* PageWindow() = 0;
    virtual PaneHost* PagePane() = 0;
    // The view the page's drawings are in: the linked view, else the page itself.
    virtual PaneHost* GetDrawingView() = 0;
    // The view a container page shows inside it, or null.
    virtual plat::View* GetInnerView() const = 0;
    // The page's linked tab window, or null.
    virtual plat::Window* GetLinkedObject() const = 0;

    virtual int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value,
        std::intptr_t further) = 0;
    virtual int RefreshPage(int code, int arg) = 0;
    // The quote table the page shows; null when none.
    virtual CKtGridTable* GetGridTable() = 0;
    // The table window the page hosts; null when none.
    virtual CTableBaseWnd* GetHostedTable() = 0;
    virtual void OpenCodePage(StockUserInfo* stock, bool refreshFrame) = 0;
    // The instrument's page of the command's kind in the frame (a frame window; null: the quote
    // page's frame, or the page itself).
    virtual void OpenKindPage(StockUserInfo* stock, std::uint32_t command, plat::Window* frame) = 0;
    // The unit number a table layout keeps for the page.
    virtual int GetPageStyle() = 0;
    virtual int OpenFinanceDialog(bool modal, StockUserInfo* stock) = 0;
};

// The page's window; null for no page.
inline plat::Window* PageWindowOf(PageAccess* page) { return page ? page->PageWindow() : nullptr; }
// The page behind a window; null when the window is none or not a page.
inline PageAccess* PageAccessOf(plat::Window* window)
{
    return window ? dynamic_cast<PageAccess*>(window) : nullptr;
}
// The nearest page among the window's parents; null when the window is gone or sits in none.
inline PageAccess* PageAccessAbove(plat::Window* window)
{
    if (!window || !window->exists()) return nullptr;
    for (plat::Window* w = window->parent(); w; w = w->parent())
        if (PageAccess* page = PageAccessOf(w)) return page;
    return nullptr;
}
