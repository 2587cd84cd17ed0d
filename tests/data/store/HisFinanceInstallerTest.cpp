#include "data/store/HisFinanceInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../StoreTestSupport.h"
#include "../files/DayFileFixtures.h"
#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

namespace {

std::vector<uint8_t> record(const std::string& code, int32_t key, int32_t stamp, float figure)
{
    plat::RecordWriter w;
    std::string c = code;
    c.resize(6, '\0');
    w.bytes(c.data(), 6);
    w.i32(key);
    w.i32(stamp);
    w.f32(figure);
    w.fill(117 * 4);
    return w.take();
}

std::vector<uint8_t> hisFile(int32_t type, int32_t version, const std::vector<std::vector<uint8_t>>& records)
{
    plat::RecordWriter w;
    w.i32(type);
    w.fill(8);
    w.i32(version);
    w.fill(4);
    for (const auto& r : records)
        w.bytes(r.data(), r.size());
    return w.take();
}

class HisFinanceInstallerTest : public ::testing::Test {
protected:
    std::string write(const std::vector<uint8_t>& bytes)
    {
        const std::string path = sandbox.dir() + "hisfinance.dat";
        EXPECT_TRUE(daytest::writeBytes(path, bytes));
        return path;
    }
    std::string financeFile(const char* code)
    {
        std::string bytes;
        plat::readFile(FinanceFilePath(code), bytes);
        return bytes;
    }
    storetest::StoreSandbox sandbox;
};

TEST_F(HisFinanceInstallerTest, RefusesWrongTypesAndEmptyFiles)
{
    EXPECT_EQ(InstallHistoryFinance(write(hisFile(kHisFinanceType, 7, {})), 0, nullptr),
              "试图安装没有数据的文件,失败!");
    auto shortOne = hisFile(kHisFinanceType, 7, {record("600000", 1, 1, 1)});
    shortOne.pop_back();  // 505 bytes
    EXPECT_EQ(InstallHistoryFinance(write(shortOne), 0, nullptr), "试图安装没有数据的文件,失败!");
    EXPECT_EQ(InstallHistoryFinance(write(hisFile(1, 3, {record("600000", 1, 1, 1)})), 0, nullptr),
              "试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:1 版本:3");
    EXPECT_EQ(InstallHistoryFinance(sandbox.dir() + "missing.dat", 0, nullptr),
              "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！");
}

TEST_F(HisFinanceInstallerTest, OneFilePerCodeTheNewerStampWins)
{
    const std::string path = write(hisFile(1, 2, {record("600000", 20231231, 5, 1.5f),
                                                  record("600000", 20231231, 9, 2.5f),
                                                  record("600000", 20240331, 3, 3.5f),
                                                  record("600000", 20240331, 2, 4.5f),
                                                  record("000001", 20231231, 1, 0.0001f),
                                                  record("../x", 20231231, 1, 1)}));
    EXPECT_EQ(InstallHistoryFinance(path, 0, nullptr),
              "成功安装了6个数据,请到" + FinanceFilePath(nullptr) + "查看安装结果");
    const std::string bytes = financeFile("600000");
    ASSERT_EQ(bytes.size(), 2u * kHisFinanceRecordSize);
    plat::RecordReader r(bytes);
    int32_t key = 0, stamp = 0;
    r.skip(6), r.i32(key), r.i32(stamp);
    EXPECT_EQ(key, 20231231);
    EXPECT_EQ(stamp, 9);
    r.seek(kHisFinanceRecordSize + 10);
    r.i32(stamp);
    EXPECT_EQ(stamp, 3) << "an older stamp is dropped";
    EXPECT_FALSE(plat::fileSize(FinanceFilePath("000001")) >= 0) << "an empty record is never installed";
    EXPECT_EQ(plat::profile::readInt(kHisFinanceStampSection, kHisFinanceStampKey, -1,
                                     GetUserDataPath(kFolderSetting) + "Brannock.ini"),
              9);
}

TEST_F(HisFinanceInstallerTest, StopOrFailureLeavesTheOldFinanceData)
{
    ASSERT_TRUE(daytest::writeBytes(FinanceFilePath("600519"), record("600519", 1, 1, 1)));
    std::vector<std::vector<uint8_t>> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(record("60000" + std::to_string(i), 20231231, 1, 1));
    const std::string path = write(hisFile(kHisFinanceType, 2, records));
    std::atomic<int32_t> run{0};
    EXPECT_EQ(InstallHistoryFinance(path, 0, &run), "被用户强制终止, 没有安装任何数据!");
    EXPECT_EQ(financeFile("600519").size(), std::size_t(kHisFinanceRecordSize));
    EXPECT_FALSE(plat::fileSize(FinanceFilePath("600000")) >= 0);

    run = 1;
    EXPECT_EQ(InstallHistoryFinance(path, 0, &run).rfind("成功安装了5个数据", 0), 0u);
    EXPECT_FALSE(plat::fileSize(FinanceFilePath("600519")) >= 0) << "a whole install replaces the old data";
    EXPECT_EQ(financeFile("600004").size(), std::size_t(kHisFinanceRecordSize));
}

}  // namespace
