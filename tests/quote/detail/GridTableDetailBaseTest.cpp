#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "common/instruments/MarketTypes.h"
#include "common/settings/PublicData.h"
#include "quote/detail/GridTrendDetail.h"

using namespace detailtest;

namespace {

class GridTableDetailBaseTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        if (CPublicData* data = GetPublicData()) m_savedStyle = data->GetPageStyle().nStyleId;
    }
    void TearDown() override
    {
        if (CPublicData* data = GetPublicData()) data->GetPageStyle().nStyleId = m_savedStyle;
        gridtabletest::ChildFrameFixture::TearDown();
    }
    void SetStyle(std::int32_t bits)
    {
        CPublicData* data = GetPublicData();
        ASSERT_NE(data, nullptr);
        data->GetPageStyle().nStyleId = bits;
    }
    // The column sets a tick table created inside the child frame chose.
    int ColumnSetsIn(int viewType, int group)
    {
        child->SetViewTypeId(viewType);
        child->GetPageRecord().m_nGroup = group;
        CGridTrendDetail grid;
        const RequestInfo record = Record(97, 0x1101, "600000");
        grid.SetRequestInfo(&record);
        grid.Create(plat::Rect{0, 0, 300, 300}, child, 1201);
        const int sets = grid.displayOptions.HasColumnSets() ? grid.displayOptions.columnSets : 1;
        grid.destroy();
        return sets;
    }

private:
    std::int32_t m_savedStyle = 0;
};

// The quote grids show a code's prices to its own decimals: a yen pair to three, though its
// market's table gives four (卖出 and 买入 a step apart read alike at the fourth).
TEST_F(GridTableDetailBaseTest, TheQuoteGridsTakeTheDecimalsOfTheCode)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20051215, 4, {{"基本汇率", 0x8101, 2, 0, 10000}},
                                                    {{"美元日元", 0x8101, "USDJPY", 1500000, 0},
                                                     {"欧元美元", 0x8101, "EURUSD", 10850, 0}})),
              nullptr);
    struct Case {
        CodeInfo code;
        int decimals;
    };
    CGridTrendDetail grid;
    for (const Case& c : {Case{CodeInfo(0x8101, "USDJPY"), 3}, Case{CodeInfo(0x8101, "EURUSD"), 4},
                          Case{CodeInfo(0x1101, "600000"), GetBourseDecimalsOfCode(&Share(0)->key)}}) {
        SCOPED_TRACE(c.code.codeText());
        std::int32_t unit = 0;
        std::int16_t decimals = -1;
        ASSERT_TRUE(grid.GetQuotePriceFormat(&c.code, &unit, &decimals));
        EXPECT_EQ(decimals, c.decimals);
        EXPECT_EQ(unit, GetBourseUnitOfCode(&c.code));
    }
}

TEST_F(GridTableDetailBaseTest, GroupedSplitViewPagesMultiViewAndUntypedFramesAreWide)
{
    struct Case {
        int viewType, group;
        bool wide;
    };
    const Case cases[] = {{26043, 0, false}, {26043, 21, false}, {26043, 1, true}, {26043, 20, true},
                          {29856, 0, true},  {-1, 0, true},      {26024, 5, false}};
    for (const Case& c : cases) {
        child->SetViewTypeId(c.viewType);
        child->GetPageRecord().m_nGroup = c.group;
        EXPECT_EQ(child->IsWideDetailFrame(), c.wide) << c.viewType << " " << c.group;
        EXPECT_EQ(child->IsSplitViewFrame(), c.viewType == 26043);
    }
}

TEST_F(GridTableDetailBaseTest, TheColumnSetRuleFollowsTheFrameAndTheStyleFlag)
{
    SetStyle(0);
    EXPECT_EQ(ColumnSetsIn(26043, 0), 1);
    EXPECT_EQ(ColumnSetsIn(26043, 5), 2);
    EXPECT_EQ(ColumnSetsIn(26024, 0), 2);
    SetStyle(0x80);
    EXPECT_EQ(ColumnSetsIn(26043, 0), 2);
    // Outside a child frame one set.
    CGridTrendDetail loose;
    loose.Create(plat::Rect{0, 0, 300, 300}, &host, 1202);
    EXPECT_FALSE(loose.displayOptions.HasColumnSets());
    loose.destroy();
}

TEST_F(GridTableDetailBaseTest, TheFirstKnownCodeStaysTheCurrentStock)
{
    CGridTrendDetail grid;
    const RequestInfo unknown = Record(97, 0x1101, "999999");
    grid.SetRequestInfo(&unknown);
    EXPECT_EQ(grid.GetFocusRowData(), nullptr);
    grid.Create(plat::Rect{0, 0, 300, 300}, &host, 1203);
    PAGEINFO page{1, 3};
    grid.SetDataRange(&page);
    EXPECT_EQ(grid.GetRowCount(), 0);
    const RequestInfo first = Record(97, 0x1101, "600001");
    grid.SetRequestInfo(&first);
    ASSERT_NE(grid.GetFocusRowData(), nullptr);
    const RequestInfo second = Record(97, 0x1101, "600002");
    grid.SetRequestInfo(&second);
    EXPECT_EQ(grid.GetFocusRowData()->key, CodeInfo(0x1101, "600001"));
    // A copy of its own, not the table's entry.
    EXPECT_NE(grid.GetFocusRowData(), Share(1));
    grid.destroy();
}

TEST_F(GridTableDetailBaseTest, EscapeClearsTheSortFirstAndThenActivatesTheNextChildFrame)
{
    auto* other = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "other", {0, 0, 800, 650}));
    ASSERT_NE(other, nullptr);
    main.mdiActivate(child);
    CGridTrendDetail grid;
    const RequestInfo record = Record(97, 0x1101, "600000");
    grid.SetRequestInfo(&record);
    grid.Create(plat::Rect{0, 0, 300, 300}, child, 1204);
    GridTableInfo info;
    info.flags = kTableColumns;
    grid.SetupTable(&info);
    grid.OnFixedRowClick(CCellID(0, grid.GetColumnIndexById(tickcol::kPrice)), -1);
    ASSERT_GE(grid.sorting.column, 0);
    // The price-share column never sorts.
    EXPECT_TRUE(grid.ClearSortColumn());
    EXPECT_EQ(grid.sorting.column, -1);
    EXPECT_EQ(main.activeChild(), child);
    EXPECT_TRUE(grid.ClearSortColumn());
    EXPECT_EQ(main.activeChild(), other);
    grid.destroy();
}

} // namespace
