// The split analysis unit: a tabbed page container inside a page splitter, with a unit number,
// a title strip, the active-unit frame, size locks and the unit commands.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "host/CommandIds.h"
#include "platform/paint/Geometry.h"
#include "view/containers/KtTabManagerView.h"

#include <cstdint>

class CKtSplitViewBase : public CKtTabManagerView {
public:
    CKtSplitViewBase();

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

    // The unit shown enlarged goes back to its place (the back action).
public:
    // When the parent page splitter hides a row or column: the zoom command 29987 to the frame
    // with the request switch off meanwhile; TRUE. FALSE otherwise.
    virtual bool RestoreZoom();
    // The unit: its number, drawing, layout, commands and content items.
public:
    virtual void* GetUnitExtra() { return nullptr; }
    std::string GetTitleText() override;
    // The prompt the unit draws while it holds no page; empty when it shows one.
    std::string GetShownPrompt();
    void ReleaseSizeLocks();
    int onCreate() override;
    void onDraw(plat::Dc& dc) override;
    plat::Rect GetInnerRect() override;
    // The split commands go to the shown page when there is one.
    int OnSplitCommand(int arg) override;
    int InsertUnit(bool contentBelow) override;
    void DeleteUnit() override;
    // "OST Comm Data" sent to the unit goes to the shown page; -1 without one, the unit taking it
    // as a page.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    // The drag query (4113) goes to the shown page as "Compile Drag Data"; other codes take the
    // page's own route.
    int RouteInnerCommand(int code, void* data) override;
    // The unit commands 40508-40516 and the content items; false when the id is neither.
    virtual bool OnUnitCommand(std::uint32_t id);
    // A right click on the unit itself (an empty unit: a shown page takes its own clicks) offers
    // the content-insertion menu for the current child frame; in a special state the page's menu.
    void OnRButtonUp(std::uint32_t flags, int x, int y) override;
    // The press makes the unit current; the instrument shown before it is the one an item
    // chosen from the menu starts with.
    void OnRButtonDown(std::uint32_t flags, int x, int y) override;
    // Units of the frame the unit lives in (live windows only).
    std::vector<CKtSplitViewBase*> GetFrameUnits();
    // Whether Ctrl counts as held for a content item (the keyboard state, or a test's answer).
    static void SetCtrlStateForTests(int state) { s_nCtrlForTests = state; }
    // The process-wide counter the next unit takes its first number from.
    static void SetUnitCounter(std::int16_t next);

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    bool ToggleUnitStyle(int bit);
    bool LockUnitSize(bool width);
    void RunLinkSettings();
    bool InsertContentItem(std::uint32_t id);
    bool IsCtrlHeld() const;
    static int s_nCtrlForTests;
    // The frame's instrument when the menu's press came (market 0: none).
    CodeInfo m_menuCode;
};

// From a window up its parents to the first split unit (a unit finds itself); null when a
// splitter or the top comes first.
CKtSplitViewBase* FindParentSplitView(plat::Window* window);

// Whether the unit commands would act on the page (the menu greys them elsewhere, as on a
// multi-chart page, which lies in no unit): inserting needs an enclosing unit that can split
// (left and right also through the owner view), deleting a unit beside it, zooming a splitter
// around it.
bool CanInsertUnit(CViewCutPage& page, bool viaOwner);
bool CanDeleteUnit(CViewCutPage& page);
bool CanZoomUnit(CViewCutPage& page);

