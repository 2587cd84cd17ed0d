#include "updater/UpvaneDlg.h"

#include "updater/FileInstall.h"

#include "UpdaterTestSupport.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"
#include "platform/system/Process.h"
#include "platform/ui/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using updatertest::ElfBytes;
using updatertest::ReadLines;
using updatertest::ReadText;
using updatertest::WriteText;

namespace {

constexpr const char* kRetryBox = "下载更新文件失败,请检查网络连接后重试";
constexpr const char* kOfferBox = "下载更新文件失败,是否前往官方网站下载最新安装包";
constexpr const char* kCancelBox = "取消将停止升级,并清空已下载文件,是否退出?";

class UpvaneDlgTest : public updatertest::UpdaterTest {
protected:
    void TearDown() override
    {
        plat::setCopyFileHookForTests(nullptr);
        plat::setFreeDiskBytesHookForTests(nullptr);
        for (plat::ProcessId pid : started) plat::endProcess(pid, 1000);
        UpdaterTest::TearDown();
    }

    // Runs the dialog as the program would (modeless here, so the test pumps its loop) until
    // it has ended.
    void Run(CUpvaneDlg& dlg, const std::function<void()>& whilePumping = {})
    {
        ASSERT_TRUE(dlg.createModeless());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!dlg.hasEnded() && std::chrono::steady_clock::now() < until) {
            plat::App::processEvents(10);
            if (whilePumping) whilePumping();
        }
        ASSERT_TRUE(dlg.hasEnded());
    }

    // The published list of the stand-in, written as given, and its files' manifest signed
    // with the key in force, each time as the next release.
    void Publish(const std::string& lines)
    {
        WriteText(root + "UpdateConfig.ini", "[FileConfig]\n" + lines);
        ASSERT_GE(server->signManifest(keys.privateKeyBase64, NextRelease()), 0);
    }
    ManifestRelease NextRelease() { return {++release, "2027-01-01"}; }
    std::string Url(const std::string& path) const { return server->baseUrl() + path; }

    plat::ProcessId StartLingering(const std::string& program)
    {
        const auto pid = plat::startProcess(program, {"--linger"});
        EXPECT_TRUE(pid);
        if (pid) started.push_back(*pid);
        return pid.value_or(0);
    }

    std::vector<plat::ProcessId> started;
    int release = 0;
};

std::string Refused(const std::string& reason)
{
    return "更新未安装：" + reason + "，是否前往官方网站下载最新安装包";
}

}  // namespace

TEST_F(UpvaneDlgTest, RefusedDownloadsInstallNothingAndStillRestartTheProgram)
{
    const plat::SigningKeyPair stranger = plat::makeSigningKeyPair();
    WriteText(root + "new.so", ElfBytes("new"));
    WriteText(root + "a.ini", "a");
    struct Case {
        const char* name;
        std::string entry;
        std::string sig;  // written as new.so.sig; empty: none
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // A signature that doesn't verify is no network fault: no retry, and the box says so.
        {"signed by another key",
         "new.so,2," + Url("new.so"),
         plat::signData(ElfBytes("new"), stranger.privateKeyBase64),
         {Refused("new.so没有当前密钥的签名")}},
        {"no signature", "new.so,2," + Url("new.so"), "", {kRetryBox, kOfferBox}},
        {"signature of other bytes",
         "new.so,2," + Url("new.so"),
         plat::signData("other", keys.privateKeyBase64),
         {Refused("new.so没有当前密钥的签名")}},
        {"a parent folder", "..\\x,2," + Url("a.ini"), "",
         {Refused("..\\x不是程序文件夹内的文件名")}},
        {"an absolute name", "/etc/x,2," + Url("a.ini"), "",
         {Refused("/etc/x不是程序文件夹内的文件名")}},
    };
    const std::string localBefore = "[FileConfig]\nfile1=a.ini,1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root + "new.so.sig");
        if (!c.sig.empty()) WriteText(root + "new.so.sig", c.sig);
        std::filesystem::remove(dir + "orvex-args.txt");
        WriteText(dir + "Setting/LocalTable.ini", localBefore);
        // The good file first: it is downloaded, but nothing is installed after a failure.
        Publish("file1=a.ini,2," + Url("a.ini") + "\nfile2=" + c.entry + "\n");
        WriteUpdateIni(ListUrl());
        boxes.clear();
        AnswerBoxes([](const plat::ModalRequest& r) {
            return (r.type & 0xF) == plat::MB_RETRYCANCEL ? plat::IDCANCEL : plat::IDNO;
        });
        CUpvaneDlg dlg;
        Run(dlg);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_FALSE(plat::pathExists(dir + "a.ini"));
        EXPECT_FALSE(plat::pathExists(dir + "new.so"));
        EXPECT_FALSE(plat::pathExists(base + "x"));
        EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"), localBefore);
        EXPECT_FALSE(plat::pathExists(dir + "TempDir"));
        EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
    }
}

