// Which files the owner may run (regular files with the user's execute bit, links followed),
// and the home folder.
#include "TempDir.h"

#include "platform/base/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

namespace {

using plattest::TempDir;
namespace fs = std::filesystem;

TEST(ExecutableFile, UserExecuteBitOnRegularFilesOnly)
{
    TempDir t;
    ASSERT_FALSE(t.path().empty());
    const std::string run = t / "run", plain = t / "plain.txt", groupOnly = t / "group", dir = t / "bin";
    for (const std::string& p : {run, plain, groupOnly})
        std::ofstream(p) << "x";
    fs::permissions(run, fs::perms::owner_all);
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(groupOnly, fs::perms::owner_read | fs::perms::group_exec);
    fs::create_directory(dir);
    fs::create_symlink(run, t / "link");

    EXPECT_TRUE(plat::isExecutableFile(run));
    EXPECT_TRUE(plat::isExecutableFile(t / "link"));
    EXPECT_FALSE(plat::isExecutableFile(plain));
    EXPECT_FALSE(plat::isExecutableFile(groupOnly));
    EXPECT_FALSE(plat::isExecutableFile(dir));
    EXPECT_FALSE(plat::isExecutableFile(t / "missing"));
    EXPECT_FALSE(plat::isExecutableFile(""));
}

} // namespace

namespace {

TEST(HomeDir, FromTheEnvironmentOrTheAccount)
{
    const char* saved = std::getenv("HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("HOME", "/tmp/orvex-home", 1);
    EXPECT_EQ(plat::homeDir(), "/tmp/orvex-home/");
    ::setenv("HOME", "relative/home", 1); // not absolute: the account's folder
    const std::string account = plat::homeDir();
    EXPECT_EQ(account.front(), '/');
    EXPECT_EQ(account.back(), '/');
    ::unsetenv("HOME");
    EXPECT_EQ(plat::homeDir(), account);
    if (saved)
        ::setenv("HOME", keep.c_str(), 1);
}

} // namespace
