#include "frame/resources/FrameCommandResources.h"

#include "frame/resources/ShellBarResources.h"
#include "host/CommandIds.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

// The home page is a setting (FilterMenu.cfg); the string is its empty default.
const plat::StringResource kFrameCommandStrings[] = {
    {IDS_HOME_PAGE, ""},
    {IDS_LINK_SECTION, "system"},
    {IDS_FORMULA_UNDEFINED, "-公式未定义"},
    {IDS_COMMON_BLOCK_SECTION, "常用板块"},
};

} // namespace

std::vector<plat::MenuTemplateItem> ChartPeriodMenuItems()
{
    using plat::menuItem;
    return {menuItem(kCmdPeriodFirst, "1分钟图(&1)"), menuItem(kCmdPeriod5Min, "5分钟图(&5)"), menuItem(kCmdPeriod15Min, "15分钟图(&Q)"),
            menuItem(kCmdPeriod30Min, "30分钟图(&3)"), menuItem(kCmdPeriod60Min, "60分钟图(&6)"), menuItem(kCmdPeriod2Hours, "2小时图(&2)"),
            menuItem(kCmdPeriod4Hours, "4小时图(&4)"),  menuItem(kCmdPeriodDay, "日线图(&D)"),  menuItem(kCmdPeriodWeek, "周线图(&W)"),
            menuItem(kCmdPeriodMonth, "月线图(&M)"),   menuItem(kCmdPeriodQuarter, "季线图(&S)"),  menuItem(kCmdPeriodYear, "年线图(&Y)"),
            menuItem(kCmdMultiDayPeriod, "多日线图(&K)"), menuItem(kCmdPeriodLast, "分笔线图")};
}

std::vector<plat::MenuTemplateItem> UnitCommandMenuItems()
{
    using plat::menuItem;
    return {menuItem(kCmdInsertLeft, "左插入"),        menuItem(kCmdInsertRight, "右插入"),   menuItem(kCmdInsertAbove, "上插入"),
            menuItem(kCmdInsertBelow, "下插入"),        menuItem(kCmdDeleteUnit, "删除单元"), menuItem(kCmdZoomUnit, "放大/缩小单元"),
            plat::menuSeparator(),           menuItem(kCmdLockWidth, "锁定宽度"), menuItem(kCmdLockHeight, "锁定高度"),
            menuItem(kCmdLinkSettings, "联动设置..."),   menuItem(kCmdLockUnit, "锁定单元"), menuItem(kCmdCodeLink, "代码联动"),
            menuItem(kCmdFollowList, "最后页随报价列表联动"), menuItem(kCmdUnitLast, "接收联动")};
}

void RegisterFrameCommandResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        namespace res = plat::resources;
        RegisterShellBarResources();
        res::addStrings(kFrameCommandStrings);
        res::addMenu(IDR_FRAME_PERIOD_MENU, {{plat::menuPopup("分析周期", ChartPeriodMenuItems())}});
        res::addMenu(IDR_SPECIAL_FORMULA_MENU_A,
                     {{plat::menuPopup("特殊指标", {plat::menuItem(kCmdTrafficLights, "红绿灯"), plat::menuItem(kCmdRedWhiteCircles, "红白圈")})}});
        res::addMenu(IDR_SPECIAL_FORMULA_MENU_B,
                     {{plat::menuPopup("通道指标", {plat::menuItem(kCmdKesselChannel, "Kessel通道"), plat::menuItem(kCmdXuesChannel, "薛斯通道"),
                                                   plat::menuItem(kCmdKesselRainbow, "Kessel彩虹")})}});
    });
}
