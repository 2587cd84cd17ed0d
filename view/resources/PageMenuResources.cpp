#include "view/resources/PageMenuResources.h"

#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

using plat::MenuTemplateItem;
using plat::menuItem;
using plat::menuPopup;
using plat::menuSeparator;

MenuTemplateItem MultiDayIntradayPopup()
{
    return menuPopup("多日分时组合",
                     {menuItem(29858, "当日分时\tAlt+1"), menuSeparator(), menuItem(29937, "最近2日\tAlt+2"),
                      menuItem(29938, "最近3日\tAlt+3"), menuItem(29939, "最近4日\tAlt+4"),
                      menuItem(29940, "最近5日\tAlt+5"), menuItem(29941, "最近6日\tAlt+6"),
                      menuItem(29942, "最近7日\tAlt+7"), menuItem(29943, "最近8日\tAlt+8"),
                      menuItem(29944, "最近9日\tAlt+9"), menuItem(29945, "最近10日\tAlt+0")});
}

MenuTemplateItem MultiChartLayoutPopup()
{
    return menuPopup("多图布局", {menuItem(29948, "4图(2*2)"), menuItem(29949, "9图(3*3)"), menuItem(29950, "16图(4*4)")});
}

// The indicator pop-ups of the technical-analysis menus, in menu order.
std::vector<MenuTemplateItem> TechIndicatorPopups()
{
    return {menuPopup("常用指标", {menuItem(28826, "设置常用指标...")}),
            menuPopup("均线组切换", {menuItem(29233, "MA")}),
            menuPopup("主图线型", {menuItem(28724, "Ｋ线图"), menuItem(28725, "收盘价线"), menuItem(28726, "美国线"),
                                   menuItem(28727, "宝塔线")}),
            menuPopup("分析周期(&T)",
                      {menuItem(29844, "1分钟图(&1)"), menuItem(29845, "5分钟图(&5)"), menuItem(29846, "15分钟图(&Q)"),
                       menuItem(29847, "30分钟图(&3)"), menuItem(29848, "60分钟图(&6)"), menuItem(29907, "2小时图(&2)"),
                       menuItem(29908, "4小时图(&4)"), menuSeparator(), menuItem(29849, "日线图(&D)"),
                       menuItem(29850, "周线图(&W)"), menuItem(29851, "月线图(&M)"), menuItem(29909, "季线图(&S)"),
                       menuItem(29910, "年线图(&Y)"), menuItem(29852, "多日线图(&K)")}),
            menuPopup("视图组合", {menuItem(29883, "定义指标图...")})};
}

plat::MenuTemplate OnePopup(const char* name, std::vector<MenuTemplateItem> items)
{
    return {{menuPopup(name, std::move(items))}};
}

plat::MenuTemplate TableMenu()
{
    return OnePopup("__CutPage__",
                    {menuSeparator(), menuSeparator(), menuItem(30014, "合约资料\tF10"), menuItem(29804, "备忘录..."),
                     menuSeparator(), menuItem(29998, "加入到板块...\tCtrl+Z"), menuItem(30039, "批量加入到板块"),
                     menuSeparator(), menuItem(30033, "设置显示字段..."), menuSeparator(),
                     menuItem(29996, "全屏显示/恢复\tALT+ENTER")});
}

plat::MenuTemplate GeneralMenu()
{
    return OnePopup("__GENERAL_MENU__",
                    {menuItem(30009, "返回\tEsc"), menuSeparator(), menuItem(30012, "技术分析"),
                     menuItem(29881, "10%分时图坐标"), menuSeparator(), menuItem(30014, "个股资料\tF10"),
                     menuItem(29804, "备忘录..."), menuSeparator(), menuItem(29856, "多股票组合\tCtrl+M"),
                     menuItem(29857, "多周期组合"), MultiDayIntradayPopup(), menuSeparator(),
                     menuItem(29998, "加入到板块...\tCtrl+Z"), menuSeparator(),
                     menuItem(29879, "叠加股票\t键盘精灵+Ctrl"), menuItem(29882, "删除叠加\tDel"), menuSeparator(),
                     menuPopup("查看", {menuItem(28403, "分时走势"), menuItem(28404, "量比指标"),
                                        menuItem(28405, "买卖力道"), menuItem(28406, "总持指标")}),
                     menuSeparator(), menuItem(29996, "全屏显示\tALT+ENTER")});
}

plat::MenuTemplate TabPageMenu() { return OnePopup("__tabpage__", {menuItem(30009, "返回\tEsc")}); }

plat::MenuTemplate IntradayMenu()
{
    return OnePopup("分时", {menuSeparator(), menuItem(30012, "技术分析"), menuItem(29878, "选择合约...\tCtrl+S"),
                             menuSeparator(), menuItem(30014, "合约资料\tF10"), menuItem(29804, "备忘录..."),
                             menuSeparator(), menuItem(29856, "多品种组合\tCtrl+M"), menuItem(29857, "多周期组合"),
                             MultiDayIntradayPopup(), menuSeparator(), menuItem(29998, "加入到板块...\tCtrl+Z"),
                             menuSeparator(), menuItem(29879, "叠加合约\t键盘精灵+Ctrl"),
                             menuItem(29882, "删除叠加\tDel"), menuSeparator(),
                             menuItem(29996, "全屏显示/恢复\tALT+ENTER")});
}

