#include "app/UpdateCheck.h"

#include "app/AppTestSupport.h"
#include "app/HaldenApp.h"
#include "platform/base/Sync.h"
#include "platform/base/TreeRemoval.h"
#include "platform/system/ExitProcess.h"
#include "platform/system/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace UpdateCheckTest_local {

using apptest::ReadFile;
using apptest::WriteFile;

class UpdateCheckTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        exitCodes.clear();
        plat::setExitProcessHookForTests([this](int code) { exitCodes.push_back(code); });
        SetProgramCopiesFinderForTests(
            [] { return std::vector<plat::ProcessId>{plat::ProcessId(plat::currentProcessId())}; });
    }
    void TearDown() override
    {
        plat::setExitProcessHookForTests(nullptr);
        SetProgramCopiesFinderForTests(nullptr);
        ProgramDirTest::TearDown();
    }
    // The stand-in updater writes its arguments, one a line, into its working folder.
    void InstallStandInUpdater()
    {
        const auto path = dir / kUpdaterFileName;
        WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > upvane-args.txt.part\n"
                        "mv upvane-args.txt.part upvane-args.txt\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string WaitForUpdaterArgs()
    {
        const auto file = dir / "upvane-args.txt";
        for (int i = 0; i < 300 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadFile(file);
    }
    void SetVerUrl(const std::string& url)
    {
        WriteFile(dir / "Setting/FilterMenu.cfg", "[VersionInfo]\nVerURL=" + url + "\n");
    }
    std::vector<int> exitCodes;
};

} // namespace UpdateCheckTest_local
using namespace UpdateCheckTest_local;

TEST_F(UpdateCheckTest, ListsSkipEmptyFieldsAndShortValuesAndStopAtTheFirstEmptyKey)
{
    WriteFile(dir / "Setting/LocalTable.ini",
              "[FileConfig]\nfile1=a.so,,7\nfile2=onlyname\nfile3=b.so,x12\nfile5=c.so,9\n");
    const auto local = ReadLocalUpdateList(Path("Setting/LocalTable.ini"));
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].name, "a.so");
    EXPECT_EQ(local[0].version, 7);
    EXPECT_EQ(local[1].name, "b.so");
    EXPECT_EQ(local[1].version, 0);  // no leading digits

    WriteFile(dir / "Setting/UpdateConfig.ini",
              "[FileConfig]\nfile1=a.so,7\nfile2=b.so,12abc,http://h/b\n");
    const auto server = ReadServerUpdateList(Path("Setting/UpdateConfig.ini"));
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0].version, 12);
    EXPECT_EQ(server[0].url, "http://h/b");

    WriteFile(dir / "Setting/Empty.ini", "[FileConfig]\nfile2=a.so,1\n");
    EXPECT_TRUE(ReadLocalUpdateList(Path("Setting/Empty.ini")).empty());
    EXPECT_TRUE(ReadLocalUpdateList(Path("Setting/Missing.ini")).empty());
}

