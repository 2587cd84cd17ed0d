// Pop-ups of the main menu completed as they open: outside programs, colour and font templates,
// the information menus of InfoTree.ini, the service notice, and the menu bar rebuilt for the
// markets the servers offer.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/MenuFilter.h"
#include "app/resources/AppResources.h"
#include "common/ExternalPrograms.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "common/UiHelpers.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketWord.h"
#include "dialogs/settings/StyleTemplate.h"
#include "frame/resources/QuoteMenuResources.h"
#include "host/CommandIds.h"
#include "info/MarketCommandId.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "view/MenuItemSearch.h"

#include <string_view>
#include <vector>

namespace {

constexpr int kColourTemplateSlots = 9;
constexpr int kFontTemplateSlots = 10;
constexpr const char* kServiceNoticeText = "请登陆!用户功能限制";
constexpr std::uint32_t kMarketMenuResource = 24100;

constexpr const char* kInfoTreeFile = "InfoTree.ini";
constexpr std::string_view kInfoMainPrefix = "添加主菜单";
constexpr std::string_view kInfoDirectSection = "添加资料子菜单";
constexpr std::string_view kSystemInfoPrefix = "_系统信息_";
constexpr std::string_view kHiddenPrefix = "$$$$$$";
constexpr const char* kMenuSeparatorKey = "菜单分割条";

// The categories whose entries leave the quote menu when no exchange table offers them.
struct MarketMenuEntry {
    std::uint16_t category;
    const char* text;
};
constexpr MarketMenuEntry kMarketMenuEntries[] = {
    {kCategoryFutures, "国内期货"}, {kCategoryFutures, "股指期货"},
    {kCategoryStock, "沪深排名"},   {kCategoryForeign, "国际市场"},
    {kCategoryForex, "外汇市场"},   {kCategoryHongKong, "香港股市"},
    {kCategoryHongKong, "港股综合排名"},
};

std::string infoTreePath() { return GetUserDataPath(kFolderSetting) + kInfoTreeFile; }

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> splitPath(const std::string& name)
{
    std::vector<std::string> parts;
    SplitStringToArray(name, "-", parts);
    return parts;
}

// Hands out the ids of one list up to its last; an item beyond it is left out and logged.
class InfoIdSource {
public:
    InfoIdSource(std::uint32_t first, std::uint32_t last) : m_next(first), m_last(last) {}
    bool Take(std::uint32_t& id, const std::string& item)
    {
        if (m_next > m_last) {
            WriteRunLog("InfoTree.ini: 菜单项 \"" + item + "\" 没有可用的命令号, 略去");
            return false;
        }
        id = m_next++;
        return true;
    }

private:
    std::uint32_t m_next;
    std::uint32_t m_last;
};

// Appends the section's keys; the number of entries appended.
int appendInfoKeys(plat::Menu& menu, const std::vector<std::string>& keys, InfoIdSource& ids)
{
    int appended = 0;
    for (const std::string& key : keys) {
        if (key == kMenuSeparatorKey) {
            menu.appendSeparator();
            ++appended;
            continue;
        }
        std::uint32_t id = 0;
        if (!ids.Take(id, key)) continue;
        menu.appendMenu(plat::MF_STRING, id, key);
        ++appended;
    }
    return appended;
}

std::vector<std::string> sectionKeys(const std::string& section, const std::string& file)
{
    std::vector<std::string> keys;
    IniGetKeyNames(section.c_str(), keys, file);
    return keys;
}

} // namespace

void CMainFrame::RegisterMenuListUpdates()
{
    addUpdate(kExternalProgramPlaceholder, [this](plat::CmdUi& ui) { UpdateExternalProgramMenu(ui); });
    addUpdate(kCmdWindowArrangeMenu, [this](plat::CmdUi& ui) { UpdateWindowArrangeMenu(ui); });
    addUpdate(kInfoMainPlaceholder, [this](plat::CmdUi& ui) { UpdateInfoMainMenu(ui); });
    addUpdate(kInfoCustomPlaceholder, [this](plat::CmdUi& ui) { UpdateInfoCustomMenu(ui); });
    addUpdate(kCmdServiceMenuPlaceholder, [this](plat::CmdUi& ui) { UpdateServiceMenu(ui); });
    // The page frames' command ranges call the template lists; until they do, the frame's map.
    addUpdate(kCmdColourTemplateMenu, [this](plat::CmdUi& ui) { UpdateStyleTemplateMenu(ui, kCmdColourTemplateMenu); });
    addUpdate(kCmdFontTemplateMenu, [this](plat::CmdUi& ui) { UpdateStyleTemplateMenu(ui, kCmdFontTemplateMenu); });
}

