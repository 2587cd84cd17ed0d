// The password on the wire: an https address is talked to over https (the stand-in on
// 127.0.0.1 with a certificate made for the test), and a password goes over plain http to no
// host but the loopback unless the user says so.
#include "simtrade/trading/ExchangeDlg.h"

#include "common/TextScramble.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"
#include "tools/common/StandInCertificate.h"
#include "tools/simtradeserver/SimTradeServer.h"

#include "platform/base/Path.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// The decision alone, without any network.
TEST(SecureRequests, APasswordGoesInTheClearOnlyToTheLoopback)
{
    const struct {
        const char* url;
        bool clear;
    } cases[] = {
        {"http://127.0.0.1:8078/index.aspx?login=x", false},
        {"http://127.9.8.7:8078/index.aspx?login=x", false},
        {"http://localhost:8078/index.aspx?login=x", false},
        {"http://[::1]:8078/index.aspx?login=x", false},
        {"https://trade.example.com:8078/index.aspx?login=x", false},
        {"HTTPS://trade.example.com:8078/index.aspx?login=x", false},
        {"http://trade.example.com:8078/index.aspx?login=x", true},
        {"HTTP://Trade.Example.COM:8078/index.aspx?login=x", true},
        {"http://10.0.0.5:8078/index.aspx?login=x", true},
        {"http://127.0.0.1.example.com:8078/index.aspx?login=x", true},
        {"http://127.0.0.256:8078/index.aspx?login=x", true},
        {"http://localhost.example.com:8078/index.aspx?login=x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(CarriesPasswordInTheClear(c.url), c.clear) << c.url;
}

TEST(SecureRequests, TheAddressesSchemeChoosesHttps)
{
    ExchangeData data;
    data.orderPort = 8078;
    data.infoPort = 8086;
    const struct {
        const char* address;
        const char* base;
    } cases[] = {
        {"127.0.0.1", "http://127.0.0.1:8078/"},
        {"https://127.0.0.1", "https://127.0.0.1:8078/"},
        {"HTTPS://trade.example.com/", "https://trade.example.com:8078/"},
        {"http://trade.example.com", "http://trade.example.com:8078/"},
    };
    for (const auto& c : cases) {
        data.orderHost = data.infoHost = c.address;
        EXPECT_EQ(LoginUrl(data, "a", "b").rfind(std::string(c.base) + "index.aspx?login=", 0), 0u) << c.address;
        EXPECT_EQ(AccountDataUrl(data).rfind(std::string(c.base).replace(std::string(c.base).size() - 5, 4, "8086"), 0), 0u)
            << c.address;
    }
}

// Asked once per host for the run: no sends nothing (and isn't asked again), yes sends; a
// secure or loopback address isn't asked about.
TEST(SecureRequests, TheUserIsAskedOncePerHostBeforeAPasswordGoesInTheClear)
{
    ExchangeData data;
    std::vector<std::string> asked;
    bool answer = false;
    const auto ask = [&](const std::string& q) {
        asked.push_back(q);
        return answer;
    };
    EXPECT_FALSE(MaySendPassword(data, "http://trade.example.com:8078/index.aspx?login=x", ask));
    EXPECT_FALSE(MaySendPassword(data, "http://trade.example.com:8078/index.aspx?chpass=x", ask));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("trade.example.com"), std::string::npos);
    answer = true;
    EXPECT_TRUE(MaySendPassword(data, "http://other.example.com:8078/index.aspx?login=x", ask));
    EXPECT_TRUE(MaySendPassword(data, "http://other.example.com:8078/index.aspx?login=y", ask));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(MaySendPassword(data, "https://trade.example.com:8078/index.aspx?login=x", ask));
    EXPECT_TRUE(MaySendPassword(data, "http://127.0.0.1:8078/index.aspx?login=x", ask));
    EXPECT_EQ(asked.size(), 2u);
    // Without a way to ask, it doesn't go.
    ExchangeData fresh;
    EXPECT_FALSE(MaySendPassword(fresh, "http://trade.example.com:8078/index.aspx?login=x", {}));
}

class SecureLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-seclogin-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir + "Setting");
        std::filesystem::create_directories(m_dir + "other");
        plat::setProgramDirForTests(m_dir);
        plat::setProtectKeyDir(m_dir + "keys");
        ASSERT_TRUE(standin::MakeLoopbackCertificate(m_dir + "Setting/server.pem", m_dir + "Setting/server.key"));
        ASSERT_TRUE(standin::MakeLoopbackCertificate(m_dir + "Setting/other.pem", m_dir + "other/other.key"));
        ASSERT_TRUE(m_server.useCertificate(m_dir + "Setting/server.pem", m_dir + "Setting/server.key"));
        m_server.setPrice("EURUSD", 1.0850, 1.0848);
        ASSERT_TRUE(m_server.start());
        plat::test::useSimulatedTimers(true);
        m_dlg.showNotice = [this](const std::string& t) { m_notices.push_back(t); };
    }
    void TearDown() override
    {
        m_dlg.destroy();
        plat::test::useSimulatedTimers(false);
        m_server.stop();
        plat::setProtectKeyDir("");
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    void WriteConfig(const std::string& certFile)
    {
        std::ofstream(m_dir + "Setting/Config.ini")
            << "[ServerInfo0]\nAddrType=1\nOrderAddress=https://127.0.0.1\nInfoAddress=https://127.0.0.1\nOrderPort="
            << m_server.orderPort() << "\nInfoPort=" << m_server.infoPort() << "\nCertFile=" << certFile
            << "\nMobile=13900000000\nPellamAccount=" << ScrambleText("pass99") << "\nNickName=\n[CodeList]\nEURUSD=EURUSD,欧元美元,0.0010\n";
        LoadExchangeData(m_data, m_dir);
    }
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(20);
        }
        return true;
    }
    bool Settle()
    {
        return WaitFor([this] { return m_dlg.RequestWindow()->RunningRequests() == 0 && !plat::postedMessagesWaiting(); });
    }
    bool LoggedInWithPassword() const
    {
        const auto p = m_server.decodedPayloads();
        return std::find(p.begin(), p.end(), "login=13900000000|pass99") != p.end();
    }

    std::string m_dir;
    SimTradeServer m_server{"13900000000", "pass99"};
    ExchangeData m_data;
    CExchangeDlg m_dlg{m_data};
    std::vector<std::string> m_notices;
};

} // namespace

