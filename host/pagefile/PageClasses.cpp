#include "host/pagefile/PageClasses.h"

#include <array>
#include <map>

namespace {

constexpr std::array<PageViewClass, 20> kPageViewClasses{{
    {"CViewQuote", true},          {"CViewReport", true},
    {"CViewMulti", true},          {"CViewMenuPage", true},
    {"CViewInfo", true},           {"CViewSpecial", true},
    {"CViewDetail", true},         {"CViewReportAnalysis", true},
    {"CViewFinanceAnalysis", false}, {"CViewSearch", true},
    {"CKtSplitViewBase", true},    {"CViewRight", true},
    {"CViewInfoIndex", true},      {"CViewQuickInfoIndex", true},
    {"CViewUserDefIndex", true},   {"CViewSuspensionPage", true},
    {"CViewTopPage", true},        {"CViewSortReport", true},
    {"CViewBlockSortReport", true}, {"CViewExternExePage", true},
}};

} // namespace

const PageViewClass* FindViewClass(const std::string& className)
{
    static const std::map<std::string, const PageViewClass*> map = [] {
        std::map<std::string, const PageViewClass*> made;
        for (const PageViewClass& entry : kPageViewClasses) made.emplace(entry.name, &entry);
        return made;
    }();
    const auto it = map.find(className);
    return it == map.end() ? nullptr : it->second;
}
