// The quote grid's cell setters, push flashes and fills.
#include "tests/quote/GridTableTestSupport.h"

#include "common/ValueFormat.h"
#include "common/settings/PushHighlight.h"

namespace kt_grid_table_cells_local {

using gridtabletest::GridTableFixture;

class KtGridTableCellsTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kName, quotecol::kPrice, quotecol::kChange, 11172};
        ShowShares(3);
        grid.Setup();
    }
    plat::Color Named(const char* name) { return gridtest::Colour(name).crColor; }
};

TEST_F(KtGridTableCellsTest, SettersFormatWithMarkersAndZeroForms)
{
    const struct {
        std::int32_t value, reference, divisor;
        std::int16_t decimals;
        std::uint16_t flags;
        const char* text;
    } cases[] = {
        {0, 1000, 100, 2, kCellByIndex, " －"},
        {0, 1000, 100, 2, kCellByIndex | kCellZeroDecimal, " 0.00"},
        {1025, 1000, 100, 2, kCellByIndex, "+10.25"},
        {975, 1000, 100, 2, kCellByIndex, "-9.75"},
        {1000, 1000, 100, 2, kCellByIndex, " 10.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.SetCellText(1, 1, c.value, c.reference, c.divisor, c.decimals, c.flags, nullptr), 1) << c.text;
        EXPECT_EQ(grid.GetItemText(1, 1), c.text);
    }
    // By id, and the failures.
    EXPECT_EQ(grid.SetCellText(2, quotecol::kChange, 25, 0, 100, 2, kCellById, nullptr), 1);
    EXPECT_EQ(grid.GetItemText(2, 2), "+0.25");
    EXPECT_EQ(grid.SetCellText(2, quotecol::kChangePercent, 25, 0, 100, 2, kCellById, nullptr), 0);
    EXPECT_EQ(grid.SetCellText(2, 9, 25, 0, 100, 2, 0, nullptr), 0);
    EXPECT_EQ(grid.SetCellText(99, 1, 25, 0, 100, 2, 0, nullptr), -1);
    const float number = 12.5f;
    EXPECT_EQ(grid.SetCellNumber(3, 1, &number, 10, 1, 2, 0, nullptr), 1);
    EXPECT_EQ(grid.GetItemText(3, 1), "+12.50");
}

TEST_F(KtGridTableCellsTest, PushedPricesFlashByTheirDirection)
{
    PushHighlight record;
    const plat::Color riseBefore = Named("上涨");
    auto push = [&](std::int32_t value, std::int32_t reference) {
        return grid.SetCellText(1, quotecol::kPrice, value, reference, 100, 2, kCellById | kCellRedraw | kCellWiden,
                                &record);
    };
    ASSERT_EQ(push(1020, 1000), 1);
    ASSERT_EQ(grid.GetItemText(1, 1), "+10.20");
    const struct {
        std::int32_t value, reference;
        const char* text;
        const char* flash;
        const char* marker;
    } cases[] = {
        {1025, 1000, "+10.25", "个股报价闪烁涨颜色", "上涨"},
        {1020, 1000, "+10.20", "个股报价闪烁跌颜色", "下跌"},
        {1020, 1020, " 10.20", "个股报价闪烁跌颜色", "下跌"},  // only the marker changed
        {1030, 1020, "+10.30", "个股报价闪烁涨颜色", "上涨"},
    };
    for (const auto& c : cases) {
        *record.flash = 1;
        *record.marker = 1;
        EXPECT_EQ(push(c.value, c.reference), 1) << c.text;
        EXPECT_EQ(grid.GetItemText(1, 1), c.text);
        EXPECT_EQ(*record.flash, Named(c.flash)) << c.text;
        EXPECT_EQ(*record.marker, Named(c.marker)) << c.text;
        // Drawn so until the flashes end.
        const auto flash = grid.pushFlashes.At(1, 1);
        ASSERT_TRUE(flash.has_value()) << c.text;
        EXPECT_EQ(flash->back, Named(c.flash)) << c.text;
        EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(1, 1), Named(c.marker)) << c.text;
    }
    EXPECT_EQ(Named("上涨"), riseBefore);

    // The same text again: nothing written, nothing drawn.
    *record.flash = 7;
    grid.cellDraws = 0;
    EXPECT_EQ(push(1030, 1020), 1);
    EXPECT_EQ(grid.cellDraws, 0);
    EXPECT_EQ(*record.flash, 7u);
    // Another column leaves the record's colours alone; it flashes, its text in its own sign
    // colour (the record's rise or fall is the price's).
    *record.marker = Named("下跌");
    EXPECT_EQ(grid.SetCellText(1, 3, 5, 0, 1, 0, kCellByIndex | kCellRedraw, &record), 1);
    EXPECT_EQ(*record.flash, 7u);
    ASSERT_TRUE(grid.pushFlashes.At(1, 3).has_value());
    EXPECT_EQ(grid.pushFlashes.At(1, 3)->back, 7u);
    EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(1, 3), Named("上涨"));
    EXPECT_EQ(grid.SetCellMarkupText(1, 3, "-6", kCellByIndex | kCellRedraw, &record), 1);
    EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(1, 3), Named("下跌"));
    *record.marker = Named("上涨");
    EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(1, 3), Named("下跌"));
    // The grid's repaint ends them: the price is drawn by its marker again.
    grid.pushFlashes.Clear();
    EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(1, 1), Named("上涨"));
}