void CMainFrame::UpdateExternalProgramMenu(plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    for (std::uint32_t id = kFirstExternalProgramId; id <= kLastExternalProgramId; ++id)
        menu->deleteMenu(id, plat::MF_BYCOMMAND);
    const int added = BuildExternalProgramMenu(menu);
    if (added > 0) {
        ui.setIndex(ui.index() + added - 1);
    } else {
        // No programs: the separator in front of the placeholder goes too.
        if (menu->getMenuItemCount() > 0)
            menu->deleteMenu(std::uint32_t(menu->getMenuItemCount() - 1), plat::MF_BYPOSITION);
        ui.setIndex(ui.index() - 2);
    }
    ui.setIndexLimit(menu->getMenuItemCount());
}

void CMainFrame::UpdateStyleTemplateMenu(plat::CmdUi& ui, std::uint32_t id)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    if (ui.index() >= 0 && ui.index() < menu->getMenuItemCount()) TruncateMenu(menu, ui.index());
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    std::vector<std::string> names;
    if (id == kCmdColourTemplateMenu) {
        ReadTemplateSectionNames(names, 1);
        if (!names.empty()) menu->appendSeparator();
        for (int n = 0; n < int(names.size()) && n < kColourTemplateSlots; ++n) {
            const bool current = plat::equalsNoCase(names[std::size_t(n)], colour);
            menu->appendMenu(plat::MF_STRING | (current ? plat::MF_CHECKED : 0),
                             kCmdColourTemplateFirst + std::uint32_t(n), names[std::size_t(n)]);
        }
    } else if (id == kCmdFontTemplateMenu) {
        ReadTemplateSectionNames(names, 2);
        for (int n = 0; n < int(names.size()) && n < kFontTemplateSlots; ++n) {
            const bool current = plat::equalsNoCase(names[std::size_t(n)], font);
            menu->appendMenu(plat::MF_STRING | (current ? plat::MF_CHECKED : 0),
                             kCmdFontTemplateFirst + std::uint32_t(n), names[std::size_t(n)]);
        }
    }
    ui.setIndex(menu->getMenuItemCount() - 1);
    ui.setIndexLimit(menu->getMenuItemCount());
}

void CMainFrame::UpdateWindowArrangeMenu(plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    menu->deleteMenu(0, plat::MF_BYPOSITION);
    menu->deleteMenu(0, plat::MF_BYPOSITION);
}

void CMainFrame::UpdateInfoMainMenu(plat::CmdUi& ui)
{
    plat::Menu* popup = ui.menu();
    if (!popup) return;
    const std::string file = infoTreePath();
    std::vector<std::string> sections;
    std::vector<std::string> kept;
    IniGetKeyNames(nullptr, sections, file);
    for (const std::string& section : sections)
        if (startsWith(plat::trimBlanks(section), kInfoMainPrefix)) kept.push_back(section);
    if (kept.empty()) return;

    popup->deleteMenu(kInfoMainPlaceholder, plat::MF_BYCOMMAND);
    ui.setIndex(ui.index() - 1);
    InfoIdSource ids(kInfoMainPlaceholder + 1, kInfoPageUserDefLast);
    for (const std::string& section : kept) {
        const std::vector<std::string> keys = sectionKeys(section, file);
        if (keys.empty()) continue;
        const std::vector<std::string> parts = splitPath(section);
        // Follow the path through the pop-up; stop at the first part that is missing or
        // opens nothing.
        plat::Menu* level = popup;
        std::size_t missing = parts.size();
        for (std::size_t p = 1; p < parts.size(); ++p) {
            const int pos = FindMenuItemByText(level, parts[p], false);
            plat::Menu* sub = pos >= 0 ? level->getSubMenu(pos) : nullptr;
            if (!sub) {
                missing = p;
                break;
            }
            level = sub;
        }
        if (parts.size() > 1 && missing < parts.size()) {
            plat::Menu made;
            appendInfoKeys(made, keys, ids);
            level->insertPopup(0, plat::MF_BYPOSITION, parts[missing], made);
            if (level == popup) ui.setIndex(ui.index() + 1);
            continue;
        }
        const int appended = appendInfoKeys(*level, keys, ids);
        if (parts.size() <= 1) ui.setIndex(ui.index() + appended);
    }
    ui.setIndexLimit(popup->getMenuItemCount());
}