TEST_F(UpvaneDlgTest, AnUnreachableListEndsWithoutAMessageAndRestartsTheProgram)
{
    UpdateServer gone(root);
    ASSERT_TRUE(gone.start());
    const std::string url = gone.baseUrl() + "UpdateConfig.ini";
    gone.stop();
    WriteUpdateIni(url);
    WriteText(dir + "Setting/UpdateConfig.ini",
              "[FileConfig]\nfile1=a.ini,2,http://127.0.0.1:1/a\n");
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDOK; });
    CUpvaneDlg dlg;
    Run(dlg);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
    EXPECT_FALSE(plat::pathExists(dir + "Setting/LocalTable.ini"));
}

TEST_F(UpvaneDlgTest, MissingSettingsEndTheUpdaterWithTheirMessage)
{
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDOK; });
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    WriteText(dir + "Setting/Update.ini", "[Update]\nexe=../bin/sh\n");
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"Update.ini不存在，更新程序失败",
                                               "无法读取到主程序的名字，更新程序失败"}));
    EXPECT_FALSE(plat::pathExists(dir + "orvex-args.txt"));
}

TEST_F(UpvaneDlgTest, AnEmptyStagedFileDeletesTheInstalledOneAndAGoneOneCountsAsDone)
{
    WriteText(root + "Setting/old.so", "");
    ASSERT_EQ(server->signCodeFiles(keys.privateKeyBase64), 1);
    WriteText(dir + "Setting/old.so", ElfBytes("old"));
    WriteText(dir + "Setting/LocalTable.ini", "[FileConfig]\nfile1=Setting\\old.so,1\n");
    Publish("file1=Setting\\old.so,2," + Url("Setting/old.so") + "\n");
    WriteUpdateIni(ListUrl());
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(plat::pathExists(dir + "Setting/old.so"));
    EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"), "[FileConfig]\nfile1=Setting\\old.so,2\n");

    Publish("file1=Setting\\old.so,3," + Url("Setting/old.so") + "\n");
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"), "[FileConfig]\nfile1=Setting\\old.so,3\n");
}

TEST_F(UpvaneDlgTest, AnEmptyFetchListTouchesNothingAndListFilesAreOnlyRecorded)
{
    WriteText(dir + "Setting/UpdateConfig.ini", "[FileConfig]\n");
    WriteUpdateIni("");
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDOK; });
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_FALSE(plat::pathExists(dir + "Setting/LocalTable.ini"));
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");

    // A list that names only the list file: nothing is fetched, its version is recorded.
    WriteText(dir + "Setting/UpdateConfig.ini",
              "[FileConfig]\nfile1=Setting\\UpdateConfig.ini,4,http://127.0.0.1:1/x\n");
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(ReadLines(dir + "Setting/LocalTable.ini"),
              "[FileConfig]\nfile1=Setting\\UpdateConfig.ini,4\n");
}

TEST_F(UpvaneDlgTest, ARetryAfterAFailedDownloadGoesOnWithoutAFurtherMessage)
{
    WriteText(root + "a.ini", "first");
    WriteText(root + "b.ini", "second");
    Publish("file1=a.ini,1," + Url("a.ini") + "\nfile2=b.ini,1," + Url("b.ini") + "\n");
    server->failOnce("a.ini");
    WriteUpdateIni(ListUrl());
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDRETRY; });
    CUpvaneDlg dlg;
    Run(dlg);
    EXPECT_EQ(boxes, std::vector<std::string>{kRetryBox});
    EXPECT_EQ(ReadText(dir + "a.ini"), "first");
    EXPECT_EQ(ReadText(dir + "b.ini"), "second");
    EXPECT_EQ(ReadLines(dir + "Setting/LocalTable.ini"),
              "[FileConfig]\nfile1=a.ini,1\nfile2=b.ini,1\n");
}