// A push marks what changed; the cells are drawn at the grid's next paint, all at once.
TEST_F(KtGridTableCellsTest, PushedCellsWaitForTheNextPaint)
{
    PushHighlight record;
    gridtest::PaintNow(grid);
    grid.cellDraws = 0;
    for (int row = 1; row <= 3; ++row) {
        *record.flash = 0x00FF00;
        ASSERT_EQ(grid.SetCellText(row, 3, 100 + row, 0, 1, 0, kCellByIndex | kCellRedraw, &record), 1);
        EXPECT_EQ(grid.GetItemText(row, 3), "+" + std::to_string(100 + row));
    }
    EXPECT_EQ(grid.cellDraws, 0);
    EXPECT_TRUE(grid.pushFlashes.Any());
    gridtest::PaintNow(grid);
    EXPECT_GE(grid.cellDraws, 3);
    // The flashes stay until the grid ends them and repaints plain.
    EXPECT_TRUE(grid.pushFlashes.Any());
    grid.pushFlashes.Clear();
    EXPECT_FALSE(grid.pushFlashes.Any());
}

TEST_F(KtGridTableCellsTest, MarkupOnTheHeaderRetitlesTheColumn)
{
    EXPECT_EQ(grid.SetCellMarkupText(0, 1, "价<sub>格</sub>", kCellByIndex | kCellWiden, nullptr), 0);
    EXPECT_EQ(grid.columns[1]->text, "价<sub>格</sub>");
    EXPECT_EQ(grid.SetCellMarkupText(2, 1, "abc", kCellByIndex, nullptr), 2);
    EXPECT_EQ(grid.SetCellMarkupText(2, 1, "abc", kCellByIndex, nullptr), 2);
    EXPECT_EQ(grid.SetCellMarkupText(2, 8, "abc", kCellByIndex, nullptr), -1);
    EXPECT_EQ(grid.columns[1]->text, "价<sub>格</sub>");
}

TEST_F(KtGridTableCellsTest, FinancialValuesShowThreeDecimalsAndZeroEmpty)
{
    StockUserInfo* stock = Share(0);
    grid.sorting.keys.columnId = 11172;
    grid.sorting.keys.leadingCount = 1;
    grid.sorting.keys.buffer = {{stock, -1.25}, {Share(1), 0.0}};
    grid.sorting.keys.count = 2;
    CGridCell* cell = grid.GetCell(1, 3);
    ASSERT_NE(cell, nullptr);
    grid.FillCell(1, 3, cell, stock, 1, kFillQuiet, nullptr, nullptr);
    EXPECT_EQ(cell->text, " -1.250");
    grid.FillCell(1, 3, cell, Share(1), 2, kFillQuiet, nullptr, nullptr);
    EXPECT_EQ(cell->text, "");
    // Another instrument at the position counts as 0.
    grid.FillCell(1, 3, cell, Share(2), 1, kFillQuiet, nullptr, nullptr);
    EXPECT_EQ(cell->text, "");
}

