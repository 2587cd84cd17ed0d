// Menu areas of a page: rectangles of FilterMenu.cfg, relative to the main window, where a
// page draws menu titles; a page link asks for a menu and it opens below its area, as from a
// menu bar.
#pragma once

#include "info/web/MenuHelper.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Menu;
}
class CSelfMenuManager;

// Builds and shows the menu of an area at a screen point (the area's lower left corner).
using PageMenuBuilder = int (*)(CSelfMenuManager* manager, int x, int y, const std::string& name);

struct MenuManagerParam {
    std::string name;
    PageMenuBuilder callback = nullptr;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
};

// Mode bit: the area names are positions of the main menu's sub-menus.
inline constexpr int kMenuModeMainMenu = 1;
// The section of the main menu's areas in FilterMenu.cfg.
inline constexpr const char* kMainMenuAreaSection = "主菜单位置设置";
// Tracking flags of the page menus.
inline constexpr std::uint32_t kPageMenuFlags = 0x801;
// ShowMenu's flag that skips the items' state update.
inline constexpr std::uint32_t kPageMenuNoUpdate = 0x200;

// Shows a menu of the pages at a screen point for the current child frame; the chosen command
// (0 for none). Tests put their own tracker in its place.
using PageMenuTracker = std::function<std::uint32_t(plat::Menu* menu, int x, int y, std::uint32_t flags)>;
std::uint32_t TrackPageMenu(plat::Menu* menu, int x, int y, std::uint32_t flags);
void SetPageMenuTrackerForTests(PageMenuTracker tracker);
// Brings the menu's items and sub-menus up to date through the current child frame's command
// route; nothing without a frame.
void UpdateFrameMenu(plat::Menu* menu);

class CSelfMenuManager : public CMenuHelper {
public:
    static constexpr std::uint32_t kHoverTimerId = 0x5E1F;
    static constexpr std::uint32_t kHoverMs = 100;

    CSelfMenuManager() = default;
    ~CSelfMenuManager() override;
    CSelfMenuManager(const CSelfMenuManager&) = delete;
    CSelfMenuManager& operator=(const CSelfMenuManager&) = delete;

    void Init(plat::Window* window, const std::string& section, int mode);
    // Reads the areas once: 0 when they were read already, else 1.
    int LoadAreas();
    // The first area containing the screen point, rect set to it; null (rect the last area's)
    // when none, or without a main window.
    MenuManagerParam* FindArea(int x, int y, plat::Rect& rect);
    // Pops the menu up below the area under the cursor; the chosen command or 0.
    int ShowMenu(const std::string& name, plat::Menu* menu, int x, int y, std::uint32_t flags);
    void ClearOpenPopup() override;
    void SetOpenPopup(plat::Window* popup) override;
    void OnHoverTimer();

    const std::vector<std::unique_ptr<MenuManagerParam>>& GetAreas() const { return m_areas; }
    const std::string& GetLastMenuName() const { return m_strLastMenu; }
    const plat::Rect& GetLastArea() const { return m_lastArea; }

private:
    void StopHoverTimer();
    plat::Window* m_pOwnerWnd = nullptr;
    std::uint32_t m_nHoverTimer = 0;
    std::string m_strLastMenu;
    plat::Rect m_lastArea;
    int m_nMode = 0;
    int m_bLoaded = 0;
    std::string m_strSection;
    std::vector<std::unique_ptr<MenuManagerParam>> m_areas;
};
