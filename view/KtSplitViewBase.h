// The split analysis page: a page view whose panes are split pages of their own.
#pragma once

#include "platform/paint/Geometry.h"
#include "view/ViewCutPage.h"

#include <cstdint>

// The command that zooms a pane to the whole page and back ("放大/缩小单元").
inline constexpr std::uint32_t kZoomPaneCommand = 29987;

class CKtSplitViewBase : public CViewCutPage {
public:
    CKtSplitViewBase() = default;

    // What the page title bar asks of its pane: refresh the title (argument 1 makes it when
    // missing), the active pane's own context menu at a screen point, and the active pane.
    virtual void UpdateTitle(int create) { ++m_nTitleUpdates; }
    virtual void ShowActivePaneMenu(plat::Point screenPt) { m_ptLastPaneMenu = screenPt; ++m_nPaneMenus; }
    virtual plat::Window* GetActivePane() { return this; }
    int GetTitleUpdateCount() const { return m_nTitleUpdates; }
    int GetPaneMenuCount() const { return m_nPaneMenus; }

private:
    int m_nTitleUpdates = 0;
    int m_nPaneMenus = 0;
    plat::Point m_ptLastPaneMenu{0, 0};

    // Size locks the page splitter honours (view style 0x2000 width, 0x4000 height).
public:
    // A unit split by a page splitter of its own leaves the lock to its inner panes.
    virtual bool IsWidthLocked();
    virtual bool IsHeightLocked();
    virtual bool IsSizeLocked();
    // The page splitter directly inside the unit, null when it is not split.
    class ST_SplitterWnd* GetInnerSplitter() const;
    // The unit commands of design mode (40508-40516) and the content insertion (40531-40611);
    // the split pages' own handling comes with them, until then the page takes nothing.
public:
    virtual int OnUnitCommand(std::uint32_t id, int a, int b) { return 0; }
};
