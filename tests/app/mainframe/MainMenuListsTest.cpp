// Pop-ups completed as they open: the outside programs, the colour and font templates, the
// information menus of InfoTree.ini, the service notice, and the quote menu rebuilt for the
// markets that have tables.
#include "app/mainframe/MainFrameTestSupport.h"
#include "app/mainframe/MenuFilter.h"
#include "app/resources/AppResources.h"
#include "common/RunLog.h"
#include "common/instruments/BourseRegistry.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/frame/MdiChild.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace main_menu_lists_test {

using mainframetest::TitleBarTest;
using plat::Menu;

// Each item as "id text" (sub-menus "> text", separators "-").
std::vector<std::string> Items(const Menu* menu)
{
    std::vector<std::string> out;
    if (!menu) return out;
    for (const Menu::Item& it : menu->items()) {
        if (it.popup) out.push_back("> " + it.text);
        else if (it.flags & plat::MF_SEPARATOR) out.push_back("-");
        else out.push_back(std::to_string(it.id) + " " + it.text);
    }
    return out;
}

class MenuListTest : public TitleBarTest {
protected:
    void SetUp() override
    {
        TitleBarTest::SetUp();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    }
    void TearDown() override
    {
        frame.destroy();
        CloseRunLog();
        TitleBarTest::TearDown();
    }
    CMainFrame frame;
};

TEST_F(MenuListTest, NoOutsideProgramsTakesThePlaceholderAndItsSeparator)
{
    Menu tools;
    tools.appendMenu(plat::MF_STRING, 100, "计算器");
    tools.appendSeparator();
    tools.appendMenu(plat::MF_STRING, 28902, "无");
    tools.updateCommandUi(frame);
    EXPECT_EQ(Items(&tools), (std::vector<std::string>{"100 计算器"}));
}

