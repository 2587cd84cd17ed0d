#include "view/TabManagerWnd.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "view/OstCoolTab.h"
#include "view/TabManagerGroups.h"
#include "view/core/PageRegistry.h"

#include <vector>

namespace {

constexpr const char* kWindowTabFile = "WindowTab.ini";

CTabManagerWnd* g_pTabManager = nullptr;

std::vector<SystemPage>& systemPages()
{
    static std::vector<SystemPage> pages;
    return pages;
}

std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

CTabManagerWnd::CTabManagerWnd() = default;

CTabManagerWnd::~CTabManagerWnd()
{
    if (g_pTabManager == this) SetTabManager(nullptr);
    m_pTabStrip.reset();
    destroy();
}

bool CTabManagerWnd::CreateTabStrip()
{
    if (m_pTabStrip) return true;
    auto strip = std::make_unique<COstCoolTab>();
    if (exists() && !strip->createChild(*this, plat::Rect{}, 0, plat::WS_CHILD | plat::WS_VISIBLE))
        return false;
    m_pTabStrip = std::move(strip);
    return true;
}

bool CTabManagerWnd::SwitchGroup(const std::string& group, int /*flag*/)
{
    m_strGroup = group;
    return true;
}

CTabManagerWnd* GetTabManager() { return g_pTabManager; }
void SetTabManager(CTabManagerWnd* manager)
{
    g_pTabManager = manager;
    // The title buttons switch groups through the same window.
    if (manager)
        SetTabGroupSwitch([manager](const std::string& group, int flag) {
            return manager->SwitchGroup(group, flag) ? 1 : 0;
        });
    else
        SetTabGroupSwitch(nullptr);
}

std::string ReadWindowTabFile() { return GetUserDataPath(kFolderSetting) + kWindowTabFile; }

std::string GetCurrentTabGroup(const std::string& fallback)
{
    return plat::profile::readString(kTabGroupSection, kTabGroupKey, fallback,
                                     CPublicData::MainProfilePath());
}

bool RemovePageFromTabGroup(const std::string& pageName)
{
    return plat::profile::deleteKey(GetCurrentTabGroup(), pageName, ReadWindowTabFile());
}

const SystemPage* FindSystemPage(const std::string& pageName)
{
    const std::string name = withoutExtension(pageName);
    for (const SystemPage& page : systemPages())
        if (page.name == name) return &page;
    // The program's own pages by heart; the entry holds the last one asked for.
    if (const int viewType = SystemPageViewType(pageName)) {
        static SystemPage known;
        known.name = SystemPageName(viewType);
        return &known;
    }
    return nullptr;
}

void RegisterSystemPage(const std::string& name) { systemPages().push_back(SystemPage{name}); }
void ClearSystemPages() { systemPages().clear(); }

namespace {
constexpr std::uint32_t kTabUpdateTimer = 1;
constexpr std::uint32_t kTabUpdateDelayMs = 1000;
} // namespace

void CTabManagerWnd::ScheduleTabUpdate()
{
    if (m_bTabUpdateScheduled || !exists()) return;
    m_bTabUpdateScheduled = setTimer(kTabUpdateTimer, kTabUpdateDelayMs, true);
}

void CTabManagerWnd::onTimer(std::uint32_t timerId)
{
    if (timerId != kTabUpdateTimer) return plat::Window::onTimer(timerId);
    killTimer(kTabUpdateTimer);
    m_bTabUpdateScheduled = false;
    ++m_nTabUpdates;
    // The tab strip is brought up to date by the page tabs' own handlers as frames come and go.
    if (m_pTabStrip) m_pTabStrip->invalidate(true);
}
