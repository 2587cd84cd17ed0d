// The look-back functions over small series with gaps, the cases their rules single out.
#include "SeriesFixture.h"

#include "formula/functions/FunctionArgs.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <random>

namespace formula::test {
namespace {

using ReferenceFunctionsTest = SeriesTest;

// A series' shape in the tables that compare two paths of the same averages bit for bit.
struct Bars {
    const char* what;
    size_t count;
    bool gaps;   // scattered bars without value
    size_t late; // bars without value at the start
    size_t run;  // a run of bars without value from bar 300
};

// Random prices in the shape: `lines` series with their gaps at the same bars.
std::vector<std::vector<double>> ShapedSeries(const Bars& shape, std::mt19937& random, int lines)
{
    std::uniform_int_distribution<int> cents(100, 500000);
    std::uniform_int_distribution<int> gapEvery(0, 20);
    std::vector<std::vector<double>> out(size_t(lines), std::vector<double>(shape.count));
    for (size_t i = 0; i < shape.count; ++i) {
        const bool gap = i < shape.late || (i >= 300 && i < 300 + shape.run) || (shape.gaps && gapEvery(random) == 0);
        for (std::vector<double>& line : out)
            line[i] = gap ? kGap : cents(random) / 100.0;
    }
    return out;
}

TEST_F(ReferenceFunctionsTest, EdgeCasesOfEachFunction)
{
    struct Case {
        const char* text;
        std::vector<double> closes, opens, volumes;
        std::vector<double> want;
    };
    const std::vector<double> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> gap = {1, 2, kGap, 4, 5, 6};
    const Case cases[] = {
        {"MA(C,5)", ten, {}, {}, {NV, NV, NV, NV, 3, 4, 5, 6, 7, 8}},
        {"MA(C,5)", gap, {}, {}, {NV, NV, NV, NV, 12.0 / 5, 17.0 / 5}}, // the gap stays in the divisor
        {"MA(C,1)", gap, {}, {}, {1, 2, NV, 4, 5, 6}},
        {"MA(C,0)", {kGap, 2, 3}, {}, {}, {NV, 2, 3}},
        {"SUM(C,0)", {1, 2, 3}, {}, {}, {1, 3, 6}},
        {"SUM(C,3)", {1, 2, 3, 4}, {}, {}, {NV, NV, 6, 9}},
        {"SUM(C,3)", {kGap, kGap, 1, 2}, {}, {}, {NV, NV, NV, NV}},
        {"COUNT(C>O,5)", {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {}, {NV, NV, NV, NV, 0}}, // nothing holds
        {"COUNT(C>O,2)", {1, 3, 1}, {2, 2, 2}, {}, {NV, 1, 1}},
        {"EMA(C,3)", {10, 12}, {}, {}, {NV, 11}},
        {"EMA(C,3)", {10, kGap, 12}, {}, {}, {NV, NV, 11}},
        {"SMA(C,3,1)", {10, 13}, {}, {}, {NV, 11}},
        {"DMA(C,0.5)", {10, 12}, {}, {}, {10, 11}},
        {"HHV(C,10)", {1, 5, 2, 3}, {}, {}, {1, 5, 5, 5}},
        {"HHV(C,0)", {3, 1, 4, 1}, {}, {}, {3, 3, 4, 4}},
        {"HHV(C,2)", {kGap, 5, 2, 3}, {}, {}, {NV, NV, 5, 3}}, // the gap is the maximum
        {"LLV(C,2)", {kGap, 5, 2, 3}, {}, {}, {NV, 5, 2, 2}},
        {"HHVBARS(C,3)", {1, 3, 2, 1}, {}, {}, {NV, NV, 1, 2}},
        {"LLVBARS(C,3)", {2, 1, 1, 3}, {}, {}, {NV, NV, 1, 2}}, // a tie keeps the earlier
        {"BARSLAST(C)", {0, 1, 0, 0, 1}, {}, {}, {0, 1, 2, 3, 1}},
        {"BARSSINCE(C)", {0, 1, 0, 0, 1}, {}, {}, {NV, 0, 1, 2, 3}},
        {"BARSCOUNT(C)", {kGap, 4, kGap, 4}, {}, {}, {NV, 1, NV, 2}},
        {"BACKSET(C,3)", {0, 0, 0, 0, 0, 1, 0, 0}, {}, {}, {0, 0, 0, 1, 1, 1, 0, 0}},
        {"BACKSET(C,3)", {1, 0, 0}, {}, {}, {NV, 0, 0}}, // reaching before bar 0 marks nothing
        {"BACKSET(C,0)", {0, 1}, {}, {}, {0, NV}},
        {"REF(C,1)", {1, 2, 3}, {}, {}, {NV, 1, 2}},
        {"REF(C,-1)", {1, 2, 3}, {}, {}, {2, 3, NV}},
        {"REF(3,C)", {1, 2, 3, 4, 5}, {}, {}, {NV, NV, NV, 1, 2}}, // the roles swap
        {"REF(C,O)", {1, 2, 3}, {0, 1, 2}, {}, {1, 1, 1}},
        {"SUMBARS(V,1000)", {1, 1, 1}, {}, {10, 10, 1200}, {NV, NV, 1}},
        {"SUMBARS(V,15)", {1, 1, 1}, {}, {10, 10, 10}, {NV, 2, 2}},
        {"MA(C,O)", {1, 2, 3, 4}, {kGap, 1, 2, 3}, {}, {NV, 2, 2.5, 3}},
        {"SUM(C,O)", {1, 2, 3, 4}, {kGap, 0, 2, 3}, {}, {NV, 3, 5, 9}},
    };
    for (const Case& c : cases) {
        Load(c.closes, c.opens, c.volumes);
        EXPECT_TRUE(SameSeries(Eval(c.text), c.want)) << c.text;
    }
}

// Short averages take a faster route than a division to the same quotient, except for sums at the
// ends of the number range: over values that reach both ends (and zeros) every average is the
// window's sum divided by the period, to the last bit, infinities included.
TEST_F(ReferenceFunctionsTest, ShortAveragesAtTheEndsOfTheRangeEqualTheirDivisions)
{
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> level(100, 300);
    std::vector<double> closes(2000);
    for (double& c : closes)
        c = level(random);
    Load(closes);
    struct Case {
        const char* text;
        double power; // of the close; 0 for zeros
        int period;
    };
    const Case cases[] = {
        {"MA(POW(C,140),5)", 140, 5},   // up to beyond the largest number
        {"MA(POW(C,-140),5)", -140, 5}, // down through the smallest normal numbers to 0
        {"MA(POW(C,-140),16)", -140, 16},
        {"MA(POW(C,140),3)", 140, 3},
        {"MA(C*0,7)", 0, 7},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = Eval(c.text);
        ASSERT_EQ(got.size(), closes.size()) << c.text;
        for (size_t i = size_t(c.period) - 1; i < closes.size(); ++i) {
            double sum = 0.0;
            for (size_t k = i + 1 - size_t(c.period); k <= i; ++k)
                sum += c.power == 0 ? closes[k] * 0 : std::pow(closes[k], c.power);
            const double want = sum / c.period;
            ASSERT_EQ(std::memcmp(&got[i], &want, sizeof want), 0)
                << c.text << " bar " << i << ": " << got[i] << " instead of " << want;
        }
    }
}

// A long MA is its window's sum moved one bar at a time (the compensated step) over the period;
// the blocks without gaps or zeros take another path, whose bits must be those of that step. Over
// series of whole blocks and none, with gaps, zeros, a late start, a run without value and fewer
// bars than the period.
TEST_F(ReferenceFunctionsTest, LongAveragesKeepTheBitsOfTheSumMovedBarByBar)
{
    std::mt19937 random(20270105);
    const Bars shapes[] = {
        {"gapless", 1100, false, 0, 0}, {"gaps", 1100, true, 0, 0},    {"late start", 1027, false, 37, 0},
        {"a run", 2051, false, 0, 90},  {"short", 12, false, 0, 0},    {"one block and a bar", 257, false, 0, 0},
    };
    for (const Bars& shape : shapes) {
        std::vector<double> bars = ShapedSeries(shape, random, 1)[0];
        if (bars.size() > 800) // a zero among the prices
            bars[777] = 0.0;
        Load(bars);
        const std::vector<double> c = Eval("C");
        const size_t L = c.size();
        for (const int n : {17, 20, 64, 256, 257}) {
            std::vector<double> want(L, NV);
            size_t f = 0;
            while (f < L && c[f] == NV)
                ++f;
            MovingSum sum;
            int valid = 0, nonZero = 0;
            for (size_t i = f; i < L; ++i) {
                const double in = c[i], gone = i >= f + size_t(n) ? c[i - size_t(n)] : NV;
                sum.Move(in == NV ? 0.0 : in, gone == NV ? 0.0 : gone);
                valid += int(in != NV) - int(gone != NV);
                nonZero += int(in != NV && in != 0.0) - int(gone != NV && gone != 0.0);
                if (nonZero == 0)
                    sum.Clear();
                if (i + 1 >= f + size_t(n) && valid > 0)
                    want[i] = sum.Value() / n;
            }
            for (const std::string& text : {"MA(C," + std::to_string(n) + ")", "MA(C," + std::to_string(n) + ".5)*1"}) {
                const std::vector<double> got = Eval(text);
                ASSERT_EQ(got.size(), L) << text;
                for (size_t i = 0; i < L; ++i)
                    ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof want[i]), 0)
                        << text << " over " << shape.what << ", bar " << i << ": " << got[i] << " instead of " << want[i];
            }
        }
    }
}

TEST_F(ReferenceFunctionsTest, HhvOfAnAverageWaitsForAWindowOfValues)
{
    std::vector<double> closes;
    for (int i = 0; i < 12; ++i)
        closes.push_back(20 - i);
    Load(closes);
    const std::vector<double> ma = Eval("MA(C,5)");
    const std::vector<double> hhv = Eval("HHV(MA(C,5),10)");
    const std::vector<double> llv = Eval("LLV(MA(C,5),10)");
    EXPECT_EQ(hhv[6], NV); // the window reaches the bars 0-3 without average
    EXPECT_DOUBLE_EQ(llv[6], std::min({ma[4], ma[5], ma[6]}));
}

// HHV and LLV of every short period and the first long one, whole and read by a chain, give
// the extreme a scan from each window's oldest bar finds, bit for bit: a tie keeps the earlier
// bar (so 0 and -0 stay apart), a window reaching before bar 0 starts there, a bar without value
// is the highest of all and never the lowest, and bars before the first value have none. Over
// blocks of bars and with late starts, gaps, runs of equal values and both zeros.
TEST_F(ReferenceFunctionsTest, ExtremesOfShortPeriodsEqualAScanOfEachWindow)
{
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> level(-3, 3), pick(0, 24);
    const size_t count = 700;
    std::vector<double> closes(count), opens(count);
    for (size_t i = 0; i < count; ++i) {
        const int p = pick(random);
        // Zeros whose sign the open sets, small levels that repeat, a few gaps and a late start.
        closes[i] = i < 3 || p == 0 ? kGap : p < 8 ? 0.0 : i / 90 % 2 ? 1.5 : level(random);
        opens[i] = p % 2 ? 2.0 : 0.0;
    }
    Load(closes, opens);
    const char* series = "C*(O-1)"; // -0 where the open is 0 and the close 0
    const std::vector<double> x = Eval(series);
    ASSERT_EQ(x.size(), count);
    size_t first = 0;
    while (first < count && x[first] == NV)
        ++first;
    auto bits = [](double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (const bool highest : {true, false}) {
        // Periods that the windows of the largest power of two within cover twice or three times,
        // about each bound, and the first long one.
        for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 24, 25, 31, 32, 33}) {
            std::vector<double> want(count, NV);
            for (size_t i = first; i < count; ++i) {
                const double never = highest ? -HUGE_VAL : HUGE_VAL;
                double m = never;
                for (size_t k = i + 1 >= size_t(n) ? i + 1 - size_t(n) : 0; k <= i; ++k) {
                    const double v = x[k];
                    if (!highest && v == NV)
                        continue;
                    m = highest ? (v > m ? v : m) : (v < m ? v : m);
                }
                want[i] = m == never ? NV : m;
            }
            const std::string call = std::string(highest ? "HHV(" : "LLV(") + series + "," + std::to_string(n) + ")";
            for (const std::string& text : {call, call + "*1"}) {
                const std::vector<double> got = Eval(text);
                ASSERT_EQ(got.size(), count) << text;
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(bits(got[i]), bits(want[i])) << text << " bar " << i << ": " << got[i] << " instead of "
                                                           << want[i];
            }
        }
    }
}

