// Chains of element-wise operators over long series with gaps and zeros, element by element
// against the no-value rules applied one operator at a time.
#include "SeriesFixture.h"

#include "formula/functions/FunctionArgs.h"

#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace formula::test {
namespace {

using OperatorChainTest = SeriesTest;

// The no-value rules of one operator on two elements.
double Sum(double a, double b) { return a == NV || b == NV ? NV : a + b; }
double Product(double a, double b) { return a == NV || b == NV ? NV : a * b; }
double Quotient(double a, double b) { return a == NV || b == NV || b == 0 ? NV : a / b; }
double Greater(double a, double b) { return a == NV || b == NV ? NV : a > b ? 1.0 : 0.0; }
double Both(double a, double b) { return a == NV || b == NV ? NV : a != 0 && b != 0 ? 1.0 : 0.0; }

TEST_F(OperatorChainTest, EveryElementFollowsTheRulesOfEachOperator)
{
    // Longer than the blocks a chain runs in, and not a multiple of them.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> cents(-300, 300);
    std::uniform_int_distribution<int> gapEvery(0, 15);
    std::vector<double> closes(1000), opens(1000);
    for (size_t i = 0; i < closes.size(); ++i) {
        closes[i] = gapEvery(random) == 0 ? kGap : cents(random) / 100.0;
        opens[i] = gapEvery(random) == 0 ? kGap : i % 7 == 0 ? 0.0 : cents(random) / 100.0;
    }
    Load(closes, opens);
    std::vector<double> c, o;
    for (size_t i = 0; i < closes.size(); ++i) {
        c.push_back(std::isnan(closes[i]) ? NV : std::llround(closes[i] * 100) / 100.0);
        o.push_back(std::isnan(opens[i]) ? NV : std::llround(opens[i] * 100) / 100.0);
    }
    struct Case {
        const char* text;
        std::function<double(double, double)> rule;
    };
    const Case cases[] = {
        {"(C+O)*2-C/O", [](double x, double y) { return Sum(Product(Sum(x, y), 2), Product(-1, Quotient(x, y))); }},
        {"C>O AND O", [](double x, double y) { return Both(Greater(x, y), y); }},
        {"-C+ABS(O-C)", [](double x, double y) {
             const double d = Sum(y, Product(-1, x));
             return Sum(Product(-1, x), d == NV ? NV : std::fabs(d));
         }},
        {"C*(1/0)+O", [](double, double) { return NV; }}, // a number without value empties it all
        {"(C+2*3)/(O+0)", [](double x, double y) { return Quotient(Sum(x, 6), y); }},
        {"!(C>O)", [](double x, double y) { // one-operand nodes last
             const double g = Greater(x, y);
             return g == NV ? NV : g == 0 ? 1.0 : 0.0;
         }},
        {"|O-C|", [](double x, double y) {
             const double d = Sum(y, Product(-1, x));
             return d == NV ? NV : std::fabs(d);
         }},
        {"(C-O)*2", [](double x, double y) { return Product(Sum(x, Product(-1, y)), 2); }},
        // A number on either side of a node that is not the first, last and in between.
        {"(C-O)-0.25", [](double x, double y) { return Sum(Sum(x, Product(-1, y)), -0.25); }},
        {"(C-0.25)*O", [](double x, double y) { return Product(Sum(x, -0.25), y); }},
        {"10-(C-O)", [](double x, double y) { return Sum(10, Product(-1, Sum(x, Product(-1, y)))); }},
        {"0.5>(C-O)", [](double x, double y) { return Greater(0.5, Sum(x, Product(-1, y))); }},
        {"(1-C)*O", [](double x, double y) { return Product(Sum(1, Product(-1, x)), y); }},
        // Every comparison and both logic operators, with zeros on both sides.
        {"C<O", [](double x, double y) { return x == NV || y == NV ? NV : x < y ? 1.0 : 0.0; }},
        {"C<=O", [](double x, double y) { return x == NV || y == NV ? NV : x <= y ? 1.0 : 0.0; }},
        {"C>=O", [](double x, double y) { return x == NV || y == NV ? NV : x >= y ? 1.0 : 0.0; }},
        {"C=O", [](double x, double y) { return x == NV || y == NV ? NV : x == y ? 1.0 : 0.0; }},
        {"C<>O", [](double x, double y) { return x == NV || y == NV ? NV : x != y ? 1.0 : 0.0; }},
        {"C OR O", [](double x, double y) { return x == NV || y == NV ? NV : x != 0 || y != 0 ? 1.0 : 0.0; }},
        {"(C-O) AND 0", [](double x, double y) { return Both(Sum(x, Product(-1, y)), 0); }},
        {"O>=0", [](double, double y) { return y == NV ? NV : y >= 0 ? 1.0 : 0.0; }},
    };
    for (const Case& k : cases) {
        std::vector<double> want;
        for (size_t i = 0; i < c.size(); ++i)
            want.push_back(k.rule(c[i], o[i]));
        EXPECT_TRUE(SameSeries(Eval(k.text), want)) << k.text;
    }
}

// The last line of a formula, every statement computed in order as a chart computes them.
// Bars whose close and open are whole multiples of 1.25 and 0.5 in -2..2 or no value (a tenth of
// them), the volume 0..9 picking among kEdgeLines' edge values.
struct EdgeBars {
    std::vector<double> closes, opens, volumes;
};
EdgeBars MakeEdgeBars(size_t count, std::mt19937& random, bool firstWithoutClose)
{
    std::uniform_int_distribution<int> pick(0, 9), level(-2, 2);
    EdgeBars bars{std::vector<double>(count), std::vector<double>(count), std::vector<double>(count)};
    for (size_t i = 0; i < count; ++i) {
        bars.closes[i] = (firstWithoutClose && i == 0) || pick(random) == 0 ? kGap : level(random) * 1.25;
        bars.opens[i] = pick(random) == 0 ? kGap : level(random) * 0.5;
        bars.volumes[i] = pick(random);
    }
    return bars;
}
// AA and BB: an infinity of either sign, NaN, -0 or the bar's own number, picked by the volume.
const std::string kEdgeLines =
    "AA:=IF(V=1,EXP(1000),IF(V=2,-EXP(1000),IF(V=3,EXP(1000)-EXP(1000),IF(V=4,C*-1,C))));"
    "BB:=IF(V=5,EXP(1000),IF(V=6,EXP(1000)-EXP(1000),IF(V=7,O*-1,IF(V=8,-EXP(1000),O))));";

class LineOfFormula {
public:
    explicit LineOfFormula(CKtDataSource& source) : source_(source) {}
    std::vector<double> Last(const std::string& text)
    {
        EXPECT_EQ(e_.Compile(text), 0) << text;
        CMapVariabile* variables = e_.GetVariables();
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
            CValue* variable = variables->GetAt(i);
            if (!variable)
                continue;
            lines_.push_back(std::make_unique<CLineProperty>());
            lines_.back()->dataSource = &source_;
            variable->CalcSeries(lines_.back().get(), 0, 0, nullptr, nullptr);
        }
        std::vector<double> out;
        if (lines_.empty())
            return out;
        for (int i = 0; i < lines_.back()->count; ++i)
            out.push_back(double(lines_.back()->series[i].value));
        return out;
    }
    // The flags the last line's calculation passed to it.
    uint32_t LastFlags() const { return lines_.empty() ? 0 : lines_.back()->lineFlags; }

private:
    CKtDataSource& source_;
    CExpression e_;
    std::vector<std::unique_ptr<CLineProperty>> lines_;
};

// Equal to the last bit, no value included.
::testing::AssertionResult SameBits(const std::vector<double>& got, const std::vector<double>& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << " instead of " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(&got[i], &want[i], sizeof got[i]) != 0)
            return ::testing::AssertionFailure() << "bar " << i << ": " << got[i] << " instead of " << want[i];
    return ::testing::AssertionSuccess();
}

// Closes with leading bars without value, gaps, flat runs and zeros, longer than a few blocks.
std::vector<double> EdgeCloses()
{
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> cents(-300, 300), gapEvery(0, 15);
    std::vector<double> closes(1100);
    for (size_t i = 0; i < closes.size(); ++i) {
        if (i < 20)
            closes[i] = kGap;
        else if (i >= 400 && i < 700)
            closes[i] = i < 520 ? 12.5 : 0.0; // flat, then nothing but zeros
        else
            closes[i] = gapEvery(random) == 0 ? kGap : 10 + cents(random) / 100.0;
    }
    return closes;
}

