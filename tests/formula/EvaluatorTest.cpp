// Evaluation over fixture bars: series propagation, markers, pouring into lines, errors, WHILE.
#include "FormulaFixture.h"

#include "formula/engine/Operators.h"
#include "formula/engine/SharedObjectTable.h"

namespace formula::test {
namespace {

int CountErrors(int code)
{
    int n = 0;
    for (int i = 0; i < GetErrorCount(); ++i)
        n += GetErrorAt(i)->code == code;
    return n;
}

TEST_F(EvalTest, ClosePlusOneIsASeriesWithTheGapsOfClose)
{
    CLineProperty line;
    ASSERT_TRUE(Calc("CLOSE+1", line));
    EXPECT_EQ(EngineScalar(), kSeriesMarker);
    ASSERT_EQ(line.count, kBars);
    for (int i = 0; i < kBars; ++i) {
        if (i == 5)
            EXPECT_TRUE(line.series[i].IsNoValue()) << i;
        else
            EXPECT_EQ(+line.series[i].value, i + 1.0) << i;
    }
}

TEST_F(EvalTest, CloseLendsTheSourcesOwnArrayWhichOutlivesTheFrame)
{
    DoubleValue* own = source.GetFieldValues(kFieldClose);
    ASSERT_NE(own, nullptr);
    CExpression e;
    ASSERT_EQ(e.Compile("CLOSE"), 0);
    {
        ExpCalcContext frame(0u);
        EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kSeriesMarker);
        EXPECT_EQ(frame.series, own);
        EXPECT_EQ(frame.count, kBars);
        EXPECT_TRUE(frame.flags & kFrameBorrowed);
    }
    EXPECT_EQ(source.GetFieldValues(kFieldClose), own);
    EXPECT_EQ(+own[7].value, 7.0);
}

TEST_F(EvalTest, NumbersFollowTheNoValueRules)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"1 or 0", 1.0}, {"0 or 0", 0.0}, {"1 and 5/0", 0.0}, {"-1+2", 1.0}, {"2^3", 8.0},
        {"5/0 > 1", 0.0}, {"!0", 1.0}, {"!3", 0.0}, {"!(5/0)", 0.0}, {"|-2|", 2.0},
        {"3 <> 2", 1.0}, {"2 >= 2", 1.0}, {"2 <= 1", 0.0}, {"TG(-1)", std::tan(-1.0)},
        {"SQRT(9)", 3.0}, {"COS(0)", 1.0}, {"ASIN(2)", kNoValue}, {"LOGX(0)", kNoValue},
    };
    for (const Case& c : cases) {
        CExpression e;
        ASSERT_EQ(e.Compile(c.text), 0) << c.text;
        ExpCalcContext frame(0u);
        EXPECT_DOUBLE_EQ(e.Evaluate(e.GetTree(), &frame), c.value) << c.text;
    }
}

TEST_F(EvalTest, DivisionByZeroReportsOnlyForNumbersAndWhenAsked)
{
    CExpression e;
    ASSERT_EQ(e.Compile("5/0"), 0);
    ExpCalcContext quiet(0u);
    EXPECT_EQ(e.Evaluate(e.GetTree(), &quiet), kNoValue);
    EXPECT_EQ(GetErrorCount(), 0);
    ExpCalcContext reporting(kFrameReportErrors);
    EXPECT_EQ(e.Evaluate(e.GetTree(), &reporting), kNoValue);
    EXPECT_EQ(CountErrors(kErrDivideByZero), 1);
    ClearErrors();

    CExpression series;
    ASSERT_EQ(series.Compile("C/0"), 0);
    ExpCalcContext frame(kFrameReportErrors);
    EXPECT_EQ(series.Evaluate(series.GetTree(), &frame), kSeriesMarker);
    ASSERT_EQ(frame.count, kBars);
    for (int i = 0; i < kBars; ++i)
        EXPECT_TRUE(frame.series[i].IsNoValue()) << i;
    EXPECT_EQ(GetErrorCount(), 0);
}

