// The pop-up lists of the main menu, rebuilt from the market tables, the block and settings files
// and the frame map each time they open.
#include "frame/commands/MenuBuilders.h"

#include "frame/ChartPageAhead.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "frame/KtChildFrame.h"
#include "common/instruments/MarketCode.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "view/core/PageInfo.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMenuShanghai = 0x1100, kMenuShenzhen = 0x1200;
constexpr int kHongKongMain = 0x2100, kHongKongGrowth = 0x2200;
constexpr int kFutures = 0x4000;
constexpr std::uint16_t kIndexTypeBit = 0x40;
constexpr const char* kNoneText = "无";
constexpr const char* kNoFuturesText = "服务端不支持期货数据源";
constexpr const char* kUserBlockFile = "UsrDefblock.def";
constexpr const char* kFuturesClassSection = "@期货特别分类@";
constexpr const char* kToolbarTechListFile = "TechList.ini";
constexpr const char* kPageFilePattern = "*.page";

std::string trimmed(const std::string& s) { return std::string(plat::trimBlanks(s)); }

std::string trimmedLeft(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// The quote-table command of a category of a table; 0 when it has none.
std::uint32_t categoryCommand(const CKtBourseInfo& table, int i)
{
    const MarketRecord& rec = table.record();
    if (rec.commandIds[std::size_t(i)] != 0) return rec.commandIds[std::size_t(i)];
    const int id = GetTypeCommandId(table.classWord(), rec.types[std::size_t(i)].market & 0xF);
    return id > 0 ? std::uint32_t(id) : 0;
}

std::uint32_t rankingCommand(const CKtBourseInfo& table, int i)
{
    return std::uint32_t(RankingCommandOfCategory(int(categoryCommand(table, i))));
}

int categoryCount(const CKtBourseInfo& table)
{
    return std::clamp(int(table.record().typeCount), 0, MarketRecord::kTypeSlots);
}

std::string categoryName(const CKtBourseInfo& table, int i)
{
    const MarketRecord& rec = table.record();
    const std::string& menuName = rec.menuNames[std::size_t(i)];
    return menuName.empty() ? rec.types[std::size_t(i)].name : menuName;
}

void finishAtEnd(plat::CmdUi& ui, plat::Menu& menu)
{
    ui.setIndex(menu.getMenuItemCount() - 1);
    ui.setIndexLimit(menu.getMenuItemCount());
}

// A list with nothing to show keeps its placeholder, greyed, with the text given: the next opening
// asks about it again and builds the list once there is something to list.
void showNothing(plat::CmdUi& ui, plat::Menu& menu, const char* text)
{
    const int at = std::clamp(ui.index(), 0, menu.getMenuItemCount());
    if (at < menu.getMenuItemCount() && menu.getMenuItemId(at) == int(ui.id()))
        menu.modifyMenu(std::uint32_t(at), plat::MF_BYPOSITION | plat::MF_STRING | plat::MF_GRAYED, ui.id(), text);
    else
        menu.insertMenu(std::uint32_t(at), plat::MF_BYPOSITION | plat::MF_STRING | plat::MF_GRAYED, ui.id(), text);
    ui.setIndex(at);
    ui.setIndexLimit(menu.getMenuItemCount());
    ui.enable(false);
}

void deleteIdRun(plat::Menu& menu, std::uint32_t first, int count)
{
    for (int i = 0; i < count; ++i) menu.deleteMenu(first + std::uint32_t(i), plat::MF_BYCOMMAND);
}

} // namespace

void BuildSHSZRankingMenu(CKtChildFrame&, plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu || ui.subMenu()) return;
    while (menu->getMenuItemCount() > 0) menu->deleteMenu(0, plat::MF_BYPOSITION);
    CKtBourseInfo* sh = FindBourseOfMarket(kMenuShanghai);
    CKtBourseInfo* sz = FindBourseOfMarket(kMenuShenzhen);
    if (sh && sz && (categoryCount(*sh) > 0 || categoryCount(*sz) > 0)) {
        int added = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const CKtBourseInfo& table = pass == 0 ? *sh : *sz;
            int addedHere = 0;
            for (int i = 0; i < categoryCount(table); ++i) {
                const MarketTypeEntry& type = table.record().types[std::size_t(i)];
                const std::string name = trimmed(categoryName(table, i));
                if (name.empty() || type.count <= 0 || IsStockMarketCode(type.market)) continue;
                if (pass == 0 && (type.market & kIndexTypeBit)) continue;
                menu->appendMenu(plat::MF_STRING, rankingCommand(table, i), name);
                ++addedHere;
            }
            if (pass == 0 && addedHere > 0) menu->appendSeparator();
            added += addedHere;
        }
        if (added > 0) return finishAtEnd(ui, *menu);
    }
    ui.setIndex(0);
    showNothing(ui, *menu, kNoneText);
}