TEST_F(UpvaneDlgTest, AFileInUseShowsTheNoticeForThreeSecondsEndsTheProgramAndTriesAgain)
{
    WriteText(root + "lib.dat", "new bytes");
    Publish("file1=lib.dat,2," + Url("lib.dat") + "\n");
    WriteText(dir + "lib.dat", "old bytes");
    WriteUpdateIni(ListUrl());
    const plat::ProcessId running = StartLingering(dir + "orvex");
    int copies = 0;
    plat::setCopyFileHookForTests([&](std::string_view) { return ++copies == 1 ? EBUSY : 0; });
    std::vector<int> waits;
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });

    plat::test::useSimulatedTimers(true);
    CUpvaneDlg dlg;
    dlg.m_waitMs = [&](int ms) { waits.push_back(ms); };
    std::string notice;
    plat::Rect placed;
    bool early = true;
    Run(dlg, [&] {
        if (!dlg.m_showDlg.exists() || !notice.empty()) return;
        notice = dlg.m_showDlg.getDlgItemText(IDC_SHOW_TEXT);
        placed = dlg.m_showDlg.windowRect();
        plat::test::advanceSimulatedTime(2999);
        early = dlg.m_showDlg.exists();
        plat::test::advanceSimulatedTime(1);
    });
    plat::test::useSimulatedTimers(false);
    EXPECT_EQ(notice, "orvex程序已更新完毕，正在重启中...");
    // Centred on the work area, not at its top-left corner.
    const plat::Rect area = plat::workArea();
    EXPECT_EQ(placed.width(), 407);
    EXPECT_EQ(placed.height(), 132);
    EXPECT_LE(std::abs((placed.left + placed.right) - (area.left + area.right)), 1);
    EXPECT_LE(std::abs((placed.top + placed.bottom) - (area.top + area.bottom)), 1);
    EXPECT_TRUE(early);  // still shown after 2999 ms
    EXPECT_FALSE(dlg.m_showDlg.exists());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(ReadText(dir + "lib.dat"), "new bytes");
    EXPECT_TRUE(plat::waitProcess(running, 0).exited);
    // The poll found ours gone (another program's orvex elsewhere may keep it waiting).
    EXPECT_LE(waits.size(), 4u);
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
}

TEST_F(UpvaneDlgTest, EscAndOkDuringADownloadStopTheRunAndRestartTheProgram)
{
    WriteText(root + "big.dat", std::string(200000, 'b'));
    WriteText(root + "z.ini", "z");
    Publish("file1=big.dat,1," + Url("big.dat") + "\nfile2=z.ini,1," + Url("z.ini") + "\n");
    server->holdOnce("big.dat");
    WriteUpdateIni(ListUrl());
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDOK; });
    CUpvaneDlg dlg;
    bool pressed = false;
    Run(dlg, [&] {
        if (pressed || dlg.getDlgItemText(IDC_STATUS_TEXT) != "正在下载:big.dat") return;
        const auto asked = server->requests();
        if (asked.empty() || asked.back() != "/big.dat") return;
        pressed = true;
        plat::test::injectKeyStroke(dlg, plat::VK_ESCAPE);
    });
    server->releaseHold();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(boxes, std::vector<std::string>{kCancelBox});
    EXPECT_FALSE(plat::pathExists(dir + "TempDir"));
    EXPECT_FALSE(plat::pathExists(dir + "big.dat"));
    EXPECT_FALSE(plat::pathExists(dir + "z.ini"));
    EXPECT_FALSE(plat::pathExists(dir + "Setting/LocalTable.ini"));
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
}