// The wide loops of the short HHV and LLV take a block's first windows straight from its bars
// once no window reaches back before bar 0: the same bits as the narrow loops, which take every
// value in first, over a late start, a run without value past a block, series shorter than the
// period or a block, and ties of +0 and -0, for a price read as it is and for a computed line.
TEST_F(ReferenceFunctionsTest, ShortExtremesOfTheWideLoopsAreTheNarrowOnesBitForBit)
{
    std::mt19937 random(20270106);
    std::uniform_int_distribution<int> level(0, 4);
    const Bars shapes[] = {
        {"gaps", 1100, true, 0, 0},       {"late start past a block", 1029, false, 300, 0},
        {"a run", 1031, false, 0, 270},   {"shorter than the period", 5, false, 0, 0},
        {"shorter than a block", 201, true, 3, 0}, {"one block and three bars", 259, false, 0, 0},
    };
    const auto bits = [](const std::vector<double>& values) {
        std::vector<uint64_t> out(values.size());
        std::memcpy(out.data(), values.data(), values.size() * sizeof(double));
        return out;
    };
    for (const Bars& shape : shapes) {
        std::vector<double> closes = ShapedSeries(shape, random, 1)[0], opens(closes.size());
        // Few levels, so windows tie; zeros whose sign the open sets in the computed line.
        for (size_t i = 0; i < closes.size(); ++i) {
            const int l = level(random);
            if (closes[i] != kGap)
                closes[i] = l == 0 ? 0.0 : l == 1 ? -1.0 : l == 2 ? 1.5 : 2.0;
            opens[i] = level(random) % 2 ? 2.0 : 0.0;
        }
        Load(closes, opens);
        for (const char* series : {"C", "C*(O-1)"})
            for (const char* function : {"HHV(", "LLV("})
                for (const int n : {3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 17, 31}) {
                    const std::string text = std::string(function) + series + "," + std::to_string(n) + ")";
                    const std::vector<double> wide = Eval(text);
                    std::vector<double> narrow;
                    {
                        const LanesForTests lanes(false);
                        narrow = Eval(text);
                    }
                    ASSERT_EQ(wide.size(), closes.size()) << shape.what << ": " << text;
                    EXPECT_EQ(bits(wide), bits(narrow)) << shape.what << ": " << text;
                }
    }
}

