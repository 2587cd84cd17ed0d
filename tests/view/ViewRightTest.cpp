// The right-hand view's side of the bottom pane's messages: the windows of tabs 40029-40048,
// their requests, the tab notices and the tab bar.
#include "view/ViewRight.h"

#include <gtest/gtest.h>

#include "chart/right/RightPaneRecord.h"
#include "common/instruments/StockUserInfo.h"

namespace {

RightPaneViewRecord Record(std::uintptr_t action, int tab)
{
    RightPaneViewRecord r;
    r.words[RightPaneViewRecord::kAction] = action;
    r.words[RightPaneViewRecord::kTab] = std::uintptr_t(tab);
    return r;
}

} // namespace

TEST(ViewRight, PaneWindowsAreShownAndHiddenThroughThePaneCommand)
{
    CViewRight view;
    StockUserInfo stock;
    RightPaneViewRecord show = Record(RightPaneViewRecord::kShow, 40030);
    show.words[RightPaneViewRecord::kStock] = reinterpret_cast<std::uintptr_t>(&stock);
    // No window is made for these tabs yet: every command answers 0.
    EXPECT_EQ(view.DispatchPageMessage(40030, &show), 0);
    EXPECT_EQ(view.DispatchPageMessage(40031, nullptr), 0);
    EXPECT_EQ(view.GetPaneCommands(), (std::vector<std::uint32_t>{40030, 40031}));
    // Outside 40029-40048 nothing reaches the pane command.
    EXPECT_EQ(view.DispatchPageMessage(40049, nullptr), 0);
    EXPECT_EQ(view.DispatchPageMessage(40028, nullptr), 0);
    EXPECT_EQ(view.GetPaneCommands().size(), 2u);
}

TEST(ViewRight, ARequestOfAPaneTabBuildsNothingYet)
{
    CViewRight view;
    int length = 99;
    RightPaneViewRecord ask = Record(RightPaneViewRecord::kNotice, 40033);
    ask.words[RightPaneViewRecord::kLength] = reinterpret_cast<std::uintptr_t>(&length);
    EXPECT_EQ(view.DispatchPageMessage(40033, &ask), 0);
    EXPECT_EQ(length, 0);
    // A request is no tab notice.
    EXPECT_EQ(view.GetNoticedTab(), -1);
    EXPECT_TRUE(view.GetPaneCommands().empty());
}

TEST(ViewRight, TabNoticesAndTheTabBarAreKept)
{
    CViewRight view;
    RightPaneViewRecord notice = Record(RightPaneViewRecord::kNotice, 40001);
    view.DispatchPageMessage(40001, &notice);
    EXPECT_EQ(view.GetNoticedTab(), 40001);
    notice = Record(RightPaneViewRecord::kNotice, 40036);
    view.DispatchPageMessage(40036, &notice);
    EXPECT_EQ(view.GetNoticedTab(), 40036);
    EXPECT_TRUE(view.IsTabBarShown());
    CKtView& asView = view;
    asView.ShowTabBar(false);
    EXPECT_FALSE(view.IsTabBarShown());
}

TEST(ViewRight, ThePaneCommandsKeptAreBounded)
{
    CViewRight view;
    // Every layout hides twenty windows; a long session must not grow the record.
    for (int i = 0; i < 500; ++i)
        view.DispatchPageMessage(40029 + i % 20, nullptr);
    EXPECT_LE(view.GetPaneCommands().size(), 64u);
    EXPECT_EQ(view.GetPaneCommands().back(), std::uint32_t(40029 + 499 % 20));
}
