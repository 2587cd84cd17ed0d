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

// ===== the block entries of the market menus and their lookup =====
#include "common/FolderBuilder.h"
#include "controls/OstMenu.h"
#include "common/instruments/MarketWord.h"
#include "formula/data/FormulaParamInfo.h"
#include "view/PageFrame.h"
#include "common/TextUtils.h"
#include "host/CommandIds.h"
#include "platform/base/Text.h"
#include "common/settings/ReportTabPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBlockMenuUserLimit = 20;
constexpr int kBlockMenuColumnEvery = 20;
constexpr const char* kBlockMenuNoneText = "无";

struct BlockMenuTarget {
    plat::Menu* menu;
    bool makers;  // the makers' menu: separators with text, the system-block item
};

void BlockMenuSeparator(const BlockMenuTarget& target)
{
    target.menu->appendMenu(plat::MF_SEPARATOR, 0, target.makers ? kBlockMenuNoneText : "");
}

std::vector<std::string> BlockMenuKeys(const std::string& section, const std::string& path)
{
    std::vector<std::string> keys;
    IniGetKeyNames(section.c_str(), keys, path);
    return keys;
}

// The sections of the system listing in file order, the user section skipped.
std::vector<std::string> BlockMenuSections(const std::string& path)
{
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, path);
    std::erase(sections, std::string(kUserBlockSection));
    return sections;
}

std::string BlockMenuFile(const std::string& file) { return BlockFolder() + (file.empty() ? kBlockDefFile : file); }

// Appends keys with consecutive ids from id, a column break every twentieth, checking checked.
void BlockMenuAppendKeys(plat::Menu& menu, const std::vector<std::string>& keys, std::uint32_t& id, int& room,
                         const char* checked)
{
    for (std::size_t i = 0; i < keys.size() && room > 0; ++i, --room) {
        std::uint32_t flags = plat::MF_STRING;
        if (i != 0 && i % kBlockMenuColumnEvery == 0) flags |= plat::MF_MENUBARBREAK | plat::MF_MENUBREAK;
        if (checked && keys[i] == checked) flags |= plat::MF_CHECKED;
        menu.appendMenu(flags, id++, keys[i]);
    }
}

void BuildUserBlocks(const BlockMenuTarget& target, std::uint32_t base, const char* checked)
{
    std::vector<std::string> names;
    EnumBlocks(kBlockMenuUserKind, &names);
    if (names.empty()) return;
    BlockMenuSeparator(target);
    for (int i = 0; i < int(names.size()) && i < kBlockMenuUserLimit; ++i) {
        const std::uint32_t flags = plat::MF_STRING | (checked && names[i] == checked ? plat::MF_CHECKED : 0);
        target.menu->appendMenu(flags, base + std::uint32_t(i), names[i]);
    }
}

void BuildSystemBlocks(const BlockMenuTarget& target, std::uint32_t base, bool firstRange, const char* checked,
                       int mode, const std::string& only, const std::string& path)
{
    const std::vector<std::string> sections = BlockMenuSections(path);
    int room = kBlockMenuSystemLimit;
    std::uint32_t id = base;
    if (!only.empty()) {
        const std::vector<std::string> keys = BlockMenuKeys(only, path);
        if (!keys.empty()) {
            // Earlier sections count, so a restricted listing keeps the ids of the full one.
            for (const std::string& section : sections) {
                if (section == only) break;
                const int count = std::min<int>(int(BlockMenuKeys(section, path).size()), room);
                id += std::uint32_t(count);
                room -= count;
            }
            BlockMenuSeparator(target);
            BlockMenuAppendKeys(*target.menu, keys, id, room, checked);
            return;
        }
    }
    std::vector<std::string> all;
    IniGetKeyNames(nullptr, all, path);
    if (all.empty()) return;
    if (target.makers) {
        BlockMenuSeparator(target);
        target.menu->appendMenu(plat::MF_STRING, kCmdTextMenuSystemBlocks, "系统板块...");
        BlockMenuSeparator(target);
    } else if (mode == 1 && firstRange) {
        target.menu->appendSeparator();
    }
    for (const std::string& section : sections) {
        plat::Menu popup;
        BlockMenuAppendKeys(popup, BlockMenuKeys(section, path), id, room, checked);
        const std::uint32_t flags = popup.getMenuItemCount() == 0 ? plat::MF_GRAYED | plat::MF_DISABLED : 0;
        target.menu->appendPopup(section, popup, flags);
    }
}

