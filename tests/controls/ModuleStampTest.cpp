// Module version stamps: reading one file, scanning a folder's programs and libraries, and the
// marker occurring once in each stamped module and nowhere in the scanner's.
#include "controls/ModuleStamp.h"

#include "ControlsTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace modulestamptest_local {

namespace fs = std::filesystem;

int CountMarker(const fs::path& file)
{
    const std::string data = ctltest::ReadAll(file);
    const std::string marker = ModuleStampMarker();
    int n = 0;
    for (std::size_t at = data.find(marker); at != std::string::npos; at = data.find(marker, at + 1))
        ++n;
    return n;
}

class ModuleStampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("orvex-stamps-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Put(const char* from, const std::string& name)
    {
        fs::copy_file(from, dir / name, fs::copy_options::overwrite_existing);
    }
    std::string Pattern(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(ModuleStampTest, TheMarkerIsFiftyOnePrintableCharacters)
{
    const std::string marker = ModuleStampMarker();
    ASSERT_EQ(marker.size(), 51u);
    for (char c : marker)
        EXPECT_TRUE(c > ' ' && c < 127) << int(c);
}

TEST_F(ModuleStampTest, ReadsTheStampOfEachFixture)
{
    struct Case {
        const char* file;
        bool found;
        const char* description;
        const char* version;
    };
    const Case cases[] = {
        {ORVEX_STAMPED_PROGRAM, true, "客户端主程序", "E014.00.03.20"},
        {ORVEX_STAMPED_COMM, true, "通讯管理动态库", "D014.00.03.11"},
        {ORVEX_STAMPED_FORMULA, true, "公式管理动态库", "D014.00.03.10"},
        {ORVEX_STAMPED_EMPTY, true, "无版本", ""},
        {ORVEX_PLAIN_PROGRAM, false, "", ""},
    };
    for (const Case& c : cases) {
        ModuleStampInfo stamp;
        EXPECT_EQ(ReadModuleStamp(c.file, stamp), c.found) << c.file;
        EXPECT_EQ(stamp.description, c.description) << c.file;
        EXPECT_EQ(stamp.version, c.version) << c.file;
    }
}

TEST_F(ModuleStampTest, ForeignFilesAreCutOrRefused)
{
    const std::string marker = ModuleStampMarker();
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    ModuleStampInfo stamp;
    // Not an ELF file: refused even with a stamp inside.
    EXPECT_FALSE(ReadModuleStamp(write("script", "#!/bin/sh\n" + marker + std::string(1, '\0') + "x"), stamp));
    EXPECT_FALSE(ReadModuleStamp(write("empty", ""), stamp));
    EXPECT_FALSE(ReadModuleStamp((dir / "missing").string(), stamp));
    EXPECT_FALSE(ReadModuleStamp(dir.string(), stamp));
    // Long texts are cut to 63 and 15 bytes, a UTF-8 character never split.
    const std::string elf = "\x7F" "ELF";
    std::string chinese;
    for (int i = 0; i < 30; ++i)
        chinese += "版";
    ASSERT_TRUE(ReadModuleStamp(write("long", elf + marker + std::string(1, '\0') + std::string(70, 'd') +
                                                  std::string(1, '\0') + "V0123456789ABCDEFGH"),
                                stamp));
    EXPECT_EQ(stamp.description, std::string(63, 'd'));
    EXPECT_EQ(stamp.version, "V0123456789ABCD");
    ASSERT_TRUE(ReadModuleStamp(write("utf8", elf + marker + std::string(1, '\0') + chinese), stamp));
    EXPECT_EQ(stamp.description, chinese.substr(0, 63));
    EXPECT_EQ(stamp.version, "");
    // The marker at the very end: found, both texts empty.
    ASSERT_TRUE(ReadModuleStamp(write("end", elf + "xx" + marker), stamp));
    EXPECT_EQ(stamp.description, "");
    EXPECT_EQ(stamp.version, "");
}

TEST_F(ModuleStampTest, ScanningAFolderFindsTheThreeDeliverables)
{
    Put(ORVEX_STAMPED_PROGRAM, "orvex");
    Put(ORVEX_PLAIN_PROGRAM, "upvane");
    Put(ORVEX_STAMPED_COMM, "libTessel.so");
    Put(ORVEX_STAMPED_FORMULA, "libQuillon.so");
    fs::create_directory(dir / "plugins.so"); // a folder that matches: skipped
    std::ofstream(dir / "notes.txt") << "not a module";
    fs::permissions(dir / "notes.txt", fs::perms::owner_all); // executable, but no ELF file

    std::vector<ModuleVersionEntry> list;
    EXPECT_TRUE(ScanModuleVersions(Pattern("*.exe"), list));
    EXPECT_TRUE(ScanModuleVersions(Pattern("*.dll"), list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].fileName, "orvex");
    EXPECT_EQ(list[0].version, "E014.00.03.20");
    EXPECT_EQ(list[1].fileName, "libQuillon.so");
    EXPECT_EQ(list[1].version, "D014.00.03.10");
    EXPECT_EQ(list[2].fileName, "libTessel.so");
    EXPECT_EQ(list[2].version, "D014.00.03.11");
}

TEST_F(ModuleStampTest, AnEmptyVersionGivesAnEntryWithAnEmptyVersion)
{
    Put(ORVEX_STAMPED_EMPTY, "libOld.so");
    std::vector<ModuleVersionEntry> list;
    EXPECT_TRUE(ScanModuleVersions(Pattern("*.so"), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].fileName, "libOld.so");
    EXPECT_EQ(list[0].version, "");
}

TEST_F(ModuleStampTest, APatternMatchingNothingLeavesTheList)
{
    fs::create_directory(dir / "only.so");
    std::vector<ModuleVersionEntry> list = {{"kept", "E1"}};
    EXPECT_FALSE(ScanModuleVersions(Pattern("*.exe"), list));
    EXPECT_FALSE(ScanModuleVersions(Pattern("none*.dll"), list));
    EXPECT_FALSE(ScanModuleVersions((dir / "missing" / "*.dll").string(), list));
    // Only a folder matches: a match, but nothing to read.
    EXPECT_TRUE(ScanModuleVersions(Pattern("*.dll"), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].fileName, "kept");
}

TEST_F(ModuleStampTest, TheMarkerOccursOnceInEachStampedModule)
{
#ifdef ORVEX_QUILLON_LIB
    EXPECT_EQ(CountMarker(ORVEX_QUILLON_LIB), 1);
#endif
    EXPECT_EQ(CountMarker(ORVEX_STAMPED_PROGRAM), 1);
    EXPECT_EQ(CountMarker(ORVEX_STAMPED_COMM), 1);
    EXPECT_EQ(CountMarker(ORVEX_PLAIN_PROGRAM), 0);
    // This program holds the scanner and no stamp: the scanner adds no copy of the marker.
    EXPECT_EQ(CountMarker("/proc/self/exe"), 0);
}

}  // namespace modulestamptest_local
using namespace modulestamptest_local;
