// The indicator-group and market-type menus of the XP tool-bar buttons.
#include "frame/IndicatorMenus.h"

#include "common/instruments/BourseRegistry.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace indicatormenus_test {

class IndicatorMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-indicator-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
    }
    void TearDown() override
    {
        RemoveBourse(0x2100);
        RemoveBourse(0x2200);
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    void WriteTechList(const std::string& text) { std::ofstream(dir / "Setting" / kTechListFile) << text; }
    static void AddExchange(int market, const std::vector<std::pair<std::string, std::uint32_t>>& types)
    {
        MarketRecord& rec = FindOrCreateBourse(std::uint16_t(market))->record();
        rec.typeCount = std::int16_t(types.size());
        for (std::size_t i = 0; i < types.size(); ++i) {
            rec.types[i].market = std::uint16_t(market + int(i));
            rec.menuNames[i] = types[i].first;
            rec.commandIds[i] = types[i].second;
        }
    }
    std::filesystem::path dir;
};

TEST_F(IndicatorMenusTest, EachGroupListsItsFormulasInKeyOrder)
{
    WriteTechList("[趋势指标]\n均线=MA\n空=\n指数平均=EXPMA\n[摆动指标]\n随机=KDJ\n[量仓指标]\n成交量=VOL\n");
    const struct {
        int kind;
        std::vector<std::string> items;
    } cases[] = {
        {kCmdIndicatorTrend, {"均线\tMA", "指数平均\tEXPMA"}},
        {kIndicatorSwingKind, {"随机\tKDJ"}},
        {kCmdIndicatorVolume, {"成交量\tVOL"}},
        {12345, {"成交量\tVOL"}},  // any other kind: the volume group
    };
    for (const auto& c : cases) {
        plat::Menu menu;
        EXPECT_TRUE(FillIndicatorMenu(menu, c.kind));
        ASSERT_EQ(menu.getMenuItemCount(), int(c.items.size())) << c.kind;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(menu.getMenuItemId(int(i)), int(i) + 1) << c.kind;
            EXPECT_EQ(menu.items()[i].text, c.items[i]) << c.kind;
        }
    }
}

TEST_F(IndicatorMenusTest, MissingFileGivesAnEmptyMenu)
{
    plat::Menu menu;
    EXPECT_TRUE(FillIndicatorMenu(menu, kCmdIndicatorTrend));
    EXPECT_EQ(menu.getMenuItemCount(), 0);
}

TEST_F(IndicatorMenusTest, MarketTypesOfBothExchanges)
{
    plat::Menu none;
    EXPECT_FALSE(FillMarketTypeMenu(none));
    AddExchange(0x2100, {{"主板", 31001}, {"", 31002}, {"创业板", 31003}});
    plat::Menu half;
    EXPECT_FALSE(FillMarketTypeMenu(half));  // the second exchange is missing
    AddExchange(0x2200, {{"权证", 31010}});
    plat::Menu menu;
    EXPECT_TRUE(FillIndicatorMenu(menu, kCmdHkRanking));
    ASSERT_EQ(menu.getMenuItemCount(), 3);
    EXPECT_EQ(menu.getMenuString(31001, plat::MF_BYCOMMAND), "主板");
    EXPECT_EQ(menu.getMenuString(31003, plat::MF_BYCOMMAND), "创业板");
    EXPECT_EQ(menu.getMenuString(31010, plat::MF_BYCOMMAND), "权证");
}

} // namespace indicatormenus_test