TEST_F(OperatorChainTest, ShiftsReadInsideAChainTakeTheBarsTheFunctionGives)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, closes);
    std::vector<double> c;
    for (double v : closes)
        c.push_back(std::isnan(v) ? NV : std::llround(v * 100) / 100.0);
    const long long count = static_cast<long long>(c.size());
    // Periods of none, one and a few bars, backwards, fractional, beyond the series both ways.
    // Shifts of whole groups of four bars up to 16, where a node of the closes and their shift
    // reads each group of closes once, and the next one.
    for (const char* period : {"0", "1", "3", "4", "8", "12", "16", "17", "-2", "-4", "2.7", "-2.7", "1099", "1100",
                               "5000", "-5000", "10000000000", "-10000000000"}) {
        const double p = std::trunc(std::stod(period));
        std::vector<double> shifted, change;
        for (long long i = 0; i < count; ++i) {
            const double j = double(i) - p;
            const double v = j >= 0 && j < double(count) ? c[size_t(j)] : NV;
            shifted.push_back(v);
            change.push_back(c[size_t(i)] == NV || v == NV ? NV : c[size_t(i)] - v);
        }
        const std::string ref = std::string("REF(C,") + period + ")";
        EXPECT_TRUE(SameBits(Eval(ref), shifted)) << ref;
        EXPECT_TRUE(SameBits(Eval("C-" + ref), change)) << ref;
        EXPECT_TRUE(SameBits(Eval("(C-" + ref + ")*1"), change)) << ref;
        // One node over the shift on either side, beside a number or the closes.
        const struct {
            std::string text;
            std::function<double(double c, double shifted)> rule;
        } nodes[] = {
            {ref + "-C", [](double x, double v) { return x == NV || v == NV ? NV : v - x; }},
            {ref + "*2", [](double, double v) { return Product(v, 2.0); }},
            {"3/" + ref, [](double, double v) { return Quotient(3.0, v); }},
            {"C>" + ref, [](double x, double v) { return Greater(x, v); }},
            {"ABS(" + ref + ")", [](double, double v) { return v == NV ? NV : std::fabs(v); }},
        };
        for (const auto& node : nodes) {
            std::vector<double> expected;
            for (long long i = 0; i < count; ++i)
                expected.push_back(node.rule(c[size_t(i)], shifted[size_t(i)]));
            EXPECT_TRUE(SameBits(Eval(node.text), expected)) << node.text;
        }
    }
    // A period without value, and one per bar, which the chain reads as the function computes it.
    EXPECT_TRUE(SameBits(Eval("C-REF(C,1/0)"), std::vector<double>(c.size(), NV)));
    EXPECT_TRUE(SameBits(LineOfFormula(source).Last("N:=IF(C>10,1,3);R:(REF(C,N)-C)+C;"),
                         LineOfFormula(source).Last("N:=IF(C>10,1,3);S:=REF(C,N);R:(S-C)+C;")));
}

// A shift of a computed series (an average's, not a price field's own records) read inside a
// chain, alone and as a line after the line it averages: the bars of that series moved by the
// period's integer part, over a series longer than a few blocks and one shorter than a block.
TEST_F(OperatorChainTest, ShiftsOfAnAverageReadInsideAChainTakeTheBarsTheFunctionGives)
{
    const std::vector<double> edge = EdgeCloses();
    const std::vector<double> shortCloses(edge.begin() + 15, edge.begin() + 45); // five bars without value first
    // Periods of none, one and a few bars, fractional as the indicators write them (10/2.5+1,
    // 7/2.5+1), backwards, and as long as the series or longer.
    const struct {
        const char* text;
        double bars; // its integer part
    } periods[] = {{"0", 0},   {"1", 1},   {"5", 5},       {"10/2.5+1", 5},   {"7/2.5+1", 3},
                   {"2.7", 2}, {"-2", -2}, {"-2.7", -2},   {"29", 29},        {"30", 30},
                   {"1099", 1099}, {"1100", 1100}, {"5000", 5000}, {"-5000", -5000}};
    const struct {
        const char* function;
        const char* window;
    } averages[] = {{"MA", "10"}, {"EMA", "12"}, {"MA", "1"}, {"SUM", "3"}};
    const struct {
        const char* tail;
        double (*rule)(double);
    } nodes[] = {
        {"", [](double v) { return v; }},
        {"*1", [](double v) { return Product(v, 1.0); }},
        {"+0", [](double v) { return Sum(v, 0.0); }},
        {"-0", [](double v) { return v == NV ? NV : v - 0.0; }},
        {"*2", [](double v) { return Product(v, 2.0); }},
    };
    for (const std::vector<double>* closes : {&edge, &shortCloses}) {
        Load(*closes, *closes);
        const long long count = static_cast<long long>(closes->size());
        for (const auto& average : averages) {
            const std::string of = std::string(average.function) + "(C," + average.window + ")";
            const std::string ofLine = std::string(average.function) + "(CR," + average.window + ")";
            const std::vector<double> x = Eval(of);
            ASSERT_EQ(x.size(), closes->size()) << of;
            for (const auto& period : periods) {
                std::vector<double> shifted;
                for (long long i = 0; i < count; ++i) {
                    const double j = double(i) - period.bars;
                    shifted.push_back(j >= 0 && j < double(count) ? x[size_t(j)] : NV);
                }
                for (const auto& node : nodes) {
                    std::vector<double> expected;
                    for (double v : shifted)
                        expected.push_back(node.rule(v));
                    const std::string text = "REF(" + of + "," + period.text + ")" + node.tail;
                    EXPECT_TRUE(SameBits(Eval(text), expected)) << text << ", " << count << " bars";
                    // The averaged series an earlier output line, as the CR indicator's lines read it.
                    const std::string lines = "CR:C*1;MA1:REF(" + ofLine + "," + period.text + ")" + node.tail + ";";
                    EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines), expected))
                        << lines << ", " << count << " bars";
                }
                // An average that reads the shift a block at a time.
                const std::string ref = "REF(" + of + "," + period.text + ")";
                EXPECT_TRUE(SameBits(LineOfFormula(source).Last("Z:EMA(" + ref + ",3)*1;"),
                                     LineOfFormula(source).Last("R:=" + ref + ";Z:EMA(R,3)*1;")))
                    << ref << ", " << count << " bars";
            }
        }
        // The CR indicator's own lines: the shift in a chain gives the bits of the shift alone.
        const std::string cr = "MID:=REF(HIGH+LOW,1)/2;CR:SUM(MAX(0,HIGH-MID),26)/SUM(MAX(0,MID-LOW),26)*100;";
        for (const auto& [window, bars] : {std::pair{"10", 5}, std::pair{"20", 9}, std::pair{"40", 17}}) {
            const std::string ref = std::string("MA1:REF(MA(CR,") + window + ")," + window + "/2.5+1)";
            const std::vector<double> alone = LineOfFormula(source).Last(cr + ref + ";");
            const std::vector<double> average = LineOfFormula(source).Last(cr + "Z:MA(CR," + window + ");");
            ASSERT_EQ(average.size(), closes->size());
            std::vector<double> shifted;
            for (long long i = 0; i < count; ++i)
                shifted.push_back(i >= bars ? average[size_t(i - bars)] : NV);
            EXPECT_TRUE(SameBits(alone, shifted)) << ref << ", " << count << " bars";
            for (const auto& node : nodes) {
                if (!*node.tail)
                    continue;
                std::vector<double> expected;
                for (double v : alone)
                    expected.push_back(node.rule(v));
                EXPECT_TRUE(SameBits(LineOfFormula(source).Last(cr + ref + node.tail + ";"), expected))
                    << ref << node.tail << ", " << count << " bars";
            }
        }
    }
}

// A line that is a call alone, after a line of operators it reads, is computed beside that line
// a block at a time: a shift of that line, or a call that line makes too, gives every bar as the
// call computed whole does, over blocks wholly inside the shift and at its edges.
TEST_F(OperatorChainTest, ALineThatIsACallAloneBesideTheLineBeforeItGivesTheCallsBars)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, closes);
    const std::vector<double> head = LineOfFormula(source).Last("Z:MA(C,10)*1;");
    const long long count = static_cast<long long>(head.size());
    for (const int period : {0, 1, 3, 255, 256, 257, 1099, 1100, -1, -256}) {
        std::vector<double> shifted;
        for (long long i = 0; i < count; ++i) {
            const long long j = i - period;
            shifted.push_back(j >= 0 && j < count ? head[size_t(j)] : NV);
        }
        const std::string text = "CR:MA(C,10)*1;MA1:REF(CR," + std::to_string(period) + ");";
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(text), shifted)) << text;
    }
    // Calls the line before computes whole inside its operators.
    const char* const calls[] = {"MA(C,5)", "SUM(C,3)", "REF(C,2)", "HHV(C,4)", "EMA(C,6)"};
    for (const char* call : calls) {
        const std::string text = std::string("CR:") + call + "*2;MA1:" + call + ";";
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(text), Eval(call))) << text;
    }
}

