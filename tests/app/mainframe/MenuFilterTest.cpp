// The filters of FilterMenu.cfg: main-menu items by text, tool-bar buttons by command, market
// types by market word, and the menu-bar variants the file chooses.
#include "app/mainframe/MenuFilter.h"

#include "app/AppTestSupport.h"
#include "app/mainframe/CaptionBar.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "common/instruments/BourseRegistry.h"
#include "platform/controls/Menu.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/paint/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menu_filter_test {

using apptest::ProgramDirTest;
using plat::Menu;

// 系统(&F): a, nested (deeper with 系统设置(&S), then 系统设置(&S) twice), 系统设置(&S), Item,
// item; 工具: 系统设置(&S).
Menu FilterTestMenu()
{
    Menu deeper;
    deeper.appendMenu(plat::MF_STRING, 13, "系统设置(&S)");
    Menu nested;
    nested.appendPopup("更深", deeper);
    nested.appendMenu(plat::MF_STRING, 11, "系统设置(&S)");
    nested.appendMenu(plat::MF_STRING, 12, "系统设置(&S)");
    Menu first;
    first.appendMenu(plat::MF_STRING, 1, "a");
    first.appendPopup("嵌套", nested);
    first.appendMenu(plat::MF_STRING, 2, "系统设置(&S)");
    first.appendMenu(plat::MF_STRING, 3, "Item");
    first.appendMenu(plat::MF_STRING, 4, "item");
    Menu second;
    second.appendMenu(plat::MF_STRING, 21, "系统设置(&S)");
    Menu bar;
    bar.appendPopup("系统(&F)", first);
    bar.appendPopup("工具", second);
    return bar;
}

std::vector<std::uint32_t> Ids(const Menu* menu)
{
    std::vector<std::uint32_t> out;
    if (!menu) return out;
    for (const Menu::Item& item : menu->items()) out.push_back(item.popup ? 999 : item.id);
    return out;
}

class MenuFilterTest : public ProgramDirTest {
protected:
    void WriteFilter(const std::string& text) { apptest::WriteFile(dir / "Setting/FilterMenu.cfg", text); }
};

TEST_F(MenuFilterTest, MainMenuKeyRemovesTheFirstMatchOfEachLevelOfOnePopup)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.setMenu(FilterTestMenu());
    WriteFilter("[主菜单]\n 系统设置(&S) =0\nItem=abc\nITEM=0\n");
    EXPECT_EQ(ApplyFilterMenu(&frame), 1);
    const Menu* shown = frame.menu();
    ASSERT_NE(shown, nullptr);
    const Menu* first = shown->getSubMenu(0);
    // The nested levels lose their first match each; "Item" and "ITEM" (any case) take two.
    EXPECT_EQ(Ids(first), (std::vector<std::uint32_t>{1, 999}));
    EXPECT_EQ(Ids(first->getSubMenu(1)), (std::vector<std::uint32_t>{999, 12}));
    EXPECT_EQ(Ids(first->getSubMenu(1)->getSubMenu(0)), (std::vector<std::uint32_t>{}));
    // The same text in the second pop-up stays.
    EXPECT_EQ(Ids(shown->getSubMenu(1)), (std::vector<std::uint32_t>{21}));
    frame.destroy();
}

TEST_F(MenuFilterTest, RemovalByTextTable)
{
    struct Case {
        const char* text;
        int index;
        int result;
        std::vector<std::uint32_t> firstAfter;
    };
    const Case cases[] = {
        {"系统设置(&S)", 0, 1, {1, 999, 3, 4}},
        {"  item  ", 0, 1, {1, 999, 2, 4}},
        {"嵌套", 0, 1, {1, 2, 3, 4}},         // a pop-up whose title matches goes with its items
        {"没有", 0, 0, {1, 999, 2, 3, 4}},
        {"系统设置(&S)", 2, 0, {1, 999, 2, 3, 4}},  // no such top-level pop-up
        {"系统设置(&S)", -1, 0, {1, 999, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Menu menu = FilterTestMenu();
        EXPECT_EQ(RemoveMenuItemByTextIn(menu, c.text, c.index), c.result) << c.text << c.index;
        EXPECT_EQ(Ids(menu.getSubMenu(0)), c.firstAfter) << c.text << c.index;
    }
}

TEST_F(MenuFilterTest, MissingFileFiltersNothing)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.setMenu(FilterTestMenu());
    EXPECT_EQ(ApplyFilterMenu(&frame), 0);
    EXPECT_EQ(ApplyFilterMenu(nullptr), 0);
    EXPECT_EQ(FilterMarketMenu(), 0);
    EXPECT_EQ(FilterToolBarButtons(&frame), 0);
    EXPECT_EQ(Ids(frame.menu()->getSubMenu(0)), (std::vector<std::uint32_t>{1, 999, 2, 3, 4}));
    frame.destroy();
}

TEST_F(MenuFilterTest, ToolBarKeysRemoveOnlyTheirButtons)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    plat::ToolBar* bar = frame.GetHiddenToolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<plat::ToolButton> buttons;
    for (std::uint32_t id : {29877u, 29878u, 29879u}) {
        plat::ToolButton b;
        b.id = id;
        b.image = int(buttons.size());
        buttons.push_back(b);
    }
    bar->setButtons(buttons);
    WriteFilter("[工具条]\n0=\n-5=\nabc=\n");
    EXPECT_EQ(FilterToolBarButtons(&frame), 1);
    EXPECT_EQ(bar->buttonCount(), 3);
    WriteFilter("[工具条]\n29878=\n12345=\n");
    EXPECT_EQ(FilterToolBarButtons(&frame), 1);
    ASSERT_EQ(bar->buttonCount(), 2);
    EXPECT_EQ(bar->commandToIndex(29878), -1);
    EXPECT_EQ(bar->button(0).id, 29877u);
    EXPECT_EQ(bar->button(1).id, 29879u);
    frame.destroy();
}

