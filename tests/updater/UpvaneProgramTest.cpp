// The built updater run as a program from a temp program folder.
#include "updater/UpvaneApp.h"

#include "UpdaterTestSupport.h"

#include "platform/system/Process.h"
#include "platform/system/SingleInstance.h"
#include "fixtures/RuntimeFolder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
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
        ASSERT_TRUE(runtimeFolder.isValid());
        runtime = runtimeFolder.path();
    }
    // Release 2 on the stand-in: a.dat and Plugins/b.so new, gone.dat removed.
    void PublishRelease2()
    {
        WriteText(root + "a.dat", "new a");
        WriteText(root + "Plugins/b.so", ElfBytes("new b"));
        WriteText(root + "gone.dat", "");
        ASSERT_EQ(server->signCodeFiles(keys.privateKeyBase64), 1);
        server->publish(2);
        ASSERT_EQ(server->signManifest(keys.privateKeyBase64, {2, "2027-01-01"}), 3);
    }
    // Release 1 installed, what an install of release 2 left taken away.
    void InstallRelease1()
    {
        for (const char* rel : {"a.dat", "Plugins/b.so", "gone.dat", "Setting/LocalTable.ini",
                                "Setting/UpdateRelease.ini", "Setting/UpdateJournal.txt"})
            std::filesystem::remove(dir + rel);
        WriteText(dir + "a.dat", "old a");
        WriteText(dir + "Plugins/b.so", ElfBytes("old b"));
        WriteText(dir + "gone.dat", "old gone");
        WriteText(dir + "Setting/LocalTable.ini",
                  "[FileConfig]\nfile1=a.dat,1\nfile2=Plugins\\b.so,1\nfile3=gone.dat,1\n");
        WriteText(dir + "Setting/UpdateRelease.ini", "[Update]\nrelease=1\n");
        WriteUpdateIni(ListUrl());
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

    testsupport::ScopedRuntimeFolder runtimeFolder;
    std::string runtime;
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
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64, {7, "2027-01-01"}), 4);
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
    EXPECT_EQ(ReadText(dir + "Setting/UpdateRelease.ini"),
              "[Update]\r\nrelease=7\r\ndate=2027-01-01\r\n");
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

namespace {

// Every file below the folder, relative, with its bytes (the runs' own files left out).
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = std::filesystem::relative(e.path(), folder).string();
        if (rel == "orvex-args.txt" || rel == "Setting/UpdateConfig.ini" ||
            rel.rfind("Setting/UpdateManifest.txt", 0) == 0)
            continue;
        files[rel] = ReadText(e.path().string());
    }
    return files;
}

}  // namespace

// The updater is stopped dead at each step of an install in turn, as kill -9 would; the next
// start finds the folder as it was or as the update makes it, never a mix, and no temporaries.
TEST_F(UpvaneProgramTest, AnInstallKilledAtAnyStepIsUndoneOrFinishedByTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(PublishRelease2());
    UpdateServer gone(root);
    ASSERT_TRUE(gone.start());
    const std::string deadList = gone.baseUrl() + "UpdateConfig.ini";
    gone.stop();

    const auto installOld = [&] { InstallRelease1(); };
    installOld();
    const std::map<std::string, std::string> before = FolderFiles(dir);
    {
        const plat::WaitResult r = RunUpvane();
        ASSERT_TRUE(r.exited);
        ASSERT_EQ(r.exitCode, 0);
    }
    const std::map<std::string, std::string> after = FolderFiles(dir);
    ASSERT_EQ(after.at("a.dat"), "new a");
    ASSERT_EQ(after.count("gone.dat"), 0u);
    ASSERT_NE(before, after);

    int undone = 0, finished = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        ASSERT_LT(step, 40) << "the install never ran to its end";
        installOld();
        setenv("ORVEX_TEST_UPDATE_STOP_AT", std::to_string(step).c_str(), 1);
        const plat::WaitResult r = RunUpvane();
        unsetenv("ORVEX_TEST_UPDATE_STOP_AT");
        ASSERT_TRUE(r.exited);
        if (r.exitCode == 0) break;  // past the last step
        ASSERT_EQ(r.exitCode, 137);
        // The next start, with the source unreachable: only what the journal says is done.
        WriteUpdateIni(deadList);
        std::filesystem::remove(dir + "orvex-args.txt");
        const plat::WaitResult next = RunUpvane();
        ASSERT_TRUE(next.exited);
        std::map<std::string, std::string> now = FolderFiles(dir);
        for (const auto& [rel, data] : now)
            EXPECT_EQ(std::filesystem::path(rel).filename().string().rfind(".", 0), std::string::npos)
                << rel;
        EXPECT_FALSE(plat::pathExists(dir + "TempDir"));
        // Update.ini points elsewhere now; the rest must be one whole state.
        now.erase("Setting/Update.ini");
        std::map<std::string, std::string> old = before, done = after;
        old.erase("Setting/Update.ini");
        done.erase("Setting/Update.ini");
        if (now == old)
            ++undone;
        else if (now == done)
            ++finished;
        else
            ADD_FAILURE() << "a mix of old and new files";
    }
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
}

