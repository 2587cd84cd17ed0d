// The trading stand-in books its orders as a market does: positions float at its prices, a
// close books its profit, equity follows; its prices are the quote stand-in's; refusals have
// codes of their own; it answers https beside http on the same ports.
#include "tools/simtradeserver/SimTradeServer.h"
#include "tools/common/StandInCertificate.h"
#include "tools/common/StandInClock.h"
#include "platform/system/Http.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One plain GET to 127.0.0.1:port; the reply's body.
std::string Get(int port, const std::string& target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buf[4096];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, std::size_t(n));
    }
    ::close(fd);
    const std::size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t i; (i = text.find(at, from)) != std::string::npos; from = i + 1) out.push_back(text.substr(from, i - from));
    out.push_back(text.substr(from));
    return out;
}

class SimTradeServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standin::SetClock("2027-01-04 02:30"));  // a Monday, 10:30 in market time
        m_server.setUtf8(true);
        m_server.seedPrices(1);
        ASSERT_TRUE(m_server.start());
        const auto reply = Split(Order("login", "13900000000|pass99"), '|');
        ASSERT_EQ(reply.size(), 2u);
        m_token = reply[1];
    }
    void TearDown() override
    {
        m_server.stop();
        standin::Clock() = {};
    }
    std::string Order(const std::string& name, const std::string& payload)
    {
        return Get(m_server.orderPort(), "/index.aspx?" + name + "=" + SimTradeServer::Scramble(payload));
    }
    std::string Place(const std::string& fields) { return Order("placeorder", fields + "|13900000000|" + m_token); }
    // The account's fields after its name: equity, floating, available, used, frozen, fees, risk.
    std::vector<std::string> Account()
    {
        auto fields = Split(Get(m_server.infoPort(), "/GetUserData.aspx?userid=13900000000"), '|');
        fields.erase(fields.begin());
        return fields;
    }
    // The shown rows of an order list (the header row left out).
    std::vector<std::vector<std::string>> List(int type)
    {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : Split(Get(m_server.infoPort(), "/GetOrderData.aspx?userid=13900000000&type=" +
                                                                          std::to_string(type) + "&from=1"),
                                             '\n'))
            if (Split(line, '|').size() > 13) rows.push_back(Split(line, '|'));
        return rows;
    }
    std::string Id(int type, std::size_t row) { return List(type).at(row).at(2); }

    SimTradeServer m_server{"13900000000", "pass99"};
    std::string m_token;
};

} // namespace

// The pairs the quote stand-in lists trade at its seeded market's prices, not at a fixed rate:
// a price inside that day's range, a buy price above the sell price, and the spread between them.
TEST_F(SimTradeServerTest, PricesAreTheQuoteStandInsMarket)
{
    const std::string rows = Get(m_server.infoPort(), "/getnewpriceall.aspx");
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x8101, "EURUSD", 1);
    ASSERT_FALSE(day.minutes.empty());
    bool seen = false;
    for (const std::string& line : Split(rows, '\n')) {
        const auto f = Split(line, '|');
        if (f.size() < 9 || f[0] != "EURUSD") continue;
        seen = true;
        const double buy = std::atof(f[1].c_str()), sell = std::atof(f[2].c_str());
        EXPECT_NE(f[1], "1.0850");
        EXPECT_GT(buy, sell);
        // Within the day's range, give or take the running quote's few steps.
        EXPECT_GE(sell, day.low / 10000.0 * 0.997);
        EXPECT_LE(buy, day.high / 10000.0 * 1.003);
        EXPECT_NEAR(std::atof(f[7].c_str()), buy - sell, 1e-9);
        EXPECT_EQ(f[6], "0.0010");
    }
    EXPECT_TRUE(seen);
    // Another seed is another market.
    m_server.seedPrices(2);
    EXPECT_NE(Get(m_server.infoPort(), "/getnewpriceall.aspx"), rows);
}