TEST_F(UpvaneDlgTest, ControlProcessFindsTheProgramAndEndsOnlyTheOneInTheProgramFolder)
{
    // A name of this test's own: other programs on the machine may run an orvex of theirs.
    const std::string name = "orvex-t" + std::to_string(::getpid());
    std::filesystem::create_directories(base + "elsewhere");
    std::filesystem::copy_file(dir + "orvex", base + "elsewhere/" + name);
    std::filesystem::copy_file(dir + "orvex", dir + name);
    CUpvaneDlg dlg;
    dlg.m_strProgramDir = dir;
    dlg.m_strExe = name;
    EXPECT_EQ(ControlProcess(&dlg, name, kActionFind), kProcessNoneHandled);
    const plat::ProcessId other = StartLingering(base + "elsewhere/" + name);
    EXPECT_EQ(ControlProcess(&dlg, name, kActionFind), kProcessRuns);
    EXPECT_EQ(ControlProcess(&dlg, name, kActionClose), kProcessNoneHandled);
    const plat::ProcessId mine = StartLingering(dir + name);
    EXPECT_EQ(ControlProcess(&dlg, name, kActionClose), kProcessClosed);
    EXPECT_TRUE(plat::waitProcess(mine, 0).exited);
    EXPECT_TRUE(plat::isProcessAlive(other));
    EXPECT_EQ(ControlProcess(&dlg, name, 5), kProcessNoneHandled);
}

TEST_F(UpvaneDlgTest, FolderHelpers)
{
    EXPECT_FALSE(CreateFolderPath("a"));
    EXPECT_TRUE(CreateFolderPath(base + "a/b/"));
    EXPECT_TRUE(IsFolder(base + "a/b"));
    EXPECT_TRUE(CreateFolderPath(base + "a/b"));
    WriteText(base + "a/b/ro.txt", "x");
    std::filesystem::permissions(base + "a/b/ro.txt", std::filesystem::perms::owner_read);
    std::filesystem::create_directories(base + "a/sub/inner");
    WriteText(base + "a/sub/inner/f", "x");
    std::filesystem::permissions(base + "a/sub", std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    WriteText(base + "kept", "kept");
    std::filesystem::create_symlink(base + "kept", base + "a/link");
    RemoveFolderTree(base + "a/");
    EXPECT_FALSE(plat::pathExists(base + "a"));
    EXPECT_EQ(ReadText(base + "kept"), "kept");
    EXPECT_FALSE(IsFolder(base + "kept"));
    RemoveFolderTree("");
}

TEST_F(UpvaneDlgTest, WithCloseModeOneNothingIsAskedTheWaitRunsOutAndTheSecondTryDecides)
{
    WriteText(root + "lib.dat", "new bytes");
    Publish("file1=lib.dat,2," + Url("lib.dat") + "\n");
    WriteText(dir + "lib.dat", "old bytes");
    WriteUpdateIni(ListUrl(), 1);
    const plat::ProcessId running = StartLingering(dir + "orvex");
    plat::setCopyFileHookForTests([](std::string_view) { return ETXTBSY; });
    std::vector<int> waits;
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });

    plat::test::useSimulatedTimers(true);
    CUpvaneDlg dlg;
    dlg.m_waitMs = [&](int ms) { waits.push_back(ms); };
    Run(dlg, [&] {
        if (dlg.m_showDlg.exists()) plat::test::advanceSimulatedTime(3000);
    });
    plat::test::useSimulatedTimers(false);
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_EQ(waits, (std::vector<int>{500, 500, 500, 500}));
    EXPECT_TRUE(plat::isProcessAlive(running));
    EXPECT_EQ(boxes, std::vector<std::string>{"更新orvex程序失败，是否前往官方网站下载最新安装包"});
    EXPECT_EQ(ReadText(dir + "lib.dat"), "old bytes");
    EXPECT_FALSE(plat::pathExists(dir + "Setting/LocalTable.ini"));
}

TEST_F(UpvaneDlgTest, AMainProgramThatCannotStartGetsTheRestartMessage)
{
    std::filesystem::remove(dir + "orvex");
    WriteText(dir + "Setting/UpdateConfig.ini", "[FileConfig]\n");
    WriteUpdateIni("");
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDOK; });
    CUpvaneDlg dlg;
    Run(dlg);
    EXPECT_EQ(boxes, std::vector<std::string>{"自动升级完毕，可重新启动软件，体验新效果。"});
}