TEST_F(EvalTest, SquareRootOutsideItsDomain)
{
    CExpression e;
    ASSERT_EQ(e.Compile("SQRT(-4)"), 0);
    ExpCalcContext frame(kFrameReportErrors);
    EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kNoValue);
    EXPECT_EQ(CountErrors(kErrLogArgument), 1);
    ClearErrors();
    // Over a series the negative elements go without value and without an error.
    CLineProperty line;
    ASSERT_TRUE(Calc("SQRT(C-4)", line));
    ASSERT_EQ(line.count, kBars);
    EXPECT_TRUE(line.series[3].IsNoValue());
    EXPECT_EQ(+line.series[4].value, 0.0);
    EXPECT_EQ(+line.series[13].value, 3.0);
    EXPECT_EQ(GetErrorCount(), 0);
}

TEST_F(EvalTest, SeriesOperatorsWorkElementWise)
{
    struct Case { const char* text; int bar; double value; };
    const Case cases[] = {
        {"C-O*2", 10, 10 - 9 * 2.0}, {"H-L", 7, 3.0}, {"C>O", 7, 1.0}, {"C=O", 7, 0.0},
        {"C>5/0", 7, kNoValue}, {"C>O", 5, kNoValue}, {"C and 0", 7, 0.0}, {"C or 0", 0, 0.0},
        {"!C", 0, 1.0}, {"1-C", 3, -2.0}, {"10/C", 0, kNoValue}, {"10/C", 2, 5.0},
        // Trigonometry over a series keeps its whole domain, negative elements included.
        {"TG(C-10)", 9, std::tan(-1.0)}, {"ASIN(C-10)", 9, std::asin(-1.0)}, {"ASIN(C-10)", 12, kNoValue},
    };
    for (const Case& c : cases) {
        CLineProperty line;
        ASSERT_TRUE(Calc(c.text, line)) << c.text;
        EXPECT_EQ(line.count, kBars) << c.text;
        if (line.count != kBars)
            continue;
        EXPECT_DOUBLE_EQ(+line.series[c.bar].value, c.value) << c.text;
    }
}

TEST_F(EvalTest, AConstantIsPouredOnlyIntoARange)
{
    CLineProperty none;
    ASSERT_TRUE(Calc("7", none));
    EXPECT_EQ(none.series, nullptr);
    EXPECT_EQ(EngineScalar(), 7.0);
    CLineProperty ten;
    ASSERT_TRUE(Calc("7", ten, 0, 10));
    ASSERT_EQ(ten.count, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(+ten.series[i].value, 7.0);
    CLineProperty noValue;
    ASSERT_TRUE(Calc("5/0", noValue, 0, 10));
    EXPECT_EQ(noValue.series, nullptr);
}

TEST_F(EvalTest, ASeriesMarkerWithoutSeriesPoursAsNoValue)
{
    CLineProperty line;
    ASSERT_TRUE(Calc("PLAYSOUND(1,2,3)", line));
    EXPECT_EQ(EngineScalar(), kSeriesMarker);
    EXPECT_EQ(line.series, nullptr);
    CLineProperty sum;
    ASSERT_TRUE(Calc("PLAYSOUND(1,2,3)+1", sum));
    EXPECT_EQ(EngineScalar(), kNoValue);
}

TEST_F(EvalTest, LinesOfAFormulaReadTheSeriesOfEarlierVariables)
{
    CExpression e;
    ASSERT_EQ(e.Compile("MID:=(H+L)/2; MID*2;"), 0);
    CMapVariabile* vars = e.GetVariables();
    ASSERT_EQ(vars->GetOrderCount(), 2);
    CLineProperty first, second;
    ASSERT_EQ(vars->GetAt(0)->CalcSeries(&first, 0, 0, nullptr, nullptr), 1);
    ASSERT_EQ(vars->GetAt(1)->CalcSeries(&second, 0, 0, nullptr, nullptr), 1);
    ASSERT_EQ(second.count, kBars);
    EXPECT_EQ(+first.series[10].value, 9.5);
    EXPECT_EQ(+second.series[10].value, 19.0);
    // The line's cache lends its series to later references.
    auto* mid = static_cast<CExpValue*>(vars->GetAt(0));
    EXPECT_EQ(mid->GetSeriesCache().series, first.series);
    EXPECT_EQ(mid->GetSeriesCache().count, kBars);
}

TEST_F(EvalTest, OneBarModeReadsOneElement)
{
    CExpression e;
    ASSERT_EQ(e.Compile("CLOSE"), 0);
    ExpCalcContext frame(kFrameOneBar);
    frame.barIndex = 42;
    EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), 42.0);
    frame.barIndex = kBars;
    EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kNoValue);
}

