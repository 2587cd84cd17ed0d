#include "quote/pages/RankPanelInfo.h"

#include "platform/controls/Menu.h"

#include <vector>

namespace {
constexpr RankPanelEntry kRankPanels[kRankPanelCount] = {
    {"今日涨幅排名", 1, 0},   {"快速涨幅排名", 4, 1},   {"今日委比前几名", 16, 2},
    {"今日跌幅排名", 2, 3},   {"快速跌幅排名", 8, 4},   {"今日委比后几名", 32, 5},
    {"今日振幅排名", 64, 6},  {"今日量比排名", 128, 7}, {"今日总金额排名", 256, 8},
};
} // namespace

std::span<const RankPanelEntry> GetRankPanelTable() { return kRankPanels; }

int GetRankKinds(std::array<std::int16_t, kRankPanelCount>* out)
{
    if (out)
        for (int i = 0; i < kRankPanelCount; ++i) (*out)[std::size_t(i)] = std::int16_t(1 << i);
    return kRankPanelCount;
}

const RankPanelEntry* GetRankingKinds(int* count)
{
    if (count) *count = kRankPanelCount;
    return kRankPanels;
}

void CopyRankingKind(RankPanelInfo* object, const RankPanelEntry& entry)
{
    if (!object) return;
    object->title = entry.title;
    object->index = entry.index;
    object->kind = entry.kind;
    object->grid = nullptr;
}

std::unique_ptr<RankPanelInfo> CreateRankingKind(int mask)
{
    // Users name kinds by the low word; the bits above it are theirs.
    const auto kind = static_cast<std::int16_t>(mask & 0xFFFF);
    for (const RankPanelEntry& entry : kRankPanels) {
        if (entry.kind != kind) continue;
        auto panel = std::make_unique<RankPanelInfo>();
        CopyRankingKind(panel.get(), entry);
        return panel;
    }
    return nullptr;
}