TEST_F(UpdateCheckTest, UpdateDueTable)
{
    struct Case {
        const char* name;
        std::vector<LocalUpdateFileInfo> local;
        std::vector<ServerUpdateFileInfo> server;
        bool due;
    };
    const Case cases[] = {
        {"equal lists", {{"a", 1}, {"b", 2}}, {{"a", 1, "u"}, {"b", 2, "u"}}, false},
        {"local lacks one", {{"a", 1}}, {{"a", 1, "u"}, {"b", 2, "u"}}, true},
        {"lower server version", {{"a", 5}}, {{"a", 4, "u"}}, true},
        {"names differ in case only", {{"A.SO", 3}}, {{"a.so", 3, "u"}}, false},
        {"empty local list", {}, {{"a", 1, "u"}}, true},
        {"local extras never matter", {{"a", 1}, {"z", 9}}, {{"a", 1, "u"}}, false},
        {"first local match decides", {{"a", 1}, {"a", 2}}, {{"a", 1, "u"}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUpdateDue(c.local, c.server), c.due) << c.name;
}

TEST_F(UpdateCheckTest, AddressTakesTheVersionAndOnlyHttp)
{
    EXPECT_EQ(BuildUpdateListUrl("http://h/v?#LocVersion#&x=#LocVersion#", "8.1"),
              "http://h/v?8.1&x=8.1");
    EXPECT_EQ(BuildUpdateListUrl("https://h/list.ini", "8.1"), "https://h/list.ini");
    EXPECT_EQ(BuildUpdateListUrl("file:///etc/passwd", "8.1"), "");
    EXPECT_EQ(BuildUpdateListUrl("#LocVersion#", ""), "");
}

TEST_F(UpdateCheckTest, RequestCarriesTheInstalledVersionAndA404KeepsTheOldList)
{
    plat_test::LoopbackHttpServer server;
    ASSERT_GT(server.port(), 0);
    SetVerUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/v?#LocVersion#");
    WriteFile(dir / "Setting/UpdateConfig.ini", "[FileConfig]\nfile1=old,1,u\n");
    InstallStandInUpdater();

    CHaldenApp app({});
    app.CheckForUpdate();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/v?8.00.03.20");
    EXPECT_EQ(ReadFile(dir / "Setting/UpdateConfig.ini"), "[FileConfig]\nfile1=old,1,u\n");
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(app.m_arrServerFiles.empty());
}

TEST_F(UpdateCheckTest, MissingLocalFileStartsTheUpdaterAndEndsTheProgram)
{
    plat_test::LoopbackHttpServer server;
    server.setVerifyAnswer("[FileConfig]\nfile1=orvex,3,http://h/o\nfile2=libQuillon.so,5,http://h/q\n");
    SetVerUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/verify?#LocVersion#");
    WriteFile(dir / "Setting/LocalTable.ini", "[FileConfig]\nfile1=ORVEX,3\n");
    InstallStandInUpdater();

    // Another copy of the program ends before this one.
    auto other = plat::startProcess("/bin/sleep", {"30"});
    ASSERT_TRUE(other);
    SetProgramCopiesFinderForTests([&] {
        return std::vector<plat::ProcessId>{plat::ProcessId(plat::currentProcessId()), *other};
    });

    CHaldenApp app({});
    app.CheckForUpdate();
    EXPECT_EQ(WaitForUpdaterArgs(), "/orvex\n/1\n");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(plat::waitProcess(*other, 3000).exited);
    ASSERT_EQ(app.m_arrServerFiles.size(), 2u);
    EXPECT_EQ(app.m_arrLocalFiles.size(), 1u);
}

TEST_F(UpdateCheckTest, EqualListsStartNothingAndALowerServerVersionStartsTheUpdater)
{
    plat_test::LoopbackHttpServer server;
    server.setVerifyAnswer("[FileConfig]\nfile1=orvex,3,http://h/o\n");
    SetVerUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/verify?#LocVersion#");
    WriteFile(dir / "Setting/LocalTable.ini", "[FileConfig]\nfile1=orvex,3\n");
    InstallStandInUpdater();
    {
        CHaldenApp app({});
        app.CheckForUpdate();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(dir / "upvane-args.txt"));
    EXPECT_TRUE(exitCodes.empty());

    WriteFile(dir / "Setting/LocalTable.ini", "[FileConfig]\nfile1=orvex,4\n");
    CHaldenApp app({});
    app.CheckForUpdate();
    EXPECT_EQ(WaitForUpdaterArgs(), "/orvex\n/1\n");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(UpdateCheckTest, NoAddressOrNoUpdaterGoesOnSilently)
{
    CHaldenApp app({});
    app.CheckForUpdate();  // no FilterMenu.cfg
    SetVerUrl("");
    app.CheckForUpdate();

    plat_test::LoopbackHttpServer server;
    server.setVerifyAnswer("[FileConfig]\nfile1=orvex,3,http://h/o\n");
    SetVerUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/verify?x");
    app.CheckForUpdate();  // update due, but no updater beside the program
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(UpdateCheckTest, WipeRemovesReadOnlyFilesAndLinksButNeverALinkTarget)
{
    WriteFile(dir / "data/sub/quote.dat", "q");
    ::chmod((dir / "data/sub/quote.dat").c_str(), 0444);
    WriteFile(dir / "InitDat/init.dat", "i");
    const auto outside = dir / "keep/target.txt";
    WriteFile(outside, "keep");
    std::filesystem::create_directories(dir / "FenshiDat");
    std::filesystem::create_symlink(outside, dir / "FenshiDat/link.txt");
    std::filesystem::create_directory_symlink(dir / "keep", dir / "FenshiDat/linkdir");
    WriteFile(dir / "Setting/other.ini", "o");

    CHaldenApp app({});
    app.WipeCacheFolders();
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    EXPECT_FALSE(std::filesystem::exists(dir / "FenshiDat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "InitDat"));
    EXPECT_EQ(ReadFile(outside), "keep");
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting/other.ini"));
    app.WipeCacheFolders();  // nothing left to delete
    CHaldenApp::DeleteFolderTree("");
    // What was moved aside to be removed later is gone too, and nothing else with it.
    plat::waitForTreesRemoved();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Setting", "keep"}));
    EXPECT_EQ(ReadFile(outside), "keep");
}