TEST_F(EvalTest, MissingNodesAndNames)
{
    CExpression e;
    ExpCalcContext quiet(0u);
    EXPECT_EQ(e.Evaluate(nullptr, &quiet), kNoValue);
    EXPECT_EQ(GetErrorCount(), 0);
    EXPECT_EQ(e.Evaluate(nullptr, nullptr), kNoValue);
    EXPECT_EQ(CountErrors(kErrNoNode), 1);
    ClearErrors();
    nodElement unknown;
    unknown.code = kNodeName;
    unknown.SetNameText("NOSUCHNAME");
    ExpCalcContext reporting(kFrameReportErrors);
    EXPECT_EQ(e.Evaluate(&unknown, &reporting), kNoValue);
    EXPECT_EQ(CountErrors(kErrUndefinedVariable), 1);
    nodElement bad;
    bad.code = kNodeBadOperator;
    EXPECT_EQ(e.Evaluate(&bad, &reporting), 0.0);
    EXPECT_EQ(CountErrors(kErrOperator), 1);
    nodElement call;
    call.code = kNodeCall;
    EXPECT_EQ(e.Evaluate(&call, &quiet), kNoValue);
    EXPECT_EQ(CountErrors(kErrNoFunction), 1); // raised even when not asked
}

TEST_F(EvalTest, StubsGiveTheirFixedValues)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {{"FOR(1,2,3)", 0.0}, {"HLTCH(1,2,3,4)", kNoValue}, {"ADVANCE", 0.0},
                          {"PLAYSOUND(1,2,3)", kSeriesMarker}, {"COS(0)", 1.0}};
    for (const Case& c : cases) {
        CExpression e;
        ASSERT_EQ(e.Compile(c.text), 0) << c.text;
        ExpCalcContext frame(0u);
        EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), c.value) << c.text;
        EXPECT_EQ(frame.series, nullptr) << c.text;
    }
}

TEST_F(EvalTest, ALineOfAnotherFormulaIsASeriesOperatorsCanUse)
{
    AddFormula("MAC", kKindTech, "M1:C+1; M2:M1*2;");
    CLineProperty line;
    ASSERT_TRUE(Calc("\"MAC.M1\"+1", line));
    ASSERT_EQ(line.count, kBars);
    EXPECT_EQ(+line.series[10].value, 12.0);
    CLineProperty last;
    ASSERT_TRUE(Calc("\"MAC\"", last)); // the formula's last line
    ASSERT_EQ(last.count, kBars);
    EXPECT_EQ(+last.series[10].value, 22.0);
    EXPECT_TRUE(last.series[5].IsNoValue());
}

TEST_F(EvalTest, ACallOnAnotherInstrumentReadsItsAlignedBars)
{
    // The host knows one index whose close is 1000 above the bar number.
    std::vector<Bar> index = DailyBars(kBars);
    for (Bar& b : index)
        if (b.close != kStoredNone)
            b.close += 100000;
    const auto images = BarImages(index);
    const uint8_t known[kCodeInfoSize] = {0x00, 0x11, '1', 'A', '0', '0', '0', '1'};
    CompileBarsAnswer answer{images.data(), kBars, kBarRecordSize};
    SetCompileDataSender([&](uintptr_t code, void*) -> void* {
        switch (code) {
        case kRequestStockByCode: return const_cast<uint8_t*>(known);
        case kRequestBars: return &answer;
        case kRequestPriceUnit: return reinterpret_cast<void*>(intptr_t(100));
        default: return nullptr;
        }
    });
    CLineProperty line;
    ASSERT_TRUE(Calc("\"FUN.1A0001$CLOSE\"-C", line));
    SetCompileDataSender(nullptr);
    ASSERT_EQ(line.count, kBars);
    EXPECT_EQ(+line.series[10].value, 1000.0);
    EXPECT_EQ(source.CodeText(), ""); // the reference is left as it was
}

int g_ticks = 0;
std::vector<int> g_askedAt;
std::vector<bool> g_answers;

DoubleValue* Tick(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int*)
{
    result->value = ++g_ticks;
    return result;
}

bool ScriptedAnswer(const std::string& text)
{
    EXPECT_EQ(text, "循环次数过多是否继续计算?");
    g_askedAt.push_back(g_ticks);
    const bool ok = !g_answers.empty() && g_answers.front();
    if (!g_answers.empty())
        g_answers.erase(g_answers.begin());
    return ok;
}