// The tab key of the report-tab files: the frame's fixed tab name, else the market category.
std::string BlockMenuTabKey(const formula::FormulaParamInfo& request)
{
    if (PageFrame* frame = CurrentPageFrame())
        if (std::string tab = frame->GetTabName(); !tab.empty()) return tab;
    char text[16];
    std::snprintf(text, sizeof text, "%hx", static_cast<unsigned short>(GetMarketKind(request.market)));
    return text;
}

void ApplyReportTab(formula::FormulaParamInfo& request, const std::string& name, const std::string& fallback)
{
    const std::string tab = BlockMenuTabKey(request);
    std::string file = GetReportTabUsrIniPath();
    if (BlockMenuKeys(tab, file).empty()) file = GetReportTabIniPath();
    std::string value = IniReadString(tab, name, {}, file);
    if (value.empty()) value = IniReadString(tab, fallback, {}, file);
    if (value.empty()) return;
    std::vector<std::string> fields;
    SplitStringToArray(value, ";", fields);
    if (fields.size() < 3 || fields[2].find(',') != std::string::npos) return;
    const std::string field(plat::trimWhite(fields[2]));
    if (field.empty()) return;
    request.market = std::uint16_t(std::strtoul(field.c_str(), nullptr, 16));
}

void LookupUserBlock(formula::FormulaParamInfo* request, std::uint32_t id)
{
    std::vector<std::string> names;
    EnumBlocks(kBlockMenuUserKind, &names);
    const long index = long(id) - long(kBlockMenuUserBase);
    // Only the ids a menu offers name a block.
    if (index < 0 || index >= long(names.size()) || index >= kBlockMenuUserLimit || !request) return;
    request->SetName(names[std::size_t(index)]);
    ApplyReportTab(*request, names[std::size_t(index)], kFavouriteBlock);
}

void LookupSystemBlock(formula::FormulaParamInfo* request, std::uint32_t id, const std::string& path)
{
    std::uint32_t at = kBlockMenuSystemBase;
    int room = kBlockMenuSystemLimit;
    for (const std::string& section : BlockMenuSections(path))
        for (const std::string& key : BlockMenuKeys(section, path)) {
            if (room-- <= 0) return;
            if (at++ != id) continue;
            if (request) {
                request->SetName(key);
                ApplyReportTab(*request, key, section);
            }
            return;
        }
}

void FillBlockMenuImpl(formula::FormulaParamInfo* request, const BlockMenuTarget& target, std::uint32_t firstId,
                       short kind, const char* checked, int mode, const std::string& section,
                       const std::string& file)
{
    const std::string path = BlockMenuFile(file);
    if (!target.menu) {
        if (kind == kBlockMenuUserKind) LookupUserBlock(request, firstId);
        if (kind == kBlockMenuSystemKind) LookupSystemBlock(request, firstId, path);
        return;
    }
    if (firstId == kBlockMenuUserBase)
        BuildUserBlocks(target, mode == 1 ? kBlockMenuUserAgainBase : kBlockMenuUserBase, checked);
    else if (firstId == kBlockMenuQuoteUserBase)
        BuildUserBlocks(target, kBlockMenuQuoteUserBase, checked);
    else if (firstId == kBlockMenuSystemBase)
        BuildSystemBlocks(target, mode == 1 ? kBlockMenuSystemAgainBase : kBlockMenuSystemBase, true, checked, mode,
                          section, path);
    else if (firstId == kBlockMenuBlockDefBase)
        BuildSystemBlocks(target, kBlockMenuBlockDefBase, false, checked, mode, section, path);
    else if (firstId >= kCmdBlockFileMenuFirst && firstId <= kCmdBlockFileMenuLast)
        BuildSystemBlocks(target, kCmdAllMenuBlockFirst, false, checked, mode, section, path);
}

} // namespace

void FillBlockMenu(formula::FormulaParamInfo* request, plat::Menu* menu, std::uint32_t firstId, short kind,
                   const char* checked, int mode, const std::string& section, const std::string& file)
{
    FillBlockMenuImpl(request, {menu, false}, firstId, kind, checked, mode, section, file);
}

void FillBlockMenu(formula::FormulaParamInfo* request, COstMenu* menu, std::uint32_t firstId, short kind,
                   const char* checked, int mode, const std::string& section, const std::string& file)
{
    FillBlockMenuImpl(request, {menu, true}, firstId, kind, checked, mode, section, file);
}