// The running SUM is the compensated sum of every value so far but 0, bit for bit, over blocks of
// whole numbers (volumes, their negatives, zeros of both signs, and whole numbers too large for
// a block to add exactly) beside blocks of fractions and bars without value, with a late start
// and sums that pass 2^52.
TEST_F(ReferenceFunctionsTest, RunningSumsKeepTheBitsOfTheCompensatedSum)
{
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> volume(0, 3000), cents(-500, 500), pick(0, 30);
    const size_t count = 3700;
    std::vector<double> closes(count), opens(count), volumes(count);
    for (size_t i = 0; i < count; ++i) {
        // The open picks the value: 0 the volume, 1 a price, 2 the volume's negative, 3 a volume
        // beyond 2^40, 4 one that takes the sum past 2^52, 5 -0, 6 a volume times 2^28, which
        // a sum with a fraction cannot take exactly; 7 the volume, an infinity alone among whole
        // numbers in the second formula.
        // Parts of 600 bars, so that each holds whole blocks.
        const size_t part = i / 600;
        const int kind = i == 301 ? 7
                         : part == 1 ? 1
                         : part == 2 ? 6
                         : part == 3 ? 3
                         : part == 5 ? 4
                         : pick(random) == 0 ? 5
                         : pick(random) % 3 == 0 ? 2
                                                 : 0;
        opens[i] = kind;
        closes[i] = i < 10 || pick(random) == 0 ? kGap : cents(random) / 100.0;
        volumes[i] = pick(random) == 1 ? 0 : volume(random);
    }
    Load(closes, opens, volumes);
    const std::string x = "IF(O=1,C,IF(O=2,-V,IF(O=3,V*1099511627776,IF(O=4,V*4503599627370496,IF(O=5,C*0*-1,"
                          "IF(O=6,V*268435456,V))))))";
    for (const std::string& summed : {x, "IF(O=7,EXP(1000)," + x + ")"}) {
        const std::vector<double> values = Eval(summed);
        ASSERT_EQ(values.size(), count);
        size_t first = 0;
        while (first < count && values[first] == NV)
            ++first;
        std::vector<double> want(count, NV);
        CompensatedSum sum;
        for (size_t i = first; i < count; ++i) {
            if (values[i] != NV && values[i] != 0.0)
                sum.Add(values[i]);
            want[i] = sum.Value();
        }
        for (const std::string& text : {"SUM(" + summed + ",0)", "SUM(" + summed + ",-1)*1"}) {
            const std::vector<double> got = Eval(text);
            ASSERT_EQ(got.size(), count) << text;
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof want[i]), 0)
                    << text << " bar " << i << ": " << got[i] << " instead of " << want[i];
        }
    }
}

// Blocks of whole numbers are summed four bars at a time where every addition is exact; what an
// earlier block leaves in the sum's lower part, and whole numbers too large for that, must still
// give the compensated sum's bits.
TEST_F(ReferenceFunctionsTest, RunningSumsOverWholeBlocksKeepTheBitsOfTheCompensatedSum)
{
    // The open picks the value: 1 -V*2^60, 3 V*2^60, 4 V*2^-80, 5 -V, else V.
    const std::string x = "IF(O=1,-V*1099511627776*1048576,IF(O=3,V*1099511627776*1048576,"
                          "IF(O=4,V/1099511627776/1099511627776,IF(O=5,-V,V))))";
    // Two whole blocks and a part of one: a part of whole fours, and one ending in three bars.
    const size_t counts[] = {700, 703};
    const struct {
        const char* what;
        std::function<int(size_t)> kind;
    } cases[] = {
        // A whole number below -2^40 first: its block is not exact, and the sum keeps what
        // the ones after it add until +2^60 takes it back.
        {"-2^60 then ones, +2^60 in the next block",
         [](size_t i) { return i == 0 ? 1 : i == 300 ? 3 : 0; }},
        {"ones then -2^60 in the second block",
         [](size_t i) { return i == 260 ? 1 : i == 520 ? 3 : 0; }},
        // 1 + 2^-80 - 1 leaves 0 with 2^-80 below it; the whole blocks after it return to 0
        // at every other bar, where that lower part is all the sum has.
        {"a lower part left, then whole blocks",
         [](size_t i) { return i == 1 ? 4 : i == 2 || (i > 255 && i % 2) ? 5 : 0; }},
    };
    for (const size_t count : counts)
    for (const auto& k : cases) {
        std::vector<double> closes(count, 1.0), opens(count), volumes(count, 1.0);
        for (size_t i = 0; i < count; ++i)
            opens[i] = k.kind(i);
        Load(closes, opens, volumes);
        const std::vector<double> values = Eval(x);
        ASSERT_EQ(values.size(), count) << k.what;
        std::vector<double> want(count);
        CompensatedSum sum;
        for (size_t i = 0; i < count; ++i) {
            if (values[i] != 0.0)
                sum.Add(values[i]);
            want[i] = sum.Value();
        }
        const std::vector<double> got = Eval("SUM(" + x + ",0)");
        ASSERT_EQ(got.size(), count) << k.what;
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof want[i]), 0)
                << k.what << ", bar " << i << ": " << got[i] << " instead of " << want[i];
    }
}

// The running SUM of a price field reads the field's 8-byte doubles once the source keeps them
// (from its second read after a load), and gives what its first read over the records gave:
// whole volumes (summed a block at a time) and closes with zeros and bars without value.
TEST_F(ReferenceFunctionsTest, RunningSumOfAPriceFieldKeepsItsBitsWhenReadAsDoubles)
{
    const size_t count = 703;
    std::vector<double> closes(count), volumes(count);
    for (size_t i = 0; i < count; ++i) {
        closes[i] = i < 3 || i % 11 == 0 ? kGap : i % 7 == 0 ? 0.0 : double(i % 89) * 0.37;
        volumes[i] = i % 5 == 0 ? 0.0 : double((i * 7919) % 100000);
    }
    for (const char* field : {"V", "C"}) {
        Load(closes, {}, volumes);
        const std::string text = std::string("SUM(") + field + ",0)";
        const std::vector<double> records = Eval(text);
        const std::vector<double> doubles = Eval(text);
        const std::vector<double> values = Eval(field);
        ASSERT_EQ(values.size(), count);
        std::vector<double> want(count, NV);
        CompensatedSum sum;
        size_t first = 0;
        while (first < count && values[first] == NV)
            ++first;
        for (size_t i = first; i < count; ++i) {
            if (values[i] != NV && values[i] != 0.0)
                sum.Add(values[i]);
            want[i] = sum.Value();
        }
        for (const auto& [read, got] : {std::pair{"records", records}, std::pair{"doubles", doubles}}) {
            ASSERT_EQ(got.size(), count) << text << ", " << read;
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof want[i]), 0)
                    << text << " over " << read << ", bar " << i << ": " << got[i] << " instead of " << want[i];
        }
    }
}

TEST_F(ReferenceFunctionsTest, UnusableArgumentsGiveNoValue)
{
    Load({1, 2, 3});
    const char* texts[] = {"EMA(C,0)", "SMA(C,3,-1)", "SMA(C,2,3)", "EMA(5,3)", "MA(1,2)", "BARSLAST(1)"};
    for (const char* text : texts)
        EXPECT_EQ(Single(text), NV) << text;
    // Without argument list the result kind says so.
    CFunExpresion* ma = nullptr;
    CValue* found = nullptr;
    ASSERT_TRUE(functions.Lookup("MA", found));
    ma = static_cast<CFunExpresion*>(found);
    CExpression e;
    ExpCalcContext frame(0u);
    frame.dataSource = &source;
    double out = 0;
    EXPECT_EQ(ma->Call(&e, nullptr, &frame, out), 0);
    EXPECT_EQ(out, NV);
}

