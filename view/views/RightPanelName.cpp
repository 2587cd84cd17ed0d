#include "view/views/RightPanelName.h"

namespace {

struct RightPanelNameEntry {
    int id;
    const char* shortName;
    const char* longName;
};

constexpr RightPanelNameEntry kRightPanelNames[] = {
    {40000, "报", "报价"},     {40001, "笔", "分笔明细"}, {40002, "价", "分价表"},   {40003, "势", "走势"},
    {40004, "指", "指数"},     {40007, "网", "网"},       {40008, "成", "成本分布"}, {40010, "笔", "分笔明细"},
    {40012, "报", "报价"},     {40013, "盘", "买卖盘"},   {40014, "买", "买-号"},    {40015, "卖", "卖-号"},
    {40016, "买", "买-名"},    {40017, "卖", "卖-名"},    {40018, "关", "相关证券"}, {40019, "静", "静态数据"},
    {40020, "值", "值"},       {40021, "报", "报价"},     {40022, "静", "静态数据"}, {40023, "值", "值"},
    {40024, "值", "值"},       {40025, "笔", "分笔明细"}, {40026, "报", "报价"},     {40027, "报", "报价"},
    {40028, "多", "多空统计表"}, {40030, "财", "财务指标"}, {40031, "盘", "买卖盘"}, {40032, "配", "配股"},
    {40033, "单", "大单"},     {40034, "值", "值"},       {40035, "龙", "龙"},       {40036, "预", "预"},
    {40037, "选", "选股"},     {40038, "异", "异动"},     {40049, "ETF", "ETF"},     {40050, "标题", "标题"},
    {40051, "庄", "庄"},       {40055, "饼", "饼"},       {40056, "解", "解"},
};

} // namespace

std::string GetRightPanelName(int id, bool shortForm)
{
    for (const RightPanelNameEntry& entry : kRightPanelNames)
        if (entry.id == id) return shortForm ? entry.shortName : entry.longName;
    return {};
}
