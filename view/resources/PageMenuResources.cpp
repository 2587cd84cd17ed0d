#include "view/resources/PageMenuResources.h"

#include "host/CommandIds.h"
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
                     {menuItem(kCmdTodayIntraday, "当日分时\tAlt+1"), menuSeparator(), menuItem(kCmdMultiDayFirst, "最近2日\tAlt+2"),
                      menuItem(kCmdRecent3Days, "最近3日\tAlt+3"), menuItem(kCmdRecent4Days, "最近4日\tAlt+4"),
                      menuItem(kCmdRecent5Days, "最近5日\tAlt+5"), menuItem(kCmdRecent6Days, "最近6日\tAlt+6"),
                      menuItem(kCmdRecent7Days, "最近7日\tAlt+7"), menuItem(kCmdRecent8Days, "最近8日\tAlt+8"),
                      menuItem(kCmdRecent9Days, "最近9日\tAlt+9"), menuItem(kCmdRecent10Days, "最近10日\tAlt+0")});
}

MenuTemplateItem MultiChartLayoutPopup()
{
    return menuPopup("多图布局", {menuItem(kCmdLayout2x2, "4图(2*2)"), menuItem(kCmdLayout3x3, "9图(3*3)"), menuItem(kCmdLayout4x4, "16图(4*4)")});
}

// The indicator pop-ups of the technical-analysis menus, in menu order.
std::vector<MenuTemplateItem> TechIndicatorPopups()
{
    return {menuPopup("常用指标", {menuItem(kCmdCommonIndicators, "设置常用指标...")}),
            menuPopup("均线组切换", {menuItem(kCmdMaGroups, "MA")}),
            menuPopup("主图线型", {menuItem(kCmdKLine, "Ｋ线图"), menuItem(kFormClose, "收盘价线"), menuItem(kStyleCommandBar, "美国线"),
                                   menuItem(kFormTower, "宝塔线")}),
            menuPopup("分析周期(&T)",
                      {menuItem(kCmdPeriodFirst, "1分钟图(&1)"), menuItem(kCmdPeriod5Min, "5分钟图(&5)"), menuItem(kCmdPeriod15Min, "15分钟图(&Q)"),
                       menuItem(kCmdPeriod30Min, "30分钟图(&3)"), menuItem(kCmdPeriod60Min, "60分钟图(&6)"), menuItem(kCmdPeriod2Hours, "2小时图(&2)"),
                       menuItem(kCmdPeriod4Hours, "4小时图(&4)"), menuSeparator(), menuItem(kCmdPeriodDay, "日线图(&D)"),
                       menuItem(kCmdPeriodWeek, "周线图(&W)"), menuItem(kCmdPeriodMonth, "月线图(&M)"), menuItem(kCmdPeriodQuarter, "季线图(&S)"),
                       menuItem(kCmdPeriodYear, "年线图(&Y)"), menuItem(kCmdMultiDayPeriod, "多日线图(&K)")}),
            menuPopup("视图组合", {menuItem(kCmdDefineScreen, "定义指标图...")})};
}

plat::MenuTemplate OnePopup(const char* name, std::vector<MenuTemplateItem> items)
{
    return {{menuPopup(name, std::move(items))}};
}

plat::MenuTemplate TableMenu()
{
    return OnePopup("__CutPage__",
                    {menuSeparator(), menuSeparator(), menuItem(kCmdStockInfo, "合约资料\tF10"), menuItem(kMarkCommandMemo, "备忘录..."),
                     menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"), menuItem(kCtxCmdBatchAdd, "批量加入到板块"),
                     menuSeparator(), menuItem(kCmdShowFields, "设置显示字段..."), menuSeparator(),
                     menuItem(kCmdFullScreen, "全屏显示/恢复\tALT+ENTER")});
}

