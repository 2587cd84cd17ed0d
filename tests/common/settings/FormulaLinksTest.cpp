// Links to the formula library: the shared table, the formula events, lookups and tips.
#include "common/settings/FormulaLinks.h"

#include "common/TempProgramDir.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"

#include "formula/engine/NumericValue.h"

#include <gtest/gtest.h>

#include <vector>

using formula::CExpValue;
using formula::CMapVariabile;
using formula::CValue;

namespace {

// A formula of a kind and name; usable when compiled.
class CExpression : public formula::CExpression {
public:
    CExpression(uint8_t kind, const std::string& name, bool compiled = false)
    {
        SetKind(kind);
        SetName(name);
        if (compiled)
            Compile("1;");
    }
};

// A map value showing a formula that the test owns (the engine's value owns its formula).
class ShownValue : public CExpValue {
public:
    explicit ShownValue(formula::CExpression* formula = nullptr) { SetFormula(formula); }
    ~ShownValue() override { SetFormula(nullptr); }
};

// A value that refers to another one: it answers with the other's formula but has none of its
// own.
class ReferringValue : public CExpValue {
public:
    explicit ReferringValue(CValue* referred) : m_referred(referred) {}
    formula::CExpression* GetExpression() override { return m_referred->GetExpression(); }
    formula::CExpression* GetValidExpression() override { return nullptr; }

private:
    CValue* m_referred;
};

std::vector<CValue*> OrderOf(const CMapVariabile& map)
{
    std::vector<CValue*> order;
    for (int i = 0; i < map.GetOrderCount(); ++i)
        order.push_back(map.GetAt(i));
    return order;
}

class FormulaLinksTest : public ::testing::Test {
protected:
    void SetUp() override { FormulaEventCallback(nullptr, 0, 0, 'd'); }
    void TearDown() override { FormulaEventCallback(nullptr, 0, 0, 'd'); }

    std::string Profile() { return CPublicData::MainProfilePath(); }
    std::string BottomList()
    {
        return plat::profile::readString("日线分析", "底部技术指标列表", "<none>", Profile());
    }

    TempProgramDir dir;
};

TEST_F(FormulaLinksTest, SharedTableHoldsItsEntriesInTheFixedOrder)
{
    CPublicData data;
    int support = 0, allocate = 0, release = 0, frameRecord = 0, routine = 0, after = 0;
    const int size = BuildSharedObjectTable(
        &data, {&support, &allocate, &release, &frameRecord, &routine, nullptr, &after});
    ASSERT_EQ(size, 12);
    const std::vector<void*>& table = data.GetSharedObjects();
    ASSERT_EQ(table.size(), 12u);
    EXPECT_NE(data.m_pVarMap1, nullptr);
    EXPECT_NE(data.m_pVarMap1, data.m_pVarMap2);
    EXPECT_EQ(table[formula::kSharedFormulas], data.m_pVarMap1);
    EXPECT_EQ(table[formula::kSharedVariables], data.m_pVarMap2);
    EXPECT_EQ(table[formula::kSharedFunctions], data.m_pVarMap3);
    EXPECT_EQ(table[formula::kSharedNotify], reinterpret_cast<void*>(&FormulaEventCallback));
    EXPECT_EQ(table[formula::kSharedDataSource], &data.m_DataSource);
    EXPECT_EQ(table[formula::kSharedIndicatorColors], &data.m_ayIndicatorColors);
    ASSERT_EQ(table[formula::kSharedImageList], data.m_pImageList);
    EXPECT_EQ(data.m_pImageList->imageWidth, 16);
    EXPECT_EQ(data.m_pImageList->maskColour, 0x808000u);
    const void* further[] = {&support, &allocate, &release, &frameRecord, &routine};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table[formula::kSharedSupport + i], further[i]) << i;
    // The table is built once.
    EXPECT_EQ(BuildSharedObjectTable(&data, {&after, nullptr}), 12);
    EXPECT_EQ(data.GetSharedObjects().size(), 12u);
}

// The host's allocation pair as the table carries it (the library only keeps the addresses).
void* TestAllocate(std::uintptr_t, int) { return nullptr; }
void TestFree(void*, int) {}

