// The saved cells of a quote grid: one entry per instrument and column, kept across layouts.
#include "controls/grid/OstGridSaveData.h"

#include "common/instruments/StockUserInfo.h"

#include <gtest/gtest.h>

namespace ost_grid_save_data_local {

// An instrument record of the market and code (records can't be copied).
struct Stock : StockUserInfo {
    Stock(std::uint16_t market, const char* code) { key = CodeInfo(market, code); }
};

TEST(OstGridSaveData, KeysNameTheMarketAsASignedNumber)
{
    const Stock a(0x1101, "600000"), fx(0x8100, "600000");
    EXPECT_EQ(COstGridSaveData::StockKey(&a), "4353,600000");
    EXPECT_EQ(COstGridSaveData::StockKey(&fx), "-32512,600000");
    COstGridSaveData store;
    EXPECT_NE(store.GetStockCells(&a), store.GetStockCells(&fx)) << "one code in two markets";
    EXPECT_EQ(store.GetStockCells(&a), store.GetStockCells(&a));
    EXPECT_EQ(store.GetStockCells(nullptr), nullptr);
}

TEST(OstGridSaveData, ASavedCellIsACopyWithoutStateAndIsReused)
{
    const Stock a(0x1101, "600000");
    COstGridSaveData store;
    COstGridSaveData::StockCells* cells = store.GetStockCells(&a);
    CGridCell cell;
    cell.state = 0x22;
    cell.text = "+10.50";
    cell.displayText = "10.50";
    cell.data = 7;
    cell.iconKey = "btc";
    store.SaveCell(cells, 10049, &cell);
    CGridCell* saved = store.FindSavedCell(cells, 10049);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->state, 0u);
    EXPECT_EQ(saved->text, "+10.50");
    EXPECT_EQ(saved->displayText, "10.50");
    EXPECT_EQ(saved->data, 7u);
    EXPECT_EQ(saved->iconKey, "btc");
    cell.text = "-10.40";
    store.SaveCell(cells, 10049, &cell);
    EXPECT_EQ(store.FindSavedCell(cells, 10049), saved) << "the second save reuses the cell";
    EXPECT_EQ(saved->text, "-10.40");
    EXPECT_EQ(store.FindSavedCell(cells, 10050), nullptr);
    store.SaveCell(nullptr, 10049, &cell);
    store.SaveCell(cells, 10051, nullptr);
    EXPECT_EQ(store.FindSavedCell(cells, 10051), nullptr);
    EXPECT_EQ(store.FindSavedCell(nullptr, 10049), nullptr);

    // Restoring copies it back; a reset keeps the data word.
    CGridCell shown;
    shown.CopyFrom(saved);
    EXPECT_EQ(shown.text, "-10.40");
    shown.CopyFrom(nullptr);
    EXPECT_EQ(shown.text, "-10.40");
    shown.Reset();
    EXPECT_EQ(shown.text, "");
    EXPECT_EQ(shown.data, 7u);
}

} // namespace ost_grid_save_data_local
