#include "view/resources/FigureMenuResources.h"

#include "host/CommandIds.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

using plat::menuItem;
using plat::menuSeparator;

plat::MenuTemplate IndicatorFigureMenu()
{
    return {{menuItem(kCommandCopyData, "复制数据"), menuItem(kCmdDelete, "删除"), menuSeparator(),
             menuItem(kEditUsageNotes, "指标用法注释"), menuItem(kEditAdjustParams, "调整指标参数"),
             menuItem(kMenuItemEditFormula, "修改指标公式"), menuItem(kCmdQuickFormula, "快速新建公式")}};
}

plat::MenuTemplate KLineFigureMenu()
{
    return {{menuItem(kCmdKLine, "Ｋ线图"), menuItem(kFormClose, "收盘价线"), menuItem(kStyleCommandBar, "美国线"),
             menuItem(kFormTower, "宝塔线"), menuItem(kCmdToggleLines, "删除"), menuSeparator(),
             menuItem(kCommandCopyData, "复制数据"), menuItem(kCmdModifyData, "修改数据")}};
}

plat::MenuTemplate OverlayFigureMenu()
{
    return {{menuItem(kCommandCopyData, "复制数据"), menuSeparator(), menuItem(kCmdDelete, "删除叠加"),
             menuItem(kCmdOverlayFlip, "叠加线翻转"), menuSeparator(), menuItem(kCmdKLine, "Ｋ线图"),
             menuItem(kFormClose, "收盘价线"), menuItem(kStyleCommandBar, "美国线"), menuItem(kFormTower, "宝塔线")}};
}

plat::MenuTemplate IntradayTabsMenu() { return {{menuItem(kMenuKindFirst, "分时走势")}}; }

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
