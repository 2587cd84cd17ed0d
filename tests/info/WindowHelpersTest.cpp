// The shared window helpers: market kinds of drag requests and placing by the main window.
#include "app/ChildFrames.h"
#include "common/instruments/MarketWord.h"
#include "formula/data/DragDataInfo.h"
#include "info/WindowHelpers.h"
#include "info/WindowPlacement.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "view/ViewCutPage.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WindowHelpersTest, OnlyTheShowRequestComparesMarketKinds)
{
    newstest::EnsureApp();
    CViewCutPage view;
    formula::DragDataInfo record;
    const std::uint16_t other = 0x2000;
    std::memcpy(record.code, &other, 2);
    view.GetCurrentCode()->market = 0x1100;
    std::memcpy(view.GetCurrentCode()->code, "600000", 6);
    EXPECT_TRUE(IsSameMarketKindAsView(&view, 0x1001, &record));
    EXPECT_TRUE(IsSameMarketKindAsView(nullptr, kDragShowInstrument, &record));
    EXPECT_TRUE(IsSameMarketKindAsView(&view, kDragShowInstrument, nullptr));
    EXPECT_FALSE(IsSameMarketKindAsView(&view, kDragShowInstrument, &record));
    const std::uint16_t same = 0x1101;
    std::memcpy(record.code, &same, 2);
    EXPECT_EQ(IsSameMarketKindAsView(&view, kDragShowInstrument, &record),
              GetMarketKind(0x1100) == GetMarketKind(0x1101));
    EXPECT_EQ(GetCurrentMarketCategory(0x2000), 0x2000);
    EXPECT_EQ(ThemeHookNoOp(-2, 0), 1);
}

TEST(WindowHelpersTest, PlacingByTheMainWindowsPageArea)
{
    newstest::EnsureApp();
    plat::MdiFrame main;
    ASSERT_TRUE(main.createMain("main", plat::Rect {50, 40, 650, 520}));
    SetMainFrameWindow(&main);
    plat::Window pop;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 100, 60};
    ASSERT_TRUE(pop.create(p));
    ASSERT_NE(main.mdiClient(), nullptr);
    const plat::Rect area = main.mdiClient()->clientToScreen(main.mdiClient()->clientRect());

    EXPECT_TRUE(PlaceWindowByMainFrame(&pop, kPlaceAtMdiTopLeft));
    EXPECT_EQ(pop.windowRect().left, area.left);
    EXPECT_EQ(pop.windowRect().top, area.top);
    EXPECT_TRUE(PlaceWindowByMainFrame(&pop, kPlaceCentreOnMain));
    const plat::Rect outer = main.windowRect();
    EXPECT_EQ(pop.windowRect().left, outer.left + (outer.width() - 100) / 2);
    EXPECT_TRUE(PlaceWindowByMainFrame(&pop, kPlaceAtMdiBottomRight));
    EXPECT_EQ(pop.windowRect().left, area.right);
    EXPECT_EQ(pop.windowRect().top, area.bottom);
    EXPECT_EQ(pop.windowRect().width(), 100);
    EXPECT_FALSE(PlaceWindowByMainFrame(&pop, 3));
    EXPECT_FALSE(PlaceWindowByMainFrame(nullptr, 0));
    SetMainFrameWindow(nullptr);
    EXPECT_FALSE(PlaceWindowByMainFrame(&pop, 0));
}

}  // namespace