TEST_F(ReferenceFunctionsTest, PeriodsLeaveALentSeriesAlone)
{
    Load({10, 12, 14});
    DoubleValue* close = source.GetFieldValues(kFieldClose);
    for (const char* text : {"EMA(C,3)", "SMA(C,3,1)", "EMA(C,C)", "STD(C,2)", "POW(C,2)"}) {
        ExpCalcContext frame(0u);
        frame.LendSeries(close, 3); // the frame holds the source's own array, as after C
        const std::vector<double> got = Eval(text, &frame);
        EXPECT_NE(frame.series, close) << text;
        EXPECT_EQ(double(close[0].value), 10) << text;
        EXPECT_EQ(double(close[2].value), 14) << text;
        EXPECT_EQ(got.size(), 3u) << text;
    }
}

// EMA as the rule writes it: Y from the first valid bar, its result empty there.
std::vector<double> EmaOf(const std::vector<double>& x, int n)
{
    std::vector<double> out(x.size(), NV);
    bool started = false;
    double y = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] == NV)
            continue;
        y = started ? (y * (n - 1) + 2 * x[i]) / (n + 1) : x[i];
        if (started)
            out[i] = y;
        started = true;
    }
    return out;
}

// SMA and DMA as the rules write them, by division at every bar.
std::vector<double> SmaOf(const std::vector<double>& x, int n, int m)
{
    std::vector<double> out(x.size(), NV);
    bool started = false;
    double y = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] == NV)
            continue;
        y = started ? (x[i] * m + y * (n - m)) / n : (x[i] * m + x[i] * (n - m)) / n;
        if (started)
            out[i] = y;
        started = true;
    }
    return out;
}

std::vector<double> DmaOf(const std::vector<double>& x, double a)
{
    std::vector<double> out(x.size(), NV);
    bool started = false;
    double y = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] == NV)
            continue;
        if (!started)
            y = x[i];
        started = true;
        y = x[i] * a + y * (1 - a);
        out[i] = y;
    }
    return out;
}

// The recursive averages step by factors taken once; every result stays within 1e-12 relative
// of the rule's division at each bar, over ten thousand random bars with gaps (runs of them too).
TEST_F(ReferenceFunctionsTest, RecursiveAveragesAgreeWithTheRulesForm)
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> cents(100, 500000);
    std::uniform_int_distribution<int> gapEvery(0, 30);
    std::vector<double> closes(10000);
    for (double& c : closes)
        c = gapEvery(random) == 0 ? kGap : cents(random) / 100.0;
    closes[0] = closes[1] = kGap;
    for (size_t i = 500; i < 510; ++i)
        closes[i] = kGap;
    Load(closes);
    std::vector<double> x;
    for (double c : closes)
        x.push_back(std::isnan(c) ? NV : std::llround(c * 100) / 100.0);
    struct Case {
        std::string text;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"EMA(C,1)", EmaOf(x, 1)},        {"EMA(C,2)", EmaOf(x, 2)},         {"EMA(C,3)", EmaOf(x, 3)},
        {"EMA(C,12)", EmaOf(x, 12)},      {"EMA(C,26)", EmaOf(x, 26)},       {"EMA(C,250)", EmaOf(x, 250)},
        {"SMA(C,3,1)", SmaOf(x, 3, 1)},   {"SMA(C,12,2)", SmaOf(x, 12, 2)},  {"SMA(C,5,5)", SmaOf(x, 5, 5)},
        {"SMA(C,100,7)", SmaOf(x, 100, 7)}, {"DMA(C,0.3)", DmaOf(x, 0.3)}, {"DMA(C,1)", DmaOf(x, 1)},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = Eval(c.text);
        ASSERT_EQ(got.size(), c.want.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i] == NV, c.want[i] == NV) << c.text << " bar " << i;
            if (c.want[i] != NV) {
                ASSERT_LE(std::fabs(got[i] - c.want[i]), 1e-12 * std::fabs(c.want[i])) << c.text << " bar " << i;
            }
        }
    }
}

// A flat price (a suspended share) keeps its averages flat: the grouped steps give what the
// one-bar recurrence gives, so MACD's lines never cross on it. Lengths that leave the groups a
// remainder of each size, and flat runs between gaps.
TEST_F(ReferenceFunctionsTest, AFlatPriceKeepsItsAveragesFlatAndMacdUncrossed)
{
    // Each bar one step of the recurrence as the steps write it, Y·a + X·b, from the bar before
    // with a value (the first value is the average's own start).
    auto oneBarSteps = [](const std::vector<double>& x, const std::vector<double>& e, int n) {
        const double a = (n - 1.0) / (n + 1.0), b = 2.0 / (n + 1.0);
        double y = NV;
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i] == NV || e[i] == NV)
                continue;
            if (y != NV && e[i] != y * a + x[i] * b)
                return ::testing::AssertionFailure() << "bar " << i;
            y = e[i];
        }
        return ::testing::AssertionSuccess();
    };
    std::vector<double> gapThenFlat(41, 23.47);
    gapThenFlat[0] = gapThenFlat[17] = kGap;
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"40 bars of 10.61", std::vector<double>(40, 10.61)},
        {"41 bars of 3.33", std::vector<double>(41, 3.33)},
        {"42 bars of 123.45", std::vector<double>(42, 123.45)},
        {"43 bars of 0.07", std::vector<double>(43, 0.07)},
        {"flat with gaps", gapThenFlat},
    };
    const std::string dif = "(EMA(C,12)-EMA(C,26))";
    for (const auto& [what, closes] : cases) {
        Load(closes);
        const std::vector<double> x = Eval("C");
        for (int n : {3, 9, 12, 26})
            EXPECT_TRUE(oneBarSteps(x, Eval("EMA(C," + std::to_string(n) + ")"), n)) << what << " EMA " << n;
        const std::vector<double> golden = Eval("CROSS(" + dif + ",EMA(" + dif + ",9))");
        const std::vector<double> dead = Eval("CROSS(EMA(" + dif + ",9)," + dif + ")");
        for (size_t i = 0; i < golden.size(); ++i) {
            EXPECT_NE(golden[i], 1.0) << what << " golden cross at bar " << i;
            EXPECT_NE(dead[i], 1.0) << what << " dead cross at bar " << i;
        }
    }
}

// SAR against Wilder's recurrence: the stop moves by the factor toward the trend's extreme, never
// into the last two priced bars' range; a bar that reaches it (touching is enough) reverses the
// trend, and the new stop is the old trend's extreme or the bar's own far end, whichever lies
// outside the bar; a bar without prices is left empty and the stop goes on past it.
std::vector<double> WilderSar(const std::vector<double>& h, const std::vector<double>& l, int n, double step,
                              double most)
{
    std::vector<double> out(h.size(), NV);
    const int f = n - 1;
    bool rising = h[f] >= h[f - 1];
    double lowest = l[0], highest = h[0];
    for (int i = 1; i <= f; ++i) {
        lowest = std::min(lowest, l[i]);
        highest = std::max(highest, h[i]);
    }
    double stop = rising ? lowest : highest, point = rising ? highest : lowest, af = step;
    out[f] = stop;
    std::vector<int> priced = {f - 1, f};
    for (size_t i = f + 1; i < h.size(); ++i) {
        if (std::isnan(h[i]))
            continue;
        const int p1 = priced[priced.size() - 1], p2 = priced[priced.size() - 2];
        double s = stop + af * (point - stop);
        if (rising) {
            s = std::min({s, l[p1], l[p2]});
            if (l[i] <= s) {
                rising = false;
                s = std::max(point, h[i]);
                point = l[i];
                af = step;
            } else if (h[i] > point) {
                point = h[i];
                af = std::min(af + step, most);
            }
        } else {
            s = std::max({s, h[p1], h[p2]});
            if (h[i] >= s) {
                rising = true;
                s = std::min(point, l[i]);
                point = h[i];
                af = step;
            } else if (l[i] < point) {
                point = l[i];
                af = std::min(af + step, most);
            }
        }
        out[i] = stop = s;
        priced.push_back(int(i));
    }
    return out;
}

