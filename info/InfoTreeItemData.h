// The item record of the information and stock-selection trees, owned by the tree.
#pragma once

#include "host/RequestSerials.h"
#include "common/InfoIndexSubList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Kinds of the items (the tree file reader sets 4, 6, 7 and 255).
inline constexpr std::uint8_t kInfoItemIndexList = 1;      // owns an InfoIndexSubList
inline constexpr std::uint8_t kInfoItemBuffer = 2;         // owns a plain buffer
inline constexpr std::uint8_t kInfoItemInstrumentInfo = 3;  // an information source of the current instrument
inline constexpr std::uint8_t kInfoItemInformation = 4;
inline constexpr std::uint8_t kInfoItemUserList = 5;       // a file of info index records
inline constexpr std::uint8_t kInfoItemWebAddress = 6;
inline constexpr std::uint8_t kInfoItemStockSelection = 7;
inline constexpr std::uint8_t kInfoItemNoKind = 255;

struct InfoTreeItemData {
    std::uint8_t m_cKind = 0;
    std::string m_strTarget;   // the value: a page, command, address or request text
    std::string m_strPath;     // the section the item came from, or a user list's file
    std::int32_t m_nValue = 0;
    std::string m_strExtra;
    std::string m_strCaption;  // the key, shown as the item's text
    std::int32_t m_nValue2 = 0;  // passed to the screening request (kind 7)
    // The serial of the item's last screening request: its answer carries it, and other requests
    // may draw newer serials before it comes.
    host::RequestSerials m_screeningSerial;
    std::string m_strRemembered;  // the value as the tree file held it when the tree was filled
    // What the item owns by its kind (1, and 3 when set: the list; 2: the buffer).
    std::unique_ptr<InfoIndexSubList> m_pOwnedList;
    std::vector<std::uint8_t> m_ownedBuffer;
};