plat::MenuTemplate TechMenu()
{
    std::vector<MenuTemplateItem> items = {
        menuSeparator(), menuItem(30013, "分时走势"), menuItem(29878, "选择合约...\tCtrl+S"), menuSeparator(),
        menuItem(30014, "合约资料\tF10"), menuItem(29804, "备忘录..."), menuSeparator(), menuItem(30058, "套利分析"),
        menuItem(30078, "双K线对比"), menuSeparator(), menuItem(29862, "选择指标...\tCtrl+I")};
    for (MenuTemplateItem& popup : TechIndicatorPopups()) items.push_back(std::move(popup));
    for (MenuTemplateItem item :
         {menuItem(30050, "历史同步回忆"), menuSeparator(), menuItem(30080, "转到指定时间..."), menuSeparator(),
          menuItem(29998, "加入到板块...\tCtrl+Z"), menuSeparator(), menuItem(29879, "叠加合约\t键盘精灵+Ctrl"),
          menuItem(29863, "删除合约叠加\tDel"), menuSeparator(), menuItem(30079, "画线预警"),
          menuItem(29797, "画线工具条\tCtrl+X"), menuSeparator(), menuItem(30073, "删除所有指标"),
          menuItem(30074, "删除所有画线"), menuItem(29996, "全屏显示/恢复\tALT+ENTER")})
        items.push_back(std::move(item));
    return OnePopup("技术分析", std::move(items));
}

plat::MenuTemplate MultiIntradayMenu()
{
    return OnePopup("多图分时", {menuItem(30012, "技术分析"), menuItem(29878, "选择合约...\tCtrl+S"), menuSeparator(),
                                 menuItem(30014, "合约资料\tF10"), MultiChartLayoutPopup(), MultiDayIntradayPopup(),
                                 menuSeparator(), menuItem(29998, "加入到板块"),
                                 menuItem(29996, "全屏显示\tALT+ENTER")});
}

plat::MenuTemplate MultiTechMenu()
{
    std::vector<MenuTemplateItem> items = {
        menuItem(30013, "分时走势"), menuItem(29878, "选择合约...\tCtrl+S"), menuSeparator(),
        menuItem(30014, "合约资料\tF10"), MultiChartLayoutPopup(), menuSeparator(), menuItem(30058, "套利分析"),
        menuItem(30078, "双K线对比"), menuSeparator(), menuItem(29862, "选择指标...\tCtrl+I")};
    for (MenuTemplateItem& popup : TechIndicatorPopups()) items.push_back(std::move(popup));
    for (MenuTemplateItem item :
         {menuItem(30050, "历史同步回忆"), menuSeparator(), menuItem(29998, "加入到板块...\tCtrl+Z"),
          menuItem(30079, "画线预警"), menuItem(29797, "画线工具条\tCtrl+X"), menuSeparator(),
          menuItem(30073, "删除所有指标"), menuItem(30074, "删除所有画线"), menuItem(29996, "全屏显示/恢复\tALT+ENTER")})
        items.push_back(std::move(item));
    return OnePopup("多图技术分析", std::move(items));
}

plat::MenuTemplate MarketAnalysisMenu()
{
    return OnePopup(
        "大盘",
        {menuItem(30009, "返回\tEsc"), menuSeparator(), menuItem(30012, "技术分析"), menuItem(29801, "十字光标"),
         menuPopup("大盘分析",
                   {menuItem(28465, "上证１８０指数"), menuItem(28466, "上证走势"), menuItem(28467, "上证领先指标"),
                    menuItem(28468, "上证Ａ股走势"), menuItem(28469, "上证Ｂ股走势"), menuItem(28470, "上证ＡＤＬ指标"),
                    menuItem(28471, "上证多空指标"), menuItem(28472, "上证买卖力道"),
                    menuItem(28473, "上证分类指数走势"), menuSeparator(), menuItem(28474, "深证综指走势"),
                    menuItem(28475, "深证成指走势"), menuItem(28476, "深证领先指标"), menuItem(28477, "深证Ａ股走势"),
                    menuItem(28478, "深证Ｂ股走势"), menuItem(28479, "深证ＡＤＬ指标"), menuItem(28480, "深证多空指标"),
                    menuItem(28481, "深证买卖力道"), menuItem(28482, "深证分类指数走势"), menuSeparator(),
                    menuItem(28483, "上证深证走势")}),
         menuSeparator(), menuItem(29998, "加入到板块...\tCtrl+Z")});
}

// The layout commands the child frame answers.
plat::MenuTemplate TabLayoutMenu()
{
    return {{menuPopup("版面", {menuItem(40502, "新建版面..."), menuItem(40506, "打开版面..."), menuSeparator(),
                                menuItem(40504, "版面保存"), menuItem(40505, "版面另存为..."), menuSeparator(),
                                menuItem(40501, "开始设计版面"), menuItem(40515, "版面设置...")})}};
}

} // namespace

void RegisterPageMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        plat::resources::addMenu(kIdrMenuMultiIntraday, MultiIntradayMenu());
        plat::resources::addMenu(kIdrMenuIntraday, IntradayMenu());
        plat::resources::addMenu(kIdrMenuMultiTech, MultiTechMenu());
        plat::resources::addMenu(kIdrMenuTech, TechMenu());
        plat::resources::addMenu(kIdrMenuTable, TableMenu());
        plat::resources::addMenu(kIdrMenuGeneral, GeneralMenu());
        plat::resources::addMenu(kIdrMenuMarketAnalysis, MarketAnalysisMenu());
        plat::resources::addMenu(kIdrMenuTabPage, TabPageMenu());
        plat::resources::addMenu(kIdrMenuTabLayout, TabLayoutMenu());
    });
}
