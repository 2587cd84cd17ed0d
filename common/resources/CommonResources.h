// The resources of the shared utilities: the string table (program title, profile section and
// key names, quote-field names), the pan cursor and the shared image strip.
#pragma once

#include "platform/controls/Resources.h"

#include <cstdint>
#include <span>

// The program's icon: the application's, every dialog's and the icon group the icon tools write.
constexpr std::uint32_t kIdiProgramIcon = 10111;

// String ids the profile and folder helpers name their sections and keys by.
constexpr std::uint32_t kStrProgramTitle = 128;        // also the external programs' section
constexpr std::uint32_t kStrDataPathSection = 30659;   // "数据读取路径"
constexpr std::uint32_t kStrAfterHoursDataKey = 30661; // "盘后数据"
constexpr std::uint32_t kStrInfoDataPathKey = 30665;   // "当前缺省资讯数据路径"

// The quote-field names are the strings of the field ids.
constexpr std::uint32_t kFirstQuoteFieldId = 10048;
constexpr std::uint32_t kLastQuoteFieldId = 10124;

// Registers the strings, the cursor and the bitmap of this folder: once at program start, and
// at the start of each test that needs them (a call while they are registered does nothing).
// Registration faults go to the run log from then on.
void RegisterCommonResources();
// The string table it registers.
std::span<const plat::StringResource> CommonStringTable();