void CMainFrame::UpdateInfoCustomMenu(plat::CmdUi& ui)
{
    plat::Menu* popup = ui.menu();
    if (!popup) return;
    const std::string file = infoTreePath();
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, file);
    popup->deleteMenu(kInfoCustomPlaceholder, plat::MF_BYCOMMAND);
    // The items of an earlier build go.
    if (ui.index() >= 0 && ui.index() < popup->getMenuItemCount()) TruncateMenu(popup, ui.index());
    if (!sections.empty()) {
        popup->appendSeparator();
        ui.setIndex(ui.index() + 1);
    }
    InfoIdSource ids(kInfoCustomPlaceholder + 1, kInfoCustomLast);
    for (const std::string& section : sections) {
        if (startsWith(section, kInfoMainPrefix) || startsWith(section, kSystemInfoPrefix) ||
            startsWith(section, kHiddenPrefix))
            continue;
        const std::vector<std::string> keys = sectionKeys(section, file);
        if (keys.empty()) continue;
        if (section == kInfoDirectSection) {
            ui.setIndex(ui.index() + appendInfoKeys(*popup, keys, ids));
            continue;
        }
        plat::Menu* level = popup;
        for (const std::string& part : splitPath(section)) {
            const int pos = FindMenuItemByText(level, part, false);
            if (pos < 0) {
                level->appendPopup(part, plat::Menu());
                level = level->getSubMenu(level->getMenuItemCount() - 1);
            } else if (plat::Menu* sub = level->getSubMenu(pos)) {
                level = sub;
            } else {
                const bool top = level == popup;
                const int at = top ? std::max(ui.index(), 0) : 0;
                level->insertPopup(std::uint32_t(at), plat::MF_BYPOSITION, part, plat::Menu());
                if (top) ui.setIndex(ui.index() + 1);
                level = level->getSubMenu(at);
            }
            if (!level) break;
        }
        if (level) appendInfoKeys(*level, keys, ids);
    }
    ui.setIndex(ui.index() - 1);
    ui.setIndexLimit(popup->getMenuItemCount());
}

void CMainFrame::UpdateServiceMenu(plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    menu->deleteMenu(kCmdServiceMenuPlaceholder, plat::MF_BYCOMMAND);
    // A plain item: the notice opens nothing.
    menu->insertMenu(0, plat::MF_BYPOSITION | plat::MF_STRING, kCmdServiceMenuPlaceholder, kServiceNoticeText);
}

int RemoveAbsentMarketMenus(plat::Menu& menu)
{
    int removed = 0;
    for (const MarketMenuEntry& entry : kMarketMenuEntries) {
        std::vector<CKtBourseInfo*> tables;
        CollectBoursesOfCategory(entry.category, tables, 1);
        if (tables.empty()) removed += RemoveMenuItemByTextIn(menu, entry.text, kQuoteMenuBarIndex);
    }
    return removed;
}

bool CMainFrame::RebuildMarketMenus()
{
    auto menu = plat::resources::menu(ShiftMarketCommandId(kMarketMenuResource, -1));
    if (!menu) return true;
    plat::Menu rebuilt = *menu;
    RemoveAbsentMarketMenus(rebuilt);
    setMenu(rebuilt);
    ApplyFilterMenu(this);
    return true;
}

void CMainFrame::onActiveChildChanged(plat::MdiChild* active)
{
    plat::MdiFrame::onActiveChildChanged(active);
    // Only a frame that shows a menu bar has market menus to rebuild.
    if (active && exists() && menu()) RebuildMarketMenus();
}
