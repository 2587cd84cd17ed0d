// Routines shared by the system functions: host data behind handles, number and date helpers,
// the price grid and the chip-distribution step.
#include "FormulaFixture.h"

#include "formula/engine/WideRecords.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"
#include "formula/functions/ValueFootArray.h"
#include "platform/base/Archive.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace formula::test {
namespace {

TEST(SupportRoutinesTest, HostDataFollowsCopiesAndReleases)
{
    HolderRecord source;
    source.number = 3.0;
    const std::string text = "文字";
    HolderAttach(source, &text);
    DoubleValue value(1.5);
    const uint32_t handle = CSystemFun::AttachHostData(value, &source, false);
    ASSERT_NE(handle, 0u);
    HolderRecord* held = CSystemFun::HostData(handle);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &source);
    EXPECT_EQ(*held->text, text);
    {
        DoubleValue copy(value); // takes a copy of its own
        EXPECT_NE(copy.handle, 0u);
        EXPECT_NE(copy.handle, handle);
        ASSERT_NE(CSystemFun::HostData(copy.handle), nullptr);
        EXPECT_EQ(CSystemFun::HostData(copy.handle)->number, 3.0);
        copy.ReleaseData();
    }
    DoubleValue other;
    CSystemFun::CopyWithData(other, value);
    EXPECT_EQ(other.value, 1.5);
    EXPECT_NE(other.handle, 0u);
    other.ReleaseData();
    value.ReleaseData();
    EXPECT_EQ(value.handle, 0u);
    EXPECT_EQ(CSystemFun::HostData(handle), nullptr); // a stale handle finds nothing
    EXPECT_EQ(CSystemFun::AttachHostData(value, nullptr, false), 0u);
    EXPECT_NE(CSystemFun::AttachHostData(value, nullptr, true), 0u); // a blank holder
    value.ReleaseData();
    HolderReleaseAll(source);
}

// A pair of records written at once holds the two numbers bit for bit and no handle, and leaves
// the records around it alone, wherever the pair starts.
TEST(SupportRoutinesTest, RecordPairsHoldTheirNumbersAndNoHandle)
{
    const double pairs[][2] = {{1.5, -2.25}, {kNoValue, kSeriesMarker}, {0.0, -0.0}, {1e308, 5e-324},
                               {std::nan(""), 123456.789}};
    for (const auto& p : pairs) {
        for (size_t at = 0; at < 3; ++at) {
            DoubleValue records[6];
            for (DoubleValue& r : records) {
                r.value = 7.0;
                r.handle = 0xA5A5A5A5u;
            }
            PutRecordPair(records + at, p[0], p[1]);
            for (size_t i = 0; i < 6; ++i) {
                const bool inPair = i == at || i == at + 1;
                const double want = !inPair ? 7.0 : i == at ? p[0] : p[1];
                EXPECT_EQ(std::memcmp(&records[i].value, &want, sizeof want), 0) << at << " " << i;
                EXPECT_EQ(records[i].handle, inPair ? 0u : 0xA5A5A5A5u) << at << " " << i;
            }
        }
    }
}

