// The pen block of a drawn line as the settings pages exchange it: style, width (x, y), colour.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

struct DrawLinePen {
    std::uint32_t style = 0;
    std::int32_t width = 1;
    std::int32_t widthY = 0;
    std::uint32_t color = 0;

    static constexpr int kSize = 16;

    // Copies at most kSize bytes of `data` over the block.
    void CopyFrom(const void* data, int size)
    {
        if (!data || size <= 0) return;
        std::uint8_t raw[kSize] = {};
        std::memcpy(raw, &style, 4);
        std::memcpy(raw + 4, &width, 4);
        std::memcpy(raw + 8, &widthY, 4);
        std::memcpy(raw + 12, &color, 4);
        std::memcpy(raw, data, size < kSize ? std::size_t(size) : std::size_t(kSize));
        std::memcpy(&style, raw, 4);
        std::memcpy(&width, raw + 4, 4);
        std::memcpy(&widthY, raw + 8, 4);
        std::memcpy(&color, raw + 12, 4);
    }
    // Writes at most kSize bytes of the block to `data`.
    void CopyTo(void* data, int size) const
    {
        if (!data || size <= 0) return;
        std::uint8_t raw[kSize];
        std::memcpy(raw, &style, 4);
        std::memcpy(raw + 4, &width, 4);
        std::memcpy(raw + 8, &widthY, 4);
        std::memcpy(raw + 12, &color, 4);
        std::memcpy(data, raw, size < kSize ? std::size_t(size) : std::size_t(kSize));
    }
};
static_assert(sizeof(std::uint32_t) * 2 + sizeof(std::int32_t) * 2 == DrawLinePen::kSize);

// The font a drawn text or the common page carries.
struct DrawLineFont {
    std::string name;
    int size = 9;
    int type = 0;
};
