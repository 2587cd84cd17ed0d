#include "controls/grid/OstGridSaveData.h"

#include "common/instruments/StockUserInfo.h"

std::string COstGridSaveData::StockKey(const StockUserInfo* stock)
{
    return std::to_string(static_cast<std::int16_t>(stock->key.market)) + "," + stock->key.codeText();
}

COstGridSaveData::StockCells* COstGridSaveData::GetStockCells(const StockUserInfo* stock)
{
    if (!stock)
        return nullptr;
    return &m_stocks[StockKey(stock)];
}

void COstGridSaveData::SaveCell(StockCells* cells, std::uint16_t columnId, const CGridCell* cell)
{
    if (!cells || !cell)
        return;
    std::unique_ptr<CGridCell>& saved = (*cells)[columnId];
    if (!saved)
        saved = std::make_unique<CGridCell>();
    saved->CopyFrom(cell);
    saved->state = 0;
}

CGridCell* COstGridSaveData::FindSavedCell(StockCells* cells, std::uint16_t columnId) const
{
    if (!cells)
        return nullptr;
    const auto it = cells->find(columnId);
    return it == cells->end() ? nullptr : it->second.get();
}
