// A page seen through each of the interfaces a caller may hold is the one page: what is set
// through one is read through another, and the button bar's view casts back to the page.
#include "host/PaneHost.h"

#include "host/FakePaneHost.h"

#include <gtest/gtest.h>

#include <type_traits>

static_assert(std::is_base_of_v<BitButtonView, PaneCanvas>);
static_assert(std::is_base_of_v<PaneCanvas, PaneHost> && std::is_base_of_v<PaneLayout, PaneHost>
    && std::is_base_of_v<PaneObjects, PaneHost> && std::is_base_of_v<PaneTools, PaneHost>
    && std::is_base_of_v<PaneInstrument, PaneHost> && std::is_base_of_v<PaneState, PaneHost>
    && std::is_base_of_v<PaneStyle, PaneHost> && std::is_base_of_v<PaneLinks, PaneHost>
    && std::is_base_of_v<PaneRequests, PaneHost>);
// Only the page is deleted as a whole; a narrow interface is never owned.
static_assert(!std::is_destructible_v<PaneState> && !std::is_destructible_v<PaneTools>);

TEST(PaneHost, WhatOneInterfaceSetsAnotherReads)
{
    FakePaneHost page;
    PaneHost& host = page;

    PaneState& state = host;
    state.SetViewKind(7);
    EXPECT_EQ(host.GetViewKind(), 7);
    EXPECT_TRUE(host.IsViewKind(7));

    PaneTools& tools = host;
    tools.SetCurrentTool(3);
    EXPECT_EQ(host.GetCurrentTool(), 3);

    PaneInstrument& instrument = host;
    page.period = 0x0105;
    EXPECT_EQ(instrument.SetPeriod(0x0206), 0x0100);
    EXPECT_EQ(host.GetPeriod(), 0x0206);

    PaneStyle& style = host;
    page.viewStyle = kViewStyleTabTop | kViewStyleSpecial;
    EXPECT_EQ(style.TestViewStyle(kViewStyleTabTop), kViewStyleTabTop);

    PaneCanvas& canvas = host;
    page.viewRect = plat::Rect{1, 2, 30, 40};
    plat::Rect shown{};
    canvas.GetViewRect(&shown);
    EXPECT_EQ(shown.right, 30);
    canvas.InvalidateObject(nullptr);
    ASSERT_EQ(page.invalidated.size(), 1u);
    EXPECT_EQ(page.invalidated.front(), nullptr);
}

TEST(PaneHost, TheButtonBarViewCastsBackToThePage)
{
    FakePaneHost page;
    BitButtonView* bar = &page;
    EXPECT_EQ(static_cast<PaneHost*>(bar), static_cast<PaneHost*>(&page));
    EXPECT_EQ(static_cast<void*>(bar), static_cast<void*>(static_cast<PaneHost*>(&page)));
}
