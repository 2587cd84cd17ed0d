// Screening conditions (copy, storage, descriptions) and the records exchanged with the host.
#include "FormulaFixture.h"

#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/SharedObjectTable.h"
#include "platform/base/Archive.h"

#include <cstddef>

namespace formula::test {
namespace {

using ConditionRecordsTest = FormulaTest;

SelConditionInfo Info(int i)
{
    SelConditionInfo info;
    info.name = "MA" + std::to_string(i);
    info.kind = kKindTech;
    info.period = int16_t(1 + i % 9);
    info.lineName = "线" + std::to_string(i);
    info.compare.op = uint8_t(i % 8);
    info.compare.first = std::to_string(i) + ".50";
    info.compare.second = "20.0";
    return info;
}

// Two groups of three conditions, every field set.
UnionSelCondition Sample()
{
    UnionSelCondition u;
    u.name = "组合一";
    for (int g = 0; g < 2; ++g) {
        auto group = std::make_unique<UnionSelConditionSub>();
        group->firstDay = int16_t(g);
        group->lastDay = int16_t(g + 5);
        group->word8 = int16_t(7 + g);
        group->word10 = 1000 + g;
        group->join = uint8_t(g);
        group->title = UnionSelConditionSub::GroupTitle(group->firstDay, group->lastDay, group->join);
        for (int c = 0; c < 3; ++c) {
            auto condition = std::make_unique<SingleSelCondition>();
            condition->Copy(Info(g * 3 + c));
            condition->word14 = 99;
            group->conditions.push_back(std::move(condition));
        }
        u.groups.push_back(std::move(group));
    }
    return u;
}

void ExpectSame(const UnionSelCondition& a, const UnionSelCondition& b, bool word14 = false)
{
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.Count(), b.Count());
    for (int g = 0; g < a.Count(); ++g) {
        const UnionSelConditionSub& x = *a.GetAt(g);
        const UnionSelConditionSub& y = *b.GetAt(g);
        EXPECT_EQ(x.title, y.title);
        EXPECT_EQ(x.firstDay, y.firstDay);
        EXPECT_EQ(x.lastDay, y.lastDay);
        EXPECT_EQ(x.join, y.join);
        ASSERT_EQ(x.Count(), y.Count());
        for (int c = 0; c < x.Count(); ++c) {
            const SelConditionInfo& p = x.GetAt(c)->info;
            const SelConditionInfo& q = y.GetAt(c)->info;
            EXPECT_EQ(p.name, q.name);
            EXPECT_EQ(p.kind, q.kind);
            EXPECT_EQ(p.period, q.period);
            EXPECT_EQ(p.lineName, q.lineName);
            EXPECT_EQ(p.compare.op, q.compare.op);
            EXPECT_EQ(p.compare.first, q.compare.first);
            EXPECT_EQ(p.compare.second, q.compare.second);
            if (word14) {
                EXPECT_EQ(x.GetAt(c)->word14, y.GetAt(c)->word14);
            }
        }
    }
}

TEST_F(ConditionRecordsTest, ImagesHaveTheirSizes)
{
    EXPECT_EQ(sizeof(FormulaParamInfo), 168u);
    EXPECT_EQ(sizeof(DragDataInfo), 436u);
    EXPECT_EQ(offsetof(FormulaParamInfo, market), 8u);
    EXPECT_EQ(offsetof(FormulaParamInfo, name), 16u);
    EXPECT_EQ(offsetof(FormulaParamInfo, params), 48u);
    EXPECT_EQ(offsetof(DragDataInfo, code), 260u);
    EXPECT_EQ(offsetof(DragDataInfo, params), 268u);
}

TEST_F(ConditionRecordsTest, DragDataKeepsTheRequestAndCutsTheText)
{
    DragDataInfo d;
    EXPECT_EQ(d.request, -1);
    d.request = 12;
    d.SetText(std::string(300, 'a'));
    EXPECT_EQ(d.GetText(), std::string(255, 'a'));
    EXPECT_EQ(d.text[255], 0);
    EXPECT_EQ(d.request, 12);
    // A double-byte character is never cut in half.
    d.SetText(std::string(254, 'a') + "中");
    EXPECT_EQ(d.GetText(), std::string(254, 'a'));

    const uint8_t code[8] = {0x00, 0x11, '6', '0', '0', '0', '0', '0'};
    d.SetCode(code);
    EXPECT_EQ(d.text[0], 0);
    EXPECT_EQ(d.code[2], '6');
    FormulaParamInfo p;
    p.first = 5;
    p.SetName("板块");
    d.SetParams(&p);
    EXPECT_EQ(d.code[2], 0);
    EXPECT_EQ(d.params.first, 5);
    EXPECT_EQ(d.params.GetName(), "板块");
    d.Clear();
    EXPECT_EQ(d.params.first, 0);
    EXPECT_EQ(d.request, 12);
}

TEST_F(ConditionRecordsTest, ACombinedConditionRoundTripsButForTheWindowsWord)
{
    UnionSelCondition source = Sample();
    plat::Archive out;
    ASSERT_TRUE(source.Serialize(out));
    const std::vector<uint8_t> bytes = out.data();
    plat::Archive in(bytes.data(), bytes.size());
    UnionSelCondition loaded;
    ASSERT_TRUE(loaded.Serialize(in));
    EXPECT_TRUE(in.atEnd());
    ExpectSame(source, loaded);
    EXPECT_EQ(loaded.GetAt(0)->GetAt(0)->word14, 0); // not stored
    EXPECT_EQ(loaded.GetAt(1)->word8, 8);
    EXPECT_EQ(loaded.GetAt(1)->word10, 1001);
}

TEST_F(ConditionRecordsTest, ACopyIsIndependent)
{
    UnionSelCondition source = Sample();
    UnionSelCondition copy;
    copy.Copy(source);
    ExpectSame(source, copy);
    EXPECT_EQ(copy.GetAt(0)->word8, 0); // the group's own words stay
    EXPECT_EQ(copy.GetAt(0)->GetAt(0)->word14, 0);
    EXPECT_NE(copy.GetAt(0)->GetAt(0), source.GetAt(0)->GetAt(0));
    copy.GetAt(0)->GetAt(0)->info.name = "KDJ";
    copy.GetAt(1)->conditions.clear();
    EXPECT_EQ(source.GetAt(0)->GetAt(0)->info.name, "MA0");
    EXPECT_EQ(source.GetAt(1)->Count(), 3);
}

TEST_F(ConditionRecordsTest, ATruncatedArchiveFailsAndLeavesTheConditionAlone)
{
    UnionSelCondition source = Sample();
    plat::Archive out;
    ASSERT_TRUE(source.Serialize(out));
    const std::vector<uint8_t> bytes = out.data();
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        plat::Archive in(bytes.data(), cut);
        UnionSelCondition loaded;
        loaded.name = "kept";
        EXPECT_FALSE(loaded.Serialize(in)) << cut;
        EXPECT_TRUE(in.failed()) << cut;
        EXPECT_EQ(loaded.name, "kept");
        EXPECT_EQ(loaded.Count(), 0);
    }
    // A group count far beyond the bytes fails before anything is made.
    const uint8_t huge[] = {0, 0xFF, 0xFF, 0xFF, 0x7F};
    plat::Archive in(huge, sizeof huge);
    UnionSelCondition loaded;
    EXPECT_FALSE(loaded.Serialize(in));
    EXPECT_TRUE(in.failed());
}

