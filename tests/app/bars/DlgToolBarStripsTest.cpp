// The main tool bar strip, the page tab strip and the two title strips' layouts.
#include "app/bars/DlgToolBarMain.h"
#include "app/bars/DlgToolBarMainEx.h"
#include "app/bars/DlgToolBarMainLeft.h"
#include "app/bars/DlgToolBarPage.h"

#include "app/AppTestSupport.h"
#include "app/bars/BarResources.h"
#include "platform/controls/Resources.h"
#include "common/settings/PublicData.h"
#include "controls/OstToolBarBase.h"
#include "platform/frame/MdiFrame.h"
#include "view/OstCoolTab.h"

#include <gtest/gtest.h>

namespace dlgtoolbarstripstest_local {

class StripsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::EnsurePlatformApp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景")) pd->LoadSettings();
    }
    void SetUp() override { ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 1000, 700})); }
    void TearDown() override
    {
        SetTitlePanelMaker({});
        main.destroy();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    }
    // Panels whose buttons need 40 + kind pixels each way.
    static void InstallPanels()
    {
        SetTitlePanelMaker([](plat::Window& parent, const TitlePanelSpec& spec) {
            TitlePanel panel;
            auto w = std::make_unique<plat::Window>();
            if (!w->createChild(parent, plat::Rect{}, spec.id)) return panel;
            const int need = 40 + spec.kind;
            panel.extent = [need] { return plat::Rect{0, 0, need, need}; };
            panel.window = std::move(w);
            return panel;
        });
    }
    plat::MdiFrame main;
};

} // namespace dlgtoolbarstripstest_local
using namespace dlgtoolbarstripstest_local;

TEST_F(StripsTest, TheMainToolBarHasItsElevenButtonsWithPrompts)
{
    CDlgToolBarMain bar;
    EXPECT_EQ(bar.GetSize().cx, 30);
    ASSERT_TRUE(bar.Create(&main, 30883, 0x1400, 30883));
    ASSERT_NE(bar.GetToolBar(), nullptr);
    EXPECT_EQ(bar.GetToolBar()->buttonCount(), 11);
    EXPECT_EQ(bar.GetToolBar()->controlId(), kMainToolBarId);
    EXPECT_EQ(COstToolBarBase::TipText(29974), "隐藏/显示右边信息栏");
    EXPECT_EQ(COstToolBarBase::TipText(30006), "公式管理");
    bar.destroy();
    EXPECT_EQ(bar.GetToolBar(), nullptr);
}

TEST_F(StripsTest, EachMainToolBarButtonHasAPictureOfItsOwn)
{
    RegisterBarResources();
    const std::optional<plat::Image> strip = plat::resources::bitmap(kMainToolBarBitmap);
    ASSERT_TRUE(strip.has_value());
    const int tiles = int(MainToolBarCommands().size());
    ASSERT_EQ(strip->width(), tiles * kMainToolBarImage);
    ASSERT_EQ(strip->height(), kMainToolBarImage);
    // A tile's pixels as one string, to compare tiles whole.
    auto tile = [&](int t) {
        std::string pixels;
        for (int y = 0; y < kMainToolBarImage; ++y)
            for (int x = 0; x < kMainToolBarImage; ++x)
                pixels += std::to_string(strip->pixel(t * kMainToolBarImage + x, y)) + ',';
        return pixels;
    };
    std::vector<std::string> seen;
    for (int t = 0; t < tiles; ++t) {
        const std::string pixels = tile(t);
        for (std::size_t other = 0; other < seen.size(); ++other)
            EXPECT_NE(pixels, seen[other]) << "buttons " << other << " and " << t << " look alike";
        seen.push_back(pixels);
    }
}

TEST_F(StripsTest, ThePageStripMakesItsTabsOnceAndStretchesThem)
{
    CDlgToolBarPage bar;
    ASSERT_TRUE(bar.Create(&main, 30883, 0x8200, 30883));
    COstCoolTab* tabs = bar.CreatePageTabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(bar.CreatePageTabs(), tabs);
    Settle();
    bar.RecalcLayout();
    const plat::Rect r = bar.clientRect();
    // The content less the top edge, 2 pixels up and 3 down.
    EXPECT_EQ(tabs->rectInParent(), (plat::Rect{0, -1, r.right, r.bottom + 3}));
}

TEST_F(StripsTest, TheTopStripLinesUpItsPanelsAndTheLastTakesTheRest)
{
    InstallPanels();
    CDlgToolBarMainEx top;
    top.SetSize(plat::Size{65535, 27});
    ASSERT_TRUE(top.Create(&main, 30883, 0x2830, 30883));
    EXPECT_EQ(top.CreateTitleBars(), 0);
    Settle();
    top.RecalcLayout();
    const auto& panels = top.GetPanels();
    ASSERT_EQ(panels.size(), 8u);
    int x = 0;
    const int kinds[] = {11, 12, 13, 14, 15, 16, 18};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(panels[i].window->rectInParent().left, x) << i;
        EXPECT_EQ(panels[i].window->rectInParent().width(), 40 + kinds[i]) << i;
        x += 40 + kinds[i];
    }
    EXPECT_EQ(panels[7].window->rectInParent().left, x);
    EXPECT_EQ(panels[7].window->rectInParent().right, top.clientRect().right);
}

TEST_F(StripsTest, TheLeftStripPutsTheUpperPanelAtItsHeight)
{
    InstallPanels();
    CDlgToolBarMainLeft left;
    left.SetSize(plat::Size{23, 65535});
    ASSERT_TRUE(left.Create(&main, 30884, 0x1430, 30884));
    left.CreateTitleBars();
    Settle();
    left.RecalcLayout();
    const auto& panels = left.GetPanels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].window->rectInParent().bottom, 140);
    EXPECT_EQ(panels[1].window->rectInParent().top, 140);
    EXPECT_EQ(panels[1].window->rectInParent().bottom, left.clientRect().bottom);
    // Without a maker no panel is made and the strip still lays out.
    SetTitlePanelMaker({});
    CDlgToolBarMainLeft bare;
    ASSERT_TRUE(bare.Create(&main, 30884, 0x1430, 30885));
    bare.CreateTitleBars();
    EXPECT_EQ(bare.GetPanels()[0].window, nullptr);
}
