// The day-folder logs: lines appended with their time, nothing without a name or folder, and a
// file past 512 KiB set aside under its time-prefixed name while the line starts a new one.
#include "common/DatedLog.h"

#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace datedlogtest_local {

class DatedLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("orvex-datedlog-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path Day() const
    {
        const std::int64_t now = plat::nowUtc();
        const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
        char day[16];
        std::snprintf(day, sizeof day, "%d%02d%02d", t.year, t.month, t.day);
        return root / "ExternExeProgram" / day;
    }
    std::string Folder() const { return (root / "ExternExeProgram").string() + "/"; }
    const plat::test::TestClockScope clock;  // the day stands still for the log and the test
    std::filesystem::path root;
};

std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace datedlogtest_local
using namespace datedlogtest_local;

TEST_F(DatedLogTest, LinesGoIntoTheDayFolderWithTheirTime)
{
    WriteDatedLog("first", "Log.txt", Folder());
    WriteDatedLog("第二行", "Log.txt", (root / "ExternExeProgram").string());  // no trailing slash
    const std::string text = Read(Day() / "Log.txt");
    EXPECT_TRUE(std::regex_match(text, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\tfirst\r\n"
                                                  "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\t第二行\r\n")))
        << text;
    WriteDatedLog("x", "", Folder());
    WriteDatedLog("x", "Other.txt", "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Day()), {}), 1);
}

TEST_F(DatedLogTest, TheLogsAreTheUsersOwn)
{
    // The login trace and the order log hold account names: made 0600, and an older file open
    // to others is narrowed when it is next written to.
    WriteDatedLog("Account=trader7", "Trace.txt", Folder());
    EXPECT_EQ(plat::filePermissions((Day() / "Trace.txt").string()), 0600);
    std::ofstream(Day() / "Old.txt", std::ios::binary) << "earlier\r\n";
    std::filesystem::permissions(Day() / "Old.txt", std::filesystem::perms(0644));
    WriteDatedLog("later", "Old.txt", Folder());
    EXPECT_EQ(plat::filePermissions((Day() / "Old.txt").string()), 0600);
    EXPECT_TRUE(std::regex_match(Read(Day() / "Old.txt"), std::regex("earlier\r\n[^\t]+\tlater\r\n")));
}

TEST_F(DatedLogTest, ALargeFileIsSetAsideAndTheLineStartsANewOne)
{
    std::filesystem::create_directories(Day());
    const std::string big(600 * 1024, 'z');
    std::ofstream(Day() / "Log.txt", std::ios::binary) << big;
    WriteDatedLog("after", "Log.txt", Folder());
    EXPECT_TRUE(std::regex_match(Read(Day() / "Log.txt"), std::regex("[^\t]+\tafter\r\n")));
    int rotated = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Day())) {
        const std::string name = entry.path().filename().string();
        if (name == "Log.txt")
            continue;
        EXPECT_TRUE(std::regex_match(name, std::regex("\\d{14}_Log\\.txt"))) << name;
        EXPECT_EQ(Read(entry.path()), big);
        ++rotated;
    }
    EXPECT_EQ(rotated, 1);
    // A file of exactly the limit is still written to.
    std::ofstream(Day() / "Log.txt", std::ios::binary | std::ios::trunc) << std::string(kDatedLogMaxBytes, 'y');
    WriteDatedLog("kept", "Log.txt", Folder());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Day()), {}), 2);
    EXPECT_NE(Read(Day() / "Log.txt").find("\tkept\r\n"), std::string::npos);
}

TEST_F(DatedLogTest, ASecondRotationNeverReplacesTheFirst)
{
    std::filesystem::create_directories(Day());
    const std::string first(600 * 1024, 'a'), second(600 * 1024, 'b');
    std::ofstream(Day() / "Log.txt", std::ios::binary) << first;
    WriteDatedLog("one", "Log.txt", Folder());
    std::ofstream(Day() / "Log.txt", std::ios::binary | std::ios::trunc) << second;
    WriteDatedLog("two", "Log.txt", Folder());
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(Day())) {
        const std::string name = entry.path().filename().string();
        if (name == "Log.txt")
            continue;
        // Within one second the second name gets a number: "<stamp>_1_Log.txt".
        EXPECT_TRUE(std::regex_match(name, std::regex("\\d{14}_(1_)?Log\\.txt"))) << name;
        kept.push_back(Read(entry.path()));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{first, second}));
    EXPECT_TRUE(std::regex_match(Read(Day() / "Log.txt"), std::regex("[^\t]+\ttwo\r\n")));
}