TEST_F(ConditionRecordsTest, ComparisonsAndPeriodsDescribeThemselves)
{
    struct Case { uint8_t op; const char* first; const char* second; const char* want; };
    const Case cases[] = {
        {kCompareBetween, "10.500", "20.0", "介于10.5与20之间"},
        {kCompareAbove, "5.", "", "大于5"},
        {kCompareBelow, "100", "", "小于100"},
        {kCompareEqual, "0.250", "", "等于0.25"},
        {kCompareCrossUp, "3", "", "上穿3"},
        {kCompareCrossDown, "3.10", "", "下破3.1"},
        {kCompareCrossUpAfter, "3.7", "12.50", "经过3周期后上穿12.5"},
        {kCompareCrossDownAfter, "2", "8", "经过2周期后下破8"},
        {kCompareNone, "1", "2", ""},
        {9, "1", "2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeCompare({c.op, c.first, c.second}), c.want) << int(c.op);
    EXPECT_EQ(PeriodName(6), "日线");
    int index = 0;
    EXPECT_EQ(PeriodName(9, &index), "多日线");
    EXPECT_EQ(index, 8);
    EXPECT_EQ(PeriodName(0, &index), "");
    EXPECT_EQ(index, -1);
}

TEST_F(ConditionRecordsTest, ConditionsDescribeThemselvesByKind)
{
    std::string out = "stale";
    SingleSelCondition fresh;
    fresh.Describe(out, "选股");
    EXPECT_EQ(out, ""); // kind 0x80000000

    CExpression* ma = AddFormula("MA", kKindTech, "MA1:MA(C,5);");
    auto* n = new CNumericValue(5.0);
    ma->AddParam("N", n);
    SingleSelCondition c;
    c.info.name = "MA";
    c.info.kind = kKindTech;
    c.info.period = 6;
    c.info.lineName = "MA1";
    c.info.compare = {kCompareAbove, "10.0", ""};
    c.Describe(out, "选股");
    EXPECT_EQ(out, "[日线]选股:MA(5)指标线MA1大于10");
    c.Describe(out, "");
    EXPECT_EQ(out, "");

    c.info.kind = kKindExplorer;
    c.info.name = "UP";
    c.Describe(out, "选股");
    EXPECT_EQ(out, "[日线]选股:UP"); // no such formula: no parameters
    c.info.kind = kSelKindLineCompare;
    c.info.name = "MA";
    c.Describe(out, "");
    EXPECT_EQ(out, "MA:[MA1]大于10");
}

TEST_F(ConditionRecordsTest, GroupTitles)
{
    // The files of the combined-condition dialogs store 1 for "all hold", 0 for "one holds".
    EXPECT_EQ(UnionSelConditionSub::GroupTitle(0, 0, 1), "下列条件同时成立");
    EXPECT_EQ(UnionSelConditionSub::GroupTitle(0, 0, 0), "下列条件之一成立");
    EXPECT_EQ(UnionSelConditionSub::GroupTitle(0, 0, kJoinAll), "下列条件同时成立");
    EXPECT_EQ(UnionSelConditionSub::GroupTitle(0, 0, kJoinAny), "下列条件之一成立");
    EXPECT_EQ(UnionSelConditionSub::GroupTitle(2, 5, kJoinAll), "向前2-5天之间,下列条件同时成立");
    EXPECT_EQ(UnionSelConditionSub::GroupTitle(2, 5, kJoinAny), "向前2-5天之间,下列条件之一成立");
}

TEST_F(ConditionRecordsTest, AFormulaValueStoresItsCombinedCondition)
{
    InstallConditionHooks();
    CExpValue value;
    value.SetFlags(kValueCombinedCondition);
    auto condition = std::make_unique<UnionSelCondition>();
    condition->Copy(Sample());
    value.SetData(condition.release());
    EXPECT_EQ(value.GetKey(), "5组合一");
    plat::Archive out;
    value.Serialize(out);
    const std::vector<uint8_t> bytes = out.data();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], kStoredCondition);

    // The file reader takes the marker; the value makes its condition and reads it.
    plat::Archive in(bytes.data() + 1, bytes.size() - 1);
    CExpValue loaded;
    loaded.SetFlags(kValueCombinedCondition);
    loaded.Serialize(in);
    ASSERT_TRUE(in.ok());
    auto* read = static_cast<UnionSelCondition*>(loaded.GetData());
    ASSERT_NE(read, nullptr);
    ExpectSame(Sample(), *read);

    plat::Archive cut(bytes.data() + 1, bytes.size() / 2);
    CExpValue broken;
    broken.SetFlags(kValueCombinedCondition);
    broken.Serialize(cut);
    EXPECT_TRUE(cut.failed()); // and the value frees what it made
}

