#include "chart/objects/LayoutRecordBytes.h"

#include <cstring>

#include "platform/base/Text.h"

std::int32_t LayoutRecordGetI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

void LayoutRecordPutI32(std::uint8_t* p, std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::string LayoutRecordFieldText(const std::uint8_t* p, int size)
{
    const void* nul = std::memchr(p, 0, std::size_t(size));
    const std::size_t n = nul ? std::size_t(static_cast<const std::uint8_t*>(nul) - p) : std::size_t(size);
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(p), n));
}
