// The page record a child frame is opened with: the page's attributes and the kind code of the
// request that opened it.
#pragma once

#include "view/core/PageInfo.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t kNoPageId = -1;
// Kind codes that page opening treats apart.
inline constexpr const char* kPageKindFloatingBoard = "XFKP";
inline constexpr const char* kPageKindComposite = "ZH";

struct PageRecord : PageInfo {
    std::string strKindCode;
    std::int32_t nPageId = kNoPageId;
};