TEST_F(ConditionRecordsTest, RecordDefaults)
{
    KtStockPosition a;
    a.first = 1;
    a.marketType = 4;
    a.text = "abc";
    KtStockPosition b;
    b.text = "own";
    b = a;
    EXPECT_EQ(b.first, 1);
    EXPECT_EQ(b.marketType, 4);
    EXPECT_EQ(b.text, "own");
    const KtStockPosition c(a);
    EXPECT_TRUE(c.text.empty());
    ExpressRequest request(kExpressLookupShown);
    EXPECT_EQ(request.kind, 0x600);
    EXPECT_EQ(request.data, nullptr);
    SelStockRequest run;
    EXPECT_EQ(run.options, 0);
    EXPECT_EQ(run.single, nullptr);
    EXPECT_EQ(run.flags, 0);
    WizardItem item;
    EXPECT_EQ(item.id, -1);
    FormulaParamInfo p;
    EXPECT_EQ(p.GetName(), "");
    p.SetName(std::string(40, 'n'));
    EXPECT_EQ(p.GetName(), std::string(32, 'n'));
}

TEST_F(ConditionRecordsTest, TheLookupWindowFollowsTheFlaggedEdges)
{
    KeyboardPosInfo pos;
    int left = 7, top = 9;
    EXPECT_FALSE(AnchorLookupWindow(pos, 100, 50, left, top));
    EXPECT_EQ(left, 7);
    pos.rect = {200, 300, 260, 320};
    struct Case { uint32_t anchors; int left, top; };
    const Case cases[] = {
        {kAnchorLeft | kAnchorTop, 200, 300}, {kAnchorRight | kAnchorBottom, 160, 270},
        {kAnchorLeft | kAnchorBottom, 200, 270}, {0, 7, 9},
    };
    for (const Case& c : cases) {
        pos.flags = c.anchors;
        left = 7, top = 9;
        EXPECT_TRUE(AnchorLookupWindow(pos, 100, 50, left, top));
        EXPECT_EQ(left, c.left) << c.anchors;
        EXPECT_EQ(top, c.top) << c.anchors;
    }
    pos.flags = kAnchorRight;
    left = 7;
    AnchorLookupWindow(pos, 400, 50, left, top);
    EXPECT_EQ(left, 0); // would be negative
}

TEST_F(ConditionRecordsTest, AScreeningRunGoesToTheMainProgram)
{
    SelStockRequest run;
    run.options = kSelCombinedCondition;
    EXPECT_FALSE(StartSelStockRun(run)); // no main window
    uintptr_t asked = 0;
    const SelStockRequest* seen = nullptr;
    SetCompileDataSender([&](uintptr_t code, void* arg) -> void* {
        asked = code;
        seen = static_cast<SelStockRequest*>(arg);
        return reinterpret_cast<void*>(1);
    });
    EXPECT_TRUE(StartSelStockRun(run, kRequestSelStockC));
    SetCompileDataSender(nullptr);
    EXPECT_EQ(asked, 0x74AAu);
    EXPECT_EQ(seen, &run);
}

} // namespace
} // namespace formula::test
