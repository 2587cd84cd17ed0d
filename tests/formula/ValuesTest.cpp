// Formula values and the ordered variable map: keys, order, unique names, insert texts.
#include "FormulaFixture.h"

#include <map>

namespace formula::test {
namespace {

TEST(MapVariabileTest, KeepsInsertionOrderEvenAfterOverwrite)
{
    CMapVariabile map;
    auto* a = new CNumericValue(1.0);
    auto* b = new CNumericValue(2.0);
    auto* a2 = new CNumericValue(3.0);
    map.Add("A", a);
    map.Add("B", b);
    map.Add("A", a2); // the old value stays in the list
    EXPECT_EQ(map.GetOrderCount(), 3);
    EXPECT_EQ(map.GetAt(0), a);
    EXPECT_EQ(map.GetAt(2), a2);
    EXPECT_EQ(a2->GetName(), "A");
    CValue* found = nullptr;
    ASSERT_TRUE(map.Lookup("A", found));
    EXPECT_EQ(found, a2);
    EXPECT_EQ(map.GetAt(-1), nullptr);
    EXPECT_EQ(map.GetAt(3), nullptr);
    EXPECT_EQ(FreeVariableMap(&map, false), &map); // frees a, b and a2 once each
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.HasOrderList());
}

TEST(MapVariabileTest, AddAtReplacesAndDeletesTheOldValue)
{
    CMapVariabile map;
    map.Add("A", new CNumericValue(1.0));
    map.Add("B", new CNumericValue(2.0));
    auto* fresh = new CNumericValue(9.0);
    map.AddAt("A", fresh, 0);
    EXPECT_EQ(map.GetOrderCount(), 2);
    EXPECT_EQ(map.GetAt(0), fresh);
    EXPECT_EQ(map.GetAt(1)->GetValue(nullptr), 2.0);
    FreeVariableMap(&map, false);
}

TEST(MapVariabileTest, TypedKeysPutTheKindDigitFirst)
{
    struct Case { int kind; const char* key; };
    const Case cases[] = {{0, "KDJ"}, {1, "1KDJ"}, {4, "2KDJ"}, {2, "3KDJ"}, {8, "4KDJ"}, {17, "5KDJ"}, {16, "6KDJ"},
                          {'7', "7KDJ"}};
    for (const Case& c : cases)
        EXPECT_EQ(TypedKey("KDJ", c.kind), c.key) << c.kind;
    CMapVariabile map;
    auto* kdj = new CNumericValue();
    map.Add("2KDJ", kdj);
    CValue* found = nullptr;
    EXPECT_TRUE(map.LookupTyped("KDJ", kKindSystem, found));
    EXPECT_EQ(found, kdj);
    EXPECT_FALSE(map.LookupTyped("KDJ", kKindNone, found));
    EXPECT_TRUE(map.RemoveTyped("KDJ", kKindSystem));
    EXPECT_EQ(map.GetOrderCount(), 0) << "the caller owns the removed value";
    EXPECT_FALSE(map.RemoveTyped("KDJ", kKindSystem));
    delete kdj;
    FreeVariableMap(&map, false);
    const std::map<int, int> icons = {{2, 3}, {4, 4}, {8, 8}, {16, 27}, {17, 9}, {1, 7}, {0, 7}};
    for (auto [kind, icon] : icons)
        EXPECT_EQ(GetExpressImageIndex(kind), icon);
}

TEST(MapVariabileTest, MakeUniqueNameCountsUp)
{
    CMapVariabile map;
    map.Add("1MA", new CNumericValue());
    map.Add("1MA(1)", new CNumericValue());
    map.Add("MA", new CNumericValue());
    EXPECT_EQ(MakeUniqueName(&map, "1MA", "MA"), "1MA(2)");
    EXPECT_EQ(MakeUniqueName(&map, "", "MA"), "MA(1)");
    EXPECT_EQ(MakeUniqueName(&map, "1KDJ", "KDJ"), "1KDJ");
    EXPECT_EQ(MakeUniqueName(nullptr, "1MA", "MA"), "MA");
    FreeVariableMap(&map, false);
}

// A value's name is the key it is stored under, found by the value itself: an equal value
// under another key is not it.
TEST(MapVariabileTest, GetValueNameFindsTheKeyOfThatValue)
{
    CMapVariabile map;
    auto* fast = new CNumericValue();
    auto* slow = new CNumericValue();
    map.Add("FAST", fast);
    map.Add("SLOW", slow);
    CNumericValue outside;
    EXPECT_EQ(GetValueName(&map, slow), "SLOW");
    EXPECT_EQ(GetValueName(&map, fast), "FAST");
    EXPECT_EQ(GetValueName(&map, &outside), "");
    EXPECT_EQ(GetValueName(&map, nullptr), "");
    EXPECT_EQ(GetValueName(nullptr, fast), "");
    FreeVariableMap(&map, false);
}

TEST(MapVariabileTest, CountsOutputLines)
{
    CMapVariabile empty;
    int lines = 7;
    EXPECT_EQ(empty.CountOutputLines(lines), 0);
    EXPECT_EQ(lines, 0);
    CMapVariabile map;
    auto* line = new CExpValue();
    line->AddFlags(kValueOutputLine);
    map.Add("L", line);
    map.Add("V", new CExpValue());
    map.Add("P", new CNumericValue());
    EXPECT_EQ(map.CountOutputLines(lines), 2);
    EXPECT_EQ(lines, 1);
    FreeVariableMap(&map, false);
}

TEST(MapVariabileTest, AddIfAbsentUsesTheTypedKeyOfAFormula)
{
    CMapVariabile map;
    auto* value = new CExpValue();
    auto* formula = new CExpression();
    formula->SetName("KDJ");
    formula->SetKind(kKindSystem);
    value->SetFormula(formula);
    EXPECT_EQ(map.AddIfAbsent("KDJ", value), value);
    CValue* found = nullptr;
    EXPECT_TRUE(map.Lookup("2KDJ", found));
    EXPECT_FALSE(map.HasOrderList());
    auto* again = new CExpValue();
    EXPECT_EQ(map.AddIfAbsent("2KDJ", again), nullptr);
    delete again;
    FreeVariableMap(&map, false);
}

TEST(FunExpresionTest, InsertTextFromNameAndParameterCount)
{
    struct Case { int params; const char* text; int result; };
    const Case cases[] = {{2, "MA( , )", 4}, {3, "MA( , , )", 4}, {1, "MA(  )", 4}, {0, "MA", 3}};
    for (const Case& c : cases) {
        CFunExpresion f(240, "MA", static_cast<int16_t>(c.params), nullptr);
        std::string text;
        EXPECT_EQ(f.GetInsertText(text), c.result) << c.params;
        EXPECT_EQ(text, c.text) << c.params;
    }
    CFunExpresion unnamed;
    std::string text = "x";
    EXPECT_EQ(unnamed.GetInsertText(text), 0);
}

std::string FakeHelp(const std::string& section, const std::string& key)
{
    if (section != "MA")
        return {};
    if (key == "MA")
        return "简单移动平均";
    if (key == "MA0")
        return "MA(X,N) 求X的N日移动平均";
    if (key == "MA1")
        return "MA(CLOSE,5)";
    return {};
}

TEST(FunExpresionTest, HelpTextsTemplateAndSearch)
{
    SetHelpTextReader(FakeHelp);
    CFunExpresion f(240, "MA", 2, nullptr);
    std::string text;
    EXPECT_EQ(f.GetInsertText(text), 3);
    EXPECT_EQ(text, "MA(CLOSE,5)");
    EXPECT_EQ(f.GetExplain(), "MA(X,N) 求X的N日移动平均");
    FindRequest req{"ma", "", kFindName};
    EXPECT_EQ(f.Find(req), 1);
    EXPECT_EQ(req.result, "MA-简单移动平均-MA(X,N) 求X的N日移动平均");
    FindRequest miss{"KDJ", "", kFindName | kFindBrief | kFindExplain};
    EXPECT_EQ(f.Find(miss), 0);
    SetHelpTextReader(nullptr);
    EXPECT_EQ(f.GetCategory(), 5);
    EXPECT_EQ(CFunExpresion(400, "DRAWTEXT", 3, nullptr).GetCategory(), 17);
    EXPECT_EQ(CFunExpresion(0xFFFF, "X", 0, nullptr).GetCategory(), 0);
    EXPECT_EQ(f.GetFlags(), kValueFunction);
}

DoubleValue* ReturnsSeven(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int* kind)
{
    result->value = 7.0;
    *kind = 2;
    return result;
}

TEST(FunExpresionTest, CallRunsTheImplementation)
{
    double out = 0.0;
    CFunExpresion none(240, "MA", 2, nullptr);
    EXPECT_EQ(none.Call(nullptr, nullptr, nullptr, out), 0);
    CFunExpresion f(240, "MA", 2, ReturnsSeven);
    EXPECT_EQ(f.Call(nullptr, nullptr, nullptr, out), 2);
    EXPECT_EQ(out, 7.0);
}

TEST(NumericValueTest, NumbersAreAbsentUntilWritten)
{
    CNumericValue n;
    EXPECT_EQ(n.GetFlags(), kValueNumeric);
    EXPECT_FALSE(n.HasValue());
    EXPECT_EQ(n.GetValue(nullptr), 0.0);
    const float range[3] = {100.0f, 2.0f, 12.0f};
    n.SetRange(range);
    EXPECT_EQ(n.GetMax(), 100.0);
    EXPECT_EQ(n.GetMin(), 2.0);
    EXPECT_EQ(n.GetValue(nullptr), 12.0);
    EXPECT_FALSE(n.HasStep());
    n.SetStep(1.0);
    CNumericValue copy;
    copy.CopyFrom(&n);
    EXPECT_EQ(copy.GetValue(nullptr), 12.0);
    EXPECT_EQ(copy.GetStep(), 1.0);
    CExpValue formula;
    copy.CopyFrom(&formula); // not a number: nothing changes
    EXPECT_EQ(copy.GetValue(nullptr), 12.0);
}

TEST(DoubleValueTest, MarkersComparisonsAndArithmetic)
{
    DoubleValue v;
    EXPECT_TRUE(v.IsNoValue());
    EXPECT_EQ(v.value, 2147483647.0);
    EXPECT_EQ(v.handle, 0u);
    EXPECT_EQ(kSeriesMarker, static_cast<double>(0x5FFFFFFF));
    DoubleValue a(2.0), b(3.0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a == 2.0);
    EXPECT_TRUE(a == int32_t{2});
    EXPECT_EQ((a + b).value, 5.0);
    EXPECT_EQ((10.0 / a).value, 5.0);
    EXPECT_TRUE(!DoubleValue(0.0));
    EXPECT_FALSE(!a);
    // No marker test in the record's own arithmetic.
    EXPECT_EQ((v + 1.0).value, 2147483648.0);
}

class ExpValueTest : public FormulaTest {};

TEST_F(ExpValueTest, KeyResetAndAttributes)
{
    CExpValue value;
    EXPECT_EQ(value.GetKey(), "");
    auto* formula = new CExpression();
    formula->SetName("KDJ");
    formula->SetKind(kKindExplorer);
    value.SetFormula(formula);
    EXPECT_EQ(value.GetKey(), "3KDJ");
    EXPECT_EQ(value.GetValidExpression(), nullptr); // not compiled yet
    ASSERT_EQ(formula->Compile("CLOSE"), 0);
    EXPECT_EQ(value.GetValidExpression(), formula);
    value.AddAttribute(new CNumericValue(1.0));
    value.AddAttribute(new CNumericValue(2.0));
    ASSERT_NE(value.GetAttributes(), nullptr);
    EXPECT_EQ(value.GetAttributes()->GetAt(0)->GetName(), "");
    CValue* p1 = nullptr;
    ASSERT_TRUE(value.GetAttributes()->Lookup("PARAM1", p1));
    EXPECT_EQ(value.GetAttributes()->GetAt(0), p1); // the newest goes to the front
    value.AddFlags(kValueOutputLine);
    value.Reset();
    EXPECT_EQ(value.GetFlags(), kValueFormula);
    EXPECT_EQ(value.GetExpression(), nullptr);
    EXPECT_EQ(value.GetAttributes(), nullptr);
}

TEST_F(ExpValueTest, RenameReportsEveryOutcome)
{
    auto* value = new CExpValue();
    auto* formula = new CExpression();
    formula->SetName("KDJ");
    formula->SetKind(kKindTech);
    value->SetFormula(formula);
    CMapVariabile map;
    map.Add("1KDJ", value);
    map.Add("1RSI", new CNumericValue());
    EXPECT_EQ(value->Rename(&map, "kdj"), 1);
    EXPECT_EQ(value->Rename(&map, "rsi"), 2);
    EXPECT_EQ(value->Rename(&map, "kdj2"), 5);
    EXPECT_EQ(formula->GetName(), "KDJ2");
    CValue* found = nullptr;
    EXPECT_TRUE(map.Lookup("1KDJ2", found));
    EXPECT_FALSE(map.Lookup("1KDJ", found));
    // The renamed formula is listed once: the manager's lists show it once.
    ASSERT_EQ(map.GetOrderCount(), 2);
    EXPECT_EQ(map.GetAt(1), value);
    EXPECT_NE(map.GetAt(0), value);
    formulas.Add("1WR", new CNumericValue());
    EXPECT_EQ(value->Rename(&map, "wr"), 3);
    EXPECT_EQ(value->Rename(nullptr, "x"), 0);
    CMapVariabile other;
    EXPECT_EQ(value->Rename(&other, "new"), 4);
    FreeVariableMap(&map, false); // holds the value under 1WR: freed once
}

} // namespace
} // namespace formula::test