// The source in force is the legitimate one; a second stand-in answers in its place, as anyone
// on the path of a plain-http source can.
TEST_F(UpvaneDlgTest, AnUpdateNotSignedWholeByTheKeyInForceInstallsNothingAndSaysWhy)
{
    const plat::SigningKeyPair stranger = plat::makeSigningKeyPair();
    const std::string hostileRoot = base + "hostile/";
    std::filesystem::create_directories(hostileRoot);
    UpdateServer hostile(hostileRoot);
    ASSERT_TRUE(hostile.start());
    const std::string hostileList = hostile.baseUrl() + "UpdateConfig.ini";
    // What the legitimate source signed: a.ini and the settings as installed, which the
    // stranger may replay.
    WriteText(root + "a.ini", "good");
    WriteText(root + "Setting/Update.ini", UpdateIniText(hostileList, keys.publicKeyBase64));
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64, NextRelease()), 2);
    const std::string goodManifest = ReadText(root + "UpdateManifest.txt");
    const std::string goodSignature = ReadText(root + "UpdateManifest.txt.sig");

    enum class Signed { replayed, stranger, none, inForce };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // below the hostile root
        Signed manifest;
        bool keyInstalled;
        std::string reason;
    };
    const std::string strangerIni = UpdateIniText(hostileList, stranger.publicKeyBase64);
    const Case cases[] = {
        {"Update.ini with another source",
         {{"a.ini", "good"},
          {"Setting/Update.ini", UpdateIniText(ListUrl(), keys.publicKeyBase64)}},
         Signed::replayed, true,
         "更新将改变更新地址或密钥(Setting\\Update.ini)，但没有当前密钥的签名"},
        {"Update.ini with another key",
         {{"a.ini", "good"}, {"Setting/Update.ini", strangerIni}},
         Signed::replayed, true,
         "更新将改变更新地址或密钥(Setting\\Update.ini)，但没有当前密钥的签名"},
        {"a file the manifest doesn't name",
         {{"a.ini", "good"}, {"Communication.ini", "[x]\nhost=127.0.0.1\n"}},
         Signed::replayed, true, "Communication.ini不在已签名的更新文件清单中"},
        {"the installed release itself",
         {{"a.ini", "good"}, {"Setting/UpdateRelease.ini", "[Update]\nrelease=1\n"}},
         Signed::inForce, true, "Setting\\UpdateRelease.ini不能由更新替换"},
        {"other bytes under a signed name", {{"a.ini", "evil"}}, Signed::replayed, true,
         "a.ini与已签名的更新文件清单不符"},
        {"the key in force itself",
         {{"a.ini", "good"},
          {"Setting/UpdateKey.ini", "[Update]\npubkey=" + stranger.publicKeyBase64}},
         Signed::inForce, true, "Setting\\UpdateKey.ini不能由更新替换"},
        {"no manifest", {{"a.ini", "good"}, {"Setting/Update.ini", strangerIni}}, Signed::none,
         true, "更新文件清单没有当前密钥的签名"},
        {"a manifest of the stranger's key",
         {{"a.ini", "good"},
          {"Setting/Update.ini", strangerIni},
          {"libplat_base.so", ElfBytes("x")}},
         Signed::stranger, true, "更新文件清单没有当前密钥的签名"},
        // Update.ini names the key, but only the installed key file is trusted.
        {"no key in force", {{"a.ini", "good"}}, Signed::replayed, false,
         "没有可信的更新密钥(Setting\\UpdateKey.ini)"},
    };
    const std::string localBefore = "[FileConfig]\nfile1=a.ini,1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(hostileRoot);
        for (const auto& [path, data] : c.files) WriteText(hostileRoot + path, data);
        hostile.publish(2);
        if (c.manifest == Signed::stranger)
            hostile.signManifest(stranger.privateKeyBase64, NextRelease());
        if (c.manifest == Signed::inForce)
            hostile.signManifest(keys.privateKeyBase64, NextRelease());
        if (c.manifest == Signed::replayed) {
            WriteText(hostileRoot + "UpdateManifest.txt", goodManifest);
            WriteText(hostileRoot + "UpdateManifest.txt.sig", goodSignature);
        }
        hostile.signCodeFiles(stranger.privateKeyBase64);
        // The list is fetched from the source in force, and the stranger answers.
        WriteUpdateIni(hostileList);
        if (!c.keyInstalled) std::filesystem::remove(dir + "Setting/UpdateKey.ini");
        const std::string iniBefore = ReadText(dir + "Setting/Update.ini");
        const std::string keyBefore = ReadText(dir + "Setting/UpdateKey.ini");
        WriteText(dir + "Setting/LocalTable.ini", localBefore);
        std::filesystem::remove(dir + "orvex-args.txt");
        boxes.clear();
        AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });
        CUpvaneDlg dlg;
        Run(dlg);
        EXPECT_EQ(boxes, std::vector<std::string>{Refused(c.reason)});
        EXPECT_FALSE(plat::pathExists(dir + "a.ini"));
        EXPECT_FALSE(plat::pathExists(dir + "Communication.ini"));
        EXPECT_FALSE(plat::pathExists(dir + "libplat_base.so"));
        EXPECT_EQ(ReadText(dir + "Setting/Update.ini"), iniBefore);
        EXPECT_EQ(ReadText(dir + "Setting/UpdateKey.ini"), keyBefore);
        EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"), localBefore);
        EXPECT_FALSE(plat::pathExists(dir + "TempDir"));
        EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
    }
    hostile.stop();
}

