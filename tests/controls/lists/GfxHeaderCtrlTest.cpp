// The report list's header: items in the scheme's colours, images for "%d_" titles and the
// sort mark.
#include "ListsTestSupport.h"

#include "common/UiHelpers.h"
#include "controls/lists/GfxListCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace GfxHeaderCtrlTest_local {

using namespace liststest;

class GfxHeaderCtrlTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                                plat::Rect{0, 0, 450, 250}, owner, 7, 0));
        auto columns = MakeColumns(3, 100, GFXC_SORTABLE);
        list.SetupList(columns, "", true, 17, false);
        list.InsertItemEx(0, 0);
        list.InsertItemEx(1, 0);
    }
    plat::Color At(const QImage& img, int x, int y)
    {
        const plat::Point at = list.clientToScreen(plat::Point{x, y});
        const plat::Point origin = owner.clientToScreen(plat::Point{0, 0});
        return ctltest::At(img, at.x - origin.x, at.y - origin.y);
    }
    // Pixels of a colour inside header item `position`, in rows [top, bottom).
    int Count(const QImage& img, int position, plat::Color c, int top, int bottom)
    {
        int left = 0;
        for (int i = 0; i < position; ++i)
            left += list.getColumnWidth(i);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < left + list.getColumnWidth(position); ++x)
                n += At(img, x, y) == c;
        return n;
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(GfxHeaderCtrlTest, ItemsTakeTheSchemesHeaderColours)
{
    const QImage img = plat::test::renderWindow(owner);
    EXPECT_EQ(At(img, 150, list.headerHeight() / 2), theColorManager.m_crHeaderBk);
    EXPECT_EQ(theColorManager.m_crHeaderBk, ctltest::kTestFace);
}

TEST_F(GfxHeaderCtrlTest, AnImageTitleShowsItsImageOnlyWhenTheListHasIt)
{
    plat::ImageList images(4, 4);
    for (int i = 0; i < 12; ++i) {
        plat::Bitmap b(4, 4);
        b.fill(plat::rgb(0, 0, std::uint8_t(10 + i)));
        images.add(plat::Image(b));
    }
    const plat::Color twelve = plat::rgb(250, 0, 250);
    list.SetHeaderImageList(&images);
    list.SetHeaderImage(2, 12);
    QImage img = plat::test::renderWindow(owner);
    EXPECT_EQ(Count(img, 2, twelve, 0, list.headerHeight()), 0);
    plat::Bitmap b(4, 4);
    b.fill(twelve);
    images.add(plat::Image(b));
    list.invalidate();
    img = plat::test::renderWindow(owner);
    EXPECT_EQ(Count(img, 2, twelve, 0, list.headerHeight()), 16);
}

TEST_F(GfxHeaderCtrlTest, TheFirstSortOfASortableColumnDrawsTheDownwardTriangle)
{
    plat::Dc measure;
    measure.selectFont(*CreateFontObject("宋体", 12, 0));
    const int o = 2 * measure.getTextExtent(" ").cx;
    ASSERT_GT(o, 1);
    const int h = list.headerHeight();
    plat::NmListView click;
    click.hdr.code = plat::LVN_COLUMNCLICK;
    click.iSubItem = 1;
    plat::LParam result = 0;
    ASSERT_TRUE(list.reflect(plat::WM_NOTIFY, 7, reinterpret_cast<plat::LParam>(&click), &result));
    ASSERT_EQ(list.GetHeaderCtrl().m_nSortAscending, 0);
    QImage img = plat::test::renderWindow(owner);
    // Downward: the flat edge on top, in the shadow colour.
    EXPECT_GE(Count(img, 1, ctltest::kTestShadow, o - 1, o), o / 2);
    EXPECT_EQ(Count(img, 1, ctltest::kTestHilite, h - o, h - o + 1), 0);
    ASSERT_TRUE(list.reflect(plat::WM_NOTIFY, 7, reinterpret_cast<plat::LParam>(&click), &result));
    ASSERT_EQ(list.GetHeaderCtrl().m_nSortAscending, 1);
    img = plat::test::renderWindow(owner);
    // Upward: the flat edge at the bottom, in the highlight colour.
    EXPECT_GE(Count(img, 1, ctltest::kTestHilite, h - o, h - o + 1), o / 2);
    EXPECT_EQ(Count(img, 2, ctltest::kTestHilite, 0, h), 0);  // no mark on other columns
}

} // namespace GfxHeaderCtrlTest_local

