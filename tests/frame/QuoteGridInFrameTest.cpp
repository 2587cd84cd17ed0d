// The quote grid with the real child frame around it: the frame's back command that deletes the
// grid under the key, and the zoomed pane the frame leaves and enters again around its chart page.
#include "tests/frame/GridChildFrameFixture.h"

#include "frame/ChildFrameProbe.h"
#include "frame/InstrumentPages.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Messages.h"

#include <memory>

namespace quote_grid_in_frame_local {

using gridtabletest::ChildFrameFixture;
using gridtabletest::RecordingPage;
using gridtabletest::RowListGrid;
using gridtabletest::TestGridTable;

// A page frame whose back command (Esc) deletes the grid, as bringing another report back does.
class BackDeletesGridFrame : public CKtChildFrame {
public:
    static inline std::unique_ptr<TestGridTable> grid;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        if (id == 30009) grid.reset();
        return CKtChildFrame::onCommand(id, code, from);
    }
};
const plat::ClassRegistration<plat::MdiChild, BackDeletesGridFrame> g_backDeletes("BackDeletesGridFrame");

class QuoteGridInFrameTest : public ChildFrameFixture {};

// The grid is gone when Esc comes back from its frame: nothing more is done with it (the
// terminal crashed when Esc brought an earlier report back).
TEST_F(QuoteGridInFrameTest, AKeyThatDeletesTheGridEndsThere)
{
    auto* frame = dynamic_cast<BackDeletesGridFrame*>(
        main.createChildFrame("BackDeletesGridFrame", "report", {0, 0, 600, 400}));
    ASSERT_NE(frame, nullptr);
    BackDeletesGridFrame::grid = std::make_unique<TestGridTable>();
    ASSERT_TRUE(BackDeletesGridFrame::grid->Create(plat::Rect{0, 0, 300, 200}, frame, 1004));
    BackDeletesGridFrame::grid->OnKeyDown(plat::VK_ESCAPE, 1, 0);
    EXPECT_EQ(BackDeletesGridFrame::grid, nullptr);
    BackDeletesGridFrame::grid.reset();
    frame->destroy();
}

// An owner page split into the inner page, both in the child frame, and a grid in the owner.
class QuoteGridLinkedPanesInFrameTest : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_TRUE(owner.createView(*child, plat::Rect{0, 0, 400, 300}, 1, nullptr));
        ASSERT_TRUE(inner.createView(*child, plat::Rect{400, 0, 600, 300}, 2, nullptr));
        table.Create(plat::Rect{0, 0, 380, 280}, &owner, 1005);
        table.layout = {quotecol::kCode, quotecol::kName, quotecol::kPrice};
        table.Setup(kTableColumns);
        table.SetStocksFromArray({Share(0), Share(1), Share(2)}, 3);
        table.SetRowCount(4);
        table.SetFocusCell(1, 1);
        owner.current = Share(7);
        owner.SetInnerView(&inner);
        owner.GridLinks().SetSplitViewStyle(0);
        inner.GridLinks().SetSinglePaneShown(false);
        ASSERT_EQ(table.LocateHostPage(), 1);
    }
    void TearDown() override
    {
        table.destroy();
        owner.destroy();
        inner.destroy();
        ChildFrameFixture::TearDown();
    }
    RecordingPage owner;
    RecordingPage inner;
    RowListGrid<TestGridTable> table;
};

TEST_F(QuoteGridLinkedPanesInFrameTest, AZoomedPaneIsLeftAndEnteredAgainAroundTheChartPage)
{
    inner.GridLinks().SetSinglePaneShown(true);
    RecordingPage chart;
    ASSERT_TRUE(chart.createView(*child, plat::Rect{0, 300, 600, 480}, 3, nullptr));
    chart.SetViewKind(3);
    chart.ShowRightSmallChart(0);
    ChildFrameProbe::ClearReceivedCommands(*child);
    InstrumentList list;
    list.page = &owner;
    list.window = &table;
    list.linked = true;
    EXPECT_EQ(OpenInstrumentPage(child, Share(1), PageKind::Default, list), nullptr);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{29987, 29987}));
    EXPECT_FALSE(chart.Columns().IsRightSmallChartShown());  // restored as it was
    EXPECT_EQ(owner.selections, (std::vector<RecordingPage::Selection>{{13, Share(1), 1}}));
}

} // namespace quote_grid_in_frame_local
