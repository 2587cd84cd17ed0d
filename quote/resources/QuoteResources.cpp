#include "quote/resources/QuoteResources.h"

#include "controls/grid/ColumnTitles.h"
#include "host/CommandIds.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

#include <mutex>

namespace {

// The row-drag cursors: an arrow with a small record box, crossed out away from the grid.
plat::Image DrawQuoteDragCursor(bool away)
{
    plat::Bitmap bmp(32, 32);
    bmp.fill(0xFFFFFF);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x <= y / 2 + 1 && x < 8; ++x) bmp.setPixel(1 + x, 1 + y, 0);
    for (int x = 10; x < 22; ++x) {
        bmp.setPixel(x, 14, 0);
        bmp.setPixel(x, 22, 0);
    }
    for (int y = 14; y <= 22; ++y) {
        bmp.setPixel(10, y, 0);
        bmp.setPixel(21, y, 0);
    }
    if (away)
        for (int i = 0; i < 12; ++i) bmp.setPixel(10 + i, 14 + i * 8 / 12, 0x0000FF);
    return plat::Image(bmp);
}

} // namespace

void RegisterQuoteResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!plat::resources::contains(plat::ResourceKind::Cursor, kQuoteDragCursorOver)) {
        plat::resources::addCursor(kQuoteDragCursorOver, [] { return DrawQuoteDragCursor(false); }, {1, 1});
        plat::resources::addCursor(kQuoteDragCursorOut, [] { return DrawQuoteDragCursor(true); }, {1, 1});
    }
    if (!plat::resources::contains(plat::ResourceKind::Menu, kQuoteHeaderMenu)) {
        plat::resources::addMenu(kQuoteHeaderMenu, QuoteHeaderMenuTemplate());
        plat::resources::addMenu(kQuoteDetailMenu, QuoteDetailMenuTemplate());
        plat::resources::addMenu(kMassDataMenu, MassDataMenuTemplate());
    }
    if (!plat::resources::contains(plat::ResourceKind::Menu, kRankGridMenu)) {
        plat::resources::addMenu(kRankGridMenu, RankGridMenuTemplate());
        plat::resources::addMenu(kTreeStockMenu, TreeStockMenuTemplate());
        plat::resources::addMenu(kTreeBlockMenu, TreeBlockMenuTemplate());
    }
    RegisterColumnTitles();
}

namespace {

std::vector<plat::MenuTemplateItem> QuoteTableCommandItems(bool sortAndAlign)
{
    using plat::menuItem;
    std::vector<plat::MenuTemplateItem> items;
    if (sortAndAlign) {
        items.push_back(plat::menuSeparator());
        items.push_back(menuItem(kCmdSortAscending, "升序排列"));
        items.push_back(menuItem(kCmdSortDescending, "降序排列"));
    }
    items.push_back(plat::menuSeparator());
    items.push_back(menuItem(kCmdGridLinesRows, "横向表格线"));
    items.push_back(menuItem(kCmdGridLinesColumns, "纵向表格线"));
    items.push_back(menuItem(kCmdGridLinesBoth, "纵横表格线"));
    items.push_back(menuItem(kCmdGridLinesNone, "无表格线"));
    if (sortAndAlign) {
        items.push_back(plat::menuSeparator());
        items.push_back(menuItem(kCmdAlignLeft, "左对齐"));
        items.push_back(menuItem(kCmdAlignRight, "右对齐"));
        items.push_back(menuItem(kCmdAlignCentre, "居中"));
        items.push_back(menuItem(kColumnFormatCommand, "设置列格式"));
    }
    items.push_back(plat::menuSeparator());
    items.push_back(menuItem(kCmdTablePrint, "打印"));
    return items;
}

} // namespace

plat::MenuTemplate QuoteHeaderMenuTemplate()
{
    std::vector<plat::MenuTemplateItem> items{plat::menuItem(kColumnSettingsCommand, "设置显示字段")};
    for (auto& item : QuoteTableCommandItems(true)) items.push_back(std::move(item));
    return plat::MenuTemplate{{plat::menuPopup("字段分组选择", std::move(items))}};
}

plat::MenuTemplate QuoteDetailMenuTemplate()
{
    return plat::MenuTemplate{{plat::menuPopup("明细", QuoteTableCommandItems(false))}};
}

plat::MenuTemplate MassDataMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup("大单", {menuItem(kRightTabTicks, "明细"), menuItem(kRightTabPrices, "分价图"),
                                                        menuItem(kRightTabTrend, "走势图"), menuItem(kRightTabIndex, "大盘指数")})}};
}

plat::MenuTemplate RankGridMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "综合排名", {menuItem(kCmdBack, "返回\tEsc"), menuItem(kCmdIntraday, "分时走势"), menuItem(kCmdTechAnalysis, "技术分析"),
                     menuItem(kCmdStockInfo, "个股资料\tF10"), menuItem(kCmdAddToBlock, "加入到板块...\tCtrl+Z")})}};
}

plat::MenuTemplate TreeStockMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "品种", {menuItem(kCmdMoveToTop, "移到最前"), menuItem(kCmdDeleteStocks, "删除品种"), menuItem(kCmdAddToBlock, "加入到板块"),
                 menuItem(kCmdContractManager, "合约管理"),
                 plat::menuPopup("排序", {menuItem(kCmdDefaultOrder, "默认排序"), menuItem(kCmdCodeOrder, "代码排序"),
                                          menuItem(kCmdPriceOrder, "价格排序"), menuItem(kCmdChangeOrder, "涨跌幅排序")}),
                 menuItem(kCtxCmdBatchAdd, "批量加入到板块"), menuItem(kCmdStockInfo, "合约资料\tF10")})}};
}

plat::MenuTemplate TreeBlockMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "板块", {menuItem(kCmdAddBlock, "添加板块"), menuItem(kCmdDeleteBlock, "删除板块"), menuItem(kCmdRenameBlock, "重命名"),
                 menuItem(kCmdContractManager, "合约管理")})}};
}
