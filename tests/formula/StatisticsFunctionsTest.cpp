// The window statistics on small series, and every one-pass window function against windows
// summed anew over ten thousand random bars with gaps.
#include "SeriesFixture.h"

#include <algorithm>
#include <random>

namespace formula::test {
namespace {

using StatisticsFunctionsTest = SeriesTest;

TEST_F(StatisticsFunctionsTest, EdgeCasesOfEachFunction)
{
    struct Case {
        const char* text;
        std::vector<double> closes;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"VAR(C,2)", {10, 12}, {NV, 2}},
        {"VARP(C,2)", {10, 12}, {NV, 1}},
        {"STD(C,2)", {10, 12}, {NV, std::sqrt(2.0)}},
        {"STDP(C,2)", {10, 12}, {NV, 1}},
        {"STD(C,2)", {kGap, 10, 12}, {NV, NV, std::sqrt(2.0)}}, // from the first valid bar on
        {"VAR(C,2)", {kGap, 10, 12}, {NV, NV, 2}},              // from the first valid bar on too
        {"VARP(C,2)", {kGap, 10, 12}, {NV, NV, 1}},
        {"STDP(C,2)", {kGap, 10, 12}, {NV, NV, 1}},
        {"AVEDEV(C,2)", {kGap, 10, 12}, {NV, NV, 1}},
        {"STD(C,3)", {-1, 0, 1}, {NV, NV, 1}},                  // a sum of 0 is a sum like another
        {"STD(C,3)", {0.1, 0.2, -1, 0, 1}, {NV, NV, std::sqrt((3 * 1.05 - 0.49) / 6), std::sqrt((3 * 1.04 - 0.64) / 6), 1}},
        {"VAR(C,2)", {0, 0}, {NV, 0}},
        {"VARP(C,3)", {5, 5, 5}, {NV, NV, 0}},
        {"STD(C,1)", {3, 4}, {NV, NV}}, // a sample of one has no spread
        {"AVEDEV(C,2)", {10, 12}, {NV, 1}},
        {"AVEDEV(C,2)", {10, 10}, {NV, 0}}, // equal values deviate by nothing
        {"AVEDEV(C,1)", {10, kGap, 12}, {0, NV, 0}},
        {"DEVSQ(C,2)", {10, 12}, {NV, 2}},
        {"DEVSQ(C,2)", {-1, 1}, {NV, 2}}, // mean 0
        {"SLOPE(C,3)", {1, 2, 3}, {NV, NV, 1}},
        {"FORCAST(C,3)", {1, 2, 3}, {NV, NV, 3}},
        {"SLOPE(C,3)", {5, 5, 5}, {NV, NV, 0}},
        {"SLOPE(C,1)", {5, 6}, {NV, NV}},  // one x value in the window: no line
        {"SLOPE(C,O)", {1, 2, 4}, {NV, NV, 2}}, // opens of 0 count as a period of 1
        {"STD(C,0)", {1, 2}, {NV}},
    };
    for (const Case& c : cases) {
        Load(c.closes, std::vector<double>(c.closes.size(), 2.0));
        if (std::string(c.text) == "SLOPE(C,O)")
            Load(c.closes, {0, 0, 2});
        EXPECT_TRUE(SameSeries(Eval(c.text), c.want)) << c.text;
    }
}

// The rules of each window function walked window by window, as written.
struct Reference {
    const std::vector<double>& x;
    int L() const { return int(x.size()); }
    int First() const
    {
        int f = 0;
        while (f < L() && x[f] == NV)
            ++f;
        return f;
    }
    std::vector<double> Sums(int n, bool average, bool count) const
    {
        std::vector<double> out(L(), NV);
        for (int i = First() + n - 1; i < L(); ++i) {
            double sum = 0;
            int valid = 0, nonZero = 0;
            for (int k = i - n + 1; k <= i; ++k)
                if (x[k] != NV) {
                    sum += x[k];
                    ++valid;
                    nonZero += x[k] != 0;
                }
            if (count || valid > 0) // a window where nothing holds counts 0
                out[i] = count ? nonZero : average ? sum / n : sum;
        }
        return out;
    }
    std::vector<double> Extremes(int n, bool highest) const
    {
        std::vector<double> out(L(), NV);
        for (int i = First(); i < L(); ++i) {
            const int s = n > i ? 0 : i - n + 1;
            double best = highest ? -2147483648.0 : NV;
            for (int k = s; k <= i; ++k) {
                if (highest ? x[k] > best : (x[k] != NV && x[k] < best))
                    best = x[k];
            }
            if (best != -2147483648.0)
                out[i] = best;
        }
        return out;
    }
    std::vector<double> Spread(int n, bool sample, bool root) const
    {
        std::vector<double> out(L(), NV);
        for (int i = First() + n - 1; i < L(); ++i) {
            double s = 0, s2 = 0;
            int valid = 0;
            for (int k = i - n + 1; k <= i; ++k)
                if (x[k] != NV) {
                    s += x[k];
                    s2 += x[k] * x[k];
                    ++valid;
                }
            if (valid == 0)
                continue;
            const double v = (n * s2 - s * s) / (sample ? double(n) * (n - 1) : double(n) * n);
            out[i] = root ? std::sqrt(v) : v;
        }
        return out;
    }
    std::vector<double> Line(int n, bool forcast) const
    {
        std::vector<double> out(L(), NV);
        for (int i = First() + n - 1; i < L(); ++i) {
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            int valid = 0;
            for (int j = i - n + 1; j <= i; ++j)
                if (x[j] != NV) {
                    ++valid;
                    sx += j;
                    sy += x[j];
                    sxx += double(j) * j;
                    sxy += j * x[j];
                }
            if (!valid)
                continue;
            const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
            out[i] = forcast ? sy / n - b * sx / n + b * i : b;
        }
        return out;
    }
};

// Equal within 1e-9 of the magnitude the window's numbers reach.
::testing::AssertionResult Close(const std::vector<double>& got, const std::vector<double>& want, double scale)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size();
    for (size_t i = 0; i < got.size(); ++i) {
        if ((got[i] == NV) != (want[i] == NV))
            return ::testing::AssertionFailure() << "bar " << i << ": " << got[i] << " instead of " << want[i];
        if (want[i] != NV && std::fabs(got[i] - want[i]) > 1e-9 * std::max({std::fabs(want[i]), scale, 1.0}))
            return ::testing::AssertionFailure() << "bar " << i << ": " << got[i] << " instead of " << want[i];
    }
    return ::testing::AssertionSuccess();
}

