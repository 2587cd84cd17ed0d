// The program's top-level windows, for code that describes what the program shows.
#pragma once

#include <string>
#include <vector>

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {

// Every top-level window of this process, oldest first.
std::vector<WindowId> topLevelWindows();

// An entry of a menu on the screen: a menu bar's title or an item of an open menu, with the
// screen point of its middle. Separators and hidden entries are left out.
struct MenuEntry {
  bool inBar = false;  // a menu bar's title; otherwise an item of an open pop-up menu
  std::string text;    // as shown, without the '&' marks and the shortcut
  Point centre;
  bool enabled = true;   // false: greyed
  bool opensSub = false; // an item that opens a sub-menu
  bool checked = false;  // shows its check or radio mark
};

// The property of an owner-drawn menu entry's action that holds its item text (the entry draws
// itself, so the action has no text of its own).
inline constexpr const char* kMenuEntryTextProperty = "plat.entryText";

// The menu bars and open menus of this process that are on the screen, bars first.
std::vector<MenuEntry> menuEntriesOnScreen();

// The titles of the dialogs on the screen that the window system's toolkit made for this
// process rather than this layer (the file dialog), oldest first.
std::vector<std::string> toolkitDialogsOnScreen();

}  // namespace plat