plat::MenuTemplate GeneralMenu()
{
    return OnePopup("__GENERAL_MENU__",
                    {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(), menuItem(kCmdTechAnalysis, "技术分析"),
                     menuItem(kCmdTenPercentAxis, "10%分时图坐标"), menuSeparator(), menuItem(kCmdStockInfo, "个股资料\tF10"),
                     menuItem(kMarkCommandMemo, "备忘录..."), menuSeparator(), menuItem(kCmdMultiStock, "多股票组合\tCtrl+M"),
                     menuItem(kCmdMultiPeriod, "多周期组合"), MultiDayIntradayPopup(), menuSeparator(),
                     menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"), menuSeparator(),
                     menuItem(kCmdOverlayInstrument, "叠加股票\t键盘精灵+Ctrl"), menuItem(kCmdDeleteOverlay, "删除叠加\tDel"), menuSeparator(),
                     menuPopup("查看", {menuItem(kMenuKindFirst, "分时走势"), menuItem(kCmdVolumeRatioFigure, "量比指标"),
                                        menuItem(kCmdBuySellForceFigure, "买卖力道"), menuItem(kMenuKindLast, "总持指标")}),
                     menuSeparator(), menuItem(kCmdFullScreen, "全屏显示\tALT+ENTER")});
}

plat::MenuTemplate TabPageMenu() { return OnePopup("__tabpage__", {menuItem(kCmdBack, "返回\tEsc")}); }

plat::MenuTemplate IntradayMenu()
{
    return OnePopup("分时", {menuSeparator(), menuItem(kCmdTechAnalysis, "技术分析"), menuItem(kCmdSelectInstrument, "选择合约...\tCtrl+S"),
                             menuSeparator(), menuItem(kCmdStockInfo, "合约资料\tF10"), menuItem(kMarkCommandMemo, "备忘录..."),
                             menuSeparator(), menuItem(kCmdMultiStock, "多品种组合\tCtrl+M"), menuItem(kCmdMultiPeriod, "多周期组合"),
                             MultiDayIntradayPopup(), menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"),
                             menuSeparator(), menuItem(kCmdOverlayInstrument, "叠加合约\t键盘精灵+Ctrl"),
                             menuItem(kCmdDeleteOverlay, "删除叠加\tDel"), menuSeparator(),
                             menuItem(kCmdFullScreen, "全屏显示/恢复\tALT+ENTER")});
}

plat::MenuTemplate TechMenu()
{
    std::vector<MenuTemplateItem> items = {
        menuSeparator(), menuItem(kCmdIntraday, "分时走势"), menuItem(kCmdSelectInstrument, "选择合约...\tCtrl+S"), menuSeparator(),
        menuItem(kCmdStockInfo, "合约资料\tF10"), menuItem(kMarkCommandMemo, "备忘录..."), menuSeparator(), menuItem(kCmdArbitrage, "套利分析"),
        menuItem(kCmdDoubleKLine, "双K线对比"), menuSeparator(), menuItem(kCmdChooseIndicator, "选择指标...\tCtrl+I")};
    for (MenuTemplateItem& popup : TechIndicatorPopups()) items.push_back(std::move(popup));
    for (MenuTemplateItem item :
         {menuItem(kCmdHistorySync, "历史同步回忆"), menuSeparator(), menuItem(kGoToTimeCommand, "转到指定时间..."), menuSeparator(),
          menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"), menuSeparator(), menuItem(kCmdOverlayInstrument, "叠加合约\t键盘精灵+Ctrl"),
          menuItem(kCmdDeleteStockOverlay, "删除合约叠加\tDel"), menuSeparator(), menuItem(kCmdDrawAlarm, "画线预警"),
          menuItem(kCmdDrawToolBar, "画线工具条\tCtrl+X"), menuSeparator(), menuItem(kCmdDeleteIndicators, "删除所有指标"),
          menuItem(kCmdDeleteDrawings, "删除所有画线"), menuItem(kCmdFullScreen, "全屏显示/恢复\tALT+ENTER")})
        items.push_back(std::move(item));
    return OnePopup("技术分析", std::move(items));
}

