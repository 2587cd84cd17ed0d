// The account requests against the stand-in services: the login body and its digest, passwords
// with form characters, the reply rules, the input rules, the waiting dialog and the login trace.
#include "dialogs/accounts/AccountRequests.h"

#include "app/AppTestSupport.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/Md5Context.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/App.h"
#include "tools/accountweb/AccountWebServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace accountrequeststest_local {

class AccountRequestsTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        ASSERT_TRUE(server.Start());
        settings.webService = server.WebBase();
        settings.accountServer = server.AccountHost();
        settings.salt = accountweb::Options{}.salt;
        settings.registerKey = accountweb::Options{}.registerKey;
    }
    void TearDown() override
    {
        server.Stop();
        apptest::ProgramDirTest::TearDown();
    }
    std::string Brannock() const { return Path("Setting/" + std::string(kAppProfileFileName)); }
    std::string TraceFolder() const
    {
        const std::int64_t now = plat::nowUtc();
        const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
        char day[16];
        std::snprintf(day, sizeof day, "%d%02d%02d", t.year, t.month, t.day);
        return Path("ExternExeProgram/") + day + "/";
    }

    accountweb::Server server;
    AccountServiceSettings settings;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace accountrequeststest_local
using namespace accountrequeststest_local;

TEST_F(AccountRequestsTest, TheLoginBodyCarriesTheTimeAndTheSaltedDigest)
{
    CAccountRequests requests(settings, nullptr);
    EXPECT_TRUE(requests.VerifyWebAccount("13900000000", "demo123"));
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/auth/softWareLogin");
    std::smatch m;
    const std::string body = seen[0].body;
    ASSERT_TRUE(std::regex_match(body, m, std::regex("Account=13900000000&Psw=demo123&time=([0-9]{10})&cipherText=([0-9a-f]{32})")))
        << body;
    EXPECT_EQ(m.str(2), Md5HexDigest(settings.salt + "13900000000" + m.str(1).substr(0, 9)));
    EXPECT_LE(std::llabs(std::stoll(m.str(1)) - plat::nowUtc()), 5);

    // A wrong password and a wrong salt fail; an empty field sends nothing.
    EXPECT_FALSE(requests.VerifyWebAccount("13900000000", "demo124"));
    AccountServiceSettings salted = settings;
    salted.salt = "another-salt";
    EXPECT_FALSE(CAccountRequests(salted, nullptr).VerifyWebAccount("13900000000", "demo123"));
    EXPECT_FALSE(requests.VerifyWebAccount("", "demo123"));
    EXPECT_FALSE(requests.VerifyWebAccount("13900000000", ""));
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(AccountRequestsTest, EachRequestSendsItsFieldsInItsOrderWithItsDigest)
{
    CAccountRequests requests(settings, nullptr);
    const std::string mobile = "13812345678", code = accountweb::Options{}.code;
    EXPECT_TRUE(requests.SendRegisterCode(mobile));
    EXPECT_EQ(requests.RegisterWebAccount(mobile, "secret1", code), kReplySuccess);
    EXPECT_TRUE(requests.RegisterTradingAccount(mobile, "secret1"));
    EXPECT_TRUE(requests.SendResetCode(mobile));
    EXPECT_TRUE(requests.UpdateWebPassword(mobile, "secret2", code));
    EXPECT_TRUE(requests.ResetTradingPassword(mobile, "secret2"));
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 6u);
    // (method, path, body or query); "T" stands for the time text, "D" for the digest.
    const struct {
        const char* method;
        const char* path;
        std::string form;
    } expected[] = {
        {"POST", accountweb::kSmsPath, "time=T&mobile=" + mobile + "&cipherText=D&sentType=100"},
        {"POST", accountweb::kRegisterPath,
         "time=T&Account=" + mobile + "&Psw=secret1&cipherText=D&ActivationCode=" + code + "&DataFrom=orvex"},
        {"GET", accountweb::kTradingRegisterPath, "name=" + mobile + "&pass=secret1&key=" + settings.registerKey},
        {"POST", accountweb::kSmsPath, "time=T&mobile=" + mobile + "&cipherText=D&sentType=2"},
        {"POST", accountweb::kUpdatePwdPath,
         "Account=" + mobile + "&newPsw=secret2&ActivationCode=" + code + "&time=T&cipherText=D"},
        {"GET", accountweb::kTradingResetPath, "name=" + mobile + "&pass=secret2"},
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const accountweb::Request& r = seen[i];
        EXPECT_EQ(r.method, expected[i].method) << i;
        EXPECT_EQ(r.path, expected[i].path) << i;
        const bool get = r.method == "GET";
        EXPECT_EQ(r.port, get ? server.AccountPort() : server.WebPort()) << i;
        std::string pattern = std::regex_replace(expected[i].form, std::regex("[+.?]"), "\\$&");
        pattern = std::regex_replace(pattern, std::regex("=T&"), "=([0-9]{10})&");
        pattern = std::regex_replace(pattern, std::regex("=D(&|$)"), "=([0-9a-f]{32})$1");
        const std::string sent = get ? r.query : r.body;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(sent, m, std::regex(pattern))) << sent;
        if (!get) {
            // The time text always goes before the digest.
            ASSERT_EQ(m.size(), 3u);
            EXPECT_EQ(m.str(2), Md5HexDigest(settings.salt + mobile + m.str(1).substr(0, 9))) << i;
        }
    }
}

