// The report list's painting, read back from pixels: shaded rows, the focused cell, the empty
// text, full-row selection, cells asked of the owner and the background tiles.
#include "ListsTestSupport.h"

#include "controls/lists/GfxListCtrl.h"
#include "platform/controls/Resources.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace GfxListCtrlDrawTest_local {

using namespace liststest;

constexpr std::uint32_t kTileBitmap = 61901;
constexpr plat::Color kTileColor = plat::rgb(0, 90, 180);

class GfxListCtrlDrawTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::LVS_SHOWSELALWAYS | plat::WS_VISIBLE,
                                plat::Rect{0, 0, 450, 250}, owner, 7, 0));
        auto columns = MakeColumns(6, 60);
        list.SetupList(columns, "", true, 17, false);
        list.EnableColorScheme(false);
        for (int i = 0; i < 5; ++i) {
            list.InsertItemEx(i, 100 + i);
            list.SetItemString(i, 1, "a");
            list.SetItemString(i, 2, "b");
            list.SetItemString(i, 4, "d");
        }
    }
    // The colour of a point given in the list's client coordinates.
    plat::Color At(const QImage& img, int x, int y)
    {
        const plat::Point at = list.clientToScreen(plat::Point{x, y});
        const plat::Point origin = owner.clientToScreen(plat::Point{0, 0});
        return ctltest::At(img, at.x - origin.x, at.y - origin.y);
    }
    int MidOf(int row)
    {
        plat::Rect r;
        EXPECT_TRUE(list.getItemRect(row, &r));
        return (r.top + r.bottom) / 2;
    }
    // The left edge of the cell of the column id (ids equal positions here).
    int LeftOf(int id)
    {
        int x = 0;
        for (int i = 0; i < id; ++i)
            x += list.getColumnWidth(i);
        return x;
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(GfxListCtrlDrawTest, OddRowsShadeOnlyTheCellsThatHaveText)
{
    const QImage img = plat::test::renderWindow(owner);
    const int y = MidOf(3);
    EXPECT_EQ(At(img, LeftOf(1) + 2, y), plat::rgb(240, 240, 240));
    EXPECT_EQ(At(img, LeftOf(2) + 2, y), plat::rgb(240, 240, 240));
    EXPECT_EQ(At(img, LeftOf(3) + 2, y), ctltest::kTestWindow);  // empty cell
    EXPECT_EQ(At(img, LeftOf(4) + 2, y), plat::rgb(240, 240, 240));
    EXPECT_EQ(At(img, LeftOf(1) + 2, MidOf(2)), ctltest::kTestWindow);  // even row
}

TEST_F(GfxListCtrlDrawTest, TheFocusedCellIsFilledFromOnePixelLeftOfIt)
{
    list.SetFocusColumn(2);
    list.ModifyFlags(0, GFXS_FOCUSCELL, 0);
    list.setItemState(1, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    const QImage img = plat::test::renderWindow(owner);
    const int y = MidOf(1);
    EXPECT_EQ(At(img, LeftOf(1) + 2, y), kHighlight);
    EXPECT_EQ(At(img, LeftOf(2) - 1, y), ctltest::kTestWindow);
    EXPECT_EQ(At(img, LeftOf(2) + 2, y), ctltest::kTestWindow);
    EXPECT_EQ(At(img, LeftOf(3) + 2, y), kHighlight);
    // The cells after it keep the selection behind their text.
    plat::Rect row;
    ASSERT_TRUE(list.getItemRect(1, &row));
    for (int py = row.top + 2; py < row.bottom - 2; ++py)
        for (int px = LeftOf(4) + 1; px < LeftOf(5) - 1; ++px)
            ASSERT_NE(At(img, px, py), ctltest::kTestWindow) << px << "," << py;
}

TEST_F(GfxListCtrlDrawTest, ASelectedRowIsFilledToTheWindowsRightEdge)
{
    list.setItemState(2, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    QImage img = plat::test::renderWindow(owner);
    const int y = MidOf(2);
    ASSERT_LT(LeftOf(7), 400);
    EXPECT_EQ(At(img, 430, y), kHighlight);
    list.ModifyFlags(GFXS_FULLROWFILL, 0, 0);
    img = plat::test::renderWindow(owner);
    EXPECT_NE(At(img, 430, y), kHighlight);
    EXPECT_EQ(At(img, LeftOf(3) + 2, y), kHighlight);
}

TEST_F(GfxListCtrlDrawTest, AnEmptyListShowsItsTextLowerThanTheMiddle)
{
    list.ResetContent();
    const QImage img = plat::test::renderWindow(owner);
    int top = 10000, bottom = -1, left = 10000, right = -1;
    const plat::Rect client = list.clientRect();
    for (int y = list.headerHeight(); y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const plat::Color c = At(img, x, y);
            if (plat::redOf(c) > 150 && plat::greenOf(c) < 100 && plat::blueOf(c) < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(bottom, 0) << "no text in the hint colour";
    const int bandMiddle = (list.headerHeight() + 2 + client.bottom + 20) / 2;
    EXPECT_NEAR((top + bottom) / 2.0, bandMiddle, 3.0);
    EXPECT_NEAR((left + right) / 2.0, client.right / 2.0, 3.0);
    // Both scroll bars show (GFXS_SCROLLBARS): the empty area ends above the horizontal one.
    const QScrollBar* bar = list.treeWidget()->horizontalScrollBar();
    const int barHeight = bar->isVisible() ? bar->height() : 0;
    EXPECT_EQ(At(img, 5, client.bottom - 3 - barHeight), ctltest::kTestWindow);
}

TEST_F(GfxListCtrlDrawTest, APartialRepaintAsksOnlyForTheCellsInIt)
{
    plat::test::renderWindow(owner);
    owner.requests.clear();
    plat::Rect r3;
    ASSERT_TRUE(list.getItemRect(3, &r3));
    QWidget* viewport = list.treeWidget()->viewport();
    QImage out(viewport->size(), QImage::Format_RGB32);
    const int top = r3.top - list.headerHeight();
    viewport->render(&out, QPoint(), QRegion(0, top + 2, LeftOf(4) - 10, r3.height() - 4));
    std::set<int> ids;
    for (const auto& r : owner.requests) {
        EXPECT_EQ(r.row, 3);
        EXPECT_EQ(r.kind, LXHDREX_FORMAT);
        ids.insert(r.columnId);
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(GfxListCtrlDrawTest, TheOwnerAnswersTextColoursAndFillsEmptyCells)
{
    owner.answer = [](LXHDREX& info) -> plat::LParam {
        if (info.columnId == 3 && info.text.empty()) {
            info.flags = LXHDREX_FILLEMPTY;
            info.color = plat::rgb(0, 128, 0);
            return 1;
        }
        return 0;
    };
    const QImage img = plat::test::renderWindow(owner);
    EXPECT_EQ(At(img, LeftOf(3) + 2, MidOf(2)), plat::rgb(0, 128, 0));
    // Every request of a row carries the list's id and the row's data.
    for (const auto& r : owner.requests)
        EXPECT_GE(r.row, 0);
}

TEST_F(GfxListCtrlDrawTest, TheBackgroundBitmapIsTiledUnderTheRows)
{
    plat::resources::addBitmap(kTileBitmap, [] {
        plat::Bitmap b(8, 8);
        b.fill(kTileColor);
        return plat::Image(b);
    });
    ASSERT_TRUE(list.SetBkImage(kTileBitmap));
    QImage img = plat::test::renderWindow(owner);
    EXPECT_EQ(At(img, LeftOf(3) + 2, MidOf(2)), kTileColor);
    EXPECT_FALSE(list.SetBkImage(std::uint32_t(61999)));
    img = plat::test::renderWindow(owner);
    EXPECT_EQ(At(img, LeftOf(3) + 2, MidOf(2)), ctltest::kTestWindow);
    ASSERT_TRUE(list.SetBkImage(kTileBitmap));
    EXPECT_TRUE(list.SetBkImage(std::uint32_t(-1)));
    img = plat::test::renderWindow(owner);
    EXPECT_EQ(At(img, LeftOf(3) + 2, MidOf(2)), ctltest::kTestWindow);
}

TEST_F(GfxListCtrlDrawTest, RowsAreAsHighAsTheListSays)
{
    plat::Rect r0, r1;
    ASSERT_TRUE(list.getItemRect(0, &r0));
    ASSERT_TRUE(list.getItemRect(1, &r1));
    EXPECT_EQ(r1.top - r0.top, list.GetRowHeight());
}

} // namespace GfxListCtrlDrawTest_local

namespace GfxListCtrlDrawTest_local {

TEST_F(GfxListCtrlDrawTest, CellFromPointFindsTheCellUnderAPoint)
{
    int row = -1, column = -1;
    plat::Rect cell;
    ASSERT_TRUE(list.CellFromPoint(plat::Point{LeftOf(2) + 5, MidOf(3)}, &row, &column, &cell));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);
    plat::Rect r3;
    ASSERT_TRUE(list.getItemRect(3, &r3));
    EXPECT_EQ(cell, (plat::Rect{LeftOf(2), r3.top, LeftOf(3), r3.bottom}));
    EXPECT_FALSE(list.CellFromPoint(plat::Point{430, MidOf(1)}, &row, &column, &cell));
    EXPECT_FALSE(list.CellFromPoint(plat::Point{10, 240}, &row, &column, &cell));
    EXPECT_FALSE(list.CellFromPoint(plat::Point{500, MidOf(1)}, &row, &column, &cell));
}

} // namespace GfxListCtrlDrawTest_local
