// Starting outside programs once and opening page files by name.
#include "common/bindings/ExternalLaunch.h"
#include "host/PageOpen.h"

#include "common/RunLog.h"
#include "common/TempProgramDir.h"
#include "frame/KtChildFrame.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace external_launch_test {

TEST(ExternalLaunch, RunningCopyIsThatVeryFileNotAPartOfItsPath)
{
    // This test program runs: its own file is a running copy, its bare name or a longer path
    // holding it is not (they name other files).
    const std::string self = plat::currentExecutablePath();
    ASSERT_FALSE(self.empty());
    // Other copies of this program may run beside it (tests run side by side): any one will do.
    EXPECT_GT(FindRunningCopy(self), 0);
    // A bare name names the program only where the working folder holds it.
    const std::string bare = std::filesystem::path(self).filename().string();
    std::error_code error;
    if (!std::filesystem::equivalent(bare, self, error)) {
        EXPECT_EQ(FindRunningCopy(bare), 0);
    }
    EXPECT_EQ(FindRunningCopy(self + ".old"), 0);
    EXPECT_EQ(FindRunningCopy(""), 0);
}

TEST(ExternalLaunch, LibrariesDocumentsAndMissingFilesStartNothing)
{
    TempProgramDir dir;
    std::ofstream(dir / "readme.txt") << "text";
    EXPECT_EQ(LaunchExternal(dir / "Zip.dll", "", ""), 0);
    EXPECT_EQ(LaunchExternal(dir / "Zip.DLL", "/x", "", "1"), 0);  // a path, not a bare name
    EXPECT_EQ(LaunchExternal("Zip.DLL", "/x", "", "1"), 0);        // no Zip.so here
    EXPECT_EQ(LaunchExternal(dir / "readme.txt", "", ""), 0);
    EXPECT_EQ(LaunchExternal(dir / "nothing-here", "", ""), 0);
    EXPECT_EQ(LaunchExternal("", "", ""), 0);
    CloseRunLog();
}

TEST(ExternalLaunch, ProgramStartsWithItsArguments)
{
    TempProgramDir dir;
    const std::string script = dir / "outside-tool";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\"\nmv \"$0.part\" \"$0.out\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EXPECT_EQ(LaunchExternal(script, "/a /b", ""), kLaunchStarted);
    const std::string out = script + ".out";
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "/a\n/b\n");
}

TEST(PageOpen, PageFilesOfTheUsersFolderByPlainName)
{
    TempProgramDir dir;
    std::filesystem::create_directories(dir / "SelfDir");
    std::ofstream(dir / "SelfDir/版面一.qte") << "page";
    std::ofstream(dir / "SelfDir/版面二.old") << "page";
    std::vector<std::string> asked;
    SetPageFileOpener([&asked](const std::string& path) -> CKtChildFrame* {
        asked.push_back(path);
        return nullptr;
    });
    EXPECT_EQ(OpenPageByName("版面一"), nullptr);
    EXPECT_EQ(OpenPageByName("版面二.old"), nullptr);
    EXPECT_EQ(OpenPageByName("版面三"), nullptr);      // no file: the opener is not asked
    EXPECT_EQ(OpenPageByName("../SelfDir/版面一"), nullptr);  // no plain name
    EXPECT_EQ(OpenPageByName(""), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{dir / "SelfDir/版面一.qte", dir / "SelfDir/版面二.old"}));
    SetPageFileOpener(nullptr);
    EXPECT_EQ(OpenPageByName("版面一"), nullptr);
    CloseRunLog();
}

} // namespace external_launch_test
