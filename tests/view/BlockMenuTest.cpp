// The block entries of the market menus and their lookup on block.def and UsrDefblock.def
// fixtures: ids, column breaks, the restricted listing and the report-tab market.
#include "view/BlockMenu.h"

#include "common/FolderBuilder.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"
#include "controls/OstMenu.h"
#include "formula/data/FormulaParamInfo.h"
#include "frame/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace blockmenutest_local {

using frametest::FrameTest;
using frametest::WriteFile;

class BlockMenus : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open("blocks", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
    }
    // Writes a definition file of sections with key counts, keys named "<section><n>".
    static void Define(const std::string& path, const std::vector<std::pair<std::string, int>>& sections)
    {
        std::string text;
        for (const auto& [section, count] : sections) {
            text += "[" + section + "]\n";
            for (int i = 0; i < count; ++i) text += section + std::to_string(i + 1) + "=1\n";
        }
        WriteFile(path, text);
    }
    static std::vector<int> Ids(const plat::Menu& menu)
    {
        std::vector<int> ids;
        for (int i = 0; i < menu.getMenuItemCount(); ++i) ids.push_back(menu.getMenuItemId(i));
        return ids;
    }
    static std::string Lookup(std::uint32_t id, short kind, formula::FormulaParamInfo* request = nullptr)
    {
        formula::FormulaParamInfo own;
        formula::FormulaParamInfo* r = request ? request : &own;
        r->SetName("unchanged");
        FillBlockMenu(r, static_cast<plat::Menu*>(nullptr), id, kind, nullptr, 0, {}, kBlockDefFile);
        return r->GetName();
    }
    CKtChildFrame* frame = nullptr;
};

} // namespace blockmenutest_local
using namespace blockmenutest_local;

TEST_F(BlockMenus, TwentyUserBlocksAtMostAndTheirLookup)
{
    Define(UserBlockDefPath(), {{kUserBlockSection, 24}});
    plat::Menu menu;
    FillBlockMenu(nullptr, &menu, 26237, 0, "自定义板块3", 0, {}, kBlockDefFile);
    ASSERT_EQ(menu.getMenuItemCount(), 21);  // a separator and 20 blocks
    EXPECT_EQ(menu.getMenuItemId(0), 0);
    EXPECT_EQ(menu.getMenuItemId(1), 26237);
    EXPECT_EQ(menu.getMenuString(1, plat::MF_BYPOSITION), kFavouriteBlock);
    EXPECT_EQ(menu.getMenuItemId(20), 26256);
    // Exactly the named block is checked.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ((menu.getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_CHECKED) != 0, i == 4) << i;

    plat::Menu second;
    FillBlockMenu(nullptr, &second, 26237, 0, nullptr, 1, {}, kBlockDefFile);
    EXPECT_EQ(second.getMenuItemId(1), 27476);

    EXPECT_EQ(Lookup(26238, kBlockMenuUserKind), "自定义板块1");
    EXPECT_EQ(Lookup(26256, kBlockMenuUserKind), "自定义板块19");
    // Beyond the twenty a menu offers, and below the base, nothing changes.
    EXPECT_EQ(Lookup(26257, kBlockMenuUserKind), "unchanged");
    EXPECT_EQ(Lookup(26236, kBlockMenuUserKind), "unchanged");
    EXPECT_EQ(Lookup(26238, 243), "unchanged");
}