TEST_F(AccountRequestsTest, TheTimeTextIsTheWholeSeconds)
{
    plat::test::TestClockScope clock;
    for (std::int64_t t : {std::int64_t(1000000000), std::int64_t(1700000000), std::int64_t(9999999999)}) {
        plat::test::setTestWallClock(t);
        EXPECT_EQ(RequestTimeText(), std::to_string(t)) << t;
    }
    EXPECT_EQ(RequestDigest("s", "k", "1234567890"), Md5HexDigest("sk123456789"));
}

TEST_F(AccountRequestsTest, APasswordWithFormCharactersRegistersWhatTheLoginSends)
{
    CAccountRequests requests(settings, nullptr);
    const std::string mobile = "13812345678", password = "a&b=c+d%";
    EXPECT_TRUE(requests.SendRegisterCode(mobile));
    EXPECT_EQ(requests.RegisterWebAccount(mobile, password, accountweb::Options{}.code), kReplySuccess);
    std::string stored;
    ASSERT_TRUE(server.WebPassword(mobile, &stored));
    EXPECT_EQ(stored, password);
    EXPECT_TRUE(requests.VerifyWebAccount(mobile, password));
    EXPECT_TRUE(requests.RegisterTradingAccount(mobile, password));
    ASSERT_TRUE(server.TradingPassword(mobile, &stored));
    EXPECT_EQ(stored, password);

    // A second registration, a wrong code and a reset of an unknown number fail.
    EXPECT_FALSE(requests.SendRegisterCode(mobile));
    EXPECT_NE(requests.RegisterWebAccount("13812345679", "secret1", "000000"), kReplySuccess);
    EXPECT_FALSE(requests.SendResetCode("13812345679"));

    EXPECT_TRUE(requests.SendResetCode(mobile));
    EXPECT_TRUE(requests.UpdateWebPassword(mobile, "n3w&pass", accountweb::Options{}.code));
    EXPECT_TRUE(requests.VerifyWebAccount(mobile, "n3w&pass"));
    EXPECT_TRUE(requests.ResetTradingPassword(mobile, "n3w&pass"));
    ASSERT_TRUE(server.TradingPassword(mobile, &stored));
    EXPECT_EQ(stored, "n3w&pass");
    EXPECT_FALSE(requests.ResetTradingPassword("13812345679", "n3w&pass"));
    EXPECT_FALSE(requests.RegisterTradingAccount("", "x"));
}

