// The placing panel's lines of ex-rights events and the value panel's host.
#include "host/CommandIds.h"
#include "quote/right/DefRightPlacing.h"

#include "tests/frame/GridChildFrameFixture.h"

#include "common/instruments/ExRightData.h"
#include "quote/right/DefRightChartValue.h"
#include "quote/right/GridFinance.h"
#include "quote/right/GridRightPlacing.h"

#include <gtest/gtest.h>

namespace right_placing_test {

using gridtabletest::ChildFrameFixture;

ChuQuanData Event(int date, float bonus, float rights, float price, float dividend)
{
    ChuQuanData e;
    e.date = date;
    e.bonus = bonus;
    e.rights = rights;
    e.rightsPrice = price;
    e.dividend = dividend;
    return e;
}

TEST(ExRightLine, EachNonZeroPartPerTenSharesWithoutTrailingZeros)
{
    const struct {
        ChuQuanData event;
        const char* line;
    } cases[] = {
        {Event(20240514, 0, 0, 0, 0.35f), "24/05/14 10派3.5元"},
        {Event(20240514, 0.3f, 0.2f, 8.5f, 0), "24/05/14 10送3 10配2 配价8.5元"},
        {Event(20010102, 0.125f, 0, 0, 0.5f), "01/01/02 10送1.25 10派5元"},
        {Event(19990630, 0, 0, 0, 0), "99/06/30"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatExRightLine(c.event), c.line) << c.line;
}

class RightPanels : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        LoadExRightData("");  // an empty table
        ASSERT_TRUE(placing.Create(&host, kRightTabPlacing));
        placing.moveWindow(plat::Rect{0, 0, 300, 400});
    }
    void TearDown() override
    {
        placing.destroy();
        FreeExRights(true);
        ChildFrameFixture::TearDown();
    }
    void SetEvents(StockUserInfo* stock, const std::vector<ChuQuanData>& events)
    {
        ExRightList* list = FindExRightData(&stock->key);
        ASSERT_NE(list, nullptr);
        list->clear();
        for (const ChuQuanData& e : events) list->push_back(std::make_unique<ChuQuanData>(e));
    }
    std::vector<std::string> Lines()
    {
        CGridRightPlacing* grid = placing.GetPlacingGrid();
        std::vector<std::string> out;
        if (!grid) return out;
        for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) out.push_back(grid->GetItemText(row, 0));
        return out;
    }
    CDefRightPlacing placing;
};

TEST_F(RightPanels, ThePlacingPanelRewritesItsLinesAndDeletesExactlyTheSurplus)
{
    SetEvents(Share(0), {Event(20240514, 0, 0, 0, 0.35f), Event(20230601, 0.3f, 0.2f, 8.5f, 0),
                         Event(20220101, 0, 0, 0, 1)});
    SetEvents(Share(1), {Event(20200202, 0.5f, 0, 0, 0)});
    placing.SetStock(Share(0));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"24/05/14 10派3.5元", "23/06/01 10送3 10配2 配价8.5元", "22/01/01 10派10元"}));
    placing.SetStock(Share(1));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"20/02/02 10送5"}));
    placing.SetStock(Share(2));
    EXPECT_TRUE(Lines().empty()) << "an instrument without events leaves no row";
    placing.SetStock(Share(0));
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(placing.GetPlacingGrid()->GetGridName(), "");
}

TEST_F(RightPanels, TheValuePanelBuildsRequestsOnlyForARecordNamingItself)
{
    CDefRightChartValue value;
    ASSERT_TRUE(value.Create(&host, CDefRightChartValue::kPanelId));
    std::int32_t serial = 3;
    std::int16_t length = -1;
    PanelRequestRecord record;
    record.panelId = 40031;
    record.index = &serial;
    record.lengthOut = &length;
    record.stock = Share(0);
    auto ask = [&] {
        return value.send(RightPanelParentMessage(), CDefRightChartValue::kPanelId, reinterpret_cast<plat::LParam>(&record));
    };
    // Another target goes to the base, which builds nothing.
    EXPECT_EQ(ask(), 0);
    EXPECT_EQ(length, -1) << "the base leaves the record alone";
    // A change of instrument refreshes the grid made on first use.
    value.SetStock(Share(0));
    auto* grid = dynamic_cast<CGridFinance*>(value.GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->sizes.GetColumnWidth(grid->GetColumnIndexById(financecol::kField)), 0);
    value.destroy();
}

} // namespace right_placing_test
