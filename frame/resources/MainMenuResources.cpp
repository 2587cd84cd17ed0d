#include "frame/resources/MainMenuResources.h"

#include "frame/commands/MenuBuilders.h"
#include "frame/commands/FrameToolCommands.h"
#include "host/CommandIds.h"
#include "frame/commands/ToolCommands.h"
#include "frame/info/InfoMenuPages.h"
#include "frame/resources/FrameCommandResources.h"
#include "platform/controls/Resources.h"

#include <algorithm>

namespace {

// The chart periods without the forex-only period, which the chart menus add for forex.
std::vector<plat::MenuTemplateItem> mainMenuPeriods()
{
    std::vector<plat::MenuTemplateItem> items = ChartPeriodMenuItems();
    std::erase_if(items, [](const plat::MenuTemplateItem& it) { return it.id == kCmdPeriodLast; });
    return items;
}

} // namespace

std::vector<plat::MenuTemplateItem> MainMenuCommandPopups()
{
    using plat::menuItem;
    using plat::menuPopup;
    using plat::menuSeparator;
    return {
        menuPopup("画面(&V)",
                  {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(), menuItem(kCmdTechAnalysis, "技术分析"),
                   menuItem(kCmdIntraday, "分时走势"), menuItem(kCmdTick, "TICK分笔图"),
                   menuItem(kOpenCmdStarField, "星空图(&X)"), menuItem(kCmdStockInfo, "个股资料\tF10"), menuSeparator(),
                   menuItem(kCmdMultiStock, "多股票组合\tCtrl+M"), menuItem(kCmdMultiPeriod, "多周期组合(&M)"),
                   menuPopup("多图组合", {menuItem(kCmdLayout2x2, "4图(2*2)"), menuItem(kCmdLayout3x3, "9图(3*3)"),
                                          menuItem(kCmdLayout4x4, "16图(4*4)")}),
                   menuSeparator(),
                   menuPopup("分析周期", mainMenuPeriods()),
                   menuPopup("多日分时",
                             {menuItem(kCmdTodayIntraday, "当日分时\tAlt+1"), menuItem(kCmdMultiDayFirst, "最近2日\tAlt+2"),
                              menuItem(kCmdRecent3Days, "最近3日\tAlt+3"), menuItem(kCmdRecent4Days, "最近4日\tAlt+4"),
                              menuItem(kCmdRecent5Days, "最近5日\tAlt+5"), menuItem(kCmdRecent6Days, "最近6日\tAlt+6"),
                              menuItem(kCmdRecent7Days, "最近7日\tAlt+7"), menuItem(kCmdRecent8Days, "最近8日\tAlt+8"),
                              menuItem(kCmdRecent9Days, "最近9日\tAlt+9"), menuItem(kCmdRecent10Days, "最近10日\tAlt+0")}),
                   menuPopup("复权", {menuItem(kCmdExRightsForward, "前复权\tF11"),
                                      menuItem(kCmdExRightsBackward, "后复权"), menuItem(kCmdExRightsNone, "不复权"),
                                      menuItem(kCmdExRightsAdvanced, "高级复权")}),
                   menuSeparator(), menuItem(kCmdCrossCursor, "十字光标"), menuItem(kCmdPanChart, "平移画面"),
                   menuItem(kCmdAutoPaging, "自动换页"), menuItem(kCmdRightPanel, "隐藏右边信息栏"),
                   menuItem(kCmdFullScreen, "全屏显示\tALT+ENTER"), menuSeparator(),
                   menuItem(kCmdDeleteOverlay, "删除叠加\tDel"), menuItem(kCmdDeleteIndicators, "删除所有指标"),
                   menuItem(kCmdDeleteDrawings, "删除所有画线"), menuItem(kCmdDrawAlarm, "画线预警"),
                   menuItem(kCmdIntervalStats, "区间统计"), menuItem(kGoToTimeCommand, "转到指定时间..."),
                   menuItem(kCmdTenPercentAxis, "10%分时图坐标"), menuSeparator(),
                   // Last of its pop-up: its update replaces what follows with the page's
                   // indicator combinations.
                   menuItem(kCmdDefineScreen, "定义画面...")}),
        menuPopup("排名(&R)",
                  {menuPopup("沪深综合排名", {menuItem(kCmdShSzRanking, "无")}),
                   menuPopup("港股综合排名", {menuItem(kCmdHkRanking, "无")}),
                   menuPopup("期货品种", {menuItem(kCmdFuturesClasses, "无")}), menuSeparator(),
                   menuItem(kCmdTechSortReplace, "指标排列报表(&U)"), menuItem(kCmdBlockReport, "热门板块分析(&R)"),
                   menuItem(kCmdStrengthReport, "强弱分析报表(&Q)"), menuItem(kCmdIntervalReport, "区间分析报表(&O)"),
                   menuItem(kPhaseKindChange, "区间分析-涨跌幅度"), menuItem(kPhaseKindTurnover, "区间分析-换手率排名"),
                   menuItem(kPhaseKindVolumeRatio, "区间分析-量比幅度"), menuItem(kPhaseKindSwing, "区间分析-震荡幅度")}),
        menuPopup("工具(&T)",
                  {menuItem(kCmdFormulaManager, "公式管理...\tCtrl+F"), menuItem(kCmdChooseIndicator, "选择指标...\tCtrl+I"),
                   menuItem(kCmdFindFormula, "公式查找..."), menuItem(kCmdSystemIndication, "系统指示..."), menuItem(kCmdSystemTest, "系统测试..."),
                   menuPopup("选股", {menuItem(kCmdSelStockFirst, "条件选股..."), menuItem(kCmdCustomScreening, "定制选股..."),
                                      menuItem(kCmdIndicatorScreening, "指标选股..."), menuItem(kCmdSmartScreening, "智能选股..."),
                                      menuSeparator(), menuItem(kStockPoolRequestTag, "系统股票池")}),
                   menuItem(kCmdTradingSystemIndication, "交易系统指示"), menuItem(kCmdColourKLineIndication, "五彩K线指示"),
                   menuItem(kCmdFinanceIndicatorSwitch, "财务指标切换"), menuSeparator(),
                   menuPopup("预警", {menuItem(kCmdAlarmSwitch, "预警开关(&O)"),
                                      menuItem(kCmdAlarmSettings, "预警设置...(&S)"),
                                      menuItem(kCmdAlarmList, "预警列表...(&L)"), menuItem(kCmdNewAlarmSystem, "新版预警系统")}),
                   menuSeparator(), menuItem(kCmdSelectInstrument, "选择合约...\tCtrl+S"), menuItem(kCmdOverlayInstrument, "叠加股票\t键盘精灵+Ctrl"),
                   menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"), menuItem(kCtxCmdBatchAdd, "批量加入到板块..."),
                   menuItem(kCmdBlockManager, "设置自选(&B)..."), menuItem(kCmdContractManager, "合约管理"),
                   menuItem(kCmdBlockCalc, "板块组合计算(&U)..."), menuItem(kCmdUniteAnalysis, "联动分析"), menuSeparator(), menuItem(kMarkCommandMemo, "备忘录(&M)..."),
                   menuItem(kCmdHkBrokerTracking, "港股经纪追踪..."), menuItem(kCmdArbitrage, "套利分析"),
                   menuItem(kCmdDoubleKLine, "双K线对比"), menuItem(kCmdExport, "导出文件(&E)..."),
                   menuItem(kCmdScreenCapture, "屏幕截图..."),
                   menuItem(kCmdShowFields, "设置显示字段..."), menuSeparator(),
                   menuItem(kCmdCalculator, "股市计算器(&C)..."), menuItem(kCmdFuturesCalculator, "期货计算器(&C)...")}),
        menuPopup(kSystemMenuTitle,
                  {menuItem(kCmdConnect, "连接主站(&C)..."), menuItem(kCmdDisconnect, "断开连接(&D)"),
                   menuItem(kCmdHttpConnect, "连接到资讯..."), menuItem(kCmdHttpDisconnect, "断开资讯连接"),
                   menuItem(kCmdCommOptions, "通讯设置..."), menuItem(kTitleWebLoginCommand, "用户登录"),
                   menuItem(kCmdChangePassword, "修改密码..."), menuSeparator(),
                   menuItem(kCmdDataDownload, "数据下载(&L)..."), menuItem(kCmdDataMaintenance, "数据维护(&M)..."),
                   menuItem(kCmdReinitialise, "重新初始化数据(&R)"), menuItem(kMarkCommandExRights, "财务/除权数据(&F)..."),
                   menuSeparator(), menuItem(kCmdSystemSettings, "系统设置(&S)..."),
                   menuItem(kCmdFontSettings, "字体设置..."),
                   menuPopup("配色模板", {menuItem(kCmdTemplateBlack, "黑色经典"),
                                          menuItem(kCmdTemplateWhite, "白色经典")}),
                   menuSeparator(), menuItem(ID_UPGRADE_FROM_MENU, "自动升级(&U)..."), menuItem(kCmdUpdateNotes, "升级说明"),
                   menuItem(kFavDayTip, "每日提示(&T)...")}),
        menuPopup("交易(&D)", {menuItem(kCmdTrade, "交易委托\tF12"), menuItem(kCmdOrderEntryBar, "模拟交易")}),
        // The information windows; the server's own items fill 新闻资讯 when it opens.
        menuPopup("资讯(&I)",
                  {menuItem(kCmdFlashNewsPage, "新闻快讯"), menuItem(kCmdFloatQuotePage, "悬浮看盘"),
                   menuPopup("新闻资讯(&I)", {menuItem(kInfoCustomPlaceholder, "服务端没有定制项目")}), menuSeparator(),
                   menuItem(kSideBarCommand, "资讯树"), menuItem(kInfoSearch, "资讯检索(&F)..."),
                   menuItem(kInfoFavouritesCmd, "资讯收藏夹(&S)..."), menuItem(kCmdCommentaryPage, "实时解盘(&R)"),
                   menuItem(kInfoForumSplit, "论坛资讯浏览"), menuSeparator(), menuItem(kCmdStockResearch, "个股研究报告"),
                   menuItem(kInfoToolProfile, "网上F10"), menuItem(kInfoToolSend, "发表地雷"), menuSeparator(),
                   menuItem(kInfoProviderChoice, "更换当前资讯商(&M)")}),
        menuPopup("窗口(&W)",
                  {menuItem(kCmdMainToolBar, "主工具条(&T)"), menuItem(kCmdDrawToolBar, "画线工具条\tCtrl+X"),
                   menuItem(kCmdTicker, "跑马灯(&D)"), menuItem(kCmdStatusBar, "状态条(&S)"),
                   menuItem(kCmdPageTabs, "页面管理条"), menuSeparator(),
                   menuItem(kCmdInsertLeft, "左插入"), menuItem(kCmdInsertRight, "右插入"),
                   menuItem(kCmdInsertAbove, "上插入"), menuItem(kCmdInsertBelow, "下插入"),
                   menuItem(kCmdDeleteUnit, "删除单元"), menuItem(kCmdZoomUnit, "放大/缩小单元"), menuSeparator(),
                   menuItem(kWindowListPlaceholder, "无")}),
    };
}

void RegisterMainMenuResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    plat::resources::addMenu(IDR_MAIN_COMMAND_MENU, plat::MenuTemplate{MainMenuCommandPopups()});
}
