#include "frame/resources/FrameCommandResources.h"

#include "frame/resources/ShellBarResources.h"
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
    return {menuItem(29844, "1分钟图(&1)"), menuItem(29845, "5分钟图(&5)"), menuItem(29846, "15分钟图(&Q)"),
            menuItem(29847, "30分钟图(&3)"), menuItem(29848, "60分钟图(&6)"), menuItem(29907, "2小时图(&2)"),
            menuItem(29908, "4小时图(&4)"),  menuItem(29849, "日线图(&D)"),  menuItem(29850, "周线图(&W)"),
            menuItem(29851, "月线图(&M)"),   menuItem(29909, "季线图(&S)"),  menuItem(29910, "年线图(&Y)"),
            menuItem(29852, "多日线图(&K)"), menuItem(29853, "分笔线图")};
}

std::vector<plat::MenuTemplateItem> UnitCommandMenuItems()
{
    using plat::menuItem;
    return {menuItem(29982, "左插入"),        menuItem(29984, "右插入"),   menuItem(29983, "上插入"),
            menuItem(29985, "下插入"),        menuItem(29986, "删除单元"), menuItem(29987, "放大/缩小单元"),
            plat::menuSeparator(),           menuItem(40511, "锁定宽度"), menuItem(40512, "锁定高度"),
            menuItem(40509, "联动设置..."),   menuItem(40510, "锁定单元"), menuItem(40513, "代码联动"),
            menuItem(40514, "最后页随报价列表联动"), menuItem(40516, "接收联动")};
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
                     {{plat::menuPopup("特殊指标", {plat::menuItem(29253, "红绿灯"), plat::menuItem(29254, "红白圈")})}});
        res::addMenu(IDR_SPECIAL_FORMULA_MENU_B,
                     {{plat::menuPopup("通道指标", {plat::menuItem(29255, "Kessel通道"), plat::menuItem(29256, "薛斯通道"),
                                                   plat::menuItem(29257, "Kessel彩虹")})}});
    });
}
