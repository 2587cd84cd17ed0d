// The draw-line trading orders the technical-analysis page reads from DrawLineExchange/<code>
// .exchange: today's valid records go to the K-line figure, a damaged file is set aside.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/LineOrder.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

namespace techpageexchangetest_local {

using namespace techpagetest;

// A record placed (byte 17000) or not, with its 64-bit time at 16992.
std::string Record(bool placed, std::int64_t time)
{
    std::string r(LineOrder::kSize, '\0');
    r[17000] = placed ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        r[std::size_t(16992 + i)] = char(std::uint64_t(time) >> (8 * i));
    return r;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TechExchange : public TechPageFixture {
protected:
    std::string Path() const { return GetUserDataPath(40) + "600000.exchange"; }
    void Write(const std::string& bytes)
    {
        std::filesystem::create_directories(GetUserDataPath(40));
        std::ofstream(Path(), std::ios::binary) << bytes;
    }
};

TEST_F(TechExchange, TodaysPlacedRecordsAreHandedOverAndTheFileKept)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    auto page = MakePage(Stock(0x1101, "600000"));
    const std::int64_t yesterday = plat::nowUtc() - 2 * 86400;
    Write(Record(true, 0) + Record(false, 0) + Record(true, yesterday) + Record(true, plat::nowUtc()));
    EXPECT_EQ(page->LoadExchangeMarks(page->GetStock(), page->GetMainFigure()), 2);
    EXPECT_TRUE(plat::fileExists(Path()));
}

TEST_F(TechExchange, AFileWithoutAValidRecordIsDeleted)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    Write(Record(false, 0) + Record(true, 86400));
    EXPECT_EQ(page->LoadExchangeMarks(page->GetStock(), page->GetMainFigure()), 0);
    EXPECT_FALSE(plat::fileExists(Path()));
}

TEST_F(TechExchange, ADamagedFileIsSetAsideWhole)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    const std::string bytes = Record(true, 0) + "tail";
    Write(bytes);
    EXPECT_EQ(page->LoadExchangeMarks(page->GetStock(), page->GetMainFigure()), 0);
    EXPECT_FALSE(plat::fileExists(Path()));
    EXPECT_EQ(ReadAll(Path() + ".bad"), bytes) << "kept for inspection, not emptied";
}

TEST_F(TechExchange, ACodeThatIsNoFileNameReadsNothing)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    StockUserInfo odd;
    odd.key = CodeInfo(0x1101, "../x");
    EXPECT_EQ(page->LoadExchangeMarks(&odd, page->GetMainFigure()), 0);
}

TEST(TechFlowRecords, APushAddsItsGroupsAndCopiesItsDateAndPairs)
{
    std::uint8_t target[kFlowRecordSize] = {};
    std::uint8_t pushed[kFlowRecordSize] = {};
    const auto put = [](std::uint8_t* r, int at, float v) { std::memcpy(r + at, &v, 4); };
    const auto get = [](const std::uint8_t* r, int at) {
        float v = 0;
        std::memcpy(&v, r + at, 4);
        return v;
    };
    const std::int32_t date = 20240105;
    std::memcpy(pushed, &date, 4);
    for (int half : {0, 56}) {
        put(target, 4 + half, 1.5f);
        put(pushed, 4 + half, 2.0f);
        put(target, 52 + half, 9.0f);
        put(pushed, 52 + half, 3.0f);
    }
    MergeFlowRecord(target, pushed);
    std::int32_t got = 0;
    std::memcpy(&got, target, 4);
    EXPECT_EQ(got, date);
    for (int half : {0, 56}) {
        EXPECT_FLOAT_EQ(get(target, 4 + half), 3.5f) << half;
        EXPECT_FLOAT_EQ(get(target, 52 + half), 3.0f) << "the pair is copied " << half;
    }
}

TEST(TechFlowRecords, IntradayRecordsOpenWhileFewerAreShownAndDaysReplace)
{
    std::vector<std::uint8_t> buffer;
    std::uint8_t record[kFlowRecordSize] = {};
    std::int32_t date = 20240105;
    std::memcpy(record, &date, 4);
    MergePushRecord(buffer, record, 6, 0, 0, 0);
    ASSERT_EQ(buffer.size(), std::size_t(kFlowRecordSize));
    MergePushRecord(buffer, record, 6, 0, 0, 0);
    EXPECT_EQ(buffer.size(), std::size_t(kFlowRecordSize)) << "the same day replaces";
    date = 20240108;
    std::memcpy(record, &date, 4);
    EXPECT_FALSE(IsNewBarRecord(buffer, record, 7, 0, 0, 0)) << "within a week";
    EXPECT_TRUE(IsNewBarRecord(buffer, record, 6, 0, 0, 0));
    EXPECT_TRUE(IsNewBarRecord(buffer, record, 1, 0, 5, 6));
    EXPECT_FALSE(IsNewBarRecord(buffer, record, 1, 0, 6, 6));
}

} // namespace techpageexchangetest_local
