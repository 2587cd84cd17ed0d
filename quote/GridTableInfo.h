// The table definition a grid's rebuild fills and hands to its table set-up.
#pragma once

#include <cstdint>
#include <string>

// What the set-up (re)builds.
inline constexpr std::uint32_t kTableColumns = 0x10000;     // columns and header
inline constexpr std::uint32_t kTableQuoteRows = 0x20000;   // quote-list rows from the row list
inline constexpr std::uint32_t kTableTickRows = 0x80000;
inline constexpr std::uint32_t kTableDetailRows = 0x100000;
inline constexpr std::uint32_t kTableReportRows = 0x200000;
inline constexpr std::uint32_t kTableOtherRows = 0x400000;
inline constexpr std::uint32_t kTableAllRowsAtOnce = 0x800000;  // with kTableQuoteRows
inline constexpr std::uint32_t kTableRowsWithoutStocks =
    kTableTickRows | kTableDetailRows | kTableReportRows | kTableOtherRows;

struct GridTableInfo {
    std::uint32_t flags = kTableColumns;
    int rows = 1;
    int columns = 1;  // set by the set-up to the number of loaded columns
    int fixedRows = 1;
    int countWord = 3;
    int reserved = 0;
    std::string name;  // the column layout handed to LoadColumns
};
