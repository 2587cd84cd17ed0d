// The content-insertion menu: the items by command id, the panel tabs met again, the ids kept
// for page files, the removal list and the column breaks.
#include "view/core/ContentItem.h"

#include "common/FileUtils.h"
#include "frame/FrameTestSupport.h"
#include "frame/commands/LayoutCommands.h"
#include "platform/controls/Menu.h"
#include "view/MenuItemSearch.h"

#include <gtest/gtest.h>

#include <cstring>

namespace contentmenutest_local {

using frametest::FrameTest;
using frametest::WriteFile;

class ContentMenu : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        DestroyContentMenus();
    }
    void TearDown() override
    {
        DestroyContentMenus();
        FrameTest::TearDown();
    }
};

} // namespace contentmenutest_local
using namespace contentmenutest_local;

TEST_F(ContentMenu, ItemsAreFoundByTheirCommandIds)
{
    BuildContentMenu();
    ASSERT_NE(GetContentMenu(), nullptr);
    EXPECT_EQ(GetSplitContentMenu(), GetContentMenu());

    const ContentItem* quotes = FindContentItem(40603);
    ASSERT_NE(quotes, nullptr);
    EXPECT_EQ(quotes->name, "行情报价表");
    EXPECT_EQ(quotes->viewClass, "CViewReport");
    EXPECT_EQ(quotes->type, kContentItemType);
    EXPECT_EQ(FindContentItem(40532), nullptr);

    const ContentItem* futures = FindContentItem(40593);
    ASSERT_NE(futures, nullptr);
    EXPECT_EQ(futures->request.GetName(), "期货主力合约");
    EXPECT_EQ(futures->request.market, 0x0410);
    EXPECT_EQ(futures->request.second, 0x200);

    // 40541 stays the first panel tab; the instrument page has an id of its own.
    const ContentItem* tab = FindContentItem(40541);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->viewClass, "CViewRight");
    EXPECT_EQ(tab->request.second, 40000);
    EXPECT_EQ(tab->name, "报价");
    const ContentItem* info = FindContentItem(40588);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "个股资料");
    EXPECT_EQ(info->viewClass, "CViewInfo");
    EXPECT_EQ(info->request.first, 80);
    EXPECT_EQ(info->request.second, 96);

    // A tab met again keeps its first id.
    const ContentItem* trades = FindContentItem(40542);
    ASSERT_NE(trades, nullptr);
    EXPECT_EQ(trades->request.second, 40010);
    EXPECT_EQ(trades->name, "分笔明细");
    EXPECT_EQ(FindContentItem(40579)->request.second, 40027);
    EXPECT_EQ(FindContentItem(40580)->name, "外汇信息");

    // Items built on the standard request and those given their own words.
    struct Case {
        std::uint32_t id;
        int kind;
        int second;
        std::uint16_t market;
        const char* code;
    } cases[] = {{40531, 130, 0x8100, 0x1101, "000001"}, {40591, 130, 0x8100, 0x1101, "000001"},
                 {40592, 130, 0x8100, 0x210B, "000001"}, {40538, 163, 0, 0, "000001"},
                 {40563, 0, 0, 0x1101, "0001"},         {40606, 304, 0x001, 0x1101, "000001"}};
    for (const Case& c : cases) {
        const ContentItem* item = FindContentItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->request.first, c.kind) << c.id;
        EXPECT_EQ(item->request.second, c.second) << c.id;
        EXPECT_EQ(item->request.market, c.market) << c.id;
        EXPECT_EQ(std::string(item->request.code, strnlen(item->request.code, sizeof item->request.code)), c.code)
            << c.id;
    }

    EXPECT_EQ(FindContentItem(40584)->request.first, 97);
    EXPECT_EQ(FindContentItem(40585)->request.first, 98);
    EXPECT_EQ(FindContentItem(40614)->request.second, 0x100);
}

TEST_F(ContentMenu, TheSixteenthItemStartsAColumnAndCopiesMatch)
{
    BuildContentMenu();
    const plat::Menu* menu = GetContentMenu();
    ASSERT_EQ(menu->getMenuItemCount(), 18);
    for (int i = 0; i < menu->getMenuItemCount(); ++i)
        EXPECT_EQ((menu->getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_MENUBREAK) != 0, i == 15) << i;
    const plat::Menu* quotes = FindSubMenuByText(menu, "行情报价表");
    ASSERT_NE(quotes, nullptr);
    EXPECT_EQ(quotes->getMenuItemCount(), 12);

    const plat::Menu* pane = GetContentPaneMenu();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->getSubMenu(0), nullptr);
    const plat::Menu* inserted = FindSubMenuByText(pane->getSubMenu(0), kContentInsertMenuText);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->getMenuItemCount(), 18);

    plat::Menu* copy = CopyContentMenu();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMenuItemCount(), 18);
    EXPECT_NE(static_cast<const plat::Menu*>(copy), menu);
}

TEST_F(ContentMenu, TheRemovalListDropsAPopupWithItsSubMenu)
{
    WriteFile(GetAdvanceFilePath(), "[拆分功能菜单]\n1=外汇信息\n2=没有这一项\n3=今日振幅排名\n");
    BuildContentMenu();
    const plat::Menu* menu = GetContentMenu();
    EXPECT_EQ(menu->getMenuItemCount(), 17);
    EXPECT_EQ(FindSubMenuByText(menu, "外汇信息"), nullptr);
    EXPECT_NE(FindSubMenuByText(menu, "期货信息"), nullptr);
    EXPECT_EQ(FindMenuItemByText(menu, "今日振幅排名", true, true), -1);
    EXPECT_NE(FindMenuItemByText(menu, "今日量比排名", true, true), -1);
    // The items stay filed under their ids.
    EXPECT_NE(FindContentItem(40580), nullptr);
}
