// The items of the content-insertion menu: one per command id, each naming the page class a
// unit creates for it and the code record the new page starts from.
#pragma once

#include "formula/data/FormulaParamInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::uint16_t kContentItemType = 0x0F80;

struct ContentItem {
    std::uint16_t type = kContentItemType;
    std::uint32_t id = 0;           // command id of the item
    std::string name;               // menu text
    std::string program;            // external-program items only
    formula::FormulaParamInfo request;  // the record the new pane starts from
    std::string viewClass;          // registered class of the view to create; empty: none
    std::vector<int> values;
    std::string extra;
};

// The content item of a command id, null when none.
ContentItem* FindContentItem(std::uint32_t id);
// Files the item under its id (a later item of the same id replaces it).
void AddContentItem(std::unique_ptr<ContentItem> item);
// Deletes every content item.
void ClearContentItems();

namespace plat {
class Menu;
}

// The content-insertion menu "插入内容", the pane menu of split pages that holds it, and the
// content item of each command; built once per process.
inline constexpr const char* kContentInsertMenuText = "插入内容";
// Builds the menus and the items; nothing when they exist.
void BuildContentMenu();
// The insertion menu and the pane menu (26042 with the insertion menu), null before the build.
const plat::Menu* GetContentMenu();
const plat::Menu* GetContentPaneMenu();
// A copy of the insertion menu (built first when needed); the copy handed out before is dropped.
plat::Menu* CopyContentMenu();
// The content pop-up the split pages offer (the design-mode window menu shows it); null while
// there is none.
void SetSplitContentMenu(const plat::Menu* menu);
const plat::Menu* GetSplitContentMenu();
// Drops the menus and every content item.
void DestroyContentMenus();
// What the main frame runs once while it closes: the insertion menus and their items go.
void ReleaseInsertContentMenus();
// ExternExeProgram.ini in the external-program folder.
std::string GetExternExeIniPath();
