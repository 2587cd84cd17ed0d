// The grid in the program's frames, pages and table windows, reached through the program's
// control host: paging on a resize, the table's scroll bars, page keys, the zoom button and the
// name click.
#include "tests/app/mainframe/ChildFrameFixture.h"

#include "app/mainframe/ControlHostImpl.h"
#include "common/settings/FilterMenuPath.h"
#include "controls/grid/GridFlags.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "tests/controls/grid/GridKindsSupport.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <cstring>
#include <vector>

namespace controlhostimpltest_local {

using namespace gridtest;

class GridPagesOnSize : public GridFixture {};

TEST_F(GridPagesOnSize, TheCurrentChildFramesPagedGridLaysOutAgainOnANewHeight)
{
    plat::MdiFrame main;
    ASSERT_TRUE(main.createMain("main", {0, 0, 600, 500}));
    // The current child frame is the main frame's active one.
    SetMainFrameWindow(&main);
    struct Unset {
        ~Unset() { SetMainFrameWindow(nullptr); }
    } unset;
    auto* child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page"));
    ASSERT_NE(child, nullptr);
    main.mdiActivate(child);
    ASSERT_EQ(GetCurrentChildFrame(&main), child);
    PagedGrid grid;
    ASSERT_NE(grid.Create({0, 0, 300, 220}, child, 3), 0u);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.sizes.SetRowHeight(0, 20);
    // Rows per page by the client height (the grid takes its frame's style, bars and all).
    auto rowsFor = [&] { return (grid.clientRect().height() - 20) / 20; };
    grid.pageTable.Layout(46, 0, 0);
    const int before = rowsFor();
    ASSERT_EQ(grid.pageTable.pageRows, before);
    grid.moveWindow(0, 0, 300, 320);
    EXPECT_EQ(rowsFor(), before + 5);
    EXPECT_EQ(grid.pageTable.pageRows, before + 5);
    grid.pageTable.pageRows = 0;
    grid.moveWindow(0, 0, 200, 320);  // the same height: no new layout
    EXPECT_EQ(grid.pageTable.pageRows, 0);

    // A grid outside the current child frame keeps its pages.
    HostWindow host;
    PagedGrid other;
    ASSERT_NE(other.Create({0, 0, 300, 220}, &host, 4), 0u);
    other.SetColumnCount(2);
    other.SetFixedRowCount(1);
    other.sizes.SetRowHeight(0, 20);
    other.pageTable.Layout(46, 0, 0);
    const int rows = other.pageTable.pageRows;
    other.moveWindow(0, 0, 300, 320);
    EXPECT_EQ(other.pageTable.pageRows, rows);
    grid.destroy();
    main.destroy();
}

// A grid in a quote-table window, which lends it its skinned bars.
class TableHostedGrid : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        InstallControlHost();  // the table lends its bars through the program's host
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 313, 213};
        ASSERT_TRUE(table.create(p));
        ASSERT_NE(grid.Create(table.GetGridArea(), &table, 2), 0u);
        Fill(grid);
    }
    plat::ScrollInfo Info(CMyScrollBar* bar)
    {
        plat::ScrollInfo si;
        bar->GetScrollInfo(&si);
        return si;
    }
    CTableBaseWnd table;
    KeyedGrid grid;
};

TEST_F(TableHostedGrid, ResetScrollBarsFillsTheTableBars)
{
    CMyScrollBar* v = grid.scrollBars.VertBar();
    CMyScrollBar* h = grid.scrollBars.HorzBar();
    ASSERT_TRUE(v && h);
    EXPECT_EQ(v->GetGridWnd(), &grid);
    EXPECT_EQ(table.GetScrollBar(2, &grid), nullptr);
    const plat::ScrollInfo vi = Info(v);
    EXPECT_EQ(vi.nMax, 30 * 20 - 1);
    EXPECT_EQ(vi.nPage, 200u - 27u);
    EXPECT_EQ(vi.nPos, 0);
    const plat::ScrollInfo hi = Info(h);
    EXPECT_EQ(hi.nMax, 190);
    EXPECT_EQ(hi.nPage, 300u);
    grid.scrollBars.SetPosition(plat::SB_VERT, 40);
    EXPECT_EQ(Info(v).nPos, 40);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 40);
}

TEST_F(TableHostedGrid, ALineDownOnTheTableBarMovesTheFocusRowAlong)
{
    grid.SetFocusCell(3, 1);
    CMyScrollBar* v = grid.scrollBars.VertBar();
    ASSERT_NE(v, nullptr);
    const plat::Rect down = v->GetPartRect(plat::SB_LINEDOWN);
    v->windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(3, down.top + 2));
    v->windowProc(plat::WM_LBUTTONUP, 0, plat::makeLParam(3, down.top + 2));
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 20);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 1));
    // The old focus row drawn plain, the new one selected.
    ASSERT_EQ(grid.drawnRows.size(), 2u);
    EXPECT_EQ(grid.drawnRows[0], std::make_pair(3, false));
    EXPECT_EQ(grid.drawnRows[1], std::make_pair(4, true));
}

// A grid in a page of a child frame.
class GridKeysInFrame : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_TRUE(page.createView(*child, {0, 0, 500, 350}, 1, nullptr));
        ASSERT_NE(grid.Create({0, 0, 300, 120}, &page, 5), 0u);
        FillGrid(grid, 20);
        grid.SetFocusCell(2, 1);
    }
    void DestroyWindows() override
    {
        grid.destroy();
        page.destroy();
    }
    CViewCutPage page;
    InstrumentGrid grid;
};

