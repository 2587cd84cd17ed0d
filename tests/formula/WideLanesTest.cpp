// The loops that take four or two bars at a time give every bar the same bits with the wide lanes
// and without them, so a processor without the wide lanes shows the same values.
#include "SeriesFixture.h"

#include <cstring>

namespace formula::test {
namespace {

using WideLanesTest = SeriesTest;

TEST_F(WideLanesTest, EveryBarHasTheSameBitsWithAndWithoutTheWideLanes)
{
    // Forty-one bars: gaps alone, in a pair and at the end, falls and rises, equal neighbours.
    std::vector<double> closes, opens, volumes;
    for (int i = 0; i < 41; ++i) {
        closes.push_back(i == 3 || i == 17 || i == 18 || i == 40 ? kGap : 10 + (i * 37 % 23) / 4.0 - (i % 5 == 0) * 3);
        opens.push_back(i == 9 || i == 26 ? kGap : i % 7 == 0 ? closes.back() : 11 + (i * 13 % 17) / 8.0);
        volumes.push_back(double(i * 101 % 67));
    }
    const char* const formulas[] = {
        "C", "O", "VOL",  // the bar fields' division
        "C+O", "C-O*2", "C/O", "C*C-O", "C>O", "C>=O AND O<12", "C<O OR C=O", "-C", "ABS(C-O)", "NOT(C>O)",
        "IF(C>O,C,O)", "IF(C>O,1,O)", "CROSS(C,O)", "CROSS(C,11)", "CROSS(11,C)",
        "MA(C,1)", "MA(C,2)", "MA(C,3)", "MA(C,4)", "MA(C,5)", "MA(C,7)", "MA(C,0)", "MA(C+O,6)",
        "SUM(C,0)", "SUM(C,3)", "SUM(VOL,6)", "HHV(C,3)", "HHV(C,5)", "LLV(C,4)", "LLV(O,9)",
        "HHVBARS(C,4)", "LLVBARS(C,6)", "COUNT(C>O,5)", "REF(C,2)", "EMA(C,5)", "SMA(C,5,2)", "DMA(C,0.3)",
        "STD(C,5)", "STDP(C,4)", "VAR(C,3)", "VARP(C,8)", "AVEDEV(C,5)", "DEVSQ(C,4)", "SLOPE(C,5)",
        "FORCAST(C,6)", "STD(C,2)", "SLOPE(O,9)",
    };
    for (const char* text : formulas) {
        std::vector<double> lanes[2];
        for (const bool wide : {true, false}) {
            const LanesForTests setting(wide);
            Load(closes, opens, volumes);
            lanes[wide ? 0 : 1] = Eval(text);
        }
        ASSERT_EQ(lanes[0].size(), lanes[1].size()) << text;
        for (std::size_t i = 0; i < lanes[0].size(); ++i)
            EXPECT_EQ(std::memcmp(&lanes[0][i], &lanes[1][i], sizeof(double)), 0)
                << text << " bar " << i << ": " << lanes[0][i] << " wide, " << lanes[1][i] << " narrow";
    }
}

// Steps eight bars at a time (quotients in eight lanes, every step's records eight at a time)
// give the bits of four at a time and of two: over runs shorter than, equal to and past eight
// bars and a block, bars without value at the start, within and at the end, divisors of both
// zeros, infinities and NaNs from the formula itself, as whole loops over the prices, a chain's
// last step and a step into its buffers.
TEST_F(WideLanesTest, StepsHaveTheSameBitsInEightLanesAsInFourAndTwo)
{
    struct Widest {
        explicit Widest(bool on) { SetWidestLanesForTests(on); }
        ~Widest() { SetWidestLanesForTests(true); }
        Widest(const Widest&) = delete;
        Widest& operator=(const Widest&) = delete;
    };
    const char* const formulas[] = {
        "C/O", "VOL/C", "(C-O)/(O-C*0.5)", "(C-O)/O*100", "2/(C-O)", "(C-O)/2", "0*(O-C)/(C-O)",
        "(C-O)/(0*(O-C))", "EXP(C*100)/(C-O)", "(C-O)/EXP(C*100)", "(EXP(C*100)-EXP(O*100))/(C-O)",
        "SQRT(C-O)/SQRT(O-C)", "C/REF(C,8)", "100*(HHV(C,10)-C)/(HHV(C,10)-LLV(O,10))",
        // Records of other steps, whole and last in a chain, and of a series copied in.
        "C+O", "C-O*2", "(C-O)*(C+O)", "-C", "ABS(C-O)", "-(C-O)", "C>O", "MAX(C,O)-1", "REF(C,1)", "C-REF(C,4)",
        "EMA(C,3)", "SMA(C-O,5,1)*2", "SUM(VOL,0)", "SUM(C,0)", "IF(C>O,VOL,IF(C<O,-VOL,0))",
        "SUM(IF(C>REF(C,1),VOL,IF(C<REF(C,1),-VOL,0)),0)",
    };
    for (const int count : {1, 7, 8, 9, 17, 263, 700}) {
        std::vector<double> closes, opens, volumes;
        for (int i = 0; i < count; ++i) {
            const bool gap = i < 3 || i == count / 2 || (i > 8 && i == count - 1);
            closes.push_back(gap && i % 2 ? kGap : 10 + (i * 37 % 23) / 4.0);
            // Every fifth bar opens at its close: a divisor of 0.
            opens.push_back(gap && i % 2 == 0 ? kGap : i % 5 == 0 ? closes.back() : 11 + (i * 13 % 17) / 8.0);
            volumes.push_back(double(i * 101 % 67));
        }
        for (const char* text : formulas) {
            std::vector<double> roads[3]; // eight lanes, four, two
            for (int road = 0; road < 3; ++road) {
                const Widest widest(road == 0);
                const LanesForTests wide(road < 2);
                Load(closes, opens, volumes);
                roads[road] = Eval(text);
            }
            for (int road = 1; road < 3; ++road) {
                ASSERT_EQ(roads[0].size(), roads[road].size()) << text << ", " << count << " bars";
                for (size_t i = 0; i < roads[0].size(); ++i)
                    EXPECT_EQ(std::memcmp(&roads[0][i], &roads[road][i], sizeof(double)), 0)
                        << text << ", " << count << " bars, bar " << i << ": " << roads[0][i] << " in eight lanes, "
                        << roads[road][i] << (road == 1 ? " in four" : " in two");
            }
        }
    }
}

} // namespace
} // namespace formula::test