TEST_F(FormulaLinksTest, TheLibraryReadsTheHostTableSlotBySlot)
{
    CPublicData data;
    int support = 0, frameRecord = 0, routine = 0;
    BuildSharedObjectTable(&data, {&support, reinterpret_cast<void*>(&TestAllocate),
                                   reinterpret_cast<void*>(&TestFree), &frameRecord, &routine, nullptr});
    // The formula library's reader of the "Compile Data" 0 answer.
    formula::SharedObjectTable read;
    ASSERT_TRUE(read.FromEntries(data.GetSharedObjects()));
    EXPECT_EQ(read.formulas, data.m_pVarMap1);
    EXPECT_EQ(read.variables, data.m_pVarMap2);
    EXPECT_EQ(read.functions, data.m_pVarMap3);
    EXPECT_EQ(read.notify, &FormulaEventCallback);
    EXPECT_EQ(read.dataSource, &data.GetDataSource());
    EXPECT_EQ(read.indicatorColors, &data.m_ayIndicatorColors);
    EXPECT_EQ(read.imageList, data.m_pImageList);
    EXPECT_EQ(read.support, &support);
    EXPECT_EQ(read.alloc, &TestAllocate);
    EXPECT_EQ(read.free, &TestFree);
    EXPECT_EQ(read.frameRecord, &frameRecord);
    EXPECT_EQ(read.frameRoutine, &routine);
    // A table without the host's entries is not taken.
    CPublicData bare;
    BuildSharedObjectTable(&bare, {});
    EXPECT_FALSE(read.FromEntries(bare.GetSharedObjects()));
}

TEST_F(FormulaLinksTest, BottomIndicatorListEvent)
{
    CExpression ma(1, "MA");
    plat::profile::writeString("日线分析", std::string_view("底部技术指标列表"),
                               std::string_view("KDJ;ma;RSI;"), Profile());
    EXPECT_EQ(FormulaEventCallback(&ma, 0, 0, '&'), 1);
    EXPECT_EQ(BottomList(), "KDJ;RSI;;MA;");

    plat::profile::deleteKey("日线分析", "底部技术指标列表", Profile());
    EXPECT_EQ(FormulaEventCallback(&ma, 0, 0, '&'), 1);
    EXPECT_EQ(BottomList(), "MA;");

    CExpression other(2, "XG");
    EXPECT_EQ(FormulaEventCallback(&other, 0, 0, '&'), 0);
    EXPECT_EQ(FormulaEventCallback(nullptr, 0, 0, '&'), 0);
    EXPECT_EQ(BottomList(), "MA;");
}

// Without a stored list the K-line page shows the common indicators: a formula that joins the
// list (an import sends one event a formula) adds its tab after them and takes none away.
TEST_F(FormulaLinksTest, ANewBottomIndicatorKeepsTheCommonIndicatorsTabs)
{
    CExpression ma(1, "MA"), boll(1, "BOLL"), macd(1, "MACD"), imported(1, "MYLINE");
    ShownValue maValue(&ma), bollValue(&boll), macdValue(&macd);
    for (ShownValue* value : {&maValue, &bollValue, &macdValue})
        ASSERT_EQ(FormulaEventCallback(value, 0, 0, '+'), 1);
    plat::profile::deleteKey("日线分析", "底部技术指标列表", Profile());

    EXPECT_EQ(FormulaEventCallback(&imported, 0, 0, '&'), 1);
    EXPECT_EQ(BottomList(), "MA;BOLL;MACD;MYLINE;");
    // A second import of one of them moves it to the end and keeps the rest (the stored list's
    // empty last part too, as every stored list does).
    EXPECT_EQ(FormulaEventCallback(&boll, 0, 0, '&'), 1);
    EXPECT_EQ(BottomList(), "MA;MACD;MYLINE;;BOLL;");
    // The common list itself is untouched.
    EXPECT_EQ(GetGlobalVariableMap()->GetOrderCount(), 3);
}

