#include "chart/intraday/InfoItemTitle.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/base/Text.h"

namespace {

constexpr std::size_t kInfoTitleOffset = 11;
constexpr std::size_t kInfoRecordSize = 256;

} // namespace

std::string InfoItemTitle(const InfoIndexSubList::Item& item)
{
    // The title is read inside the 256-byte record (and inside what the item holds).
    const std::size_t size = std::min(item.bytes.size(), kInfoRecordSize);
    if (size <= kInfoTitleOffset)
        return {};
    const char* start = reinterpret_cast<const char*>(item.bytes.data()) + kInfoTitleOffset;
    const std::size_t room = size - kInfoTitleOffset;
    return std::string(plat::trimWhite(plat::fromGbk(std::string_view(start, strnlen(start, room)))));
}