// Every element-wise node over two series of infinities, NaN, both zeros and bars without value,
// on its own (one loop over the records), inside a chain (a block into a buffer) and as a chain's
// last node (a block into the records), against the node's rule bit for bit. Longer than a few
// blocks and of no multiple of the lanes, so every tail is run.
TEST_F(OperatorChainTest, EveryNodeKeepsTheBitsOfItsRuleOverInfinitiesNanAndZeros)
{
    std::mt19937 random(20270103);
    const size_t count = 1027;
    const EdgeBars bars = MakeEdgeBars(count, random, false);
    Load(bars.closes, bars.opens, bars.volumes);
    const std::string& lines = kEdgeLines;
    const std::vector<double> x = LineOfFormula(source).Last(lines + "Z:AA;");
    const std::vector<double> y = LineOfFormula(source).Last(lines + "Z:BB;");
    const std::vector<double> c = LineOfFormula(source).Last("Z:C;");
    ASSERT_EQ(x.size(), count);
    ASSERT_EQ(y.size(), count);
    auto both = [](double a, double b, double v) { return a == NV || b == NV ? NV : v; };
    auto truth = [&](double a, double b, bool holds) { return both(a, b, holds ? 1.0 : 0.0); };
    struct Case {
        const char* node;
        std::function<double(double, double, double)> rule; // of AA, BB and the close
    };
    const Case cases[] = {
        {"AA+BB", [&](double a, double b, double) { return both(a, b, a + b); }},
        {"AA-BB", [&](double a, double b, double) { return both(a, b, a - b); }},
        {"AA*BB", [&](double a, double b, double) { return both(a, b, a * b); }},
        {"AA/BB", [&](double a, double b, double) { return b == 0 ? NV : both(a, b, a / b); }},
        {"AA<BB", [&](double a, double b, double) { return truth(a, b, a < b); }},
        {"AA>BB", [&](double a, double b, double) { return truth(a, b, a > b); }},
        {"AA=BB", [&](double a, double b, double) { return truth(a, b, a == b); }},
        {"AA>=BB", [&](double a, double b, double) { return truth(a, b, a >= b); }},
        {"AA<=BB", [&](double a, double b, double) { return truth(a, b, a <= b); }},
        {"AA<>BB", [&](double a, double b, double) { return truth(a, b, a != b); }},
        {"AA AND BB", [&](double a, double b, double) { return truth(a, b, a != 0 && b != 0); }},
        {"AA OR BB", [&](double a, double b, double) { return truth(a, b, a != 0 || b != 0); }},
        {"MAX(AA,BB)", [&](double a, double b, double) { return both(a, b, a > b ? a : b); }},
        {"MIN(AA,BB)", [&](double a, double b, double) { return both(a, b, a < b ? a : b); }},
        {"ABS(AA)", [&](double a, double, double) { return std::fabs(a); }},
        {"IF(AA,BB,C)", [&](double a, double b, double k) { return a != NV && a != 0 ? b : k; }},
    };
    for (const Case& k : cases) {
        std::vector<double> want(count);
        for (size_t i = 0; i < count; ++i)
            want[i] = k.rule(x[i], y[i], c[i]);
        // Times one keeps every bit, the no-value mark included.
        std::vector<double> once(count);
        for (size_t i = 0; i < count; ++i)
            once[i] = want[i] == NV ? NV : want[i] * 1.0;
        const std::string node = k.node;
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines + "Z:" + node + ";"), want)) << node;
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines + "Z:(" + node + ")*1;"), once)) << node << " in a chain";
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines + "Z:(" + node + ")*(V>=0);"), once))
            << node << " before a node of two series";
    }
}

// IF over a comparison takes the comparison as its condition in one step; over infinities,
// NaN, -0 and bars without value on either side, beside a number and a shift, as the line, inside
// a chain and as another IF's choice, the bars are those of the comparison's rule then IF's. Over
// more bars than a few blocks and fewer than one.
TEST_F(OperatorChainTest, ChoicesOverAComparisonKeepTheBitsOfTheComparisonThenTheChoice)
{
    std::mt19937 random(20270104);
    const struct {
        const char* text;
        std::function<bool(double, double)> holds;
    } relations[] = {
        {"<", [](double a, double b) { return a < b; }},
        {">", [](double a, double b) { return a > b; }},
        {"=", [](double a, double b) { return a == b; }},
        {">=", [](double a, double b) { return a >= b; }},
        {"<=", [](double a, double b) { return a <= b; }},
        {"<>", [](double a, double b) { return a != b; }},
        {" AND ", [](double a, double b) { return a != 0 && b != 0; }},
        {" OR ", [](double a, double b) { return a != 0 || b != 0; }},
    };
    const std::string& lines = kEdgeLines;
    for (const size_t count : {size_t(1027), size_t(5)}) {
        const EdgeBars bars = MakeEdgeBars(count, random, true);
        Load(bars.closes, bars.opens, bars.volumes);
        const std::vector<double> a = LineOfFormula(source).Last(lines + "Z:AA;");
        const std::vector<double> b = LineOfFormula(source).Last(lines + "Z:BB;");
        const std::vector<double> c = LineOfFormula(source).Last("Z:C;");
        const std::vector<double> o = LineOfFormula(source).Last("Z:O;");
        const std::vector<double> v = LineOfFormula(source).Last("Z:V;");
        ASSERT_EQ(a.size(), count);
        for (const auto& relation : relations) {
            const auto holds = [&](double x, double y) { return x != NV && y != NV && relation.holds(x, y); };
            const auto at = [](const std::vector<double>& s, size_t i, int shift) {
                return i >= size_t(shift) ? s[i - size_t(shift)] : NV;
            };
            const auto negated = [](double x) { return x == NV ? NV : -x; };
            const auto once = [](double x) { return x == NV ? NV : x * 1.0; };
            const std::string r = relation.text;
            const struct {
                std::string text;
                std::function<double(size_t)> bar;
            } cases[] = {
                {"IF(AA" + r + "BB,C,BB)", [&](size_t i) { return holds(a[i], b[i]) ? c[i] : b[i]; }},
                {"IF(AA" + r + "0,-C,5)", [&](size_t i) { return holds(a[i], 0.0) ? negated(c[i]) : 5.0; }},
                {"IF(AA" + r + "REF(BB,1),V,0)*1",
                 [&](size_t i) { return once(holds(a[i], at(b, i, 1)) ? v[i] : 0.0); }},
                {"IF(C>O,AA,IF(BB" + r + "AA,-V,1/0))",
                 [&](size_t i) {
                     return c[i] != NV && o[i] != NV && c[i] > o[i] ? a[i] : holds(b[i], a[i]) ? negated(v[i]) : NV;
                 }},
            };
            for (const auto& k : cases) {
                std::vector<double> want(count);
                for (size_t i = 0; i < count; ++i)
                    want[i] = k.bar(i);
                EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines + "Z:" + k.text + ";"), want))
                    << k.text << " over " << count << " bars";
            }
        }
    }
}

// An IF whose second choice is an IF over the other order of the same two operands (OBV's sign of
// a change) chooses among the three in one loop; the bits must stay those of the two IFs, in
// either order of the operands, inside a function's argument too, and a look-alike that is not
// the other order must not be taken for one.
TEST_F(OperatorChainTest, ChoicesByTheOrderOfTwoOperandsKeepBothChoicesBits)
{
    std::mt19937 random(20270103);
    // Infinities, NaN (inf - inf), -0 (0 * -1) and bars without value among the operands.
    const std::string& lines = kEdgeLines;
    // 1027 bars end in a block of three records, 5 are shorter than a block, 1 is a single bar.
    for (const size_t count : {size_t(1027), size_t(5), size_t(1)}) {
        const EdgeBars bars = MakeEdgeBars(count, random, true);
        Load(bars.closes, bars.opens, bars.volumes);
        const std::vector<double> a = LineOfFormula(source).Last(lines + "Z:AA;");
        const std::vector<double> b = LineOfFormula(source).Last(lines + "Z:BB;");
        const std::vector<double> c = LineOfFormula(source).Last("Z:C;");
        const std::vector<double> o = LineOfFormula(source).Last("Z:O;");
        const std::vector<double> v = LineOfFormula(source).Last("Z:V;");
        ASSERT_EQ(a.size(), count);
        const auto valid = [](double x, double y) { return x != NV && y != NV; };
        const auto above = [&](double x, double y) { return valid(x, y) && x > y; };
        const auto below = [&](double x, double y) { return valid(x, y) && x < y; };
        const auto negated = [](double x) { return x == NV ? NV : -x; };
        const auto before = [](const std::vector<double>& s, size_t i) { return i > 0 ? s[i - 1] : NV; };
        const struct {
            std::string text;
            std::function<double(size_t)> bar;
        } cases[] = {
            // The three-way choice in each way of writing it.
            {"IF(AA>BB,C,IF(AA<BB,-V,O))",
             [&](size_t i) { return above(a[i], b[i]) ? c[i] : below(a[i], b[i]) ? negated(v[i]) : o[i]; }},
            {"IF(AA<BB,C,IF(AA>BB,-V,O))",
             [&](size_t i) { return below(a[i], b[i]) ? c[i] : above(a[i], b[i]) ? negated(v[i]) : o[i]; }},
            {"IF(AA>BB,C,IF(BB>AA,-V,O))",
             [&](size_t i) { return above(a[i], b[i]) ? c[i] : above(b[i], a[i]) ? negated(v[i]) : o[i]; }},
            {"IF(AA<BB,C,IF(BB<AA,-V,O))",
             [&](size_t i) { return below(a[i], b[i]) ? c[i] : below(b[i], a[i]) ? negated(v[i]) : o[i]; }},
            {"IF(AA>BB,5,IF(AA<BB,BB,1/0))",
             [&](size_t i) { return above(a[i], b[i]) ? 5.0 : below(a[i], b[i]) ? b[i] : NV; }},
            // OBV's: a shift of C and two copies of C.
            {"IF(C>REF(C,1),V,IF(C<REF(C,1),-V,0))",
             [&](size_t i) { return above(c[i], before(c, i)) ? v[i] : below(c[i], before(c, i)) ? negated(v[i]) : 0.0; }},
            // Ties at every bar with a value, the last bars of a block included: the third choice.
            {"IF(C>REF(C,0),V,IF(C<REF(C,0),-V,O))", [&](size_t i) { return o[i]; }},
            // Look-alikes: the same order again, another operand, another comparison.
            {"IF(AA>BB,C,IF(BB<AA,-V,O))",
             [&](size_t i) { return above(a[i], b[i]) ? c[i] : below(b[i], a[i]) ? negated(v[i]) : o[i]; }},
            {"IF(AA>BB,C,IF(AA<O,-V,O))",
             [&](size_t i) { return above(a[i], b[i]) ? c[i] : below(a[i], o[i]) ? negated(v[i]) : o[i]; }},
            {"IF(AA>BB,C,IF(AA<=BB,-V,O))",
             [&](size_t i) { return above(a[i], b[i]) ? c[i] : valid(a[i], b[i]) && a[i] <= b[i] ? negated(v[i]) : o[i]; }},
        };
        for (const auto& k : cases) {
            std::vector<double> want(count);
            for (size_t i = 0; i < count; ++i)
                want[i] = k.bar(i);
            const std::string where = k.text + " over " + std::to_string(count) + " bars";
            EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines + "Z:" + k.text + ";"), want)) << where;
            // Read by an average as plain numbers: the average of the line of the same choice.
            EXPECT_TRUE(SameBits(LineOfFormula(source).Last(lines + "Z:SMA(" + k.text + ",3,1);"),
                                 LineOfFormula(source).Last(lines + "XA:=" + k.text + ";Z:SMA(XA,3,1);")))
                << "SMA of " << where;
        }
    }
}