namespace GfxHeaderCtrlTest_local {

TEST_F(GfxHeaderCtrlTest, NoResizeStartsNearALockedColumnsDivider)
{
    CGfxHeaderCtrl& header = list.GetHeaderCtrl();
    // The leading column (0 wide, locked) has its divider at 0; column 1's at 100 is free.
    const int half = plat::getSystemMetrics(plat::SM_CXCURSOR) / 2;
    EXPECT_FALSE(header.CanResizeAt(0));
    EXPECT_TRUE(header.CanResizeAt(100));
    header.m_dwLockedWidth |= 1u << 1;
    EXPECT_FALSE(header.CanResizeAt(100));
    EXPECT_FALSE(header.CanResizeAt(100 + half - 1));
    EXPECT_TRUE(header.CanResizeAt(100 + half));
    EXPECT_TRUE(header.m_bResizeAllowed);
    header.m_dwLockedWidth = 0;
    EXPECT_TRUE(header.CanResizeAt(0));
}

} // namespace GfxHeaderCtrlTest_local

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace GfxHeaderCtrlTest_local {

// Mouse input on the list's header as the user gives it.
class HeaderMouse {
public:
    explicit HeaderMouse(plat::ListView& list) : m_vp(list.treeWidget()->header()->viewport()) {}
    void Send(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons, int y = -1)
    {
        if (y < 0)
            y = m_vp->height() / 2;
        QMouseEvent e(type, QPointF(x, y), m_vp->mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_vp, &e);
    }
    void Press(int x) { Send(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton); }
    void Move(int x) { Send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton); }
    void Release(int x) { Send(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton); }
    void Drag(int from, int to)
    {
        Press(from);
        Move(from + 3);
        Move(to);
        Release(to);
    }

private:
    QWidget* m_vp;
};

class GfxHeaderDragTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(CreateReportList(list, owner));
        auto columns = MakeColumns(4, 80, GFXC_SORTABLE);
        list.SetupList(columns, "拖放", true, 17, false);
        const int row = list.InsertItemEx(0, 0);
        for (int id = 1; id <= 4; ++id)
            list.SetItemInt(row, id, id * 10);
        plat::test::renderWindow(owner);
    }
    std::vector<int> Ids()
    {
        std::vector<int> out;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            out.push_back(list.GetColumnId(c));
        return out;
    }
    std::string Saved(int position)
    {
        return plat::profile::readString("GfxLists\\拖放", "DefColId " + std::to_string(position), "",
                                         path("Setting/Gfx-Column.ini"));
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

// Columns: 0 (0 wide), 1 at 0-80, 2 at 80-160, 3 at 160-240, 4 at 240-320.
TEST_F(GfxHeaderDragTest, ADropOnTheColumnsOwnEdgesMovesNothing)
{
    HeaderMouse mouse(list);
    mouse.Drag(40, 10);  // column 1 onto itself (its left edge)
    mouse.Drag(40, 100);  // onto column 2: the right edge of column 1
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Saved(1), "");
}

TEST_F(GfxHeaderDragTest, TwoPlacesRightMovesTheColumnAndRewritesTheLayout)
{
    HeaderMouse mouse(list);
    list.SortColumn(1, true);
    mouse.Drag(40, 200);  // column 1 dropped on column 3
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 1, 3, 4}));
    EXPECT_EQ(list.getItemText(0, 2), "10");
    EXPECT_EQ(Saved(1), "2");
    EXPECT_EQ(Saved(2), "1");
    EXPECT_EQ(list.GetHeaderCtrl().m_nSortColumn, 2);  // the mark went with the column
    EXPECT_FALSE(list.GetHeaderCtrl().IsDragging());
}

TEST_F(GfxHeaderDragTest, TheDropMarkerIsARedTriangleAtTheDropPositionsLeftEdge)
{
    HeaderMouse mouse(list);
    mouse.Press(40);
    mouse.Move(43);
    mouse.Move(200);
    CGfxHeaderCtrl& header = list.GetHeaderCtrl();
    ASSERT_TRUE(header.IsDragging());
    EXPECT_EQ(header.GetDropPosition(), 3);
    const int h = list.headerHeight();
    EXPECT_EQ(header.GetDropMarker(), (plat::Rect{156, h - 8, 164, h}));
    const QImage img = list.treeWidget()->header()->viewport()->grab().toImage();
    const QColor red = img.pixelColor(160, h - 3);
    EXPECT_EQ(red, QColor(255, 0, 0));
    // The dragged item is drawn inverted.
    const QColor inverted = img.pixelColor(40, 3);
    const plat::Color bk = theColorManager.m_crHeaderBk;
    EXPECT_EQ(inverted, QColor(255 - plat::redOf(bk), 255 - plat::greenOf(bk), 255 - plat::blueOf(bk)));
    // Past the last column the drop position is the column count.
    mouse.Move(400);
    EXPECT_EQ(header.GetDropPosition(), 5);
    mouse.Release(400);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 4, 1}));
}

TEST_F(GfxHeaderDragTest, WithoutTheDragSwitchOrAHandlerNothingMoves)
{
    HeaderMouse mouse(list);
    list.EnableHeaderDrag(false);
    mouse.Drag(40, 200);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
    list.EnableHeaderDrag(true);
    list.GetHeaderCtrl().SetDragHandler(nullptr, nullptr);
    mouse.Drag(40, 200);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GfxHeaderDragTest, APressedItemIsDrawnOffsetAndADoubleClickOnALockedDividerDoesNothing)
{
    HeaderMouse mouse(list);
    mouse.Press(120);
    EXPECT_EQ(list.headerPressedItem(), 2);
    mouse.Release(120);
    EXPECT_EQ(list.headerPressedItem(), -1);
    // Column 2 locked: its divider at 160 ignores a double click (which would fit the column).
    list.GetHeaderCtrl().m_dwLockedWidth |= 1u << 2;
    mouse.Send(QEvent::MouseButtonDblClick, 160, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list.getColumnWidth(2), 80);
    EXPECT_FALSE(list.GetHeaderCtrl().m_bResizeAllowed);
}

} // namespace GfxHeaderCtrlTest_local