TEST_F(StatisticsFunctionsTest, OnePassWindowsEqualWindowsSummedAnew)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> cents(100, 500000);
    std::uniform_int_distribution<int> gapEvery(0, 40);
    std::vector<double> closes(10000);
    for (double& c : closes)
        c = gapEvery(random) == 0 ? kGap : cents(random) / 100.0;
    closes[0] = closes[1] = kGap; // leading gaps
    Load(closes);
    std::vector<double> x;
    for (double c : closes)
        x.push_back(std::isnan(c) ? NV : std::llround(c * 100) / 100.0);
    const Reference ref{x};
    for (int n : {2, 5, 20, 60}) {
        const std::string p = "(C," + std::to_string(n) + ")";
        const double spread = 5000.0 * 5000.0; // numbers of the variances reach this
        EXPECT_TRUE(Close(Eval("MA" + p), ref.Sums(n, true, false), 0)) << n;
        EXPECT_TRUE(Close(Eval("SUM" + p), ref.Sums(n, false, false), 0)) << n;
        EXPECT_TRUE(Close(Eval("COUNT" + p), ref.Sums(n, false, true), 0)) << n;
        EXPECT_TRUE(Close(Eval("HHV" + p), ref.Extremes(n, true), 0)) << n;
        EXPECT_TRUE(Close(Eval("LLV" + p), ref.Extremes(n, false), 0)) << n;
        EXPECT_TRUE(Close(Eval("STD" + p), ref.Spread(n, true, true), 5000)) << n;
        EXPECT_TRUE(Close(Eval("STDP" + p), ref.Spread(n, false, true), 5000)) << n;
        EXPECT_TRUE(Close(Eval("VAR" + p), ref.Spread(n, true, false), spread)) << n;
        EXPECT_TRUE(Close(Eval("VARP" + p), ref.Spread(n, false, false), spread)) << n;
        EXPECT_TRUE(Close(Eval("SLOPE" + p), ref.Line(n, false), 5000)) << n;
        EXPECT_TRUE(Close(Eval("FORCAST" + p), ref.Line(n, true), 5000)) << n;
    }
}

