// The item record of the information and stock-selection trees, owned by the tree.
#pragma once

#include <cstdint>
#include <string>

// Kinds the tree file reader sets.
inline constexpr std::uint8_t kInfoItemInformation = 4;
inline constexpr std::uint8_t kInfoItemWebAddress = 6;
inline constexpr std::uint8_t kInfoItemStockSelection = 7;
inline constexpr std::uint8_t kInfoItemNoKind = 255;

struct InfoTreeItemData {
    std::uint8_t m_cKind = 0;
    std::string m_strTarget;   // a page, command or address
    std::string m_strPath;     // the section the item came from
    std::int32_t m_nValue = 0;
    std::string m_strExtra;
    std::string m_strCaption;  // the key
    std::int32_t m_nValue2 = 0;
};
