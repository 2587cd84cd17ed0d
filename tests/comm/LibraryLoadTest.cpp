// The built library as the main program meets it: loaded by its binding from a program folder,
// every entry point bound and answering without a session, and start-up run on load.
#include "comm/CommLibraryTestSupport.h"
#include "comm/core/SessionTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "platform/base/Path.h"
#include "platform/system/Library.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

using namespace tesseltest;

constexpr const char* kDoneMark = "library-checks.done";
constexpr int kChildTimeoutMs = 120000;

constexpr std::array<const char*, 12> kEntries = {
    "OstCommInit", "OstConnect", "OstDelphiConnect", "OstIsConnect", "OstDisconnect", "OstSendData",
    "OstSendFile", "OstGetLastError", "OstSetCommOptions", "OstGetConnectStatus", "OstSetControlColor",
    "OstSrvTest"};

// Runs in a program folder that holds libTessel.so; leaves the done mark when every check held.
void CheckLoadedLibrary(const std::string& folder)
{
#if ORVEX_PLATFORM_SHARED
    // A window of the test is told from inside the library, through the one window registry.
    RecordingWindow host(sizeof(CommHqjyNotice));
    std::filesystem::create_directories(folder + "Setting");
    plat::profile::writeInt("通讯设置-市场分类开关", "交易", 1, folder + "Setting/Brannock.ini");
    CommSiteInfo site;
    site.SetU32(CommSiteInfo::kHostWindow, host.id());
    CKtConfigBase().WriteSiteInfo(site, folder + "Setting/Communication.ini");
#endif
    SetCommLibraryFolder(folder);
    {
        CApiCommunication channel;
        ASSERT_TRUE(CApiCommunication::IsLibraryLoaded());
        plat::Library lib;
        ASSERT_TRUE(lib.load(folder + kCommLibraryName)) << lib.error();
        for (const char* name : kEntries)
            EXPECT_NE(lib.resolve(name), nullptr) << name;
        EXPECT_EQ(lib.resolve("GetCommApp"), nullptr);

        // Start-up ran when the library was loaded: its settings folder is there.
        EXPECT_TRUE(plat::dirExists(folder + "Setting"));
        EXPECT_EQ(channel.CommInit(folder + "Setting/Communication.ini", nullptr), 1);

        CommConnectInfo empty;
        empty.SetU32(CommConnectInfo::kHandleOut, 77);
        EXPECT_EQ(channel.Connect(&empty), 0);
        EXPECT_EQ(empty.U32(CommConnectInfo::kHandleOut), 0u);
        // Nothing listens on port 1: refused at once (no handle), or started and then closed.
        CommConnectInfo server = MakeBlock("127.0.0.1", 1);
        if (channel.Connect(&server) == 1) {
            EXPECT_NE(server.U32(CommConnectInfo::kHandleOut), 0u);
            channel.Disconnect(std::int32_t(server.U32(CommConnectInfo::kHandleOut)));
        } else {
            EXPECT_EQ(server.U32(CommConnectInfo::kHandleOut), 0u);
        }
        EXPECT_EQ(channel.IsConnect(5), 0);
        EXPECT_EQ(channel.Disconnect(5), 0);
        CommSendRecord record;
        EXPECT_EQ(channel.SendData(5, &record), 0);
        EXPECT_EQ(channel.SendFile(5, 0), 0);
        EXPECT_EQ(channel.GetLastError(nullptr, 0), 1);
        EXPECT_EQ(channel.GetConnectStatus(5), -1);
        EXPECT_EQ(channel.SetCommOptions(0, nullptr, 0, 4, nullptr), 0);
        channel.SetControlColor(1, nullptr);
#if ORVEX_PLATFORM_SHARED
        CommConnectInfo block;
        block.SetI32(CommConnectInfo::kHandleOut, 9);
        plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
        EXPECT_EQ(channel.SetCommOptions(1, &block, 0, 2, &block), 0);
        ASSERT_EQ(host.received.size(), 2u);
        EXPECT_EQ(host.received[0].msg, plat::registerMessage(kCommHqjyMessageName));
        EXPECT_EQ(WordAt(host.received[0].bytes, 4), 9);
        EXPECT_EQ(WordAt(host.received[1].bytes, 8), kCommHqjyAfterSheet);
#endif

        auto delphi = lib.resolveFunction<int(void*)>("OstDelphiConnect");
        auto srvTest = lib.resolveFunction<int(const char*, int, void*, int)>("OstSrvTest");
        ASSERT_TRUE(delphi && srvTest);
        EXPECT_EQ(delphi(nullptr), 0);
        const char bytes[4] = {};
        OstDelphiCommand unknown;
        unknown.command = 0x0999;
        unknown.data = const_cast<char*>(bytes);
        EXPECT_EQ(delphi(&unknown), -1);
        OstDelphiCommand noData;
        noData.command = kDelphiConnect;
        EXPECT_EQ(delphi(&noData), 0);
#if ORVEX_PLATFORM_SHARED
        // A record without an address: the box is shown (answered here) and the connect refused.
        OstDelphiConnectParams params;
        OstDelphiCommand connect;
        connect.command = kDelphiConnect;
        connect.data = &params;
        plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
        EXPECT_EQ(delphi(&connect), 0);
        EXPECT_EQ(std::int32_t(params.handle), 0);  // a copy: the packed field is unaligned
#endif
#if ORVEX_PLATFORM_SHARED
        {
            // The server test opens and waits until its window is closed.
            ServerTestCloser closer("优选：行情服务器");
            EXPECT_EQ(srvTest(nullptr, 0, nullptr, 1), 1);
            EXPECT_EQ(closer.closed, 1);
        }
#endif

        // The built library logs in to the stand-in quote server. Its events reach a window of
        // this program only when both share one platform; the state and the server's view show
        // the rest in either build.
        quoteserver::Server standIn(quoteserver::Options{});
        ASSERT_TRUE(standIn.Start());
        EventWindow window;
        CommConnectInfo live = MakeBlock("127.0.0.1", standIn.Port());
        live.SetU16(CommConnectInfo::kFlags, std::uint16_t(kCommFlagOwnLogin | kCommFlagInflate));
        live.SetU32(CommConnectInfo::kWindow, window.id());
        live.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, "demo");
        live.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, "demo");
        ASSERT_EQ(channel.Connect(&live), 1);
        const auto handle = std::int32_t(live.U32(CommConnectInfo::kHandleOut));
        ASSERT_NE(handle, 0);
        EXPECT_TRUE(PumpUntil([&] { return channel.GetConnectStatus(handle) == 3; }));
        EXPECT_EQ(standIn.Logins(), 1);
        EXPECT_EQ(channel.IsConnect(handle), 1);
