// AlarmCondition.dat and AlarmInfo.dat: the layouts, instruments resolved through the main
// program, codes it does not know, the clamped period and damaged files.
#include "formula/alarms/AlarmFixture.h"

#include "formula/alarms/AdvancedAlarmData.h"
#include "platform/base/Archive.h"
#include "platform/base/Time.h"

#include <fstream>
#include <iterator>

using namespace formula;

namespace formulatest {
namespace {

class AlarmFilesTest : public AlarmTest {
protected:
    AlarmStockResolver Resolver()
    {
        return [this](const CodeInfo& code) {
            asked.push_back(code);
            return main.Find(code);
        };
    }
    std::string Stored(const AlarmConditionList& list, int32_t period)
    {
        plat::Archive ar;
        EXPECT_TRUE(WriteAlarmConditions(ar, list, period));
        return std::string(ar.data().begin(), ar.data().end());
    }
    bool Load(const std::string& bytes, AlarmConditionList& out, int32_t& period)
    {
        plat::Archive ar(bytes);
        return ReadAlarmConditions(ar, out, period, Resolver());
    }
    AlarmConditionList TwoAndAUnion()
    {
        AlarmConditionList list;
        auto watched = std::make_unique<CAdvancedAlarmData>();
        watched->m_strName = "放量";
        watched->m_strBlock = "A";
        watched->m_ayStock = {shenzhen};
        watched->m_nHitCount = 3;
        watched->m_pSingle = std::make_unique<SingleSelCondition>();
        watched->m_pSingle->info.name = "VOLUP";
        watched->m_pSingle->info.kind = 2;
        list.push_back(std::move(watched));
        auto macd = std::make_unique<CAdvancedAlarmData>();
        macd->m_strName = "MACD系统";
        macd->m_ayStock = {pufa, shanghai};
        macd->m_pSingle = std::make_unique<SingleSelCondition>();
        macd->m_pSingle->info.name = "MACD";
        macd->m_pSingle->info.kind = 4;
        macd->m_pSingle->info.compare.op = 9;
        list.push_back(std::move(macd));
        auto joined = std::make_unique<CAdvancedAlarmData>();
        joined->m_strName = "组合";
        joined->m_nKind = kAlarmKindUnion;
        joined->m_wFlags = kAlarmFlagEnabled | kAlarmFlagAnswer;
        joined->m_ayStock = {pufa};
        joined->m_pUnion = std::make_unique<UnionSelCondition>();
        joined->m_pUnion->name = "U1";
        auto group = std::make_unique<UnionSelConditionSub>();
        group->title = "G";
        group->conditions.push_back(std::make_unique<SingleSelCondition>());
        group->conditions.back()->info.name = "KDJ";
        group->conditions.back()->info.kind = 1;
        joined->m_pUnion->groups.push_back(std::move(group));
        list.push_back(std::move(joined));
        return list;
    }
    std::vector<CodeInfo> asked;
};

TEST_F(AlarmFilesTest, NoConditionsWriteACountOfZeroAndLeaveThePeriod)
{
    EXPECT_EQ(Stored({}, 5), std::string(4, '\0'));
    AlarmConditionList read;
    int32_t period = 5;
    EXPECT_TRUE(Load(std::string(4, '\0'), read, period));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(period, 5);
}

TEST_F(AlarmFilesTest, ConditionsReadBackEqualWithTheirInstrumentsResolved)
{
    const AlarmConditionList list = TwoAndAUnion();
    const std::string bytes = Stored(list, 30);
    AlarmConditionList read;
    int32_t period = 5;
    ASSERT_TRUE(Load(bytes, read, period));
    EXPECT_EQ(period, 30);
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(list[i]->m_strName);
        EXPECT_EQ(read[i]->m_strName, list[i]->m_strName);
        EXPECT_EQ(read[i]->m_strBlock, list[i]->m_strBlock);
        EXPECT_EQ(read[i]->m_wFlags, list[i]->m_wFlags);
        EXPECT_EQ(read[i]->m_nHitCount, list[i]->m_nHitCount);
        EXPECT_EQ(read[i]->m_strSound, list[i]->m_strSound);
        EXPECT_EQ(read[i]->m_ayStock, list[i]->m_ayStock);
        EXPECT_EQ(read[i]->m_nKind, list[i]->m_nKind);
        EXPECT_EQ(read[i]->TypeText(), list[i]->TypeText());
    }
    EXPECT_EQ(read[1]->m_pSingle->info.compare.op, 9);
    ASSERT_TRUE(read[2]->m_pUnion);
    EXPECT_EQ(DescribeUnionCondition(read[2]->m_pUnion.get()), DescribeUnionCondition(list[2]->m_pUnion.get()));
    // Every instrument went through the main program, market and code as stored.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], CodeInfo(0x1201, "000001"));
    // Written again, the file is the same bytes.
    EXPECT_EQ(Stored(read, period), bytes);
}

TEST_F(AlarmFilesTest, ACodeTheProgramDoesNotKnowIsKeptAsItselfAndNotEvaluated)
{
    StockUserInfo gone;
    gone.key = CodeInfo(0x1201, "300999");
    AlarmConditionList list;
    list.push_back(std::make_unique<CAdvancedAlarmData>());
    list[0]->m_ayStock = {&gone, pufa};
    const std::string bytes = Stored(list, 5);
    AlarmConditionList read;
    int32_t period = 5;
    ASSERT_TRUE(Load(bytes, read, period));
    // The main program answered its default record: the code stays, out of the list.
    EXPECT_EQ(read[0]->m_ayStock, std::vector<StockUserInfo*>{pufa});
    ASSERT_EQ(read[0]->m_ayUnknown.size(), 1u);
    EXPECT_EQ(read[0]->m_ayUnknown[0], CodeInfo(0x1201, "300999"));
    const std::string again = Stored(read, 5);
    EXPECT_NE(again.find("300999"), std::string::npos);
    EXPECT_EQ(again.find("000001"), std::string::npos);
}

TEST_F(AlarmFilesTest, ASingleConditionWithoutItsObjectStoresNoneAndShowsUnknown)
{
    AlarmConditionList list;
    list.push_back(std::make_unique<CAdvancedAlarmData>());
    list[0]->m_pUnion = std::make_unique<UnionSelCondition>(); // of the other kind: never stored
    const std::string bytes = Stored(list, 5);
    // The last eight bytes: kind 1, field 10 as 0, nothing after.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\x01\0\0\0\0\0\0\0", 8));
    AlarmConditionList read;
    int32_t period = 5;
    ASSERT_TRUE(Load(bytes, read, period));
    EXPECT_FALSE(read[0]->m_pSingle);
    EXPECT_FALSE(read[0]->m_pUnion);
    list[0]->m_pUnion.reset();
    EXPECT_EQ(read[0]->TypeText(), "不可知的类型");
}

TEST_F(AlarmFilesTest, PeriodsAndCodesAreCutToWhatTheySpan)
{
    // One record by hand: a 7-character code and the given period.
    const auto record = [](int32_t period) {
        plat::Archive ar;
        ar.writeI32(1);
        ar.writeString("N");
        ar.writeString("");
        ar.writeU16(kAlarmNewConditionFlags);
        ar.writeI32(period);
        ar.writeI32(0);
        ar.writeString("");
        ar.writeI32(1);
        ar.writeString("6000001");
        ar.writeU16(0x1101);
        ar.writeI32(1);
        ar.writeI32(0);
        return std::string(ar.data().begin(), ar.data().end());
    };
    const struct {
        int32_t stored, read;
    } cases[] = {{0, 1}, {-7, 1}, {12, 12}, {86400, 86400}, {999999, 86400}};
    for (const auto& c : cases) {
        AlarmConditionList read;
        int32_t period = 5;
        asked.clear();
        ASSERT_TRUE(Load(record(c.stored), read, period)) << c.stored;
        EXPECT_EQ(period, c.read) << c.stored;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], CodeInfo(0x1101, "600000"));
        EXPECT_EQ(read[0]->m_ayStock, std::vector<StockUserInfo*>{pufa});
    }
}

