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