TEST_F(OperatorChainTest, ExtremesAndAbsoluteValuesInsideAChainFollowTheFunctionsRules)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, EdgeCloses());
    // Each against the function itself, which computes its call whole as the argument of a shift
    // by no bars.
    const char* const cases[][2] = {
        {"Z:MAX(C-O,0)*1;", "M:=REF(MAX(C-O,0),0);Z:M*1;"},
        {"Z:MIN(C,O)+0;", "M:=REF(MIN(C,O),0);Z:M+0;"},
        {"Z:MAX(C,1/0)-0;", "M:=REF(MAX(C,1/0),0);Z:M-0;"}, // a number without value beside a series
        {"Z:MIN(1/0,O)-0;", "M:=REF(MIN(1/0,O),0);Z:M-0;"},
        {"Z:MAX(C,O);", "Z:REF(MAX(C,O),0);"},
        {"Z:MAX(C-REF(C,1),0);", "D:=C-REF(C,1);Z:REF(MAX(D,0),0);"},
        {"Z:MIN(MAX(C,10),O)/2;", "M:=REF(MIN(REF(MAX(C,10),0),O),0);Z:M/2;"},
        {"Z:ABS(C-O)*1;", "M:=REF(ABS(C-O),0);Z:M*1;"},
        {"Z:ABS(C-O);", "Z:REF(ABS(C-O),0);"},
        {"Z:ABS(1/0)+C;", "M:=REF(ABS(1/0)+C,0);Z:M;"},
    };
    for (const auto& k : cases)
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(k[0]), LineOfFormula(source).Last(k[1]))) << k[0];
    // Two numbers: the function's number, beside the closes' bars.
    std::vector<double> three;
    for (double v : closes)
        three.push_back(std::isnan(v) ? NV : 3.0);
    EXPECT_TRUE(SameBits(LineOfFormula(source).Last("Z:MAX(3,2)+C*0;"), three));
}

TEST_F(OperatorChainTest, AveragesOfAChainOrOfAnotherAverageGiveTheBitsOfTheirWholeArgument)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, EdgeCloses());
    // The argument read a block at a time against the same argument computed first as a line.
    const char* const cases[][2] = {
        {"Z:SMA(MAX(C-REF(C,1),0),14,1)/SMA(ABS(C-REF(C,1)),14,1)*100;",
         "U:=REF(MAX(C-REF(C,1),0),0);AA:=ABS(C-REF(C,1));Z:SMA(U,14,1)/SMA(AA,14,1)*100;"},
        {"Z:EMA(EMA(EMA(C,12),12),12);", "E1:=EMA(C,12);E2:=EMA(E1,12);Z:EMA(E2,12);"},
        {"Z:EMA(EMA(C,3),5)-C;", "E1:=EMA(C,3);E2:=EMA(E1,5);Z:E2-C;"},
        {"Z:SMA(C-O,3,1);", "D:=C-O;Z:SMA(D,3,1);"},
        {"Z:EMA(REF(C,2),4)*2;", "R:=REF(C,2);E:=EMA(R,4);Z:E*2;"},
        {"Z:EMA(C*0+5,4)+1;", "K:=C*0+5;E:=EMA(K,4);Z:E+1;"},
        {"Z:EMA(2+3,4)+C;", "E:=EMA(2+3,4);Z:E+C;"},       // an argument of numbers alone
        {"Z:SMA(C-O,0,1)+C;", "D:=C-O;E:=SMA(D,0,1);Z:E+C;"}, // no period: no value
    };
    for (const auto& k : cases)
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(k[0]), LineOfFormula(source).Last(k[1]))) << k[0];
}

TEST_F(OperatorChainTest, ShortWindowExtremesAreTheQueuesBitForBit)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, closes);
    std::vector<double> c;
    for (double v : closes)
        c.push_back(std::isnan(v) ? NV : std::llround(v * 100) / 100.0);
    // The extreme of each window's values the function takes, the first of equal ones (a zero's
    // sign included), from the first bar with a value on; the no-value marker is the highest.
    auto rule = [](const std::vector<double>& x, int n, bool highest) {
        size_t first = 0;
        while (first < x.size() && x[first] == NV)
            ++first;
        std::vector<double> out(x.size(), NV);
        for (size_t i = first; i < x.size(); ++i) {
            bool any = false;
            double m = 0;
            for (size_t k = i + 1 >= size_t(n) ? i + 1 - size_t(n) : 0; k <= i; ++k) {
                const double v = x[k];
                if (highest ? !(v > -2147483648.0) : !(v < NV))
                    continue;
                if (!any || (highest ? v > m : v < m))
                    m = v;
                any = true;
            }
            if (any)
                out[i] = m;
        }
        return out;
    };
    std::vector<double> zeros; // +0 and -0 by turns, and no value where the close has none
    for (double v : c)
        zeros.push_back(v == NV ? NV : (v - 10) * 0);
    for (int n : {1, 2, 5, 9, 10, 31, 32, 33, 1200}) {
        const std::string p = std::to_string(n);
        EXPECT_TRUE(SameBits(Eval("HHV(C," + p + ")"), rule(c, n, true))) << n;
        EXPECT_TRUE(SameBits(Eval("LLV(C," + p + ")"), rule(c, n, false))) << n;
        EXPECT_TRUE(SameBits(Eval("HHV((C-10)*0," + p + ")"), rule(zeros, n, true))) << n;
        EXPECT_TRUE(SameBits(Eval("LLV((C-10)*0," + p + ")"), rule(zeros, n, false))) << n;
    }
}

