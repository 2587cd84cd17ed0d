// RightTabFile.cfg: the tab list of the right-hand panel, one line a page kind and market kind,
// written by the tab settings dialog and read by the pages' right-hand tab strip.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kRightTabSection = "个股";

// The key of a page kind's tab list: the page flag (1 intraday, else 0), a hyphen and the market
// kind's low 16 bits in lower-case hexadecimal ("0-1000").
std::string RightTabFileKey(int pageFlag, std::int32_t marketKind);
// The settings folder's "RightTabFile.cfg".
std::string GetRightTabFilePath();
