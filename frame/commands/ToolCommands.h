// The frame's tool, block, settings and help commands: the system settings sheet, the block
// import and the user rights they test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"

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

// The 64-byte server screening request (type 0x0408, the serial at 2, the tag at 4, its length
// at 16 and the condition's name at 24, cut at 32 bytes of GBK, unterminated when it fills
// them). The frame's stock pool asks with its command as the tag and "系统股票池" as the name; a
// dialog gives its own handle, so the frame never takes its answers for the stock pool.
inline constexpr std::size_t kStockPoolRequestSize = 64;
inline constexpr std::uint32_t kStockPoolRequestTag = 27190;
inline constexpr const char* kStockPoolRequestName = "系统股票池";
std::vector<std::uint8_t> BuildStockPoolRequest(std::uint8_t serial, std::uint32_t tag = kStockPoolRequestTag,
                                                const std::string& name = kStockPoolRequestName);
