// The sub-markets a market group writes into a request's parameter words.
#include "common/instruments/MarketGroup.h"

#include "formula/data/FormulaParamInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace marketgrouptest_local {

std::vector<int> Expanded(std::uint16_t market)
{
    formula::FormulaParamInfo r;
    r.market = market;
    for (auto& p : r.params) p = 0x7777;
    ExpandMarketGroup(&r);
    std::vector<int> out;
    for (auto p : r.params) out.push_back(std::uint16_t(p));
    return out;
}

std::vector<int> GroupRun(int first, int count, int step, std::vector<int> tail = {}, int fill = 0x7777)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + i * step);
    out.insert(out.end(), tail.begin(), tail.end());
    while (out.size() < 60) out.push_back(fill);
    return out;
}

} // namespace marketgrouptest_local
using namespace marketgrouptest_local;

TEST(MarketGroup, GroupsWriteTheirSubMarketsAndOthersClearAll)
{
    std::vector<int> foreign = GroupRun(0x5110, 14, 0x10);
    std::vector<int> second = GroupRun(0x5220, 13, 0x10);
    std::vector<int> both(foreign.begin(), foreign.begin() + 14);
    both.insert(both.end(), second.begin(), second.begin() + 13);
    while (both.size() < 60) both.push_back(0x7777);
    struct Case {
        std::uint16_t market;
        std::vector<int> params;
    } cases[] = {
        {0x5100, both},
        {0x5225, both},
        {0x4210, GroupRun(0x4210, 14, 0x10)},
        {0x4380, GroupRun(0x4380, 8, 0x10)},
        {0x4510, GroupRun(0x4510, 8, 0x10)},
        {0x5810, GroupRun(0x5810, 7, 0x10)},
        {0x5D80, GroupRun(0x5D80, 5, 0x10)},
        {0x5DD0, GroupRun(0x5DD0, 2, 0x10)},
        {0x5E10, GroupRun(0x5E10, 5, 0x10)},
        {0x5601, GroupRun(0x5601, 5, 1)},
        {0x5310, GroupRun(0x5310, 2, 0x10)},
        {0x1101, GroupRun(0, 0, 0, {}, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(Expanded(c.market), c.params) << std::hex << c.market;
    ExpandMarketGroup(nullptr);
}
