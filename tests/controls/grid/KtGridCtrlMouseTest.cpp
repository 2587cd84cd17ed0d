// The grid's mouse: divider drags and double clicks, right presses, help mode, the zoom button
// and the command the owner gets after a click.
#include "tests/controls/grid/InteractionTestSupport.h"

#include "tests/common/TestAppServices.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "platform/base/Profile.h"

namespace ktgridctrlmousetest_local {

using namespace gridtest;

constexpr std::uint32_t kHelpMode = 0x10000000;

class GridMouse : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 360, 250}, &host, 5), 0u);
        FillGrid(grid, 10);
        grid.sizes.SetRowHeights(30, 1, grid.GetRowCount());  // header 0-20, row r from 20 + 30 (r - 1)
        grid.SetFlags(kGridRowResize, false);
        grid.SetFocusCell(4, 2);
    }
    void TearDown() override
    {
        if (CPublicData* pd = GetPublicData()) pd->ClearOptions(kHelpMode, 0);
        GridFixture::TearDown();
    }
    void Mouse(plat::MsgId msg, int x, int y, std::uint32_t flags = 0)
    {
        grid.send(msg, flags, plat::makeLParam(x, y));
    }
    int ProfileInt(const char* key) { return plat::profile::readInt("system", key, -1, app.GetProfileFile()); }

    commontest::TestAppServices app;
    RecordingHost host;
    InstrumentGrid grid;
};

TEST_F(GridMouse, DraggingARowDividerSizesEveryBodyRowAndKeepsTheHeight)
{
    Mouse(plat::WM_MOUSEMOVE, 10, 78);  // near the bottom of row 2 (50-80)
    EXPECT_EQ(grid.mouse.state, 6u);
    Mouse(plat::WM_LBUTTONDOWN, 10, 78, plat::MK_LBUTTON);
    EXPECT_EQ(grid.mouse.state, 7u);
    Mouse(plat::WM_MOUSEMOVE, 10, 62, plat::MK_LBUTTON);
    Mouse(plat::WM_LBUTTONUP, 10, 62);  // 12 px: at least 20
    for (int r = 1; r < grid.GetRowCount(); ++r) EXPECT_EQ(grid.sizes.GetRowHeight(r), 20) << r;
    EXPECT_EQ(grid.sizes.GetRowHeight(0), 20);
    EXPECT_EQ(ProfileInt("表格行高度"), 20);
    EXPECT_EQ(grid.mouse.state, 0u);
}

TEST_F(GridMouse, DraggingAColumnDividerSetsTheColumnsWidth)
{
    grid.SetFlags(kGridColResize, false);
    Mouse(plat::WM_MOUSEMOVE, 178, 10);  // near the right edge of column 2 (120-180)
    EXPECT_EQ(grid.mouse.state, 8u);
    Mouse(plat::WM_LBUTTONDOWN, 178, 10, plat::MK_LBUTTON);
    EXPECT_EQ(grid.mouse.state, 9u);
    Mouse(plat::WM_MOUSEMOVE, 200, 10, plat::MK_LBUTTON);
    Mouse(plat::WM_LBUTTONUP, 200, 10);
    EXPECT_EQ(grid.sizes.GetColumnWidth(2), 80);
    EXPECT_EQ(grid.sizes.GetColumnWidth(3), 60);
    // The width change fits the title row to its texts.
    const int y = grid.sizes.GetRowHeight(0) / 2;
    Mouse(plat::WM_MOUSEMOVE, 201, y);  // just right of the left edge of column 3: column 2 meant
    EXPECT_EQ(grid.mouse.state, 8u);
    Mouse(plat::WM_LBUTTONDOWN, 201, y, plat::MK_LBUTTON);
    Mouse(plat::WM_LBUTTONUP, 150, y);
    EXPECT_EQ(grid.sizes.GetColumnWidth(2), 30);
    Mouse(plat::WM_MOUSEMOVE, 150, 100);  // the body: no divider
    EXPECT_EQ(grid.mouse.state, 0u);
}

TEST_F(GridMouse, AReleaseAtThePressPointResizesNothing)
{
    Mouse(plat::WM_MOUSEMOVE, 10, 78);
    Mouse(plat::WM_LBUTTONDOWN, 10, 78, plat::MK_LBUTTON);
    Mouse(plat::WM_LBUTTONUP, 10, 78);
    for (int r = 1; r < grid.GetRowCount(); ++r) EXPECT_EQ(grid.sizes.GetRowHeight(r), 30) << r;
    EXPECT_EQ(ProfileInt("表格行高度"), -1);
}

TEST_F(GridMouse, ADoubleClickNearARowsTopFitsTheRowAbove)
{
    Mouse(plat::WM_MOUSEMOVE, 10, 52);  // 2 px below the top of row 2
    ASSERT_EQ(grid.mouse.state, 6u);
    Mouse(plat::WM_LBUTTONDBLCLK, 10, 52, plat::MK_LBUTTON);
    EXPECT_NE(grid.sizes.GetRowHeight(1), 30);
    EXPECT_EQ(grid.sizes.GetRowHeight(2), 30);
    plat::Point top;
    ASSERT_TRUE(grid.geometry.GetCellTopLeft(2, 0, &top));
    Mouse(plat::WM_MOUSEMOVE, 10, top.y + 28);  // near its bottom: the row itself
    Mouse(plat::WM_LBUTTONDBLCLK, 10, top.y + 28, plat::MK_LBUTTON);
    EXPECT_NE(grid.sizes.GetRowHeight(2), 30);
}

