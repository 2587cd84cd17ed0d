// The control colours cached from the global settings object: the list background that list
// controls read when they are created, and the eight colour pairs of dialogs and controls that
// go to the formula library's windows.
#pragma once

#include "controls/ControlColors.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"

#include <array>
#include <cstdint>
#include <vector>

// One pair of the program's control colour table, with the brush of its first colour.
struct ControlColorPair {
    plat::Color first = 0xFFFFFF;
    plat::Color second = 0;
    std::int32_t flag = 0;
    plat::Brush brush;
};
// The settings' colour names of the eight pairs (background, then text), in table order.
inline constexpr std::array<std::array<const char*, 2>, kControlColorEntries> kControlColorNames{{
    {"对话框背景", "对话框前景"},
    {"对话框静态文本背景", "对话框静态文本前景"},
    {"编辑框背景", "编辑框前景"},
    {"列表框背景", "列表框前景"},
    {"滚动条背景", "滚动条前景"},
    {"按钮背景", "按钮前景"},
    {"列表树背景", "列表树前景"},
    {"列表控件背景", "列表控件前景"},
}};

// Takes the eight pairs from the settings object into the program's table, makes each pair's
// brush anew, and hands the table to the formula library (kind `code`) when it is bound.
void PushControlColors(int code);
// The pushes with kind 0, as the colour settings and the first frame ask.
void UpdateControlColors();
// The list background as last cached; white before the first refresh or without the entry.
plat::Color GetListControlBackground();
// The program's table as last pushed.
const std::array<ControlColorPair, kControlColorEntries>& GetControlColorPairs();
// The table as the formula library takes it: two header words (0), then per pair the first and
// second colour, the flag and 8 bytes where its brush was (0: the library makes its own).
std::vector<std::uint8_t> ControlColorRecord();
