// Compiling formula text into trees: precedence, relations, signs, full-width text, definitions.
#include "FormulaFixture.h"

#include "formula/engine/ExprTree.h"

namespace formula::test {
namespace {

using ParserTest = FormulaTest;

TEST_F(ParserTest, RelationsBuildTheirNodeCodes)
{
    struct Case { const char* text; int code; };
    const Case cases[] = {
        {"X>=1", kNodeGreaterEqual}, {"X=>1", kNodeEqual},   {"X!1", kNodeBadOperator},
        {"X<=1", kNodeLessEqual},    {"X<>1", kNodeNotEqual}, {"X!=1", kNodeNotEqual},
        {"X<1", kNodeLess},          {"X>1", kNodeGreater},  {"X>>1", kNodeGreater},
        {"X==1", kNodeEqual},        {"X=1", kNodeEqual},
    };
    for (const Case& c : cases) {
        CExpression e;
        ASSERT_EQ(e.Compile(c.text), 0) << c.text;
        ASSERT_NE(e.GetTree(), nullptr);
        EXPECT_EQ(e.GetTree()->code, c.code) << c.text;
        EXPECT_EQ(Dump(e.GetTree()->left), "96:X") << c.text;
        EXPECT_EQ(Dump(e.GetTree()->right), "64:1") << c.text;
    }
}

TEST_F(ParserTest, ChainsAreLeftAssociative)
{
    EXPECT_EQ(TreeOf("2^3^2"), "94(94(64:2,64:3),64:2)");
    EXPECT_EQ(TreeOf("1-2+3"), "43(45(64:1,64:2),64:3)");
    EXPECT_EQ(TreeOf("8/4/2"), "47(47(64:8,64:4),64:2)");
    CExpression e;
    ASSERT_EQ(e.Compile("2^3^2"), 0);
    EXPECT_EQ(EvaluateRoot(e), 64.0);
    EXPECT_EQ(TreeOf("1+2*3"), "43(64:1,42(64:2,64:3))");
    EXPECT_EQ(TreeOf("A OR B AND X>1"), "164(96:A,165(96:B,62(96:X,64:1)))");
}

TEST_F(ParserTest, UnaryMinusBindsToItsOperand)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {{"-1+2", 1.0}, {"  -1", -1.0}, {"(-1)", -1.0}, {"2*-3", -6.0},
                          {"-2^2", -4.0}, {"1--2", 3.0}, {"－1＋2", 1.0}, {"2^-1", 0.5}};
    for (const Case& c : cases) {
        CExpression e;
        ASSERT_EQ(e.Compile(c.text), 0) << c.text;
        EXPECT_DOUBLE_EQ(EvaluateRoot(e), c.value) << c.text;
    }
    EXPECT_EQ(TreeOf("-X"), "42(64:-1,96:X)");
    // The sign does not swallow the comparison: A is compared with 1, not with -3.
    EXPECT_EQ(TreeOf("A>-1+2"), "62(96:A,43(42(64:-1,64:1),64:2))");
    EXPECT_EQ(TreeOf("A-1"), "45(96:A,64:1)");
}

TEST_F(ParserTest, MathOperatorsTakeOperandWithOrWithoutParentheses)
{
    EXPECT_EQ(TreeOf("SIN X"), TreeOf("SIN(X)"));
    EXPECT_EQ(TreeOf("SIN X"), "151(96:X,_)");
    EXPECT_EQ(TreeOf("ATAN(X)"), "160(96:X,_)");
    EXPECT_EQ(TreeOf("LOGX X+1"), "43(155(96:X,_),64:1)");
}

TEST_F(ParserTest, FullWidthTextCompilesLikeAscii)
{
    EXPECT_EQ(TreeOf("ＣＬＯＳＥ＞ＯＰＥＮ"), TreeOf("CLOSE>OPEN"));
    EXPECT_EQ(TreeOf("CLOSE＞OPEN"), TreeOf("CLOSE>OPEN"));
    EXPECT_EQ(TreeOf("ＭＡ（ＣＬＯＳＥ，５）"), TreeOf("MA(CLOSE,5)"));
    EXPECT_EQ(TreeOf("X《＝１．５"), TreeOf("X<=1.5"));
    EXPECT_EQ(TreeOf("A：＝X；A"), TreeOf("A:=X;A"));
    EXPECT_EQ(TreeOf("X　＋　１"), TreeOf("X + 1"));
}

TEST_F(ParserTest, LogicalWordsStandAlone)
{
    EXPECT_EQ(TreeOf("A AND B"), "165(96:A,96:B)");
    EXPECT_EQ(TreeOf("A && B"), "165(96:A,96:B)");
    EXPECT_EQ(TreeOf("A and(B)"), "165(96:A,96:B)");
    EXPECT_EQ(TreeOf("A OR(B)"), "164(96:A,96:B)");
    EXPECT_EQ(TreeOf("A || B"), "164(96:A,96:B)");
    EXPECT_EQ(TreeOf("A 或 B"), "164(96:A,96:B)");
    EXPECT_EQ(TreeOf("A 并且 B"), "165(96:A,96:B)");
    EXPECT_EQ(TreeOf("ORX"), "96:ORX");
    EXPECT_EQ(TreeOf("!A"), "33(_,96:A)");
    EXPECT_EQ(TreeOf("|X-2|"), "124(45(96:X,64:2),_)");
}

TEST_F(ParserTest, CallsCollectTheirArguments)
{
    CExpression e;
    ASSERT_EQ(e.Compile("MA(CLOSE,5)"), 0);
    nodElement* call = e.GetTree();
    ASSERT_EQ(call->code, kNodeCall);
    EXPECT_EQ(call->NameText(), "MA");
    FunctionParam* param = call->Param();
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->function->GetNameText(), "MA");
    ASSERT_EQ(param->arguments.Count(), 2);
    EXPECT_EQ(Dump(param->arguments.GetAt(0)), "170:CLOSE");
    EXPECT_EQ(Dump(param->arguments.GetAt(1)), "64:5");
    EXPECT_EQ(TreeOf("MA(CLOSE,REF(CLOSE,1))*2"), "42(170:MA(167(170:CLOSE,170:REF(167(170:CLOSE,64:1),_)),_),64:2)");
    EXPECT_EQ(TreeOf("CLOSE()"), "170:CLOSE");
    EXPECT_EQ(FirstError("MA(CLOSE)"), kErrFunctionArguments);
    EXPECT_EQ(FirstError("MA(CLOSE,1,2)"), kErrFunctionArguments);
}

