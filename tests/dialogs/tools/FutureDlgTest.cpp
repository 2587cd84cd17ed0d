// The price projection on day series: percentages over the bar before, bars appended by
// "下一天" on trading days, a percentage typed mirrored into its value, an earlier bar written
// in place, and the shown and read forms of volume and amount.
#include "dialogs/tools/FutureDlg.h"

#include "app/AppTestSupport.h"
#include "chart/KLineData.h"
#include "platform/controls/ControlConstants.h"

#include <gtest/gtest.h>

namespace FutureDlgTest_local {

using D = CFutureDlg;

class TestFuture : public CFutureDlg {
public:
    explicit TestFuture(std::vector<std::pair<std::string, AnalisysObjData*>> series, int kind = 6)
        : CFutureDlg(nullptr), series(std::move(series)), kind(kind)
    {
    }
    ~TestFuture() override { destroy(); }
    std::vector<std::pair<std::string, AnalisysObjData*>> series;
    int kind;
    int writes = 0;

protected:
    void CollectSeries(std::vector<std::pair<std::string, AnalisysObjData*>>& out) override { out = series; }
    int PeriodKindOf(const AnalisysObjData*) override { return kind; }
    void AfterWrite(AnalisysObjData*) override { ++writes; }
};

StockDay Bar(std::uint32_t date, int close, std::uint32_t volume = 1000, int amount = 500)
{
    StockDay b;
    b.date = date;
    b.open = b.high = b.low = b.close = close;
    b.volume = volume;
    b.amount = amount;
    return b;
}

class FutureDlgTest : public apptest::ProgramDirTest {
protected:
    static void Press(D& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    static std::string Value(D& d, int f) { return d.getDlgItemText(D::kValueIds[std::size_t(f)]); }
    static std::string Percent(D& d, int f) { return d.getDlgItemText(D::kPercentIds[std::size_t(f)]); }
    static std::vector<std::uint32_t> Dates(const AnalisysObjData& data)
    {
        std::vector<std::uint32_t> out;
        for (const StockDay& b : data.Bars()) out.push_back(b.date);
        return out;
    }
};

TEST_F(FutureDlgTest, OneBarIsItsOwnBaseAndShowsNoChange)
{
    AnalisysObjData data;
    data.PutLastBar(Bar(20240607, 1100));
    TestFuture d({{"测试/CS : 600000", &data}});
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(d.getDlgItemText(D::kDateId), "2024年6月7日");
    EXPECT_EQ(Value(d, D::kClose), "1100.00");
    for (int f = 0; f < D::kFieldCount; ++f) EXPECT_EQ(Percent(d, f), "0.00") << f;
    EXPECT_FALSE(d.IsModified());
}

TEST_F(FutureDlgTest, NextDayFromAFridayAppendsTradingDaysAndAPercentageSetsTheClose)
{
    AnalisysObjData data;
    data.PutLastBar(Bar(20240606, 1000));
    data.PutLastBar(Bar(20240607, 1100));
    TestFuture d({{"测试/CS : 600000", &data}, {"测试/CS : 600000", &data}});
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(d.SeriesList().getCount(), 1) << "one instrument is listed once";
    EXPECT_EQ(Percent(d, D::kClose), "+10.00");
    for (int i = 0; i < 3; ++i) Press(d, D::kForwardId);
    EXPECT_EQ(Dates(data), (std::vector<std::uint32_t>{20240606, 20240607, 20240610, 20240611, 20240612}));
    for (int i = 2; i < 5; ++i) {
        const StockDay& b = data.Bars()[std::size_t(i)];
        EXPECT_EQ(b.open, 1100);
        EXPECT_EQ(b.high, 1100);
        EXPECT_EQ(b.low, 1100);
    }
    EXPECT_EQ(d.writes, 3);

    d.setDlgItemText(D::kPercentIds[D::kClose], "5");
    EXPECT_EQ(Value(d, D::kClose), "1155.00");
    EXPECT_TRUE(d.IsModified());
    Press(d, D::kApplyId);
    EXPECT_EQ(data.Bars().back().close, 1155);
    EXPECT_EQ(data.GetCount(), 5);
    const int writes = d.writes;
    Press(d, D::kApplyId);
    EXPECT_EQ(d.writes, writes) << "nothing changed: nothing written";
}

TEST_F(FutureDlgTest, AnEarlierBarIsWrittenInPlaceAndNextDayStepsThroughTheSeries)
{
    AnalisysObjData data;
    for (std::uint32_t day : {20240603u, 20240604u, 20240605u, 20240606u}) data.PutLastBar(Bar(day, 1000));
    TestFuture d({{"测试/CS : 600000", &data}});
    ASSERT_TRUE(d.Create(nullptr));
    Press(d, D::kBackId);
    Press(d, D::kBackId);
    EXPECT_EQ(d.GetCurrentDate(), 20240604u);
    d.setDlgItemText(D::kValueIds[D::kOpen], "990");
    EXPECT_EQ(Percent(d, D::kOpen), "-1.00");
    Press(d, D::kApplyId);
    EXPECT_EQ(Dates(data), (std::vector<std::uint32_t>{20240603, 20240604, 20240605, 20240606}));
    EXPECT_EQ(data.Bars()[1].open, 990);

    Press(d, D::kForwardId);
    EXPECT_EQ(d.GetCurrentDate(), 20240605u) << "the next bar, nothing made";
    EXPECT_EQ(data.GetCount(), 4);
    Press(d, D::kBackId);
    Press(d, D::kBackId);
    Press(d, D::kBackId);
    EXPECT_FALSE(d.item(D::kBackId)->isEnabled());
    EXPECT_EQ(d.GetCurrentDate(), 20240603u);
}

TEST_F(FutureDlgTest, VolumeAndAmountReadBackAsShownAndABaseOfZeroGivesZero)
{
    AnalisysObjData data;
    data.PutLastBar(Bar(20240606, 1000, 0, 0));
    data.PutLastBar(Bar(20240607, 1000, 1234567, 123456));
    TestFuture d({{"测试/CS : 600000", &data}});
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(Value(d, D::kVolume), "123.46万");
    EXPECT_EQ(Value(d, D::kAmount), "1.23");
    EXPECT_EQ(d.getDlgItemText(D::kUnitLabelId), "亿");
    EXPECT_EQ(Percent(d, D::kVolume), "0.00") << "a base of 0";
    d.setDlgItemText(D::kPercentIds[D::kVolume], "50");
    EXPECT_EQ(Value(d, D::kVolume), "0") << "a percentage over a base of 0 gives 0";
    d.setDlgItemText(D::kValueIds[D::kVolume], "2万");
    d.setDlgItemText(D::kValueIds[D::kAmount], "2.5");
    Press(d, D::kApplyId);
    EXPECT_EQ(data.Bars().back().volume, 20000u);
    EXPECT_EQ(data.Bars().back().amount, 250000);
}

TEST_F(FutureDlgTest, TheAmountTakesTheUnitOfItsSize)
{
    const struct {
        int amount;
        const char* text;
        const char* unit;
    } cases[] = {{5, "5", "千"}, {12345, "1234", "万"}, {123456, "1.23", "亿"}, {250000000, "2.50", "千亿"}};
    for (const auto& c : cases) {
        AnalisysObjData data;
        data.PutLastBar(Bar(20240607, 1000, 1000, c.amount));
        TestFuture d({{"测试/CS : 600000", &data}});
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(Value(d, D::kAmount), c.text) << c.amount;
        EXPECT_EQ(d.getDlgItemText(D::kUnitLabelId), c.unit) << c.amount;
    }
}

TEST(FutureDates, NextBarDatesAndTexts)
{
    EXPECT_EQ(NextBarDateOfKind(6, 20240607), 20240610u);
    EXPECT_EQ(NextBarDateOfKind(6, 20240606), 20240607u);
    EXPECT_EQ(NextBarDateOfKind(9, 20240607), 20240610u) << "the multi-day period steps by days";
    EXPECT_EQ(NextBarDateOfKind(7, 20240607), 20240614u) << "a week";
    EXPECT_EQ(NextBarDateOfKind(8, 20240131), 20240229u);
    EXPECT_EQ(NextBarDateOfKind(12, 20240607), 0u);
    EXPECT_EQ(FutureDateText(1, 1803050935u), "2008/3/5 9:35");
    EXPECT_EQ(FutureDateText(9, 20080305u), "2008年3月5日");
    EXPECT_EQ(FutureDateText(12, 20080305u), "");
    EXPECT_EQ(PercentText(105, 100, 2), "+5.00");
    EXPECT_EQ(PercentText(100, 0, 2), "0.00");
    EXPECT_DOUBLE_EQ(ReadScaledNumber("1.20亿"), 120000000.0);
}

} // namespace FutureDlgTest_local