// A bought position floats at the sell price; closing a part books its profit with the
// position's entry price in the deal; equity holds deposit, booked and floating profit, the
// opening's fee (10 a lot) taken.
TEST_F(SimTradeServerTest, ClosingBooksTheProfitAndEquityFollows)
{
    m_server.setPrice("EURUSD", 1.1000, 1.0998);
    ASSERT_EQ(Place("MarketOpen|EURUSD|2|1.0900|0"), "-1018");  // fills at the market, not the ticket's price
    ASSERT_EQ(List(1).size(), 1u);
    EXPECT_EQ(List(1)[0][8], "1.1000");
    EXPECT_EQ(Account(), (std::vector<std::string>{"99940.00", "-40.00", "97940.00", "2000.00", "0.00", "0.00", "2.00"}));

    m_server.setPrice("EURUSD", 1.1050, 1.1048);
    EXPECT_EQ(List(1)[0][12], "1.1048");  // 平仓价
    EXPECT_EQ(List(1)[0][13], "960.00");  // 当日浮动盈亏
    EXPECT_EQ(Account()[0], "100940.00");
    EXPECT_EQ(Account()[1], "960.00");

    const std::string id = Id(1, 0);
    ASSERT_EQ(Place("MarketClose|EURUSD|1|1.1048|1|" + id), "-1018");
    auto deals = List(3);
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_EQ(deals[1][6], "1");         // the closing deal sells
    EXPECT_EQ(deals[1][8], "1.1000");    // 入场价: the position's
    EXPECT_EQ(deals[1][9], "1.1048");    // 成交价
    EXPECT_EQ(deals[1][10], "480.00");   // 盈亏
    EXPECT_EQ(deals[0][10], "-20.00");   // the opening deal booked its fee
    EXPECT_EQ(List(1)[0][7], "1");
    EXPECT_EQ(Account(), (std::vector<std::string>{"100940.00", "480.00", "99940.00", "1000.00", "0.00", "0.00", "0.99"}));

    m_server.setPrice("EURUSD", 1.0950, 1.0948);  // the rest closes at a loss
    ASSERT_EQ(Place("MarketClose|EURUSD|1|1.0948|1|" + id), "-1018");
    EXPECT_TRUE(List(1).empty());
    EXPECT_EQ(List(3).back()[10], "-520.00");
    EXPECT_EQ(Account(), (std::vector<std::string>{"99940.00", "0.00", "99940.00", "0.00", "0.00", "0.00", "0.00"}));
}

// The fee of an opening is paid once, when a position opens: a waiting limit order holds it
// frozen beside its margin and pays it when it fills, a cancelled one pays nothing, a market
// order pays it at once. The equity is always the deposit, the deals' 盈亏 and the floating.
TEST_F(SimTradeServerTest, AnOpeningPaysItsFeeOnceWhenItFills)
{
    const auto sum = [&] {
        double booked = 0.0;
        for (const auto& deal : List(3)) booked += std::atof(deal[10].c_str());
        return booked;
    };
    const auto equityAddsUp = [&] {
        const auto a = Account();
        EXPECT_NEAR(std::atof(a[0].c_str()), 100000.0 + sum() + std::atof(a[1].c_str()), 0.005) << a[0];
    };
    m_server.setPrice("EURUSD", 1.1000, 1.0998);
    ASSERT_EQ(Place("LimitOpen|EURUSD|2|1.0950|0|0|0"), "-1018");
    EXPECT_EQ(Account(), (std::vector<std::string>{"100000.00", "0.00", "97980.00", "0.00", "2000.00", "20.00", "0.00"}));
    ASSERT_EQ(Place("Cancelled|EURUSD|2|1.0950|1|" + Id(2, 0)), "-1018");
    EXPECT_EQ(Account()[0], "100000.00") << "a cancelled order pays no fee";
    EXPECT_TRUE(List(3).empty());

    ASSERT_EQ(Place("LimitOpen|EURUSD|2|1.0950|0|0|0"), "-1018");
    m_server.setPrice("EURUSD", 1.0950, 1.0948);  // it fills at 1.0950 and floats at 1.0948
    ASSERT_EQ(List(3).size(), 1u);
    EXPECT_EQ(List(3)[0][10], "-20.00");
    EXPECT_EQ(Account(), (std::vector<std::string>{"99940.00", "-40.00", "97940.00", "2000.00", "0.00", "0.00", "2.00"}));
    equityAddsUp();

    ASSERT_EQ(Place("MarketOpen|EURUSD|1|1.0950|1"), "-1018");  // a sell at 1.0948
    ASSERT_EQ(List(3).size(), 2u);
    EXPECT_EQ(List(3)[1][10], "-10.00");
    EXPECT_EQ(Account()[0], "99910.00");  // 20 and 10 of fees, 40 and 20 floating
    equityAddsUp();
    // Closing pays no fee: the deal books the move alone.
    ASSERT_EQ(Place("MarketClose|EURUSD|1|1.0950|0|" + Id(1, 1)), "-1018");
    EXPECT_EQ(List(3).back()[10], "-20.00");
    equityAddsUp();
}

