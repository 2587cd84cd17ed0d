#include "view/views/RightPanelName.h"
#include "host/CommandIds.h"

namespace {

struct RightPanelNameEntry {
    int id;
    const char* shortName;
    const char* longName;
};

constexpr RightPanelNameEntry kRightPanelNames[] = {
    {kRightTabQuote, "报", "报价"},
    {kRightTabTicks, "笔", "分笔明细"},
    {kRightTabPrices, "价", "分价表"},
    {kRightTabTrend, "势", "走势"},
    {kRightTabIndex, "指", "指数"},
    {kRightTabWeb, "网", "网"},
    {kRightTabCostDistribution, "成", "成本分布"},
    {kRightTabTicksOnly, "笔", "分笔明细"},
    {kRightTabHkQuote1, "报", "报价"},
    {kRightTabHkOrders, "盘", "买卖盘"},
    {kRightTabHkBuyBrokerNumbers, "买", "买-号"},
    {kRightTabHkSellBrokerNumbers, "卖", "卖-号"},
    {kRightTabHkBuyBrokerNames, "买", "买-名"},
    {kRightTabHkSellBrokerNames, "卖", "卖-名"},
    {kRightTabHkRelated, "关", "相关证券"},
    {kRightTabHkStaticA, "静", "静态数据"},
    {kRightTabHkValue1, "值", "值"},
    {kRightTabHkQuote0, "报", "报价"},
    {kRightTabHkStaticB, "静", "静态数据"},
    {kRightTabHkValue0, "值", "值"},
    {kRightTabFuturesValue, "值", "值"},
    {kRightTabTickTable, "笔", "分笔明细"},
    {kRightTabFuturesQuote, "报", "报价"},
    {kRightTabForexQuote, "报", "报价"},
    {kRightTabFuturesTotals, "多", "多空统计表"},
    {kRightTabFinance, "财", "财务指标"},
    {kRightTabOrderBook, "盘", "买卖盘"},
    {kRightTabPlacing, "配", "配股"},
    {kRightTabMassData, "单", "大单"},
    {kRightTabValue, "值", "值"},
    {kRightTabOrderSize, "龙", "龙"},
    {kRightTabAlarms, "预", "预"},
    {kRightTabScreening, "选", "选股"},
    {kRightTabMovements, "异", "异动"},
    {kRightTabEtfQuote, "ETF", "ETF"},
    {kRightTabTitle, "标题", "标题"},
    {kRightTabUserPane2, "庄", "庄"},
    {kRightTabUserPane8, "饼", "饼"},
    {kRightTabUserPane4, "解", "解"},
};

} // namespace

std::string GetRightPanelName(int id, bool shortForm)
{
    for (const RightPanelNameEntry& entry : kRightPanelNames)
        if (entry.id == id) return shortForm ? entry.shortName : entry.longName;
    return {};
}