// Long runs without a gap (where averages and spreads take their faster paths) broken by a single
// gap late in the series or a run of gaps in the middle: MA equals windows summed anew exactly,
// the spreads within their roundings, on either side of the gap.
TEST_F(StatisticsFunctionsTest, LateGapsGiveTheSameWindowsAsGapsEverywhere)
{
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> cents(100, 500000);
    for (const std::vector<size_t>& gaps : {std::vector<size_t>{}, std::vector<size_t>{9001},
                                           std::vector<size_t>{4000, 4001, 4002, 4003, 4004, 4005}}) {
        std::vector<double> closes(10001);
        for (double& c : closes)
            c = cents(random) / 100.0;
        for (size_t g : gaps)
            closes[g] = kGap;
        Load(closes);
        std::vector<double> x;
        for (double c : closes)
            x.push_back(std::isnan(c) ? NV : std::llround(c * 100) / 100.0);
        const Reference ref{x};
        // Every short window length (each has a loop of its own) and the first long ones.
        for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20}) {
            const std::string p = "(C," + std::to_string(n) + ")";
            EXPECT_TRUE(Close(Eval("MA" + p), ref.Sums(n, true, false), 0)) << n << " gaps " << gaps.size();
            EXPECT_TRUE(Close(Eval("STD" + p), ref.Spread(n, true, true), 5000)) << n << " gaps " << gaps.size();
            EXPECT_TRUE(Close(Eval("VARP" + p), ref.Spread(n, false, false), 5000.0 * 5000.0))
                << n << " gaps " << gaps.size();
        }
    }
}

// Series without a gap after their leading ones, against each window's spread taken in two
// passes in long double: random levels, a high level with a spread of cents, and runs equal to
// the first value, each over ten thousand bars.
TEST_F(StatisticsFunctionsTest, GapFreeSpreadsEqualTwoPassWindows)
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> cents(100, 500000), small(0, 100);
    struct Case {
        const char* name;
        double level;
        bool highLevel;
        bool equalRuns;
    };
    const Case cases[] = {{"random", 0, false, false}, {"high level", 100000, true, false}, {"equal runs", 0, false, true}};
    for (const Case& c : cases) {
        std::vector<double> closes(10000);
        for (size_t i = 0; i < closes.size(); ++i)
            closes[i] = c.highLevel ? c.level + small(random) / 100.0 : cents(random) / 100.0;
        closes[0] = closes[1] = kGap;
        if (c.equalRuns)
            for (size_t i = 0; i < closes.size(); ++i)
                if ((i / 50) % 3 == 1)
                    closes[i] = closes[2];
        Load(closes);
        std::vector<double> x;
        for (double v : closes)
            x.push_back(std::isnan(v) ? NV : std::llround(v * 100) / 100.0);
        for (int n : {2, 5, 20, 60}) {
            for (const bool sample : {true, false}) {
                std::vector<double> var(x.size(), NV), std(x.size(), NV);
                for (size_t i = 2 + size_t(n) - 1; i < x.size(); ++i) {
                    long double mean = 0;
                    for (size_t k = i + 1 - size_t(n); k <= i; ++k)
                        mean += x[k];
                    mean /= n;
                    long double squares = 0;
                    for (size_t k = i + 1 - size_t(n); k <= i; ++k)
                        squares += (x[k] - mean) * (x[k] - mean);
                    var[i] = double(squares / (sample ? n - 1 : n));
                    std[i] = std::sqrt(var[i]);
                }
                const std::string p = "(C," + std::to_string(n) + ")";
                const double level = c.highLevel ? c.level : 5000.0;
                EXPECT_TRUE(Close(Eval((sample ? "STD" : "STDP") + p), std, level)) << c.name << " " << n;
                EXPECT_TRUE(Close(Eval((sample ? "VAR" : "VARP") + p), var, level * level)) << c.name << " " << n;
            }
        }
    }
}

