// The registered frame application host: the free calls go to it, and without one they give
// null or false and do nothing, so a page works before the program registers its host.
#include "host/FrameAppHost.h"

#include "host/AppMessages.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

class FakeFrameAppHost final : public FrameAppHost {
public:
    plat::Window* OpenViewFrame(std::uint16_t viewType, const void*, std::uint32_t, const void*,
                                std::intptr_t) override
    {
        opened.push_back(viewType);
        return nullptr;
    }
    plat::Window* FindViewFrame(std::uint16_t viewType) override
    {
        found.push_back(viewType);
        return viewType == 9 ? &frame : nullptr;
    }
    plat::DocTemplate* FindViewTypeTemplate(std::uint16_t) override { return nullptr; }
    void ShowFrameSubTitle(const std::string& name, int keep) override { subTitles.emplace_back(name, keep); }
    void ShowMainPageTabMenu(int x, int y, int tab) override { tabMenus.emplace_back(x, y, tab); }
    void ShowOrderProgramsMenu(plat::Window* owner, int x, int y) override
    {
        orderMenus.emplace_back(owner, x, y);
    }
    void ShowNotice(const std::string& text, int mode) override { notices.emplace_back(text, mode); }
    int AutoConnectFlag() override { return 1; }

    std::vector<std::uint16_t> opened;
    std::vector<std::uint16_t> found;
    plat::Window frame;  // the open frame of view type 9
    std::vector<std::pair<std::string, int>> subTitles;
    std::vector<std::tuple<int, int, int>> tabMenus;
    std::vector<std::tuple<plat::Window*, int, int>> orderMenus;
    std::vector<std::pair<std::string, int>> notices;
};

class FrameAppHostTest : public ::testing::Test {
protected:
    void SetUp() override { SetFrameAppHost(&fake); }
    void TearDown() override { SetFrameAppHost(nullptr); }
    FakeFrameAppHost fake;
};

} // namespace

TEST(FrameAppHostUnregistered, EveryCallGivesNullOrFalseAndDoesNothing)
{
    ASSERT_EQ(GetFrameAppHost(), nullptr);
    plat::Window window;
    EXPECT_EQ(OpenViewFrame(7), nullptr);
    EXPECT_EQ(FindViewFrame(7), nullptr);
    EXPECT_EQ(FindViewTypeTemplate(7), nullptr);
    ShowFrameSubTitle("p", 1);
    ShowMainPageTabMenu(1, 2, 3);
    ShowOrderProgramsMenu(&window, 1, 2);
    ShowFrameNotice("n", 0);
    EXPECT_EQ(FrameAutoConnectFlag(), 0);
}

TEST_F(FrameAppHostTest, TheCallsReachTheRegisteredHost)
{
    plat::Window other;
    EXPECT_EQ(OpenViewFrame(7), nullptr);
    EXPECT_EQ(fake.opened, std::vector<std::uint16_t>{7});
    EXPECT_EQ(FindViewFrame(9), &fake.frame);
    EXPECT_EQ(FindViewFrame(7), nullptr);
    EXPECT_EQ(fake.found, (std::vector<std::uint16_t>{9, 7}));
    EXPECT_EQ(fake.opened, std::vector<std::uint16_t>{7});  // finding opens nothing
    ShowFrameSubTitle("p");
    ShowFrameSubTitle("", 1);
    EXPECT_EQ(fake.subTitles, (std::vector<std::pair<std::string, int>>{{"p", 0}, {"", 1}}));
    ShowMainPageTabMenu(10, 20, 3);
    EXPECT_EQ(fake.tabMenus, (std::vector<std::tuple<int, int, int>>{{10, 20, 3}}));
    ShowOrderProgramsMenu(&other, 5, 6);
    EXPECT_EQ(fake.orderMenus, (std::vector<std::tuple<plat::Window*, int, int>>{{&other, 5, 6}}));
    ShowFrameNotice("n", 1);
    EXPECT_EQ(fake.notices, (std::vector<std::pair<std::string, int>>{{"n", 1}}));
    EXPECT_EQ(FrameAutoConnectFlag(), 1);
}

TEST(AppMessages, NothingIsPostedWithoutTheMessageWindow)
{
    ASSERT_EQ(AppMessageWindow(), 0u);
    EXPECT_FALSE(PostAppMessage(kMsgShowLogin));
    EXPECT_FALSE(PostAppMessage(kMsgLoginStatus, 0, "text"));
}
