// The grid's look from the user's settings: line-style options, column sets, widths in
// characters, big-font mode and the name-cell click.
#include "tests/controls/grid/InteractionTestSupport.h"

#include "app/KtControlApp.h"
#include "app/mainframe/FilterMenuPath.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"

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
    grid.SetColumnSets(2);
    EXPECT_EQ(grid.GetGridFlags() & kGridLineStyleMask, 0x4001u);
    EXPECT_EQ(grid.GetDisplayMode(), 0x1u);
    grid.ApplyDisplayMode(true);
    EXPECT_EQ(grid.GetGridFlags() & 0xFu, 0x1u);
}

TEST_F(GridOptions, SavingTheOptionWritesTheGeneralSettingsLine)
{
    plat::profile::writeString("system", std::string_view("ColorTempl.cfg"), std::string_view("经典"),
                               CPublicData::MainProfilePath());
    QuoteGrid grid(1, 1, 1, 0);
    grid.SaveDisplayOption("2,纵向表格线");
    const std::string key = "报价分析表格线-" + std::to_string(entry->nId);
    EXPECT_EQ(plat::profile::readString("系统通用设置", key, "", SettingPath("BasicParamSet.cfg")),
              "8;" + std::to_string(entry->nId) + ";2;2,纵向表格线");
    // A grid without an option writes nothing.
    QuoteGrid plain(1, 1, 1, 0);
    plain.optionId = 0;
    plain.SaveDisplayOption("1,横向表格线");
    EXPECT_EQ(plat::profile::keyNames("系统通用设置", SettingPath("BasicParamSet.cfg")).size(), 1u);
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
    void Narrow(int col) { grid.m_arColWidth[col] = 10; }
    HostWindow host;
    QuoteGrid grid{2, 0, 1, 0};
    std::unique_ptr<plat::Font> font;
};

TEST_F(GridSizing, ColumnsAreSizedFromTheirCharacterCounts)
{
    grid.SizeAllColumnsToChars();
    EXPECT_EQ(grid.GetColumnWidth(0), 42);
    EXPECT_EQ(grid.GetColumnWidth(1), 42);
    Narrow(1);
    grid.SizeColumnToCharsAt(1);
    EXPECT_EQ(grid.GetColumnWidth(1), 43);
    Narrow(0);
    grid.SizeColumnToChars(10049);
    EXPECT_EQ(grid.GetColumnWidth(0), 42);
    grid.SizeColumnToCharsAt(-1);
    grid.SizeColumnToCharsAt(9);
    grid.SizeColumnToChars(10999);  // no such column: nothing changes
    EXPECT_EQ(grid.GetColumnWidth(1), 43);
}

TEST_F(GridSizing, AColumnWithoutARecordIsSevenCharactersOfTheFixedFont)
{
    grid.SetCellData(0, 1, 0);
    grid.SizeAllColumnsToChars();
    EXPECT_EQ(grid.GetColumnWidth(1), 49);
    Narrow(1);
    grid.SizeColumnToCharsAt(1);
    EXPECT_EQ(grid.GetColumnWidth(1), 49);
}

TEST_F(GridSizing, DraggedWidthsAreStoredInCharacters)
{
    grid.StoreColumnChars(1, 45);
    EXPECT_EQ(GetColumnProperty(10050)->width, 7);
    grid.StoreColumnChars(1, 42);
    EXPECT_EQ(GetColumnProperty(10050)->width, 6);
}

TEST_F(GridSizing, BigFontTwiceRestoresFlagsAndRowHeightsAndWritesEachTime)
{
    CKtControlApp app;
    const std::uint32_t flags = grid.GetGridFlags();
    grid.SetRowHeights(20);
    grid.ToggleBigFont();
    EXPECT_NE(grid.GetGridFlags() & kGridBigFont, 0u);
    const std::string profile = app.GetProfileFile();
    EXPECT_EQ(plat::profile::readInt("报价表大字体", "报价表大字体", -1, profile) & int(kGridBigFont), int(kGridBigFont));
    const int bigHeight = grid.GetRowHeight(1);
    grid.ToggleBigFont();
    EXPECT_EQ(grid.GetGridFlags(), flags);
    EXPECT_EQ(plat::profile::readInt("报价表大字体", "报价表大字体", -1, profile) & int(kGridBigFont), 0);
    // Both toggles measured the same custom font: the same rows.
    EXPECT_EQ(grid.GetRowHeight(1), bigHeight);
    EXPECT_EQ(grid.GetRowHeight(0), grid.GetRowHeight(1));
}

TEST_F(GridSizing, HeadingExtentIsTheTextPlusTheCellMargins)
{
    auto dc = grid.getDc();
    ASSERT_NE(dc, nullptr);
    const plat::Size text = dc->dc().getTextExtent("现价");
    const plat::Size extent = grid.GetHeadingExtent("现价", false);
    EXPECT_EQ(extent.cx, text.cx + 2);
    EXPECT_EQ(extent.cy, text.cy + 2);
    EXPECT_GE(grid.GetHeadingExtent("现价", true).cx, extent.cx);
    QuoteGrid windowless(1, 1, 1, 0);
    EXPECT_EQ(windowless.GetHeadingExtent("现价", false), (plat::Size{0, 0}));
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

class NameClick : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 360, 250}, child, 5), 0u);
        FillGrid(grid, 4);  // column 1 is the name column 10047
    }
    void DestroyWindows() override { grid.destroy(); }
    void SetOption(int value)
    {
        plat::profile::writeInt("选项", "报价点击名称是否打开F10", value, GetFilterMenuCfgPath());
    }
    bool CompanyInfoSent()
    {
        for (std::uint32_t c : child->GetReceivedCommands())
            if (c == 30014) return true;
        return false;
    }
    InstrumentGrid grid;
};

TEST_F(NameClick, WithTheOptionANameClickOpensTheCompanyInformation)
{
    SetOption(1);
    EXPECT_TRUE(grid.OnClickNameCell(0, 150, 50));  // column 2: not the name
    EXPECT_FALSE(CompanyInfoSent());
    EXPECT_FALSE(grid.OnClickNameCell(0, 90, 50));  // column 1 (60-120), row 2
    EXPECT_TRUE(CompanyInfoSent());
    // Read once: switching it off in the file changes nothing until a restart.
    SetOption(0);
    child->ClearReceivedCommands();
    EXPECT_FALSE(grid.OnClickNameCell(0, 90, 50));
    EXPECT_TRUE(CompanyInfoSent());
}

TEST_F(NameClick, WithoutTheOptionOrAFrameTheTableOpensTheInstrument)
{
    SetOption(0);
    EXPECT_TRUE(grid.OnClickNameCell(0, 90, 50));
    EXPECT_FALSE(CompanyInfoSent());
    HostWindow host;
    InstrumentGrid loose;
    ASSERT_NE(loose.Create({0, 0, 360, 250}, &host, 6), 0u);
    FillGrid(loose, 2);
    EXPECT_TRUE(loose.OnClickNameCell(0, 90, 30));
}

} // namespace ktgridctrloptionstest_local
