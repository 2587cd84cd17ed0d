#include "view/resources/ViewMenuResources.h"

#include "host/CommandIds.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

#include <mutex>
#include <vector>

namespace {

plat::MenuTemplate MenuPageContextMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return {{plat::menuPopup("菜单", {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(),
                                      menuItem(kCmdConnect, "连接到行情..."), menuItem(kCmdDisconnect, "断开连接"),
                                      menuSeparator(), menuItem(kCmdHttpConnect, "连接到资讯..."),
                                      menuItem(kCmdHttpDisconnect, "断开资讯连接"), menuSeparator(),
                                      menuItem(kCmdFormulaManager, "公式管理\tCtrl+F"), menuSeparator(),
                                      menuItem(kCmdAppExit, "退出")})}};
}

plat::MenuTemplate TabManagerMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return {{plat::menuPopup("标签", {menuSeparator(), menuItem(kCmdTabsOnTop, "标签顶部显示"), menuItem(kCmdCloseTab, "关闭当前页面")})}};
}

plat::MenuTemplate CutPageMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return {{plat::menuPopup(
        "__CutPage__",
        {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(),
         plat::menuPopup("单元操作",
                         {menuItem(kCmdInsertLeft, "左插入"), menuItem(kCmdInsertRight, "右插入"), menuItem(kCmdInsertAbove, "上插入"),
                          menuItem(kCmdInsertBelow, "下插入"), menuItem(kCmdDeleteUnit, "删除单元"), menuItem(kCmdZoomUnit, "放大/缩小单元"),
                          menuItem(kCmdLockWidth, "锁定宽度"), menuItem(kCmdLockHeight, "锁定高度"), menuItem(kCmdLinkSettings, "联动设置..."),
                          menuItem(kCmdLockUnit, "锁定单元"), menuItem(kCmdCodeLink, "代码联动"),
                          menuItem(kCmdFollowList, "最后页随报价列表联动")})})}};
}

// The text main menu: position 0 of every level is its header "columns;rows;styles;title";
// an item's text after "?" is its command text (items with one carry the id 65535).
plat::MenuTemplate TextMainMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    constexpr std::uint32_t kCommandText = 65535;
    const auto header = [](const char* text) { return menuItem(kCommandText, text); };
    const auto level = [&](const char* title, const char* heading, std::vector<const char*> items) {
        std::vector<plat::MenuTemplateItem> children{header(heading)};
        for (const char* item : items) children.push_back(menuItem(kCommandText, item));
        return menuPopup(title, std::move(children));
    };
    const char* market[] = {"　１．上证１８０指数", "　２．上证走势", "　３．上证领先指标", "　４．上证Ａ股走势",
        "　５．上证Ｂ股走势", "　６．上证ＡＤＬ指标", "　７．上证多空指标", "　８．上证买卖力道",
        "　９．上证分类指数走势", "１０．深证综指走势", "１１．深证成指走势", "１２．深证领先指标",
        "１３．深证Ａ股走势", "１４．深证Ｂ股走势", "１５．深证ＡＤＬ指标", "１６．深证多空指标",
        "１７．深证买卖力道", "１８．深证分类指数走势", "１９．上证深证走势"};
    std::vector<plat::MenuTemplateItem> marketItems{header("2;10;curcenvcecolrhf;大盘分析")};
    for (std::uint32_t i = 0; i < 19; ++i) marketItems.push_back(menuItem(kChartCmdAnalysisItemFirst + i, market[i]));
    return {{header("1;-1;curcenvcerhf;Velmont行情分析系统"),
        menuPopup("１．大盘分析", std::move(marketItems)),
        level("２．报价分析", "1;-1;curcenvcerhf;报价分析",
            {"１．自选股?114;768", "２．分类股?114;256", "３．板块股?114;512"}),
        level("３．即时分析", "1;-1;curcenvcerhf;即时分析",
            {"１．分时走势图?96;48", "２．买卖力道?96;49", "３．量比指标?96;50"}),
        level("４．技术分析", "1;-1;curcenvcerhf;技术分析",
            {"１．　５分钟?36;1", "２．１５分钟?36;2", "３．３０分钟?36;3", "４．６０分钟?36;4", "５．日　　线?36;5",
                "７．周　　线?36;6", "８．月　　线?36;7"}),
        level("５．多股同列", "1;-1;curcenvcerhf;多股同列",
            {"１．自选股?256;768", "２．分类股?256;256", "３．板块股?256;512"}),
        level("６．特别报道", "1;-1;curcenvcerhf;特别报道",
            {"　１．涨跌幅排名?272;64", "　２．成交价震幅排名?272;65", "　３．成交量排名?272;66",
                "　４．成交量变化(量比)排名?272;67", "　５．资金流向排名?272;72", "　６．买卖量差(委比)排名?272;73",
                "　７．综合指标排名?272;74"}),
        level("７．公告信息", "1;-1;curcenvcerhf;公告信息",
            {"１．上海证交所信息?80;97", "２．深圳证交所信息?80;98", "３．券商信息１?80;99", "４．券商信息２?80;100",
                "５．金融资讯?80;101", "６．紧急公告?80;102"}),
        menuItem(kCmdAppExit, "８．退出系统")}};
}

} // namespace

void RegisterViewMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        plat::resources::addMenu(kIdrMenuPageContext, MenuPageContextMenu());
        plat::resources::addMenu(kIdrMenuTabManager, TabManagerMenu());
        plat::resources::addMenu(kIdrMenuCutPage, CutPageMenu());
        plat::resources::addMenu(kIdrMenuTextMain, TextMainMenu());
    });
}
