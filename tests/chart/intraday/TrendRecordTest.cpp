// The intraday page's record a page file gets without a page shown (the page tool writes one)
// is the record a fresh pane stores: the two must not drift apart.
#include "chart/intraday/CutStockTrend.h"

#include <gtest/gtest.h>

#include "chart/intraday/IntradayTestSupport.h"
#include "common/instruments/StockUserInfo.h"
#include "host/pagefile/ChartRecord.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"

namespace trendrecordtest_local {

class TrendRecord : public intradaytest::IntradayFixture {
protected:
    void TearDown() override
    {
        SetPageFileVersion(kPageFileVersion);
        intradaytest::IntradayFixture::TearDown();
    }
};

TEST_F(TrendRecord, ANewStateStoresWhatAFreshPaneStores)
{
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    TrendFigureFormulas some;
    some[0] = {"MACD", 0};
    some[4] = {"成交量指标", 255};
    struct Case {
        const char* what;
        int version;
        const StockUserInfo* stock;
        TrendFigureFormulas formulas;
    };
    const Case cases[] = {
        {"no formulas", kPageFileVersion, &stock, {}},
        {"formulas on the price and holding figures", kPageFileVersion, &stock, some},
        {"a version before the formulas", kTrendRecordFormulaVersion - 1, &stock, some},
        {"no instrument", kPageFileVersion, nullptr, some},
    };
    for (const Case& each : cases) {
        SetPageFileVersion(each.version);
        CCutStockTrend pane(plat::Rect{}, nullptr, each.stock, CCutStockTrend::kCreateFlag);
        plat::Archive fromPane;
        pane.StoreRecord(fromPane, each.formulas);
        plat::Archive fromState;
        StoreTrendRecord(fromState, NewTrendRecordState(pane.GetObjectId(), each.stock), each.formulas);
        ASSERT_TRUE(fromPane.ok() && fromState.ok()) << each.what;
        EXPECT_EQ(fromPane.data(), fromState.data()) << each.what;
    }
}

} // namespace trendrecordtest_local