void BuildHKRankingMenu(CKtChildFrame&, plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu || ui.subMenu()) return;
    while (menu->getMenuItemCount() > 0) menu->deleteMenu(0, plat::MF_BYPOSITION);
    CKtBourseInfo* main = FindBourseOfMarket(kHongKongMain);
    CKtBourseInfo* growth = FindBourseOfMarket(kHongKongGrowth);
    int added = 0;
    if (main && growth && (categoryCount(*main) > 0 || categoryCount(*growth) > 0)) {
        for (int pass = 0; pass < 2; ++pass) {
            const CKtBourseInfo& table = pass == 0 ? *main : *growth;
            for (int i = 0; i < categoryCount(table); ++i) {
                const MarketTypeEntry& type = table.record().types[std::size_t(i)];
                const std::string name = trimmed(categoryName(table, i));
                if (name.empty() || type.count <= 0) continue;
                if (pass == 0 && IsStockMarketCode(type.market)) continue;
                menu->appendMenu(plat::MF_STRING, rankingCommand(table, i), name);
                ++added;
            }
            if (pass == 0 && categoryCount(table) > 0) menu->appendSeparator();
        }
    }
    if (added > 0) return finishAtEnd(ui, *menu);
    // Only a separator, or nothing: the placeholder's "无" instead of an empty pop-up.
    while (menu->getMenuItemCount() > 0) menu->deleteMenu(0, plat::MF_BYPOSITION);
    ui.setIndex(0);
    showNothing(ui, *menu, kNoneText);
}

int BuildHKRankingPopup(plat::Menu* menu)
{
    CKtBourseInfo* main = FindBourseOfMarket(kHongKongMain);
    CKtBourseInfo* growth = FindBourseOfMarket(kHongKongGrowth);
    if (!menu || !main || !growth) return 0;
    for (const CKtBourseInfo* table : {main, growth}) {
        for (int i = 0; i < categoryCount(*table); ++i) {
            const std::string name = trimmedLeft(categoryName(*table, i));
            if (name.empty() || table->record().types[std::size_t(i)].count <= 0) continue;
            menu->appendMenu(plat::MF_STRING, rankingCommand(*table, i), name);
        }
    }
    return 1;
}

void BuildFuturesClassMenu(CKtChildFrame&, plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    CKtBourseInfo* futures = FindBourseOfMarket(kFutures);
    if (!futures) return showNothing(ui, *menu, kNoneText);
    const int categories = categoryCount(*futures);
    // Without categories the placeholder says so; it stays the item the next opening asks about.
    if (categories == 0) return showNothing(ui, *menu, kNoFuturesText);
    std::vector<std::string> classes;
    IniGetKeyNames(kFuturesClassSection, classes, GetUserDataPath(kFolderBlock) + kUserBlockFile);
    deleteIdRun(*menu, ui.id(), std::min(int(classes.size()), menu->getMenuItemCount()) + categories);
    const int start = std::max(ui.index(), 0);
    int at = std::min(start, menu->getMenuItemCount());
    auto insert = [&](std::uint32_t flags, std::uint32_t id, const std::string& text) {
        menu->insertMenu(std::uint32_t(at++), plat::MF_BYPOSITION | flags, id, text);
    };
    for (int i = 1; i < categories; ++i) {
        const std::string name = categoryName(*futures, i);
        if (!name.empty()) insert(plat::MF_STRING, categoryCommand(*futures, i), name);
    }
    insert(plat::MF_SEPARATOR, 0, {});
    insert(plat::MF_STRING, kFuturesTableCommand, categoryName(*futures, 0));
    insert(plat::MF_SEPARATOR, 0, {});
    for (std::size_t n = 0; n < classes.size(); ++n)
        insert(plat::MF_STRING, kFuturesTableCommand + std::uint32_t(categories) + std::uint32_t(n), classes[n]);
    insert(plat::MF_SEPARATOR, 0, {});
    ui.setIndex(at - 1);
    ui.setIndexLimit(menu->getMenuItemCount());
}

std::vector<CKtChildFrame*> WindowListFrames()
{
    std::vector<CKtChildFrame*> listed;
    for (CKtChildFrame* f : GetRegisteredFrames()) {
        if (kCmdWindowListFirst + std::uint32_t(listed.size()) > kWindowListLast) break;
        if (plat::Window::fromId(f->id()) && !ChartPageAheadUnseen(*f)) listed.push_back(f);
    }
    return listed;
}