TEST_F(OperatorChainTest, RepeatedCallsAndExtremesReadInsideAChainGiveTheLinesBits)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, EdgeCloses());
    // Each against the calls computed whole as lines of their own, which the chain then reads.
    const char* const cases[][2] = {
        {"Z:100*(HHV(C,10)-C)/(HHV(C,10)-LLV(O,10));", "XA:=HHV(C,10);XB:=LLV(O,10);Z:100*(XA-C)/(XA-XB);"},
        {"Z:(C-LLV(O,9))/(HHV(C,9)-LLV(O,9))*100;", "XA:=LLV(O,9);XB:=HHV(C,9);Z:(C-XA)/(XB-XA)*100;"},
        // Periods of the direct windows' edges, of the queue, of none, per bar and without value.
        {"Z:HHV(C,1)-LLV(C,2)+HHV(O,31)*0;", "XA:=HHV(C,1);XB:=LLV(C,2);XD:=HHV(O,31);Z:XA-XB+XD*0;"},
        {"Z:HHV(C,32)-LLV(C,33);", "XA:=HHV(C,32);XB:=LLV(C,33);Z:XA-XB;"},
        {"Z:HHV(C,1200)-LLV(O,1200)+C;", "XA:=HHV(C,1200);XB:=LLV(O,1200);Z:XA-XB+C;"},
        {"Z:HHV(C,0)+LLV(C,-3)*2;", "XA:=HHV(C,0);XB:=LLV(C,-3);Z:XA+XB*2;"},
        {"Z:HHV(C,2.9)-LLV(O,9.5);", "XA:=HHV(C,2.9);XB:=LLV(O,9.5);Z:XA-XB;"},
        {"N:=IF(C>10,3,5);Z:HHV(C,N)-LLV(O,N);", "N:=IF(C>10,3,5);XA:=HHV(C,N);XB:=LLV(O,N);Z:XA-XB;"},
        {"Z:HHV(C,1/0)-C;", "XA:=HHV(C,1/0);Z:XA-C;"},
        // Arguments that are chains themselves; +0 and -0 by turns.
        {"Z:HHV(C-O,5)+LLV(C-O,5)*0+HHV(C-O,5);", "XA:=HHV(C-O,5);XB:=LLV(C-O,5);Z:XA+XB*0+XA;"},
        {"Z:HHV((C-10)*0,3)-LLV((C-10)*0,3);", "XA:=HHV((C-10)*0,3);XB:=LLV((C-10)*0,3);Z:XA-XB;"},
        // Calls alike but for one argument are each their own.
        {"Z:HHV(C,5)-HHV(C,6)+LLV(C,5)-LLV(O,5);", "XA:=HHV(C,5);XB:=HHV(C,6);XD:=LLV(C,5);XF:=LLV(O,5);Z:XA-XB+XD-XF;"},
        {"Z:HHV(C-O,5)-HHV(O-C,5);", "XA:=HHV(C-O,5);XB:=HHV(O-C,5);Z:XA-XB;"},
        // An extreme read by an average, and other repeated calls.
        {"Z:EMA(HHV(C,5),3);", "XA:=HHV(C,5);Z:EMA(XA,3);"},
        {"Z:MA(C,20)+2*STD(C,20)-2*STD(C,20);", "XS:=STD(C,20);XM:=MA(C,20);Z:XM+2*XS-2*XS;"},
        {"Z:(C-MA(C,14))/(0.015*AVEDEV(C,14))+AVEDEV(C,14);", "XM:=MA(C,14);XA:=AVEDEV(C,14);Z:(C-XM)/(0.015*XA)+XA;"},
        {"Z:C-REF(C,1)+REF(C,1);", "XR:=REF(C,1);Z:C-XR+XR;"},
        // A line computed beside the one before it reads the calls that line computed whole.
        {"XM:MA(C,20);U:XM+2*STD(C,20);Z:XM-2*STD(C,20);", "XM:MA(C,20);XS:=STD(C,20);U:XM+2*XS;Z:XM-2*XS;"},
        {"XM:MA(C,20);U:XM+2*STD(C,20);Z:XM-2*STD(C,21);", "XM:MA(C,20);XS:=STD(C,21);U:XM+2*STD(C,20);Z:XM-2*XS;"},
        {"U:C+STD(C-O,5)+HHV(C,5);Z:C-STD(C-O,5)-HHV(C,5);", "XS:=STD(C-O,5);XH:=HHV(C,5);U:C+XS+XH;Z:C-XS-XH;"},
        {"U:C*AVEDEV(C,14);Z:C/AVEDEV(C,14);", "XA:=AVEDEV(C,14);U:C*XA;Z:C/XA;"},
    };
    for (const auto& k : cases)
        EXPECT_TRUE(SameBits(LineOfFormula(source).Last(k[0]), LineOfFormula(source).Last(k[1]))) << k[0];
    // Series shorter than the windows, and a flat one (every range 0).
    for (const std::vector<double>& bars : {std::vector<double>{10.5, kGap, 11, 9.25}, std::vector<double>(600, 12.5)}) {
        Load(bars, bars);
        for (const auto& k : cases)
            EXPECT_TRUE(SameBits(LineOfFormula(source).Last(k[0]), LineOfFormula(source).Last(k[1])))
                << k[0] << " over " << bars.size() << " bars";
    }
}

// Each call gives the next number: a function whose value depends on the calls before it.
int g_calls = 0;
DoubleValue* NextNumber(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int*)
{
    result->value = ++g_calls;
    return result;
}

TEST_F(OperatorChainTest, AnOperatorRepeatedInALineGivesTheBitsOfEachCopyComputedAlone)
{
    // Each against the copies computed as lines of their own, which the chain then reads.
    const char* const cases[][2] = {
        {"Z:(C-O)*(C-O);", "XA:=C-O;Z:XA*XA;"},
        {"Z:(C-O)/(C+O)+(C-O)*(C+O);", "XA:=C-O;XB:=C+O;Z:XA/XB+XA*XB;"},
        {"Z:100*(C-REF(C,12))/REF(C,12)+(C-REF(C,12));", "XR:=REF(C,12);XA:=C-XR;Z:100*XA/XR+XA;"},
        {"Z:((C-O)*2)/((C-O)*2+1)-(C-O);", "XA:=C-O;XB:=XA*2;Z:XB/(XB+1)-XA;"},
        {"Z:-(C-O)+(-(C-O))/2;", "XA:=-(C-O);Z:XA+XA/2;"},
        {"Z:(C-X)*(C-X)+(C-X);", "XA:=C-X;Z:XA*XA+XA;"},
        {"Z:(C-O)/0+(C-O)/0;", "XA:=(C-O)/0;Z:XA+XA;"},
        // Alike but for a number, the order of the operands or the operator: each its own.
        {"Z:(C*2-O)-(C*3-O);", "XA:=C*2-O;XB:=C*3-O;Z:XA-XB;"},
        {"Z:(C-O)+(O-C);", "XA:=C-O;XB:=O-C;Z:XA+XB;"},
        {"Z:(C-O)*(C+O)/(C*O);", "XA:=C-O;XB:=C+O;XD:=C*O;Z:XA*XB/XD;"},
        // A copy inside IF is IF's own.
        {"Z:IF(C>O,C-O,O-C)+(C-O);", "XA:=C-O;XB:=O-C;Z:IF(C>O,XA,XB)+XA;"},
    };
    const std::vector<double> edges = EdgeCloses();
    for (const std::vector<double>& bars : {edges, std::vector<double>{10.5, kGap, 11, 9.25}, std::vector<double>(600, 12.5)}) {
        std::vector<double> opens(bars.rbegin(), bars.rend());
        Load(bars, opens);
        for (const auto& k : cases)
            EXPECT_TRUE(SameBits(LineOfFormula(source).Last(k[0]), LineOfFormula(source).Last(k[1])))
                << k[0] << " over " << bars.size() << " bars";
    }
    // A function whose calls differ is called for each copy: the two copies differ by 1.
    functions.Add("NEXTNUMBER", new CFunExpresion(0xFFFF, "NEXTNUMBER", 0, NextNumber));
    Load(edges, edges);
    for (const char* text : {"Z:(C*0+NEXTNUMBER)-(C*0+NEXTNUMBER);", "Z:(C*0-NEXTNUMBER)-(C*0-NEXTNUMBER);"}) {
        const std::vector<double> z = LineOfFormula(source).Last(text);
        ASSERT_EQ(z.size(), edges.size()) << text;
        for (size_t i = 0; i < z.size(); ++i) {
            if (!std::isnan(edges[i])) {
                EXPECT_EQ(std::fabs(z[i]), 1.0) << text << " bar " << i;
            }
        }
    }
}

// A walk without gaps after 20 leading bars without value, with a flat run and zeros: blocks
// whose windows have no gap, as well as the edges.
std::vector<double> GaplessCloses(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> cents(-40, 40);
    std::vector<double> closes(1100);
    int price = 1000;
    for (size_t i = 0; i < closes.size(); ++i) {
        price = std::max(1, price + cents(random));
        if (i < 20)
            closes[i] = kGap;
        else if (i >= 600 && i < 800)
            closes[i] = i < 700 ? 12.5 : 0.0;
        else
            closes[i] = price / 100.0;
    }
    return closes;
}

TEST_F(OperatorChainTest, ChoicesRunningTotalsAndDeviationsKeepTheFunctionsRules)
{
    for (const auto& [closes, opens] : {std::pair{GaplessCloses(7), GaplessCloses(8)}, std::pair{EdgeCloses(), GaplessCloses(9)}}) {
        Load(closes, opens);
        auto cents = [](const std::vector<double>& v) {
            std::vector<double> out;
            for (double x : v)
                out.push_back(std::isnan(x) ? NV : std::llround(x * 100) / 100.0);
            return out;
        };
        const std::vector<double> c = cents(closes), o = cents(opens);
        const size_t L = c.size();
        auto chooses = [](double v) { return v != NV && v != 0.0; };
        // IF picks its second argument where the first holds, else its third.
        std::vector<double> pick(L), pickNumber(L), pickNone(L), nested(L);
        for (size_t i = 0; i < L; ++i) {
            const double up = c[i] == NV || o[i] == NV ? NV : c[i] > o[i] ? 1.0 : 0.0;
            const double down = c[i] == NV || o[i] == NV ? NV : c[i] < o[i] ? 1.0 : 0.0;
            pick[i] = chooses(up) ? c[i] : o[i];
            pickNumber[i] = chooses(up) ? c[i] : 5.0;
            pickNone[i] = chooses(up) ? NV : o[i];
            nested[i] = chooses(up) ? c[i] : chooses(down) ? (o[i] == NV ? NV : -o[i]) : 0.0;
        }
        EXPECT_TRUE(SameBits(Eval("IF(C>O,C,O)"), pick));
        EXPECT_TRUE(SameBits(Eval("IF(C>O,C,5)"), pickNumber));
        EXPECT_TRUE(SameBits(Eval("IF(C>O,1/0,O)"), pickNone));
        EXPECT_TRUE(SameBits(Eval("IF(C>O,C,IF(C<O,-O,0))"), nested));
        EXPECT_TRUE(SameBits(Eval("IF(1,C,O)"), c));
        // The running total takes the valid values as the sliding window does.
        std::vector<DoubleValue> records(c.begin(), c.end());
        SlidingWindow window(records.data());
        std::vector<double> total(L, NV);
        size_t first = 0;
        while (first < L && c[first] == NV)
            ++first;
        for (size_t i = 0; i < L; ++i) {
            window.Push(int(i));
            if (i >= first && window.Valid() > 0)
                total[i] = window.Sum();
        }
        EXPECT_TRUE(SameBits(Eval("SUM(C,0)"), total));
        // Periods below 1 are the running total too; COUNT counts the values that are not 0.
        EXPECT_TRUE(SameBits(Eval("SUM(C,0.5)"), total));
        EXPECT_TRUE(SameBits(Eval("SUM(C,-3)"), total));
        std::vector<double> counted(L, NV);
        for (size_t i = first, held = 0; i < L; ++i)
            counted[i] = double(held += c[i] != NV && c[i] != 0.0);
        EXPECT_TRUE(SameBits(Eval("COUNT(C,0)"), counted));
        EXPECT_TRUE(SameBits(Eval("COUNT(C<>0,0)"), Eval("COUNT(C,0)")));
        // Each window's mean, then the deviations from it, each summed from its oldest bar on.
        for (int n : {1, 2, 7, 14, 33}) {
            std::vector<double> avedev(L, NV), devsq(L, NV);
            for (size_t i = 0; i < L; ++i) {
                if (i + 1 < size_t(n))
                    continue;
                double sum = 0;
                int valid = 0;
                for (size_t k = i + 1 - size_t(n); k <= i; ++k)
                    if (c[k] != NV) {
                        sum += c[k];
                        ++valid;
                    }
                if (valid == 0)
                    continue;
                const double mean = sum / n;
                double absolute = 0, squares = 0;
                for (size_t k = i + 1 - size_t(n); k <= i; ++k)
                    if (c[k] != NV) {
                        absolute += std::fabs(c[k] - mean);
                        squares += (c[k] - mean) * (c[k] - mean);
                    }
                devsq[i] = squares;
                if (i >= first + size_t(n) - 1 && c[i] != NV)
                    avedev[i] = absolute / n;
            }
            EXPECT_TRUE(SameBits(Eval("AVEDEV(C," + std::to_string(n) + ")"), avedev)) << n;
            EXPECT_TRUE(SameBits(Eval("DEVSQ(C," + std::to_string(n) + ")"), devsq)) << n;
        }
    }
}

