#include "chart/resources/TrendResources.h"

#include <mutex>
#include <string>
#include <vector>

#include "host/CommandIds.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"

namespace {

// A thin cross: 'X' outline, 'o' fill, ' ' transparent.
const std::vector<std::string> kTrendCursorRows = {
    "                ", "       X        ", "       X        ", "       X        ",
    "       X        ", "       X        ", "                ", " XXXXX   XXXXX  ",
    "                ", "       X        ", "       X        ", "       X        ",
    "       X        ", "       X        ", "                ", "                "};

std::vector<plat::MenuTemplateItem> TrendLineItems(const char* side, std::uint32_t first)
{
    static const char* const kLevels[] = {"一", "二", "三", "四", "五"};
    std::vector<plat::MenuTemplateItem> items;
    for (std::uint32_t i = 0; i < 5; ++i)
        items.push_back(plat::menuItem(first + i, std::string(side) + kLevels[i]));
    return items;
}

plat::MenuTemplate TrendStatsMenu()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "分时", {menuItem(kCmdTrendZoom, "放大"), menuItem(kCmdIntervalStat, "阶段统计"),
                 menuItem(kCmdTrendCopyInterval, "区间数据复制")})}};
}

plat::MenuTemplate TrendLineMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    return plat::MenuTemplate{{menuPopup(
        "ETF走势", {menuPopup("股份买盘价走势", TrendLineItems("买盘价", 12)),
                    menuPopup("股份卖盘价走势", TrendLineItems("卖盘价", 17)),
                    menuPopup("ETF 买盘价走势", TrendLineItems("买盘价", 2)),
                    menuPopup("ETF 卖盘价走势", TrendLineItems("卖盘价", 7)), menuItem(kCmdEtfIopvLine, "IOPV曲线"),
                    plat::menuSeparator(), menuItem(kCmdBack, "返回\tEsc")})}};
}

} // namespace

void RegisterTrendMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!plat::resources::contains(plat::ResourceKind::Cursor, kIdcTrendCursor))
            plat::resources::addCursor(
                kIdcTrendCursor, [] { return plat::Cursor::fromPattern(kTrendCursorRows, {7, 7}).image(); }, {7, 7});
        if (!plat::resources::contains(plat::ResourceKind::Menu, kIdrTrendStatsMenu))
            plat::resources::addMenu(kIdrTrendStatsMenu, TrendStatsMenu());
        if (!plat::resources::contains(plat::ResourceKind::Menu, kIdrTrendLineMenu))
            plat::resources::addMenu(kIdrTrendLineMenu, TrendLineMenu());
    });
}
