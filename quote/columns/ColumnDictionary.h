// The column dictionary: one entry per column id with its title, masks, formats, colour and
// width in characters, kept in named groups and stored in Setting/ColProperty.cfg.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Color.h"

inline constexpr const char* kColumnPropertyFile = "ColProperty.cfg";
inline constexpr int kDefaultColumnChars = 7;
inline constexpr std::int32_t kDefaultCellMask = 0x75;
inline constexpr std::int32_t kDefaultCellFormat = 0x26;
inline constexpr std::int32_t kDefaultHeaderFormat = 21;  // centred, vertically centred, word break

class COstTableColProperty {
public:
    // -1 for the cell mask or format stores the default; the rest is stored as given.
    COstTableColProperty(std::uint16_t id, std::int32_t cellMask, std::int32_t cellFormat,
                         std::int32_t headerMask, std::int32_t headerFormat, std::int32_t colorId,
                         int width);

    std::string title;
    std::int32_t cellMask;
    std::int32_t cellFormat;
    std::int32_t headerMask;    // the column's style word; -1 until the first column object sets it
    std::int32_t headerFormat;  // -1 until the first column object sets it
    std::int32_t colorId;
    std::int8_t width;          // in average character widths
    std::uint8_t savedWidth = 0;
    std::string section;        // where the entry is stored in the settings file
    std::vector<COstTableColProperty*> subColumns;  // not owned
};

// Builds the dictionary once; later calls return at once.
void BuildColumnDictionary();
bool IsColumnDictionaryBuilt();
// Frees every entry (main-window close; tests).
void DestroyColumnDictionary();
// Adds an entry under a section (its group's name); an id already present is replaced.
COstTableColProperty* AddColumnEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry,
                                     const std::string& section);

// The group name of an id by its range, empty for ids outside every range.
std::string GetColumnGroupName(std::uint16_t id);
COstTableColProperty* GetColumnProperty(std::uint16_t id);
bool HasColumnEntry(std::uint16_t id);
// The entry's title, or "无".
std::string GetColumnTitle(std::uint16_t id);
// Addresses of the entry's words; without an entry a shared int holding the default.
std::int32_t* GetColumnCellMaskPtr(std::uint16_t id);
std::int32_t* GetColumnCellFormatPtr(std::uint16_t id);
// The named colour "背景" (the same for every id).
plat::Color* GetColumnBkColorPtr(std::uint16_t id);
// The named colour with that id, else "报表动态文本".
plat::Color* GetColorValuePtr(std::int32_t colorId);
// Default attribute and type bits of a style word that is not set yet.
std::int32_t GetColumnAttributeBits(std::uint16_t id);
std::int32_t GetColumnTypeBits(std::uint16_t id);

// Writes the entry's line "title;cellMask;cellFormat;headerMask;headerFormat;colorId;width"
// under [section] id of Setting/ColProperty.cfg; false when nothing was written.
bool WriteColumnLine(std::uint16_t id, const COstTableColProperty& entry, const std::string& section,
                     int width);
