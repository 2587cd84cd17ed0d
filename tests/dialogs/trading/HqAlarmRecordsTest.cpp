// The price alarm records: the alarm file's layout, reading a short or damaged file, the kept
// copy of a damaged file, filling a new alarm, the bound checks and the shared price helpers.
#include "common/HqAlarmStockPriData.h"
#include "common/PriceAlertList.h"
#include "platform/base/Archive.h"
#include "tests/common/TempProgramDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hqalarmrecords_test {

HqAlarmStockPriData Record(std::uint16_t market, const char* code, double upper, double lower, std::uint64_t line = 0)
{
    HqAlarmStockPriData r;
    r.m_code = CodeInfo(market, code);
    r.m_dUpperPrice = upper;
    r.m_dLowerPrice = lower;
    r.m_nRefPrice = 10000;
    r.m_nRefPriceCopy = 10001;
    r.m_nVolumeMark = -1;
    r.m_nSpare = -1;
    r.m_byStatus = 1;
    r.m_nLineId = line;
    return r;
}

class AlarmFileTest : public ::testing::Test {
protected:
    void SetUp() override { PriceAlertList::Instance().Clear(); }
    void TearDown() override { PriceAlertList::Instance().Clear(); }
    // Three records written by the list, as bytes.
    std::string ThreeRecords()
    {
        PriceAlertList& list = PriceAlertList::Instance();
        list.Add(Record(0x1101, "600000", 10.5, 9.5));
        list.Add(Record(0x1201, "000001", 0.0, 8.25, 0x0000000700000005ull));
        list.Add(Record(0x1100, "1A0001", 3000.0, 0.0));
        EXPECT_TRUE(list.WriteFile(path));
        list.Clear();
        return ReadTestFile(path);
    }
    TempProgramDir dir;
    std::string path = dir / "Setting/HqAlarm.Dat";
};

TEST_F(AlarmFileTest, TheFileHoldsTheCountThenEachRecordFieldByField)
{
    std::filesystem::create_directories(dir / "Setting");
    const std::string bytes = ThreeRecords();
    // Count, then: length byte and code text, market, two doubles, three int32, status, two int32.
    const std::size_t record = 1 + 6 + 2 + 8 + 8 + 12 + 1 + 8;
    ASSERT_EQ(bytes.size(), 4 + 3 * record);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(4, 7), std::string("\x06" "600000"));
    EXPECT_EQ(bytes.substr(11, 2), std::string("\x01\x11", 2));
    double upper = 0;
    std::memcpy(&upper, bytes.data() + 13, 8);
    EXPECT_EQ(upper, 10.5);
    std::int32_t copy = 0;
    std::memcpy(&copy, bytes.data() + 33, 4);
    EXPECT_EQ(copy, 10001);
    EXPECT_EQ(bytes[41], 1) << "the status";
    const std::string second = bytes.substr(4 + record, record);
    EXPECT_EQ(second.substr(second.size() - 8), std::string("\x05\x00\x00\x00\x07\x00\x00\x00", 8)) << "line id, first int32 first";

    PriceAlertList& list = PriceAlertList::Instance();
    ASSERT_TRUE(list.ReadFile(path));
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(1)->m_code, CodeInfo(0x1201, "000001"));
    EXPECT_EQ(list.At(1)->m_dLowerPrice, 8.25);
    EXPECT_EQ(list.At(1)->m_nLineId, 0x0000000700000005ull);
    EXPECT_EQ(list.At(2)->m_dUpperPrice, 3000.0);
    EXPECT_EQ(list.At(0)->m_nSpare, 0) << "the spare word is not stored";
    EXPECT_EQ(list.FindByLineId(0x0000000700000005ull), list.At(1));
    EXPECT_EQ(list.FindByLineId(5), nullptr) << "all eight bytes count";
}

TEST_F(AlarmFileTest, NoRecordsReadsEmptyAndAMissingFileLeavesTheList)
{
    PriceAlertList& list = PriceAlertList::Instance();
    list.Add(Record(0x1101, "600000", 1, 0));
    EXPECT_FALSE(list.ReadFile(path)) << "missing";
    EXPECT_EQ(list.Size(), 1u);
    WriteTestFile(path, std::string(4, '\0'));
    EXPECT_TRUE(list.ReadFile(path));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(AlarmFileTest, AFileCutInsideTheThirdRecordLeavesTwoAndIsKeptAsBadBeforeTheNextSave)
{
    std::filesystem::create_directories(dir / "Setting");
    const std::string whole = ThreeRecords();
    const std::string cut = whole.substr(0, whole.size() - 10);
    WriteTestFile(path, cut);
    PriceAlertList& list = PriceAlertList::Instance();
    EXPECT_FALSE(list.ReadFile(path));
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.At(1)->m_code, CodeInfo(0x1201, "000001"));
    EXPECT_EQ(ReadTestFile(path), cut) << "the damaged file is not touched by the read";
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    ASSERT_TRUE(list.WriteFile(path));
    EXPECT_EQ(ReadTestFile(path + ".bad"), cut);
    ASSERT_TRUE(list.ReadFile(path));
    EXPECT_EQ(list.Size(), 2u);
    // Later saves leave the kept copy alone.
    list.Clear();
    ASSERT_TRUE(list.WriteFile(path));
    EXPECT_EQ(ReadTestFile(path + ".bad"), cut);
}

