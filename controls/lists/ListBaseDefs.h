// The records and flags that the enhanced list's operations take: columns, items, searches and
// hit tests in the list control's own terms.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/ListView.h"
#include "platform/paint/Geometry.h"

// Column fields that a column record carries.
inline constexpr std::uint32_t LVCF_FMT = 0x1;
inline constexpr std::uint32_t LVCF_WIDTH = 0x2;
inline constexpr std::uint32_t LVCF_TEXT = 0x4;
inline constexpr std::uint32_t LVCF_SUBITEM = 0x8;
inline constexpr std::uint32_t LVCF_IMAGE = 0x10;
inline constexpr std::uint32_t LVCF_ORDER = 0x20;
inline constexpr int LVCFMT_JUSTIFYMASK = 0x3;

// Item searches.
inline constexpr std::uint32_t LVFI_PARAM = 0x1;
inline constexpr std::uint32_t LVFI_STRING = 0x2;
inline constexpr std::uint32_t LVFI_PARTIAL = 0x8;
inline constexpr std::uint32_t LVFI_WRAP = 0x20;

// A column: what mask names is meaningful. cchTextMax > 0 cuts a text read back to
// cchTextMax - 1 bytes, at a character boundary; 0 reads it whole.
struct LvColumn {
    std::uint32_t mask = 0;
    int fmt = 0;
    int cx = 0;
    std::string text;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    int iOrder = 0;
};

// An item or sub-item, as the control's record, with a text of textCallback asking the list's
// parent for it (LVN_GETDISPINFO) whenever it is shown, and the reader's buffer size
// (cchTextMax, as for columns).
struct LvItemEx : plat::LvItem {
    bool textCallback = false;
    int cchTextMax = 0;
};

struct LvFindInfo {
    std::uint32_t flags = 0;  // LVFI_*
    std::string text;
    std::uintptr_t lParam = 0;
};

struct LvHitTestInfo {
    plat::Point pt;
    std::uint32_t flags = 0;  // LVHT_*
    int iItem = -1;
    int iSubItem = 0;
};

// The text cut for a reader with a buffer of cchTextMax bytes (0: no limit).
std::string CutListText(const std::string& text, int cchTextMax);
