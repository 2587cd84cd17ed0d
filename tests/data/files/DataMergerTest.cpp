#include "data/files/DataMerger.h"

#include <gtest/gtest.h>

#include <atomic>

#include "../StoreTestSupport.h"
#include "DayFileFixtures.h"
#include "data/files/DownloadProgress.h"
#include "data/files/VqrFile.h"
#include "data/store/DataFileName.h"
#include "data/store/StoreSources.h"
#include "platform/base/Path.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace {

StockDay bar(uint32_t date, int32_t base)
{
    StockDay b;
    b.date = date;
    b.open = base;
    b.high = base + 1;
    b.low = base - 1;
    b.close = base + 2;
    b.amount = base * 10;
    b.volume = static_cast<uint32_t>(base * 3);
    b.further = 0x1234;
    return b;
}

// Stops the export through its continue flag when the given file's progress arrives.
class AskerWindow : public plat::Window {
public:
    std::atomic<int32_t> keepGoing{1};
    int stopAfterFile = -1;
    std::vector<DownloadProgress> seen;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kDownloadDataMessage) || w != kDownloadProgressParam)
            return 0;
        const auto& p = *reinterpret_cast<const DownloadProgress*>(l);
        seen.push_back(p);
        if (p.kind == kProgressWorking && p.position == stopAfterFile)
            keepGoing = 0;
        return p.kind == kProgressStart ? reinterpret_cast<plat::LParam>(&keepGoing) : 0;
    }
};

class DataMergerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storetest::EnsureTestApp();
        InitDataFolders();
        ASSERT_FALSE(AfterCloseDataPath().empty());
        DataGenerateSelection().clear();
    }
    void TearDown() override { DataGenerateSelection().clear(); }

    void writeBars(const CodeInfo& code, const std::vector<StockDay>& bars, bool minute = false)
    {
        const std::string path = MakeDataFileName(&code, minute ? kNameMinuteBars : kNameDayBars, 0, "", nullptr);
        std::vector<uint8_t> bytes(bars.size() * StockDay::kImageSize);
        for (std::size_t i = 0; i < bars.size(); ++i)
            StockDayToBytes(bars[i], bytes.data() + i * StockDay::kImageSize);
        ASSERT_TRUE(daytest::writeBytes(path, bytes));
    }

    std::vector<uint8_t> output()
    {
        std::string bytes;
        plat::readFile(out, bytes);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    storetest::StoreSandbox sandbox;
    std::string out = sandbox.dir() + "export.vqr";
};

std::vector<StockDay> week(int32_t base)
{
    std::vector<StockDay> bars;
    for (uint32_t d = 20240311; d <= 20240315; ++d)
        bars.push_back(bar(d, base + int32_t(d % 100)));
    return bars;
}

TEST_F(DataMergerTest, FourDaysGiveOneBlockPerFileInDateOrder)
{
    writeBars(CodeInfo(0x1100, "600000"), week(1000));
    writeBars(CodeInfo(0x1100, "600001"), week(2000));
    writeBars(CodeInfo(0x1200, "000001"), {bar(20240313, 50)});
    CDataMerger merger;
    DataGenerateRequest request{20240312, 20240315, out, 0, 0};
    EXPECT_EQ(merger.Generate(request), "^_^ 数据生成成功,结果文件:" + out + "\r\n\r\n");
    EXPECT_EQ(merger.shanghaiCount(), 2);
    EXPECT_EQ(merger.shenzhenCount(), 1);

    const auto bytes = output();
    plat::RecordReader r(bytes.data(), bytes.size());
    int32_t magic = 0, count = 0, files = 0;
    int64_t created = 0;
    r.i32(magic);
    r.i64(created);
    r.i32(count);
    r.i32(files);
    EXPECT_EQ(magic, 12344321);
    EXPECT_GT(created, 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(files, 4000);
    ASSERT_EQ(bytes.size(), 20u + (28 + 4 * 30) * 2 + (28 + 30) + 8);
    const std::vector<uint8_t> tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    CVqrFile source;
    ASSERT_TRUE(source.OpenSource(out, nullptr));
    EXPECT_EQ(source.indexCount(), 3u);
    const auto request2 = daytest::dayRequest(CodeInfo(0x1100, "600001"));
    const auto* bars = source.GetDayBars(request2.data(), int(request2.size()), 1);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*bars)[i].date, 20240312u + i);
    const auto sz = daytest::dayRequest(CodeInfo(0x1200, "000001"));
    ASSERT_NE(source.GetDayBars(sz.data(), int(sz.size()), 1), nullptr);
}

