#include "view/resources/FigureMenuResources.h"

#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

using plat::menuItem;
using plat::menuSeparator;

plat::MenuTemplate IndicatorFigureMenu()
{
    return {{menuItem(28719, "复制数据"), menuItem(28722, "删除"), menuSeparator(),
             menuItem(28720, "指标用法注释"), menuItem(28721, "调整指标参数"),
             menuItem(28723, "修改指标公式"), menuItem(28735, "快速新建公式")}};
}

plat::MenuTemplate KLineFigureMenu()
{
    return {{menuItem(28724, "Ｋ线图"), menuItem(28725, "收盘价线"), menuItem(28726, "美国线"),
             menuItem(28727, "宝塔线"), menuItem(28730, "删除"), menuSeparator(),
             menuItem(28719, "复制数据"), menuItem(28729, "修改数据")}};
}

plat::MenuTemplate OverlayFigureMenu()
{
    return {{menuItem(28719, "复制数据"), menuSeparator(), menuItem(28722, "删除叠加"),
             menuItem(28741, "叠加线翻转"), menuSeparator(), menuItem(28724, "Ｋ线图"),
             menuItem(28725, "收盘价线"), menuItem(28726, "美国线"), menuItem(28727, "宝塔线")}};
}

plat::MenuTemplate IntradayTabsMenu() { return {{menuItem(28403, "分时走势")}}; }

} // namespace

void RegisterFigureMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        plat::resources::addMenu(kIdrMenuIndicatorFigure, IndicatorFigureMenu());
        plat::resources::addMenu(kIdrMenuKLineFigure, KLineFigureMenu());
        plat::resources::addMenu(kIdrMenuOverlayFigure, OverlayFigureMenu());
        plat::resources::addMenu(kIdrMenuIntradayTabs, IntradayTabsMenu());
    });
}