plat::MenuTemplate MultiIntradayMenu()
{
    return OnePopup("多图分时", {menuItem(kCmdTechAnalysis, "技术分析"), menuItem(kCmdSelectInstrument, "选择合约...\tCtrl+S"), menuSeparator(),
                                 menuItem(kCmdStockInfo, "合约资料\tF10"), MultiChartLayoutPopup(), MultiDayIntradayPopup(),
                                 menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块"),
                                 menuItem(kCmdFullScreen, "全屏显示\tALT+ENTER")});
}

plat::MenuTemplate MultiTechMenu()
{
    std::vector<MenuTemplateItem> items = {
        menuItem(kCmdIntraday, "分时走势"), menuItem(kCmdSelectInstrument, "选择合约...\tCtrl+S"), menuSeparator(),
        menuItem(kCmdStockInfo, "合约资料\tF10"), MultiChartLayoutPopup(), menuSeparator(), menuItem(kCmdArbitrage, "套利分析"),
        menuItem(kCmdDoubleKLine, "双K线对比"), menuSeparator(), menuItem(kCmdChooseIndicator, "选择指标...\tCtrl+I")};
    for (MenuTemplateItem& popup : TechIndicatorPopups()) items.push_back(std::move(popup));
    for (MenuTemplateItem item :
         {menuItem(kCmdHistorySync, "历史同步回忆"), menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"),
          menuItem(kCmdDrawAlarm, "画线预警"), menuItem(kCmdDrawToolBar, "画线工具条\tCtrl+X"), menuSeparator(),
          menuItem(kCmdDeleteIndicators, "删除所有指标"), menuItem(kCmdDeleteDrawings, "删除所有画线"), menuItem(kCmdFullScreen, "全屏显示/恢复\tALT+ENTER")})
        items.push_back(std::move(item));
    return OnePopup("多图技术分析", std::move(items));
}

plat::MenuTemplate MarketAnalysisMenu()
{
    return OnePopup(
        "大盘",
        {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(), menuItem(kCmdTechAnalysis, "技术分析"), menuItem(kCmdCrossCursor, "十字光标"),
         menuPopup("大盘分析",
                   {menuItem(kChartCmdAnalysisItemFirst, "上证１８０指数"), menuItem(kCmdShTrend, "上证走势"), menuItem(kCmdShLeadIndex, "上证领先指标"),
                    menuItem(kCmdShATrend, "上证Ａ股走势"), menuItem(kCmdShBTrend, "上证Ｂ股走势"), menuItem(kCmdShAdl, "上证ＡＤＬ指标"),
                    menuItem(kCmdShBullBear, "上证多空指标"), menuItem(kCmdShBuySellForce, "上证买卖力道"),
                    menuItem(kCmdShClassIndices, "上证分类指数走势"), menuSeparator(), menuItem(kCmdSzCompositeTrend, "深证综指走势"),
                    menuItem(kCmdSzComponentTrend, "深证成指走势"), menuItem(kCmdSzLeadIndex, "深证领先指标"), menuItem(kCmdSzATrend, "深证Ａ股走势"),
                    menuItem(kCmdSzBTrend, "深证Ｂ股走势"), menuItem(kCmdSzAdl, "深证ＡＤＬ指标"), menuItem(kCmdSzBullBear, "深证多空指标"),
                    menuItem(kCmdSzBuySellForce, "深证买卖力道"), menuItem(kCmdSzClassIndices, "深证分类指数走势"), menuSeparator(),
                    menuItem(kChartCmdAnalysisItemLast, "上证深证走势")}),
         menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z")});
}

// The layout commands the child frame answers.
plat::MenuTemplate TabLayoutMenu()
{
    return {{menuPopup("版面", {menuItem(kCmdNewLayout, "新建版面..."), menuItem(kCmdOpenLayout, "打开版面..."), menuSeparator(),
                                menuItem(kCmdSaveLayout, "版面保存"), menuItem(kCmdSaveLayoutAs, "版面另存为..."), menuSeparator(),
                                menuItem(kCmdDesignMode, "开始设计版面"), menuItem(kCmdPageSettings, "版面设置...")})}};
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
