// Chains of element-wise operators over long series with gaps and zeros, element by element
// against the no-value rules applied one operator at a time.
#include "SeriesFixture.h"

#include <functional>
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
    };
    for (const Case& k : cases) {
        std::vector<double> want;
        for (size_t i = 0; i < c.size(); ++i)
            want.push_back(k.rule(c[i], o[i]));
        EXPECT_TRUE(SameSeries(Eval(k.text), want)) << k.text;
    }
}

} // namespace
} // namespace formula::test
