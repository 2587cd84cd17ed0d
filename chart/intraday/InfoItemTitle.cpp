#include "chart/intraday/InfoItemTitle.h"

#include <cstring>
#include <string_view>

#include "platform/base/Text.h"

namespace {

constexpr std::size_t kInfoTitleOffset = 11;

} // namespace

std::string InfoItemTitle(const InfoIndexSubList::Item& item)
{
    if (item.bytes.size() <= kInfoTitleOffset)
        return {};
    const char* start = reinterpret_cast<const char*>(item.bytes.data()) + kInfoTitleOffset;
    const std::size_t room = item.bytes.size() - kInfoTitleOffset;
    return std::string(plat::trimWhite(plat::fromGbk(std::string_view(start, strnlen(start, room)))));
}
