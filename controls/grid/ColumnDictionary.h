// The column dictionary: one entry per column id with its title, masks, formats, colour and
// width in characters, kept in named groups and stored in Setting/ColProperty.cfg.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/paint/Color.h"

inline constexpr const char* kColumnPropertyFile = "ColProperty.cfg";
inline constexpr int kDefaultColumnChars = 7;
inline constexpr std::int32_t kDefaultCellMask = 0x75;
inline constexpr std::int32_t kDefaultCellFormat = 0x26;
inline constexpr std::int32_t kDefaultHeaderFormat = 21;  // centred, vertically centred, word break
inline constexpr int kInternalColumnChars = 12;           // entries made on demand

// Group kinds (bits 8-15 of a group's flags) and options (bits 16-31).
inline constexpr int kGroupKindOrdinary = 1;
inline constexpr int kGroupKindInternal = 2;  // entries made on demand, hidden from the dialogs
inline constexpr int kGroupKindUser = 3;
inline constexpr int kGroupKindInfo = 4;
inline constexpr int kGroupOptionFile = 1;      // entries read their file line and are written back
inline constexpr int kGroupOptionKeepTitle = 2;  // file lines don't replace the title

// A width in characters as an entry holds it: 1 to 127, whatever a file or a drag says.
std::int8_t ClampColumnChars(long chars);

class COstTableColProperty {
public:
    // -1 for the cell mask or format stores the default; the rest is stored as given. The title
    // is the decimal id until the entry is added to a group.
    COstTableColProperty(std::uint16_t id, std::int32_t cellMask, std::int32_t cellFormat,
                         std::int32_t headerMask, std::int32_t headerFormat, std::int32_t colorId,
                         int width);
    // A user field of the settings dialog: no colour.
    COstTableColProperty(std::string title, std::int32_t cellMask, std::int32_t cellFormat,
                         std::int32_t headerMask, std::int32_t headerFormat, int width);

    std::string title;
    std::int32_t cellMask;
    std::int32_t cellFormat;
    std::int32_t headerMask;    // the column's style word; -1 until the first column object sets it
    std::int32_t headerFormat;  // -1 until the first column object sets it
    std::int32_t colorId = -1;
    std::int8_t width;          // in average character widths
    std::uint8_t savedWidth = 0;
    std::string section;        // where the entry is stored in the settings file
    std::vector<COstTableColProperty*> subColumns;  // linked under this one's caption; not owned
};

// A column group: column id to entry, with its insertion order. It owns its entries; one that is
// removed stays alive until the group is destroyed, since grid columns point into it.
class CMapWordToPtrEx {
public:
    std::uint32_t flags = std::uint32_t(kGroupOptionFile) << 16;
    // Every id in insertion order; a removed id stays, walkers skip ids without an entry.
    std::vector<std::uint16_t> order;

    // Reads the entry's file line (option 1) or its title resource, sets its section, appends the
    // id and maps it. The buffer receives the file value. Null entries are refused.
    COstTableColProperty* AddEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry,
                                   std::string& buffer, const std::string& section);
    // Appends and maps without reading the file or setting the section.
    COstTableColProperty* SetEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry);
    int TestOption(int bits) const { return bits & int(flags >> 16); }
    void SetOptions(int set, int clear);
    void SetKind(int kind) { flags = (flags & ~0xFF00u) | (std::uint32_t(kind & 0xFF) << 8); }
    int GetKind() const { return int((flags >> 8) & 0xFF); }
    void Reserve(std::size_t buckets) { m_map.reserve(buckets); }

    COstTableColProperty* Lookup(std::uint16_t id) const;
    bool Contains(std::uint16_t id) const { return m_map.count(id) != 0; }
    std::size_t GetCount() const { return m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }
    // Unmaps the id; its entry lives on until the group goes.
    void Remove(std::uint16_t id);
    // Hands every mapped entry to fn(id, entry) in insertion order.
    template <typename Fn>
    void ForEach(Fn&& fn) const
    {
        for (std::uint16_t id : order)
            if (COstTableColProperty* e = Lookup(id))
                fn(id, *e);
    }