TEST_F(AccountRequestsTest, RepliesAreJudgedByEachRequestsRule)
{
    CAccountRequests requests(settings, nullptr);
    struct LoginCase {
        const char* line;
        bool ok;
    } logins[] = {
        {"{\"code\":\"0\",\"msg\":\"x\"}", true},
        {"{\"code\":\"0\"}", false},
        {"{\"code\":\"0\",\"msg\":\"\"}", false},
        {"{\"code\":\"1\",\"msg\":\"x\"}", false},
        {"not json \"code\":\"0\"", false},
    };
    for (const LoginCase& c : logins) {
        server.SetReply(accountweb::kLoginPath, c.line);
        EXPECT_EQ(requests.VerifyWebAccount("13900000000", "demo123"), c.ok) << c.line;
    }
    struct LineCase {
        const char* line;
        bool registered, reset;
    } lines[] = {
        {"0", true, true}, {"", false, false}, {"10", false, true}, {"-1", false, false}, {"1", false, false},
        {"2", true, false},
    };
    for (const LineCase& c : lines) {
        server.SetReply(accountweb::kTradingRegisterPath, c.line);
        server.SetReply(accountweb::kTradingResetPath, c.line);
        EXPECT_EQ(requests.RegisterTradingAccount("13900000000", "demo123"), c.registered) << c.line;
        EXPECT_EQ(requests.ResetTradingPassword("13900000000", "demo123"), c.reset) << c.line;
    }
    server.SetReply(accountweb::kSmsPath, "{\"code\":\"0\",\"msg\":\"成功 \"}");
    EXPECT_FALSE(requests.SendRegisterCode("13900000001"));

    // A service that is down fails every request; so does one that is not there.
    server.SetDown(true);
    EXPECT_FALSE(requests.SendResetCode("13900000000"));
    EXPECT_TRUE(requests.LastReplyLine().empty());
    AccountServiceSettings nowhere = settings;
    nowhere.webService = "http://127.0.0.1:1";
    EXPECT_FALSE(CAccountRequests(nowhere, nullptr).VerifyWebAccount("13900000000", "demo123"));
}

TEST_F(AccountRequestsTest, TheDefaultsNameTheStandInAndTheSettingsWin)
{
    const AccountServiceSettings defaults = ReadAccountServiceSettings();
    EXPECT_EQ(defaults.webService, kDefaultWebService);
    EXPECT_EQ(defaults.accountServer, kDefaultAccountServer);
    EXPECT_EQ(defaults.salt.size(), 12u);
    plat::profile::writeString(kAccountServiceSection, kWebServiceKey, server.WebBase() + "/", Brannock());
    plat::profile::writeString(kAccountServiceSection, kAccountServerKey, server.AccountHost(), Brannock());
    CAccountRequests requests;
    EXPECT_TRUE(requests.VerifyWebAccount("13900000000", "demo123"));
    EXPECT_TRUE(requests.ResetTradingPassword("13900000000", "demo123"));
    EXPECT_EQ(server.Requests().front().path, "/auth/softWareLogin");
}

TEST_F(AccountRequestsTest, MobileNumbersAndPasswordsFollowTheSharedRules)
{
    const struct {
        const char* text;
        bool ok;
    } mobiles[] = {{"13912345678", true}, {"19812345678", true},  {"19912345678", false}, {"14012345678", false},
                   {"1391234567", false}, {"1391234567a", false}, {"139123456789", false}, {"", false}};
    for (const auto& c : mobiles)
        EXPECT_EQ(IsValidMobileNumber(c.text), c.ok) << c.text;
    const struct {
        std::string text;
        bool ok;
    } passwords[] = {{"abc!~9", true}, {"abc#12", false}, {"abc 12", false}, {"abc密1", false},
                     {"abcde", false}, {std::string(18, 'x'), true}, {std::string(19, 'x'), false}, {"ab\t123", false}};
    for (const auto& c : passwords)
        EXPECT_EQ(IsValidAccountPassword(c.text), c.ok) << c.text;

    plat::DialogTemplate t;
    t.rect = {0, 0, 100, 40};
    t.editText(kIdcMobileNumber, {5, 5, 80, 12});
    plat::Dialog dialog(t);
    ASSERT_TRUE(dialog.createModeless(nullptr));
    dialog.setDlgItemText(kIdcMobileNumber, "13912345678");
    EXPECT_TRUE(CheckMobileNumber(dialog));
    dialog.setDlgItemText(kIdcMobileNumber, "1391234567");
    EXPECT_FALSE(CheckMobileNumber(dialog));
}