TEST_F(ParserTest, DefinitionsMakeLinesAndVariables)
{
    CExpression e;
    // V is an alias of VOL in the function table, which names resolve before own variables.
    ASSERT_EQ(e.Compile("VV:=CLOSE-OPEN; L1:VV*2, X; CLOSE>OPEN;"), 0);
    CMapVariabile* vars = e.GetVariables();
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->GetOrderCount(), 3);
    EXPECT_EQ(vars->GetAt(0)->GetName(), "VV");
    EXPECT_FALSE(vars->GetAt(0)->HasFlags(kValueOutputLine));
    EXPECT_EQ(vars->GetAt(1)->GetName(), "L1");
    EXPECT_TRUE(vars->GetAt(1)->HasFlags(kValueOutputLine));
    EXPECT_FALSE(vars->GetAt(1)->HasFlags(kValueUnnamedLine));
    EXPECT_EQ(vars->GetAt(2)->GetName(), "DEFAULTDRAWLINE");
    EXPECT_EQ(vars->GetAt(2)->GetFlags(), kValueFormula | kValueOutputLine | kValueUnnamedLine);
    int lines = 0;
    EXPECT_EQ(vars->CountOutputLines(lines), 1);
    EXPECT_EQ(lines, 2);
    // Each definition is a sub-formula of its own whose names resolve through this one.
    CExpression* line = vars->GetAt(1)->GetExpression();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Dump(line->GetTree()), "42(96:VV,64:2)");
    EXPECT_EQ(line->GetParent(), &e);
    EXPECT_EQ(e.GetTree()->code, kNodeSequence);
    EXPECT_EQ(e.GetErrorPos(), -1);
}

TEST_F(ParserTest, UnnamedStatementsGetUniqueLineNames)
{
    CExpression e;
    ASSERT_EQ(e.Compile("CLOSE;OPEN;HIGH"), 0);
    CMapVariabile* vars = e.GetVariables();
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->GetOrderCount(), 3);
    EXPECT_EQ(vars->GetAt(0)->GetName(), "DEFAULTDRAWLINE");
    EXPECT_EQ(vars->GetAt(1)->GetName(), "DEFAULTDRAWLINE(1)");
    EXPECT_EQ(vars->GetAt(2)->GetName(), "DEFAULTDRAWLINE(2)"); // the last one without ";" too
    CExpression single;
    ASSERT_EQ(single.Compile("CLOSE>OPEN"), 0);
    ASSERT_NE(single.GetVariables(), nullptr);
    EXPECT_EQ(single.GetVariables()->GetOrderCount(), 1);
}

TEST_F(ParserTest, AssignmentWithSignAndLineComment)
{
    EXPECT_EQ(TreeOf("A1:-1;"), "166(169:A1(96:A1,42(64:-1,64:1)),_)");
    EXPECT_EQ(TreeOf("CLOSE // last line without a break"), "170:CLOSE");
    EXPECT_EQ(TreeOf("{ brace closed by star-slash */ CLOSE"), "170:CLOSE");
    EXPECT_EQ(TreeOf("/* a */ CLOSE // b\r\n"), "170:CLOSE");
    EXPECT_EQ(TreeOf("'text'"), "96:text");
}

TEST_F(ParserTest, WhileLoopTakesItsShape)
{
    CExpression e;
    ASSERT_EQ(e.Compile("N:=1; WHILE(N<3) BEGIN N:=N+1; END; N;"), 0) << (GetErrorCount() ? GetErrorAt(0)->code : 0);
    const nodElement* seq = e.GetTree();
    ASSERT_EQ(seq->code, kNodeSequence);
    ASSERT_NE(seq->left, nullptr);
    ASSERT_NE(seq->left->left, nullptr);
    const nodElement* loop = seq->left->left->right;
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->code, kNodeWhile);
    ASSERT_NE(loop->data, nullptr);
    ASSERT_NE(loop->left, nullptr);
    EXPECT_EQ(loop->left->code, kNodeWhile);
    EXPECT_EQ(loop->left->left->code, kNodeCall);
    EXPECT_NE(e.GetOrderedOutputs(), nullptr);
}

TEST_F(ParserTest, RecompileReplacesLinesAndStopsAtFirstError)
{
    CExpression e;
    ASSERT_EQ(e.Compile("A1:1;"), 0);
    ASSERT_EQ(e.Recompile(), 0); // the old lines are gone, so A1 is no duplicate
    EXPECT_EQ(e.Compile("NOPE1+NOPE2"), 1);
    EXPECT_EQ(GetErrorAt(0)->code, kErrNoVariable);
    ASSERT_NE(GetErrorAt(0)->name, nullptr);
    EXPECT_EQ(*GetErrorAt(0)->name, "NOPE1");
    EXPECT_EQ(e.GetTree(), nullptr);
    EXPECT_FALSE(e.IsCompiled());
}

} // namespace
} // namespace formula::test