TEST_F(BlockMenus, SystemBlocksAreNumberedAcrossSectionsSkippingTheUserSection)
{
    Define(BlockDefPath(), {{"A", 3}, {kUserBlockSection, 5}, {"B", 2}, {"C", 0}});
    plat::Menu full;
    FillBlockMenu(nullptr, &full, 26265, 0, nullptr, 0, {}, kBlockDefFile);
    ASSERT_EQ(full.getMenuItemCount(), 3);
    ASSERT_NE(full.getSubMenu(0), nullptr);
    EXPECT_EQ(full.getMenuString(0, plat::MF_BYPOSITION), "A");
    EXPECT_EQ(Ids(*full.getSubMenu(0)), (std::vector<int>{26265, 26266, 26267}));
    EXPECT_EQ(Ids(*full.getSubMenu(1)), (std::vector<int>{26268, 26269}));
    // A section without keys stays, greyed.
    EXPECT_TRUE(full.getMenuState(2, plat::MF_BYPOSITION) & plat::MF_GRAYED);

    plat::Menu restricted;
    FillBlockMenu(nullptr, &restricted, 26265, 0, nullptr, 0, "B", kBlockDefFile);
    EXPECT_EQ(Ids(restricted), (std::vector<int>{0, 26268, 26269}));
    // A restricted section without keys gives the full listing.
    plat::Menu empty;
    FillBlockMenu(nullptr, &empty, 26265, 0, nullptr, 0, "C", kBlockDefFile);
    EXPECT_EQ(empty.getMenuItemCount(), 3);

    // The makers' menu starts with the system-block item between two "无" separators.
    COstMenu makers;
    FillBlockMenu(nullptr, &makers, 26265, 0, nullptr, 0, {}, kBlockDefFile);
    ASSERT_EQ(makers.getMenuItemCount(), 6);
    EXPECT_EQ(makers.getMenuString(0, plat::MF_BYPOSITION), "无");
    EXPECT_EQ(makers.getMenuItemId(1), 29889);

    EXPECT_EQ(Lookup(26268, kBlockMenuSystemKind), "B1");
    EXPECT_EQ(Lookup(26267, kBlockMenuSystemKind), "A3");
    EXPECT_EQ(Lookup(26270, kBlockMenuSystemKind), "unchanged");
}

TEST_F(BlockMenus, LongSectionsBreakIntoColumnsAndListingsStopAtThreeHundred)
{
    Define(BlockDefPath(), {{"L", 45}, {"M", 305}});
    plat::Menu menu;
    FillBlockMenu(nullptr, &menu, 26265, 0, nullptr, 0, {}, kBlockDefFile);
    const plat::Menu* longOne = menu.getSubMenu(0);
    ASSERT_NE(longOne, nullptr);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ((longOne->getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_MENUBREAK) != 0,
                  i == 20 || i == 40) << i;
    // 300 ids in all: the second section holds the 255 left, ending at 26564.
    const plat::Menu* rest = menu.getSubMenu(1);
    ASSERT_NE(rest, nullptr);
    ASSERT_EQ(rest->getMenuItemCount(), 255);
    EXPECT_EQ(rest->getMenuItemId(254), 26564);
    EXPECT_EQ(Lookup(26564, kBlockMenuSystemKind), "M255");
    EXPECT_EQ(Lookup(26565, kBlockMenuSystemKind), "unchanged");
}

TEST_F(BlockMenus, TheReportTabDefinitionSetsTheMarketWord)
{
    Define(BlockDefPath(), {{"A", 2}});
    const std::string tabs = GetUserDataPath(kFolderSetting) + "ReportTab.ini";
    WriteFile(tabs, "[1000]\nA1=82;300;8202;自选;40\nA=82;300;8203,8204;x\n");
    struct Case {
        std::uint32_t id;
        std::uint16_t market;
    } cases[] = {{26265, 0x8202}, {26266, 0x1101}};
    for (const Case& c : cases) {
        formula::FormulaParamInfo request;
        request.market = 0x1101;
        Lookup(c.id, kBlockMenuSystemKind, &request);
        EXPECT_EQ(request.market, c.market) << c.id;
    }
    // The user file takes over once it has the section.
    WriteFile(GetUserDataPath(kFolderSetting) + "ReportTabUsr.ini", "[1000]\nA2=1;2;5601\n");
    formula::FormulaParamInfo request;
    request.market = 0x1101;
    Lookup(26266, kBlockMenuSystemKind, &request);
    EXPECT_EQ(request.market, 0x5601);
}
