// The grid's look from the user's settings: line-style options, column sets, widths in
// characters, big-font mode and the name-cell click.
#include "tests/controls/grid/InteractionTestSupport.h"

#include "tests/common/TestAppServices.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"
#include "tests/controls/TestControlHost.h"

namespace ktgridctrloptionstest_local {

using namespace gridtest;

constexpr int kQuoteLineOption = 26188;

// A quote table: the quote line-style option, columns found by id.
class QuoteGrid : public PaintedGrid {
public:
    using PaintedGrid::PaintedGrid;
    int GetOptionId() override { return optionId; }
    qzTableColume* FindColumnById(std::uint16_t id, int* index) override
    {
        for (int c = 0; c < GetColumnCount(); ++c) {
            auto* column = reinterpret_cast<qzTableColume*>(GetItemData(0, c));
            if (column && column->columnId == id) {
                if (index) *index = c;
                return column;
            }
        }
        if (index) *index = -1;
        return nullptr;
    }
    int optionId = kQuoteLineOption;
};

class GridOptions : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Settings();
        entry = GetPublicData()->LookupSetting(kQuoteLineOption);
        ASSERT_NE(entry, nullptr);
        savedValue = entry->strValue;
    }
    void TearDown() override
    {
        if (entry) entry->strValue = savedValue;
        GridFixture::TearDown();
    }
    OstSettingProperty* entry = nullptr;
    std::string savedValue;
};

TEST_F(GridOptions, TheLineStyleFollowsTheFirstCharacterOfTheOption)
{
    QuoteGrid grid(1, 1, 1, 0);
    struct Case {
        const char* value;
        std::uint32_t bits;
    };
    for (const Case& c : {Case{"1,横向表格线", 0x2}, Case{"2,纵向表格线", 0x4}, Case{"3,纵横表格线", 0x8},
                          Case{"4,无表格线", 0x1}, Case{"", 0x1}, Case{"9,其他", 0x1}, Case{"x", 0x1}}) {
        entry->strValue = c.value;
        EXPECT_EQ(grid.GetDisplayMode(), c.bits) << c.value;
    }
    grid.optionId = 0;  // no option at all
    entry->strValue = "2,纵向表格线";
    EXPECT_EQ(grid.GetDisplayMode(), 0x1u);
}

TEST_F(GridOptions, TwoColumnSetsDrawNoLinesAndPlainFixedCells)
{
    QuoteGrid grid(1, 1, 1, 0);
    entry->strValue = "3,纵横表格线";
    grid.SetFlags(kGridLineBoth, false);
    grid.displayOptions.SetColumnSets(2);
    EXPECT_EQ(grid.GetGridFlags() & kGridLineStyleMask, 0x4001u);
    EXPECT_EQ(grid.GetDisplayMode(), 0x1u);
    grid.ApplyDisplayMode(true);
    EXPECT_EQ(grid.GetGridFlags() & 0xFu, 0x1u);
}

TEST_F(GridOptions, SavingTheOptionHandsTheGeneralSettingsLineToTheProgram)
{
    controlstest::TestControlHost host;
    QuoteGrid grid(1, 1, 1, 0);
    grid.displayOptions.SaveLineStyle("2,纵向表格线");
    const std::string key = "报价分析表格线-" + std::to_string(entry->nId);
    ASSERT_EQ(host.settingLines.size(), 1u);
    EXPECT_EQ(host.settingLines[0].key, key);
    EXPECT_EQ(host.settingLines[0].value, "8;" + std::to_string(entry->nId) + ";2;2,纵向表格线");
    EXPECT_EQ(host.settingLines[0].fileKind, 1);
    // A grid without an option hands over nothing.
    QuoteGrid plain(1, 1, 1, 0);
    plain.optionId = 0;
    plain.displayOptions.SaveLineStyle("1,横向表格线");
    EXPECT_EQ(host.settingLines.size(), 1u);
}