TEST_F(AlarmFilesTest, HitsAreStoredOnlyWhenAskedAndReadBackAsSeen)
{
    AlarmHitList hits;
    hits.push_back(std::make_unique<AlarmDisplayData>());
    hits[0]->time = 3051407;
    hits[0]->SetCode(0x1201, "000001");
    hits[0]->description = "金叉\r\n放量";
    hits[0]->condition = "MACD系统";
    hits[0]->conditionIndex = 1;
    hits[0]->values = {1.5, 2.25};
    plat::Archive off;
    ASSERT_TRUE(WriteAlarmHits(off, hits, kAlarmOptionSharedSound));
    EXPECT_EQ(off.data(), (std::vector<uint8_t>{2, 0}));
    plat::Archive on;
    ASSERT_TRUE(WriteAlarmHits(on, hits, kAlarmOptionSaveHits));
    EXPECT_EQ(hits[0]->flags, kAlarmHitNew); // the one shown keeps its mark
    const std::string bytes(on.data().begin(), on.data().end());
    AlarmHitList read;
    uint16_t options = 0;
    plat::Archive in(bytes);
    ASSERT_TRUE(ReadAlarmHits(in, read, options));
    EXPECT_EQ(options, kAlarmOptionSaveHits);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->time, 3051407);
    EXPECT_EQ(read[0]->Market(), 0x1201);
    EXPECT_EQ(read[0]->CodeText(), "000001");
    EXPECT_EQ(read[0]->description, hits[0]->description);
    EXPECT_EQ(read[0]->condition, "MACD系统");
    EXPECT_EQ(read[0]->conditionIndex, 1);
    EXPECT_EQ(read[0]->values, hits[0]->values);
    EXPECT_EQ(read[0]->flags, 0);
}