// A pending order fills as a market fills it: once the price it opens at comes to its own from
// the side it stood on (a limit below a buy's market, a stop above; a sell's the other way),
// then it is a position and a deal at its own price and no longer frozen; short of it, it waits.
TEST_F(SimTradeServerTest, APendingOrderFillsWhenTheMarketComesToItsPrice)
{
    struct Case {
        const char* what;
        const char* side;
        const char* price;
        double buy, sell; // the market it is then looked at
        bool fills;
    };
    // Placed at a market of 1.1000 / 1.0998.
    const Case cases[] = {
        {"a buy limit, the market above", "0", "1.0950", 1.0960, 1.0958, false},
        {"a buy limit, the market come down", "0", "1.0950", 1.0950, 1.0948, true},
        {"a buy stop, the market below", "0", "1.1050", 1.1040, 1.1038, false},
        {"a buy stop, the market come up", "0", "1.1050", 1.1060, 1.1058, true},
        {"a sell limit, the market below", "1", "1.1050", 1.1050, 1.1048, false},
        {"a sell limit, the market come up", "1", "1.1050", 1.1052, 1.1050, true},
        {"a sell stop, the market above", "1", "1.0950", 1.0960, 1.0958, false},
        {"a sell stop, the market come down", "1", "1.0950", 1.0942, 1.0940, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.setPrice("EURUSD", 1.1000, 1.0998);
        const std::size_t deals = List(3).size();
        ASSERT_EQ(Place(std::string("LimitOpen|EURUSD|1|") + c.price + "|" + c.side + "|0|0"), "-1018");
        ASSERT_EQ(List(2).size(), 1u) << "placed, it waits";
        m_server.setPrice("EURUSD", c.buy, c.sell);
        EXPECT_EQ(List(2).size(), c.fills ? 0u : 1u);
        EXPECT_EQ(List(1).size(), c.fills ? 1u : 0u);
        EXPECT_EQ(List(3).size(), deals + (c.fills ? 1u : 0u));
        if (c.fills) {
            EXPECT_EQ(List(1)[0][8], c.price) << "at its own price";
            EXPECT_EQ(Account()[4], "0.00") << "nothing frozen once it filled";
            ASSERT_EQ(Place("MarketClose|EURUSD|1|" + std::string(c.price) + "|1|" + Id(1, 0)), "-1018");
        } else {
            ASSERT_EQ(Place("Cancelled|EURUSD|1|" + std::string(c.price) + "|1|" + Id(2, 0)), "-1018");
        }
    }
}

// A position closes by itself once the price it closes at reaches its stop loss or its take
// profit: a deal the other way at that market price, its profit booked; between the two it stays.
TEST_F(SimTradeServerTest, APositionClosesAtItsStopLossOrTakeProfit)
{
    struct Case {
        const char* what;
        const char* side;
        double buy, sell; // the market it is then looked at
        const char* closedAt; // empty: still open
    };
    // Opened at a market of 1.1000 / 1.0998, its stop loss and take profit 1.0950 and 1.1050 for a
    // buy, the other way round for a sell.
    const Case cases[] = {
        {"a buy between the two", "0", 1.1030, 1.1028, ""},
        {"a buy at its take profit", "0", 1.1052, 1.1050, "1.1050"},
        {"a buy past its stop loss", "0", 1.0942, 1.0940, "1.0940"},
        {"a sell between the two", "1", 1.0970, 1.0968, ""},
        {"a sell at its take profit", "1", 1.0950, 1.0948, "1.0950"},
        {"a sell past its stop loss", "1", 1.1060, 1.1058, "1.1060"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool buy = std::string(c.side) == "0";
        m_server.setPrice("EURUSD", 1.1000, 1.0998);
        const std::size_t deals = List(3).size();
        ASSERT_EQ(Place(std::string("MarketOpen|EURUSD|1|1.1000|") + c.side), "-1018");
        const std::string id = Id(1, 0);
        const std::string stop = buy ? "1.0950" : "1.1050", take = buy ? "1.1050" : "1.0950";
        ASSERT_EQ(Place("LimitClose|EURUSD|1|1.1000|" + std::string(c.side) + "|" + stop + "|" + take + "|" + id),
                  "-1018");
        ASSERT_EQ(List(1).size(), 1u) << "set, it stays open";
        m_server.setPrice("EURUSD", c.buy, c.sell);
        const bool closes = *c.closedAt != 0;
        EXPECT_EQ(List(1).size(), closes ? 0u : 1u);
        ASSERT_EQ(List(3).size(), deals + 1 + (closes ? 1u : 0u));
        if (closes) {
            const auto deal = List(3).back();
            EXPECT_EQ(deal[6], buy ? "1" : "0") << "the closing deal goes the other way";
            EXPECT_EQ(deal[9], c.closedAt);
            EXPECT_EQ(Account()[3], "0.00") << "no margin held once it closed";
        } else {
            ASSERT_EQ(Place(std::string("MarketClose|EURUSD|1|1.1000|") + c.side + "|" + id), "-1018");
        }
    }
}

// A sold pair quoted in yen books its profit in the account's dollars at the closing rate.
TEST_F(SimTradeServerTest, ASoldYenPairBooksDollars)
{
    m_server.setPrice("USDJPY", 150.020, 150.000);
    ASSERT_EQ(Place("MarketOpen|USDJPY|1|150.000|1"), "-1018");
    EXPECT_EQ(List(1)[0][8], "150.000");  // a sell fills at the sell price
    m_server.setPrice("USDJPY", 149.500, 149.480);
    ASSERT_EQ(Place("MarketClose|USDJPY|1|149.500|0|" + Id(1, 0)), "-1018");
    EXPECT_EQ(List(3).back()[10], "334.45");  // 0.5 yen x 100000 / 149.5
}

// Each refusal has its own code, which the client's error texts name: an order that is gone,
// a wrong current password, a margin the account can't hold, no session.
TEST_F(SimTradeServerTest, RefusalsHaveTheirOwnCodes)
{
    struct Case {
        const char* what;
        std::string name, payload, code;
    };
    const std::vector<Case> cases = {
        {"close of no position", "placeorder", "MarketClose|EURUSD|1|1.1|1|4711|13900000000|" + m_token, "-1003"},
        {"cancel of no order", "placeorder", "Cancelled|EURUSD|1|1.1|1|4711|13900000000|" + m_token, "-1003"},
        {"margin over equity", "placeorder", "MarketOpen|EURUSD|101|1.1|0|13900000000|" + m_token, "12"},
        {"limit margin over equity", "placeorder", "LimitOpen|EURUSD|100|1.0|0|0|0|13900000000|" + m_token, "12"},
        {"no session", "placeorder", "MarketOpen|EURUSD|1|1.1|0|13900000000|T999", "-1"},
        {"wrong current password", "chpass", "13900000000|newpass1|" + m_token + "|wrong", "-1002"},
        {"wrong login", "login", "13900000000|wrong", "-1001"},
    };
    for (const Case& c : cases) EXPECT_EQ(Order(c.name, c.payload), c.code) << c.what;
    EXPECT_TRUE(m_server.positions().empty());
    EXPECT_TRUE(m_server.pendingOrders().empty());
    EXPECT_EQ(m_server.password(), "pass99");
}

// With a certificate the same ports answer https and still answer plain http.
TEST_F(SimTradeServerTest, ACertificateAddsHttpsBesideHttp)
{
    const std::string dir = (std::filesystem::temp_directory_path() / ("orvex-simtls-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(standin::MakeLoopbackCertificate(dir + "/c.pem", dir + "/k.pem"));
    EXPECT_EQ(std::filesystem::status(dir + "/k.pem").permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    ASSERT_TRUE(m_server.useCertificate(dir + "/c.pem", dir + "/k.pem"));
    EXPECT_FALSE(m_server.useCertificate(dir + "/k.pem", dir + "/c.pem"));
    EXPECT_EQ(Order("active", "13900000000|" + m_token), "TRUE");
    EXPECT_EQ(m_server.secureRequests(), 0);

    // Over https on both ports, trusting the certificate made for the loopback.
    plat::HttpOptions trusting;
    trusting.caFile = dir + "/c.pem";
    trusting.totalTimeoutMs = 20000;
    const std::string active = "/index.aspx?active=" + SimTradeServer::Scramble("13900000000|" + m_token);
    const plat::HttpResponse order =
        plat::httpGet("https://127.0.0.1:" + std::to_string(m_server.orderPort()) + active, trusting);
    EXPECT_TRUE(order.ok()) << order.errorText;
    EXPECT_EQ(order.body, "TRUE");
    const plat::HttpResponse info = plat::httpGet(
        "https://127.0.0.1:" + std::to_string(m_server.infoPort()) + "/GetUserData.aspx?userid=13900000000", trusting);
    EXPECT_TRUE(info.ok()) << info.errorText;
    EXPECT_EQ(info.body.rfind("13900000000|100000.00|", 0), 0u) << info.body;
    EXPECT_EQ(m_server.secureRequests(), 2);
    // A client that trusts only the system's certificates refuses this one and sends nothing.
    plat::HttpOptions system;
    system.totalTimeoutMs = 20000;
    EXPECT_FALSE(plat::httpGet("https://127.0.0.1:" + std::to_string(m_server.orderPort()) + active, system).ok());
    EXPECT_EQ(m_server.secureRequests(), 2);
    // Plain http still answers beside it.
    EXPECT_EQ(Order("active", "13900000000|" + m_token), "TRUE");
    std::filesystem::remove_all(dir);
}

namespace {

// The buy and sell price of EURUSD as the quote stand-in's running quote of the seed stands at a
// market clock's minute and second, at the pair's four decimals.
std::pair<std::string, std::string> QuoteStandInsEurusd(std::uint32_t seed, std::pair<int, std::uint32_t> clock)
{
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x8101, "EURUSD", seed);
    std::uint8_t code[8] = {0x01, 0x81};
    std::memcpy(code + 2, "EURUSD", 6);
    const quoteserver::LiveQuote q = quoteserver::LiveQuoteAt(day, code, seed, clock.second, clock.first);
    const double unit = double(quoteserver::SeededPriceUnit(0x8101));
    char buy[32], sell[32];
    std::snprintf(buy, sizeof buy, "%.4f", std::ceil(q.ask / unit * 1e4 - 1e-6) / 1e4);
    std::snprintf(sell, sizeof sell, "%.4f", std::floor(q.bid / unit * 1e4 + 1e-6) / 1e4);
    return {buy, sell};
}

}  // namespace

// The pairs trade on the quote stand-in's market clock: started at a moment in trading hours the
// clock stands at that minute, outside them at the opening of a session of its own; as the clock
// runs on the prices are the quote stand-in's at the same minute and second, and an open
// position's floating profit and the equity move with them.
TEST_F(SimTradeServerTest, PricesFollowTheQuoteStandInsSessionClock)
{
    struct Case {
        const char* what;
        const char* start;
        int startMinute;
        const char* later;
        int laterMinute;
    };
    const Case cases[] = {
        {"a Monday at 10:30 in market time", "2027-01-04 02:30", 60, "2027-01-04 02:47", 77},
        {"a Tuesday at 14:58, then the next session after 16:00", "2027-01-05 06:58", 238, "2027-01-05 08:03", 3},
        {"a Saturday evening: a session of its own", "2027-01-02 12:00", 0, "2027-01-02 12:20", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(standin::SetClock(c.start));
        SimTradeServer server("13900000000", "pass99");
        server.setUtf8(true);
        server.seedPrices(3);
        ASSERT_TRUE(server.start());
        const auto reply = Split(Get(server.orderPort(), "/index.aspx?login=" + SimTradeServer::Scramble("13900000000|pass99")), '|');
        ASSERT_EQ(reply.size(), 2u);
        const auto eurusd = [&](std::pair<int, std::uint32_t>& before, std::pair<int, std::uint32_t>& after) {
            before = server.marketClock();
            const std::string rows = Get(server.infoPort(), "/getnewpriceall.aspx");
            after = server.marketClock();
            for (const std::string& line : Split(rows, '\n'))
                if (const auto f = Split(line, '|'); f.size() >= 9 && f[0] == "EURUSD") return std::make_pair(f[1], f[2]);
            return std::make_pair(std::string(), std::string());
        };
        // A second may pass during the request: the prices are the quote stand-in's at one end of it.
        const auto expectQuoteStandIns = [&](const std::pair<std::string, std::string>& shown,
                                             std::pair<int, std::uint32_t> before, std::pair<int, std::uint32_t> after) {
            EXPECT_TRUE(shown == QuoteStandInsEurusd(3, before) || shown == QuoteStandInsEurusd(3, after))
                << shown.first << "/" << shown.second << " at " << before.first << ":" << before.second;
        };
        std::pair<int, std::uint32_t> before, after;
        const auto opened = eurusd(before, after);
        EXPECT_EQ(before.first, c.startMinute);
        expectQuoteStandIns(opened, before, after);

        const std::string placed = Get(server.orderPort(), "/index.aspx?placeorder=" +
                                                               SimTradeServer::Scramble("MarketOpen|EURUSD|1|1.0|0|13900000000|" + reply[1]));
        ASSERT_EQ(placed, "-1018");
        ASSERT_EQ(server.positions().size(), 1u);
        const double entry = std::atof(server.positions()[0].price.c_str());

        ASSERT_TRUE(standin::SetClock(c.later));
        const auto moved = eurusd(before, after);
        EXPECT_EQ(before.first, c.laterMinute);
        expectQuoteStandIns(moved, before, after);
        EXPECT_NE(moved, opened) << "the market stood still";
        // The bought lot floats at the sell price of the moment; the equity holds it.
        char floating[32];
        std::snprintf(floating, sizeof floating, "%.2f", (std::atof(moved.second.c_str()) - entry) * 100000.0);
        const auto account = Split(Get(server.infoPort(), "/GetUserData.aspx?userid=13900000000"), '|');
        ASSERT_GE(account.size(), 3u);
        if (server.marketClock() == after) {
            EXPECT_EQ(account[2], floating);
            EXPECT_NEAR(std::atof(account[1].c_str()), 100000.0 - 10.0 + std::atof(floating), 0.005);  // less the fee
        }
        EXPECT_NE(account[2], "0.00");
        server.stop();
    }
}

// Orders and deals are dated by the market's clock, the one the prices come from: in a session
// of the moment its own time, outside trading hours the demo's session of its own (from 09:30),
// from the share close to 16:00 its own time (Hong Kong trades on), after it the next session's;
// never a time past the market's.
TEST_F(SimTradeServerTest, OrdersAndDealsBookAtTheMarketClocksTime)
{
    struct Case {
        const char* what;
        const char* start;
        const char* opened;  // the position's and the pending order's time, to the minute
        const char* later;
        const char* closed;  // the closing deal's
    };
    const Case cases[] = {
        {"a Monday at 10:30 in market time", "2027-01-04 02:30", "2027-01-04 10:30", "2027-01-04 02:47",
         "2027-01-04 10:47"},
        {"a Monday at 02:30 in market time: a session of its own", "2027-01-03 18:30", "2027-01-04 09:30",
         "2027-01-03 18:45", "2027-01-04 09:45"},
        {"a Tuesday at 14:58, closed after the share close", "2027-01-05 06:58", "2027-01-05 14:58",
         "2027-01-05 07:30", "2027-01-05 15:30"},
        {"a Tuesday at 14:58, closed in the next session", "2027-01-05 06:58", "2027-01-05 14:58",
         "2027-01-05 08:03", "2027-01-05 09:33"},
        // On the market's trading date, as its tables are: Thursday's (New Year's Day is none).
        {"a Saturday evening: a session of its own", "2027-01-02 12:00", "2026-12-31 09:30", "2027-01-02 12:20",
         "2026-12-31 09:50"},
    };
    const auto minute = [](const std::string& time) { return time.substr(0, 16); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(standin::SetClock(c.start));
        SimTradeServer server("13900000000", "pass99");
        server.setUtf8(true);
        server.setPrice("EURUSD", 1.1000, 1.0998);
        ASSERT_TRUE(server.start());
        const auto order = [&](const std::string& name, const std::string& payload) {
            return Get(server.orderPort(), "/index.aspx?" + name + "=" + SimTradeServer::Scramble(payload));
        };
        const auto reply = Split(order("login", "13900000000|pass99"), '|');
        ASSERT_EQ(reply.size(), 2u);
        const std::string session = "|13900000000|" + reply[1];
        ASSERT_EQ(order("placeorder", "MarketOpen|EURUSD|1|1.1000|0" + session), "-1018");
        ASSERT_EQ(order("placeorder", "LimitOpen|EURUSD|1|1.0900|0|0|0" + session), "-1018");
        ASSERT_EQ(server.positions().size(), 1u);
        ASSERT_EQ(server.pendingOrders().size(), 1u);
        EXPECT_EQ(minute(server.positions()[0].time), c.opened);
        EXPECT_EQ(minute(server.pendingOrders()[0].time), c.opened);

        ASSERT_TRUE(standin::SetClock(c.later));
        const std::string id = std::to_string(server.positions()[0].id);
        ASSERT_EQ(order("placeorder", "MarketClose|EURUSD|1|1.0998|1|" + id + session), "-1018");
        ASSERT_EQ(server.deals().size(), 2u);
        EXPECT_EQ(minute(server.deals()[1].time), c.closed);
        server.stop();
    }
}

// A pair the quote stand-in doesn't list (XAUUSD) is no frozen rate: it walks on the same market
// clock, so later moments give other prices near its rate, one moment gives one price (a second
// server of the same seed answers it too), the buy stays the spread above the sell and a bought
// lot floats with the market.
TEST_F(SimTradeServerTest, AnUnlistedPairMovesOnTheMarketClock)
{
    const auto gold = [](const SimTradeServer& server) {
        for (const std::string& line : Split(Get(server.infoPort(), "/getnewpriceall.aspx"), '\n'))
            if (const auto f = Split(line, '|'); f.size() >= 9 && f[0] == "XAUUSD") return std::make_pair(f[1], f[2]);
        return std::make_pair(std::string(), std::string());
    };
    ASSERT_EQ(Place("MarketOpen|XAUUSD|1|1800.00|0"), "-1018");
    const double entry = std::atof(List(1).at(0)[8].c_str());
    std::vector<std::pair<std::string, std::string>> seen;
    for (const char* at : {"2027-01-04 02:30", "2027-01-04 02:47", "2027-01-04 05:59", "2027-01-04 07:30"}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(standin::SetClock(at));
        const auto shown = gold(m_server);
        const double buy = std::atof(shown.first.c_str()), sell = std::atof(shown.second.c_str());
        EXPECT_NEAR(buy - sell, 0.50, 1e-9);
        EXPECT_NEAR(sell, 1800.0, 100.0);
        EXPECT_EQ(gold(m_server), shown) << "one moment, one price";
        // The bought lot of 100 ounces floats at the sell price of the moment.
        char floating[32];
        std::snprintf(floating, sizeof floating, "%.2f", (sell - entry) * 100.0);
        EXPECT_EQ(List(1).at(0)[13], floating);
        for (const auto& before : seen) EXPECT_NE(shown, before) << "the price stood still";
        seen.push_back(shown);
    }
    // Another server of the seed, started at the same moment: the same market at the same time.
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:30"));
    SimTradeServer other("13900000000", "pass99");
    other.setUtf8(true);
    other.seedPrices(1);
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:47"));
    EXPECT_EQ(gold(other), seen[1]);
    other.stop();
}
