// Drawing-style, colour and line-style keywords, their result kinds, and RGB.
#include "FormulaFixture.h"

namespace formula::test {
namespace {

using StyleKeywordsTest = FormulaTest;

TEST_F(StyleKeywordsTest, KeywordsGiveTheirNumbersAndKinds)
{
    struct Case { const char* name; double value; int kind; };
    const Case cases[] = {
        {"STICK", 1, -1}, {"COLORSTICK", 2, -1}, {"VOLSTICK", 4, -1}, {"LINESTICK", 8, -1},
        {"CROSSDOT", 16, -1}, {"CIRCLEDOT", 32, -1}, {"POINTDOT", 64, -1}, {"DRAW3D", 0, -1},
        {"LINEDRAW3D", 0, -1}, {"NOTDRAWLINE", 65536, -1}, {"NOTDRAWTEXT", 131072, -1},
        {"NOTDRAWLINETEXT", 196608, -1}, {"NOTDRAW", 1048576, -1}, {"NOTTABLE", 524288, -1},
        {"NOTMAXMIN", 1073741824, -1},
        {"COLORRED", 255, 1}, {"COLORGREEN", 65280, 1}, {"COLORBLUE", 16711680, 1}, {"COLORBLACK", 0, 1},
        {"COLORWHITE", 16777215, -1}, {"COLORGRAY", 12632256, 1}, {"COLORYELLOW", 65535, 1},
        {"COLORCYAN", 12615680, 1}, {"COLORMAGENTA", 16744703, 1}, {"COLORBROWN", 128, 1},
        {"SOLID", 0, 2}, {"DASH", 1, 2}, {"DOT", 2, 2}, {"DASHDOT", 3, 2}, {"DASHDOTDOT", 4, 2},
    };
    for (const Case& c : cases) {
        CValue* found = nullptr;
        ASSERT_TRUE(functions.Lookup(c.name, found)) << c.name;
        double out = -1;
        const int kind = static_cast<CFunExpresion*>(found)->Call(nullptr, nullptr, nullptr, out);
        EXPECT_EQ(out, c.value) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST_F(StyleKeywordsTest, RgbKeepsTheLowByteOfEachIntegerPart)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {{"RGB(255,0,0)", 255}, {"RGB(0,128,192)", 12615680}, {"RGB(256,0,0)", 0},
                          {"RGB(1.9,0,0)", 1}, {"RGB(0,0,1)", 65536}};
    for (const Case& c : cases) {
        CExpression e;
        ASSERT_EQ(e.Compile(c.text), 0) << c.text;
        EXPECT_EQ(EvaluateRoot(e), c.value) << c.text;
    }
    // Fewer than two arguments: 0 with the kind saying nothing was computed.
    CValue* rgb = nullptr;
    ASSERT_TRUE(functions.Lookup("RGB", rgb));
    FunctionParam two;
    nodElement a, b;
    a.code = b.code = kNodeConst;
    two.arguments.Add(&a);
    double out = -1;
    CExpression e;
    EXPECT_EQ(static_cast<CFunExpresion*>(rgb)->Call(&e, &two, nullptr, out), 0);
    EXPECT_EQ(out, 0);
    two.arguments.Add(&b); // two of three: the third node is missing
    out = -1;
    static_cast<CFunExpresion*>(rgb)->Call(&e, &two, nullptr, out);
    EXPECT_EQ(out, 0);
}

} // namespace
} // namespace formula::test
