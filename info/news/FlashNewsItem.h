// One flash-news item, as the push handlers and the web-service client make it.
#pragma once

#include <cstdint>
#include <string>

struct FlashNewsItem {
    std::int32_t action = 0;  // 1 new, 2 update, other values a withdrawal
    std::int32_t spare = 0;
    std::int32_t newsType = 0;  // "NewsType" of a pushed news message
    std::string link;  // "NULL" in pushed items
    std::string title;  // may hold "<br/>" line breaks
    std::string newsId;
    std::int32_t level = 1;  // importance 1 to 3
    std::int32_t time = 0;  // seconds since 1970
    std::int32_t kind = 0;  // 0 short news, 1 economic data, 2 long news
    std::string timeText;  // time of day shown beside the item
};

// Item kinds.
inline constexpr std::int32_t kNewsKindShort = 0;
inline constexpr std::int32_t kNewsKindEconomic = 1;
inline constexpr std::int32_t kNewsKindLong = 2;
// The action of a withdrawal that needs no title.
inline constexpr std::int32_t kNewsActionWithdraw = 3;