// A new source and key, signed with the key in force, take over: from then on only the new
// key's signature installs.
TEST_F(UpvaneDlgTest, ASignedUpdateOfTheSourceAndKeyInstallsAndTheNewKeyTakesOver)
{
    const plat::SigningKeyPair next = plat::makeSigningKeyPair();
    const std::string nextRoot = base + "next/";
    std::filesystem::create_directories(nextRoot);
    UpdateServer nextServer(nextRoot);
    ASSERT_TRUE(nextServer.start());
    const std::string nextList = nextServer.baseUrl() + "UpdateConfig.ini";
    const std::string nextIni = UpdateIniText(nextList, next.publicKeyBase64);
    WriteText(root + "Setting/Update.ini", nextIni);
    WriteText(root + "lib.so", ElfBytes("lib"));
    ASSERT_EQ(server->signCodeFiles(keys.privateKeyBase64), 1);
    server->publish(2);
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64, NextRelease()), 2);
    WriteUpdateIni(ListUrl());
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadText(dir + "Setting/Update.ini"), nextIni);
    EXPECT_EQ(ReadText(dir + "lib.so"), ElfBytes("lib"));
    EXPECT_NE(ReadText(dir + "Setting/UpdateKey.ini").find("pubkey=" + next.publicKeyBase64),
              std::string::npos);
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");

    // The new source, signed with the old key: no longer trusted.
    WriteText(nextRoot + "b.ini", "b");
    nextServer.publish(1);
    ASSERT_EQ(nextServer.signManifest(keys.privateKeyBase64, NextRelease()), 1);
    std::filesystem::remove(dir + "orvex-args.txt");
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_EQ(boxes, std::vector<std::string>{Refused("更新文件清单没有当前密钥的签名")});
    EXPECT_FALSE(plat::pathExists(dir + "b.ini"));
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");

    // Signed with the new key, it installs.
    ASSERT_EQ(nextServer.signManifest(next.privateKeyBase64, NextRelease()), 1);
    boxes.clear();
    std::filesystem::remove(dir + "orvex-args.txt");
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadText(dir + "b.ini"), "b");
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
    nextServer.stop();
}