#if ORVEX_PLATFORM_SHARED
        EXPECT_EQ(window.Codes(), (std::vector<int>{1, 4}));
#endif
        EXPECT_EQ(channel.Disconnect(handle), 0);
        EXPECT_EQ(channel.GetConnectStatus(handle), -1);
#if ORVEX_PLATFORM_SHARED
        EXPECT_TRUE(PumpUntil([&] { return window.Find(kCommEventClosed) != nullptr; }));
#endif
    }
    SetCommLibraryFolder({});
    if (!::testing::Test::HasFailure())
        plat::writeFileAtomic(folder + kDoneMark, "ok");
}

TEST(LibraryLoadTest, InProgramFolder)
{
    if (!InProgramFolderChild())
        GTEST_SKIP() << "runs in the copy started by LoadsFromAProgramFolder";
    CheckLoadedLibrary(plat::programDir());
}

TEST(LibraryLoadTest, LoadsFromAProgramFolder)
{
    if (InProgramFolderChild())
        GTEST_SKIP();
    ProgramFolder folder("load");
    const std::string dir = folder.Path();
    ASSERT_TRUE(plat::copyFile(ORVEX_TESSEL_LIB, dir + kCommLibraryName));
#if ORVEX_PLATFORM_SHARED
    // One platform in the process: the library sees the test's program folder.
    CheckLoadedLibrary(dir);
#else
    // The library holds its own platform copy, which finds the program folder from the
    // running program: run a copy of this test program from the temp folder.
    const std::string exe = dir + "test_comm";
    ASSERT_TRUE(plat::copyFile(plat::currentExecutablePath(), exe));
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    std::string error;
    const auto pid = plat::startProcess(exe, {"--gtest_filter=LibraryLoadTest.InProgramFolder", kChildSwitch}, dir, &error);
    ASSERT_TRUE(pid) << error;
    const plat::WaitResult r = plat::waitProcess(*pid, kChildTimeoutMs);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
#endif
    EXPECT_TRUE(plat::fileExists(dir + kDoneMark));
}

}  // namespace
