#include "view/views/RankPanelInfo.h"

#include "platform/controls/Menu.h"

#include <vector>

namespace {
constexpr RankPanelEntry kRankPanels[kRankPanelCount] = {
    {"今日涨幅排名", 1},   {"快速涨幅排名", 4}, {"今日委比前几名", 16},
    {"今日跌幅排名", 2},   {"快速跌幅排名", 8}, {"今日委比后几名", 32},
    {"今日振幅排名", 64},  {"今日量比排名", 128}, {"今日总金额排名", 256},
};
} // namespace

std::span<const RankPanelEntry> GetRankPanelTable() { return kRankPanels; }

int GetRankKinds(std::array<std::int16_t, kRankPanelCount>* out)
{
    if (out)
        for (int i = 0; i < kRankPanelCount; ++i) (*out)[std::size_t(i)] = std::int16_t(1 << i);
    return kRankPanelCount;
}

std::unique_ptr<RankPanelInfo> CreateRankPanelInfo(int kind)
{
    for (int i = 0; i < kRankPanelCount; ++i) {
        if (kRankPanels[i].kind != kind) continue;
        auto panel = std::make_unique<RankPanelInfo>();
        panel->title = kRankPanels[i].title;
        panel->index = i;
        panel->kind = kRankPanels[i].kind;
        return panel;
    }
    return nullptr;
}

