// Price, volume and time functions over a data source, in series and one-bar mode, in any zone.
#include "FormulaFixture.h"

#include <cstdlib>
#include <ctime>

namespace formula::test {
namespace {

// Runs the test in a machine zone far from market time, restoring the zone after.
class ForeignZone {
public:
    ForeignZone()
    {
        const char* tz = std::getenv("TZ");
        had_ = tz != nullptr;
        if (tz)
            old_ = tz;
        setenv("TZ", "America/Los_Angeles", 1);
        tzset();
    }
    ~ForeignZone()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

class PriceFunctionsTest : public FormulaTest {
protected:
    void Load(const std::vector<uint32_t>& dates)
    {
        std::vector<Bar> bars(dates.size());
        for (size_t i = 0; i < dates.size(); ++i)
            bars[i] = {dates[i], 100, 200, 50, 150, 700, 90, 0};
        images = BarImages(bars);
        source.LoadBars(images.data(), int(dates.size()), 1, 1, 0, 100, 2, kFieldAll, 0);
    }
    // The function's value at a bar in series mode.
    double At(const char* name, int bar)
    {
        CExpression e;
        e.Compile(name);
        ExpCalcContext frame(0u);
        frame.dataSource = &source;
        if (e.Evaluate(e.GetTree(), &frame) != kSeriesMarker || bar >= frame.count)
            return -1;
        return frame.series[bar].value;
    }
    double OneBar(const char* name, int bar)
    {
        CExpression e;
        e.Compile(name);
        ExpCalcContext frame(kFrameOneBar);
        frame.dataSource = &source;
        frame.barIndex = bar;
        return e.Evaluate(e.GetTree(), &frame);
    }
    std::vector<uint8_t> images;
    CKtDataSource source;
};

TEST_F(PriceFunctionsTest, DatePartsOfEachFormInMarketTime)
{
    ForeignZone zone;
    plat::test::TestClockScope clock;  // the current year read twice below stays one year
    Load({20101231, 2303050931u, 2012311505u, 20101332, 12311505u});
    struct Case { const char* name; double day, minute, minute2010, bad; };
    const Case cases[] = {
        {"DATE", 20101231, 2303050931.0, 2012311505.0, 20101332},
        {"YEAR", 2010, 2013, 2010, kNoValue},
        {"MONTH", 12, 3, 12, kNoValue},
        {"DAY", 31, 5, 31, kNoValue},
        {"HOUR", 0, 9, 15, kNoValue},
        {"MINUTE", 0, 31, 5, kNoValue},
        {"TIME", 101231, 50931, 311505, 101332},
        {"WEEKDAY", 5, 2, 5, kNoValue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.name, 0), c.day) << c.name;
        EXPECT_EQ(At(c.name, 1), c.minute) << c.name;
        EXPECT_EQ(At(c.name, 2), c.minute2010) << c.name;
        EXPECT_EQ(At(c.name, 3), c.bad) << c.name;
        EXPECT_EQ(OneBar(c.name, 1), c.minute) << c.name;
        EXPECT_EQ(OneBar(c.name, 5), kNoValue) << c.name; // the index equal to the bar count
    }
    // A date without its year falls in the current market year.
    const int year = plat::marketTime(plat::nowUtc()).year;
    EXPECT_EQ(At("YEAR", 4), year);
    EXPECT_EQ(At("MONTH", 4), 12);
    EXPECT_EQ(At("HOUR", 4), 15);
}

TEST_F(PriceFunctionsTest, PriceFieldsLendTheSourcesArrays)
{
    Load({20101231, 20110103});
    struct Case { const char* name; int field; double value; };
    const Case cases[] = {{"OPEN", kFieldOpen, 1.0}, {"H", kFieldHigh, 2.0}, {"最低价", kFieldLow, 0.5},
                          {"C", kFieldClose, 1.5}, {"VOL", kFieldVolume, 90.0}, {"成交额", kFieldAmount, 700.0}};
    for (const Case& c : cases) {
        CExpression e;
        ASSERT_EQ(e.Compile(c.name), 0) << c.name;
        ExpCalcContext frame(0u);
        frame.dataSource = &source;
        EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kSeriesMarker) << c.name;
        EXPECT_EQ(frame.series, source.GetFieldValues(c.field)) << c.name;
        EXPECT_EQ(frame.count, 2) << c.name;
        EXPECT_EQ(OneBar(c.name, 1), c.value) << c.name;
        EXPECT_EQ(OneBar(c.name, 2), kNoValue) << c.name;
        EXPECT_EQ(OneBar(c.name, -1), kNoValue) << c.name;
    }
    // Net values of 0 give no series value; a source without the field none at all.
    EXPECT_TRUE(OneBar("NETVALUE", 0) == kNoValue);
    CKtDataSource empty;
    CExpression e;
    ASSERT_EQ(e.Compile("NETVALUE"), 0);
    ExpCalcContext frame(0u);
    frame.dataSource = &empty;
    EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kNoValue);
    ExpCalcContext none(0u);
    EXPECT_EQ(e.Evaluate(e.GetTree(), &none), kNoValue); // no data source anywhere
}

} // namespace
} // namespace formula::test