class GridSizing : public GridOptions {
protected:
    void SetUp() override
    {
        GridOptions::SetUp();
        font = FontWithZeroWidth(7);
        ASSERT_NE(font, nullptr) << "no installed font has a 7-px zero";
        for (std::uint16_t id : {10049, 10050})
            AddColumnEntry(id, std::make_unique<COstTableColProperty>(id, -1, -1, -1, -1, -1, 6), "股票行情字段");
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 3), 0u);
        grid.m_font = std::move(font);
        ASSERT_EQ(grid.InsertColumn(10049), 0);
        ASSERT_EQ(grid.InsertColumn(10050), 1);
        grid.SetFixedColumnCount(1);
        Narrow(0);
        Narrow(1);
    }
    // A width set without storing it as characters.
    void Narrow(int col) { grid.sizes.colWidths[col] = 10; }
    HostWindow host;
    QuoteGrid grid{2, 0, 1, 0};
    std::unique_ptr<plat::Font> font;
};

TEST_F(GridSizing, ColumnsAreSizedFromTheirCharacterCounts)
{
    grid.columnChars.SizeAll();
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 42);
    EXPECT_EQ(grid.sizes.GetColumnWidth(1), 42);
    Narrow(1);
    grid.columnChars.SizeAt(1);
    EXPECT_EQ(grid.sizes.GetColumnWidth(1), 43);
    Narrow(0);
    grid.columnChars.Size(10049);
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 42);
    grid.columnChars.SizeAt(-1);
    grid.columnChars.SizeAt(9);
    grid.columnChars.Size(10999);  // no such column: nothing changes
    EXPECT_EQ(grid.sizes.GetColumnWidth(1), 43);
}

TEST_F(GridSizing, AColumnWithoutARecordIsSevenCharactersOfTheFixedFont)
{
    grid.SetCellData(0, 1, 0);
    grid.columnChars.SizeAll();
    EXPECT_EQ(grid.sizes.GetColumnWidth(1), 49);
    Narrow(1);
    grid.columnChars.SizeAt(1);
    EXPECT_EQ(grid.sizes.GetColumnWidth(1), 49);
}

// The code column draws in its own font: a larger one widens the column, where the fixed
// font's unit cut the codes; the other fixed column keeps the fixed font's unit.
TEST_F(GridOptions, TheCodeColumnIsSizedInTheCodeFont)
{
    FontProperty* codeFont = GetPublicData()->FindFontEntry("报价代码字体");
    FontProperty* fixedFont = GetPublicData()->FindFontEntry("报表固定文本");
    ASSERT_NE(codeFont, nullptr);
    ASSERT_NE(fixedFont, nullptr);
    auto wide = FontWithZeroWidth(12);
    auto narrow = FontWithZeroWidth(7);
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(narrow, nullptr);
    std::unique_ptr<plat::Font> savedCode = codeFont->pFont ? std::make_unique<plat::Font>(*codeFont->pFont) : nullptr;
    std::unique_ptr<plat::Font> savedFixed =
        fixedFont->pFont ? std::make_unique<plat::Font>(*fixedFont->pFont) : nullptr;
    codeFont->SetFont(std::move(wide));
    fixedFont->SetFont(std::move(narrow));
    for (std::uint16_t id : {kCodeColumnId, std::uint16_t(10050)})
        AddColumnEntry(id, std::make_unique<COstTableColProperty>(id, -1, -1, -1, -1, -1, 6), "股票行情字段");
    HostWindow host;
    QuoteGrid grid{2, 0, 1, 0};
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 3), 0u);
    ASSERT_EQ(grid.InsertColumn(kCodeColumnId), 0);
    ASSERT_EQ(grid.InsertColumn(10050), 1);
    grid.SetFixedColumnCount(2);
    grid.columnChars.SizeAll();
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 6 * 12);
    EXPECT_EQ(grid.sizes.GetColumnWidth(1), 6 * 7);
    grid.columnChars.SizeAt(0);
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 6 * 12 + 1);
    grid.columnChars.Size(kCodeColumnId);
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 6 * 12);
    codeFont->SetFont(std::move(savedCode));
    fixedFont->SetFont(std::move(savedFixed));
}

