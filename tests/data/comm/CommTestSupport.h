// Shared fixture of the communication tests: one temp program folder holding the stand-in
// communication library, the UI thread's application object, and the library's test controls.
#pragma once

#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "data/comm/CommDataManager.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Library.h"
#include "platform/base/Profile.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace commtest {

struct FakeControls {
    void (*reset)() = nullptr;
    void (*setPoster)(void (*)(std::uint32_t, const CommEventRecord*)) = nullptr;
    int (*calls)(const char*) = nullptr;
    void (*setStatus)(std::int32_t, int) = nullptr;
    void (*setSendResult)(int) = nullptr;
    int (*address)(std::int32_t, char*, int) = nullptr;
    void (*post)(std::int32_t, int, int) = nullptr;
};

// Events the stand-in library posted, with the window they went to.
struct PostedEvent {
    std::uint32_t window;
    CommEventRecord record;
};
inline std::vector<PostedEvent>& Posted()
{
    static std::vector<PostedEvent> events;
    return events;
}
inline void RecordPost(std::uint32_t window, const CommEventRecord* event) { Posted().push_back({window, *event}); }

class CommSuite : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_data";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process: the application object is not torn down at exit.
        if (!plat::App::instance())
            new plat::App(argc, argv);
        const auto base = std::filesystem::temp_directory_path() /
                          ("orvex-comm-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "Setting");
        s_dir = base.string() + "/";
        std::filesystem::copy_file(ORVEX_FAKE_TESSEL, s_dir + kCommLibraryName);
        std::filesystem::copy_file(ORVEX_FAKE_TESSEL_PARTIAL, s_dir + "libTesselPartial.so");
        plat::setProgramDirForTests(s_dir);
        plat::setProtectKeyDir(s_dir + "key");
        s_lib = std::make_unique<plat::Library>();
        ASSERT_TRUE(s_lib->load(s_dir + kCommLibraryName)) << s_lib->error();
        s_fake.reset = s_lib->resolveFunction<void()>("FakeTesselReset");
        s_fake.setPoster = s_lib->resolveFunction<void(void (*)(std::uint32_t, const CommEventRecord*))>("FakeTesselSetPoster");
        s_fake.calls = s_lib->resolveFunction<int(const char*)>("FakeTesselCalls");
        s_fake.setStatus = s_lib->resolveFunction<void(std::int32_t, int)>("FakeTesselSetStatus");
        s_fake.setSendResult = s_lib->resolveFunction<void(int)>("FakeTesselSetSendResult");
        s_fake.address = s_lib->resolveFunction<int(std::int32_t, char*, int)>("FakeTesselAddress");
        s_fake.post = s_lib->resolveFunction<void(std::int32_t, int, int)>("FakeTesselPost");
    }
    static void TearDownTestSuite()
    {
        s_lib.reset();
        plat::setProtectKeyDir("");
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(s_dir, ec);
    }

protected:
    void SetUp() override
    {
        plat::setProgramDirForTests(s_dir);
        std::filesystem::remove(s_dir + "Setting/Communication.ini");
        std::filesystem::remove(s_dir + "Setting/Brannock.ini");
        s_fake.reset();
        Posted().clear();
        s_fake.setPoster(&RecordPost);
        KindConnectedFlag(-1, 0);
        LoginServedMask(-1, 0);
    }

    static std::string Ini() { return s_dir + "Setting/Communication.ini"; }

    // A site record with auto-connect on and kind 1 current on the first of three servers.
    static void WriteServers()
    {
        CKtConfigBase config;
        for (int i = 1; i <= 3; ++i)
            WriteServer("行情主站" + std::to_string(i), "127.0.0.1", std::uint16_t(7000 + i));
        WriteServer("期货主站1", "127.0.0.1", 7101);
        CommSiteInfo site;
        site.SetU8(CommSiteInfo::kAutoConnect, 1);
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        ASSERT_TRUE(config.WriteSiteInfo(site, Ini()));
        ASSERT_TRUE(config.SetCurrentServer("行情主站1", 1, Ini()));
    }
    static void WriteServer(const std::string& name, const std::string& address, std::uint16_t port)
    {
        CKtConfigBase config;
        CommConnectInfo server;
        server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk(name));
        server.SetRawText(CommConnectInfo::kAddress, 128, address);
        server.SetU16(CommConnectInfo::kPort, port);
        ASSERT_TRUE(config.WriteServerInfo(name, server, Ini()));
    }

    static std::unique_ptr<plat::Library> s_lib;
    static std::string s_dir;
    static FakeControls s_fake;
};

inline std::unique_ptr<plat::Library> CommSuite::s_lib;
inline std::string CommSuite::s_dir;
inline FakeControls CommSuite::s_fake;

} // namespace commtest