private:
    std::unordered_map<std::uint16_t, std::unique_ptr<COstTableColProperty>> m_map;
    std::vector<std::unique_ptr<COstTableColProperty>> m_removed;
};

// The group registry, by name, and the group the basic quote ids 10001-10201 resolve in (set by
// the report grids when they load their columns). UI thread only.
extern std::map<std::string, std::unique_ptr<CMapWordToPtrEx>> g_ColumnGroups;
extern std::string g_BaseColumnGroup;

// Builds the groups and entries once (the grid control's constructor, the market
// initialisation); later calls return at once.
void BuildColumnDictionary();
bool IsColumnDictionaryBuilt();
// Writes every entry back to the settings file in one save and frees the dictionary (main-window
// close; tests).
void DestroyColumnDictionary();

std::unique_ptr<CMapWordToPtrEx> CreateColumnGroup();
// A null group or an empty name changes nothing; a name already present takes the new group (the
// old one lives on until the dictionary is destroyed).
CMapWordToPtrEx* RegisterColumnGroup(const std::string& name, std::unique_ptr<CMapWordToPtrEx> group);
CMapWordToPtrEx* FindColumnGroup(const std::string& name);
// Writes back (option 1) and deletes the group's entries, then the group.
void DestroyColumnGroup(const std::string& name);

// The group name of an id by its range, empty for ids outside every range.
std::string GetColumnGroupName(std::uint16_t id);
CMapWordToPtrEx* GetColumnGroup(std::uint16_t id);
// The entry of an id; an internal group makes one on demand.
COstTableColProperty* GetColumnProperty(std::uint16_t id);
bool HasColumnEntry(std::uint16_t id);
// The entry's title, or "无".
std::string GetColumnTitle(std::uint16_t id);
std::int32_t* GetColumnStylePtr(std::uint16_t id);
std::int32_t* GetColumnHeaderFormatPtr(std::uint16_t id);
// Addresses of the entry's words; without an entry a shared int holding the default (one for
// masks, one for formats), reset on each call.
std::int32_t* GetColumnCellMaskPtr(std::uint16_t id);
std::int32_t* GetColumnCellFormatPtr(std::uint16_t id);
// The named colour "背景" (the same for every id).
plat::Color* GetColumnBkColorPtr(std::uint16_t id);
// The named colour with that id, else "报表动态文本".
plat::Color* GetColorValuePtr(std::int32_t colorId);
// Default attribute and type bits of a style word that is not set yet.
std::int32_t GetColumnAttributeBits(std::uint16_t id);
std::int32_t GetColumnTypeBits(std::uint16_t id);

// The settings file's value of [section] id; false when the file or a non-empty value is missing.
bool ReadColumnProperty(std::uint16_t id, std::string& out, const std::string& section);
// Writes "title;cellMask;cellFormat;headerMask;headerFormat;colorId;width" under [section] id
// (section empty: the id's group name; file empty: the settings file); savedWidth = width.
void WriteColumnProperties(std::uint16_t id, COstTableColProperty* entry, const std::string& section = {},
                           const std::string& file = {});
// The same line with the width given in full, under the entry's own section (a column resized).
void SaveColumnWidthLine(std::uint16_t id, const COstTableColProperty& entry, int chars);
// Deletes the id's key from the settings file and unmaps its entry (kept alive for the columns
// still pointing into it).
void RemoveColumnEntry(std::uint16_t id);
// The parent takes the caption as its section and the children, in order, as sub-columns; the
// list ends at 0 or -1.
void LinkColumns(const std::string& caption, std::uint16_t parentId, std::initializer_list<int> children);

// Places an entry in the group its id resolves to (made and registered when missing; a basic id
// with no base group makes the section the base group) under the section; an id present takes
// the new values in the old entry's place in memory. For programs and tests that set up columns
// of their own.
COstTableColProperty* AddColumnEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry,
                                     const std::string& section);
