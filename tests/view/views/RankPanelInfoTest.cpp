// The ranking kinds table: its order, the kinds by their low word and the copies.
#include "quote/pages/RankPanelInfo.h"

#include <gtest/gtest.h>

namespace ranking_kinds_test {

TEST(RankingKinds, TheTableListsQuickRiseSecondThoughItsMaskIsLarger)
{
    int count = 0;
    const RankPanelEntry* first = GetRankingKinds(&count);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(count, 9);
    EXPECT_STREQ(first[1].title, "快速涨幅排名");
    EXPECT_EQ(first[1].kind, 4);
    EXPECT_EQ(first[3].kind, 2);
    for (int i = 0; i < count; ++i) EXPECT_EQ(first[i].index, i);
}

TEST(RankingKinds, AKindIsFoundByTheLowWordOfItsMask)
{
    const struct {
        int mask;
        const char* title;  // null: none
        int index;
    } cases[] = {
        {3, nullptr, 0}, {512, nullptr, 0}, {0, nullptr, 0},
        {0x10004, "快速涨幅排名", 1}, {4, "快速涨幅排名", 1}, {0x7FFF0100, "今日总金额排名", 8},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<RankPanelInfo> kind = CreateRankingKind(c.mask);
        if (!c.title) {
            EXPECT_EQ(kind, nullptr) << c.mask;
            continue;
        }
        ASSERT_NE(kind, nullptr) << c.mask;
        EXPECT_EQ(kind->title, c.title);
        EXPECT_EQ(kind->index, c.index);
        EXPECT_EQ(kind->grid, nullptr);
        EXPECT_EQ(CreateRankPanelInfo(c.mask)->kind, kind->kind);
    }
}

TEST(RankingKinds, ACopyTakesTitleIndexAndKindAndClearsTheRest)
{
    RankPanelInfo object;
    object.title = "old";
    object.grid = reinterpret_cast<COstGridTableSpe*>(&object);
    CopyRankingKind(&object, GetRankPanelTable()[6]);
    EXPECT_EQ(object.title, "今日振幅排名");
    EXPECT_EQ(object.index, 6);
    EXPECT_EQ(object.kind, 64);
    EXPECT_EQ(object.grid, nullptr);
    CopyRankingKind(nullptr, GetRankPanelTable()[0]);  // nothing to copy into
}

} // namespace ranking_kinds_test