TEST_F(AccountRequestsTest, ADialogWaitsWithItsInputOffWhileTheRequestRuns)
{
    plat::DialogTemplate t;
    t.rect = {0, 0, 100, 40};
    plat::Dialog dialog(t);
    ASSERT_TRUE(dialog.createModeless(nullptr));
    ASSERT_TRUE(dialog.isEnabled());
    int seenEnabled = -1;
    // Queued first, this runs in the wait's loop while the worker holds the request.
    plat::App::postTask([&] { seenEnabled = dialog.isEnabled() ? 1 : 0; });
    CAccountRequests requests(settings, &dialog);
    EXPECT_TRUE(requests.VerifyWebAccount("13900000000", "demo123"));
    EXPECT_EQ(seenEnabled, 0);
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(requests.LastReplyMessage(), "登录成功");
}

TEST_F(AccountRequestsTest, TheKeyboardStaysInTheFieldItWasInWhileTheRequestRuns)
{
    // Entered from the password field: after the wait a retyped password goes there, never into
    // the account field, where it would stand in clear.
    plat::DialogTemplate t;
    t.rect = {0, 0, 100, 40};
    t.editText(1007, {4, 4, 90, 12});
    t.editText(1008, {4, 20, 90, 12}, plat::ES_PASSWORD);
    plat::Dialog dialog(t);
    ASSERT_TRUE(dialog.createModeless(nullptr));
    dialog.show(plat::SW_SHOW);
    plat::Window* password = dialog.item(1008);
    ASSERT_NE(password, nullptr);
    dialog.gotoDlgCtrl(password);
    plat::App::processEvents(0);
    ASSERT_EQ(plat::Window::focus(), password->id());
    CAccountRequests requests(settings, &dialog);
    EXPECT_FALSE(requests.VerifyWebAccount("13900000000", "wrong12"));
    plat::App::processEvents(0);
    EXPECT_EQ(plat::Window::focus(), password->id());
}

TEST_F(AccountRequestsTest, TheLoginTraceKeepsItsOrderAndNoPassword)
{
    CAccountRequests requests(settings, nullptr);
    EXPECT_TRUE(requests.VerifyWebAccount("13900000000", "demo123"));
    EXPECT_FALSE(std::filesystem::exists(TraceFolder()));

    plat::profile::writeString(kLoginTraceSection, kLoginTraceKey, "1", Brannock());
    EXPECT_TRUE(requests.VerifyWebAccount("13900000000", "demo123"));
    EXPECT_FALSE(requests.VerifyWebAccount("13900000000", ""));
    const std::string log = ReadFile(TraceFolder() + kLoginTraceFile);
    EXPECT_EQ(log.find("demo123"), std::string::npos);
    EXPECT_EQ(log.find(settings.salt), std::string::npos);
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_TRUE(std::regex_match(line.substr(0, tab), std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));
        lines.push_back(line.substr(tab + 1));
    }
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "登录开始*************************************");
    EXPECT_EQ(lines[1], "Check Name and PWD start");
    EXPECT_EQ(lines[2], "13900000000");
    EXPECT_EQ(lines[3], "*******");
    EXPECT_EQ(lines[4], "Check Name and PWD end");
    EXPECT_EQ(lines[5], "ErrorLog: login Start");
    EXPECT_TRUE(std::regex_match(lines[6], std::regex("Account=13900000000&Psw=\\*{7}&time=\\d{10}&cipherText=[0-9a-f]{32}")))
        << lines[6];
    // The reply line, its token masked.
    EXPECT_TRUE(std::regex_match(lines[7], std::regex(".*\"code\":\"0\".*\"token\":\"\\*+\".*"))) << lines[7];
    EXPECT_EQ(lines[8], "ErrorLog: login end");
    EXPECT_EQ(lines[12], "");  // the empty password masks to nothing
    EXPECT_EQ(lines[14], "ErrorLog: Name,Pwd is Empty!");
    EXPECT_EQ(MaskText("密码ab"), "****");
}
