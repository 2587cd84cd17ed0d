// The column record of a grid column: a cell description bound to the dictionary entry of its id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/grid/GridItemInfo.h"

class COstTableColProperty;

class qzTableColume : public GridItemInfo {
public:
    explicit qzTableColume(std::uint16_t id);
    ~qzTableColume() override;
    qzTableColume(const qzTableColume&) = delete;
    qzTableColume& operator=(const qzTableColume&) = delete;

    std::uint16_t GetColumnId() const { return columnId; }
    // The dictionary entry, looked up again while it is still missing.
    COstTableColProperty* GetProperty();
    std::int32_t* GetCellMaskPtr();
    std::int32_t* GetCellFormatPtr();
    // forCells: the dictionary's cell format of the id; else the record's own header format.
    void SetFormat(std::int32_t value, bool forCells);
    // The entry's width in characters, 7 without an entry.
    int GetCharCount();
    // Sets the entry's width and writes its line to the settings file; nothing without an entry.
    void SaveWidth(int chars);
    // The style word (the flags the grid tests).
    std::int32_t GetStyle() const { return GetMask(); }
    // Gives this record a style word of its own: the dictionary entry's stays the other grids'.
    void SetOwnStyle(std::int32_t style);

    std::uint8_t ownFlags = 0;
    std::uint16_t columnId = 0;
    COstTableColProperty* entry = nullptr;
    int measuredWidth = 0;
    float maxValue = 0.0f;
    float minValue = 0.0f;

private:
    std::unique_ptr<std::int32_t> m_ownMask;
    std::unique_ptr<std::int32_t> m_ownFormat;
};

// The column's own title when set, else the dictionary title of its id.
std::string GetColumnDisplayTitle(const qzTableColume* column);
