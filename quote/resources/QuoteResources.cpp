#include "quote/resources/QuoteResources.h"

#include "common/resources/CommonResources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

#include <mutex>

namespace {

// Column titles: the string of each column id that the shared table doesn't already hold.
const plat::StringResource kColumnTitles[] = {
    {10047, "名称"},
    {10058, "代码"},
    {10068, "涨速"},
    {10073, "序"},
    {10074, "指标排序数据项"},
    {10075, "雷"},
    {10076, "箭头"},
    {10077, "反汇率"},
    {10078, "进入时间"},
    {10079, "买入价"},
    {10080, "最大收益"},
    {10081, "当前收益"},
    {10082, "日均收益"},
    {10084, "历史回忆(PageUp前一日 PageDown后一日)"},
    {10125, "成交方向"},
    {10128, "买入箭头&-1"},
    {10129, "黄色块&-1"},
    {10130, "卖出箭头&0"},
    {10131, "绿色块&0"},
    {10132, "散户&增1"},
    {10133, "游资&增1"},
    {10134, "机构&增1"},
    {10135, "散户&减2"},
    {10136, "游资&减2"},
    {10137, "机构&减2"},
    {10138, "主力增仓比&3"},
    {10139, "机构增仓比&3"},
    {10140, "游资增仓比&3"},
    {10141, "主力增仓比&4"},
    {10142, "机构增仓比&4"},
    {10143, "游资增仓比&4"},
    {10144, "主力增仓比&5"},
    {10145, "机构增仓比&5"},
    {10146, "游资增仓比&5"},
    {10160, "买量"},
    {10161, "卖量"},
    {10171, "成交量"},
    {10172, "持仓量"},
    {10173, "结算价"},
    {10174, "市场"},
    {10175, "现量"},
    {10176, "总持仓"},
    {10179, "现结算"},
    {10180, "昨结算"},
    {10181, "IO差"},
    {10182, "持仓差"},
    {10183, "现开仓"},
    {10184, "现平仓"},
    {10185, "前结价"},
    {10186, "史最高"},
    {10187, "史最低"},
    {10188, "涨停板"},
    {10189, "跌停板"},
    {10190, "涨跌值2"},
    {10191, "涨跌幅2"},
    {10204, "DDX&6"},
    {10205, "DDY&6"},
    {10206, "DDZ&6"},
    {10207, "60日DDX&7"},
    {10208, "60日DDY&7"},
    {10209, "60日DDZ&7"},
    {10210, "10日内飘红&8"},
    {10211, "连续红&8"},
    {10212, "特大买入%&9"},
    {10213, "特大卖出%&9"},
    {10214, "大单买入%&9"},
    {10215, "大单卖出%&9"},
    {10216, "超大1&10"},
    {10217, "超大5&10"},
    {10218, "超大20&10"},
    {10219, "大户1&11"},
    {10220, "大户5&11"},
    {10221, "大户20&11"},
    {10222, "中户1&12"},
    {10223, "中户5&12"},
    {10224, "中户20&12"},
    {10225, "散户1&13"},
    {10226, "散户5&13"},
    {10227, "散户20&13"},
    {10228, "买单&15"},
    {10229, "卖单&15"},
    {10230, "买卖单差&15"},
    {10231, "买入&16"},
    {10232, "卖出&16"},
    {10233, "买卖量差&16"},
    {10234, "买入&17"},
    {10235, "卖出&17"},
    {10236, "买卖量差&17"},
    {11000, "时间"},
    {11001, "成交价"},
    {11002, "涨跌值"},
    {11003, "买入价"},
    {11004, "卖出价"},
    {11005, "现手"},
    {11006, "实际笔数"},
    {11007, "总持"},
    {11008, "开平仓"},
    {11020, "时间"},
    {11021, "涨跌"},
    {11022, "开盘"},
    {11023, "最高"},
    {11024, "最低"},
    {11025, "收盘"},
    {11026, "成交量"},
    {11027, "5价"},
    {11028, "5量"},
    {11040, "时间"},
    {11041, "指数"},
    {11042, "涨跌值"},
    {11043, "涨跌幅"},
    {11044, "上涨家数"},
    {11045, "下跌家数"},
    {11046, "累计成交值"},
    {11047, "成交值"},
    {11048, "累计成交量"},
    {11049, "成交量"},
    {11050, "平盘家数"},
    {11066, "成交价"},
    {11067, "成交量"},
    {11068, "内 盘"},
    {11069, "占比%"},
    {11070, "外 盘"},
    {11082, "成交"},
    {11083, "卖买1"},
    {11084, "卖买2"},
    {11085, "卖买3"},
    {11086, "卖买4"},
    {11087, "卖买5"},
    {11095, "成交笔数"},
    {11096, "每笔均量"},
    {11097, "逐笔"},
    {11151, "总股本(万)"},
    {11152, "国家股"},
    {11153, "发起人法人股"},
    {11154, "法人股"},
    {11155, "B股"},
    {11156, "H股"},
    {11157, "流通A股"},
    {11158, "职工股"},
    {11159, "A2转配股"},
    {11172, "总资产(千)"},
    {11173, "流动资产"},
    {11174, "固定资产"},
    {11175, "无形资产"},
    {11176, "长期投资"},
    {11177, "流动负债"},
    {11178, "长期负债"},
    {11179, "资本公积金"},
    {11180, "每股公积金(元)"},
    {11181, "股东权益"},
    {11182, "主营收入"},
    {11183, "主营利润"},
    {11184, "其他利润"},
    {11185, "营业利润"},
    {11186, "投资收益"},
    {11187, "补贴收入"},
    {11188, "营业外收支"},
    {11189, "上年损益调整"},
    {11190, "利润总额"},
    {11191, "税后利润"},
    {11192, "净利润"},
    {11193, "未分配利润"},
    {11194, "每股未分配(元)"},
    {11195, "每股收益(元)"},
    {11196, "每股净资产(元)"},
    {11197, "调整每股净资(元)"},
    {11198, "股东权益比"},
    {11199, "净资收益率%"},
    {11223, "A股代码"},
    {11224, "A股名称"},
    {11225, "A股最新价"},
    {11226, "A股成交量"},
    {11227, "A股流通盘"},
    {11228, "A股流通盘比例"},
    {11229, "A股涨幅"},
    {11230, "A股5日涨幅"},
    {11231, "A股10涨幅"},
    {11232, "A股20涨幅"},
    {11233, "A股60涨幅"},
    {11234, "A股市盈率"},
    {11235, "A股换手率"},
    {11236, "A股流通盘市值"},
    {11237, "B股代码"},
    {11238, "B股名称"},
    {11239, "B股最新价"},
    {11240, "B股成交量"},
    {11241, "B股流通盘"},
    {11242, "B股流通盘比例"},
    {11243, "B股涨幅"},
    {11244, "B股5日涨幅"},
    {11245, "B股10涨幅"},
    {11246, "B股20涨幅"},
    {11247, "B股60涨幅"},
    {11248, "B股市盈率"},
    {11249, "B股换手率"},
    {11250, "B股流通盘市值"},
    {11251, "H股代码"},
    {11252, "H股名称"},
    {11253, "H股最新价"},
    {11254, "H股成交量"},
    {11255, "H股流通盘"},
    {11256, "H股流通盘比例"},
    {11257, "H股涨幅"},
    {11258, "H股5日涨幅"},
    {11259, "H股10涨幅"},
    {11260, "H股20涨幅"},
    {11261, "H股60涨幅"},
    {11262, "H股市盈率"},
    {11263, "H股换手率"},
    {11264, "H股流通盘市值"},
    {11265, "A股/B股价格"},
    {11266, "A股/H股价格"},
    {11267, "总股本"},
    {11268, "每股收益"},
    {11269, "每股净资产"},
    {11270, "净资产收益率%"},
    {11271, "删除..."},
    {11726, "读写标记"},
    {11727, "新闻保护"},
    {11728, "新闻板块/栏目"},
    {11729, "新闻标题"},
    {11730, "接收时间"},
    {11731, "作者"},
    {11732, "附件"},
    {11733, "信息提供者"},
    {11734, "创建时间"},
    {11735, "重要性"},
    {11736, "发送时间"},
    {11737, "下载状态"},
    {11738, "已读"},
    {11739, "收件人"},
    {11740, "大小"},
    {11741, "到期时间"},
    {11742, "敏感度"},
    {11743, "抄送"},
    {11744, "联系人字段"},
    {11745, "类别"},
    {11746, "需要回执"},
    {11747, "Mail内部版本"},
    {11748, "发件人"},
    {11757, "当日DDX"},
    {11758, "当日DDY"},
    {11759, "当日DDZ"},
    {11760, "60日DDX"},
    {11761, "60日DDY"},
    {11762, "60日DDY"},
    {11763, "DDX连续飘红天数"},
    {11764, "DDX10日飘红天数"},
    {11765, "特大买入%"},
    {11766, "特大卖出%"},
    {11767, "大单买入%"},
    {11768, "大单卖出%"},
    {11779, " "},
    {11780, " "},
    {11781, "委卖队列"},
    {11782, " "},
    {11783, " "},
    {11784, "委买队列"},
    {11785, "委卖撤单"},
    {11786, "时间"},
    {11787, "委托时间"},
    {11788, "委托价格"},
    {11789, "撤单量"},
    {11790, "委买撤单"},
    {11791, "时间"},
    {11792, "委托时间"},
    {11793, "委托价格"},
    {11794, "撤单量"},
    {11795, "委卖撤单"},
    {11796, "时间"},
    {11797, "撤单量"},
    {11798, "委买撤单"},
    {11799, "时间"},
    {11800, "撤单量"},
    {11801, "23"},
    {11802, "24"},
    {11803, "25"},
    {11804, "26"},
    {11805, "27"},
    {11806, "28"},
    {11807, "29"},
    {11808, "30"},
};

} // namespace

