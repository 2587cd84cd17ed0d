// printf-style formatting of the system's fixed message texts into a string.
#pragma once

#include <string>

// The text the format gives with the arguments; the format is always a constant of ours.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number field's refusal, the same in every settings box: the box's first line, and one line
// per refused field naming what was typed, the range taken and what the field holds now.
inline constexpr const char* kOutOfRangeHeading = "输入的数值超出范围:";
std::string OutOfRangeLine(const std::string& typed, const std::string& low, const std::string& high,
                           const std::string& now);
