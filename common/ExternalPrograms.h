// The outside programs users hang into the main window's menu: one profile value per command
// id, read, normalised and inserted into a menu.
#pragma once

#include "common/CommonCommandIds.h"

#include <cstdint>
#include <string>

namespace plat {
class Menu;
}

inline constexpr std::int32_t kExternalProgramHidden = 0x2;
inline constexpr const char* kNoValue = "无";

struct ExternalProgramItem {
    std::int32_t flags = 48;
    std::string title = "[无标题]";
    std::string programPath = kNoValue;
    std::string parameters = kNoValue;
    std::string startFolder = kNoValue;
    std::string workingFolder;

    ExternalProgramItem() { Normalise(); }
    // The defaults for empty fields, and the working folder from the program path.
    void Normalise();
    bool IsValid() const;
};

// The title field of the id's value ("" out of range, empty, or under two fields: the item
// keeps its defaults then).
std::string ReadExternalProgram(std::uint32_t commandId, ExternalProgramItem& item);
// Appends the shown entries kFirstExternalProgramId-kLastExternalProgramId by position; how many were added.
int BuildExternalProgramMenu(plat::Menu* menu);
