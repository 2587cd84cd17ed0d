// The built updater run as a program from a temp program folder.
#include "updater/UpvaneApp.h"

#include "UpdaterTestSupport.h"

#include "platform/system/Process.h"
#include "platform/system/SingleInstance.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using updatertest::ElfBytes;
using updatertest::ReadText;
using updatertest::WriteText;

namespace {

class UpvaneProgramTest : public updatertest::UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // The program and the platform libraries beside it (found through its run path).
        const std::filesystem::path bin = std::filesystem::path(ORVEX_UPVANE).parent_path();
        for (const auto& e : std::filesystem::directory_iterator(bin)) {
            const std::string name = e.path().filename().string();
            if (name != "upvane" && name.rfind("libplat_", 0) != 0) continue;
            std::error_code ec;
            std::filesystem::create_hard_link(e.path(), dir + name, ec);
            if (ec) std::filesystem::copy_file(e.path(), dir + name);
        }
        // A runtime folder of its own: the single-instance lock of an updater elsewhere stays out.
        runtime = base + "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        oldRuntime = old ? old : "";
        hadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        UpdaterTest::TearDown();
    }
    plat::WaitResult RunUpvane()
    {
        const auto pid = plat::startProcess(dir + "upvane", {"/orvex", "/1"}, dir);
        EXPECT_TRUE(pid);
        if (!pid) return {};
        const plat::WaitResult r = plat::waitProcess(*pid, 60000);
        if (!r.exited) plat::endProcess(*pid, 1000);
        return r;
    }

    std::string runtime, oldRuntime;
    bool hadRuntime = false;
};

}  // namespace

TEST_F(UpvaneProgramTest, InstallsSignedCodeEncodedNamesAndFilesOfTheSameNameInTwoFolders)
{
    WriteText(root + "Plugins/new.so", ElfBytes("plugin"));
    WriteText(root + "软件.dat", "中文名的数据");
    WriteText(root + "Setting/a.ini", "[s]\nk=setting\n");
    WriteText(root + "Conf/a.ini", "[s]\nk=conf\n");
    ASSERT_EQ(server->signCodeFiles(keys.privateKeyBase64), 1);
    const std::string list = server->publish(7);
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64), 4);
    ASSERT_NE(list.find(server->baseUrl() + "软件.dat"), std::string::npos) << list;
    WriteUpdateIni(ListUrl());
    WriteText(dir + "Setting/LocalTable.ini", "[FileConfig]\nfile1=Conf\\a.ini,6\n");

    const plat::WaitResult r = RunUpvane();
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadText(dir + "Plugins/new.so"), ElfBytes("plugin"));
    EXPECT_TRUE(plat::isExecutableFile(dir + "Plugins/new.so"));
    EXPECT_EQ(ReadText(dir + "软件.dat"), "中文名的数据");
    EXPECT_EQ(ReadText(dir + "Setting/a.ini"), "[s]\nk=setting\n");
    EXPECT_EQ(ReadText(dir + "Conf/a.ini"), "[s]\nk=conf\n");
    // The matched entry keeps its key; the new ones count on in published order.
    EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"),
              "[FileConfig]\nfile1=Conf\\a.ini,7\nfile2=Plugins\\new.so,7\nfile3=Setting\\a.ini,7\n"
              "file4=软件.dat,7\n");
    EXPECT_FALSE(plat::pathExists(dir + "TempDir"));
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
    bool encoded = false;
    for (const std::string& target : server->requests())
        encoded |= target == "/%E8%BD%AF%E4%BB%B6.dat";
    EXPECT_TRUE(encoded);
}

TEST_F(UpvaneProgramTest, ASecondUpdaterEndsAtOnceWithoutAWindow)
{
    WriteUpdateIni(ListUrl());
    plat::SingleInstance first(kUpvaneInstanceName);
    ASSERT_TRUE(first.acquired());
    const plat::WaitResult r = RunUpvane();
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_FALSE(plat::pathExists(dir + "orvex-args.txt"));
}