TEST_F(AlarmFilesTest, AHitIsStampedWithTheMarketMinuteAndComparedWithTheYearOfItsDay)
{
    // Now in market time, without the year (the test clock is on).
    const struct {
        int date;
        int hhmmss;
        int32_t time;
    } nows[] = {{20261231, 235900, 12312359}, {20270101, 0, 1010000}, {20280229, 93000, 2290930},
                {20260615, 145900, 6151459}};
    for (const auto& now : nows) {
        plat::test::setTestWallClock(plat::marketMakeTime(plat::fromPacked(now.date, now.hhmmss)));
        EXPECT_EQ(AlarmTimeNow(), now.time) << now.date;
        EXPECT_EQ(AlarmDisplayData().time, now.time) << now.date;
    }
    // The year a hit is compared with: the nearest, but never a day after today.
    const struct {
        int32_t time;
        int today;
        std::int64_t stamp;
    } cases[] = {
        {12311405, 20270101, 202612311405}, // yesterday is last year's
        {1010930, 20270101, 202701010930},
        {12312359, 20261231, 202612312359}, // later today is still today
        {1010930, 20261231, 202601010930},  // a year back, not tomorrow
        {6150930, 20261231, 202606150930},  // half a year back, not next June
        {6150930, 20260101, 202506150930},
        {2291000, 20280229, 202802291000},
        {2291000, 20290110, 202802291000},  // the last leap day
        {13010930, 20261231, 0},            // no month 13: before every date
        {2300930, 20261231, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmHitStamp(c.time, c.today), c.stamp) << c.time << " on " << c.today;
}

TEST_F(AlarmFilesTest, ADamagedFileKeepsTheRecordsBeforeTheDamage)
{
    const std::string bytes = Stored(TwoAndAUnion(), 5);
    // Cut inside the third record: the two before it stay.
    const size_t insideThird = bytes.size() - 20;
    AlarmConditionList read;
    int32_t period = 5;
    EXPECT_FALSE(Load(bytes.substr(0, insideThird), read, period));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->m_strName, "MACD系统");
    // A count larger than the records present: nothing is made.
    AlarmConditionList none;
    EXPECT_FALSE(Load(std::string("\x40\0\0\0", 4) + bytes.substr(4, 40), none, period));
    EXPECT_TRUE(none.empty());
    // A count no bytes can hold fails before anything is made.
    AlarmHitList hits;
    uint16_t options = 0;
    const std::string hugeCount("\x01\0\xFF\xFF\xFF\x7F", 6);
    plat::Archive huge(hugeCount);
    EXPECT_FALSE(ReadAlarmHits(huge, hits, options));
    EXPECT_TRUE(hits.empty());
}

} // namespace
} // namespace formulatest