// A release once signed stays signed: a second stand-in that replays it, or the one in force,
// behind a list that names new versions, must not bring it back.
TEST_F(UpvaneDlgTest, AnOlderOrTheSameReleaseIsRefusedWhateverVersionsTheListNames)
{
    WriteText(root + "lib.so", ElfBytes("release 3"));
    WriteText(root + "Setting/demo.txt", "release 3");
    ASSERT_EQ(server->signCodeFiles(keys.privateKeyBase64), 1);
    server->publish(3);
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64, {3, "2026-11-02"}), 2);
    const std::string replayRoot = base + "replay/";
    std::filesystem::copy(root, replayRoot, std::filesystem::copy_options::recursive);
    // An old manifest, signed before releases counted.
    const std::string oldRoot = base + "old/";
    std::filesystem::copy(root, oldRoot, std::filesystem::copy_options::recursive);
    const std::string oldText = plat::sha256OfFile(root + "Setting/demo.txt") +
                                " Setting\\demo.txt\n" + plat::sha256OfFile(root + "lib.so") +
                                " lib.so\n";
    WriteText(oldRoot + "UpdateManifest.txt", oldText);
    WriteText(oldRoot + "UpdateManifest.txt.sig", plat::signData(oldText, keys.privateKeyBase64));

    WriteText(root + "lib.so", ElfBytes("release 5"));
    WriteText(root + "Setting/demo.txt", "release 5");
    ASSERT_EQ(server->signCodeFiles(keys.privateKeyBase64), 1);
    server->publish(5);
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64, {5, "2026-12-01"}), 2);
    WriteUpdateIni(ListUrl());
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });
    {
        CUpvaneDlg dlg;
        Run(dlg);
    }
    ASSERT_TRUE(boxes.empty());
    const std::string installedLocal = ReadText(dir + "Setting/LocalTable.ini");
    const std::string installedRelease = ReadText(dir + "Setting/UpdateRelease.ini");
    EXPECT_EQ(installedRelease, "[Update]\r\nrelease=5\r\ndate=2026-12-01\r\n");

    struct Case {
        const char* name;
        std::string root;  // what the second stand-in serves
        std::string reason;
    };
    const Case cases[] = {
        {"an older release", replayRoot,
         "更新的版本号3(2026-11-02)不高于已安装的版本号5(2026-12-01)"},
        {"the installed release", root, "更新的版本号5(2026-12-01)不高于已安装的版本号5(2026-12-01)"},
        {"a manifest without a release", oldRoot,
         "已签名的更新文件清单没有版本号，无法确认它比已安装的新"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateServer replay(c.root);
        ASSERT_TRUE(replay.start());
        // New version numbers in the unsigned list, the URLs of the replaying stand-in.
        WriteText(c.root + "UpdateConfig.ini",
                  "[FileConfig]\nfile1=lib.so,9," + replay.baseUrl() +
                      "lib.so\nfile2=Setting\\demo.txt,9," + replay.baseUrl() +
                      "Setting/demo.txt\n");
        WriteUpdateIni(replay.baseUrl() + "UpdateConfig.ini");
        std::filesystem::remove(dir + "orvex-args.txt");
        boxes.clear();
        {
            CUpvaneDlg dlg;
            Run(dlg);
        }
        EXPECT_EQ(boxes, std::vector<std::string>{Refused(c.reason)});
        EXPECT_EQ(ReadText(dir + "lib.so"), ElfBytes("release 5"));
        EXPECT_EQ(ReadText(dir + "Setting/demo.txt"), "release 5");
        EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"), installedLocal);
        EXPECT_EQ(ReadText(dir + "Setting/UpdateRelease.ini"), installedRelease);
        // Refused before any file was fetched.
        for (const std::string& target : replay.requests())
            EXPECT_TRUE(target == "/UpdateConfig.ini" || target.rfind("/UpdateManifest.txt", 0) == 0)
                << target;
        EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
        replay.stop();
    }
}

