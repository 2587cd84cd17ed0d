// What the program's pages, grids and dialogs ask of the window they work in: the current child
// frame, its active page and instrument, opening a view kind, running a command, repainting and
// the focus. The frames implement it; the program registers one at start-up.
#pragma once

#include <cstdint>

namespace plat {
class Menu;
class Window;
}
struct StockUserInfo;

class Workspace {
public:
    virtual ~Workspace() = default;

    // The current child frame: the owner of popups and the target of messages; null without one.
    virtual plat::Window* Frame() = 0;
    // The current frame's active page; null without a frame or a page.
    virtual plat::Window* ActivePage() = 0;
    // The current frame's active view: a page, the page of a browser or the frame's main view,
    // which need not be a page; null without a frame or a view.
    virtual plat::Window* ActiveView() = 0;
    // The analysis report grid the current frame's active page hosts (its inner page's first);
    // null without one.
    virtual plat::Window* ReportGrid() = 0;
    // The instrument the active page shows; null without a page or an instrument.
    virtual StockUserInfo* CurrentInstrument() = 0;
    // The active page of the owner's child frame; the current frame's when the owner is none or
    // no child frame. Null without a page.
    virtual plat::Window* PageOf(plat::Window* owner) = 0;
    // The child frame the window sits in (the nearest among its parents); null when none.
    virtual plat::Window* FrameOf(plat::Window* window) = 0;
    // In design mode (with the split permission) the menu becomes the frame's layout menu for the
    // page: 1 then, and 1 unchanged for a page that keeps its own menu (unless force); 0 when
    // not in design mode, without the permission or without a menu.
    virtual int BuildFrameMenu(plat::Menu* menu, plat::Window* page, int force) = 0;
    // The instrument a page shows; null when it is no page or shows none.
    virtual StockUserInfo* InstrumentOf(plat::Window* page) = 0;
    // The frame that shows the view kind (a page kind, a view type or a command id), opened
    // when create and none does; null when none opens.
    virtual plat::Window* OpenViewKind(int kind, bool create) = 0;
    // The command as the menu gives it, sent to the current frame at once or posted; nothing
    // without a frame.
    virtual void RunCommand(std::uint32_t id, bool post) = 0;
    // Repaints the current frame now.
    virtual void Refresh() = 0;
    // The current frame's pages ask for their code lists again.
    virtual void RefreshCodeLists() = 0;
    // Every child frame and the right bar repaint.
    virtual void RefreshAllFrames() = 0;
    // The current frame's focus view; null without a frame or a focus view.
    virtual plat::Window* FocusView() = 0;
    // Makes the view the current frame's focus view; nothing without a frame.
    virtual void Focus(plat::Window* view) = 0;
};

// The program's workspace, or null before it registers one (the callers then do without).
Workspace* GetWorkspace();
void SetWorkspace(Workspace* workspace);

// The calls above on the registered workspace; null, or nothing, without one.
plat::Window* WorkspaceFrame();
plat::Window* WorkspaceActivePage();
plat::Window* WorkspaceActiveView();
plat::Window* WorkspaceReportGrid();
StockUserInfo* WorkspaceInstrument();
plat::Window* WorkspacePageOf(plat::Window* owner);
StockUserInfo* WorkspaceInstrumentOf(plat::Window* page);
plat::Window* WorkspaceFrameOf(plat::Window* window);
int WorkspaceBuildFrameMenu(plat::Menu* menu, plat::Window* page, int force = 0);
plat::Window* WorkspaceOpenViewKind(int kind, bool create);
void WorkspaceRunCommand(std::uint32_t id, bool post = false);
void WorkspaceRefresh();
void WorkspaceRefreshCodeLists();
void WorkspaceRefreshAllFrames();
plat::Window* WorkspaceFocusView();
void WorkspaceFocus(plat::Window* view);

// The active page as the caller's page class; null when it is none of that class.
template <class Page>
Page* WorkspacePage()
{
    return dynamic_cast<Page*>(WorkspaceActivePage());
}
