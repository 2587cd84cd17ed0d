// The page record a child frame is opened with: the page's name, kind code and id.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int32_t kNoPageId = -1;
// Kind codes that page opening treats apart.
inline constexpr const char* kPageKindFloatingBoard = "XFKP";
inline constexpr const char* kPageKindComposite = "ZH";

struct PageRecord {
    std::string strPageName;
    std::string strKindCode;
    std::int32_t nPageId = kNoPageId;
};