class MarketFilterTest : public MenuFilterTest {
protected:
    void SetUp() override
    {
        MenuFilterTest::SetUp();
        ClearAllBourses();
        table = FindOrCreateBourse(0x1100);
        ASSERT_NE(table, nullptr);
        MarketRecord& record = table->record();
        record.typeCount = 4;
        for (int j = 0; j < 4; ++j) {
            record.types[std::size_t(j)].market = std::uint16_t(0x1101 + j);
            record.types[std::size_t(j)].name = "类型" + std::to_string(j);
            record.types[std::size_t(j)].count = 10;
        }
        table->PrepareStockArray(1);
        table->AddStockKeys("600000", "浦发银行", "PFYH", 0);
    }
    void TearDown() override
    {
        ClearAllBourses();
        MenuFilterTest::TearDown();
    }
    std::vector<int> Counts() const
    {
        std::vector<int> out;
        for (int j = 0; j < 4; ++j) out.push_back(table->record().types[std::size_t(j)].count);
        return out;
    }
    CKtBourseInfo* table = nullptr;
};

TEST_F(MarketFilterTest, WholeMarketKeepsTheListedTypesAndDropsTheCodeMaps)
{
    WriteFilter("[市场菜单]\n1100=1101,1102\n0=1101\n1300=\n");
    ASSERT_GE(table->FindPositionInTable("600000", kFindByCode), 0);
    EXPECT_EQ(FilterMarketMenu(), 1);
    EXPECT_EQ(Counts(), (std::vector<int>{10, 10, 0, 0}));
    EXPECT_EQ(table->record().types[0].name, "类型0");
    EXPECT_EQ(table->record().types[2].name, "");
    EXPECT_EQ(table->record().types[3].name, "");
    EXPECT_EQ(table->FindPositionInTable("600000", kFindByCode), -1);
}

TEST_F(MarketFilterTest, OneTypeKeyEmptiesOnlyThatType)
{
    WriteFilter("[市场菜单]\n1101=\n");
    EXPECT_EQ(FilterMarketMenu(), 1);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 10, 10, 10}));
    EXPECT_EQ(table->record().types[0].name, "");
    EXPECT_GE(table->FindPositionInTable("600000", kFindByCode), 0);
}

TEST_F(MenuFilterTest, MenuBarVariantsChosenByTheFile)
{
    struct Case {
        const char* file;
        bool html;
        int height;
        bool barVisible;
        int mode;
    };
    const Case cases[] = {
        {"[IE菜单条]\n参数=4\n", false, 0, true, kMenuBarModeCaption},
        {"[IE菜单条]\n参数=6\n", false, 0, true, kMenuBarModeCaption},
        {"[IE菜单条]\n参数=5\n", true, kHtmlMenuBarHeight, false, kMenuBarModeCaption},
        {"[IE菜单条]\n参数=5\n高度=30\n", true, 30, false, kMenuBarModeCaption},
        {"[选项]\n菜单条是否嵌入浏览器=4\n", false, 0, true, kMenuBarModePlain},
        {"[xkt]\nxkt-top=1\n[IE菜单条]\n参数=5\n", false, 0, false, kMenuBarModeHidden},
    };
    for (const Case& c : cases) {
        WriteFilter(c.file);
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) << c.file;
        EXPECT_EQ(frame.GetHtmlMenuBar() != nullptr, c.html) << c.file;
        if (c.html && frame.GetHtmlMenuBar()) {
            EXPECT_EQ(frame.GetHtmlMenuBar()->barSize().cy, c.height) << c.file;
            EXPECT_EQ(frame.GetHtmlMenuBar()->barSize().cx, plat::getSystemMetrics(plat::SM_CXSCREEN));
            EXPECT_EQ(frame.menu(), nullptr) << c.file;
        }
        EXPECT_EQ(frame.isMenuBarVisible(), c.barVisible) << c.file;
        EXPECT_EQ(frame.GetMenuBarMode(), c.mode) << c.file;
        if (c.mode == kMenuBarModeHidden) { EXPECT_NE(frame.menu(), nullptr) << c.file; }
        frame.destroy();
    }
}

} // namespace menu_filter_test