// A run of records written from doubles, four at a time where the processor has the wide lanes
// and two or one at the end, holds each number bit for bit and no handle, and leaves the records
// around it alone: runs of every length about the groups, wherever they start.
TEST(SupportRoutinesTest, RecordRunsHoldTheirNumbersAndNoHandle)
{
    const double numbers[] = {1.5,  -2.25, kNoValue, kSeriesMarker, 0.0, -0.0, 1e308, 5e-324, std::nan(""),
                              -std::numeric_limits<double>::infinity(), 123456.789, std::numeric_limits<double>::infinity()};
    constexpr size_t kSpan = 24;
    for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 16, 17}) {
        for (size_t at = 0; at < 4; ++at) {
            std::vector<double> v(static_cast<size_t>(n));
            for (size_t k = 0; k < v.size(); ++k)
                v[k] = numbers[(k + at) % std::size(numbers)];
            DoubleValue records[kSpan];
            for (DoubleValue& r : records) {
                r.value = 7.0;
                r.handle = 0xA5A5A5A5u;
            }
            PutRecords(records + at, v.data(), n);
            for (size_t i = 0; i < kSpan; ++i) {
                const bool inRun = i >= at && i < at + size_t(n);
                const double want = inRun ? v[i - at] : 7.0;
                const double got = records[i].value;
                EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << n << " from " << at << ", record " << i;
                EXPECT_EQ(records[i].handle, inRun ? 0u : 0xA5A5A5A5u) << n << " from " << at << ", record " << i;
            }
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void ReadFourRecords(const DoubleValue* records, double* lanes)
{
    _mm256_storeu_pd(lanes, LoadFourValues(records));
    _mm256_zeroupper();
}
__attribute__((target("avx2"))) void WriteFourRecords(DoubleValue* records, const double* lanes)
{
    PutFourRecords(records, _mm256_loadu_pd(lanes));
    _mm256_zeroupper();
}

// Four records read into the wide lanes give their numbers bit for bit and nothing of their
// handles, and four lanes written back over the same records hold them again without handles,
// the records around untouched: every group of a run of odd numbers, wherever it starts.
TEST(SupportRoutinesTest, FourRecordsReadAndWrittenInTheWideLanesKeepTheirBits)
{
    if (!HasWideLanes())
        GTEST_SKIP() << "no wide lanes on this processor";
    const double numbers[] = {1.5,      -2.25,       kNoValue, kSeriesMarker, 0.0,          -0.0,
                              1e308,    5e-324,      std::nan(""), -std::numeric_limits<double>::infinity(),
                              123456.789, kMissingData};
    constexpr size_t kSpan = 10;
    for (size_t shift = 0; shift < std::size(numbers); ++shift) {
        for (size_t at = 0; at + 4 < kSpan; ++at) {
            DoubleValue records[kSpan];
            for (size_t i = 0; i < kSpan; ++i) {
                records[i].value = numbers[(i + shift) % std::size(numbers)];
                records[i].handle = 0xA5A5A5A5u - uint32_t(i); // a load that takes handle bytes changes the bits
            }
            double lanes[4];
            ReadFourRecords(records + at, lanes);
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(std::memcmp(&lanes[k], &records[at + k].value, sizeof(double)), 0)
                    << "shift " << shift << " from " << at << ", lane " << k;
            WriteFourRecords(records + at, lanes);
            for (size_t i = 0; i < kSpan; ++i) {
                const bool inGroup = i >= at && i < at + 4;
                const double want = numbers[(i + shift) % std::size(numbers)];
                EXPECT_EQ(std::memcmp(&records[i].value, &want, sizeof want), 0)
                    << "shift " << shift << " from " << at << ", record " << i;
                EXPECT_EQ(records[i].handle, inGroup ? 0u : 0xA5A5A5A5u - uint32_t(i))
                    << "shift " << shift << " from " << at << ", record " << i;
            }
        }
    }
}
#endif

TEST(SupportRoutinesTest, NumberHelpers)
{
    DoubleValue values[5];
    EXPECT_EQ(CSystemFun::FirstValidIndex(values, 5), 5);
    values[2].value = 3;
    values[3].value = 4;
    EXPECT_EQ(CSystemFun::FirstValidIndex(values, 4), 2);
    EXPECT_EQ(CSystemFun::FirstValidIndex(nullptr, 4), 0);
    struct Case { double x; int decimals; };
    const Case cases[] = {{2.5, 1}, {3.25, 2}, {7.0, 1}, {0.125, 3}, {1.0 / 3.0, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(CSystemFun::DecimalCount(c.x), c.decimals) << c.x;
    EXPECT_EQ(CSystemFun::IntPower(2.0, 10), 1024.0);
    EXPECT_EQ(CSystemFun::IntPower(2.0, -2), 0.25);
    EXPECT_EQ(CSystemFun::IntPower(5.0, 0), 1.0);
    EXPECT_TRUE(CSystemFun::IntGreater(DoubleValue(2.0), 3));
    EXPECT_FALSE(CSystemFun::IntGreater(DoubleValue(3.0), 3));
    EXPECT_TRUE(CSystemFun::IntGreaterOrEqual(DoubleValue(3.0), 3));
    const int pair[2] = {1, 2};
    EXPECT_FALSE(CSystemFun::PairDiffers(pair, 1, 2));
    EXPECT_TRUE(CSystemFun::PairDiffers(pair, 2, 1));
    EXPECT_EQ(CSystemFun::DividedBy(10.0, 4).value, 2.5);
    EXPECT_EQ(CSystemFun::Times(1.5, 3).value, 4.5);
    const float finance[7] = {1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(CSystemFun::FinanceRecordCheck(4, finance), 0);
    EXPECT_EQ(CSystemFun::FinanceRecordCheck(3, finance), 1);
    const float tiny[7] = {1e-9f, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CSystemFun::FinanceRecordCheck(0, tiny), 32);
}

TEST(SupportRoutinesTest, DatesToTimesInMarketTime)
{
    // 2010-12-31 00:00 in UTC+8 is 2010-12-30 16:00 UTC.
    EXPECT_EQ(CSystemFun::DateToTime(20101231), 1293724800);
    EXPECT_EQ(CSystemFun::DateToTime(2012311505u), 1293724800 + 15 * 3600 + 5 * 60);
    EXPECT_EQ(CSystemFun::DateToTime(20101332), -1);
}

TEST(SupportRoutinesTest, PriceGridAndChipStep)
{
    double step = 0;
    EXPECT_EQ(CSystemFun::PriceGrid(12.5, 10, step), 260);
    EXPECT_EQ(step, 100);
    EXPECT_EQ(CSystemFun::PriceGrid(2000, 500, step), 25);
    EXPECT_EQ(step, 0.01);
    std::vector<float> buckets(260, 1.0f);
    EXPECT_EQ(CSystemFun::ChipDistributionStep(12, 11, 0, buckets.data(), 1000, 12.5, 10, true, 1), 100);
    EXPECT_EQ(buckets[0], 1.0f); // no volume: nothing changes
    CSystemFun::ChipDistributionStep(11, 10.5, 100, buckets.data(), 1000, 12.5, 10, true, 1);
    double sum = 0;
    for (float b : buckets)
        sum += b;
    EXPECT_NEAR(sum, 1000.0, 0.01); // the buckets add up to the capital again
    EXPECT_GT(buckets[60], buckets[0]);
    double max = 0, min = 1e9;
    DoubleValue highs[2] = {DoubleValue(300000.0), DoubleValue(5.0)};
    DoubleValue lows[2] = {DoubleValue(0.0), DoubleValue(4.0)};
    CSystemFun::ScanHighLow(highs, lows, 2, max, min);
    EXPECT_EQ(max, 200000.0);
    EXPECT_EQ(min, 0.001);
}

TEST(SupportRoutinesTest, ValueFootArrayGrowsZeroedAndSerialisesItsItems)
{
    ValueFootArray items;
    EXPECT_FALSE(items.SetSize(-1));
    ASSERT_TRUE(items.SetSize(3, 0));
    EXPECT_GE(items.GetCapacity(), 4); // grows by at least 4
    EXPECT_EQ(items.GetAt(2)->bar, 0);
    EXPECT_EQ(items.GetAt(3), nullptr);
    items.GetAt(1)->bar = 7;
    items.GetAt(1)->value = 2.5f;
    EXPECT_EQ(items.Add({9, 1.0f}), 3);
    plat::Archive out;
    ASSERT_TRUE(items.Serialize(out));
    ASSERT_EQ(out.data().size(), 4u * ValueFoot::kImageSize);
    ValueFootArray back;
    back.SetSize(4);
    plat::Archive in(out.data().data(), out.data().size());
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(back.GetAt(1)->bar, 7);
    EXPECT_EQ(back.GetAt(1)->value, 2.5f);
    EXPECT_EQ(back.GetAt(3)->bar, 9);
    // A short input is an end-of-file error and changes nothing.
    ValueFootArray shortRead;
    shortRead.SetSize(5);
    shortRead.GetAt(0)->bar = 3;
    plat::Archive cut(out.data().data(), out.data().size());
    EXPECT_FALSE(shortRead.Serialize(cut));
    EXPECT_EQ(cut.error(), plat::ArchiveError::EndOfFile);
    EXPECT_EQ(shortRead.GetAt(0)->bar, 3);
    items.SetSize(0);
    EXPECT_EQ(items.GetCapacity(), 0);
}

TEST_F(EvalTest, TheCallsDataSourceComesFromFrameFormulaOrDefault)
{
    CKtDataSource own;
    ExpCalcContext frame(0u);
    EXPECT_EQ(CSystemFun::GetCallDataSource(&frame, nullptr), &source);
    frame.dataSource = &own;
    EXPECT_EQ(CSystemFun::GetCallDataSource(&frame, nullptr), &own);
    CExpression e;
    CKtDataSource linked;
    CKtDataSource* link = &linked;
    e.SetDataSourceLink(&link);
    EXPECT_EQ(CSystemFun::GetCallDataSource(nullptr, &e), &linked);
    EXPECT_EQ(CSystemFun::GetCallDataSource(&frame, &e), &own);
}

} // namespace
} // namespace formula::test
