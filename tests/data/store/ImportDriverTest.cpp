#include "data/store/KtDisk.h"

#include <gtest/gtest.h>

#include <atomic>

#include "../StoreTestSupport.h"
#include "../files/DayFileFixtures.h"
#include "data/files/DownloadProgress.h"
#include "common/instruments/MarketTypes.h"
#include "data/store/DataFileName.h"
#include "data/store/ImportSources.h"
#include "data/store/StoreSources.h"
#include "platform/base/Path.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace {

// The install window: hands out its run flag, keeps the report, and can press stop.
class InstallWindow : public plat::Window {
public:
    std::atomic<int32_t> run{0};
    int stopAtDone = -1;
    std::string report;
    std::vector<int32_t> kinds;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kDownloadDataMessage))
            return 0;
        if (w == kInstallReportParam) {
            report = reinterpret_cast<const DataTaskNotice*>(l)->strText;
            return 0;
        }
        const auto& p = *reinterpret_cast<const DownloadProgress*>(l);
        kinds.push_back(p.kind);
        if (p.kind == kProgressWorking && p.total > 0 && p.position == stopAtDone)
            run = 0;
        return p.kind == kProgressStart ? reinterpret_cast<plat::LParam>(&run) : 0;
    }
};

class ImportDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storetest::EnsureTestApp();
        InitDataFolders();
        ASSERT_TRUE(window.create({}));
        SetInstallWindow(0);
        table = storetest::MakeTable(0x1101, {"600000", "600001", "600002"});
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override { SetInstallWindow(0); }

    std::string dadFile()
    {
        plat::RecordWriter w;
        w.fill(8);
        for (const char* code : {"SH600000", "SH600001", "SH600002"})
            daytest::dadBlock(w, code, {{20240315, 10, 11, 9, 10.5f, 2000, 123456, 0}});
        const std::string path = sandbox.dir() + "in.dad";
        EXPECT_TRUE(daytest::writeBytes(path, w.take()));
        return path;
    }

    std::vector<StockDay> stored(const char* code)
    {
        const CodeInfo key(0x1101, code);
        const int16_t period = 0;
        std::string bytes;
        plat::readFile(MakeDataFileName(&key, kNameDayBars, 0, "", &period), bytes);
        std::vector<StockDay> bars;
        for (std::size_t at = 0; at + 40 <= bytes.size(); at += 40)
            bars.push_back(StockDayFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
        return bars;
    }

    storetest::StoreSandbox sandbox;
    InstallWindow window;
    CKtBourseInfo* table = nullptr;
    CKtDisk store;
};

TEST_F(ImportDriverTest, DornFileStoresEveryKnownStockWithAmountsInThousands)
{
    InstallRequest request;
    request.flags = kInstallFromPath;
    request.window = window.id();
    request.path = dadFile();
    store.ImportDataFiles(request);
    const auto bars = stored("600001");
    ASSERT_EQ(bars.size(), 1u);
    int unit = GetBourseUnitOfCode(&table->GetStockAt(1)->key);
    EXPECT_EQ(bars[0].close, int32_t(10.5 * (unit > 0 ? unit : 1)));
    EXPECT_EQ(bars[0].amount, 123);
    EXPECT_EQ(bars[0].date, 20240315u);
    EXPECT_EQ(window.report.rfind("提示信息开始\r\n\r\n", 0), 0u);
    EXPECT_NE(window.report.find(" 0003.股票 "), std::string::npos);
    EXPECT_NE(window.report.find("数据结束!!!"), std::string::npos);
    const std::string end = "提示信息终止\r\n\r\n";
    EXPECT_EQ(window.report.substr(window.report.size() - end.size()), end);
    EXPECT_EQ(window.run.load(), 0) << "the run flag is reset at the end";
    ASSERT_FALSE(window.kinds.empty());
    EXPECT_EQ(window.kinds.back(), kProgressFinished);
}