TEST_F(KtGridTableCellsTest, FixedColumnsComeFromTheInstrument)
{
    grid.layout = {quotecol::kSequence, quotecol::kInfoMark, quotecol::kName, quotecol::kArrow, quotecol::kCode,
                   quotecol::kPreClose, quotecol::kPrice};
    grid.Setup();
    StockUserInfo* stock = Share(2);
    const struct {
        std::uint16_t id;
        const char* text;
    } cases[] = {
        {quotecol::kSequence, "7"},
        {quotecol::kInfoMark, " "},
        {quotecol::kName, "股票2"},
        {quotecol::kArrow, " "},
        {quotecol::kCode, "600002"},
        {quotecol::kPreClose, " 10.02"},
        {quotecol::kPrice, ""},
    };
    for (const auto& c : cases) {
        const int col = grid.LookupColumnIndex(c.id);
        ASSERT_GE(col, 0) << c.id;
        CGridCell* cell = grid.GetCell(1, col);
        grid.FillCell(1, col, cell, stock, 7, kFillQuiet, nullptr, nullptr);
        EXPECT_EQ(cell->text, c.text) << c.id;
    }
    EXPECT_EQ(grid.GetRowCodeItem(1), stock);
    EXPECT_EQ(grid.GetRowCodeItem(0), nullptr);
    EXPECT_TRUE(grid.GetCell(1, grid.LookupColumnIndex(quotecol::kName))->iconKey.empty());
}

// The previous close of a row without its quote yet takes the code's decimals, as the filled row
// does: the yen pair's 150.240 read 150.24 until its first quote came.
TEST_F(KtGridTableCellsTest, ThePreviousCloseTakesTheDecimalsOfTheCode)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20051215, 4, {{"基本汇率", 0x8101, 2, 0, 10000}},
                                                    {{"美元日元", 0x8101, "USDJPY", 1502400, 0},
                                                     {"欧元美元", 0x8101, "EURUSD", 10850, 0}})),
                nullptr);
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPreClose};
    grid.Setup();
    const int col = grid.LookupColumnIndex(quotecol::kPreClose);
    ASSERT_GE(col, 0);
    for (const auto& [code, text] : {std::pair{"USDJPY", " 150.240"}, std::pair{"EURUSD", " 1.0850"}}) {
        StockUserInfo* stock = GetStockByCode(code, 0x8101);
        ASSERT_NE(stock, nullptr) << code;
        CGridCell* cell = grid.GetCell(1, col);
        grid.FillCell(1, col, cell, stock, 1, kFillQuiet, nullptr, nullptr);
        EXPECT_EQ(cell->text, text) << code;
    }
}

TEST_F(KtGridTableCellsTest, ForexFamilyGridsKeyTheNamePictureByCode)
{
    grid.requestInfo.market = 0x8810;
    const int col = grid.LookupColumnIndex(quotecol::kName);
    CGridCell* cell = grid.GetCell(1, col);
    grid.FillCell(1, col, cell, Share(1), -1, kFillQuiet, nullptr, nullptr);
    EXPECT_EQ(cell->iconKey, "600001");
}

TEST_F(KtGridTableCellsTest, SavedCellsComeBackWithStateZero)
{
    ASSERT_EQ(grid.SetCellText(1, 1, 1025, 1000, 100, 2, kCellByIndex, nullptr), 1);
    grid.GetCell(1, 1)->state = 0x22;
    grid.SaveRowCells(Share(0), 1);
    ASSERT_NE(grid.m_pSaveData, nullptr);
    COstGridSaveData::StockCells* cells = grid.m_pSaveData->GetStockCells(Share(0));
    CGridCell* cell = grid.GetCell(2, 1);
    grid.FillCell(2, 1, cell, Share(0), 1, kFillQuiet, nullptr, cells);
    EXPECT_EQ(cell->text, "+10.25");
    EXPECT_EQ(cell->state, 0u);
    grid.FillCell(2, 1, cell, Share(1), 2, kFillQuiet, nullptr, grid.m_pSaveData->GetStockCells(Share(1)));
    EXPECT_EQ(cell->text, "");
}

TEST_F(KtGridTableCellsTest, RenumberingFollowsTheRows)
{
    grid.layout = {quotecol::kSequence, quotecol::kName};
    grid.Setup();
    grid.RenumberRows();
    EXPECT_EQ(grid.GetItemText(1, 0), "1");
    EXPECT_EQ(grid.GetItemText(3, 0), "3");
}

} // namespace kt_grid_table_cells_local
