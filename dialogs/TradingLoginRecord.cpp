#include "dialogs/TradingLoginRecord.h"

#include "platform/base/Text.h"

#include <cstring>

namespace {

constexpr std::size_t kKindOffset = 4;
constexpr std::size_t kAddressOffset = 8;
constexpr std::size_t kAccountOffset = kAddressOffset + TradingLoginRecord::kAddressSize;
static_assert(kAccountOffset + TradingLoginRecord::kAccountSize == TradingLoginRecord::kSize,
              "the trading login record is 268 bytes");

std::int32_t ReadTradingInt(const unsigned char* p)
{
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}

std::string ReadTradingText(const unsigned char* p, std::size_t width)
{
    const void* end = std::memchr(p, 0, width);
    const std::size_t n = end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - p) : width;
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(p), n));
}

} // namespace

bool TradingLoginRecord::FromBytes(const void* data, std::size_t size)
{
    if (!data || size != kSize) return false;
    const auto* p = static_cast<const unsigned char*>(data);
    nReserved = ReadTradingInt(p);
    nLoginKind = ReadTradingInt(p + kKindOffset);
    strAddress = ReadTradingText(p + kAddressOffset, kAddressSize);
    strAccount = ReadTradingText(p + kAccountOffset, kAccountSize);
    return true;
}

TradingLoginRecord& GetTradingLoginRecord()
{
    static TradingLoginRecord record;
    return record;
}
