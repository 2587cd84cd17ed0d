#include "view/TabManagerWnd.h"

#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/frame/MdiFrame.h"
#include "view/OstCoolTab.h"
#include "view/TabManagerGroups.h"
#include "view/core/PageRegistry.h"

#include <vector>

namespace {

constexpr const char* kWindowTabFile = "WindowTab.ini";
constexpr const char* kTabSettingsSection = "Tab设置";
constexpr std::uint32_t kTabStyleOwnBorder = 0x8;
constexpr std::uint32_t kTabStyleNoBorder = 0x800000;
constexpr std::uint32_t kTabFormulaTreeItem = 0x8000;
constexpr const char* kTabDynamicSection = "TopTabDynamicItem";
constexpr const char* kTabStripTitle = "页面管理-";
constexpr const char* kTabStripFont = "页面Tab标签文本";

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
    Uninstall();
    m_pTabStrip.reset();
    destroy();
}

bool CTabManagerWnd::CreateTabStrip()
{
    if (m_pTabStrip) return true;
    auto strip = std::make_unique<COstCoolTab>();
    // Style and edge of the strip from AdvanceFile.cfg.
    const std::string advance = GetAdvanceFilePath();
    std::uint32_t style = std::uint32_t(IniGetIntDef(kTabSettingsSection, "页面页签管理项", 0, advance));
    const int edge = IniGetIntDef(kTabSettingsSection, "页面页签管理排列", 0, advance);
    if (!(style & kTabStyleOwnBorder)) style |= kTabStyleNoBorder;
    strip->SetStyleWord(EdgeStyle(edge) | style);
    // The formula-tree item sits only on a strip at the top or on the left.
    if (IniGetIntDef(kTabSettingsSection, "是否显示公式树项", 0, advance) && (edge == 0 || edge == 2))
        strip->BuildMarketTabs(kTabFormulaTreeItem);
    const std::string profile = CPublicData::MainProfilePath();
    for (const std::string& key : plat::profile::keyNames(kTabDynamicSection, profile)) {
        const std::string content = plat::profile::readString(kTabDynamicSection, key, "", profile);
        if (!content.empty()) strip->AddCommandItem(0, key, content);
    }
    strip->SetSkinName(kTabStripTitle);
    if (CPublicData* data = GetPublicData()) strip->SetFontHolder(data->FindFontEntry(kTabStripFont));
    // On the frame, beside its MDI client, so its clicks reach the frame; without a frame
    // (not installed) in this window.
    plat::Window* parent = m_pMDIFrame ? static_cast<plat::Window*>(m_pMDIFrame) : exists() ? this : nullptr;
    if (parent && !strip->Create(parent, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS, 0)) return false;
    m_pTabStrip = std::move(strip);
    return true;
}

bool CTabManagerWnd::SwitchGroup(const std::string& group, int flag)
{
    if (!IsInstalled()) {
        m_strGroup = group;
        return true;
    }
    LoadGroup(group, flag != 0);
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

void CTabManagerWnd::ScheduleTabUpdate() { StartSyncTimer(); }
