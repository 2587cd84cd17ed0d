#include "chart/resources/KLineMenuResources.h"

#include <mutex>

#include "host/CommandIds.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

namespace {

plat::MenuTemplate AxisMenu()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "坐标", {menuItem(kCmdNormalAxis, "普通坐标"), menuItem(kCmdPercentAxis, "百分比坐标"),
                 menuItem(kCmdFlip, "坐标翻转\tCtrl+R"), plat::menuSeparator(),
                 menuItem(kCmdAddSubChart, "增加副图"), menuItem(kCmdDelete, "删除副图")})}};
}

plat::MenuTemplate TrendAxisMenu()
{
    return plat::MenuTemplate{{plat::menuPopup("坐标", {plat::menuItem(kCmdFlip, "坐标翻转\tCtrl+R")})}};
}

plat::MenuTemplate DrawLineMenu()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "画线", {menuItem(kDrawToolProperties, "属性"), menuItem(kDrawToolDelete, "删除"),
                 menuItem(kCmdDrawToolDeleteAll, "全部删除")})}};
}

plat::MenuTemplate FinancePageMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return plat::MenuTemplate{{plat::menuPopup(
        "财务指标", {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(), menuItem(kCmdFinanceIndicatorSwitch, "财务指标切换"), menuSeparator(),
                     menuItem(kCmdIntraday, "分时走势"), menuSeparator(), menuItem(kCmdStockInfo, "个股资料\tF10"),
                     menuItem(kMarkCommandMemo, "备忘录..."), menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"),
                     menuSeparator(), menuItem(kCmdPanChart, "平移画面"), menuItem(kCmdDrawToolBar, "画线工具条\tCtrl+X"),
                     menuSeparator(), menuItem(kCmdFullScreen, "全屏显示\tALT+ENTER")})}};
}

} // namespace

void RegisterKLineMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto add = [](std::uint32_t id, plat::MenuTemplate menu) {
            if (!plat::resources::contains(plat::ResourceKind::Menu, id))
                plat::resources::addMenu(id, std::move(menu));
        };
        add(kIdrKLineAxisMenu, AxisMenu());
        add(kIdrKLineTrendAxisMenu, TrendAxisMenu());
        add(kIdrKLineDrawLineMenu, DrawLineMenu());
        add(kIdrKLineFinancePageMenu, FinancePageMenu());
    });
}
