// The page tab strip: tabs appended in call order with their parameters, looked up by text.
#include "controls/AdvTabCtrl.h"

#include "ControlTestHost.h"
#include "platform/paint/Screen.h"

namespace advtabctrltest_local {

using namespace ctltest;

class PageTabsTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(host.Make({0, 0, 400, 100}));
        ASSERT_TRUE(tabs.create(plat::WS_VISIBLE, {0, 0, 400, 30}, host, 950));
    }
    void TearDown() override
    {
        tabs.destroy();
        host.destroy();
        ControlTest::TearDown();
    }
    int Append(const std::string& text, std::uintptr_t param)
    {
        return tabs.AddTab(plat::TCIF_TEXT | plat::TCIF_PARAM, tabs.getItemCount(), text, -1, param);
    }
    CommandHost host;
    CAdvTabCtrl tabs;
};

TEST_F(PageTabsTest, TabsAddedInTurnKeepOrderAndParameters)
{
    const std::vector<std::pair<std::string, std::uintptr_t>> pages = {
        {"分时走势", 101}, {"技术分析", 102}, {"报价列表", 103}};
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(Append(pages[i].first, pages[i].second), int(i));
    ASSERT_EQ(tabs.getItemCount(), 3);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(tabs.getItemText(int(i)), pages[i].first);
        EXPECT_EQ(tabs.getItemData(int(i)), pages[i].second);
        EXPECT_EQ(tabs.getItemImage(int(i)), -1);
    }
    // A mask without the parameter leaves it 0; one with the image keeps the image.
    EXPECT_EQ(tabs.AddTab(plat::TCIF_TEXT | plat::TCIF_IMAGE, 3, "资讯", 2, 999), 3);
    EXPECT_EQ(tabs.getItemData(3), 0u);
    EXPECT_EQ(tabs.getItemImage(3), 2);
    EXPECT_EQ(tabs.AddTab(plat::TCIF_TEXT, -1, "坏", -1, 0), -1);
}

TEST_F(PageTabsTest, FindTabFindsTheFirstTabOfThatText)
{
    EXPECT_EQ(tabs.FindTab("分时走势"), -1);
    Append("分时走势", 1);
    Append("技术分析", 2);
    EXPECT_EQ(tabs.FindTab("技术分析"), 1);
    EXPECT_EQ(tabs.FindTab("分时走势"), 0);
    Append("分时走势", 3);
    EXPECT_EQ(tabs.FindTab("分时走势"), 0);
    EXPECT_EQ(tabs.FindTab("新闻"), -1);
    EXPECT_EQ(tabs.FindTab(""), -1);
}

TEST_F(PageTabsTest, ColoursOfTheChain)
{
    plat::setSysColor(plat::COLOR_WINDOWTEXT, plat::rgb(1, 2, 3));
    CBaseTabCtrl base;
    EXPECT_EQ(base.GetTabColor(), kTestFace);
    EXPECT_EQ(base.GetTabTextColor(), plat::rgb(1, 2, 3));
    EXPECT_EQ(tabs.GetTabTextColor(), plat::rgb(0, 0, 0));
    EXPECT_EQ(tabs.OnTabHook(1, 2, 3, 4), 0);
}

}  // namespace advtabctrltest_local
using namespace advtabctrltest_local;
