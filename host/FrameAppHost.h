// What the child frames and their pages ask of the application object: the frame of a view
// type, opened through its document manager, the template of a view type, the frame's sub-title
// and the main frame's menus. The program implements it and registers it at start-up; without
// one no frame opens, no template is found and the menus stay shut.
#pragma once

#include "host/AppMessages.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>

namespace plat {
class DocTemplate;
class TreeView;
class Window;
}

class FrameAppHost {
public:
    virtual ~FrameAppHost() = default;
    // See OpenViewFrame below.
    virtual plat::Window* OpenViewFrame(std::uint16_t viewType, const void* page, std::uint32_t flags,
                                        const void* data, std::intptr_t extra) = 0;
    // The open child frame of the view type (the first built); null when none is open.
    virtual plat::Window* FindViewFrame(std::uint16_t viewType) = 0;
    // The document template of the view type; null when none has it.
    virtual plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType) = 0;
    // Computes and shows the current child frame's sub-title: its title and the page name (the
    // active page's title when the name is empty and keep is 0).
    virtual void ShowFrameSubTitle(const std::string& name, int keep) = 0;
    // The main frame's menu of the page tab at (x, y) on the screen.
    virtual void ShowMainPageTabMenu(int x, int y, int tab) = 0;
    // The menu of the outside order-entry programs at (x, y) on the screen (one starts at once).
    virtual void ShowOrderProgramsMenu(plat::Window* owner, int x, int y) = 0;
    // The program's notice of the mode (blanks only show nothing).
    virtual void ShowNotice(const std::string& text, int mode) = 0;
    // The start-up's auto-connect switch (0 until start-up sets it).
    virtual int AutoConnectFlag() = 0;
    // The main frame takes the system options in again (the boss key, the tips, the page change).
    virtual void ApplySystemOptions() {}
    // The main frame's info tree bar shown on the page (made when missing); 1 when it was there.
    virtual int ShowInfoTreePage(int page) { return 0; }
    // The status window's server menu at the screen point, and its index strip editor.
    virtual void ShowServerMenu(plat::Point screenPt) {}
    virtual void EditIndexStrip() {}
    // The tree of the favourites bar's folder of the page kind; null while the bar or the folder
    // is missing.
    virtual plat::TreeView* FavouritesTree(int pageKind) { return nullptr; }
};

// The program's host, or null before it registers one.
FrameAppHost* GetFrameAppHost();
void SetFrameAppHost(FrameAppHost* host);

// Opens or activates the child frame of the view type; the frame when it has a live window,
// else null (also without an application or document manager).
plat::Window* OpenViewFrame(std::uint16_t viewType, const void* page = nullptr,
                            std::uint32_t flags = 0, const void* data = nullptr,
                            std::intptr_t extra = 0);
// The open child frame of the view type; null when none is open or without a host.
plat::Window* FindViewFrame(std::uint16_t viewType);
// The document template of the view type; null without one, an application or a document
// manager.
plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType);
// The calls above on the registered host; nothing, or false, without one.
void ShowFrameSubTitle(const std::string& name, int keep = 0);
void ShowMainPageTabMenu(int x, int y, int tab);
void ShowOrderProgramsMenu(plat::Window* owner, int x, int y);
// Shows the program's notice; nothing without a host.
void ShowFrameNotice(const std::string& text, int mode);
// The host's auto-connect switch; 0 without a host.
int FrameAutoConnectFlag();
// The main frame applies the system options again; nothing without a host.
void ApplyMainFrameSystemOptions();
// The calls above on the registered host; 0 or nothing without one.
int ShowMainInfoTreePage(int page);
void ShowStatusServerMenu(plat::Point screenPt);
void EditStatusIndexStrip();
plat::TreeView* MainFavouritesTree(int pageKind);
