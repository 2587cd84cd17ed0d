// One grid cell: state bits, its texts and a data word.
#pragma once

#include <cstdint>
#include <string>

// Cell state bits.
inline constexpr std::uint32_t kCellSelected = 0x2;
inline constexpr std::uint32_t kCellReadOnly = 0x8;
inline constexpr std::uint32_t kCellFramed = 0x40;

class CGridCell {
public:
    CGridCell() = default;
    virtual ~CGridCell() = default;
    CGridCell(const CGridCell&) = default;
    CGridCell& operator=(const CGridCell&) = default;

    // State 0 and every text empty; the data word stays.
    void Reset()
    {
        state = 0;
        text.clear();
        displayText.clear();
        iconKey.clear();
        secondText.clear();
    }

    // Every field of another cell; a null source changes nothing.
    void CopyFrom(const CGridCell* other)
    {
        if (other)
            *this = *other;
    }

    std::uint32_t state = 0;
    std::string text;
    std::string displayText;  // as set by SetItemText, with the text
    std::uintptr_t data = 0;  // in the header row of a derived grid: the column record
    std::string iconKey;      // a 16x16 icon drawn in a fixed cell
    std::string secondText;   // drawn behind the first
};
