// The last cell of each column for each instrument a quote grid has shown, so that a row laid
// out again shows its values at once and the next value compares with the last one known.
#pragma once

#include "controls/grid/GridCell.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct StockUserInfo;

class COstGridSaveData {
public:
    // Column id to saved cell.
    using StockCells = std::map<std::uintptr_t, std::unique_ptr<CGridCell>>;

    virtual ~COstGridSaveData() = default;

    // The instrument's cells, made empty when missing; null for a null record.
    StockCells* GetStockCells(const StockUserInfo* stock);
    // A copy of the cell under the column id, its state cleared; reuses the saved cell.
    void SaveCell(StockCells* cells, std::uint16_t columnId, const CGridCell* cell);
    CGridCell* FindSavedCell(StockCells* cells, std::uint16_t columnId) const;

    // "<market as a signed 16-bit number>,<code text>", so a code of two markets has two keys.
    static std::string StockKey(const StockUserInfo* stock);

private:
    std::map<std::string, StockCells> m_stocks;
};