TEST_F(AlarmFileTest, ACodeLongerThanSixIsDamageAndAnyNonZeroStatusReadsAsArmed)
{
    std::filesystem::create_directories(dir / "Setting");
    std::string bytes = ThreeRecords();
    bytes[41] = 7;
    std::string damaged = bytes;
    damaged[4 + 46] = 7;  // the second record's length byte
    WriteTestFile(path, damaged);
    PriceAlertList& list = PriceAlertList::Instance();
    EXPECT_FALSE(list.ReadFile(path));
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.At(0)->m_byStatus, 1);
    // A count past what the file holds reads what is there and fails.
    WriteTestFile(path, std::string("\xff\xff\xff\x7f", 4) + bytes.substr(4));
    EXPECT_FALSE(list.ReadFile(path));
    EXPECT_EQ(list.Size(), 3u);
}

TEST(HqAlarmRecord, ANewAlarmLiesFivePercentAroundThePriceArmed)
{
    HqAlarmStockPriData r;
    const CodeInfo code(0x1101, "600000");
    r.Init(&code, -1, 10.0, 0.05);
    EXPECT_EQ(r.m_code, code);
    EXPECT_DOUBLE_EQ(r.m_dUpperPrice, 10.5);
    EXPECT_DOUBLE_EQ(r.m_dLowerPrice, 9.5);
    EXPECT_EQ(r.m_nRefPrice, 10000);
    EXPECT_EQ(r.m_nRefPriceCopy, 10000);
    EXPECT_EQ(r.m_nVolumeMark, -1);
    EXPECT_EQ(r.m_nSpare, -1);
    EXPECT_EQ(r.m_byStatus, 1);
    EXPECT_EQ(r.m_nLineId, 0u);
}

TEST(HqAlarmRecord, BoundsBreakOnlyStrictlyAndZeroSwitchesABoundOff)
{
    const struct {
        double upper, lower, price;
        int expected;
    } cases[] = {{10.5, 9.5, 10.5, 0},  {10.5, 9.5, 10.501, 1}, {10.5, 9.5, 9.5, 0},  {10.5, 9.5, 9.49, -1},
                 {0.0, 0.0, 1e9, 0},    {0.0, 0.0, 0.001, 0},   {0.0, 9.5, 100.0, 0}, {10.5, 0.0, 0.01, 0},
                 {10.5, 20.0, 15.0, 1}};
    for (const auto& c : cases) {
        HqAlarmStockPriData r;
        r.m_dUpperPrice = c.upper;
        r.m_dLowerPrice = c.lower;
        EXPECT_EQ(r.CheckPrice(c.price), c.expected) << c.upper << " " << c.lower << " " << c.price;
    }
}

TEST(HqAlarmRecord, TheSameCodeNeedsTheSameMarketToo)
{
    HqAlarmStockPriData r;
    r.m_code = CodeInfo(0x1201, "000001");
    const CodeInfo index(0x1100, "000001"), share(0x1201, "000001"), other(0x1201, "000002"), shorter(0x1201, "00000");
    EXPECT_TRUE(r.IsSameCode(&share));
    EXPECT_FALSE(r.IsSameCode(&index)) << "the Shanghai index is not the Shenzhen share";
    EXPECT_FALSE(r.IsSameCode(&other));
    EXPECT_FALSE(r.IsSameCode(&shorter));
    EXPECT_FALSE(r.IsSameCode(nullptr));
}

TEST(AlarmHelpers, PricesTimesAndDecimalTexts)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } prices[] = {{10.5, 2, "10.50"}, {0.5, 2, "0.50"}, {12, 0, "12."}, {0.05, 3, "0.050"},
                  {0, 2, "0.00"}, {1234.5678, 3, "1234.568"}};
    for (const auto& p : prices) EXPECT_EQ(FormatFixedPrice(p.value, p.decimals), p.text) << p.value;
    EXPECT_EQ(FormatAlarmTime(930), "09:30");
    EXPECT_EQ(FormatAlarmTime(1505), "15:05");
    EXPECT_EQ(FormatAlarmTime(0), "00:00");
    const struct {
        const char* text;
        bool ok;
    } texts[] = {{"", true}, {"12.3", true}, {"-5", true}, {".5", true}, {"12.3.4", false},
                 {"1-2", false}, {"1e3", false}, {" 1", false}, {"--1", false}};
    for (const auto& t : texts) EXPECT_EQ(IsDecimalText(t.text), t.ok) << t.text;
}

} // namespace hqalarmrecords_test
