// The page record a child frame is opened with: the page's name, kind code and id, and the
// page's attributes as the page attributes file holds them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr std::int32_t kNoPageId = -1;
// Kind codes that page opening treats apart.
inline constexpr const char* kPageKindFloatingBoard = "XFKP";
inline constexpr const char* kPageKindComposite = "ZH";

struct PageRecord {
    std::string strPageName;
    std::string strKindCode;
    std::int32_t nPageId = kNoPageId;
    std::vector<std::pair<std::string, std::string>> attributes;
};