TEST_F(FormulaLinksTest, AddAndRemoveEventsKeepTheGlobalMap)
{
    CExpression kdj(1, "KDJ");
    ShownValue value(&kdj);
    ShownValue second(&kdj);
    CMapVariabile* map = GetGlobalVariableMap();

    EXPECT_EQ(FormulaEventCallback(&value, 0, 0, '+'), 1);
    EXPECT_EQ(kdj.GetStyle() & 1, 1u);
    CValue* held = nullptr;
    ASSERT_TRUE(map->LookupTyped("KDJ", 1, held));
    EXPECT_EQ(held, &value);
    ASSERT_TRUE(map->HasOrderList());
    EXPECT_EQ(map->GetOrderCount(), 1);

    // Already there: the map stays, the bit is still set.
    kdj.ClearStyle(1);
    EXPECT_EQ(FormulaEventCallback(&second, 0, 0, '+'), 1);
    EXPECT_EQ(kdj.GetStyle() & 1, 1u);
    EXPECT_EQ(map->GetOrderCount(), 1);
    ASSERT_TRUE(map->Lookup("1KDJ", held));
    EXPECT_EQ(held, &value);

    // Other kinds do not join.
    CExpression xg(2, "XG");
    ShownValue xgValue(&xg);
    EXPECT_EQ(FormulaEventCallback(&xgValue, 0, 0, '+'), 1);
    EXPECT_EQ(map->GetCount(), 1);

    EXPECT_EQ(FormulaEventCallback(&value, 0, 0, '-'), 1);
    EXPECT_EQ(kdj.GetStyle() & 1, 0u);
    EXPECT_FALSE(map->LookupTyped("KDJ", 1, held));
    EXPECT_EQ(map->GetOrderCount(), 0);

    EXPECT_EQ(FormulaEventCallback(&value, 0, 0, 'e'), 0);
    EXPECT_EQ(FormulaEventCallback(&value, 0, 0, '!'), 1);
    EXPECT_EQ(FormulaEventCallback(&value, 0, 0, '?'), 1);
}

// The formula library rewrites a changed file in its tree's order and adds the common
// indicators in that order at the next start: the order the user saw is kept before.
TEST_F(FormulaLinksTest, TheCommonOrderSurvivesAFileRewrittenInAnotherOrder)
{
    CExpression ma(1, "MA"), expma(1, "EXPMA"), boll(1, "BOLL");
    ShownValue vma(&ma), vexpma(&expma), vboll(&boll);
    // No list (the library did not come): nothing is written.
    EXPECT_FALSE(KeepCommonIndicatorOrder());
    for (ShownValue* v : {&vma, &vexpma, &vboll})
        FormulaEventCallback(v, 0, 0, '+');
    EXPECT_TRUE(KeepCommonIndicatorOrder());
    EXPECT_FALSE(KeepCommonIndicatorOrder());  // kept already: the profile is left alone

    // The next start: the rewritten file brings them sorted by its groups.
    FormulaEventCallback(nullptr, 0, 0, 'd');
    for (ShownValue* v : {&vboll, &vexpma, &vma})
        FormulaEventCallback(v, 0, 0, '+');
    EXPECT_EQ(OrderOf(*GetGlobalVariableMap()), (std::vector<CValue*>{&vma, &vexpma, &vboll}));

    // A start without the library keeps the order for the one after.
    FormulaEventCallback(nullptr, 0, 0, 'd');
    EXPECT_FALSE(KeepCommonIndicatorOrder());
    for (ShownValue* v : {&vexpma, &vboll, &vma})
        FormulaEventCallback(v, 0, 0, '+');
    EXPECT_EQ(OrderOf(*GetGlobalVariableMap()), (std::vector<CValue*>{&vma, &vexpma, &vboll}));
}