// A stand-in answers with more than the manifest signs; the disk the program lives on is small.
TEST_F(UpvaneDlgTest, NothingUnsignedOrLargerThanSignedIsWrittenAndTheRoomIsCheckedFirst)
{
    const std::string hostileRoot = base + "hostile/";
    UpdateServer hostile(hostileRoot);
    ASSERT_TRUE(hostile.start());
    WriteText(root + "a.ini", "good");
    WriteText(root + "big.dat", std::string(3 * 1024 * 1024, 'b'));
    ASSERT_EQ(server->signManifest(keys.privateKeyBase64, NextRelease()), 2);
    const std::string manifest = ReadText(root + "UpdateManifest.txt");
    const std::string signature = ReadText(root + "UpdateManifest.txt.sig");
    const std::int64_t kSmallDisk = 5 * 1024 * 1024;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> served;
        std::string list;  // the entries after "file1=a.ini,2,<url>"
        std::int64_t freeBytes;
        std::string box;
        std::string neverAsked;  // a request that must not have been made
    };
    const std::string huge(8 * 1024 * 1024, 'h');
    const Case cases[] = {
        {"an unlisted huge file", {{"a.ini", "good"}, {"fill.bin", huge}}, "fill.bin", kSmallDisk,
         Refused("fill.bin不在已签名的更新文件清单中"), "/fill.bin"},
        {"a listed file served longer", {{"a.ini", "good"}, {"big.dat", huge}}, "big.dat",
         INT64_MAX, Refused("big.dat比已签名的更新文件清单所列的大"), ""},
        {"no room for what is signed",
         {{"a.ini", "good"}, {"big.dat", std::string(3 * 1024 * 1024, 'b')}}, "big.dat",
         kSmallDisk, "更新未安装：程序文件夹所在的磁盘空间不足(需要7.0 MB，可用5.0 MB)", "/big.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(hostileRoot);
        for (const auto& [path, data] : c.served) WriteText(hostileRoot + path, data);
        WriteText(hostileRoot + "UpdateManifest.txt", manifest);
        WriteText(hostileRoot + "UpdateManifest.txt.sig", signature);
        WriteText(hostileRoot + "UpdateConfig.ini",
                  "[FileConfig]\nfile1=a.ini,2," + hostile.baseUrl() + "a.ini\nfile2=" + c.list +
                      ",2," + hostile.baseUrl() + c.list + "\n");
        WriteUpdateIni(hostile.baseUrl() + "UpdateConfig.ini");
        const std::int64_t freeBytes = c.freeBytes;
        plat::setFreeDiskBytesHookForTests([freeBytes](std::string_view) { return freeBytes; });
        std::filesystem::remove(dir + "orvex-args.txt");
        boxes.clear();
        AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });
        const std::size_t asked = hostile.requests().size();
        // The staging folder never holds more than what is signed.
        std::uintmax_t staged = 0;
        {
            CUpvaneDlg dlg;
            Run(dlg, [&] {
                std::error_code ec;
                for (std::filesystem::recursive_directory_iterator it(dir + "TempDir", ec), end;
                     !ec && it != end; it.increment(ec))
                    if (it->is_regular_file(ec)) staged = std::max(staged, it->file_size(ec));
            });
        }
        EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        EXPECT_LE(staged, 3u * 1024 * 1024);
        EXPECT_FALSE(plat::pathExists(dir + "a.ini"));
        EXPECT_FALSE(plat::pathExists(dir + c.list));
        EXPECT_FALSE(plat::pathExists(dir + "TempDir"));
        const std::vector<std::string> requests = hostile.requests();
        for (std::size_t i = asked; i < requests.size(); ++i)
            EXPECT_NE(requests[i], c.neverAsked);
        EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
    }
    hostile.stop();
}

// What the download checked is changed in the staging folder before the install takes it.
TEST_F(UpvaneDlgTest, AStagedFileChangedAfterItsCheckIsNotInstalled)
{
    WriteText(root + "a.ini", "good a");
    WriteText(root + "b.ini", "good b");
    WriteText(dir + "a.ini", "old a");
    WriteText(dir + "b.ini", "old b");
    Publish("file1=a.ini,2," + Url("a.ini") + "\nfile2=b.ini,2," + Url("b.ini") + "\n");
    WriteUpdateIni(ListUrl());
    WriteText(dir + "Setting/LocalTable.ini", "[FileConfig]\nfile1=a.ini,1\nfile2=b.ini,1\n");
    // The hook runs just before the staged b.ini is taken: the moment between check and install.
    plat::setCopyFileHookForTests([&](std::string_view to) {
        if (std::string(to).find("b.ini") != std::string::npos)
            std::ofstream(dir + "TempDir/b.ini", std::ios::trunc) << "evil b";
        return 0;
    });
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDNO; });
    CUpvaneDlg dlg;
    Run(dlg);
    EXPECT_EQ(boxes, std::vector<std::string>{Refused("b.ini与已签名的更新文件清单不符")});
    // All or nothing: a.ini, checked and good, stays old too.
    EXPECT_EQ(ReadText(dir + "a.ini"), "old a");
    EXPECT_EQ(ReadText(dir + "b.ini"), "old b");
    EXPECT_EQ(ReadText(dir + "Setting/LocalTable.ini"),
              "[FileConfig]\nfile1=a.ini,1\nfile2=b.ini,1\n");
    EXPECT_FALSE(plat::pathExists(dir + "Setting/UpdateJournal.txt"));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind(".", 0), 0u) << e.path();
    EXPECT_EQ(WaitForOrvexArgs(), "Update\n");
}