// Gap-free spreads are summed in segments of the period, four side by side, a chunk of bars at a
// time: series that end inside a segment or a chunk, periods beyond a chunk and beyond the series,
// runs equal to the first value across segment edges, and a gap inside a later segment.
TEST_F(StatisticsFunctionsTest, SpreadsHoldAtTheEdgesOfTheirSegments)
{
    struct Case {
        int bars, n;
        int gapAt;            // -1: none
        int equalFrom, equal; // a run of the first value
    };
    const Case cases[] = {{2, 2, -1, 0, 0},       {7, 2, -1, 0, 0},        {9, 3, -1, 0, 0},
                          {79, 20, -1, 0, 0},     {81, 20, -1, 0, 0},      {2068, 20, -1, 0, 0},
                          {2069, 20, -1, 0, 0},   {5000, 20, -1, 0, 0},    {3000, 600, -1, 0, 0},
                          {2000, 1000, -1, 0, 0}, {59, 60, -1, 0, 0},      {61, 60, -1, 0, 0},
                          {3000, 20, 2068, 0, 0}, {3000, 20, 2500, 0, 0},  {3000, 7, -1, 500, 100},
                          {5000, 130, -1, 2000, 400}, {1200, 600, -1, 550, 600}};
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> cents(100, 500000);
    for (const Case& c : cases) {
        std::vector<double> closes(size_t(c.bars));
        for (double& v : closes)
            v = cents(random) / 100.0;
        closes[0] = kGap;
        for (int i = c.equalFrom; i < c.equalFrom + c.equal; ++i)
            closes[size_t(i)] = closes[1];
        if (c.gapAt >= 0)
            closes[size_t(c.gapAt)] = kGap;
        Load(closes);
        std::vector<double> x;
        for (double v : closes)
            x.push_back(std::isnan(v) ? NV : std::llround(v * 100) / 100.0);
        // Full windows in two passes in long double (a window of equal values has no spread at
        // all), the others as the rule's one pass over their valid values.
        const Reference ref{x};
        std::vector<double> std = ref.Spread(c.n, true, true), varp = ref.Spread(c.n, false, false);
        for (size_t i = size_t(c.n); i < x.size(); ++i) {
            const auto begin = x.begin() + std::ptrdiff_t(i + 1) - c.n, end = x.begin() + std::ptrdiff_t(i) + 1;
            if (std::find(begin, end, NV) != end)
                continue;
            long double mean = 0, squares = 0;
            for (auto v = begin; v != end; ++v)
                mean += *v;
            mean /= c.n;
            for (auto v = begin; v != end; ++v)
                squares += (*v - mean) * (*v - mean);
            std[i] = std::sqrt(double(squares / (c.n - 1)));
            varp[i] = double(squares / c.n);
        }
        const std::string p = "(C," + std::to_string(c.n) + ")";
        EXPECT_TRUE(Close(Eval("STD" + p), std, 5000)) << c.bars << " bars, n " << c.n;
        EXPECT_TRUE(Close(Eval("VARP" + p), varp, 5000.0 * 5000.0)) << c.bars << " bars, n " << c.n;
    }
}