// Sets side by side show only as many as the window holds whole (each with all the columns)
// and the rows fill; the wanted count comes back when there is room and rows again.
TEST_F(GridSizing, ColumnSetsShowOnlyWhatFitsAndFills)
{
    grid.columnChars.SizeAll();  // 84 pixels of columns in a 300-pixel grid
    grid.displayOptions.SetColumnSets(3);
    struct Case {
        int columnWidth, setPages, shown;
    } cases[] = {
        {42, 5, 3},   // three sets of 84 in 300
        {42, 2, 2},   // rows for two sets only
        {42, 1, 1},   // one set holds every row: no empty second title
        {80, 5, 1},   // 160 pixels: two sets would cut the columns
        {60, 5, 2},
        {42, 5, 3},   // room again: the three asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columnWidth) + " " + std::to_string(c.setPages));
        grid.sizes.colWidths[0] = grid.sizes.colWidths[1] = static_cast<unsigned>(c.columnWidth);
        grid.pageTable.FitColumnSets(c.setPages);
        EXPECT_EQ(grid.displayOptions.columnSets, c.shown);
    }
}

TEST_F(GridSizing, DraggedWidthsAreStoredInCharacters)
{
    grid.columnChars.Store(1, 45);
    EXPECT_EQ(GetColumnProperty(10050)->width, 7);
    grid.columnChars.Store(1, 42);
    EXPECT_EQ(GetColumnProperty(10050)->width, 6);
}

TEST_F(GridSizing, BigFontTwiceRestoresFlagsAndRowHeightsAndWritesEachTime)
{
    commontest::TestAppServices app;
    const std::uint32_t flags = grid.GetGridFlags();
    grid.sizes.SetRowHeights(20);
    grid.displayOptions.ToggleBigFont();
    EXPECT_NE(grid.GetGridFlags() & kGridBigFont, 0u);
    const std::string profile = app.GetProfileFile();
    EXPECT_EQ(plat::profile::readInt("报价表大字体", "报价表大字体", -1, profile) & int(kGridBigFont), int(kGridBigFont));
    const int bigHeight = grid.sizes.GetRowHeight(1);
    grid.displayOptions.ToggleBigFont();
    EXPECT_EQ(grid.GetGridFlags(), flags);
    EXPECT_EQ(plat::profile::readInt("报价表大字体", "报价表大字体", -1, profile) & int(kGridBigFont), 0);
    // Both toggles measured the same custom font: the same rows.
    EXPECT_EQ(grid.sizes.GetRowHeight(1), bigHeight);
    EXPECT_EQ(grid.sizes.GetRowHeight(0), grid.sizes.GetRowHeight(1));
}

