// Frame-wide helpers: the pop-up menu of the context menus (controls/PopupMenu.h), the child
// frame's sub-title, the folder picker and copying menus.
#pragma once

#include "controls/PopupMenu.h"
#include "platform/controls/Menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Window;
}
class COstMenu;

// Computes and stores the current child frame's sub-title (its title and the page name).
void GetFrameSubTitle(std::string name, int keep);
// The sub-title of a frame title and a page name under the option of showing the name alone.
std::string MakeFrameSubTitle(const std::string& title, const std::string& name, bool nameOnly);
// The chosen folder ending in "/", empty on cancel.
std::string BrowseForFolder(const std::string& title, int flags);
// Deep copy of source's items to target; sub-menus made on the way are kept in owners.
int CopyMenuTree(std::vector<std::unique_ptr<COstMenu>>& owners, plat::Menu* target,
                 const plat::Menu* source, int depth = -1);
// Forgets the cached sub-title option (tests; the program reads it once).
void ResetFrameSubTitleOptionForTests();