// An infinite value leaves NaN in running sums once it is gone: the windows after it still get
// their own spreads, with or without a gap elsewhere in the series.
TEST_F(StatisticsFunctionsTest, WindowsAfterAnInfiniteValueGetTheirOwnSpreads)
{
    for (const bool gap : {false, true}) {
        std::vector<double> closes(400);
        for (size_t i = 0; i < closes.size(); ++i)
            closes[i] = 10 + double((i * 37) % 11);
        const size_t huge = 100;
        closes[huge] = 99.99; // the one close the formula turns into an infinity
        if (gap)
            closes[300] = kGap;
        Load(closes);
        std::vector<double> x;
        for (double v : closes)
            x.push_back(std::isnan(v) ? NV : v);
        const Reference ref{x};
        for (const int n : {5, 20}) {
            const std::vector<double> want = ref.Spread(n, true, true);
            const std::vector<double> got = Eval("STD(IF(C=99.99,POW(10,400),C)," + std::to_string(n) + ")");
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = huge + size_t(n); i < got.size(); ++i)
                ASSERT_TRUE(want[i] == NV ? got[i] == NV : std::fabs(got[i] - want[i]) <= 1e-9 * 100)
                    << (gap ? "with a gap, " : "") << "n " << n << " bar " << i << ": " << got[i] << " instead of "
                    << want[i];
        }
    }
}

// Results that read literally would be wrong: windows of one bar, counts of nothing, equal values,
// fractional periods, leading gaps and rounding.
TEST_F(StatisticsFunctionsTest, WindowEdgesGiveSoundResults)
{
    Load({10, 12, 11, 13, 12});
    EXPECT_TRUE(SameSeries(Eval("SUM(C,1)"), {10, 12, 11, 13, 12}));
    EXPECT_TRUE(SameSeries(Eval("COUNT(C>11,1)"), {0, 1, 0, 1, 1}));
    EXPECT_EQ(Eval("SUM(C,0)").back(), 58);
    EXPECT_TRUE(SameSeries(Eval("COUNT(C>20,3)"), {NV, NV, 0, 0, 0}));
    EXPECT_TRUE(SameSeries(Eval("MA(C,2.5)"), Eval("MA(C,2)")));
    EXPECT_TRUE(SameSeries(Eval("SUM(C,2.9)"), Eval("SUM(C,2)")));
    EXPECT_TRUE(SameSeries(Eval("HHV(C,2.5)"), Eval("HHV(C,2)")));
    EXPECT_EQ(Single("ABS(-5)"), 5);
    EXPECT_TRUE(SameSeries(Eval("C*0+ABS(-5)"), {5, 5, 5, 5, 5}));

    std::vector<double> closes(20);
    for (size_t i = 0; i < closes.size(); ++i)
        closes[i] = 10 + double(i % 3);
    Load(closes);
    const std::vector<double> var = Eval("VAR(MA(C,5),10)");
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(var[size_t(i)], NV) << i;
    EXPECT_NE(var[13], NV);
}

TEST_F(StatisticsFunctionsTest, AConstantSeriesHasNoSpreadAndNoNaN)
{
    Load(std::vector<double>(1000, 12.34));
    for (const char* text : {"STD(C,7)", "STDP(C,7)", "VAR(C,7)", "VARP(C,7)", "AVEDEV(C,7)", "DEVSQ(C,7)"}) {
        const std::vector<double> v = Eval(text);
        ASSERT_EQ(v.size(), 1000u) << text;
        for (size_t i = 6; i < v.size(); ++i) {
            ASSERT_FALSE(std::isnan(v[i])) << text << " bar " << i;
            EXPECT_NEAR(v[i], 0.0, 1e-9) << text << " bar " << i;
        }
    }
}

} // namespace
} // namespace formula::test
