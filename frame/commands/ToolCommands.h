// The frame's tool, block, settings and help commands: the system settings sheet, the block
// import and the user rights they test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "host/StockPoolRequest.h"

namespace plat {
class Window;
}

// Pages of the system settings sheet, in order; a start value of this count or more is a page id.
inline constexpr int kSystemSettingsPageCount = 7;
// The page index the sheet opens on: a value below the page count is an index, a larger one a
// page id (an id that no page has selects the first page).
int SystemSettingsStartIndex(int startPage);
// Runs the sheet modally; its result.
int OpenSystemSettings(plat::Window* parent, int startPage);

// Opens Setting/help.chm with the desktop's opener, telling the user (over owner) when nothing
// opens it; false when there is no such file.
bool OpenHelpFile(plat::Window* owner);
// Whether a downloaded file is the help file, and whether the download's progress window shown
// now is the help download's (another download's window stays when the help file comes).
bool IsHelpFileName(const std::string& name);
bool IsHelpDownloadShown();

// The instruments of an import text: "\r\n"-separated lines of at least two single-space
// separated fields, a decimal market word and a code (its first 6 characters).
std::vector<CodeInfo> ParseBlockImportText(const std::string& text);
// Adds the known instruments of the file to the block; false when the file cannot be read. An
// empty file leaves the block as it is.
bool ImportBlockFile(const std::string& path, const std::string& blockName);

// The menu item "OST_ALL_MENU_MSG" points to (in process only): its data object's second
// member is the item's text.
struct AllMenuItemData {
    std::intptr_t tag = 0;
    std::string text;
};
struct AllMenuItem {
    AllMenuItemData* data = nullptr;
};

