#include "view/core/PageRegistry.h"

#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Text.h"
#include "platform/frame/View.h"
#include "view/core/PageInfo.h"

#include <array>
#include <cstdio>
#include <map>

namespace {

struct SystemPageRow {
    int viewType;
    const char* name;
    int listPlace;
};

// In the order the rows are added; the list text and the searches run by listPlace.
constexpr std::array<SystemPageRow, 20> kSystemPageRows{{
    {-1, "技术分析", 19},
    {kViewReport, "动态显示牌", 15},
    {kCmdMultiStock, "多图组合", 14},
    {kWebPageViewType, "主菜单", 8},
    {kViewInfo, "资讯浏览", 7},
    {kPageTypeInfo, "浏览器", 18},
    {kViewFeatureInfo, "特色资料浏览", 11},
    {kPaneDetailView, "明细表", 10},
    {kReportViewType, "报表分析", 2},
    {kViewFinanceAnalysis, "财务分析", 17},
    {kViewTypeSearchPage, "数据搜索页面", 1},
    {kSplitAnalysisViewType, "拆分页面", 6},
    {kViewFinanceFigures, "财务图示", 16},
    {kViewTwoStockCompare, "两股对比", 9},
    {kViewInfoTree, "信息树浏览", 13},
    {kInfoForumSplit, "新拆分框架", 3},
    {kViewBlockHotspots, "板块热点追踪", 12},
    {kCmdArbitrage, "套利分析", 4},
    {kViewLevel2Trend, "LEVEL2走势", 5},
    {kInfoSuperStock, "Vantor股票池", 20},
}};

// List place -> row; filled once by the first lookup by id or name.
std::map<int, const SystemPageRow*>& systemPageTable()
{
    static std::map<int, const SystemPageRow*> table;
    return table;
}

const std::map<int, const SystemPageRow*>& filledSystemPageTable()
{
    auto& table = systemPageTable();
    if (table.empty())
        for (const SystemPageRow& row : kSystemPageRows) table.emplace(row.listPlace, &row);
    return table;
}

// PathRemoveExtension: the last "." of the file-name part and what follows it.
std::string removeExtension(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

} // namespace

bool IsSystemPageName(const std::string& name, std::string* list)
{
    if (list) *list = "以下为系统页面名称:\r\n";
    bool found = false;
    for (const auto& [place, row] : filledSystemPageTable()) {
        if (!found && plat::equalsNoCase(row->name, name)) {
            found = true;
            if (!list) break;
        }
        if (list) {
            char line[32];
            std::snprintf(line, sizeof line, "   (%2i)、", place);
            *list += line;
            *list += row->name;
            *list += "\r\n";
        }
    }
    return found;
}

bool IsSystemPage(const PageInfo* info, std::string* list)
{
    return info && IsSystemPageName(info->m_strName, list);
}

int SystemPageViewType(const std::string& name)
{
    const std::string bare = removeExtension(name);
    for (const auto& [place, row] : filledSystemPageTable())
        if (plat::equalsNoCase(row->name, bare)) return row->viewType;
    return 0;
}

std::string SystemPageName(int viewType)
{
    for (const auto& [place, row] : filledSystemPageTable())
        if (row->viewType == viewType) return row->name;
    return {};
}

std::unique_ptr<plat::View> CreatePageView(const PageViewClass* viewClass)
{
    if (!viewClass || !viewClass->creatable) return nullptr;
    return plat::ClassRegistry::create<plat::View>(viewClass->name);
}