TEST_F(OperatorChainTest, TwoAveragesOfBarsOfTheirOwnInOneChainGiveEachAveragesBits)
{
    // Each against the averages computed whole as lines of their own, which the chain then reads.
    const char* const cases[][2] = {
        // RSI's: the groups of the two fall alike, one flat (all zeros) where the other is not.
        {"Z:SMA(MAX(C-REF(C,1),0),14,1)/SMA(ABS(C-REF(C,1)),14,1)*100;",
         "XU:=SMA(MAX(C-REF(C,1),0),14,1);XA:=SMA(ABS(C-REF(C,1)),14,1);Z:XU/XA*100;"},
        {"Z:SMA(MAX(C-REF(C,1),0),6,1)/SMA(ABS(C-REF(C,1)),12,5);",
         "XU:=SMA(MAX(C-REF(C,1),0),6,1);XA:=SMA(ABS(C-REF(C,1)),12,5);Z:XU/XA;"},
        // Their difference: no joined lead, the two computed side by side all the same.
        {"Z:SMA(MAX(C-O,0),6,1)-SMA(ABS(C-O),6,1);", "XU:=SMA(MAX(C-O,0),6,1);XA:=SMA(ABS(C-O),6,1);Z:XU-XA;"},
        // Bars whose gaps fall elsewhere, and whose first values come at other bars.
        {"Z:SMA(C,5,1)*SMA(O,5,2);", "XU:=SMA(C,5,1);XA:=SMA(O,5,2);Z:XU*XA;"},
        {"Z:EMA(C,3)+SMA(C-O,7,2);", "XU:=EMA(C,3);XA:=SMA(C-O,7,2);Z:XU+XA;"},
        {"Z:SMA(REF(C,300),4,1)/SMA(C,4,1);", "XU:=SMA(REF(C,300),4,1);XA:=SMA(C,4,1);Z:XU/XA;"},
        {"Z:EMA(C,4)/EMA(REF(C,2),4);", "XU:=EMA(C,4);XA:=EMA(REF(C,2),4);Z:XU/XA;"},
        // A NaN once C is above 10, and zeros of either sign.
        {"Z:SMA(IF(C>10,EXP(1000)-EXP(1000),C),5,1)+SMA(C,5,1);",
         "XU:=SMA(IF(C>10,EXP(1000)-EXP(1000),C),5,1);XA:=SMA(C,5,1);Z:XU+XA;"},
        {"Z:SMA((C-10)*0,3,1)-SMA((O-10)*0,3,1)*2;", "XU:=SMA((C-10)*0,3,1);XA:=SMA((O-10)*0,3,1);Z:XU-XA*2;"},
        // Nodes both arguments compute, once: at the end of one, nested, inside IF, alike but for
        // an argument, without value throughout.
        {"Z:SMA(MAX((C-O)*2,0),6,1)/SMA(ABS((C-O)*2),6,1);",
         "XU:=SMA(MAX((C-O)*2,0),6,1);XA:=SMA(ABS((C-O)*2),6,1);Z:XU/XA;"},
        {"Z:SMA(C-O,6,1)/SMA(ABS(C-O),6,1)+SMA(ABS(C-O),6,1)/SMA(C-O,6,1);",
         "XU:=SMA(C-O,6,1);XA:=SMA(ABS(C-O),6,1);Z:XU/XA+XA/XU;"},
        {"Z:SMA(MAX(C-O,0),6,1)/SMA(IF(C>O,C-O,O-C),6,1);",
         "XU:=SMA(MAX(C-O,0),6,1);XA:=SMA(IF(C>O,C-O,O-C),6,1);Z:XU/XA;"},
        {"Z:SMA(MAX(C-O,0),6,1)-SMA(ABS(C-REF(O,1)),6,1)+SMA(MIN(O-C,0),6,1);",
         "XU:=SMA(MAX(C-O,0),6,1);XA:=SMA(ABS(C-REF(O,1)),6,1);XB:=SMA(MIN(O-C,0),6,1);Z:XU-XA+XB;"},
        {"Z:SMA(MAX(C-1/0,0),6,1)+SMA(ABS(C-1/0),6,1)+C;",
         "XU:=SMA(MAX(C-1/0,0),6,1);XA:=SMA(ABS(C-1/0),6,1);Z:XU+XA+C;"},
        // Three: two side by side and the third alone; the same bars twice.
        {"Z:SMA(C,3,1)+SMA(O,4,1)+SMA(C-O,5,1);", "XU:=SMA(C,3,1);XA:=SMA(O,4,1);XB:=SMA(C-O,5,1);Z:XU+XA+XB;"},
        {"Z:SMA(C-O,3,1)/EMA(C-O,3);", "XU:=SMA(C-O,3,1);XA:=EMA(C-O,3);Z:XU/XA;"},
        // An average of another's average, beside a third; one without a period.
        {"Z:EMA(EMA(C,3),3)-EMA(O,5);", "XU:=EMA(EMA(C,3),3);XA:=EMA(O,5);Z:XU-XA;"},
        {"Z:SMA(C,0,1)+SMA(O,3,1);", "XU:=SMA(C,0,1);XA:=SMA(O,3,1);Z:XU+XA;"},
    };
    const std::vector<std::vector<double>> series[] = {
        {EdgeCloses(), GaplessCloses(11)},
        {GaplessCloses(12), EdgeCloses()},
        {GaplessCloses(13), GaplessCloses(14)},
        {{10.5, kGap, 11, 9.25}, {10, 10, kGap, 12}}, // shorter than the groups and the windows
        {std::vector<double>(600, 12.5), std::vector<double>(600, 12.5)}, // flat
    };
    for (const auto& bars : series) {
        Load(bars[0], bars[1]);
        for (const auto& k : cases)
            EXPECT_TRUE(SameBits(LineOfFormula(source).Last(k[0]), LineOfFormula(source).Last(k[1])))
                << k[0] << " over " << bars[0].size() << " bars";
    }
}

TEST_F(OperatorChainTest, AveragesOverARunOfZerosTakeTheOneBarStepsBitForBit)
{
    // A first bar of k, then +0 throughout; against the same bars with a gap after each, where
    // every step is a one-bar step: the valid bars of the second are the bars of the first. Down
    // to the smallest numbers, where the products reach -0 and 0.
    std::vector<double> run(1100, 0.0), gapped;
    run[0] = 1;
    for (size_t i = 0; i < run.size(); ++i) {
        gapped.push_back(run[i]);
        if (i > 0)
            gapped.push_back(kGap);
    }
    const std::vector<double>* bars[] = {&run, &gapped};
    for (const char* k : {"3.75", "-3.75", "POW(0.001,102)", "-POW(0.001,102)", "POW(0.5,1074)", "-POW(0.5,1074)"}) {
        const std::string x = std::string("C*(") + k + ")+0";
        for (const std::string& text : {"Z:SMA(" + x + ",2,1);", "Z:SMA(" + x + ",14,1)*1;", "Z:EMA(" + x + ",5);",
                                        "Z:SMA(" + x + ",2,1)+SMA(MAX(" + x + ",0),14,3);"}) {
            std::vector<double> lines[2];
            for (int b = 0; b < 2; ++b) {
                Load(*bars[b], *bars[b]);
                lines[b] = LineOfFormula(source).Last(text);
            }
            std::vector<double> valid;
            for (size_t i = 0; i < lines[1].size(); ++i)
                if (i == 0 || i % 2 == 1)
                    valid.push_back(lines[1][i]);
            EXPECT_TRUE(SameBits(lines[0], valid)) << text;
        }
    }
}

