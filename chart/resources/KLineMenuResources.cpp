#include "chart/resources/KLineMenuResources.h"

#include <mutex>

#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

namespace {

plat::MenuTemplate AxisMenu()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "坐标", {menuItem(kIdKLineAxisNormal, "普通坐标"), menuItem(kIdKLineAxisPercent, "百分比坐标"),
                 menuItem(kIdKLineAxisFlip, "坐标翻转\tCtrl+R"), plat::menuSeparator(),
                 menuItem(kIdKLineAddPane, "增加副图"), menuItem(kIdKLineDeletePane, "删除副图")})}};
}

plat::MenuTemplate TrendAxisMenu()
{
    return plat::MenuTemplate{{plat::menuPopup("坐标", {plat::menuItem(kIdKLineAxisFlip, "坐标翻转\tCtrl+R")})}};
}

plat::MenuTemplate DrawLineMenu()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "画线", {menuItem(kIdKLineLineProperties, "属性"), menuItem(kIdKLineLineDelete, "删除"),
                 menuItem(kIdKLineLineDeleteAll, "全部删除")})}};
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
    });
}
