// Finding formulas: the scopes each option reads, the kind filter, the stop flag and the line.
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaFinder.h"
#include "formula/engine/MapVariabile.h"

#include <gtest/gtest.h>

using namespace formula;

namespace {

FormulaFindEntry Entry(const std::string& name, uint8_t kind, const std::string& description = {},
                       const std::string& notes = {}, const std::string& source = {})
{
    FormulaFindEntry e;
    e.key = TypedKey(name, kind);
    e.kind = kind;
    e.name = name;
    e.description = description;
    e.notes = notes;
    e.source = source;
    return e;
}

std::vector<std::string> Names(const std::vector<FormulaFindEntry>& entries, const std::string& keyword,
                               uint32_t scope, uint32_t kinds)
{
    std::atomic<bool> run{true};
    std::vector<std::string> names;
    FindInSnapshot(entries, keyword, scope, kinds, run, nullptr,
                   [&](const FormulaFindEntry& e, const std::string& line) {
                       EXPECT_EQ(FoundName(line), e.name);
                       EXPECT_EQ(FoundDescription(line), e.description);
                       names.push_back(e.name);
                   });
    return names;
}

TEST(FormulaFinderTest, EachOptionReadsItsOwnPart)
{
    const std::vector<FormulaFindEntry> entries = {
        Entry("MACD", 1, "平滑异同"), Entry("KDJ", 1, "随机指标 MACD"), Entry("PICK", 2, "", "用 MACD 选股"),
        Entry("SRC", 4, "", "", "X:MACD;")};
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        uint32_t scope;
        V found;
    } cases[] = {
        {"name only", 0x200, V{"MACD"}},
        {"description", 0x400, V{"KDJ"}},
        {"notes", 0x800, V{"PICK"}},
        {"source", 0x2000, V{"SRC"}},
        {"all", 0x3E00, V{"MACD", "KDJ", "PICK", "SRC"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(entries, "macd", c.scope, 0xF), c.found) << c.what;
}

TEST(FormulaFinderTest, KindsOutsideTheFilterAreNeverListed)
{
    const std::vector<FormulaFindEntry> entries = {Entry("MA1", 1), Entry("MA2", 2), Entry("MA4", 4), Entry("MA8", 8)};
    EXPECT_EQ(Names(entries, "MA", 0x200, 2 | 8), (std::vector<std::string>{"MA2", "MA8"}));
    EXPECT_TRUE(Names(entries, "MA", 0x200, 0).empty());
}

TEST(FormulaFinderTest, ClearingTheRunFlagEndsAfterTheCurrentEntry)
{
    std::vector<FormulaFindEntry> entries;
    for (int i = 0; i < 10; ++i)
        entries.push_back(Entry("F" + std::to_string(i), 1));
    std::atomic<bool> run{true};
    int seen = 0, hits = 0;
    const int found = FindInSnapshot(
        entries, "F", 0x200, 0xF, run,
        [&](const FormulaFindEntry&) {
            if (++seen == 4)
                run.store(false);
        },
        [&](const FormulaFindEntry&, const std::string&) { ++hits; });
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(found, 4);
}

TEST(FormulaFinderTest, TheSnapshotTakesFormulaEntriesAndTheScopedTexts)
{
    CMapVariabile map;
    auto* f = new CExpression;
    f->SetName("MACD");
    f->SetKind(1);
    f->SetDescription("平滑异同");
    f->SetNotes("注释");
    auto* v = new CExpValue;
    v->SetFormula(f);
    map.Add(TypedKey("MACD", 1), v);
    auto* condition = new CExpValue;
    condition->SetFlags(kValueCombinedCondition);
    map.Add("5COMBO", condition);
    std::vector<FormulaFindEntry> names = TakeFindSnapshot(map, 0x200);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].key, "1MACD");
    EXPECT_EQ(names[0].description, "平滑异同");
    EXPECT_TRUE(names[0].notes.empty()); // not asked for
    EXPECT_EQ(TakeFindSnapshot(map, 0x3E00)[0].notes, "注释");
    // The formula's own match gives the same line.
    std::string line, again;
    ASSERT_TRUE(f->MatchText("MAC", 0x200, line));
    ASSERT_TRUE(MatchFindEntry(MakeFindEntry(*f, "1MACD", 0x3E00), "MAC", 0x200, again));
    EXPECT_EQ(line, again);
    EXPECT_EQ(FoundName(line), "MACD");
    FreeVariableMap(&map, false);
}

} // namespace