// The formula with each IF outside another computed whole by the function, as the argument of a
// shift by no bars.
std::string ChoicesWhole(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "IF(") != 0) {
            out += text[i++];
            continue;
        }
        size_t end = i + 3;
        for (int depth = 1; end < text.size() && depth > 0; ++end)
            depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
        out += "REF(" + text.substr(i, end - i) + ",0)";
        i = end;
    }
    return out;
}

TEST_F(OperatorChainTest, ChoicesInsideAChainKeepTheFunctionsBitsErrorsAndFlags)
{
    // IF's arguments report no error and pass no flag to the line, whatever they hold.
    const char* const choices[] = {
        "IF(C>REF(C,1),V,IF(C<REF(C,1),-V,0))", // OBV's
        "IF(C>O,C,O)",
        "IF(C,C,O)",
        "IF(C>O,C,5)",
        "IF(C>O,5,C)*2",
        "IF(C>O,1/0,O)",
        "IF(C>O,SQRT(-1),C)+1/0",
        "IF(C>O,SQRT(C-10),LOG(O-10))",
        "IF(1,C,O)",
        "IF(0,C,5)",
        "IF(1/0,C,O)",
        "IF(C>O,REF(C,5),REF(O,2000))",
        "IF(C>O,HHV(C,5),LLV(O,40))",
        "IF(C>O,MA(C,5),C)+MA(C,5)",
        "MA(C,5)+IF(C>O,MA(C,5),0)",
        "IF(C>O,REF(C,1),0)+IF(C<O,REF(C,1),1)-REF(C,1)",
        "IF(C>O,DRAWTEXT(C>O,C,'A'),0)",
        "IF(C>O,(C-C)*-1,C-C)",
        "IF(C>O,C,IF(C<O,IF(O>12,-O,O),0))",
        "EMA(IF(C>O,C,O),5)",
        "IF(C>O,C,O)-IF(C<O,C,O)",
        "IF(C>O,C,O)*IF(C<O,1/0,2)",
    };
    std::vector<double> volumes(1100);
    for (size_t i = 0; i < volumes.size(); ++i)
        volumes[i] = i % 37 == 5 ? kGap : double(i % 1000);
    const std::vector<double> edge = EdgeCloses(), gapless = GaplessCloses(5);
    const std::vector<std::vector<double>> series[] = {
        {edge, GaplessCloses(6), volumes},
        {gapless, edge, volumes},
        {{10.5, kGap, 11, 9.25}, {10, 10, kGap, 12}, {3, 4, kGap, 6}}, // shorter than the windows
        {std::vector<double>(600, 12.5), std::vector<double>(600, 12.5), std::vector<double>(600, 7)}, // flat
    };
    for (const auto& bars : series) {
        Load(bars[0], bars[1], bars[2]);
        for (const char* choice : choices) {
            const std::string now = choice, whole = ChoicesWhole(now);
            const std::string where = now + " over " + std::to_string(bars[0].size()) + " bars";
            // As a line, which is computed whole in one chain.
            LineOfFormula line(source), lineWhole(source);
            EXPECT_TRUE(SameBits(line.Last("Z:" + now + ";"), lineWhole.Last("Z:" + whole + ";"))) << where;
            EXPECT_EQ(line.LastFlags(), lineWhole.LastFlags()) << where;
            // In a frame that reports errors.
            std::vector<double> got, want;
            int errors[2] = {};
            uint32_t flags[2] = {};
            for (int k = 0; k < 2; ++k) {
                ClearErrors();
                ExpCalcContext frame(kFrameReportErrors);
                (k ? want : got) = Eval((k ? whole : now) + "*1", &frame);
                errors[k] = GetErrorCount();
                flags[k] = frame.flags & kFrameCarry;
            }
            EXPECT_TRUE(SameBits(got, want)) << where;
            EXPECT_EQ(errors[0], errors[1]) << where;
            EXPECT_EQ(flags[0], flags[1]) << where;
            ClearErrors();
        }
        // Numbers alone choose a number (a shift of a number has no value, so not against one).
        EXPECT_TRUE(SameBits(Eval("IF(1,2,3)+C*0"), Eval("2+C*0")));
        EXPECT_TRUE(SameBits(Eval("IF(1/0,2,3)-C"), Eval("3-C")));
    }
}

// The closes as the source holds them: whole hundredths, no value for a gap.
std::vector<double> AsHeld(const std::vector<double>& closes)
{
    std::vector<double> held;
    for (double v : closes)
        held.push_back(std::isnan(v) ? NV : std::llround(v * 100) / 100.0);
    return held;
}

// a less b bar by bar over the first n bars (no value where either has none), none after them.
std::vector<double> Less(const std::vector<double>& a, const std::vector<double>& b, size_t n)
{
    std::vector<double> out(a.size(), NV);
    for (size_t i = 0; i < n; ++i)
        out[i] = a[i] == NV || b[i] == NV ? NV : a[i] - b[i];
    return out;
}

// The lines of one formula over the source, each computed when the test says: whole (count 0)
// into a new record as the formula pages compute them, or over the first count bars as a chart
// does; and each line's values.
class StepLines {
public:
    StepLines(CKtDataSource& source, const std::string& text, double n = kNoValue) : source_(source)
    {
        // With n, the formula has the parameter N of that value.
        if (n != kNoValue)
            e_.AddParam("N", new CNumericValue(n));
        EXPECT_EQ(e_.Compile(text), 0) << text;
        CMapVariabile* variables = e_.GetVariables();
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i)
            lines_.push_back(std::make_unique<CLineProperty>());
    }
    // Into a new record, or (keep) into the line's record as it is, as a chart computes again.
    void Calc(int i, int count = 0, CKtDataSource* other = nullptr, int first = 0, bool keep = false)
    {
        CValue* variable = e_.GetVariables() ? e_.GetVariables()->GetAt(i) : nullptr;
        ASSERT_NE(variable, nullptr) << i;
        if (!keep)
            lines_[size_t(i)] = std::make_unique<CLineProperty>();
        lines_[size_t(i)]->dataSource = other ? other : &source_;
        variable->CalcSeries(lines_[size_t(i)].get(), first, count, nullptr, nullptr);
    }
    void CalcAll(int count = 0)
    {
        for (int i = 0; i < int(lines_.size()); ++i)
            Calc(i, count);
    }
    std::vector<double> Values(int i) const
    {
        std::vector<double> out;
        const CLineProperty& line = *lines_[size_t(i)];
        for (int b = 0; b < line.count; ++b)
            out.push_back(double(line.series[b].value));
        return out;
    }
    CLineProperty& Line(int i) { return *lines_[size_t(i)]; }
    CMapVariabile* Variables() const { return e_.GetVariables(); }
    void SetN(double n)
    {
        CValue* value = nullptr;
        ASSERT_TRUE(e_.GetParamMap() && e_.GetParamMap()->Lookup("N", value));
        static_cast<CNumericValue*>(value)->SetValue(n);
    }
    int Count() const { return int(lines_.size()); }

private:
    CKtDataSource& source_;
    CExpression e_;
    std::vector<std::unique_ptr<CLineProperty>> lines_;
};

TEST_F(OperatorChainTest, ALineThatIsAPriceShiftedReadsInChainsAsItsSeriesHoldsIt)
{
    // Gaps from the first bar on, flat runs and zeros, longer than a few blocks.
    const std::vector<double> closes = EdgeCloses();
    Load(closes, closes);
    const std::vector<double> c = AsHeld(closes);
    const int count = int(c.size());
    const auto shifted = [&](const std::vector<double>& x, double by) {
        std::vector<double> out;
        for (int i = 0; i < count; ++i) {
            const double j = double(i) - std::trunc(by);
            out.push_back(j >= 0 && j < double(count) ? x[size_t(j)] : NV);
        }
        return out;
    };
    // The shift by none, one bar, a block and one more, the whole series and beyond it, ahead; by
    // a number per bar and by a parameter-like line, which stay reads of the line's series.
    const struct {
        const char* shift;
        double by; // NaN: by the bar's own period
    } shifts[] = {{"0", 0}, {"1", 1}, {"12", 12}, {"256", 256}, {"257", 257}, {"1099", 1099}, {"1100", 1100},
                  {"5000", 5000}, {"-3", -3}, {"2.7", 2.7}, {"IF(C>10,1,3)", kGap}};
    // What reads the line: one node (one loop over the rest), a chain, a choice between the line
    // and the closes, the line twice, and an average reading a chain of it.
    const char* readers[] = {"C-LC", "(C-LC)*1", "IF(C>LC,LC,C)-LC", "LC*LC-C", "SMA(MAX(C-LC,0),3,1)"};
    for (const auto& k : shifts) {
        std::vector<double> x;
        if (std::isnan(k.by)) {
            for (int i = 0; i < count; ++i) {
                const int by = c[size_t(i)] != NV && c[size_t(i)] > 10 ? 1 : 3;
                x.push_back(i >= by ? c[size_t(i - by)] : NV);
            }
        } else {
            x = shifted(c, k.by);
        }
        for (const char* reader : readers) {
            const std::string text = std::string("LC:=REF(C,") + k.shift + ");Z:" + reader + ";";
            // Whole, where the chain may read the closes shifted; over the bars, as a chart computes
            // it, where it reads the line's series: bit for bit the same.
            StepLines whole(source, text), ranged(source, text);
            whole.CalcAll();
            ranged.CalcAll(count);
            EXPECT_TRUE(SameBits(whole.Values(0), x)) << text;
            EXPECT_TRUE(SameBits(whole.Values(1), ranged.Values(1))) << text;
            // The line computed whole, the reader over the bars from the first, and from a later one.
            StepLines mixed(source, text);
            mixed.Calc(0);
            mixed.Calc(1, count);
            EXPECT_TRUE(SameBits(mixed.Values(1), ranged.Values(1))) << text << " over the bars";
            mixed.Calc(1, count, nullptr, 300);
            std::vector<double> fromLater = ranged.Values(1);
            std::fill(fromLater.begin(), fromLater.begin() + 300, NV);
            EXPECT_TRUE(SameBits(mixed.Values(1), fromLater)) << text << " from a later bar";
        }
        const std::string one = std::string("LC:=REF(C,") + k.shift + ");Z:C-LC;";
        StepLines lines(source, one);
        lines.CalcAll();
        EXPECT_TRUE(SameBits(lines.Values(1), Less(c, x, c.size()))) << one;
    }
}

