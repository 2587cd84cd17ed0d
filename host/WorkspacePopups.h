// What the workspace shows over its frames: the owner of a pop-up, the frame's menus, the
// connection settings dialog and the replay window.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>

namespace plat {
class Menu;
class Window;
}
struct ReplayRecord;

class WorkspacePopups {
public:
    // The window a popup, menu or dialog opened for the current frame belongs to; null without
    // a frame (the popup then stands on its own). A window: an owner is one, whatever frame it is.
    virtual plat::Window* Owner() = 0;
    // The current frame enables and checks the menu's items as its commands stand; nothing
    // for null and without a frame.
    virtual void UpdateMenu(plat::Menu* menu) = 0;
    // The current frame sets the state of the menu's commands it handles (the others stay as
    // they are) and shows the menu at the screen point as its owner: the command chosen, which
    // nobody is sent; 0 when none is, and without a frame (the menu is not shown).
    virtual std::uint32_t TrackFrameMenu(plat::Menu& menu, plat::Point at) = 0;
    // Fills the menu with the design-mode window menu for the page (forced: whatever the page's
    // state); 0 when nothing may be offered.
    virtual int BuildFrameMenu(plat::Menu* menu, plat::Window* page, int force) = 0;
    // The connection settings dialog of the stock connection: 1 when a setting changed, 0 when
    // none did, -1 without a connection.
    virtual int RunCommSettings() = 0;
    // Shows the replay of the record's day in the replay window (made on first use).
    virtual void ShowReplay(const ReplayRecord& record) = 0;
    // Hides the replay window of a past day; nothing when none is shown.
    virtual void HideReplay() = 0;

protected:
    ~WorkspacePopups() = default;
};

// The registered workspace's pop-ups; before one registers, none shows (the settings dialog
// gives -1).
WorkspacePopups& GetWorkspacePopups();

// The calls most callers make, on the registered workspace; null or 0 without one.
plat::Window* WorkspaceOwner();
int WorkspaceBuildFrameMenu(plat::Menu* menu, plat::Window* page, int force = 0);
