// The main menu's pop-ups of the command range 29794-30294, declared with their ids and texts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls/MenuTemplate.h"

// The pop-ups in menu-bar order: 画面, 分析, 工具, 系统 and 窗口 items of the range.
std::vector<plat::MenuTemplateItem> MainMenuCommandPopups();

// The 系统 title, which the application merges its own file items into. Every bar title has
// an Alt letter.
inline constexpr const char* kSystemMenuTitle = "系统(&S)";

// Registers the menu under its id (once per process).
inline constexpr std::uint32_t IDR_MAIN_COMMAND_MENU = 10360;
void RegisterMainMenuResources();