TEST_F(OperatorChainTest, ALineThatIsAPriceShiftedIsReadFromItsSeriesOnceTheBarsOrItsSeriesChange)
{
    const std::vector<double> closes = EdgeCloses();
    Load(closes, closes);
    const std::vector<double> c = AsHeld(closes);
    const int count = int(c.size());
    std::vector<double> x(size_t(count), NV);
    for (int i = 1; i < count; ++i)
        x[size_t(i)] = c[size_t(i - 1)];
    const std::string text = "LC:=REF(C,1);Z:C-LC;";
    {
        // New bars after the line: the reader takes the new closes less the line's series.
        StepLines lines(source, text);
        lines.Calc(0);
        std::vector<double> moved;
        for (double v : closes)
            moved.push_back(std::isnan(v) ? v : v - 1.0);
        Load(moved, moved);
        lines.Calc(1);
        EXPECT_TRUE(SameBits(lines.Values(1), Less(AsHeld(moved), x, c.size()))) << "new bars";
        Load(closes, closes);
    }
    {
        // The line computed again over fewer bars: the reader has no value past them.
        StepLines lines(source, text);
        lines.Calc(0);
        lines.Calc(0, 300);
        lines.Calc(1);
        EXPECT_TRUE(SameBits(lines.Values(1), Less(c, x, 300))) << "fewer bars";
    }
    {
        // The line computed whole and then over the bars from a later one has no value before it,
        // nor the reader.
        StepLines lines(source, text);
        lines.Calc(0);
        lines.Calc(0, count, nullptr, 300);
        lines.Calc(1);
        std::vector<double> fromLater = x;
        std::fill(fromLater.begin(), fromLater.begin() + 300, NV);
        EXPECT_TRUE(SameBits(lines.Values(1), Less(c, fromLater, c.size()))) << "line from a later bar";
    }
    {
        // The line computed over its own record again after new bars keeps its values where the
        // new closes have none (a chart's record), and the reader reads those values.
        StepLines lines(source, text);
        lines.Calc(0, count);
        size_t gap = 100;
        while (c[gap] == NV)
            ++gap;
        std::vector<double> gapped = closes;
        gapped[gap] = kGap;
        Load(gapped, gapped);
        lines.Calc(0, count, nullptr, 0, true);
        lines.Calc(1);
        std::vector<double> now = c;
        now[gap] = NV;
        EXPECT_TRUE(SameBits(lines.Values(1), Less(now, x, c.size()))) << "a record computed again";
        Load(closes, closes);
    }
    {
        // A shift by a parameter changed after the line: the reader reads what the line holds.
        StepLines lines(source, "LC:=REF(C,N);Z:C-LC;", 1);
        lines.Calc(0);
        lines.SetN(3);
        lines.Calc(1);
        EXPECT_TRUE(SameBits(lines.Values(1), Less(c, x, c.size()))) << "a parameter changed";
    }
    {
        // One bar of the reader is the one number of that bar.
        StepLines lines(source, text);
        lines.Calc(0);
        ExpCalcContext frame(kFrameOneBar);
        frame.dataSource = &source;
        for (const int bar : {0, 1, 21, 300, count - 1}) {
            frame.barIndex = bar;
            CValue* reader = nullptr;
            ASSERT_TRUE(lines.Variables()->Lookup("Z", reader));
            const double want = Less(c, x, c.size())[size_t(bar)];
            EXPECT_EQ(reader->GetValue(&frame), want) << "bar " << bar;
            EXPECT_EQ(frame.series, nullptr) << "bar " << bar;
        }
    }
    {
        // The reader over another source's bars reads the line's series, not that source's closes.
        CKtDataSource other;
        std::vector<Bar> bars(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            bars[size_t(i)].date = uint32_t(plat::addDays(20100101, i));
            bars[size_t(i)].close = bars[size_t(i)].open = bars[size_t(i)].high = bars[size_t(i)].low = 100 * i;
        }
        const std::vector<uint8_t> otherImages = BarImages(bars);
        other.LoadBars(otherImages.data(), count, 1, 1, 0, 100, 2, kFieldAll, 0);
        std::vector<double> own(c.size());
        for (int i = 0; i < count; ++i)
            own[size_t(i)] = double(i);
        StepLines lines(source, text);
        lines.Calc(0);
        lines.Calc(1, 0, &other);
        EXPECT_TRUE(SameBits(lines.Values(1), Less(own, x, c.size()))) << "another source";
    }
    {
        // The line's record keeps its series whole: the host reads it as it always did.
        StepLines lines(source, text);
        lines.CalcAll();
        EXPECT_TRUE(SameBits(lines.Values(0), x));
        EXPECT_EQ(lines.Line(0).count, count);
    }
}

// Chains, HHV, LLV and REF read a price field from the 8-byte doubles the source keeps beside its
// records: after a reload of the same length, a push of the last bar, a new bar and a deferred
// load, every formula gives what it gives over a source that only ever held those bars.
TEST_F(OperatorChainTest, PriceFieldsReadAsDoublesFollowEveryLoadOfTheSource)
{
    const char* const texts[] = {"C-REF(C,12)", "C-O", "(C-O)*2", "C+1", "ABS(C)", "HHV(C,5)-LLV(O,3)",
                                 "IF(C>REF(C,1),O,IF(C<REF(C,1),-O,0))", "C>O AND O"};
    const auto series = [](int n, int seed) {
        std::vector<double> closes(static_cast<size_t>(n)), opens(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            closes[size_t(i)] = (i * 7 + seed) % 11 == 0 ? kGap : ((i * 37 + seed * 13) % 500) / 100.0;
            opens[size_t(i)] = (i * 5 + seed) % 13 == 0 ? kGap : ((i * 53 + seed * 7) % 500) / 100.0;
        }
        return std::make_pair(closes, opens);
    };
    const auto evalAll = [&](CKtDataSource& over) {
        std::vector<std::vector<double>> got;
        for (const char* text : texts) {
            CExpression e;
            EXPECT_EQ(e.Compile(text), 0) << text;
            ExpCalcContext frame(0u);
            frame.dataSource = &over;
            EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kSeriesMarker) << text;
            std::vector<double>& values = got.emplace_back();
            for (int i = 0; i < frame.count; ++i)
                values.push_back(double(frame.series[i].value));
        }
        return got;
    };
    // Longer than a block and not a multiple of one.
    const int n = 1000;
    const auto [closesA, opensA] = series(n, 1);
    const auto [closesB, opensB] = series(n, 2);
    auto [closesPushed, opensPushed] = series(n, 2);
    closesPushed.back() = 9.99;
    opensPushed.back() = kGap;
    const auto [closesLonger, opensLonger] = series(n + 1, 2);
    struct Case {
        const char* name;
        const std::vector<double>& closes;
        const std::vector<double>& opens;
        int incremental;
        bool deferred;
    };
    const Case cases[] = {{"reload", closesB, opensB, 0, false},
                          {"pushed last bar", closesPushed, opensPushed, 1, false},
                          {"new bar", closesLonger, opensLonger, 1, false},
                          {"deferred reload", closesB, opensB, 0, true}};
    for (const Case& c : cases) {
        Load(c.closes, c.opens);
        const std::vector<uint8_t> later = images;
        Load(closesA, opensA);
        const std::vector<uint8_t> before = images;
        // The same two loads, computed over after the second only and after both.
        CKtDataSource untouched;
        std::vector<std::vector<double>> want, got;
        for (CKtDataSource* over : {&untouched, &source}) {
            over->SetDeferredLoads(false);
            over->LoadBars(before.data(), n, 1, 1, 0, 100, 2, kFieldAll, 0);
            if (over == &source)
                evalAll(source); // the doubles of the bars before
            over->SetDeferredLoads(c.deferred);
            over->LoadBars(later.data(), int(c.closes.size()), 1, 1, 0, 100, 2, kFieldAll, c.incremental);
            (over == &source ? got : want) = evalAll(*over);
        }
        source.SetDeferredLoads(false);
        for (size_t k = 0; k < std::size(texts); ++k)
            EXPECT_TRUE(SameSeries(got[k], want[k])) << c.name << ": " << texts[k];
    }
}

} // namespace
} // namespace formula::test
