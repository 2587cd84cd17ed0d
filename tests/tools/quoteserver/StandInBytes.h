// Little-endian words and 8-byte code images as the stand-in's requests and answers carry them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace standinbytes {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
inline std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
inline std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
// The market word, then at most six characters of the code.
inline Bytes Code(std::uint16_t market, const std::string& code)
{
    Bytes image(8, 0);
    Put16(image, 0, market);
    std::copy(code.begin(), code.begin() + std::ptrdiff_t(std::min<std::size_t>(code.size(), 6)), image.begin() + 2);
    return image;
}

}  // namespace standinbytes
