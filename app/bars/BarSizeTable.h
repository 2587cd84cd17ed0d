// The panel sizes a docked right-hand bar keeps per market category, in the profile section
// "右小图宽度": one key per category (its decimal number), the {width, height} record as 16
// letters. Every bar that remembers such sizes reads and writes them through this table.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>
#include <map>
#include <string>

inline constexpr const char* kRightSizeSection = "右小图宽度";

class CBarSizeTable {
public:
    static constexpr std::uint16_t kCategoryMask = 0xF000;

    // The application's profile, else the settings folder's "Brannocq.ini".
    static std::string File();

    // Reads every key of the section; key 0, a record that isn't whole and a size below 1 are
    // skipped.
    void Load();
    // Writes every stored record under its category.
    void Save() const;

    // The size stored for the market's category; false when none is.
    bool Find(std::uint16_t market, plat::Size* out) const;
    // Stores a copy for the market's category, replacing a stored one.
    void Store(std::uint16_t market, const plat::Size& size);
    void Clear() { m_sizes.clear(); }
    const std::map<std::uint16_t, plat::Size>& Sizes() const { return m_sizes; }

private:
    std::map<std::uint16_t, plat::Size> m_sizes;
};