TEST_F(GridMouse, ARightPressOnATitleRowKeepsTheFocus)
{
    Mouse(plat::WM_RBUTTONDOWN, 150, 5, plat::MK_RBUTTON);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 2));
    Mouse(plat::WM_RBUTTONDOWN, 150, 60, plat::MK_RBUTTON);  // on row 2, column 2
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
}

TEST_F(GridMouse, InHelpModeAClickShowsTheHelpAndMovesNothing)
{
    GetPublicData()->SetOptions(kHelpMode, 0);
    grid.SetHelpID("[行情表格]");
    Mouse(plat::WM_LBUTTONDOWN, 150, 60, plat::MK_LBUTTON);
    Mouse(plat::WM_LBUTTONUP, 150, 60);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 2));
    EXPECT_FALSE(GetPublicData()->HasOptions(kHelpMode, 0));
    CKtDataTip* tip = FindDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Title(), "[行情表格]");
    EXPECT_EQ(tip->Text(), "这是什么?");  // no help file yet
    Pump();
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(GridMouse, InHelpModeARightReleaseWithoutTheMainFrameEndsHelpMode)
{
    GetPublicData()->SetOptions(kHelpMode, 0);
    Mouse(plat::WM_RBUTTONDOWN, 150, 60, plat::MK_RBUTTON);  // nothing in help mode
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 2));
    EXPECT_TRUE(GetPublicData()->HasOptions(kHelpMode, 0));
    Mouse(plat::WM_RBUTTONUP, 150, 60);
    EXPECT_FALSE(GetPublicData()->HasOptions(kHelpMode, 0));
}

TEST_F(GridMouse, AfterAClickTheOwnerGetsTheGridsId)
{
    Mouse(plat::WM_LBUTTONDOWN, 150, 110, plat::MK_LBUTTON);  // row 4, column 2: the focus cell
    EXPECT_EQ(grid.mouse.state, 10u);
    Mouse(plat::WM_LBUTTONUP, 150, 110);
    ASSERT_EQ(grid.edits.size(), 1u);  // a second click on the focus cell edits
    EXPECT_EQ(grid.edits[0].key, plat::VK_LBUTTON);
    ASSERT_TRUE(uitest::waitFor([&] { return !host.commands.empty(); }, 1000));
    EXPECT_EQ(host.commands[0].first, 5u);
    EXPECT_EQ(host.commands[0].second, grid.id());

    Mouse(plat::WM_LBUTTONDOWN, 150, 140, plat::MK_LBUTTON);  // row 5: moves the focus
    EXPECT_EQ(grid.GetFocusCell(), CCellID(5, 2));
    Mouse(plat::WM_LBUTTONUP, 150, 140);
}

TEST_F(GridMouse, AShiftClickKeepsTheFocusAsTheAnchor)
{
    Mouse(plat::WM_LBUTTONDOWN, 150, 140, plat::MK_LBUTTON | plat::MK_SHIFT);
    EXPECT_EQ(grid.mouse.anchorCell, CCellID(4, 2));
    Mouse(plat::WM_LBUTTONUP, 150, 140);
    Mouse(plat::WM_LBUTTONDOWN, 90, 170, plat::MK_LBUTTON);
    EXPECT_EQ(grid.mouse.anchorCell, CCellID(6, 1));
    Mouse(plat::WM_LBUTTONUP, 90, 170);
}

TEST_F(GridMouse, SelectionCoversTheRangeAndBounds)
{
    grid.selection.Range(2, 1, 3, 2, false);
    EXPECT_TRUE(grid.GetCellStateWord(2, 1) & kCellSelected);
    EXPECT_TRUE(grid.GetCellStateWord(3, 2) & kCellSelected);
    EXPECT_FALSE(grid.GetCellStateWord(4, 2) & kCellSelected);
    EXPECT_EQ(grid.selection.Bounds(), GridCellRange(2, 1, 3, 2));
    EXPECT_TRUE(grid.clipboard.CanCopy());
    grid.selection.Range(-1, -1, -1, -1, false);
    EXPECT_FALSE(grid.GetCellStateWord(2, 1) & kCellSelected);
    EXPECT_FALSE(grid.clipboard.CanCopy());
}

TEST_F(GridMouse, NoticesGoOutOnlyWithTheFlag)
{
    grid.ClearFlags(kGridNotify);
    EXPECT_EQ(grid.SendMessageToParent(1, 1, kGridEndLabelEdit), 0);
    EXPECT_TRUE(host.notices.empty());
    grid.SetFlags(kGridNotify, false);
    grid.SendMessageToParent(1, 1, kGridEndLabelEdit);
    EXPECT_EQ(host.notices, (std::vector<int>{-106}));
}



}  // namespace ktgridctrlmousetest_local
using namespace ktgridctrlmousetest_local;
