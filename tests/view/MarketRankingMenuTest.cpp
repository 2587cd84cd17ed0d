// The market type menu, the market pop-up and the ranking menu of the quote tables.
#include "view/MarketMenu.h"

#include "common/instruments/BourseRegistry.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace market_ranking_menu_test {

using pagework::PageWorkTest;

class MarketMenus : public PageWorkTest {
protected:
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        RemoveBourse(0x1200);
        PageWorkTest::TearDown();
    }
    static void Name(std::uint16_t table, int index, const std::string& name, std::uint32_t id, std::uint16_t market,
                     std::int16_t count)
    {
        MarketRecord& rec = FindOrCreateBourse(table)->record();
        rec.typeCount = std::max<std::int16_t>(rec.typeCount, 1);
        rec.menuNames[std::size_t(index)] = name;
        rec.commandIds[std::size_t(index)] = id;
        rec.types[std::size_t(index)].market = market;
        rec.types[std::size_t(index)].count = count;
    }
    static void WriteRanking(const std::string& key, std::int32_t column, std::int32_t down, std::int32_t up,
                             const std::string& downTitle, const std::string& upTitle)
    {
        std::uint8_t block[76] = {};
        std::memcpy(block, &column, 4);
        std::memcpy(block + 4, &down, 4);
        std::memcpy(block + 8, &up, 4);
        const std::string a = plat::toGbk(downTitle), b = plat::toGbk(upTitle);
        std::memcpy(block + 12, a.data(), std::min<std::size_t>(a.size(), 32));
        std::memcpy(block + 44, b.data(), std::min<std::size_t>(b.size(), 32));
        ASSERT_TRUE(IniWriteHexBlock("排名菜单项目", key, block, sizeof block, CPublicData::MainProfilePath()));
    }
    std::vector<plat::Menu::Item> shown;
    void Capture()
    {
        plat::setMenuTrackHook([this](const plat::Menu& menu) {
            shown = menu.items();
            return 0u;
        });
    }
};

TEST_F(MarketMenus, AllShanghaiShenzhenListsTheSixPseudoTypes)
{
    for (int i = 0; i < 6; ++i)
        Name(0x1100, 30 + i, "类" + std::to_string(i), 27000 + std::uint32_t(i), std::uint16_t(0x1140 + i), 0);
    Name(0x1100, 33, "  ", 27003, 0x1143, 0);  // a blank name is left out
    plat::Menu menu;
    const std::vector<int> excluded{1};
    EXPECT_EQ(FillMarketTypeMenu(&menu, 0x1140, 0x1142, &excluded, 0, nullptr), 1);
    ASSERT_EQ(menu.getMenuItemCount(), 4);
    EXPECT_EQ(menu.items()[0].text, "类0");
    EXPECT_EQ(menu.items()[1].text, "类2");
    EXPECT_NE(menu.items()[1].flags & plat::MF_CHECKED, 0u);
    EXPECT_EQ(menu.items()[3].id, 27005u);
    plat::Menu none;
    EXPECT_EQ(FillMarketTypeMenu(&none, 0x2100, 0, nullptr, 0, nullptr), 0);
}

TEST_F(MarketMenus, MarketGroupsArePartedByOneSeparator)
{
    Name(0x1100, 0, "指数", 26637, 0x1100, 2);
    Name(0x1100, 1, "A股", 26638, 0x1101, 3);
    Name(0x1200, 0, "深A", 26657, 0x1201, 4);
    Capture();
    std::map<std::uint32_t, std::uint16_t> ids;
    plat::Menu probe;
    EXPECT_EQ(FillMarketTypeMenu(&probe, 0x1100, 0x1101, nullptr, 0, &ids), 1);
    EXPECT_EQ(ids.at(26638), 0x1101);
    EXPECT_EQ(ShowMarketMenu(0, 10, 10, nullptr, {0x1100, 0x2100, 0x1200}, nullptr, ""), 1);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "指数");
    EXPECT_NE(shown[2].flags & plat::MF_SEPARATOR, 0u);
    EXPECT_EQ(shown[3].text, "深A");
}

TEST_F(MarketMenus, RankingItemsNumberTheirEntriesAndASixteenthKeyStartsAColumn)
{
    for (int k = 0; k < 16; ++k) {
        char key[8];
        std::snprintf(key, sizeof key, "k%02d", k);
        WriteRanking(key, 10000 + k, 28000 + 2 * k, k == 0 ? 0 : 28001 + 2 * k, "降" + std::to_string(k),
                     "升" + std::to_string(k));
    }
    Capture();
    EXPECT_EQ(BuildRankingMenu(5, 5, nullptr, nullptr), 1);
    ASSERT_EQ(shown.size(), 31u);  // the first key has no ascending command
    EXPECT_EQ(shown[0].text, "1、降0");
    EXPECT_EQ(shown[1].text, "2、降1");
    EXPECT_EQ(shown[2].text, "3、升1");
    // Key 15 is the sixteenth: its ascending entry opens a new column.
    EXPECT_EQ(shown[30].text, "31、升15");
    EXPECT_NE(shown[30].flags & plat::MF_MENUBREAK, 0u);
    EXPECT_EQ(shown[29].flags & plat::MF_MENUBREAK, 0u);
}

TEST_F(MarketMenus, TheUpdateFormReplacesThePlaceholderRange)
{
    WriteRanking("a", 10057, 28100, 28101, "涨幅降序", "涨幅升序");
    WriteRanking("b", 10060, 28102, 0, "量比降序", "");
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 33155, "排名");
    popup.appendMenu(plat::MF_STRING, 33156, "排名2");
    popup.appendMenu(plat::MF_STRING, 40000, "其后");
    plat::CmdUi ui(33155);
    ui.setMenuItem(&popup, 0);
    ui.setIndexLimit(3);
    EXPECT_EQ(BuildRankingMenu(0, 0, nullptr, &ui), 1);
    ASSERT_EQ(popup.getMenuItemCount(), 5);
    EXPECT_EQ(popup.items()[0].text, "1、涨幅降序");
    EXPECT_EQ(popup.items()[1].text, "2、涨幅升序");
    EXPECT_NE(popup.items()[2].flags & plat::MF_SEPARATOR, 0u);
    EXPECT_EQ(popup.items()[3].text, "3、量比降序");
    EXPECT_EQ(popup.items()[4].id, 40000u);
    EXPECT_EQ(ui.indexLimit(), 5);
    plat::CmdUi empty(33155);
    EXPECT_EQ(BuildRankingMenu(0, 0, nullptr, &empty), 0);  // no menu
}

} // namespace market_ranking_menu_test