TEST_F(ReferenceFunctionsTest, SarFollowsWildersRecurrence)
{
    auto load = [&](const std::vector<double>& h, const std::vector<double>& l) {
        std::vector<Bar> bars(h.size());
        auto stored = [](double v) { return std::isnan(v) ? kStoredNone : int32_t(std::llround(v * 100)); };
        for (size_t i = 0; i < h.size(); ++i) {
            bars[i].date = uint32_t(plat::addDays(20100101, int(i)));
            bars[i].high = stored(h[i]);
            bars[i].low = stored(l[i]);
            bars[i].open = bars[i].close = std::isnan(h[i]) ? kStoredNone : stored((h[i] + l[i]) / 2);
        }
        images = BarImages(bars);
        source.LoadBars(images.data(), int(bars.size()), 1, 1, 0, 100, 2, kFieldAll, 0);
    };
    // Small bars worked by hand with a factor of a half (SAR(3,50,50)): from bar 2 rising with the
    // stop at 9; at bar 3 the stop would move to 10.5, the lows of bars 1 and 2 hold it at 10.
    struct Hand {
        const char* what;
        std::vector<double> h, l, want;
    };
    const Hand hands[] = {
        // Bar 3's low touches 10: reversed, and the new stop is bar 3's own high, above the old
        // extreme 12 (which lies inside the bar).
        {"a touch reverses", {10, 11, 12, 12.5}, {9, 10, 11, 10}, {NV, NV, 9, 12.5}},
        {"a cross reverses above the bar", {10, 11, 12, 12.5}, {9, 10, 11, 9.5}, {NV, NV, 9, 12.5}},
        {"a cross inside the old extreme", {10, 11, 12, 11.5}, {9, 10, 11, 9.5}, {NV, NV, 9, 12}},
        {"no touch keeps the trend", {10, 11, 12, 12.5}, {9, 10, 11, 10.01}, {NV, NV, 9, 10}},
        // Bar 3 has no prices: bar 4 steps from the stop at 9 as bar 3 would have, held by the
        // lows of bars 1 and 2, the last two with prices.
        {"a bar without prices", {10, 11, 12, kGap, 13}, {9, 10, 11, kGap, 12}, {NV, NV, 9, NV, 10}},
    };
    for (const Hand& c : hands) {
        load(c.h, c.l);
        EXPECT_TRUE(SameSeries(Eval("SAR(3,50,50)"), c.want)) << c.what;
        EXPECT_TRUE(SameSeries(c.want, WilderSar(c.h, c.l, 3, 0.5, 0.5))) << c.what << " (the recurrence)";
    }

    // A flat price: every bar touches the stop, which stays the price.
    const std::vector<double> flat(30, 10.61);
    load(flat, flat);
    std::vector<double> flatWant(30, 10.61);
    for (int i = 0; i < 3; ++i)
        flatWant[i] = NV;
    EXPECT_TRUE(SameSeries(Eval("SAR(4,2,20)"), flatWant));

    // A random walk in whole cents with touches (ranges on a coarse grid) and bars without prices.
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> move(-3, 3), span(0, 4), gap(0, 40);
    std::vector<double> h, l;
    int mid = 2000;
    for (int i = 0; i < 2500; ++i) {
        mid = std::max(200, mid + move(random) * 10);
        const int half = span(random) * 10;
        if (i > 10 && i < 2499 && gap(random) == 0) {
            h.push_back(kGap);
            l.push_back(kGap);
            continue;
        }
        h.push_back((mid + half) / 100.0);
        l.push_back((mid - half) / 100.0);
    }
    load(h, l);
    for (const auto& [text, n, step, most] :
         {std::tuple{"SAR(4,2,20)", 4, 0.02, 0.2}, std::tuple{"SAR(10,2,20)", 10, 0.02, 0.2},
          std::tuple{"SAR(4,10,50)", 4, 0.1, 0.5}}) {
        const std::vector<double> got = Eval(text), want = WilderSar(h, l, n, step, most);
        EXPECT_TRUE(SameSeries(got, want)) << text;
        EXPECT_NE(got.back(), NV) << text;
        // Each stop lies outside its own bar's range.
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] != NV) {
                EXPECT_TRUE(got[i] <= l[i] + 1e-9 || got[i] >= h[i] - 1e-9) << text << " bar " << i;
            }
        }
    }
}

// An operator chain reads EMA and SMA a block at a time; the values are the whole series' own,
// bit for bit, over ten thousand random bars with gaps, the series' edges and a short series,
// and over a series longer than the caches.
TEST_F(ReferenceFunctionsTest, AveragesReadByOperatorChainsEqualWholeSeries)
{
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> cents(100, 500000);
    std::uniform_int_distribution<int> gapEvery(0, 30);
    for (const size_t bars : {size_t(10000), size_t(300), size_t(7), size_t(134405)}) {
        std::vector<double> closes(bars);
        for (double& c : closes)
            c = gapEvery(random) == 0 ? kGap : cents(random) / 100.0;
        closes[0] = kGap;
        Load(closes);
        const std::vector<double> e12 = Eval("EMA(C,12)"), e26 = Eval("EMA(C,26)"), s5 = Eval("SMA(C,5,2)");
        const std::vector<double> e3 = Eval("EMA(C*2,3)");
        std::vector<double> dif(bars, NV), sum(bars, NV), half(bars, NV);
        for (size_t i = 0; i < bars; ++i) {
            if (e12[i] != NV && e26[i] != NV)
                dif[i] = e12[i] - e26[i];
            if (e12[i] != NV && s5[i] != NV)
                sum[i] = e12[i] + s5[i];
            if (e3[i] != NV)
                half[i] = e3[i] / 2;
        }
        EXPECT_TRUE(Eval("EMA(C,12)-EMA(C,26)") == dif) << bars;
        EXPECT_TRUE(Eval("EMA(C,12)+SMA(C,5,2)") == sum) << bars;
        EXPECT_TRUE(Eval("EMA(C*2,3)/2") == half) << bars;
        EXPECT_TRUE(Eval("EMA(C,12)*1") == e12) << bars;
        EXPECT_TRUE(Eval("EMA(C,0)+1") == Eval("EMA(C,0)")) << bars; // no value either way
    }
}

// Two averages of one series in a chain run side by side in one loop; C+0 gives the second its
// own series, so it runs alone. Both ways give the same bits, over series without gaps, with
// scattered gaps, with runs of them, starting late, and shorter than a step or a block.
TEST_F(ReferenceFunctionsTest, AveragesRunSideBySideEqualThemRunAlone)
{
    std::mt19937 random(20261220);
    const Bars shapes[] = {
        {"no gaps", 5000, false, 0, 0},     {"scattered gaps", 5000, true, 0, 0}, {"a run of gaps", 2000, false, 0, 37},
        {"late start", 1000, false, 259, 0}, {"three bars", 3, false, 0, 0},      {"short, gaps", 250, true, 1, 0},
        {"all gaps", 600, false, 600, 0},
    };
    struct Pair {
        const char* together;
        const char* alone;
    };
    const Pair pairs[] = {
        {"EMA(C,12)-EMA(C,26)", "EMA(C,12)-EMA(C+0,26)"},
        {"(EMA(C,12)-EMA(C,26))*2", "(EMA(C,12)-EMA(C+0,26))*2"},
        {"EMA(C,26)-EMA(C,26)", "EMA(C,26)-EMA(C+0,26)"},
        {"EMA(C,12)+SMA(C,5,2)", "EMA(C,12)+SMA(C+0,5,2)"},
        {"SMA(C,9,1)/SMA(C,3,2)", "SMA(C,9,1)/SMA(C+0,3,2)"},
        {"EMA(C,3)-EMA(C,5)+EMA(C,7)", "EMA(C,3)-EMA(C+0,5)+EMA(C*1,7)"},
        {"EMA(O,12)-EMA(O,26)+C", "EMA(O,12)-EMA(O+0,26)+C"},
    };
    for (const Bars& shape : shapes) {
        const std::vector<std::vector<double>> lines = ShapedSeries(shape, random, 2);
        Load(lines[0], lines[1]);
        for (const Pair& p : pairs) {
            const std::vector<double> together = Eval(p.together), alone = Eval(p.alone);
            ASSERT_EQ(together.size(), shape.count) << p.together << ", " << shape.what;
            EXPECT_TRUE(std::memcmp(together.data(), alone.data(), together.size() * sizeof(double)) == 0)
                << p.together << ", " << shape.what << ": " << SameSeries(together, alone).message();
        }
    }
}

