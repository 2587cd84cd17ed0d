#include "chart/resources/ChartFigureResources.h"

#include "host/CommandIds.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

namespace {

// The marker: a yellow triangle pointing right on a transparent ground.
plat::Image DrawListMarkerIcon()
{
    constexpr int kSize = 16;
    plat::Bitmap bitmap(kSize, kSize);
    bitmap.fill(plat::rgb(0, 0, 0));
    for (int x = 3; x < 12; ++x)
        for (int y = 3 + (x - 3) / 2; y <= 12 - (x - 3) / 2; ++y)
            bitmap.setPixel(x, y, plat::rgb(255, 255, 0));
    return plat::Image(bitmap);
}

plat::MenuTemplate StarFieldMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    using plat::menuSeparator;
    return plat::MenuTemplate{{menuPopup(
        "星空图",
        {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(), menuItem(kMenuKindFirst, "分时走势"), menuItem(kCmdTechAnalysis, "技术分析"),
         menuSeparator(), menuItem(kCmdStockInfo, "个股资料\tF10"), menuItem(kMarkCommandMemo, "备忘录..."), menuSeparator(),
         menuPopup("选择星空", {menuItem(kStarCmdPriceField, "价盘星空图"), menuItem(kStarCmdRiseField, "涨盘星空图")}),
         menuPopup("选择X轴", {menuItem(kCmdStarFieldX, "X可选")}), menuPopup("选择Y轴", {menuItem(kCmdStarFieldY, "Y可选")}),
         menuItem(kCmdStarFieldSettings, "参数设置..."), menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"), menuSeparator(),
         menuItem(kCmdFullScreen, "全屏显示\tALT+ENTER")})}};
}

// The two Gann menus differ only in the entry of the other figure.
plat::MenuTemplate GannMenu(std::uint32_t otherId, const char* otherText)
{
    using plat::menuItem;
    using plat::menuPopup;
    using plat::menuSeparator;
    return plat::MenuTemplate{{menuPopup(
        "江恩",
        {menuItem(kCmdBack, "返回\tEsc"), menuSeparator(), menuItem(kCmdTechAnalysis, "技术分析"), menuItem(otherId, otherText),
         menuSeparator(), menuItem(kCmdStockInfo, "个股资料\tF10"), menuItem(kMarkCommandMemo, "备忘录..."), menuSeparator(),
         menuItem(kOpenCmdGannParams, "参数设置..."), menuSeparator(), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z"), menuSeparator(),
         menuItem(kCmdFullScreen, "全屏显示\tALT+ENTER")})}};
}

}  // namespace

void RegisterChartFigureResources()
{
    if (plat::resources::contains(plat::ResourceKind::Menu, IDR_STARFIELD_MENU))
        return;
    plat::resources::addMenu(IDR_STARFIELD_MENU, StarFieldMenu());
    plat::resources::addIcon(IDI_LIST_MARKER, DrawListMarkerIcon);
    plat::resources::addMenu(IDR_GANN_HEXAGON_MENU, GannMenu(kCmdGannFirst, "江恩正方"));
    plat::resources::addMenu(IDR_GANN_SQUARE_MENU, GannMenu(kCmdGannHexagon, "江恩六角"));
}
