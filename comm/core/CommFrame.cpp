#include "comm/core/CommFrame.h"

#include "platform/system/Zlib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::uint16_t CommGetU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::int32_t CommGetI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

void CommPutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void CommPutI32(std::uint8_t* p, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(u >> (8 * i));
}

std::string CommMarkerFromNumber(std::int32_t number, const std::string& current)
{
    if (number < 1)
        return current;
    char text[16];
    std::snprintf(text, sizeof text, "%04i", int(number));
    return std::string(text, kCommMarkerSize);
}

CommBytes CommBuildFrame(const std::string& marker, std::span<const std::uint8_t> payload)
{
    CommBytes frame(kCommFrameHeadSize + payload.size(), 0);
    std::memcpy(frame.data(), marker.data(), std::min(marker.size(), kCommMarkerSize));
    CommPutI32(frame.data() + kCommMarkerSize, std::int32_t(payload.size()));
    if (!payload.empty())
        std::memcpy(frame.data() + kCommFrameHeadSize, payload.data(), payload.size());
    return frame;
}

std::optional<CommBytes> CommCompressPacket(std::span<const std::uint8_t> payload)
{
    if (payload.size() < kCommCompressMinimum)
        return std::nullopt;
    std::optional<CommBytes> packed = plat::zlibCompress(payload);
    // The packed bytes must fit a buffer of the payload's own size, as zlib's one call was given.
    if (!packed || packed->size() > payload.size())
        return std::nullopt;
    CommBytes packet(packed->size() + kCommCompressedOverhead, 0);
    CommPutU16(packet.data(), kCommTypeCompressed);
    CommPutI32(packet.data() + 4, std::int32_t(packed->size()));
    CommPutI32(packet.data() + 8, std::int32_t(payload.size()));
    std::memcpy(packet.data() + kCommCompressedHeadSize, packed->data(), packed->size());
    return packet;
}

CommInflateResult CommInflatePacket(std::span<const std::uint8_t> packet, CommBytes& out)
{
    if (packet.size() < kCommCompressedOverhead || CommGetU16(packet.data()) != kCommTypeCompressed)
        return CommInflateResult::NotCompressed;
    const std::int32_t packed = CommGetI32(packet.data() + 4);
    const std::int32_t plain = CommGetI32(packet.data() + 8);
    if (packed <= 0 || plain <= 0 || std::size_t(packed) > packet.size() - kCommCompressedHeadSize)
        return CommInflateResult::Dropped;
    if (plain >= kCommFrameLengthBound)
        return CommInflateResult::Dropped;
    std::optional<CommBytes> inflated =
        plat::zlibUncompress(packet.subspan(kCommCompressedHeadSize, std::size_t(packed)), std::size_t(plain));
    if (!inflated)
        return CommInflateResult::Dropped;
    out = std::move(*inflated);
    return CommInflateResult::Inflated;
}

CommBytes CommLinkTestPacket()
{
    CommBytes packet(kCommLinkTestSize, 0);
    CommPutU16(packet.data(), kCommTypeLinkTest);
    return packet;
}