// 生成数据: the window gets the report whatever the outcome (the success line with the file
// written, or the line that nothing was found and no file), and the run's flag drops with it, so
// the next task is not taken for this one still running.
TEST_F(ImportDriverTest, AGenerationReportsItsOutcomeAndEndsItsRun)
{
    const std::string out = sandbox.dir() + "gen.vqr";
    InstallRequest request;
    request.flags = kInstallMerge;
    request.window = window.id();
    request.path = out;
    request.words[0] = 20240311;
    request.words[1] = 20240315;
    store.ImportDataFiles(request);
    EXPECT_NE(window.report.find(":-( 没有找到任何数据,生成 " + out + " 失败!"), std::string::npos) << window.report;
    EXPECT_FALSE(plat::fileSize(out) >= 0);
    EXPECT_EQ(window.run.load(), 0);

    const CodeInfo key(0x1101, "600001");
    std::vector<uint8_t> bytes(2 * StockDay::kImageSize);
    for (int i = 0; i < 2; ++i) {
        StockDay day;
        day.date = uint32_t(20240312 + i);
        day.open = day.high = day.low = day.close = 1000 + i;
        StockDayToBytes(day, bytes.data() + std::size_t(i) * StockDay::kImageSize);
    }
    ASSERT_TRUE(daytest::writeBytes(MakeDataFileName(&key, kNameDayBars, 0, "", nullptr), bytes));
    window.report.clear();
    window.run = 1;
    store.ImportDataFiles(request);
    EXPECT_NE(window.report.find("^_^ 数据生成成功,结果文件:" + out), std::string::npos) << window.report;
    EXPECT_GT(plat::fileSize(out), 0);
    EXPECT_EQ(window.run.load(), 0);
}

TEST_F(ImportDriverTest, StopDuringTheThirdStockEndsTheReportWithTheStopLine)
{
    window.stopAtDone = 2;
    InstallRequest request;
    request.flags = kInstallFromPath;
    request.window = window.id();
    request.path = dadFile();
    store.ImportDataFiles(request);
    EXPECT_EQ(stored("600000").size(), 1u);
    EXPECT_EQ(stored("600001").size(), 1u);
    EXPECT_TRUE(stored("600002").empty());
    const std::string tail = "\r\n被用户强制终止!!!\r\n\r\n提示信息终止\r\n\r\n";
    ASSERT_GE(window.report.size(), tail.size());
    EXPECT_EQ(window.report.substr(window.report.size() - tail.size()), tail);
}

TEST_F(ImportDriverTest, UnknownSourcesAreReported)
{
    InstallRequest request;
    request.flags = kInstallFromPath;
    request.window = window.id();
    request.path = sandbox.dir() + "notes.txt";
    ASSERT_TRUE(daytest::writeBytes(request.path, {'h', 'i'}));
    store.ImportDataFiles(request);
    // Unknown kinds carry the folder bit: the store looks for its own files and finds none.
    EXPECT_NE(window.report.find("安装文件 " + request.path + " 数据结束!!!"), std::string::npos);
    EXPECT_EQ(window.report.find("股票"), std::string::npos);

    request.path = sandbox.dir() + "empty.vqr";
    ASSERT_TRUE(daytest::writeBytes(request.path, {1, 2, 3}));
    store.ImportDataFiles(request);
    EXPECT_NE(window.report.find("初始化文件 " + request.path + " 失败"), std::string::npos) << window.report;
}

}  // namespace

namespace {

TEST_F(ImportDriverTest, FinanceFilesGoToTheInstaller)
{
    plat::RecordWriter w;
    w.i32(20040401);
    w.fill(16);
    w.bytes("600000", 6);
    w.i32(20231231);
    w.i32(4);
    w.f32(1.5f);
    w.fill(117 * 4);
    InstallRequest request;
    request.flags = kInstallFromPath | kInstallFinance;
    request.window = window.id();
    request.path = sandbox.dir() + "hisfinance.dat";
    ASSERT_TRUE(daytest::writeBytes(request.path, w.take()));
    store.ImportDataFiles(request);
    EXPECT_NE(window.report.find("操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\n" + request.path +
                                 "\r\n\r\n信息:\r\n成功安装了1个数据"),
              std::string::npos)
        << window.report;
    EXPECT_EQ(window.report.find("无法识别"), std::string::npos);
}

}  // namespace