TEST_F(GridKeysInFrame, EscClearsTheSortFirstThenGoesBack)
{
    grid.sorting.column = 2;
    grid.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    EXPECT_EQ(grid.sorting.column, -1);
    EXPECT_TRUE(ChildFrameProbe::GetReceivedCommands(*child).empty());
    grid.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{30009}));
}

TEST_F(GridKeysInFrame, F2HandsThePageTheFocusRowsCode)
{
    child->setActiveView(&page);
    ASSERT_EQ(child->GetActivePage(), &page);
    formula::FormulaParamInfo current;
    // Stale bytes on purpose; the record is trivially copyable, only its constructor zeroes it.
    std::memset(static_cast<void*>(&current), 0xAB, sizeof current);
    page.SetCurrentCode(&current);
    grid.send(plat::WM_KEYDOWN, plat::VK_F2, 0);
    const auto& calls = page.KeyActions().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, 2);
    const std::uint8_t expected[8] = {0x01, 0x11, '6', '0', '0', '0', '0', '2'};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&calls[0].record);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[8 + i], expected[i]) << i;
    EXPECT_EQ(bytes[7], 0xAB);
    EXPECT_EQ(bytes[16], 0xAB);
    grid.send(plat::WM_SYSKEYDOWN, plat::VK_F10, 0);
    EXPECT_EQ(calls.back().key, 10);
}

// Each detail key of the grid opens its own detail of the focus row on the active page: F1 the
// trade detail, F2 the price table, F10 the company file.
TEST_F(GridKeysInFrame, EachDetailKeyOpensItsOwnDetailOnTheActivePage)
{
    child->setActiveView(&page);
    struct Case {
        plat::MsgId msg;
        std::uint32_t key;
        int opened;
    } cases[] = {
        {plat::WM_KEYDOWN, plat::VK_F1, 1},
        {plat::WM_KEYDOWN, plat::VK_F2, 2},
        {plat::WM_SYSKEYDOWN, plat::VK_F10, 10},
    };
    const auto& calls = page.KeyActions().Calls();
    for (const Case& c : cases) {
        const std::size_t before = calls.size();
        grid.send(c.msg, c.key, 0);
        ASSERT_EQ(calls.size(), before + 1) << c.key;
        EXPECT_EQ(calls.back().key, c.opened) << c.key;
    }
}

TEST_F(GridKeysInFrame, F10WithoutAnActivePageDoesNothing)
{
    child->setActiveView(nullptr);
    grid.send(plat::WM_SYSKEYDOWN, plat::VK_F10, 0);
    grid.send(plat::WM_KEYDOWN, plat::VK_F1, 0);
    EXPECT_TRUE(page.KeyActions().Calls().empty());
    grid.noRecords = true;
    child->setActiveView(&page);
    grid.send(plat::WM_KEYDOWN, plat::VK_F1, 0);
    EXPECT_TRUE(page.KeyActions().Calls().empty());
}

// A grid in one of two pages of the current child frame.
class GridZoomButton : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_TRUE(page.createView(*child, {0, 0, 340, 300}, 1, nullptr));
        ASSERT_TRUE(other.createView(*child, {340, 0, 680, 300}, 2, nullptr));
        child->setActiveView(&page);
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &page, 5), 0u);
        FillGrid(grid, 5);
    }
    void DestroyWindows() override
    {
        grid.destroy();
        page.destroy();
        other.destroy();
    }
    CViewCutPage page;
    CViewCutPage other;
    InstrumentGrid grid;
};

TEST_F(GridZoomButton, APressInTheZoomSquareZoomsThePage)
{
    EXPECT_TRUE(page.IsZoomable());
    EXPECT_FALSE(other.IsZoomable());  // not the active page
    other.SetViewState(2);
    EXPECT_TRUE(other.IsZoomable());
    page.SetViewState(0x1000000);  // pages that come forward on a click
    grid.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(292, 8));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{29987}));
    EXPECT_EQ(grid.GetFocusCell(), CCellID());  // nothing else happens
    grid.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(100, 30));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child).size(), 1u);
    EXPECT_EQ(page.Steps().activateClicks, 2);
}

TEST_F(GridZoomButton, ThePaintPlacesTheZoomButtonOnlyInAZoomablePage)
{
    DrawBitButton* button = grid.m_ZoomButtons.GetButton(0);
    ASSERT_NE(button, nullptr);
    button->rect = {};
    PaintNow(grid);
    // The button keeps the page's logical units.
    plat::Rect expected{284, 0, 300, 16};
    page.DPtoLPRect(&expected);
    EXPECT_EQ(button->rect, expected);

    other.destroy();  // one page left: no zoom button
    EXPECT_FALSE(page.IsZoomable());
    button->rect = {};
    PaintNow(grid);
    EXPECT_EQ(button->rect, plat::Rect{});
    grid.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(292, 8));
    EXPECT_TRUE(ChildFrameProbe::GetReceivedCommands(*child).empty());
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
        for (std::uint32_t c : ChildFrameProbe::GetReceivedCommands(*child))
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
    ChildFrameProbe::ClearReceivedCommands(*child);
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

}  // namespace controlhostimpltest_local
