// The tab properties: the definition rebuilt from page flag, market type and menu, the menu list
// per page flag, and what keeps the dialog open.
#include "dialogs/blocks/NalTabPropertySet.h"

#include "tests/dialogs/blocks/TabSetTestSupport.h"

#include <gtest/gtest.h>

namespace tab_property_test {

using tabtest::TabDialogTest;

std::vector<std::string> ComboTexts(const plat::ComboBox& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.getCount(); ++i) out.push_back(combo.getLBText(i));
    return out;
}

void Choose(plat::ComboBox& combo, const std::string& text)
{
    const int at = combo.findStringExact(-1, text);
    ASSERT_GE(at, 0) << text;
    combo.chooseItem(at);
}

TEST_F(TabDialogTest, TheDefinitionIsRebuiltFromPageFlagMarketTypeAndMenu)
{
    struct Case {
        const char* pageFlag;
        const char* market;
        const char* menu;
        const char* result;
    } cases[] = {
        {"分类股", "A股", "外汇", "82;8100;1101;C;10;"},
        {"分类股", "直盘", "", "82;8100;8101;C;"},  // forex: the last four digits; no menu, four fields
        {"板块股", "上海期货", "板块", "82;200;4101;C;20;"},
    };
    for (const Case& c : cases) {
        std::string title;
        std::vector<std::string> marketRows;
        script.dialogs[NalTabPropertySet::kDialogId] = [&](plat::Dialog& d, int) {
            auto& dialog = dynamic_cast<NalTabPropertySet&>(d);
            title = dialog.text();
            marketRows = ComboTexts(dialog.m_comboMarket);
            Choose(dialog.m_comboPageFlag, c.pageFlag);
            Choose(dialog.m_comboMarket, c.market);
            Choose(dialog.m_comboMenu, c.menu);
            return plat::IDOK;
        };
        NalTabPropertySet dialog(frame);
        dialog.m_strCaption = "C";
        dialog.m_strDefinition = "82;300;;40";
        EXPECT_EQ(dialog.DoModal(), plat::IDOK) << c.result;
        EXPECT_EQ(dialog.m_strDefinition, c.result);
        EXPECT_EQ(title, "C属性设置");
        EXPECT_EQ(marketRows, (std::vector<std::string>{"直盘", "A股", "上海期货", "黄金现货"}));
    }
}

TEST_F(TabDialogTest, TheMenuListFollowsThePageFlagAndTheDefinitionPresetsTheChoices)
{
    std::map<std::string, std::vector<std::string>> menus;
    std::string flag, market, menu;
    script.dialogs[NalTabPropertySet::kDialogId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<NalTabPropertySet&>(d);
        flag = dialog.m_comboPageFlag.getLBText(dialog.m_comboPageFlag.getCurSel());
        market = dialog.m_comboMarket.getLBText(dialog.m_comboMarket.getCurSel());
        menu = dialog.m_comboMenu.getLBText(dialog.m_comboMenu.getCurSel());
        for (const char* f : {"板块股", "自选股", "分类股"}) {
            Choose(dialog.m_comboPageFlag, f);
            menus[f] = ComboTexts(dialog.m_comboMenu);
        }
        return plat::IDCANCEL;
    };
    NalTabPropertySet dialog(frame);
    dialog.m_strCaption = "港股";
    dialog.m_strDefinition = "82;300;4101;旧;40;";
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(dialog.m_strDefinition, "82;300;4101;旧;40;") << "cancel keeps the definition";
    EXPECT_EQ(flag, "自选股");
    EXPECT_EQ(market, "上海期货");
    EXPECT_EQ(menu, "自选股");
    EXPECT_EQ(menus["板块股"], (std::vector<std::string>{"", "板块"}));
    EXPECT_EQ(menus["自选股"], (std::vector<std::string>{"", "自选股"}));
    EXPECT_EQ(menus["分类股"],
              (std::vector<std::string>{"", "外盘", "港股", "市场一级", "外汇", "期货", "沪深股票", "自定义菜单", "排名"}));

    // A short definition sets nothing: the first page flag and market, the empty menu entry.
    dialog.m_strDefinition = "82;300";
    dialog.DoModal();
    EXPECT_EQ(flag, "自选股");
    EXPECT_EQ(market, "直盘") << "the first type: the forex table leads the registry";
    EXPECT_EQ(menu, "");
}

TEST_F(TabDialogTest, WithoutMarketTypesConfirmKeepsThePropertiesOpen)
{
    ClearAllBourses();
    int rounds = 0;
    script.dialogs[NalTabPropertySet::kDialogId] = [&](plat::Dialog&, int round) {
        rounds = round + 1;
        return round == 0 ? plat::IDOK : plat::IDCANCEL;
    };
    NalTabPropertySet dialog(frame);
    dialog.m_strCaption = "C";
    dialog.m_strDefinition = "82;8100;1101;C;";
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(rounds, 2) << "确认 left it open";
    EXPECT_EQ(dialog.m_strDefinition, "82;8100;1101;C;");
}

} // namespace tab_property_test
