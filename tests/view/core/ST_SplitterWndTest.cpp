// The page splitter: the two-pane ratio and locks, the fixed styles, bar drags, hiding and
// showing a column, the pane lookup and data arrival passed on to the panes.
#include "frame/FrameTestSupport.h"
#include "view/ViewTestSupport.h"
#include "view/KtSplitViewBase.h"
#include "view/core/ST_SplitterWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace stsplitterwndtest_local {

// A splitter whose panes report locks as the test sets them.
class LockingSplitter : public ST_SplitterWnd {
public:
    using ST_SplitterWnd::ST_SplitterWnd;
    bool IsPaneWidthLocked(int row, int col) override { return col == 0 ? lock0 : lock1; }
    bool lock0 = false;
    bool lock1 = false;
    using ST_SplitterWnd::StopTracking;
};

// A pane that counts "OST Comm Data".
class DataPane : public plat::Window {
public:
    int data = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("OST Comm Data")) {
            ++data;
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class SplitterTest : public viewtest::ProgramDirTest {
protected:
    void Make(int style, int width, int cols = 2)
    {
        ASSERT_TRUE(split.createStatic(m_top, 1, cols));
        for (int c = 0; c < cols; ++c)
            ASSERT_TRUE(panes[c].createChild(split, plat::Rect{0, 0, 10, 10}, split.idFromRowCol(0, c)));
        split.SetSplitStyle(style);
        split.moveWindow(plat::Rect{0, 0, width, 300});
    }
    void TearDown() override
    {
        split.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    int Current(int col)
    {
        int cur = 0;
        split.getColumnInfo(col, &cur, nullptr);
        return cur;
    }
    LockingSplitter split{0, true};
    DataPane panes[3];
};

TEST_F(SplitterTest, RatioSplitsAnOddWidth)
{
    Make(kSplitStyleComposite, 801);
    split.RecalcLayoutEx(false);
    EXPECT_EQ(Current(0), 401);
    EXPECT_EQ(Current(1), 400);
    EXPECT_EQ(panes[0].windowRect().width(), 401);
    EXPECT_EQ(panes[1].windowRect().width(), 398);
}

struct LockCase {
    int width, min0, min1;
    bool lock0, lock1;
    int first, second;
};

TEST_F(SplitterTest, LockedPanesShareOrKeepTheirMinimums)
{
    const LockCase cases[] = {
        {801, 300, 300, true, true, 400, 401},
        {801, 500, 400, true, true, 500, 400},
        {1001, 200, 0, true, false, 200, 801},
    };
    Make(kSplitStyleComposite, 801);
    for (const LockCase& c : cases) {
        split.moveWindow(plat::Rect{0, 0, c.width, 300});
        split.setColumnInfo(0, 100, c.min0);
        split.setColumnInfo(1, 100, c.min1);
        split.lock0 = c.lock0;
        split.lock1 = c.lock1;
        split.RecalcLayoutEx(false);
        EXPECT_EQ(Current(0), c.first) << c.width << " " << c.min0 << " " << c.min1;
        EXPECT_EQ(Current(1), c.second) << c.width << " " << c.min0 << " " << c.min1;
    }
}

TEST_F(SplitterTest, DragWithAMinimumChangesNothingAndStopsAtIt)
{
    Make(kSplitStyleComposite, 801);
    split.RecalcLayoutEx(false);
    split.setColumnInfo(0, 401, 300);
    split.StopTracking(false, 0, 100);
    EXPECT_EQ(Current(0), 401);
    EXPECT_EQ(Current(1), 400);
    EXPECT_EQ(split.idealColumnSize(0), 300);  // below the minimum: held at it

    split.ResetMinSizes();
    split.StopTracking(false, 0, 250);
    EXPECT_EQ(Current(0), 250);
    EXPECT_EQ(Current(1), 551);
    EXPECT_NEAR(split.GetSplitRatio(), 250.0f / 801.0f, 1e-4);
}

TEST_F(SplitterTest, FixedStyleWithoutRightColumnGivesTheLeftAll)
{
    Make(kSplitStyleFixed, 801);
    split.setColumnInfo(0, 300, 0);
    split.setColumnInfo(1, 0, 0);
    split.RecalcLayout();
    EXPECT_EQ(Current(1), 0);
    EXPECT_GE(Current(0), 801 - split.gapX());
}

TEST_F(SplitterTest, HidingAndShowingAColumnRestoresSizesAndIds)
{
    Make(kSplitStyleComposite, 801);
    split.RecalcLayoutEx(false);
    EXPECT_TRUE(split.IsPaneHidden(-1));
    split.HideColumn(0);
    EXPECT_TRUE(split.IsPaneHidden(0));
    EXPECT_EQ(split.columnCount(), 1);
    EXPECT_EQ(split.GetPaneAt(0, 0), &panes[1]);
    EXPECT_FALSE(panes[0].isVisible());
    split.HideColumn(0);  // one at a time
    EXPECT_EQ(split.columnCount(), 1);

    split.TogglePane(0);
    EXPECT_TRUE(split.IsPaneHidden(-1));
    EXPECT_EQ(split.columnCount(), 2);
    EXPECT_EQ(split.GetPaneAt(0, 0), &panes[0]);
    EXPECT_EQ(split.GetPaneAt(0, 1), &panes[1]);
    EXPECT_EQ(panes[0].controlId(), split.idFromRowCol(0, 0));
    EXPECT_EQ(Current(0), 401);
    EXPECT_EQ(Current(1), 400);
    EXPECT_TRUE(panes[0].isVisible());
}

TEST_F(SplitterTest, ToggleSoloHidesTheOtherPaneAndBack)
{
    Make(kSplitStyleComposite, 801);
    split.ToggleSolo(&panes[1]);
    EXPECT_TRUE(split.IsPaneHidden(0));
    split.ToggleSolo(&panes[1]);
    EXPECT_TRUE(split.IsPaneHidden(-1));
}

TEST_F(SplitterTest, PaneLookupOutsideTheGridIsNull)
{
    Make(kSplitStyleComposite, 801);
    EXPECT_EQ(split.GetPaneAt(-1, 0), nullptr);
    EXPECT_EQ(split.GetPaneAt(split.rowCount(), 0), nullptr);
    EXPECT_EQ(split.GetPaneAt(0, 1), &panes[1]);
}

TEST_F(SplitterTest, MaximizedCellIsForgottenWhenItIsGone)
{
    Make(kSplitStyleGrid, 801);
    split.SetMaximizedPane(0, 1);
    EXPECT_TRUE(split.HasMaximizedPane());
    split.SetMaximizedPane(0, 5);
    EXPECT_FALSE(split.HasMaximizedPane());
    EXPECT_FALSE(split.HasMaximizedPane());
}

TEST_F(SplitterTest, LocksOnlyForItsOwnPanes)
{
    Make(kSplitStyleComposite, 801);
    split.RecalcLayoutEx(false);
    plat::Window stranger;
    int size = 120;
    EXPECT_FALSE(split.LockPaneSize(&stranger, &size, kLockPaneWidth, true));
    EXPECT_TRUE(split.LockPaneSize(&panes[0], &size, kLockPaneWidth, true));
    int cur = 0, minimum = 0;
    split.getColumnInfo(0, &cur, &minimum);
    EXPECT_EQ(minimum, 120);
    EXPECT_TRUE(split.LockPaneSize(&panes[0], &size, 0, true));
    split.getColumnInfo(0, &cur, &minimum);
    EXPECT_EQ(minimum, 0);
}

// The panes hear their frame's answers themselves: a record sent to the splitter goes to none.
TEST_F(SplitterTest, CommDataSentToTheSplitterGoesToNoPane)
{
    Make(kSplitStyleComposite, 801);
    const plat::MsgId msg = plat::registerMessage("OST Comm Data");
    split.send(msg, 0, 0);
    split.send(msg, 1, 42);
    EXPECT_EQ(panes[0].data + panes[1].data, 0);
}

}  // namespace stsplitterwndtest_local

namespace stsplitterwndtest_nested_local {

using stsplitterwndtest_local::DataPane;

// A split unit whose lock bits the test sets.
class LockUnit : public CKtSplitViewBase {
public:
    bool Make(plat::Window& parent, std::uint32_t id)
    {
        return createChild(parent, plat::Rect{0, 0, 10, 10}, id);
    }
};

class NestedSplitterTest : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        ASSERT_TRUE(outer.createStatic(m_top, 1, 2));
        ASSERT_TRUE(unit.Make(outer, outer.idFromRowCol(0, 0)));
        ASSERT_TRUE(right.createChild(outer, plat::Rect{0, 0, 10, 10}, outer.idFromRowCol(0, 1)));
        outer.SetSplitStyle(kSplitStyleComposite);
        outer.moveWindow(plat::Rect{0, 0, 801, 300});
        outer.RecalcLayoutEx(false);
    }
    void TearDown() override
    {
        if (inner.exists()) inner.destroy();
        outer.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    void SplitTheUnit()
    {
        ASSERT_TRUE(inner.createStatic(unit, 1, 2));
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE(innerPanes[c].createChild(inner, plat::Rect{0, 0, 10, 10}, inner.idFromRowCol(0, c)));
        inner.SetSplitStyle(kSplitStyleComposite);
        inner.moveWindow(plat::Rect{0, 0, 400, 300});
        inner.RecalcLayoutEx(false);
    }
    int Minimum(ST_SplitterWnd& s, int col)
    {
        int cur = 0, minimum = 0;
        s.getColumnInfo(col, &cur, &minimum);
        return minimum;
    }
    ST_SplitterWnd outer{0, true};
    ST_SplitterWnd inner{0, true};
    LockUnit unit;
    DataPane right;
    DataPane innerPanes[2];
};

TEST_F(NestedSplitterTest, AUnitAnswersItsOwnLockUnlessItIsSplit)
{
    EXPECT_FALSE(outer.IsPaneWidthLocked(0, 0));
    unit.AddViewStyle(0x2000, false);
    EXPECT_TRUE(outer.IsPaneWidthLocked(0, 0));
    EXPECT_FALSE(outer.IsPaneHeightLocked(0, 0));
    EXPECT_FALSE(outer.IsPaneWidthLocked(0, 1));  // not a unit
    EXPECT_FALSE(outer.IsPaneWidthLocked(0, 5));
    SplitTheUnit();
    EXPECT_FALSE(outer.IsPaneWidthLocked(0, 0));
    EXPECT_TRUE(unit.IsSizeLocked());
}

TEST_F(NestedSplitterTest, ALockTravelsUpAndResetReleasesEveryLevel)
{
    SplitTheUnit();
    int size = 150;
    EXPECT_TRUE(inner.LockPaneSize(&innerPanes[0], &size, kLockPaneWidth, true));
    EXPECT_EQ(Minimum(inner, 0), 150);
    EXPECT_EQ(Minimum(outer, 0), 150);
    EXPECT_EQ(Minimum(outer, 1), 0);
    outer.ResetMinSizes();
    EXPECT_EQ(Minimum(inner, 0), 0);
    EXPECT_EQ(Minimum(outer, 0), 0);
}

} // namespace stsplitterwndtest_nested_local

