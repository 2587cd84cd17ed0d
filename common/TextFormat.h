// printf-style formatting of the system's fixed message texts into a string.
#pragma once

#include <string>

// The text the format gives with the arguments; the format is always a constant of ours.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