TEST_F(DataMergerTest, LongHistoryImportsBackToTheSameBars)
{
    // 1,500 bars: one 45,000-byte block, beyond a 16-bit length.
    std::vector<StockDay> bars;
    int32_t date = 20000103;
    for (int i = 0; i < 1500; ++i, date = plat::addDays(date, 1))
        bars.push_back(bar(static_cast<uint32_t>(date), 100 + i));
    writeBars(CodeInfo(0x1100, "600000"), bars);
    CDataMerger merger;
    EXPECT_EQ(merger.Generate({20000103, 0, out, 0, 0}), "^_^ 数据生成成功,结果文件:" + out + "\r\n\r\n");
    EXPECT_EQ(output().size(), 20u + 28 + 45000 + 8);

    CVqrFile source;
    ASSERT_TRUE(source.OpenSource(out, nullptr));
    const auto request = daytest::dayRequest(CodeInfo(0x1100, "600000"));
    const auto* back = source.GetDayBars(request.data(), int(request.size()), 1);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const StockDay& a = bars[i];
        const StockDay& b = (*back)[i];
        ASSERT_TRUE(a.date == b.date && a.open == b.open && a.high == b.high && a.low == b.low &&
                    a.close == b.close && a.amount == b.amount && a.volume == b.volume)
            << "bar " << i;
    }
}

TEST_F(DataMergerTest, StopAfterTheThirdFileLeavesNoOutput)
{
    for (const char* code : {"600000", "600001", "600002", "600003"})
        writeBars(CodeInfo(0x1100, code), week(1000));
    AskerWindow asker;
    ASSERT_TRUE(asker.create({}));
    asker.stopAfterFile = 3;
    CDataMerger merger;
    merger.SetProgressWindow(asker.id(), plat::registerMessage(kDownloadDataMessage));
    EXPECT_EQ(merger.Generate({20240312, 20240315, out, 0, 0}), "O_O 用户终止生成" + out + "\r\n\r\n");
    EXPECT_FALSE(plat::fileSize(out) >= 0);
    EXPECT_FALSE(plat::fileSize(out + ".part") >= 0);
    ASSERT_FALSE(asker.seen.empty());
    EXPECT_EQ(asker.seen.front().kind, kProgressStart);
    EXPECT_EQ(asker.seen.front().total, 4);
    EXPECT_EQ(asker.seen.back().position, 3);
}

TEST_F(DataMergerTest, DateRanges)
{
    CDataMerger merger;
    std::vector<int32_t> dates;
    merger.CollectDates(20240131, 3, dates);
    EXPECT_EQ(dates, (std::vector<int32_t>{20240131, 20240201, 20240202}));
    dates.clear();
    merger.CollectDates(20240228, 20240302, dates);
    EXPECT_EQ(dates, (std::vector<int32_t>{20240228, 20240229, 20240301, 20240302}));
    dates.clear();
    merger.CollectDates(20370101, 5, dates);
    EXPECT_TRUE(dates.empty()) << "after today";
    writeBars(CodeInfo(0x1100, "600000"), week(1000));
    EXPECT_EQ(merger.Generate({20370101, 5, out, 0, 0}),
              "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n");
    EXPECT_EQ(merger.Generate({20240312, 20240315, "", 0, 0}),
              "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n");
    EXPECT_EQ(merger.Generate({20200101, 20200105, out, 0, 0}),
              ":-( 没有找到任何数据,生成 " + out + " 失败!\r\n\r\n");
    EXPECT_FALSE(plat::fileSize(out) >= 0);
}

TEST_F(DataMergerTest, OneMinuteDayTakesEveryBarOfThatMonthAndDay)
{
    const uint32_t stamp = (2024 - 1990) * 100000000u;
    writeBars(CodeInfo(0x1200, "000001"),
              {bar(stamp + 3140931, 1), bar(stamp + 3150931, 2), bar(stamp + 3150932, 3),
               bar(stamp + 3160931, 4)},
              true);
    CDataMerger merger;
    EXPECT_EQ(merger.Generate({20240315, 1, out, 0, 1}),
              "^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:" + out + "!\r\n\r\n");
    const auto bytes = output();
    ASSERT_EQ(bytes.size(), 20u + 28 + 2 * 30 + 8);
    plat::RecordReader r(bytes.data() + 20 + 28, 60);
    uint32_t first = 0;
    r.u32(first);
    EXPECT_EQ(first, stamp + 3150931);
}

TEST_F(DataMergerTest, SelectionListsOnlyStocksWithFiles)
{
    writeBars(CodeInfo(0x1100, "600000"), week(1000));
    writeBars(CodeInfo(0x1100, "600001"), week(1000));
    DataGenerateSelection() = {CodeInfo(0x1101, "600001"), CodeInfo(0x1101, "600999"),
                               CodeInfo(0x1201, "000002")};
    CDataMerger merger;
    EXPECT_EQ(merger.CollectFiles(0), 1);
    ASSERT_EQ(merger.files().size(), 1u);
    EXPECT_NE(merger.files()[0].find("600001"), std::string::npos);
}

}  // namespace