TEST_F(MenuListTest, ElevenColourTemplatesListNineWithTheCurrentChecked)
{
    std::string file;
    for (int n = 1; n <= 11; ++n) file += "[模板" + std::to_string(n) + "]\n背景=1\n";
    WriteSetting("ColorTempl.cfg", file);
    WriteSetting("FontTempl.cfg", "[小字]\na=1\n[标准]\na=1\n");
    SetColourTemplate("模板3");

    Menu styles;
    styles.appendMenu(plat::MF_STRING, 28879, "已设定的色彩/字体风格");
    plat::CmdUi ui(28879);
    ui.setMenuItem(&styles, 0);
    ui.setIndexLimit(1);
    frame.UpdateStyleTemplateMenu(ui, 28879);
    ASSERT_EQ(styles.getMenuItemCount(), 10);
    EXPECT_EQ(Items(&styles).front(), "-");
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(styles.getMenuItemId(n), 28879 + n) << n;
    EXPECT_EQ(styles.getMenuString(28888, plat::MF_BYCOMMAND), "模板9");
    EXPECT_TRUE(styles.getMenuState(28882, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_FALSE(styles.getMenuState(28881, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_EQ(ui.index(), 9);
    EXPECT_EQ(ui.indexLimit(), 10);

    // Through the menu's update as it opens: the items before the placeholder stay.
    Menu fonts;
    fonts.appendMenu(plat::MF_STRING, 700, "字体设置...");
    fonts.appendMenu(plat::MF_STRING, 28878, "字体风格");
    fonts.updateCommandUi(frame, false);
    EXPECT_EQ(Items(&fonts), (std::vector<std::string>{"700 字体设置...", "28890 小字", "28891 标准"}));
    EXPECT_TRUE(fonts.getMenuState(28891, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
}

TEST_F(MenuListTest, MainMenuSectionInsertsANewPopupAtTheTopOfTheSubMenuItNames)
{
    WriteSetting("InfoTree.ini", "[添加主菜单-行情-新建]\n快讯=1\n公告=2\n[其他]\n无关=1\n");
    Menu quotes;
    quotes.appendMenu(plat::MF_STRING, 200, "沪深报价");
    Menu info;
    info.appendPopup("行情报价", quotes);
    info.appendMenu(plat::MF_STRING, 28573, "无定义");
    info.updateCommandUi(frame);
    EXPECT_EQ(Items(&info), (std::vector<std::string>{"> 行情报价"}));
    const Menu* sub = info.getSubMenu(0);
    EXPECT_EQ(Items(sub), (std::vector<std::string>{"> 新建", "200 沪深报价"}));
    EXPECT_EQ(Items(sub->getSubMenu(0)), (std::vector<std::string>{"28574 快讯", "28575 公告"}));
}

TEST_F(MenuListTest, OnePartMainMenuSectionFillsThePlaceholdersPopup)
{
    WriteSetting("InfoTree.ini", "[添加主菜单]\n甲=1\n菜单分割条=\n乙=2\n");
    Menu info;
    info.appendMenu(plat::MF_STRING, 28573, "无定义");
    info.appendMenu(plat::MF_STRING, 300, "后面");
    info.updateCommandUi(frame);
    EXPECT_EQ(Items(&info), (std::vector<std::string>{"300 后面", "28574 甲", "-", "28575 乙"}));
}

TEST_F(MenuListTest, DirectSectionGivesItemSeparatorItem)
{
    WriteSetting("InfoTree.ini", "[添加资料子菜单]\n甲=1\n菜单分割条=\n乙=2\n[_系统信息_x]\n丙=1\n");
    Menu news;
    news.appendMenu(plat::MF_STRING, 400, "新闻");
    news.appendMenu(plat::MF_STRING, 28513, "服务端没有定制项目");
    news.updateCommandUi(frame);
    EXPECT_EQ(Items(&news), (std::vector<std::string>{"400 新闻", "-", "28514 甲", "-", "28515 乙"}));
}

TEST_F(MenuListTest, CustomSectionsBuildTheirPathsOnce)
{
    WriteSetting("InfoTree.ini", "[研究-晨报]\n早评=1\n[研究-周报]\n周评=1\n");
    Menu news;
    news.appendMenu(plat::MF_STRING, 28513, "服务端没有定制项目");
    news.updateCommandUi(frame);
    EXPECT_EQ(Items(&news), (std::vector<std::string>{"-", "> 研究"}));
    const Menu* research = news.getSubMenu(1);
    EXPECT_EQ(Items(research), (std::vector<std::string>{"> 晨报", "> 周报"}));
    EXPECT_EQ(Items(research->getSubMenu(0)), (std::vector<std::string>{"28514 早评"}));
    EXPECT_EQ(Items(research->getSubMenu(1)), (std::vector<std::string>{"28515 周评"}));
}

TEST_F(MenuListTest, ItemsBeyondTheListsIdsAreLeftOutAndLogged)
{
    std::string keys;
    for (int n = 0; n < 70; ++n) keys += "项" + std::to_string(n) + "=1\n";
    WriteSetting("InfoTree.ini", "[添加资料子菜单]\n" + keys);
    Menu news;
    news.appendMenu(plat::MF_STRING, 28513, "服务端没有定制项目");
    news.updateCommandUi(frame);
    // 28514-28572: 59 items after the separator.
    EXPECT_EQ(news.getMenuItemCount(), 1 + 59);
    EXPECT_EQ(news.getMenuItemId(news.getMenuItemCount() - 1), 28572);
    CloseRunLog();
    EXPECT_NE(apptest::ReadFile(dir / "Setting/runlog.dat").find("项59"), std::string::npos);
}

TEST_F(MenuListTest, WithoutInfoTreeTheMainPlaceholderStays)
{
    Menu info;
    info.appendMenu(plat::MF_STRING, 28573, "无定义");
    info.updateCommandUi(frame);
    EXPECT_EQ(Items(&info), (std::vector<std::string>{"28573 无定义"}));
}

TEST_F(MenuListTest, ServiceNoticeAndWindowArrangeItems)
{
    Menu user;
    user.appendMenu(plat::MF_STRING, 500, "账户");
    user.appendMenu(plat::MF_STRING, 41122, "旧");
    user.updateCommandUi(frame);
    EXPECT_EQ(Items(&user), (std::vector<std::string>{"41122 请登陆!用户功能限制", "500 账户"}));

    Menu window;
    for (std::uint32_t id : {57649u, 57650u, 57651u}) window.appendMenu(plat::MF_STRING, id, "w");
    plat::CmdUi ui(57649);
    ui.setMenuItem(&window, 0);
    frame.UpdateWindowArrangeMenu(ui);
    EXPECT_EQ(Items(&window), (std::vector<std::string>{"57651 w"}));
}

TEST_F(MenuListTest, MarketsWithoutTablesLeaveTheQuoteMenu)
{
    ClearAllBourses();
    FindOrCreateBourse(0x1100);
    Menu quote;
    for (const char* text : {"沪深排名", "国内期货", "股指期货", "香港股市", "港股综合排名", "外汇市场",
                             "国际市场", "自选股"})
        quote.appendMenu(plat::MF_STRING, 600, text);
    Menu bar;
    bar.appendPopup("系统", Menu());
    bar.appendPopup("报价(&Q)", quote);
    EXPECT_EQ(RemoveAbsentMarketMenus(bar), 6);
    EXPECT_EQ(Items(bar.getSubMenu(1)), (std::vector<std::string>{"600 沪深排名", "600 自选股"}));
    ClearAllBourses();

    // The bar is loaded again from the menu resource (and filtered).
    EXPECT_TRUE(frame.RebuildMarketMenus());
    ASSERT_NE(frame.menu(), nullptr);
    EXPECT_EQ(frame.menu()->getMenuItemCount(),
              plat::resources::menu(IDR_MAIN_MENU)->getMenuItemCount());
}

// The bar's second pop-up is the quotes menu, an entry per category: the rebuild keeps only the
// categories that have exchange tables, each entry with its quote report and market pop-up.
TEST_F(MenuListTest, TheQuoteMenuKeepsTheCategoriesThatHaveExchanges)
{
    const auto bar = plat::resources::menu(IDR_MAIN_MENU);
    ASSERT_TRUE(bar);
    ASSERT_GT(bar->getMenuItemCount(), 2);
    EXPECT_EQ(bar->items()[1].text, "报价(&Q)");
    EXPECT_EQ(Items(bar->getSubMenu(1)),
              (std::vector<std::string>{"> 沪深股市", "> 沪深排名", "> 香港股市", "> 港股综合排名", "> 国内期货",
                                        "28790 股指期货", "> 国际市场", "> 外汇市场"}));

    struct Case {
        std::vector<std::uint16_t> bourses;
        std::vector<std::string> left;
    };
    // The Shanghai and Shenzhen quotes stay whatever the tables.
    const Case cases[] = {
        {{}, {"> 沪深股市"}},
        {{0x1100, 0x1200}, {"> 沪深股市", "> 沪深排名"}},
        {{0x2100}, {"> 沪深股市", "> 香港股市", "> 港股综合排名"}},
        {{0x4100, 0x8100}, {"> 沪深股市", "> 国内期货", "28790 股指期货", "> 外汇市场"}},
        {{0x5110}, {"> 沪深股市", "> 国际市场"}},
    };
    for (const Case& c : cases) {
        ClearAllBourses();
        for (std::uint16_t market : c.bourses) FindOrCreateBourse(market);
        EXPECT_TRUE(frame.RebuildMarketMenus());
        ASSERT_NE(frame.menu(), nullptr);
        EXPECT_EQ(Items(frame.menu()->getSubMenu(1)), c.left) << c.bourses.size();
    }
    ClearAllBourses();
    FindOrCreateBourse(0x1100);
    frame.RebuildMarketMenus();
    const Menu* shsz = frame.menu()->getSubMenu(1)->getSubMenu(0);
    ASSERT_NE(shsz, nullptr);
    EXPECT_EQ(Items(shsz), (std::vector<std::string>{"28768 沪深报价", "> 沪深分类"}));
    EXPECT_EQ(Items(shsz->getSubMenu(1)), (std::vector<std::string>{"28763 沪深分类"}));
    ClearAllBourses();
}

TEST_F(MenuListTest, ActivatingAPageFrameRebuildsTheMenuBar)
{
    Menu other;
    other.appendPopup("临时", Menu());
    frame.setMenu(other);
    plat::MdiChild* child = frame.createChildFrame("", "页面", {0, 0, 200, 100});
    ASSERT_NE(child, nullptr);
    child->activate();
    plat::App::processEvents(0);
    ASSERT_NE(frame.menu(), nullptr);
    const auto loaded = plat::resources::menu(IDR_MAIN_MENU);
    ASSERT_TRUE(loaded);
    const Menu resource = *loaded;
    EXPECT_EQ(Items(frame.menu()), Items(&resource));
}

} // namespace main_menu_lists_test