// A large body font: the rows grow to the font's text and 4 (as big-font mode sizes them), the
// columns sized from it grow wider than the window, the bar shows their width and steps to the
// last one; a font that fits again gives the rows back the set height.
TEST_F(GridOptions, ALargeBodyFontMakesTallRowsAndColumnsThatScrollIntoView)
{
    constexpr int kColumns = 5;
    for (int i = 0; i < kColumns; ++i) {
        const auto id = static_cast<std::uint16_t>(10049 + i);
        AddColumnEntry(id, std::make_unique<COstTableColProperty>(id, -1, -1, -1, -1, -1, 6), "股票行情字段");
    }
    HostWindow host;
    QuoteGrid grid{8, 0, 1, 0};
    grid.m_bWindowBars = true;
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 3), 0u);
    for (int i = 0; i < kColumns; ++i) ASSERT_EQ(grid.InsertColumn(static_cast<std::uint16_t>(10049 + i)), i);
    grid.SetFixedColumnCount(1);
    const int setHeight = grid.sizes.GetRowHeight(1);
    ASSERT_EQ(setHeight, 20);
    const auto textHeight = [&](const plat::Font& font) {
        auto dc = grid.getDc();
        plat::Font old = dc->dc().selectFont(font);
        const int h = dc->dc().getTextExtent("A").cy;
        dc->dc().selectFont(old);
        return h;
    };
    struct Case {
        int height;   // the body font's, in pixels
        bool tall;    // the font's text is taller than the set row height
        bool scrolls; // its columns are wider than the window
    };
    for (const Case& c : {Case{-12, false, false}, Case{-40, true, true}, Case{-12, false, false}}) {
        SCOPED_TRACE(c.height);
        plat::LogFont lf;
        lf.height = c.height;
        lf.faceName = "DejaVu Sans";
        grid.m_font = std::make_unique<plat::Font>(lf);
        const int text = textHeight(*grid.m_font);
        ASSERT_EQ(text > setHeight, c.tall) << text;
        grid.columnChars.SizeAll();
        grid.ResetScrollBars();
        const int rows = c.tall ? text + 4 : setHeight;
        for (int row = 1; row < grid.GetRowCount(); ++row) EXPECT_EQ(grid.sizes.GetRowHeight(row), rows) << row;
        grid.SetRowCount(grid.GetRowCount() + 1);  // a row added later gets the same height
        EXPECT_EQ(grid.sizes.GetRowHeight(grid.GetRowCount() - 1), rows);
        grid.SetRowCount(grid.GetRowCount() - 1);

        plat::ScrollInfo si;
        si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
        ASSERT_TRUE(grid.getScrollInfo(plat::SB_HORZ, &si));
        plat::Rect area;
        grid.GetGridRect(&area);
        EXPECT_EQ(grid.sizes.GetVirtualWidth() > area.width(), c.scrolls) << grid.sizes.GetVirtualWidth() << " " << area.width();
        EXPECT_EQ(grid.scrollBars.horzRange > 0, c.scrolls) << grid.scrollBars.horzRange;
        if (!c.scrolls) continue;
        EXPECT_EQ(si.nMax, grid.sizes.GetVirtualWidth());
        EXPECT_LT(int(si.nPage), si.nMax);
        // Line steps right bring the last column into view, in a bounded number of steps.
        for (int step = 0; step < kColumns && grid.GetVisibleNonFixedCellRange().maxCol < kColumns - 1; ++step)
            grid.send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
        EXPECT_EQ(grid.GetVisibleNonFixedCellRange().maxCol, kColumns - 1);
        EXPECT_GT(grid.scrollBars.Position(plat::SB_HORZ), 0);
    }
}

TEST_F(GridSizing, HeadingExtentIsTheTextPlusTheCellMargins)
{
    auto dc = grid.getDc();
    ASSERT_NE(dc, nullptr);
    const plat::Size text = dc->dc().getTextExtent("现价");
    const plat::Size extent = grid.columnChars.HeadingExtent("现价", false);
    EXPECT_EQ(extent.cx, text.cx + 2);
    EXPECT_EQ(extent.cy, text.cy + 2);
    EXPECT_GE(grid.columnChars.HeadingExtent("现价", true).cx, extent.cx);
    QuoteGrid windowless(1, 1, 1, 0);
    EXPECT_EQ(windowless.columnChars.HeadingExtent("现价", false), (plat::Size{0, 0}));
}

TEST(GridDoubleByte, OnlyTwoHighBytesLead)
{
    EXPECT_TRUE(IsDoubleByteLead("\xB9\xC9"));
    EXPECT_TRUE(IsDoubleByteLead("股票"));
    EXPECT_FALSE(IsDoubleByteLead("\xB9" "A"));
    EXPECT_FALSE(IsDoubleByteLead("\xB9"));
    EXPECT_FALSE(IsDoubleByteLead("AB"));
    EXPECT_FALSE(IsDoubleByteLead(""));
}




} // namespace ktgridctrloptionstest_local