// The sum or difference of two averages run side by side is combined in their loop, straight
// into the result's records; times one (exact) makes it a chain of two nodes, which combines the
// same two averages' buffers as an operator node does. Both give the same bits, over series
// without gaps, with gaps, starting late, shorter than a step, a block and a bit more, and long.
TEST_F(ReferenceFunctionsTest, AveragesCombinedInTheirLoopEqualTheNodeOverThem)
{
    std::mt19937 random(20261223);
    const Bars shapes[] = {
        {"no gaps", 5000, false, 0, 0},       {"scattered gaps", 5000, true, 0, 0}, {"a run of gaps", 2000, false, 0, 37},
        {"late start", 1000, false, 259, 0},  {"one bar", 1, false, 0, 0},          {"three bars", 3, false, 0, 0},
        {"a block and one", 257, true, 2, 0}, {"all gaps", 600, false, 600, 0},     {"long, gaps", 1000003, true, 5, 0},
    };
    const char* const formulas[] = {"EMA(C,12)-EMA(C,26)", "EMA(C,26)+EMA(C,12)",   "EMA(C,26)-EMA(C,26)",
                                    "SMA(C,9,1)-EMA(C,3)", "SMA(C,5,2)+SMA(C,7,3)", "EMA(O,5)-EMA(O,2)"};
    for (const Bars& shape : shapes) {
        const std::vector<std::vector<double>> lines = ShapedSeries(shape, random, 2);
        Load(lines[0], lines[1]);
        for (const char* text : formulas) {
            const std::vector<double> combined = Eval(text), node = Eval(std::string("(") + text + ")*1");
            ASSERT_EQ(combined.size(), shape.count) << text << ", " << shape.what;
            EXPECT_TRUE(node.size() == combined.size() &&
                        std::memcmp(combined.data(), node.data(), combined.size() * sizeof(double)) == 0)
                << text << ", " << shape.what << ": " << SameSeries(combined, node).message();
        }
    }
}

// A recursive average called alone writes its result's records straight from its steps; read by
// a chain (times 1, exact) it hands the same steps out a block at a time as numbers. Both give
// the same bits over the shapes above and a series of many blocks with gaps.
TEST_F(ReferenceFunctionsTest, AveragesWrittenAsRecordsEqualThemReadByAChain)
{
    std::mt19937 random(20261222);
    const Bars shapes[] = {
        {"no gaps", 5000, false, 0, 0},      {"scattered gaps", 5000, true, 0, 0}, {"a run of gaps", 2000, false, 0, 37},
        {"late start", 1000, false, 259, 0}, {"three bars", 3, false, 0, 0},      {"short, gaps", 250, true, 1, 0},
        {"all gaps", 600, false, 600, 0},    {"long, gaps", 300007, true, 5, 0},
    };
    for (const Bars& shape : shapes) {
        Load(ShapedSeries(shape, random, 1)[0]);
        for (const char* average : {"EMA(C,12)", "EMA(C,3)", "SMA(C,5,2)", "SMA(C,9,1)"}) {
            const std::vector<double> alone = Eval(average), read = Eval(std::string(average) + "*1");
            ASSERT_EQ(alone.size(), shape.count) << average << ", " << shape.what;
            EXPECT_TRUE(read.size() == alone.size() &&
                        std::memcmp(alone.data(), read.data(), alone.size() * sizeof(double)) == 0)
                << average << ", " << shape.what << ": " << SameSeries(alone, read).message();
        }
    }
}

// The output lines of a formula computed one after another, as the host asks for them.
class FormulaLines {
public:
    // Parameters go in as name=value pairs before the text is compiled.
    explicit FormulaLines(const std::string& text, const std::vector<std::pair<const char*, double>>& params = {})
    {
        for (const auto& [name, value] : params)
            e.AddParam(name, new CNumericValue(value));
        EXPECT_EQ(e.Compile(text), 0) << text;
    }

    int Count() const { return int(outputs().size()); }
    CExpValue* Line(int k) const { return outputs()[size_t(k)]; }
    // Computes line k whole into a fresh record; its values (empty without a series). Whether
    // the series computed ahead for it became its own goes to *tookAhead.
    std::vector<double> Whole(int k, CKtDataSource* source, bool* tookAhead = nullptr)
    {
        auto& line = lines.emplace_back(std::make_unique<CLineProperty>());
        line->dataSource = source;
        last[k] = line.get();
        return Calc(k, *line, 0, tookAhead);
    }
    // Computes line k again into the record it was last computed into, over all its bars.
    std::vector<double> Again(int k, bool* tookAhead = nullptr)
    {
        CLineProperty* line = last.at(k);
        return Calc(k, *line, line->count, tookAhead);
    }
    // Computes line k over the first bars into a record the caller sized, as a chart's line is.
    std::vector<double> Ranged(int k, CKtDataSource* source, int bars, bool* tookAhead = nullptr)
    {
        auto& line = lines.emplace_back(std::make_unique<CLineProperty>());
        line->dataSource = source;
        line->AllocSeries(bars);
        last[k] = line.get();
        return Calc(k, *line, bars, tookAhead);
    }

private:
    // The calculation of line k into the record; whether it took the series computed ahead for it
    // (its values then carry that series' name) goes to *tookAhead.
    std::vector<double> Calc(int k, CLineProperty& line, int bars, bool* tookAhead)
    {
        const SeriesAhead* ahead = Line(k)->GetSeriesCache().ahead.get();
        const uint64_t computed = ahead ? ahead->content : 0;
        EXPECT_EQ(Line(k)->CalcSeries(&line, 0, bars, nullptr, nullptr), 1) << k;
        if (tookAhead)
            *tookAhead = computed && Line(k)->GetSeriesCache().content == computed;
        return Values(line);
    }
    std::vector<CExpValue*> outputs() const
    {
        std::vector<CExpValue*> found;
        CMapVariabile* variables = e.GetVariables();
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i)
            if (CValue* v = variables->GetAt(i); v && v->HasFlags(kValueOutputLine))
                found.push_back(static_cast<CExpValue*>(v));
        return found;
    }
    static std::vector<double> Values(const CLineProperty& line)
    {
        std::vector<double> v;
        for (int i = 0; line.series && i < line.count; ++i)
            v.push_back(double(line.series[i].value));
        return v;
    }

    CExpression e;
    std::vector<std::unique_ptr<CLineProperty>> lines; // later lines read the series of earlier ones
    std::map<int, CLineProperty*> last;                 // each line's record of its last whole call
};

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The same lines, each computed on its own: a definition between two lines keeps the later one
// from being computed beside the earlier.
std::string EachLineAlone(const std::string& text)
{
    std::string out;
    int n = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find(';', at);
        out += text.substr(at, end - at + 1);
        at = end + 1;
        if (at < text.size())
            out += "T" + std::to_string(++n) + ":=0;";
    }
    return out;
}

