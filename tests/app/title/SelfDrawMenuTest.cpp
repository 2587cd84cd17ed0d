// The more menu's owner-drawn items.
#include "app/title/SelfDrawMenu.h"

#include "TitleTestSupport.h"
#include "app/title/SelfMenuItemData.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Screen.h"

#include <QImage>
#include <gtest/gtest.h>

namespace selfdrawmenu_local {

struct MenuFixture {
    plat::Bitmap normal = titletest::Filled(40, 12, 0x0000FF);
    plat::Bitmap hover = titletest::Filled(40, 12, 0x00FF00);
    CSelfMenuItemData data;
    QImage image{60, 20, QImage::Format_RGB32};
    std::unique_ptr<plat::Dc> dc;

    MenuFixture()
    {
        data.m_pImage = &normal;
        data.m_pHoverImage = &hover;
        image.fill(Qt::white);
        dc = std::make_unique<plat::Dc>(image);
    }
    plat::DrawItemStruct Item(std::uint32_t action, std::uint32_t state)
    {
        plat::DrawItemStruct item;
        item.ctlType = plat::ODT_MENU;
        item.itemAction = action;
        item.itemState = state;
        item.dc = dc.get();
        item.rcItem = plat::Rect{2, 3, 58, 17};
        item.itemData = reinterpret_cast<std::uintptr_t>(&data);
        return item;
    }
};

} // namespace selfdrawmenu_local
using namespace selfdrawmenu_local;

TEST(SelfDrawMenu, CountsInsertedItemsAndKnowsTheBorder)
{
    apptest::EnsurePlatformApp();
    CSelfDrawMenu menu;
    EXPECT_EQ(menu.m_nBorderWidth, plat::getSystemMetrics(plat::SM_CXBORDER));
    EXPECT_EQ(menu.m_nInsertedItems, 0);
    EXPECT_TRUE(menu.InsertItem(0, plat::MF_BYPOSITION | plat::MF_STRING, 1, "一"));
    EXPECT_TRUE(menu.InsertItem(1, plat::MF_BYPOSITION | plat::MF_STRING, 2, "二"));
    EXPECT_EQ(menu.m_nInsertedItems, 2);
    EXPECT_EQ(menu.getMenuItemCount(), 2);
    EXPECT_EQ(menu.getMenuString(1, plat::MF_BYPOSITION), "二");
}

TEST(SelfDrawMenu, DrawsTheImagesBySelection)
{
    apptest::EnsurePlatformApp();
    CSelfDrawMenu menu;
    MenuFixture f;
    // Drawn whole and not selected: the normal image at the item's corner.
    plat::DrawItemStruct item = f.Item(plat::ODA_DRAWENTIRE, 0);
    menu.DrawItem(item);
    EXPECT_EQ(f.dc->getPixel(2, 3), 0x0000FFu);
    EXPECT_EQ(f.dc->getPixel(41, 14), 0x0000FFu);
    EXPECT_EQ(f.dc->getPixel(1, 3), 0xFFFFFFu);
    // Selected: the hover image over it.
    item = f.Item(plat::ODA_SELECT, plat::ODS_SELECTED);
    menu.DrawItem(item);
    EXPECT_EQ(f.dc->getPixel(2, 3), 0x00FF00u);
    // Deselected: the normal image again.
    item = f.Item(plat::ODA_SELECT, 0);
    menu.DrawItem(item);
    EXPECT_EQ(f.dc->getPixel(2, 3), 0x0000FFu);
    // A record without its hover image paints nothing.
    f.image.fill(Qt::white);
    f.data.m_pHoverImage = nullptr;
    item = f.Item(plat::ODA_DRAWENTIRE, 0);
    menu.DrawItem(item);
    EXPECT_EQ(f.dc->getPixel(2, 3), 0xFFFFFFu);
    item.itemData = 0;
    menu.DrawItem(item);
    EXPECT_EQ(f.dc->getPixel(2, 3), 0xFFFFFFu);
}

TEST(SelfDrawMenu, MeasuresByTheNormalImage)
{
    apptest::EnsurePlatformApp();
    CSelfDrawMenu menu;
    MenuFixture f;
    plat::MeasureItemStruct item;
    item.itemWidth = 80;
    item.itemHeight = 20;
    item.itemData = reinterpret_cast<std::uintptr_t>(&f.data);
    menu.MeasureItem(item);
    EXPECT_EQ(item.itemWidth, 40 - plat::getSystemMetrics(plat::SM_CXMENUCHECK) + 1);
    EXPECT_EQ(item.itemHeight, 12);
    // Without a normal image the record stays as it is.
    f.data.m_pImage = nullptr;
    item.itemWidth = 80;
    item.itemHeight = 20;
    menu.MeasureItem(item);
    EXPECT_EQ(item.itemWidth, 80);
    EXPECT_EQ(item.itemHeight, 20);
}
