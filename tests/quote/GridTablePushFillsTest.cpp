// The pushes of one tick of a quote table: which fill at once, which wait, and a table whose
// tick can't run.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "quote/GridTablePushFills.h"
#include "tests/controls/grid/GridTestSupport.h"

namespace {

GridTablePushFills::Pending PendingOf(int size)
{
    GridTablePushFills::Pending pending;
    pending.size = size;
    return pending;
}

class GridTablePushFillsTest : public ::testing::Test {
protected:
    GridTablePushFillsTest() { gridtest::TheApp(); }
    void SetUp() override { plat::test::useSimulatedTimers(true); }
    void TearDown() override { plat::test::useSimulatedTimers(false); }
};

TEST_F(GridTablePushFillsTest, AfterARowsFirstPushItsPushesWaitForTheTicksEnd)
{
    plat::Window window;
    plat::CreateParams params;
    params.style = plat::WS_POPUP;
    params.rect = {0, 0, 10, 10};
    ASSERT_TRUE(window.create(params));
    GridTablePushFills fills(window, 7);
    const struct {
        const char* step;
        int row;
        bool fillsNow;
    } pushes[] = {
        {"the first push of row 1 starts the tick", 1, true},
        {"row 1 again waits", 1, false},
        {"row 2's first fills", 2, true},
        {"row 2 again waits", 2, false},
    };
    for (const auto& p : pushes) {
        EXPECT_EQ(fills.FillsNow(p.row), p.fillsNow) << p.step;
        if (!p.fillsNow) fills.Wait(p.row, PendingOf(p.row * 10));
    }
    EXPECT_TRUE(fills.Ticking());
    EXPECT_TRUE(fills.Fired(7));
    EXPECT_FALSE(fills.Fired(8));
    fills.Wait(1, PendingOf(99));  // a later push of the tick takes the row's place
    fills.Forget(2);               // row 2 was filled by an answer meanwhile
    const auto waited = fills.EndTick();
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_EQ(waited.at(1).size, 99);
    EXPECT_FALSE(fills.Ticking());
    EXPECT_FALSE(fills.Fired(7)) << "an ended tick is not taken for its timer's expiry";
    EXPECT_TRUE(fills.FillsNow(1)) << "a new tick's first push fills at once";
    fills.Wait(2, PendingOf(20));
    fills.Stop();
    EXPECT_TRUE(fills.EndTick().empty()) << "the window went: nothing waits";
}

TEST_F(GridTablePushFillsTest, WithoutATimerEveryPushFills)
{
    plat::Window window;  // never created: its timers don't run
    GridTablePushFills fills(window, 7);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fills.FillsNow(1)) << i;
    EXPECT_FALSE(fills.Ticking());
}

} // namespace
