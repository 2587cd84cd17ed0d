// Colours as 32-bit values laid out 0x00BBGGRR, the way the Parts store and pass them.
#pragma once

#include <cstdint>

namespace plat {

using Color = std::uint32_t;

// Marks "no colour" where a routine takes an optional colour.
inline constexpr Color kNoColor = 0xFFFFFFFF;

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}
constexpr std::uint8_t redOf(Color c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t greenOf(Color c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(Color c) { return std::uint8_t((c >> 16) & 0xFF); }

// Pixel value of the back buffers (0xAARRGGBB) from a colour and back.
constexpr std::uint32_t toPixel(Color c)
{
    return 0xFF000000u | (Color(redOf(c)) << 16) | (Color(greenOf(c)) << 8) | blueOf(c);
}
constexpr Color fromPixel(std::uint32_t p)
{
    return rgb(std::uint8_t((p >> 16) & 0xFF), std::uint8_t((p >> 8) & 0xFF), std::uint8_t(p & 0xFF));
}

} // namespace plat
