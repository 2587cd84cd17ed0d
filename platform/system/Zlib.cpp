#include "platform/system/Zlib.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

namespace plat {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// A size taken from a header is not trusted with memory before the data prove it.
constexpr std::size_t kMaxReserve = 16 * 1024 * 1024;

// Inflates a whole zlib stream into `out`, refusing more than `cap` bytes of output.
// False on a damaged, truncated or too long stream.
bool inflateCapped(std::span<const std::uint8_t> data, std::size_t cap, std::vector<std::uint8_t>& out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    out.clear();
    out.reserve(std::min(cap, kMaxReserve));
    std::uint8_t buffer[kChunk];
    std::size_t inPos = 0;
    int rc = Z_OK;
    bool ok = false;
    for (;;) {
        if (zs.avail_in == 0 && inPos < data.size()) {
            std::size_t n = std::min<std::size_t>(std::numeric_limits<uInt>::max(), data.size() - inPos);
            zs.next_in = const_cast<Bytef*>(data.data() + inPos);
            zs.avail_in = static_cast<uInt>(n);
            inPos += n;
        }
        zs.next_out = buffer;
        zs.avail_out = kChunk;
        const uInt inBefore = zs.avail_in;
        rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = kChunk - zs.avail_out;
        if (produced > cap - out.size())
            break;  // more than allowed
        out.insert(out.end(), buffer, buffer + produced);
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;  // damaged stream
        if (produced == 0 && inBefore == zs.avail_in && inPos >= data.size())
            break;  // truncated: no input left and no progress
    }
    inflateEnd(&zs);
    return ok;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> zlibCompress(std::span<const std::uint8_t> data, int level)
{
    if (level < -1 || level > 9)
        level = Z_DEFAULT_COMPRESSION;
    if (data.size() > std::numeric_limits<uLong>::max() / 2)
        return std::nullopt;
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

std::optional<std::vector<std::uint8_t>> zlibUncompress(std::span<const std::uint8_t> data,
                                                        std::size_t expectedSize)
{
    std::vector<std::uint8_t> out;
    if (!inflateCapped(data, expectedSize, out) || out.size() != expectedSize)
        return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> zlibUncompressCapped(std::span<const std::uint8_t> data,
                                                              std::size_t maxSize)
{
    std::vector<std::uint8_t> out;
    if (!inflateCapped(data, maxSize, out))
        return std::nullopt;
    return out;
}

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t seed)
{
    return crc32(data.data(), data.size(), seed);
}

std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t seed)
{
    // zlib takes 32-bit lengths: feed larger inputs in pieces.
    constexpr std::size_t kPiece = 1u << 30;
    uLong crc = seed;
    const auto* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        const std::size_t n = std::min(size, kPiece);
        crc = ::crc32(crc, p, static_cast<uInt>(n));
        p += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace plat