std::span<const plat::StringResource> QuoteStringTable() { return kColumnTitles; }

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
    RegisterCommonResources();
    if (!plat::resources::contains(plat::ResourceKind::Cursor, kQuoteDragCursorOver)) {
        plat::resources::addCursor(kQuoteDragCursorOver, [] { return DrawQuoteDragCursor(false); }, {1, 1});
        plat::resources::addCursor(kQuoteDragCursorOut, [] { return DrawQuoteDragCursor(true); }, {1, 1});
    }
    if (!plat::resources::contains(plat::ResourceKind::Menu, kQuoteHeaderMenu)) {
        plat::resources::addMenu(kQuoteHeaderMenu, QuoteHeaderMenuTemplate());
        plat::resources::addMenu(kQuoteDetailMenu, QuoteDetailMenuTemplate());
    }
    if (!plat::resources::contains(plat::ResourceKind::Menu, kRankGridMenu)) {
        plat::resources::addMenu(kRankGridMenu, RankGridMenuTemplate());
        plat::resources::addMenu(kTreeStockMenu, TreeStockMenuTemplate());
        plat::resources::addMenu(kTreeBlockMenu, TreeBlockMenuTemplate());
    }
    if (plat::resources::contains(plat::ResourceKind::String, kColumnTitles[0].id))
        return;
    plat::resources::addStrings(kColumnTitles);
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
