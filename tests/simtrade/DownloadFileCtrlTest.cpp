// The client's request window against the stand-in order and information servers.
#include "simtrade/request/DownloadFileCtrl.h"

#include "simtrade/ExchangeData.h"
#include "simtrade/request/ExchangeRequests.h"
#include "tools/simtradeserver/SimTradeServer.h"

#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

// The trading window's stand-in: records the result commands it gets.
class ResultWindow : public plat::Window {
public:
    struct Command {
        std::uint32_t id;
        plat::LParam value;
    };
    std::vector<Command> commands;
    std::vector<std::string> prices;

    int count(std::uint32_t id) const
    {
        return int(std::count_if(commands.begin(), commands.end(), [id](const Command& c) { return c.id == id; }));
    }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        commands.push_back({id, std::int32_t(from)});
        return true;
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kPriceReplyMessage) {
            prices.push_back(*reinterpret_cast<const std::string*>(l));
            return 1;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class RequestCtrl : public CDownloadFileCtrl {
public:
    using CDownloadFileCtrl::CDownloadFileCtrl;
    using CDownloadFileCtrl::OnDownloadFinished;
};

class DownloadFileCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The market the test sets: the seeded one would follow the day.
        m_server.setPrice("EURUSD", 1.0850, 1.0848);
        ASSERT_TRUE(m_server.start());
        ASSERT_TRUE(m_main.createPopup(0, plat::Rect{0, 0, 200, 100}));
        m_data.orderHost = m_data.infoHost = "127.0.0.1";
        m_data.orderPort = m_server.orderPort();
        m_data.infoPort = m_server.infoPort();
        m_data.account = "13900000000";
        m_data.loginResultWindow = m_main.id();
        m_data.orderResultWindow = m_main.id();
        m_data.writeLog = [this](const std::string& line) { m_log.push_back(line); };
        ASSERT_TRUE(m_ctrl.Create(m_main));
        m_ctrl.SetMainWindow(m_main.id());
    }
    void TearDown() override
    {
        m_server.releaseHold();
        m_ctrl.destroy();
        m_main.destroy();
        m_server.stop();
    }
    // Handles messages until the condition holds (the replies come from real sockets).
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(20);
        }
        return true;
    }
    bool Settle() { return WaitFor([this] { return m_ctrl.RunningRequests() == 0 && !plat::postedMessagesWaiting(); }); }
    int Seen(const std::string& part) const
    {
        const auto r = m_server.requests();
        return int(std::count_if(r.begin(), r.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; }));
    }

    SimTradeServer m_server{"13900000000", "pass99"};
    ExchangeData m_data;
    ResultWindow m_main;
    RequestCtrl m_ctrl{m_data};
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(DownloadFileCtrlTest, OneAddressRunsOnceAtATime)
{
    m_data.loginToken = "T9";
    const std::string url = KeepAliveUrl(m_data);
    m_server.holdOnce("active=");
    m_ctrl.StartRequest(url);
    ASSERT_TRUE(WaitFor([&] { return Seen("active=") == 1; }));
    m_ctrl.StartRequest(url);
    m_ctrl.StartRequest("");
    EXPECT_EQ(m_ctrl.RunningRequests(), 1u);
    m_server.releaseHold();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("active="), 1);
    // No session T9: the keep-alive fails with the reply's value, and the log keeps the reply.
    ASSERT_EQ(m_main.count(kCmdKeepAliveFailed), 1);
    EXPECT_EQ(m_main.commands.back().value, -1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"Response_Finished: active= Ret:-1"}));
    // Ended, the same address runs again.
    m_ctrl.StartRequest(url);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("active="), 2);
}

TEST_F(DownloadFileCtrlTest, LoginStoresTheTokenAndLogsNoSecret)
{
    m_ctrl.StartRequest(LoginUrl(m_data, "13900000000", "pass99"));
    ASSERT_TRUE(WaitFor([&] { return m_main.count(kCmdLoginOk) == 1; }));
    EXPECT_EQ(m_data.loginToken, "T1");
    EXPECT_EQ(m_server.decodedPayloads().front(), "login=13900000000|pass99");
    // The keep-alive with that token is alive: no command.
    m_ctrl.StartRequest(KeepAliveUrl(m_data));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_main.count(kCmdKeepAliveFailed), 0);
    m_ctrl.StartRequest(LoginUrl(m_data, "13900000000", "wrong"));
    ASSERT_TRUE(WaitFor([&] { return m_main.count(kCmdLoginFailed) == 1; }));
    EXPECT_EQ(m_main.commands.back().value, -1001);
    EXPECT_EQ(m_log, (std::vector<std::string>{"Response_Finished: login=", "Response_Finished: login="}));

    // Lower-case "ok" counts, the token is the reply from its fourth character.
    m_ctrl.OnDownloadFinished("http://h/index.aspx?login=x", "ok|T7");
    EXPECT_EQ(m_data.loginToken, "T7");
    m_ctrl.OnDownloadFinished("http://h/index.aspx?active=x", "true");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_main.count(kCmdLoginOk), 2);
    EXPECT_EQ(m_main.count(kCmdKeepAliveFailed), 0);
}