// Against the stand-in on 127.0.0.1 over https: the login, its prices and the account poll all
// go encrypted, checked against the certificate the settings name.
TEST_F(SecureLoginTest, LogsInOverHttpsAgainstTheCertificateNamed)
{
    WriteConfig("server.pem");
    EXPECT_EQ(m_data.trustedCertificates, m_dir + "Setting/server.pem");
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    plat::test::advanceSimulatedTime(150);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(LoggedInWithPassword());
    EXPECT_DOUBLE_EQ(m_data.instruments[0].buyPrice, 1.085);
    ASSERT_GE(m_server.requests().size(), 3u);  // login, prices, account data
    EXPECT_EQ(m_server.secureRequests(), int(m_server.requests().size()));
}

// The certificate named is a file beside the settings; a name that is a path names none.
TEST_F(SecureLoginTest, TheCertificateNamedIsAFileBesideTheSettings)
{
    const struct {
        const char* name;
        std::string trusted;
    } cases[] = {
        {"server.pem", m_dir + "Setting/server.pem"},
        {"server..pem", m_dir + "Setting/server..pem"},
        {"", ""},
        {"..", ""},
        {"../other/other.key", ""},
        {"other/other.key", ""},
        {"..\\other\\other.key", ""},
    };
    for (const auto& c : cases) {
        WriteConfig(c.name);
        EXPECT_EQ(m_data.trustedCertificates, c.trusted) << c.name;
    }
}

// A server whose certificate is not the one trusted gets no password at all.
TEST_F(SecureLoginTest, AServerWithAnotherCertificateGetsNoPassword)
{
    WriteConfig("other.pem");
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_data.loginToken.empty());
    EXPECT_FALSE(LoggedInWithPassword());
    EXPECT_TRUE(m_server.requests().empty());
}
