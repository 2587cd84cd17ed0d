// zlib in one call: compress, uncompress with the size checks that untrusted input needs, CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat {

// zlib-format compression (what zlib's compress() writes). level: 0-9, or -1 for the default.
std::optional<std::vector<std::uint8_t>> zlibCompress(std::span<const std::uint8_t> data, int level = -1);

// Uncompresses a zlib stream whose original size is known: anything but exactly expectedSize
// bytes (or a damaged stream) is a failure.
std::optional<std::vector<std::uint8_t>> zlibUncompress(std::span<const std::uint8_t> data,
                                                        std::size_t expectedSize);

// Uncompresses a zlib stream of unknown size, refusing more than maxSize bytes of output.
std::optional<std::vector<std::uint8_t>> zlibUncompressCapped(std::span<const std::uint8_t> data,
                                                              std::size_t maxSize);

// zlib's CRC-32 of the bytes, continued from seed (0 starts a new checksum).
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t seed = 0);
std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t seed = 0);

}  // namespace plat
