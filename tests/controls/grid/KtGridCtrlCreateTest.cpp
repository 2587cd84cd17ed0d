// Creation of grids: control ids, the parent's frame styles, the profile's sizes, the flags.
#include "tests/controls/grid/GridTestSupport.h"

#include "controls/grid/GridFlags.h"
#include "platform/base/Profile.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Resources.h"

namespace ktgridctrlcreatetest_local {

using gridtest::GridFixture;
using gridtest::HostWindow;

class GridCreate : public GridFixture {};

TEST_F(GridCreate, IdZeroTakesConsecutiveIdsFromTheClassCounter)
{
    HostWindow host;
    CKtGridCtrl a, b;
    const std::uint32_t first = a.Create({0, 0, 100, 100}, &host, 0);
    const std::uint32_t second = b.Create({0, 0, 100, 100}, &host, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(a.controlId(), first);
    EXPECT_EQ(b.controlId(), second);
    EXPECT_EQ(gridshared::GetClassIdCounter(), second);

    CKtGridCtrl c;
    EXPECT_EQ(c.Create({0, 0, 10, 10}, &host, 77), 77u);
    EXPECT_EQ(gridshared::GetClassIdCounter(), second + 1);  // counted even when an id is given
}

TEST_F(GridCreate, ParentLosesDialogFrameAndClientEdge)
{
    HostWindow host(plat::WS_OVERLAPPED | plat::WS_VISIBLE | plat::WS_DLGFRAME, plat::WS_EX_CLIENTEDGE);
    ASSERT_TRUE(host.style() & plat::WS_DLGFRAME);
    ASSERT_TRUE(host.exStyle() & plat::WS_EX_CLIENTEDGE);
    CKtGridCtrl grid;
    ASSERT_NE(grid.Create({0, 0, 100, 100}, &host, 5), 0u);
    EXPECT_FALSE(host.style() & plat::WS_DLGFRAME);
    EXPECT_FALSE(host.exStyle() & plat::WS_EX_CLIENTEDGE);
    EXPECT_TRUE(grid.style() & plat::WS_CHILD);
    EXPECT_EQ(grid.parent(), &host);
    EXPECT_EQ(grid.className(), "OSTGridCtrl");
}

TEST_F(GridCreate, SizesComeFromTheProfileOrTheirDefaults)
{
    struct Case {
        const char* name;
        bool withApp;
        const char* rowHeight;
        const char* colWidth;
        const char* titleHeight;
        int wantRow, wantCol, wantTitle;
    } cases[] = {
        {"no application object", false, nullptr, nullptr, nullptr, 20, 49, 27},
        {"no profile keys", true, nullptr, nullptr, nullptr, 20, 49, 27},
        {"keys set", true, "24", "60", "30", 24, 60, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<commontest::TestAppServices> app;
        if (c.withApp) app = std::make_unique<commontest::TestAppServices>();
        if (app && c.rowHeight) {
            const std::string& file = app->GetProfileFile();
            plat::profile::writeString("system", "表格行高度", c.rowHeight, file);
            plat::profile::writeString("system", "表格列宽度", c.colWidth, file);
            plat::profile::writeString("system", "表格头高度", c.titleHeight, file);
        }
        HostWindow host;
        CKtGridCtrl grid;
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 9), 0u);
        EXPECT_EQ(grid.sizes.stdRowHeight, c.wantRow);
        EXPECT_EQ(grid.sizes.stdColWidth, c.wantCol);
        EXPECT_EQ(grid.sizes.titleRowHeight, c.wantTitle);
        // New rows and columns take them; without header rows the header is one title high.
        EXPECT_EQ(grid.geometry.GetHeaderHeight(), c.wantTitle);
        grid.SetColumnCount(2);
        grid.SetRowCount(3);
        EXPECT_EQ(grid.sizes.GetRowHeight(2), c.wantRow);
        EXPECT_EQ(grid.sizes.GetColumnWidth(1), c.wantCol);
        EXPECT_EQ(grid.sizes.titleRowHeight, c.wantTitle);
    }
}

TEST_F(GridCreate, BaseGridFlagsAfterCreation)
{
    HostWindow host;
    CKtGridCtrl grid;
    EXPECT_EQ(grid.GetGridFlags(), 0x27FC1u);
    ASSERT_NE(grid.Create({0, 0, 100, 100}, &host, 3), 0u);
    EXPECT_EQ(grid.GetGridFlags(), 0x23FC1u);
}

TEST_F(GridCreate, BigFontOptionFromTheProfile)
{
    struct Case {
        const char* value;
        bool bigFont;
    } cases[] = {{"-1", false}, {"0", false}, {"1048576", true}, {"1048577", true}, {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gridshared::ResetSharedStateForTests();
        commontest::TestAppServices app;
        plat::profile::writeString("报价表大字体", "报价表大字体", c.value, app.GetProfileFile());
        CKtGridCtrl grid;
        EXPECT_EQ((grid.GetGridFlags() & kGridBigFont) != 0, c.bigFont);
    }
}

TEST_F(GridCreate, BigFontOptionIsWrittenBackWhenChanged)
{
    commontest::TestAppServices app;
    EXPECT_EQ(gridshared::GetBigFontOption(), 0);
    EXPECT_EQ(gridshared::GetBigFontOption(0x123FC1), 0x100000);
    EXPECT_EQ(plat::profile::readInt("报价表大字体", "报价表大字体", 0, app.GetProfileFile()), 0x123FC1);
    CKtGridCtrl grid;
    EXPECT_TRUE(grid.GetGridFlags() & kGridBigFont);
}

TEST_F(GridCreate, GridIsDynamicallyCreatable)
{
    auto made = plat::ClassRegistry::create<plat::Window>("CKtGridCtrl");
    auto* grid = dynamic_cast<CKtGridCtrl*>(made.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->GetColumnCount(), 0);
}

TEST_F(GridCreate, TimerIdsOfGridsStayClearOfThePlainIds)
{
    CKtGridCtrl a, b;
    EXPECT_GE(a.timerIds.Self(), 0x10000u);
    EXPECT_NE(a.timerIds.Self(), b.timerIds.Self());
}

TEST_F(GridCreate, ConstructorSetsCountsAndBuildsTheDictionary)
{
    CKtGridCtrl grid(5, 4, 1, 2);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 2);
    EXPECT_TRUE(IsColumnDictionaryBuilt());
    ASSERT_NE(grid.GetCell(4, 3), nullptr);
    EXPECT_EQ(grid.GetCell(5, 0), nullptr);
}

TEST_F(GridCreate, TheSortArrowsAreBitmapResource28597)
{
    CKtGridCtrl grid;
    const plat::Bitmap& arrows = gridshared::SortArrowBitmap();
    ASSERT_FALSE(arrows.isNull());
    EXPECT_EQ(arrows.size(), (plat::Size{32, 16}));
    std::optional<plat::Image> resource = plat::resources::bitmap(kIdbSortArrows);
    ASSERT_TRUE(resource);
    for (int x : {0, 8, 15, 16, 24, 31})
        for (int y : {0, 5, 8, 11, 15}) EXPECT_EQ(arrows.pixel(x, y), resource->pixel(x, y)) << x << "," << y;
    EXPECT_EQ(arrows.pixel(8, 11), 0u);       // the up glyph's base
    EXPECT_EQ(arrows.pixel(16 + 8, 4), 0u);   // the down glyph's base
}

}  // namespace ktgridctrlcreatetest_local
using namespace ktgridctrlcreatetest_local;
