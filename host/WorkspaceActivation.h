// What the pages and grids ask of the current frame's focus and its active frame, view and page.
#pragma once

#include <optional>

namespace plat {
class Window;
}
class PageFrame;
struct StockUserInfo;

class WorkspaceActivation {
public:
    // The current frame's focus view; null without a frame or a focus view. A window: its two
    // callers give it the keyboard (and a key) or take its focus row over as a grid.
    virtual plat::Window* FocusView() = 0;
    // Whether the view is the current frame's focus view; false for null and without a frame.
    virtual bool IsFocusView(const plat::Window* view) = 0;
    // When the current frame's focus view is a ranking grid, the instrument of its focus row
    // (null without one); none without a frame or when the focus view is anything else.
    virtual std::optional<StockUserInfo*> FocusRankingRow() = 0;
    // Makes the view the current frame's focus view; nothing without a frame.
    virtual void Focus(plat::Window* view) = 0;
    // The child frame the window sits in makes it its focus view; false for null and when it
    // sits in none.
    virtual bool FocusInFrame(plat::Window* window) = 0;
    // Makes the view the current frame's active view when it is one of its views (notify: the
    // view hears of it); nothing without a frame.
    virtual void ActivateView(plat::Window* view, bool notify) = 0;
    // Makes the frame the main window's active child frame (the current one); nothing for null.
    virtual void ActivateFrame(PageFrame* frame) = 0;
    // The page (the active one when null) re-creates its pane view of its own kind; 0 without a
    // frame or a page.
    virtual int ActivatePage(plat::Window* page, int flag) = 0;

protected:
    ~WorkspaceActivation() = default;
};

// The registered workspace's focus and activation; before one registers, a workspace without a
// frame.
WorkspaceActivation& GetWorkspaceActivation();
