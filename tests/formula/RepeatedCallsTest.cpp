// A run of a formula's lines that keeps the series of the calls its arguments repeat: every line
// keeps the bits it has when each call is computed anew.
#include "SeriesFixture.h"

#include "formula/functions/RepeatedCalls.h"

#include <cstring>
#include <memory>
#include <random>

namespace formula::test {
namespace {

using RepeatedCallsTest = SeriesTest;

// Every line of the formula over the source, in order.
std::vector<std::vector<double>> Lines(const std::string& text, CKtDataSource& source)
{
    CExpression e;
    EXPECT_EQ(e.Compile(text), 0) << text;
    std::vector<std::vector<double>> out;
    CMapVariabile* variables = e.GetVariables();
    for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
        CValue* variable = variables->GetAt(i);
        if (!variable)
            continue;
        CLineProperty line;
        line.dataSource = &source;
        variable->CalcSeries(&line, 0, 0, nullptr, nullptr);
        std::vector<double>& values = out.emplace_back();
        for (int j = 0; j < line.count; ++j)
            values.push_back(double(line.series[j].value));
    }
    return out;
}

::testing::AssertionResult SameBits(const std::vector<std::vector<double>>& got,
                                    const std::vector<std::vector<double>>& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " lines instead of " << want.size();
    for (size_t k = 0; k < got.size(); ++k) {
        if (got[k].size() != want[k].size())
            return ::testing::AssertionFailure() << "line " << k << ": " << got[k].size() << " bars";
        for (size_t i = 0; i < got[k].size(); ++i)
            if (std::memcmp(&got[k][i], &want[k][i], sizeof(double)) != 0)
                return ::testing::AssertionFailure()
                       << "line " << k << " bar " << i << ": " << got[k][i] << " instead of " << want[k][i];
    }
    return ::testing::AssertionSuccess();
}

// A walk with gaps and a flat stretch, opens apart from closes.
void LoadWalk(SeriesTest& test, std::vector<double>& closes, std::vector<double>& opens)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cents(-60, 60);
    closes.assign(700, 0.0);
    opens.assign(700, 0.0);
    int price = 2000;
    for (size_t i = 0; i < closes.size(); ++i) {
        price = std::max(1, price + cents(random));
        closes[i] = i % 97 == 3 ? kGap : i >= 300 && i < 340 ? 15.0 : price / 100.0;
        opens[i] = (price + cents(random)) / 100.0;
    }
}

TEST_F(RepeatedCallsTest, LinesReadingTheSameCallsKeepTheirBitsAndOnlyTheSameCallIsLent)
{
    std::vector<double> closes, opens;
    LoadWalk(*this, closes, opens);
    Load(closes, opens);
    struct Case {
        const char* text;
        size_t served;  // the calls a run answers from what it kept
    };
    const Case cases[] = {
        // The cross system: each average computed once for both lines.
        {"ENTERLONG:CROSS(MA(CLOSE,5),MA(CLOSE,20));EXITLONG:CROSS(MA(CLOSE,20),MA(CLOSE,5));", 2},
        {"L1:CROSS(MA(C,5),MA(C,5));", 1},
        // Alike but for one argument, or for the prices read: each its own.
        {"L1:CROSS(MA(C,5),MA(O,5));L2:CROSS(MA(O,5),MA(C,5));", 2},
        {"L1:CROSS(MA(C,5),MA(C,6));L2:CROSS(EMA(C,5),MA(C,6));", 1},
        {"L1:CROSS(MA(C,5),MA(C,5.5));L2:CROSS(MA(C,5.5),MA(C,5));", 2},
        {"L1:CROSS(MA(C-O,5),MA(C+O,5));L2:CROSS(MA(C+O,5),MA(O-C,5));", 1},
        // Calls over calls and operators.
        {"L1:CROSS(EMA(MA(C,3)*2,4),SMA(C,6,1));L2:CROSS(SMA(C,6,1),EMA(MA(C,3)*2,4));", 2},
        {"L1:CROSS(HHV(C,9),REF(C,1));L2:CROSS(REF(C,1),HHV(C,9));L3:CROSS(HHV(C,9),LLV(C,9));", 3},
        // A variable's values belong to its formula's run: calls over one are computed each time.
        {"Y:=C*2;L1:CROSS(MA(Y,5),MA(Y,9));L2:CROSS(MA(Y,9),MA(Y,5));", 0},
        // A call that is no argument is the line's own.
        {"M:MA(C,5);L1:CROSS(MA(C,5),C);", 0},
    };
    for (const Case& k : cases) {
        const std::vector<std::vector<double>> alone = Lines(k.text, source);
        RepeatedCalls run;
        EXPECT_TRUE(SameBits(Lines(k.text, source), alone)) << k.text;
        EXPECT_EQ(run.Served(), k.served) << k.text;
    }
}

TEST_F(RepeatedCallsTest, ARunOverTwoSourcesLendsEachItsOwnSeries)
{
    std::vector<double> closes, opens;
    LoadWalk(*this, closes, opens);
    Load(closes, opens);
    // The other source: the same count of bars, other closes; then one bar fewer.
    std::vector<double> others(closes.rbegin(), closes.rend());
    std::vector<uint8_t> otherImages;
    CKtDataSource other;
    const auto loadOther = [&](size_t n) {
        std::vector<Bar> bars(n);
        for (size_t i = 0; i < n; ++i) {
            bars[i].date = uint32_t(plat::addDays(20100101, int(i)));
            bars[i].close = std::isnan(others[i]) ? kStoredNone : int32_t(std::llround(others[i] * 100));
            bars[i].open = bars[i].high = bars[i].low = bars[i].close;
        }
        otherImages = BarImages(bars);
        other.LoadBars(otherImages.data(), int(n), 1, 1, 0, 100, 2, kFieldAll, 0);
    };
    const std::string text = "L1:CROSS(MA(C,5),MA(C,20));L2:CROSS(MA(C,20),MA(C,5));";
    loadOther(others.size() - 1);
    const auto shorter = Lines(text, other);
    loadOther(others.size());
    const auto mine = Lines(text, source), theirs = Lines(text, other);
    RepeatedCalls run;
    EXPECT_TRUE(SameBits(Lines(text, source), mine));
    EXPECT_TRUE(SameBits(Lines(text, other), theirs));
    EXPECT_EQ(run.Served(), 4u);
    // An inner run keeps its own series and leaves the outer one's as they are.
    {
        RepeatedCalls inner;
        EXPECT_TRUE(SameBits(Lines(text, source), mine));
        EXPECT_EQ(inner.Served(), 2u);
    }
    // The same source with another count of bars: its calls are computed anew.
    loadOther(others.size() - 1);
    EXPECT_TRUE(SameBits(Lines(text, other), shorter));
    EXPECT_EQ(run.Served(), 6u);
    EXPECT_TRUE(SameBits(Lines(text, source), mine));
    EXPECT_EQ(run.Served(), 10u);
}

} // namespace
} // namespace formula::test
