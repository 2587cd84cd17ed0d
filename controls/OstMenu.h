// The makers' context menu: the class library's menu with wrappers that take -1 for id 0.
#pragma once

#include "platform/controls/Menu.h"

#include <cstdint>
#include <string>

class COstMenu : public plat::Menu {
public:
    COstMenu() = default;
    // Loads a menu resource; false when the id is not registered.
    bool LoadMenu(std::uint32_t id);
    // An id of -1 stands for 0 (separators and pop-ups).
    bool InsertMenu(std::uint32_t position, std::uint32_t flags, int id, const std::string& text = {});
    bool AppendMenu(std::uint32_t flags, int id, const std::string& text = {});
    // Changes the text of the command item id.
    bool ModifyMenu(std::uint32_t id, const std::string& text);
    // The text of an item, empty when it has none.
    std::string GetMenuString(std::uint32_t id, std::uint32_t flags) const { return getMenuString(id, flags); }
    std::uint32_t TrackPopupMenu(std::uint32_t flags, int x, int y, plat::Window* window)
    {
        return trackPopupMenu(flags, x, y, window);
    }
};