// The lines after a chain that read only earlier lines are computed beside it, block by block;
// MACD's three lines in one loop. Each line gives the same bits as computed on its own, over
// series without gaps, with gaps, starting late, shorter than a step or a block, longer than
// the caches, and with volumes beyond the range the one loop takes (which goes on alone there).
TEST_F(ReferenceFunctionsTest, LinesComputedBesideTheFirstEqualThemComputedAlone)
{
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> cents(100, 500000);
    std::uniform_int_distribution<int> gapEvery(0, 20);
    std::uniform_int_distribution<int> volume(1000, 10000000);
    std::uniform_int_distribution<int> huge(150000000, 2100000000);
    struct Shape {
        const char* what;
        size_t count;
        bool gaps;
        size_t late, run;
        size_t hugeFrom, hugeTo; // volumes beyond the one loop's range
    };
    const Shape shapes[] = {
        {"no gaps", 5000, false, 0, 0, 0, 0},
        {"scattered gaps", 5000, true, 0, 0, 0, 0},
        {"a run of gaps", 2000, false, 0, 37, 0, 0},
        {"late start", 1000, false, 259, 0, 0, 0},
        {"three bars", 3, false, 0, 0, 0, 0},
        {"a block and a few", 262, false, 0, 0, 0, 0},
        {"short, gaps", 250, true, 1, 0, 0, 0},
        {"all gaps", 600, false, 600, 0, 0, 0},
        {"huge volumes within blocks", 3000, false, 0, 0, 901, 1402},
        {"huge volumes from the start", 1000, false, 0, 0, 0, 5},
        {"long, gaps", 1000003, true, 3, 0, 0, 0},
    };
    struct Lines {
        const char* text;
        int head, ahead; // the chain the lines after it are computed beside, and how many are
        std::vector<std::pair<const char*, double>> params{};
    };
    const Lines formulas[] = {
        {"DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", 0, 2},
        // The system's MACD: periods as parameters, a drawing style after the last line.
        {"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
         0,
         2,
         {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}}},
        {"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*K;",
         0,
         2,
         {{"SHORT", 5}, {"LONG", 8}, {"MID", 3}, {"K", 1.5}}},
        {"DIF:EMA(V,12)-EMA(V,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", 0, 2},
        {"DIF:EMA(C,12)+EMA(C,26);DEA:SMA(DIF,9,2);MACD:2*(DEA-DIF);", 0, 2},
        {"DIF:EMA(V,5)-SMA(V,7,3);DEA:EMA(DIF,4);MACD:(DIF+DEA)*0.5;PROD:DIF*DEA;", 0, 3},
        // A factor the one loop leaves to the chain, and a division.
        {"DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*3;", 0, 2},
        {"DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)/2;", 0, 2},
        {"P:C-O;Q:SMA(P,5,2);R:!(P>Q)+P*0.5;", 0, 2},
        // A line before the first chain is read as it stands; a line that is no chain of earlier
        // lines (MA) ends the lines computed beside it, and the ones after it too.
        {"M:MA(C,5);P:C-M;Q:EMA(P,3);R:MA(Q,3);S:Q-R;", 1, 1},
        // A function that has no block form ends them too; ABS is a node of the chain.
        {"P:EMA(C,3)-EMA(C,5);Q:P*P-P;R:MOD(Q,3)/2;", 0, 1},
        {"P:EMA(C,3)-EMA(C,5);Q:P*P-P;R:ABS(Q)/2;", 0, 2},
        // A step a line computes as an earlier one does is read from it (BOLL's 2*STD); one that
        // differs by a number, or that the earlier line computes only inside IF, is its own.
        {"MID:MA(C,20);UPR:MID+2*STD(C,20);LWR:MID-2*STD(C,20);", 1, 1},
        {"UPR:C+2*STD(C,20);LWR:C-3*STD(C,20);MID:C-2*STD(C,21);", 0, 1},
        {"UPR:C+K*STD(C,N);LWR:C-K*STD(C,N);HALF:C-K*STD(C,N)*0.5;", 0, 2, {{"K", 2}, {"N", 20}}},
        {"P:(C-O)*(H-L);Q:P+(C-O)*2;R:(H-L)*2-(C-O)*2;S:(H-L)*(C-O);", 0, 3},
        {"P:(C-O)*2+H;Q:(C-O)*2;R:(O-C)*2-Q;", 0, 2},
        {"P:IF(C>O,(C-O)*2,0)+(H-L)-C+O;Q:(C-O)*2-P;R:(H-L)/(C-O);", 0, 2},
    };
    for (const Shape& shape : shapes) {
        std::vector<double> closes(shape.count), opens(shape.count), volumes(shape.count);
        for (size_t i = 0; i < shape.count; ++i) {
            const bool gap =
                i < shape.late || (i >= 300 && i < 300 + shape.run) || (shape.gaps && gapEvery(random) == 0);
            closes[i] = gap ? kGap : cents(random) / 100.0;
            opens[i] = gap ? kGap : cents(random) / 100.0;
            volumes[i] = gap ? kGap : i >= shape.hugeFrom && i < shape.hugeTo ? huge(random) : volume(random);
        }
        Load(closes, opens, volumes);
        // Whole calls; calls into records sized for the bars, as a chart's and a screening's are;
        // and those records computed again in place.
        enum Calls { kWhole, kRecords, kAgain };
        for (const Lines& f : formulas) {
            FormulaLines together(f.text, f.params), alone(EachLineAlone(f.text), f.params);
            ASSERT_EQ(together.Count(), alone.Count()) << f.text;
            for (Calls calls : {kWhole, kRecords, kAgain}) {
                const int bars = int(shape.count);
                auto calc = [&](FormulaLines& lines, int k, bool* took) {
                    return calls == kWhole     ? lines.Whole(k, &source, took)
                           : calls == kRecords ? lines.Ranged(k, &source, bars, took)
                                               : lines.Again(k, took);
                };
                // Each formula's lines one after another, as a computed line serves only the next call.
                std::vector<std::vector<double>> a, b;
                for (int k = 0; k < together.Count(); ++k) {
                    bool took = false;
                    a.push_back(calc(together, k, &took));
                    EXPECT_EQ(took, k > f.head && k <= f.head + f.ahead && shape.count > 0)
                        << f.text << " line " << k << ", " << shape.what << ", calls " << calls;
                    if (k == f.head) {
                        for (int j = k + 1; j < together.Count(); ++j)
                            EXPECT_EQ(together.Line(j)->GetSeriesCache().ahead != nullptr, j <= f.head + f.ahead)
                                << f.text << " line " << j << ", " << shape.what << ", calls " << calls;
                    }
                }
                for (int k = 0; k < alone.Count(); ++k) {
                    b.push_back(calc(alone, k, nullptr));
                    for (int j = k + 1; j < alone.Count(); ++j)
                        EXPECT_EQ(alone.Line(j)->GetSeriesCache().ahead, nullptr) << f.text << " line " << j;
                }
                for (int k = 0; k < together.Count(); ++k) {
                    ASSERT_EQ(a[size_t(k)].size(), shape.count) << f.text << " line " << k << ", " << shape.what;
                    EXPECT_TRUE(SameBits(a[size_t(k)], b[size_t(k)]))
                        << f.text << " line " << k << ", " << shape.what << ", calls " << calls << ": "
                        << SameSeries(a[size_t(k)], b[size_t(k)]).message();
                }
            }
        }
    }
}