void BuildWindowListMenu(CKtChildFrame& frame, plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    // The list of an earlier opening (or the placeholder) goes as a whole: the frames may be fewer
    // now, and a run deleted by the current count would leave stale entries behind.
    int at = std::clamp(ui.index(), 0, menu->getMenuItemCount());
    while (at < menu->getMenuItemCount()) {
        const int id = menu->getMenuItemId(at);
        if (id < int(kWindowListPlaceholder) || id > int(kWindowListLast)) break;
        menu->deleteMenu(std::uint32_t(at), plat::MF_BYPOSITION);
    }
    plat::MdiFrame* main = frame.mdiFrame();
    plat::Window* active = main ? main->activeChild() : nullptr;
    const int start = at;
    int n = 0;
    for (CKtChildFrame* f : WindowListFrames()) {
        const std::string& title = f->GetPageRecord().m_strName;
        const std::size_t dash = title.find('-');
        const std::string text = dash == std::string::npos
                                     ? std::to_string(n + 1) + "、" + title
                                     : std::to_string(n + 1) + "、[" + title.substr(0, dash) + "]" + title.substr(dash + 1);
        const std::uint32_t checked = f == active ? plat::MF_CHECKED : 0;
        menu->insertMenu(std::uint32_t(at++), plat::MF_BYPOSITION | plat::MF_STRING | checked,
                         kCmdWindowListFirst + std::uint32_t(n), text);
        ++n;
    }
    if (n == 0) {
        // Nothing to list: the placeholder's "无", greyed, stays the item the next opening asks about.
        menu->insertMenu(std::uint32_t(at++), plat::MF_BYPOSITION | plat::MF_STRING | plat::MF_GRAYED,
                         kWindowListPlaceholder, kNoneText);
        ui.setIndex(start);
        ui.enable(false);
    } else {
        ui.setIndex(at - 1);
    }
    ui.setIndexLimit(menu->getMenuItemCount());
}

void BuildPageMenu(CKtChildFrame&, plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    CKtPageInfoSetting& pages = GetPageInfoSetting();
    const std::string file = pages.GetFileName();
    std::vector<std::string> names;
    IniGetKeyNames(nullptr, names, file);
    if (names.empty()) {
        // No pages: the placeholder and the item before it go.
        menu->deleteMenu(ui.id(), plat::MF_BYCOMMAND);
        if (menu->getMenuItemCount() > 0)
            menu->deleteMenu(std::uint32_t(menu->getMenuItemCount() - 1), plat::MF_BYPOSITION);
        ui.setIndex(ui.index() - 2);
        ui.setIndexLimit(menu->getMenuItemCount());
        return;
    }
    deleteIdRun(*menu, ui.id(), int(names.size()));
    int at = std::clamp(ui.index(), 0, menu->getMenuItemCount());
    int n = 0;
    for (const std::string& name : names) {
        PageInfo info;
        if (pages.ReadPageInfo(name, &info) == 0 || info.m_bShowInMainMenu == 0) continue;
        const std::string text = std::to_string(n + 1) + "、" + name + "\t" + info.m_strHotKey;
        menu->insertMenu(std::uint32_t(at++), plat::MF_BYPOSITION | plat::MF_STRING, kCmdPageListFirst + std::uint32_t(n), text);
        ++n;
    }
    int index = ui.index() + n;
    if (n == 0) {
        // None shown: the item before the list goes too.
        const int before = std::clamp(ui.index(), 0, menu->getMenuItemCount()) - 1;
        if (before >= 0) menu->deleteMenu(std::uint32_t(before), plat::MF_BYPOSITION);
        --index;
    }
    ui.setIndex(index - 1);
    ui.setIndexLimit(menu->getMenuItemCount());
}

void BuildPageFileMenu(CKtChildFrame&, plat::CmdUi& ui)
{
    plat::Menu* menu = ui.menu();
    if (!menu) return;
    int at = std::clamp(ui.index(), 0, menu->getMenuItemCount());
    std::uint32_t id = kPageFileFirst;
    for (const plat::DirEntry& e : plat::listDir(GetUserDataPath(kFolderSplitStockPool), kPageFilePattern)) {
        if (e.isDir) continue;
        const std::string title = e.name.substr(0, e.name.rfind('.'));
        menu->insertMenu(std::uint32_t(at++), plat::MF_BYPOSITION | plat::MF_STRING, id++, title);
    }
    menu->deleteMenu(ui.id(), plat::MF_BYCOMMAND);
    ui.setIndex(at - 1);
    ui.setIndexLimit(menu->getMenuItemCount());
}

int BuildToolbarDropMenu(plat::Menu* menu, std::uint32_t id)
{
    if (!menu) return 0;
    if (id == kCmdHkRanking) return BuildHKRankingPopup(menu);
    const char* section = id == kCmdIndicatorTrend ? "趋势指标" : id == kIndicatorSwingKind ? "摆动指标" : "量仓指标";
    const std::string file = GetUserDataPath(kFolderSetting) + kToolbarTechListFile;
    std::vector<std::string> keys;
    IniGetKeyNames(section, keys, file);
    std::uint32_t next = 1;
    for (const std::string& key : keys) {
        const std::string value = IniReadString(section, key, "", file);
        if (!value.empty()) menu->appendMenu(plat::MF_STRING, next++, key + "\t" + value);
    }
    return 1;
}
