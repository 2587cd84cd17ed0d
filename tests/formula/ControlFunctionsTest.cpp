// The values of the control-flow words, the text functions, FILTER and REFX.
#include "HolderFixture.h"

#include "formula/functions/ControlFunctions.h"

namespace formula::test {
namespace {

using ControlFunctionsTest = HolderTest;

TEST_F(ControlFunctionsTest, FilterSilencesTheCountAfterASignal)
{
    // The signal holds on bars 5-9; the opens are 3 everywhere.
    Load(Iota(12), std::vector<double>(12, 3));
    const std::vector<double> want = {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_TRUE(SameSeries(Eval("FILTER(C>4 AND C<10,3)"), want));
    EXPECT_TRUE(SameSeries(Eval("FILTER(C>4 AND C<10,O)"), want));
    // A count of 1 gives the signal back.
    EXPECT_TRUE(SameSeries(Eval("FILTER(C>4 AND C<10,1)"), {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Single("FILTER(1,3)"), NV);
    // A count past every bar silences the rest, as a series count as well.
    const std::vector<double> rest = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(SameSeries(Eval("FILTER(C>4 AND C<10,99999999999)"), rest));
    EXPECT_TRUE(SameSeries(Eval("FILTER(C>4 AND C<10,O*99999999999)"), rest));
}

TEST_F(ControlFunctionsTest, RefXLooksForward)
{
    Load({1, 2, 3});
    EXPECT_TRUE(SameSeries(Eval("REFX(CLOSE,1)"), {2, 3, NV}));
    EXPECT_TRUE(SameSeries(Eval("REFX(CLOSE,-1)"), {NV, 1, 2}));
    EXPECT_EQ(Single("REFX(1,1)"), NV);
}

TEST_F(ControlFunctionsTest, StrOutAttachesTheTextConstants)
{
    Load({1, 2});
    EXPECT_TRUE(SameSeries(Run("STROUT('a',5,'b')"), {NV, NV, NV}));
    EXPECT_EQ(TextAt(0), "a");
    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(TextAt(2), "b");
    EXPECT_FALSE(Flags() & kFrameCarry);
}

// REF moves a series' numbers, never the texts its elements hold: the copy four records at a
// time, where the processor has the wide lanes, leaves every handle behind as the copy two at a
// time does (a handle taken along would name host data its own series frees).
TEST_F(ControlFunctionsTest, ReferenceToATextSeriesMovesNoText)
{
    Load(Iota(12));
    const std::string texts = "STROUT('a','b','c','d','e','f','g','h','i','j','k','l')";
    for (const bool wide : {true, false}) {
        LanesForTests lanes(wide);
        for (const char* shift : {"0", "1", "5"}) {
            const std::vector<double> v = Run("REF(" + texts + "," + shift + ")");
            ASSERT_EQ(v.size(), 12u) << shift;
            for (int i = 0; i < 12; ++i) {
                EXPECT_EQ(v[size_t(i)], NV) << (wide ? "wide, " : "narrow, ") << shift << ", bar " << i;
                EXPECT_EQ(frame_->series[i].handle, 0u) << (wide ? "wide, " : "narrow, ") << shift << ", bar " << i;
            }
        }
    }
}

TEST_F(ControlFunctionsTest, DateToStrFormatsTheDatesInMarketTime)
{
    Load({1, 2});
    const std::vector<double> v = Run("DATETOSTR(DATE,'%Y')");
    EXPECT_TRUE(SameSeries(v, {20100101, 20100102}));
    EXPECT_EQ(TextAt(0), "2010");
    EXPECT_EQ(TextAt(1), "2010");
    Run("DATETOSTR(DATE,'%Y-%m-%d')");
    EXPECT_EQ(TextAt(1), "2010-01-02");
    EXPECT_EQ(Single("DATETOSTR(DATE,5)"), NV);
}

TEST_F(ControlFunctionsTest, PackedDatesToTimes)
{
    EXPECT_EQ(PackedDateToTime(19700101), -8 * 3600); // midnight in market time
    EXPECT_EQ(FormatMarketTime(PackedDateToTime(20050315), "%Y%m%d %H:%M"), "20050315 00:00");
    // The minute form counts its years from 1990.
    EXPECT_EQ(FormatMarketTime(PackedDateToTime(1503151030), "%Y-%m-%d %H:%M"), "2005-03-15 10:30");
    for (uint32_t bad : {0u, 19691231u, 20381231u, 20051301u, 20050230u})
        EXPECT_LE(PackedDateToTime(bad), 0) << bad;
}

TEST_F(ControlFunctionsTest, ControlWords)
{
    Load({1, 2});
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"CONTINUE", 0}, {"BREAK", 1}, {"OPERATOR(1,2,3)", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Single(c.text), c.want) << c.text;
}

} // namespace
} // namespace formula::test
