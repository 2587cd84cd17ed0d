#include "quote/resources/QuoteResources.h"

#include "controls/grid/ColumnTitles.h"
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
        items.push_back(menuItem(27433, "升序排列"));
        items.push_back(menuItem(27434, "降序排列"));
    }
    items.push_back(plat::menuSeparator());
    items.push_back(menuItem(27435, "横向表格线"));
    items.push_back(menuItem(27436, "纵向表格线"));
    items.push_back(menuItem(27437, "纵横表格线"));
    items.push_back(menuItem(27438, "无表格线"));
    if (sortAndAlign) {
        items.push_back(plat::menuSeparator());
        items.push_back(menuItem(27439, "左对齐"));
        items.push_back(menuItem(27440, "右对齐"));
        items.push_back(menuItem(27441, "居中"));
        items.push_back(menuItem(27443, "设置列格式"));
    }
    items.push_back(plat::menuSeparator());
    items.push_back(menuItem(27470, "打印"));
    return items;
}

} // namespace

plat::MenuTemplate QuoteHeaderMenuTemplate()
{
    std::vector<plat::MenuTemplateItem> items{plat::menuItem(27442, "设置显示字段")};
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
    return plat::MenuTemplate{{plat::menuPopup("大单", {menuItem(40001, "明细"), menuItem(40002, "分价图"),
                                                        menuItem(40003, "走势图"), menuItem(40004, "大盘指数")})}};
}

plat::MenuTemplate RankGridMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "综合排名", {menuItem(30009, "返回\tEsc"), menuItem(30013, "分时走势"), menuItem(30012, "技术分析"),
                     menuItem(30014, "个股资料\tF10"), menuItem(29998, "加入到板块...\tCtrl+Z")})}};
}

plat::MenuTemplate TreeStockMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "品种", {menuItem(27276, "移到最前"), menuItem(27272, "删除品种"), menuItem(29998, "加入到板块"),
                 menuItem(30072, "合约管理"),
                 plat::menuPopup("排序", {menuItem(27277, "默认排序"), menuItem(27278, "代码排序"),
                                          menuItem(27279, "价格排序"), menuItem(27280, "涨跌幅排序")}),
                 menuItem(30039, "批量加入到板块"), menuItem(30014, "合约资料\tF10")})}};
}

plat::MenuTemplate TreeBlockMenuTemplate()
{
    using plat::menuItem;
    return plat::MenuTemplate{{plat::menuPopup(
        "板块", {menuItem(27273, "添加板块"), menuItem(27274, "删除板块"), menuItem(27275, "重命名"),
                 menuItem(30072, "合约管理")})}};
}
