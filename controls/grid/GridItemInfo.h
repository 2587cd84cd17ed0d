// The description of one grid cell through which cells are set, read and painted; the column
// record of the quote table begins with one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/paint/Color.h"

// Mask bits: which fields of the description carry meaning.
inline constexpr std::int32_t kGridMaskText = 0x1;
inline constexpr std::int32_t kGridMaskParam = 0x4;
inline constexpr std::int32_t kGridMaskState = 0x8;
inline constexpr std::int32_t kGridMaskBkColor = 0x10;
inline constexpr std::int32_t kGridMaskTextColor = 0x20;
inline constexpr std::int32_t kGridMaskFormat = 0x40;

// Defaults behind a null mask or format reference.
inline constexpr std::int32_t kGridDefaultMask = 0x75;
inline constexpr std::int32_t kGridDefaultFormat = 0x26;  // right, vertically centred, single line
// The automatic colour: the painter picks the colour.
inline constexpr plat::Color kGridAutoColor = 0xFF000000;

struct GridItemInfo {
    GridItemInfo() = default;
    virtual ~GridItemInfo() = default;
    GridItemInfo(const GridItemInfo&) = default;
    GridItemInfo& operator=(const GridItemInfo&) = default;

    int row = 0;
    int col = 0;
    std::int32_t* mask = nullptr;     // null: the default mask
    std::uint32_t state = 0;
    std::int32_t* format = nullptr;   // null: the default format
    std::string text;
    std::uint32_t reserved = 0;       // not used by the grid
    plat::Color* bkColor = nullptr;   // null: the automatic colour
    plat::Color* textColor = nullptr;
    std::uintptr_t param = 0;         // the cell's data word

    std::int32_t GetMask() const { return mask ? *mask : kGridDefaultMask; }
    std::int32_t GetFormat() const { return format ? *format : kGridDefaultFormat; }
    plat::Color GetBkColor() const { return bkColor ? *bkColor : kGridAutoColor; }
    plat::Color GetTextColor() const { return textColor ? *textColor : kGridAutoColor; }
};

// Shared ints behind the default references, for callers that need an address.
std::int32_t* GridDefaultMaskRef();
std::int32_t* GridDefaultFormatRef();
plat::Color* GridDefaultColorRef();