TEST_F(FormulaLinksTest, GlobalFormulaNamesInOrderWithWrapAround)
{
    CExpression a(1, "A"), b(1, "B"), c(1, "C");
    ShownValue va(&a), vb(&b), vc(&c);
    std::string name = "x";
    GetAdjacentGlobalFormulaName(name, "A", true);
    EXPECT_EQ(name, "");
    for (ShownValue* v : {&va, &vb, &vc})
        FormulaEventCallback(v, 0, 0, '+');

    const struct {
        const char* current;
        bool next;
        const char* expected;
    } cases[] = {
        {"C", true, "A"}, {"A", false, "C"}, {"a", true, "B"}, {"B", false, "A"},
        {"unknown", true, "C"}, {"unknown", false, "A"},
    };
    for (const auto& t : cases) {
        GetAdjacentGlobalFormulaName(name, t.current, t.next);
        EXPECT_EQ(name, t.expected) << t.current << " " << t.next;
    }
    GetGlobalFormulaName(name, 1);
    EXPECT_EQ(name, "B");
    GetGlobalFormulaName(name, 3);
    EXPECT_EQ(name, "");
    GetGlobalFormulaName(name, -1);
    EXPECT_EQ(name, "");
}

TEST_F(FormulaLinksTest, FindFormulaByNameInAnyCase)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    CExpression macd(1, "MACD", true);
    macd.AddParam("N", new formula::CNumericValue(12));
    ShownValue value(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &value);

    EXPECT_EQ(FindFormulaExpression("macd", 1), &macd);
    EXPECT_EQ(FindFormulaParams("Macd", 1), macd.GetParamMap());
    EXPECT_EQ(FindFormulaExpression("macd", 2), nullptr);
    EXPECT_EQ(FindFormulaExpression("kdj", 1), nullptr);

    // A value that refers to another one has no formula of its own.
    ReferringValue reference(&value);
    data->GetVarMap1()->SetAt(formula::TypedKey("REF", 1), &reference);
    EXPECT_EQ(reference.GetExpression(), &macd);
    EXPECT_EQ(FindFormulaExpression("ref", 1), nullptr);
    ClearVariableMap(data->GetVarMap1());
}

TEST(FormulaLinkKeysTest, TypedNamesAndTokens)
{
    const struct {
        uint8_t kind;
        const char* typed;
    } kinds[] = {{0, "KDJ"}, {1, "1KDJ"}, {2, "3KDJ"}, {4, "2KDJ"}, {8, "4KDJ"},
                 {16, "6KDJ"}, {17, "5KDJ"}, {'A', "AKDJ"}};
    for (const auto& k : kinds)
        EXPECT_EQ(formula::TypedKey("KDJ", k.kind), k.typed) << int(k.kind);

    std::vector<std::string> tokens = {"stale"};
    EXPECT_EQ(CPublicData::SplitTokens(",,a, b,,c,", ", ", tokens), 3);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CPublicData::SplitTokens("", ",", tokens), 0);

    // Storing under a taken name moves the value to the end of the order.
    CMapVariabile map;
    EXPECT_FALSE(map.HasOrderList());
    ShownValue one, two;
    StoreVariable(&map, "X", &one);
    StoreVariable(&map, "Y", &two);
    StoreVariable(&map, "X", &one);
    EXPECT_EQ(OrderOf(map), (std::vector<CValue*>{&two, &one}));
    ClearVariableMap(&map);
    EXPECT_FALSE(map.HasOrderList());
}

intptr_t g_sentOffset = -1;
TipRequestRecord g_sentRecord;
intptr_t RecordingSender(const char* name, int offset, void* lParam)
{
    EXPECT_STREQ(name, "OST_GET_OSTMAIN");
    g_sentOffset = offset;
    g_sentRecord = *static_cast<TipRequestRecord*>(lParam);
    return 7;
}

TEST(MainWindowRequestTest, TipRequestRecordReachesTheMainWindow)
{
    const int32_t rect[4] = {1, 2, 3, 4};
    EXPECT_EQ(SendToMainWindow(99, 5, "t", "x", rect), 0);  // no main window yet
    SetMainWindowSenderForTests(&RecordingSender);
    EXPECT_EQ(SendToMainWindow(99, 5, "标题", "正文", rect), 7);
    SetMainWindowSenderForTests(nullptr);
    EXPECT_EQ(g_sentOffset, 500);
    EXPECT_EQ(g_sentRecord.code, 5);
    EXPECT_EQ(g_sentRecord.title, "标题");
    EXPECT_EQ(g_sentRecord.text, "正文");
    EXPECT_EQ(g_sentRecord.rect[3], 4);
    EXPECT_EQ(g_sentRecord.value, 99);
}

} // namespace
