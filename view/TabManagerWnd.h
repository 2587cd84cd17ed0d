// The page-tab manager: the window that shows one tab per page of the current tab group, the
// window-tab file that lists the groups, and the system pages that have no page menu.
#pragma once

#include "platform/ui/Window.h"

#include <memory>
#include <string>

class COstCoolTab;

// The application profile's entry that names the current tab group.
inline constexpr const char* kTabGroupSection = "TAB页面分组";
inline constexpr const char* kTabGroupKey = "TAB页面分组";
inline constexpr const char* kDefaultTabGroup = "当前打开分组";

class CTabManagerWnd : public plat::Window {
public:
    CTabManagerWnd();
    ~CTabManagerWnd() override;

    // The tab strip, null when none.
    COstCoolTab* GetTabStrip() const { return m_pTabStrip.get(); }
    // Makes the strip as a child of this window (once).
    bool CreateTabStrip();
    // Loads and shows the group's pages; records the group as the current one.
    virtual bool SwitchGroup(const std::string& group, int flag = 1);
    const std::string& GetGroup() const { return m_strGroup; }

private:
    std::unique_ptr<COstCoolTab> m_pTabStrip;
    std::string m_strGroup;

    // The tabs follow the child frames a second after a frame became active.
public:
    // Starts the one-second update timer unless it runs.
    void ScheduleTabUpdate();
    bool IsTabUpdateScheduled() const { return m_bTabUpdateScheduled; }
    int GetTabUpdateCount() const { return m_nTabUpdates; }

protected:
    void onTimer(std::uint32_t timerId) override;

private:
    bool m_bTabUpdateScheduled = false;
    int m_nTabUpdates = 0;
};

// The one page-tab manager window (null when none).
CTabManagerWnd* GetTabManager();
void SetTabManager(CTabManagerWnd* manager);

// Setting/WindowTab.ini.
std::string ReadWindowTabFile();
// The current group of the application profile, with the given default.
std::string GetCurrentTabGroup(const std::string& fallback = kDefaultTabGroup);
// Deletes the page's key from the current group's section of the window-tab file.
bool RemovePageFromTabGroup(const std::string& pageName);

// A page the program brings along (no page menu is offered for it).
struct SystemPage {
    std::string name;
};
// The entry whose name equals the page name without extension, null when none.
const SystemPage* FindSystemPage(const std::string& pageName);
void RegisterSystemPage(const std::string& name);
void ClearSystemPages();