TEST_F(DownloadFileCtrlTest, UnchangedDataRepliesAreToldOnceUntilTheCacheIsCleared)
{
    const std::string url = AccountDataUrl(m_data);
    for (int i = 0; i < 2; ++i) {
        m_ctrl.StartRequest(url);
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(m_main.count(kCmdDataChanged), 1);
    m_ctrl.ClearReplyCache();
    m_ctrl.StartRequest(url);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_main.count(kCmdDataChanged), 2);
    m_server.setAccountFields("1|2|3|4|5|6|7");
    m_ctrl.StartRequest(url);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_main.count(kCmdDataChanged), 3);
    // Order lists are cached by type; the data polls write no log line.
    m_ctrl.StartRequest(OrderListUrl(m_data, 1));
    m_ctrl.StartRequest(OrderListUrl(m_data, 3));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_main.count(kCmdDataChanged), 5);
    EXPECT_TRUE(m_ctrl.CachedReply(1));
    EXPECT_FALSE(m_ctrl.CachedReply(2));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(DownloadFileCtrlTest, GbkAndUtf8RepliesGiveTheSameCharacters)
{
    m_server.setAccountFields("余额|浮动|可用|占用|冻结|手续费|风险");
    m_ctrl.StartRequest(AccountDataUrl(m_data));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(m_ctrl.CachedReply(0));
    const std::string gbk = *m_ctrl.CachedReply(0);
    m_server.setUtf8(true);
    m_ctrl.ClearReplyCache();
    m_ctrl.StartRequest(AccountDataUrl(m_data));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(*m_ctrl.CachedReply(0), gbk);
    EXPECT_EQ(gbk, "13900000000|余额|浮动|可用|占用|冻结|手续费|风险");
    // Prices are handed over during the call.
    m_ctrl.StartRequest(PricesUrl(m_data));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_main.prices.size(), 1u);
    EXPECT_EQ(m_main.prices[0].rfind("EURUSD|1.0850|1.0848|", 0), 0u);
}

TEST_F(DownloadFileCtrlTest, FailedRequestsTellTheirWindowAndLogTheQueryName)
{
    m_server.stop();  // nothing answers now
    m_data.loginToken = "T1";
    m_ctrl.StartRequest(PlaceOrderUrl(m_data, "MarketOpen|EURUSD|1|1.2|0|13900000000|T1"));
    m_ctrl.StartRequest(ChangePasswordUrl(m_data, m_data.account, "pass99", "secret1"));
    m_ctrl.StartRequest(AccountDataUrl(m_data));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_main.count(kCmdOrderResult), 1);
    EXPECT_EQ(m_main.count(kCmdPasswordChanged), 1);
    EXPECT_EQ(m_main.count(kCmdDataChanged), 0);
    for (const auto& c : m_main.commands) EXPECT_EQ(c.value, -1);
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (std::vector<std::string>{"Response_Error: chpass=", "Response_Error: placeorder=",
                                               "Response_Error: userid="}));
}

TEST(ExchangeRequests, ScrambledPayloadsArePercentEncoded)
{
    ExchangeData data;
    data.orderHost = "h";
    data.account = "13900000000";
    // "a>" scrambles to a text with "+" in it; the query must carry it encoded.
    const std::string url = LoginUrl(data, "a", ">>>");
    EXPECT_EQ(url.rfind("http://h:8078/index.aspx?login=", 0), 0u);
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_EQ(url.find('='), url.find("login=") + 5);
    EXPECT_EQ(SimTradeServer::Unscramble(SimTradeServer::PercentDecode(url.substr(url.find('=') + 1))), "a|>>>");
    EXPECT_EQ(QueryName("http://h/GetOrderData.aspx?userid=1&type=2"), "userid=");
    EXPECT_EQ(QueryName("http://h/getnewpriceall.aspx"), "");
    for (const auto& [text, value] : {std::pair<const char*, int>{" -1018x", -1018}, {"+12", 12}, {"abc", 0}, {"", 0}, {"OK|T", 0}})
        EXPECT_EQ(CDownloadFileCtrl::ReplyValue(text), value) << text;
}

TEST(ExchangeRequests, EachRequestHasItsServerPortPathAndPayload)
{
    ExchangeData data;
    data.orderHost = "o.example";
    data.infoHost = "i.example";
    data.account = "13900000000";
    data.loginToken = "T5";
    const struct {
        std::string url, prefix, payload;  // payload: the unscrambled query value, empty when plain
    } cases[] = {
        {LoginUrl(data, "13900000000", "pw1"), "http://o.example:8078/index.aspx?login=", "13900000000|pw1"},
        {KeepAliveUrl(data), "http://o.example:8078/index.aspx?active=", "13900000000|T5"},
        {LogoutUrl(data), "http://o.example:8078/index.aspx?logout=", "13900000000"},
        {PlaceOrderUrl(data, "MarketOpen|EURUSD|1|1.2|0|13900000000|T5"), "http://o.example:8078/index.aspx?placeorder=",
         "MarketOpen|EURUSD|1|1.2|0|13900000000|T5"},
        {ChangePasswordUrl(data, "13900000001", "old123", "abc123"), "http://o.example:8078/index.aspx?chpass=",
         "13900000001|abc123|T5|old123"},
        {AccountDataUrl(data), "http://i.example:8086/GetUserData.aspx?userid=13900000000", ""},
        {OrderListUrl(data, 2), "http://i.example:8086/GetOrderData.aspx?userid=13900000000&type=2&from=1", ""},
        {PricesUrl(data), "http://i.example:8086/getnewpriceall.aspx", ""},
    };
    for (const auto& c : cases) {
        if (c.payload.empty()) {
            EXPECT_EQ(c.url, c.prefix);
            continue;
        }
        ASSERT_EQ(c.url.rfind(c.prefix, 0), 0u) << c.url;
        EXPECT_EQ(SimTradeServer::Unscramble(SimTradeServer::PercentDecode(c.url.substr(c.prefix.size()))), c.payload)
            << c.prefix;
    }
}