// A line computed ahead stands only for the line's calculation that comes right after the one
// before it, and only while what it was computed from stands: the lines it reads hold the same
// series, the call comes with the same data source and that source has bars. Each sequence of
// calls gives what the same calls give to lines that are each computed on their own.
TEST_F(ReferenceFunctionsTest, LinesComputedAheadServeOnlyWhileWhatTheyReadStands)
{
    auto bars = [](int seed) {
        std::vector<double> closes;
        for (int i = 0; i < 700; ++i)
            closes.push_back(10 + ((i * 37 + seed) % 11) * 0.5 + (i % 7 == seed % 7 ? kGap : 0));
        return closes;
    };
    enum How { kWhole, kRanged, kPart, kAgain, kNoBars, kOtherBars, kOtherFormula };
    struct Call {
        How how;
        int line; // DIF 0, DEA 1, MACD 2
    };
    struct Sequence {
        const char* what;
        std::vector<Call> calls;
        std::vector<bool> took; // whether each whole call took what was computed ahead
    };
    const Sequence sequences[] = {
        {"in order", {{kWhole, 0}, {kWhole, 1}, {kWhole, 2}}, {false, true, true}},
        {"a line left out", {{kWhole, 0}, {kWhole, 2}, {kWhole, 1}}, {false, false, false}},
        {"the first line again, ranged over other bars",
         {{kWhole, 0}, {kOtherBars, 0}, {kRanged, 0}, {kWhole, 1}, {kWhole, 2}},
         {false, true, true}},
        {"the first line again in its record over other bars",
         {{kWhole, 0}, {kOtherBars, 0}, {kAgain, 0}, {kWhole, 1}, {kWhole, 2}},
         {false, false, false}},
        {"other bars, the first line not again",
         {{kWhole, 0}, {kOtherBars, 0}, {kWhole, 1}, {kWhole, 2}},
         {false, true, true}},
        {"a source without bars", {{kWhole, 0}, {kNoBars, 1}, {kWhole, 2}}, {false, false, false}},
        {"a line ranged, then whole", {{kWhole, 0}, {kRanged, 1}, {kWhole, 1}, {kWhole, 2}}, {false, false, false}},
        {"the first line twice", {{kWhole, 0}, {kWhole, 0}, {kWhole, 1}, {kWhole, 2}}, {false, false, true, true}},
        {"another formula in between",
         {{kWhole, 0}, {kOtherFormula, 0}, {kWhole, 1}, {kWhole, 2}},
         {false, false, false}},
        {"the first line ranged", {{kRanged, 0}, {kWhole, 1}, {kWhole, 2}}, {true, true}},
        {"the first line over part of the bars", {{kPart, 0}, {kWhole, 1}, {kWhole, 2}}, {false, false}},
    };
    CKtDataSource empty;
    const std::string macd = "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;";
    // The calls of a sequence on one formula: each call's values, and whether it took a series
    // computed ahead.
    auto run = [&](const Sequence& sequence, const std::string& text, std::vector<bool>* took) {
        Load(bars(0));
        FormulaLines lines(text), other("OTHER:EMA(C,3)-EMA(C,5);");
        std::vector<std::vector<double>> values;
        for (const Call& call : sequence.calls) {
            bool taken = false;
            switch (call.how) {
            case kWhole: values.push_back(lines.Whole(call.line, &source, &taken)); break;
            case kRanged: values.push_back(lines.Ranged(call.line, &source, 700)); break;
            case kPart: values.push_back(lines.Ranged(call.line, &source, 600)); break;
            case kAgain: values.push_back(lines.Again(call.line)); break;
            case kNoBars: values.push_back(lines.Whole(call.line, &empty, &taken)); break;
            case kOtherBars: Load(bars(3)); break;
            case kOtherFormula: other.Whole(0, &source); break;
            }
            if (took && (call.how == kWhole || call.how == kNoBars))
                took->push_back(taken);
        }
        return values;
    };
    for (const Sequence& sequence : sequences) {
        std::vector<bool> took;
        const std::vector<std::vector<double>> a = run(sequence, macd, &took),
                                               b = run(sequence, EachLineAlone(macd), nullptr);
        ASSERT_EQ(a.size(), b.size()) << sequence.what;
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(SameBits(a[k], b[k]))
                << sequence.what << ", call " << k << ": " << SameSeries(a[k], b[k]).message();
        EXPECT_EQ(took, sequence.took) << sequence.what;
    }
}

// A reference to a line of another formula computes that formula's lines up to it, one after
// another, so the lines after the first are computed beside it: the reference gives the bits
// the same lines give computed on their own, and leaves nothing computed ahead behind.
TEST_F(ReferenceFunctionsTest, AReferenceToAMacdLineEqualsItsLinesComputedAlone)
{
    std::mt19937 random(20261224);
    const Bars shape{"scattered gaps", 3000, true, 0, 0};
    Load(ShapedSeries(shape, random, 1)[0]);
    const std::string text = "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;";
    CExpression* together = AddFormula("MACDX", kKindTech, text);
    AddFormula("MACDY", kKindTech, EachLineAlone(text));
    for (const char* line : {"DIF", "DEA", "MACD"}) {
        const std::vector<double> a = Eval(std::string("\"MACDX.") + line + "\""),
                                  b = Eval(std::string("\"MACDY.") + line + "\"");
        ASSERT_EQ(a.size(), shape.count) << line;
        EXPECT_TRUE(SameBits(a, b)) << line << ": " << SameSeries(a, b).message();
        CMapVariabile* lines = together->GetVariables();
        for (int i = 0; lines && i < lines->GetOrderCount(); ++i)
            if (CValue* v = lines->GetAt(i); v && v->HasFlags(kValueFormula)) {
                EXPECT_EQ(static_cast<CExpValue*>(v)->GetSeriesCache().ahead, nullptr) << line << ", line " << i;
            }
    }
}

TEST_F(ReferenceFunctionsTest, MacdLinesReadTheLinesBeforeThem)
{
    std::vector<double> closes;
    for (int i = 0; i < 60; ++i)
        closes.push_back(10 + (i * 37 % 11) * 0.5);
    Load(closes);
    SetDefaultDataSource(&source, 0);
    CExpression e;
    ASSERT_EQ(e.Compile("DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;"), 0);
    std::vector<std::unique_ptr<CLineProperty>> lines;
    for (int i = 0; i < e.GetVariables()->GetOrderCount(); ++i) {
        CValue* v = e.GetVariables()->GetAt(i);
        lines.push_back(std::make_unique<CLineProperty>());
        lines.back()->dataSource = &source;
        ASSERT_EQ(v->CalcSeries(lines.back().get(), 0, 0, nullptr, nullptr), 1) << i;
    }
    SetDefaultDataSource(nullptr, 0);
    const std::vector<double> e12 = EmaOf(closes, 12), e26 = EmaOf(closes, 26);
    std::vector<double> dif(closes.size(), NV), macd(closes.size(), NV);
    for (size_t i = 0; i < closes.size(); ++i)
        if (e12[i] != NV && e26[i] != NV)
            dif[i] = e12[i] - e26[i];
    const std::vector<double> dea = EmaOf(dif, 9);
    for (size_t i = 0; i < closes.size(); ++i)
        if (dif[i] != NV && dea[i] != NV)
            macd[i] = (dif[i] - dea[i]) * 2;
    auto values = [](const CLineProperty& line) {
        std::vector<double> v;
        for (int i = 0; i < line.count; ++i)
            v.push_back(double(line.series[i].value));
        return v;
    };
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(SameSeries(values(*lines[0]), dif));
    EXPECT_TRUE(SameSeries(values(*lines[1]), dea));
    EXPECT_TRUE(SameSeries(values(*lines[2]), macd));
}

} // namespace
} // namespace formula::test
