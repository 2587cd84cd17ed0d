#include "view/BlockMenu.h"

#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"

#include <vector>

std::uint32_t FillBlockMenu(plat::Menu& menu, std::uint32_t firstId, const std::string& file)
{
    const std::string path = file.empty() ? BlockDefPath() : file;
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, path);
    std::uint32_t id = firstId;
    for (const std::string& section : sections) {
        std::vector<std::string> keys;
        IniGetKeyNames(section.c_str(), keys, path);
        if (keys.empty())
            continue;
        plat::Menu popup;
        for (const std::string& key : keys)
            popup.appendMenu(plat::MF_STRING, id++, key);
        menu.appendPopup(section, popup);
    }
    return id;
}
