// The real client program started by a test bar window, in a temp program folder.
#include "common/TextScramble.h"
#include "common/comm/ExchangeConfig.h"
#include "common/comm/ExchangeLink.h"
#include "common/comm/ExchangeRecords.h"
#include "tools/simtradeserver/SimTradeServer.h"

#include "platform/base/Path.h"
#include "platform/system/Process.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <csignal>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TestBar : public plat::Window {
public:
    std::vector<std::intptr_t> kinds;
    std::optional<ClientAttachInfo> attach;
    std::optional<ClientSessionInfo> session;

protected:
    bool onCopyData(std::uint64_t, const plat::CopyData& data) override
    {
        kinds.push_back(data.kind);
        if (data.kind == exchangelink::kAttachKind) attach = ClientAttachInfo::FromBytes(data.data, data.size);
        if (data.kind == exchangelink::kSessionKind) session = ClientSessionInfo::FromBytes(data.data, data.size);
        return true;
    }
};

class ExchangeProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = (fs::temp_directory_path() / ("orvex-exprog-" + std::to_string(::getpid()))).string() + "/";
        fs::remove_all(m_root);
        fs::create_directories(m_root + "Exchange/Setting");
        fs::create_directories(m_root + "config");
        // The program finds the platform's libraries one folder up.
        const fs::path exe = ORVEX_EXCHANGE_EXE;
        fs::copy_file(exe, m_root + "Exchange/exchange");
        for (const auto& entry : fs::directory_iterator(exe.parent_path().parent_path()))
            if (entry.path().extension() == ".so") fs::create_symlink(entry.path(), m_root + entry.path().filename().string());
        setenv("XDG_CONFIG_HOME", (m_root + "config").c_str(), 1);  // the child's protection key
        plat::setProtectKeyDir(m_root + "config/orvex");
        // The market the test sets: the seeded one would follow the day.
        m_server.setPrice("EURUSD", 1.0850, 1.0848);
        ASSERT_TRUE(m_server.start());
        std::ofstream(m_root + "Exchange/Setting/Config.ini")
            << "[ServerInfo0]\nAddrType=1\nOrderAddress=127.0.0.1\nInfoAddress=127.0.0.1\nOrderPort=" << m_server.orderPort()
            << "\nInfoPort=" << m_server.infoPort() << "\nMobile=139 0000 0000\nPellamAccount=" << ProtectStoredPassword("pass99")
            << "\n[CodeList]\nEURUSD=EURUSD,欧元美元,0.0010\n";
        ASSERT_TRUE(m_bar.createPopup(0, plat::Rect{0, 0, 300, 100}));
        ASSERT_TRUE(plat::Ipc::publish(m_bar.id()));
    }
    void TearDown() override
    {
        if (m_pid && plat::isProcessAlive(m_pid)) plat::endProcess(m_pid);
        m_bar.destroy();
        m_server.stop();
        unsetenv("XDG_CONFIG_HOME");
        plat::setProtectKeyDir("");
        fs::remove_all(m_root);
    }
    bool WaitFor(const std::function<bool()>& done, int seconds = 20)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(20);
        }
        return true;
    }
    bool LoggedIn() const
    {
        const auto p = m_server.decodedPayloads();
        return std::find(p.begin(), p.end(), "login=13900000000|pass99") != p.end();
    }
    void Start(const std::string& arg)
    {
        auto pid = plat::startProcess(m_root + "Exchange/exchange", {arg});
        ASSERT_TRUE(pid);
        m_pid = *pid;
    }
    int EndWithCommandTwo(const plat::RemoteWindow& client)
    {
        plat::LParam r = 0;
        EXPECT_TRUE(plat::Ipc::send(client, exchangelink::kCommandMessage, exchangelink::kCommandClose, 0, &r));
        const auto ended = plat::waitProcess(m_pid, 15000);
        EXPECT_TRUE(ended.exited);
        return ended.exitCode;
    }

    std::string m_root;
    SimTradeServer m_server{"13900000000", "pass99"};
    TestBar m_bar;
    plat::ProcessId m_pid = 0;
};

} // namespace

TEST_F(ExchangeProgramTest, EmbeddedClientAnnouncesItselfLogsInAndEndsOnCommandTwo)
{
    const plat::RemoteWindow self{std::int64_t(plat::currentProcessId()), m_bar.id(), {}, {}};
    Start("/" + std::to_string(self.handle()));
    ASSERT_TRUE(WaitFor([&] { return m_bar.session.has_value(); }));
    ASSERT_GE(m_bar.kinds.size(), 2u);
    EXPECT_EQ(m_bar.kinds[0], exchangelink::kAttachKind);
    EXPECT_EQ(m_bar.kinds[1], exchangelink::kSessionKind);
    ASSERT_TRUE(m_bar.attach);
    EXPECT_EQ(m_bar.attach->processId, std::uint32_t(m_pid));
    EXPECT_EQ(m_bar.session->addrType, 1);
    EXPECT_EQ(m_bar.session->infoAddress, "127.0.0.1");
    EXPECT_EQ(m_bar.session->account, "13900000000");
    ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
    plat::RemoteWindow client;
    client.pid = m_pid;
    client.window = m_bar.attach->window;
    EXPECT_EQ(EndWithCommandTwo(client), 0);
}

TEST_F(ExchangeProgramTest, SlashZeroRunsAloneAndSendsNoRecord)
{
    Start("/0");
    ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
    // The first start wrote the client's skin pictures, the resource marker among them.
    EXPECT_TRUE(fs::is_regular_file(m_root + "Exchange/Res/Main/back.png"));
    plat::RemoteWindow client;
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& w : plat::Ipc::findWindows("", ""))
            if (w.pid == m_pid) client = w;
        return client.valid();
    }));
    EXPECT_EQ(EndWithCommandTwo(client), 0);
    plat::App::processEvents(50);
    EXPECT_TRUE(m_bar.kinds.empty());
}

TEST_F(ExchangeProgramTest, ClientOfTheParentsBarEndsWhenItsParentEndsHard)
{
    // The parent the system watches is the thread that started the client: a thread that ends
    // stands for a terminal killed with SIGKILL, which runs none of its own close.
    const plat::RemoteWindow self{std::int64_t(plat::currentProcessId()), m_bar.id(), {}, {}};
    std::atomic<bool> parentMayEnd{false};
    std::thread parent([&] {
        Start("/" + std::to_string(self.handle()));
        while (!parentMayEnd.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    const bool attached = WaitFor([&] { return m_bar.attach.has_value(); });
    parentMayEnd = true;
    parent.join();
    ASSERT_TRUE(attached) << "the client did not announce itself";
    const plat::WaitResult ended = plat::waitProcess(m_pid, 15000);
    ASSERT_TRUE(ended.exited) << "the client outlived its parent";
    EXPECT_EQ(ended.exitCode, 128 + SIGTERM);
}
