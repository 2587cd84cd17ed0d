// The page-tab manager: the window that shows one tab per page of the current tab group, the
// window-tab file that lists the groups, and the system pages that have no page menu.
#pragma once

#include "platform/base/HandleTable.h"
#include "platform/frame/MdiClient.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

class COstCoolTab;
struct PageInfo;
namespace plat {
class MdiFrame;
}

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
    bool IsTabUpdateScheduled() const { return m_nTimer != 0; }
    int GetTabUpdateCount() const { return m_nSyncs; }

protected:
    void onTimer(std::uint32_t timerId) override;


    // Tab groups of WindowTab.ini, the tabs of the child frames and the one-shot sync timer.
public:
    // Item state bit of a tab that is not stored in the current group.
    static constexpr std::uint16_t kTabNotStored = 0x1;
    static constexpr std::uint32_t kSyncDelayMs = 1000;
    // Attaches to the frame's MDI client (its create, activate and destroy notices) with the
    // own strip when asked; false when the frame is missing or this one is installed already.
    bool Install(plat::MdiFrame* frame, bool ownStrip);
    bool Uninstall();
    bool IsInstalled() const { return m_pMDIFrame != nullptr; }
    // Replaces the tabs by those of the group, dropping entries of unknown pages from the file,
    // and records the group as the current one; with open the group's first page opens and the
    // other pages close.
    void LoadGroup(const std::string& group, bool open);
    // A tab at the end; flags bit 0: none when a tab of that page exists, and the tab is not
    // stored. Store is for an external tab control (none here): the own strip writes nothing.
    void AddTab(const std::string& text, const std::string& pageName, plat::WindowId frame, int flags, bool store);
    // Arms the 1,000 ms one-shot timer; false, and no change, while one is pending.
    bool StartSyncTimer();
    bool IsSyncTimerPending() const { return m_nTimer != 0; }
    std::uint32_t GetSyncTimerId() const { return m_nTimer; }
    void SyncTabs();
    int GetSyncCount() const { return m_nSyncs; }
    // The placement style of an edge code ("页面页签管理排列"): 0 top ... 3 right, else the value.
    static std::uint32_t EdgeStyle(int edge);
    // Cuts the strip's room off the client rectangle (nothing for a strip without placement).
    void CalcWindowRect(plat::Rect* rect);
    // key = value = name into the current group's section, without the empty-group test.
    static int AddToGroup(const std::string& name);

private:
    class MdiNotices : public plat::MdiClientListener {
    public:
        explicit MdiNotices(CTabManagerWnd& owner) : m_owner(owner) {}
        void mdiCreated(plat::MdiChild* child) override;
        void mdiActivated(plat::MdiChild* child) override;
        void mdiDestroyed(plat::MdiChild* child) override;

    private:
        CTabManagerWnd& m_owner;
    };
    int FindTabByWindow(plat::WindowId window);
    // Opens the group's first page with the current instrument; the other pages close then.
    void OpenGroupPage(const std::string& pageName);
    plat::MdiFrame* m_pMDIFrame = nullptr;
    std::uint32_t m_nTimer = 0;  // a handle of the sync timer table, 0 while none is pending
    int m_nSyncs = 0;
    MdiNotices m_notices{*this};
};

// Setting/WindowTab.ini (the same path as ReadWindowTabFile).
std::string GetWindowTabFilePath();
// Creates an empty WindowTab.ini when it is missing, so the first write can keep it.
bool EnsureWindowTabFile();
// key = value = page name into the current group's section; 0 without a current group.
int AddNameToCurrentGroup(const std::string& name);
int AddPageToCurrentGroup(const PageInfo* page);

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
