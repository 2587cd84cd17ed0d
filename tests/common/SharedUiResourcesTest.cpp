// The controls' shared fonts, colours and brushes: the face taken from the menu font, the
// schemes, the half-tone brush by screen depth, and their end with the application object.
#include "common/SharedUiResources.h"

#include "tests/common/TestApp.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

namespace sharedui_test {

class SharedUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setSysColor(plat::COLOR_BTNFACE, plat::rgb(192, 192, 192));
        plat::setSysColor(plat::COLOR_BTNHIGHLIGHT, plat::rgb(255, 255, 255));
        plat::setSysColor(plat::COLOR_BTNTEXT, plat::rgb(0, 0, 0));
    }
    void TearDown() override
    {
        plat::Font::setMenuFontForTests(nullptr);
        plat::resetSysColors();
    }
    commontest::ScopedApp app;
};

TEST_F(SharedUi, TheFaceComesFromAChineseMenuFontElseTahomaOrMsSansSerif)
{
    plat::LogFont menu;
    menu.height = -12;
    menu.weight = plat::FW_NORMAL;
    menu.faceName = "宋体";
    menu.charSet = plat::GB2312_CHARSET;
    plat::Font::setMenuFontForTests(&menu);
    {
        SharedUiResources r;
        EXPECT_EQ(r.m_fontNormal.logFont().faceName, "宋体");
        EXPECT_EQ(r.m_fontNormal.logFont().charSet, plat::DEFAULT_CHARSET);
        EXPECT_EQ(r.m_fontNormal.logFont().height, -12);
        EXPECT_EQ(r.m_fontBold.logFont().weight, plat::FW_BOLD);
        EXPECT_TRUE(r.m_fontUnderline.logFont().underline);
        EXPECT_FALSE(r.m_fontBold.logFont().underline);
        EXPECT_EQ(r.m_fontVertDown.logFont().faceName, "Arial");
        EXPECT_EQ(r.m_fontVertDown.logFont().escapement, 2700);
        EXPECT_EQ(r.m_fontVertUp.logFont().escapement, 900);
        EXPECT_EQ(r.m_fontVertUp.logFont().orientation, 900);
        EXPECT_EQ(r.m_nTextHeight, r.m_fontNormal.metrics().height + 2);
        EXPECT_GT(r.m_nTextHeightVert, 2);
        EXPECT_FALSE(r.m_bOldNt);
    }
    menu.charSet = plat::DEFAULT_CHARSET;
    menu.faceName = "DejaVu Sans";
    plat::Font::setMenuFontForTests(&menu);
    SharedUiResources r;
    EXPECT_EQ(r.m_fontNormal.logFont().faceName,
              plat::Font::isFamilyInstalled("Tahoma") ? "Tahoma" : "MS Sans Serif");
}

TEST_F(SharedUi, SchemesAndTheHalftoneBrushFollowTheSystemColours)
{
    SharedUiResources r;
    r.RefreshSystemColors(32);
    EXPECT_EQ(r.m_schemes[0].background, plat::rgb(192, 192, 192));
    for (int i = 1; i < SharedUiResources::kSchemeCount; ++i) {
        EXPECT_EQ(r.m_schemes[i].background, plat::rgb(255, 255, 255)) << i;
        EXPECT_EQ(r.m_schemes[i].brush.color(), plat::rgb(255, 255, 255)) << i;
    }
    EXPECT_EQ(r.m_schemes[3].text, plat::rgb(0, 0, 0));
    EXPECT_EQ(r.m_brHalftone.color(), plat::rgb(223, 223, 223));
    EXPECT_EQ(r.m_hbrHighlight.color(), plat::rgb(255, 255, 255));

    r.RefreshSystemColors(8);
    const plat::Bitmap& dither = r.m_brHalftone.patternBitmap();
    ASSERT_EQ(dither.size(), (plat::Size{8, 8}));
    EXPECT_EQ(dither.pixel(0, 0), plat::rgb(192, 192, 192));
    EXPECT_EQ(dither.pixel(1, 0), plat::rgb(255, 255, 255));
    EXPECT_EQ(dither.pixel(0, 1), plat::rgb(255, 255, 255));

    std::array<std::pair<plat::Color, plat::Color>, SharedUiResources::kSchemeCount> colours{};
    colours[5] = {plat::rgb(1, 2, 3), plat::rgb(4, 5, 6)};
    r.SetSchemeColors(colours);
    EXPECT_EQ(r.m_schemes[5].brush.color(), plat::rgb(1, 2, 3));
    EXPECT_EQ(r.m_schemes[5].text, plat::rgb(4, 5, 6));
}

TEST(SharedUiLife, TheProcessObjectGoesWithTheApplicationAndExitHandlersRunLastFirst)
{
    std::vector<int> order;
    {
        commontest::ScopedApp app;
        ASSERT_NE(plat::App::instance(), nullptr);
        SharedUiResources& first = GetSharedUiResources();
        EXPECT_EQ(&first, &GetSharedUiResources());
        plat::App::instance()->addExitHandler([&] { order.push_back(1); });
        plat::App::instance()->addExitHandler([&] { order.push_back(2); });
        plat::App::instance()->addExitHandler(nullptr);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

}  // namespace sharedui_test