TEST_F(EvalTest, WhileAsksAfterItsLimitAndOkRaisesIt)
{
    functions.Add("TICK", new CFunExpresion(0xFFFF, "TICK", 0, Tick));
    SetWhileQuestion(ScriptedAnswer);
    CLineProperty line;
    // A condition without value runs no iteration.
    ASSERT_TRUE(Calc("WHILE(5/0) BEGIN T1:=TICK; END", line));
    EXPECT_EQ(g_ticks, 0);
    EXPECT_TRUE(g_askedAt.empty());

    g_answers = {true, false};
    ASSERT_TRUE(Calc("WHILE(1) BEGIN T1:=TICK; END", line));
    ASSERT_EQ(g_askedAt.size(), 2u);
    EXPECT_EQ(g_askedAt[0], 1000); // asked with iteration 1001
    EXPECT_EQ(g_askedAt[1], 1500);
    EXPECT_EQ(g_ticks, 1500);

    // A later loop is allowed 1500 before it asks; without an answer it stops as on Cancel.
    g_ticks = 0;
    g_askedAt.clear();
    SetWhileQuestion(nullptr);
    ASSERT_TRUE(Calc("WHILE(1) BEGIN T1:=TICK; END", line));
    EXPECT_EQ(g_ticks, 1500);
    SetWhileQuestion(ScriptedAnswer);
    g_answers = {false};
    ASSERT_TRUE(Calc("WHILE(1) BEGIN T1:=TICK; END", line));
    ASSERT_EQ(g_askedAt.size(), 1u);
    EXPECT_EQ(g_askedAt[0], 3000);
    SetWhileQuestion(nullptr);
}

TEST_F(EvalTest, WhileBodyStatementsSeeEachOthersNewSeries)
{
    functions.Add("TICK", new CFunExpresion(0xFFFF, "TICK", 0, Tick));
    g_ticks = 0;
    CExpression e;
    // The test reads 1 (go on), the body 2, the next test 3 (stop).
    ASSERT_EQ(e.Compile("WHILE(TICK<3) BEGIN A1:=C*0+TICK; B1:=A1*2; END"), 0);
    ExpCalcContext frame(0u);
    EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kNoValue);
    EXPECT_EQ(g_ticks, 3);
    CValue* b1 = nullptr;
    ASSERT_TRUE(e.GetVariables()->Lookup("B1", b1));
    const SeriesCache& cache = static_cast<CExpValue*>(b1)->GetSeriesCache();
    ASSERT_TRUE(cache.IsValid());
    EXPECT_EQ(+cache.series[10].value, 4.0);
    EXPECT_TRUE(cache.series[5].IsNoValue());
}

TEST_F(EvalTest, ACommaListGivesItsLeftSeriesAndAttachesAttributesOnce)
{
    CExpression e;
    ASSERT_EQ(e.Compile("L2:C, COLORRED, DOT; C, COLORBLUE;"), 0) << GetErrorAt(0)->code;
    CMapVariabile* vars = e.GetVariables();
    ASSERT_EQ(vars->GetOrderCount(), 2);
    auto* a = static_cast<CExpValue*>(vars->GetAt(0));
    ASSERT_NE(a->GetAttributes(), nullptr);
    ASSERT_EQ(a->GetAttributes()->GetOrderCount(), 2);
    EXPECT_EQ(Dump(a->GetAttributes()->GetAt(0)->GetExpression()->GetTree()), "170:COLORRED");
    EXPECT_EQ(Dump(a->GetAttributes()->GetAt(1)->GetExpression()->GetTree()), "170:DOT");
    auto* unnamed = static_cast<CExpValue*>(vars->GetAt(1));
    ASSERT_NE(unnamed->GetAttributes(), nullptr);
    EXPECT_EQ(unnamed->GetAttributes()->GetOrderCount(), 1);
    // The unnamed line computes its comma list: the left operand's series.
    CLineProperty line;
    ASSERT_EQ(unnamed->CalcSeries(&line, 0, 0, nullptr, nullptr), 1);
    ASSERT_EQ(line.count, kBars);
    EXPECT_EQ(+line.series[7].value, 7.0);
    EXPECT_EQ(unnamed->GetAttributes()->GetOrderCount(), 1);
}

} // namespace
} // namespace formula::test