namespace {

// What an install of release 2 touches, with the bytes each holds (absent ones left out), and
// any temporary beside them.
std::map<std::string, std::string> InstallFilesOf(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const char* rel : {"a.dat", "Plugins/b.so", "gone.dat", "Setting/LocalTable.ini",
                            "Setting/UpdateRelease.ini", "Setting/UpdateJournal.txt"})
        if (plat::fileExists(folder + rel)) files[rel] = ReadText(folder + rel);
    for (const char* sub : {"", "Plugins/", "Setting/"})
        for (const auto& e : std::filesystem::directory_iterator(folder + sub)) {
            const std::string name = e.path().filename().string();
            if (name.find(".tmp") != std::string::npos) files[sub + name] = "a temporary";
        }
    return files;
}

}  // namespace

// The terminal started on what a killed install left (no updater runs again, its source may be
// gone) settles it itself, as the updater's next start does: the old files or the new ones.
TEST_F(UpvaneProgramTest, TheTerminalsStartSettlesAnInstallKilledAtAnyStep)
{
    ASSERT_NO_FATAL_FAILURE(PublishRelease2());
    // The terminal beside the updater, under a name of its own (the stand-in stays "orvex"),
    // with every library of the build beside it.
    const std::filesystem::path built = ORVEX_PROGRAM;
    std::filesystem::copy_file(built, dir + "orvex-terminal");
    for (const auto& e : std::filesystem::directory_iterator(built.parent_path()))
        if (e.path().extension() == ".so" && !std::filesystem::exists(dir + e.path().filename().string()))
            std::filesystem::create_symlink(e.path(), dir + e.path().filename().string());
    WriteText(dir + "Setting/Brannock.ini", "[Tip]\nStartUp=1\n");  // no tip of the day to wait on
    for (const char* sub : {"home", "config"}) std::filesystem::create_directories(base + sub);
    const std::map<std::string, std::string> environment = {
        {"QT_QPA_PLATFORM", "offscreen"}, {"HOME", base + "home"}, {"XDG_CONFIG_HOME", base + "config"},
        {"ORVEX_RUNTIME_DIR", runtime}, {"ORVEX_QUIT_AFTER_MS", "500"}};
    std::map<std::string, std::optional<std::string>> saved;
    for (const auto& [name, value] : environment) {
        const char* old = std::getenv(name.c_str());
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    const auto runTerminal = [&] {
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        const auto pid = plat::startProcess(dir + "orvex-terminal", {}, dir);
        plat::WaitResult r;
        if (pid) {
            r = plat::waitProcess(*pid, 60000);
            if (!r.exited) plat::endProcess(*pid, 1000);
        }
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        return r;
    };

    InstallRelease1();
    const std::map<std::string, std::string> old = InstallFilesOf(dir);
    ASSERT_EQ(RunUpvane().exitCode, 0);
    const std::map<std::string, std::string> done = InstallFilesOf(dir);
    ASSERT_NE(old, done);

    int undone = 0, finished = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        ASSERT_LT(step, 40) << "the install never ran to its end";
        InstallRelease1();
        setenv("ORVEX_TEST_UPDATE_STOP_AT", std::to_string(step).c_str(), 1);
        const plat::WaitResult r = RunUpvane();
        unsetenv("ORVEX_TEST_UPDATE_STOP_AT");
        ASSERT_TRUE(r.exited);
        if (r.exitCode == 0) break;  // past the last step
        ASSERT_EQ(r.exitCode, 137);
        // Only a stop that left a journal leaves something to settle.
        if (!plat::fileExists(dir + "Setting/UpdateJournal.txt")) continue;
        const plat::WaitResult next = runTerminal();
        ASSERT_TRUE(next.exited);
        EXPECT_EQ(next.exitCode, 0);
        const std::map<std::string, std::string> now = InstallFilesOf(dir);
        if (now == old)
            ++undone;
        else if (now == done)
            ++finished;
        else
            ADD_FAILURE() << "a mix of old and new files, or a temporary, or the journal";
    }
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
}
