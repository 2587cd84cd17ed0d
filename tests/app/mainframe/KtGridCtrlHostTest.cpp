// A grid inside a page view inside a child frame: the ancestors it finds, the zoom button,
// painting in the host page and the current child frame.
#include "tests/controls/grid/GridTestSupport.h"

#include "frame/ChildFrames.h"
#include "controls/DrawBitBut.h"
#include "frame/KtChildFrame.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Dc.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

namespace {

using gridtest::GridFixture;
using gridtest::HostWindow;

// A page whose drawing area leaves out a 10-px top bar.
class TestPage : public CViewCutPage {
public:
    void GetViewRect(plat::Rect* rc) override
    {
        *rc = clientRect();
        rc->top += 10;
    }
};

class GridHost : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(main.createMain("main", {0, 0, 800, 600}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 600, 400}));
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(page.createView(*child, {0, 0, 500, 350}, 1, nullptr));
        main.mdiActivate(child);  // the current child frame is the active one
    }
    void TearDown() override
    {
        grid.destroy();
        page.destroy();
        SetMainFrameWindow(nullptr);
        main.destroy();
        GridFixture::TearDown();
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
    TestPage page;
    CKtGridCtrl grid;
};

TEST_F(GridHost, FindsItsPageAndChildFrame)
{
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &page, 0), 0u);
    EXPECT_EQ(grid.GetParentPage(), &page);
    EXPECT_EQ(grid.GetOwnerView(), &page);
    EXPECT_EQ(grid.GetParentChildFrame(), child);
    EXPECT_EQ(GetCurrentChildFrame(), child);
    EXPECT_TRUE(grid.ForwardToParentPage(&page));
    EXPECT_EQ(child->GetFocusView(), &page);
    EXPECT_FALSE(grid.ForwardToParentPage(nullptr));
}

TEST_F(GridHost, TheChildFrameRecordsTheCommandsItGets)
{
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &page, 0), 0u);
    grid.GetParentChildFrame()->send(plat::WM_COMMAND, 30009, 0);
    GetCurrentChildFrame()->send(plat::WM_COMMAND, 29987, 0);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{30009, 29987}));
}

TEST_F(GridHost, AGridInAPageGetsTheZoomButton)
{
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &page, 0), 0u);
    ASSERT_EQ(grid.m_ZoomButtons.GetCount(), 1);
    const DrawBitButton* zoom = grid.m_ZoomButtons.GetButton(0);
    EXPECT_EQ(zoom->bitmapFile, "放大.bmp");
    EXPECT_EQ(zoom->commandId, 15);
    EXPECT_EQ(zoom->tip, "放大/缩小本视图");
    grid.RelayoutOnSize();
    // The button keeps the page's logical units.
    plat::Rect expected{300 - 16, 0, 300, 16};
    page.DPtoLPRect(&expected);
    EXPECT_EQ(zoom->rect.left, expected.left);
    EXPECT_EQ(zoom->rect.right, expected.right);

    HostWindow outside;
    CKtGridCtrl plain;
    ASSERT_NE(plain.Create({0, 0, 100, 100}, &outside, 0), 0u);
    EXPECT_EQ(plain.m_ZoomButtons.GetCount(), 0);
    EXPECT_EQ(plain.GetParentPage(), nullptr);
    EXPECT_EQ(plain.GetParentChildFrame(), nullptr);
}

TEST_F(GridHost, PaintingInTheHostUsesThePageArea)
{
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &page, 0), 0u);
    plat::Rect rc;
    grid.GetGridRect(&rc);
    EXPECT_EQ(rc, (plat::Rect{0, 0, 300, 200}));
    grid.hostLink.paintInHost = true;
    grid.GetGridRect(&rc);
    EXPECT_EQ(rc, (plat::Rect{0, 10, 500, 250}));  // 100 px above the page's bottom
    EXPECT_TRUE(grid.InvalidateGrid());
    EXPECT_TRUE(grid.InvalidateGridRect({0, 0, 10, 10}));
    auto dc = grid.GetGridDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->dc().surfaceSize().cx, 500);  // the page's surface
}

TEST_F(GridHost, TheGridRectangleTracksItsHeight)
{
    ASSERT_NE(grid.Create({0, 0, 300, 200}, &page, 0), 0u);
    grid.SetFixedRowCount(1);
    EXPECT_TRUE(grid.UpdateGridRect());
    EXPECT_EQ(grid.pageTable.lastGridRect.top, 20);  // below the one header row
    EXPECT_FALSE(grid.UpdateGridRect());
    grid.moveWindow(0, 0, 300, 150);
    EXPECT_TRUE(grid.UpdateGridRect());
    EXPECT_EQ(grid.pageTable.lastGridRect.height(), 130);
}

} // namespace

namespace {

class CountedGrid : public CKtGridCtrl {
public:
    explicit CountedGrid(int* gone) : m_gone(gone) {}
    ~CountedGrid() override { ++*m_gone; }
    int* m_gone;
};

class GridLifetime : public gridtest::GridFixture {};

TEST_F(GridLifetime, AMemberGridOutlivesItsWindow)
{
    int gone = 0;
    {
        auto host = std::make_unique<gridtest::HostWindow>();
        CountedGrid grid(&gone);
        ASSERT_NE(grid.Create({0, 0, 100, 100}, host.get(), 0), 0u);
        grid.SetRowCount(3);
        host.reset();  // the parent goes first and takes the grid's window with it
        EXPECT_FALSE(grid.exists());
        EXPECT_EQ(gone, 0);
        EXPECT_EQ(grid.GetRowCount(), 0);  // emptied when its window went
    }
    EXPECT_EQ(gone, 1);
}

TEST_F(GridLifetime, AHeapGridHandedToItsWindowGoesWithIt)
{
    int gone = 0;
    gridtest::HostWindow host;
    auto grid = std::make_unique<CountedGrid>(&gone);
    ASSERT_NE(grid->Create({0, 0, 100, 100}, &host, 0), 0u);
    grid->m_bAutoDelete = true;
    grid.release()->destroy();
    EXPECT_EQ(gone, 1);
}

} // namespace

namespace {

class CurrentChildFrame : public gridtest::GridFixture {};

TEST_F(CurrentChildFrame, NoneWithoutALiveChildFrame)
{
    EXPECT_EQ(GetCurrentChildFrame(), nullptr);
    plat::MdiFrame main;
    ASSERT_TRUE(main.createMain("main", {0, 0, 400, 300}));
    auto* child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page"));
    ASSERT_NE(child, nullptr);
    main.mdiActivate(child);
    EXPECT_EQ(GetCurrentChildFrame(&main), child);
    EXPECT_EQ(GetCurrentChildFrame(), nullptr);  // no main frame
    child->destroy();
    EXPECT_EQ(GetCurrentChildFrame(&main), nullptr);
    main.destroy();
}

} // namespace
