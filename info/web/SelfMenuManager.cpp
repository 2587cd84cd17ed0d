#include "info/web/SelfMenuManager.h"

#include "common/settings/FilterMenuPath.h"
#include "controls/PopupMenu.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "host/TopWindows.h"
#include "host/WorkspacePopups.h"
#include "info/web/PageMenuBuilders.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Input.h"

#include <cstdlib>
#include <unordered_map>

namespace {

PageMenuTracker g_tracker;
// The manager whose hover timer runs on a window (timer procedures carry only the window).
std::unordered_map<plat::WindowId, CSelfMenuManager*> g_hoverManagers;

void HoverTimerProc(plat::WindowId window, plat::MsgId, std::uint32_t, std::uint32_t)
{
    const auto it = g_hoverManagers.find(window);
    if (it != g_hoverManagers.end()) it->second->OnHoverTimer();
}

// The builder of an area outside main-menu mode, by the beginning of its name.
PageMenuBuilder BuilderFor(const std::string& name)
{
    static const struct {
        const char* prefix;
        PageMenuBuilder builder;
    } kBuilders[] = {
        {"多图组合页面名称", &ShowLayoutMenu},
        {"画线工具条", &ShowCommandMenu},
        {"多周期", &ShowPeriodMenu},
    };
    for (const auto& b : kBuilders)
        if (name.rfind(b.prefix, 0) == 0) return b.builder;
    return nullptr;
}

plat::Rect AreaRect(const plat::Rect& main, const MenuManagerParam& area)
{
    const int left = main.left + area.x;
    const int top = main.top + area.y;
    return plat::Rect{left, top, left + area.width, top + area.height};
}

// The main menu's sub-menu at the position a name gives; null when there is none.
plat::Menu* MainSubMenu(const std::string& name)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    const plat::Menu* menu = main ? main->menu() : nullptr;
    return menu ? menu->getSubMenu(std::atoi(name.c_str())) : nullptr;
}

} // namespace

std::uint32_t TrackPageMenu(plat::Menu* menu, int x, int y, std::uint32_t flags)
{
    if (g_tracker) return g_tracker(menu, x, y, flags);
    plat::Window* owner = WorkspaceOwner();
    return owner ? TrackPopupMenuEx(owner, menu, x, y, flags) : 0;
}

void SetPageMenuTrackerForTests(PageMenuTracker tracker) { g_tracker = std::move(tracker); }

void UpdateFrameMenu(plat::Menu* menu)
{
    GetWorkspacePopups().UpdateMenu(menu);
}

CSelfMenuManager::~CSelfMenuManager() { StopHoverTimer(); }

void CSelfMenuManager::StopHoverTimer()
{
    for (auto it = g_hoverManagers.begin(); it != g_hoverManagers.end();)
        it = it->second == this ? g_hoverManagers.erase(it) : std::next(it);
    if (m_nHoverTimer && m_pOwnerWnd && m_pOwnerWnd->exists()) m_pOwnerWnd->killTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
}

void CSelfMenuManager::Init(plat::Window* window, const std::string& section, int mode)
{
    m_pOwnerWnd = window;
    m_strSection = section;
    m_nMode = mode;
}

int CSelfMenuManager::LoadAreas()
{
    if (m_bLoaded) return 0;
    m_bLoaded = 1;
    std::vector<std::string> values;
    IniGetSectionValues(m_strSection.c_str(), values, GetFilterMenuCfgPath());
    for (const std::string& value : values) {
        std::vector<std::string> parts;
        if (SplitStringToArray(value, ",", parts) < 5) continue;
        auto area = std::make_unique<MenuManagerParam>();
        area->name = parts[0];
        area->x = std::int16_t(std::atoi(parts[1].c_str()));
        area->y = std::int16_t(std::atoi(parts[2].c_str()));
        area->width = std::int16_t(std::atoi(parts[3].c_str()));
        area->height = std::int16_t(std::atoi(parts[4].c_str()));
        if (!(m_nMode & kMenuModeMainMenu)) area->callback = BuilderFor(area->name);
        m_areas.push_back(std::move(area));
    }
    return 1;
}

MenuManagerParam* CSelfMenuManager::FindArea(int x, int y, plat::Rect& rect)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (!main || !main->exists()) return nullptr;
    const plat::Rect mainRect = main->windowRect();
    for (const auto& area : m_areas) {
        rect = AreaRect(mainRect, *area);
        if (rect.contains(plat::Point{x, y})) return area.get();
    }
    return nullptr;
}

int CSelfMenuManager::ShowMenu(const std::string& name, plat::Menu* menu, int x, int y, std::uint32_t flags)
{
    const plat::Point cursor = plat::getCursorPos();
    x = cursor.x;
    y = cursor.y;
    // A second click on the area of the open menu closes it instead of opening it again.
    if ((m_nMode & kMenuModeMainMenu) && plat::equalsNoCase(name, m_strLastMenu) && m_lastArea.contains(cursor)) {
        m_strLastMenu.clear();
        return 0;
    }
    if (m_areas.empty()) LoadAreas();
    m_strLastMenu = name;
    plat::Rect rect = m_lastArea;
    FindArea(x, y, rect);
    m_lastArea = rect;
    if (!menu) return 0;
    if (!(flags & kPageMenuNoUpdate)) UpdateFrameMenu(menu);
    return int(TrackPageMenu(menu, m_lastArea.left, m_lastArea.bottom, flags));
}

void CSelfMenuManager::ClearOpenPopup()
{
    CMenuHelper::ClearOpenPopup();
    if (!m_lastArea.contains(plat::getCursorPos())) m_lastArea = plat::Rect{};
}

void CSelfMenuManager::SetOpenPopup(plat::Window* popup)
{
    CMenuHelper::SetOpenPopup(popup);
    if (!m_pOwnerWnd || !m_pOwnerWnd->exists() || m_areas.empty()) return;
    StopHoverTimer();
    m_nHoverTimer = kHoverTimerId;
    g_hoverManagers[m_pOwnerWnd->id()] = this;
    m_pOwnerWnd->setTimer(m_nHoverTimer, kHoverMs, &HoverTimerProc);
}

void CSelfMenuManager::OnHoverTimer()
{
    if (!m_pOpenPopup || m_areas.empty()) {
        StopHoverTimer();
        return;
    }
    const plat::Point cursor = plat::getCursorPos();
    plat::Rect rect;
    MenuManagerParam* area = FindArea(cursor.x, cursor.y, rect);
    if (!area || area->name == m_strLastMenu) return;
    m_strLastMenu = area->name;
    if (m_nMode & kMenuModeMainMenu) {
        plat::Menu* sub = MainSubMenu(area->name);
        if (!sub) return;
        UpdateFrameMenu(sub);
        TrackPageMenu(sub, rect.left, rect.bottom, kPageMenuFlags);
        return;
    }
    if (!area->callback) return;
    m_pOpenPopup = nullptr;
    area->callback(this, rect.left, rect.bottom, area->name);
}