namespace stsplitterwndtest_frame_local {

// A child frame that counts the changes of its page.
class CountingFrame : public CKtChildFrame {
public:
    int changes = 0;
    void AddPageCounter(int n) override { changes += n; }
};

class SplitterInFrameTest : public frametest::FrameTest {};

TEST_F(SplitterInFrameTest, AMovedBarCountsAsAChangeOfThePage)
{
    CountingFrame* frame = Open<CountingFrame>("split", plat::Rect{0, 0, 820, 400});
    ASSERT_NE(frame, nullptr);
    ST_SplitterWnd split{0, true};
    ASSERT_TRUE(split.createStatic(*frame, 1, 2));
    stsplitterwndtest_local::DataPane panes[2];
    for (int c = 0; c < 2; ++c)
        ASSERT_TRUE(panes[c].createChild(split, plat::Rect{0, 0, 10, 10}, split.idFromRowCol(0, c)));
    split.SetSplitStyle(kSplitStyleComposite);
    split.moveWindow(plat::Rect{0, 0, 801, 300});
    split.StopTracking(false, 0, 300);
    EXPECT_EQ(frame->changes, 1);
    split.StopTracking(false, 0, 350);
    EXPECT_EQ(frame->changes, 2);
    split.destroy();
}

} // namespace stsplitterwndtest_frame_local
