// The news web-service client against the stand-in service: the request it sends, the items
// of an answer in order, and its answers to odd, faulty and missing services.
#include "info/news/QuickInfoPullClient.h"
#include "platform/base/Time.h"
#include "tools/common/SeededNews.h"
#include "tools/newsws/NewsWsServer.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

// An owner view that logs the calls it gets.
class OwnerLog : public QuickInfoPullOwner {
public:
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<FlashNewsItem>> items;
    void SetPendingLoadMore(int count) override
    {
        calls.push_back("pending " + std::to_string(count));
    }
    void RemoveLastElement() override { calls.push_back("remove"); }
    void AddNewsItem(std::unique_ptr<FlashNewsItem> item, int mode) override
    {
        calls.push_back("add " + item->newsId + " " + std::to_string(mode));
        items.push_back(std::move(item));
    }
    void ShowNewsItem(FlashNewsItem* item, int mode) override
    {
        calls.push_back("show " + item->newsId + " " + std::to_string(mode));
    }
};

class PullClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        dir = std::make_unique<newstest::ProgramDir>("SoapHost=127.0.0.1\nSoapPort="
            + std::to_string(server.port()) + "\nSoapKey=abcdefgh12345678\n");
    }
    newsws::Server server {[] {
        newsws::Options o;
        o.key = "abcdefgh12345678";
        return o;
    }()};
    std::unique_ptr<newstest::ProgramDir> dir;
    OwnerLog owner;
    CQuickInfoPullClient client {&owner};
};

bool IsLowerHex32(const std::string& s)
{
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(PullClientTest, TheRequestIsSignedAndKeysDifferFromSecondToSecond)
{
    plat::test::TestClockScope clock(1700000000);
    server.setAnswerJson("{\"newsJsonData\":[]}");
    client.FetchNews("2023-11-15 06:00:00", kPullFirstLoad);
    plat::test::advanceTestClock(1000);
    client.FetchNews("2023-11-15 06:00:00", kPullLoadMore);
    const std::vector<newsws::Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const newsws::Request& r : seen) {
        EXPECT_TRUE(r.valid) << r.problem;
        EXPECT_TRUE(IsLowerHex32(r.key)) << r.key;
        EXPECT_EQ(r.newsCatchTime, "2023-11-15 06:00:00");
    }
    EXPECT_EQ(seen[0].clientTime, "2023-11-15 06:13:20");  // market time
    EXPECT_EQ(seen[1].clientTime, "2023-11-15 06:13:21");
    EXPECT_NE(seen[0].key, seen[1].key);
    EXPECT_EQ(seen[0].action, "0");
    EXPECT_EQ(seen[1].action, "1");
}

TEST_F(PullClientTest, ALoadMoreAnswerAddsAndShowsEachItemInOrder)
{
    server.setAnswerJson("{\"newsJsonData\":["
                         "{\"IsShortNews\":\"1\",\"NewsTitle\":\"一\",\"CreateDate\":\"2024-05-01 "
                         "10:05:00\",\"newsID\":\"a\",\"Level\":\"3\"},"
                         "{\"IsShortNews\":\"0\",\"NewsTitle\":\"二\",\"CreateDate\":\"2024-05-01 "
                         "09:59:30\",\"newsID\":\"b\",\"Level\":\"x\"},"
                         "{\"NewsTitle\":\"三\",\"CreateDate\":\"not a date\",\"newsID\":\"c\"}]}");
    EXPECT_EQ(client.FetchNews("2024-05-01 10:10:00", kPullLoadMore), "not a date");
    EXPECT_EQ(owner.calls,
        (std::vector<std::string> {"pending 0", "remove", "add a 2", "show a 2", "add b 2",
            "show b 2", "add c 2", "show c 2"}));
    ASSERT_EQ(owner.items.size(), 3u);
    EXPECT_EQ(owner.items[0]->kind, kNewsKindShort);
    EXPECT_EQ(owner.items[0]->title, "一");
    EXPECT_EQ(owner.items[0]->timeText, "10:05");
    EXPECT_EQ(owner.items[0]->level, 3);
    EXPECT_EQ(owner.items[0]->action, 0);
    EXPECT_EQ(owner.items[1]->kind, kNewsKindLong);
    EXPECT_EQ(owner.items[1]->level, 0);
    EXPECT_EQ(owner.items[1]->timeText, "09:59");
    EXPECT_EQ(owner.items[2]->kind, kNewsKindLong);
    EXPECT_EQ(owner.items[2]->timeText, "");

    owner.calls.clear();
    EXPECT_EQ(client.FetchNews("", kPullFirstLoad), "not a date");
    EXPECT_EQ(owner.calls,
        (std::vector<std::string> {"pending 0", "remove", "add a 1", "add b 1", "add c 1"}));
}

// Asked back, the seeded service gives the items the demo's feed published in the minutes before
// the mark, with the headlines the push stand-in pushed them with, no two alike; short and long
// by turns.
TEST_F(PullClientTest, TheStandInsEarlierItemsAreTheFeedsOwnOfThoseMinutes)
{
    EXPECT_EQ(client.FetchNews("2024-05-06 10:10:00", kPullLoadMore), "2024-05-06 10:07:00");
    ASSERT_EQ(owner.items.size(), 3u);
    std::tm tm {};
    tm.tm_year = 124;
    tm.tm_mon = 4;
    tm.tm_mday = 6;
    tm.tm_hour = 10 - 8;  // market time 10:10 is 02:10 UTC
    tm.tm_min = 10;
    const std::time_t mark = timegm(&tm);
    std::set<std::string> titles;
    for (std::size_t i = 0; i < owner.items.size(); ++i) {
        const standin::SeededFlash pushed = standin::SeededFlashAt(1, std::int64_t(mark) - 60 * std::int64_t(i + 1));
        EXPECT_EQ(owner.items[i]->title, pushed.title) << i;
        EXPECT_EQ(owner.items[i]->kind, i % 2 ? kNewsKindLong : kNewsKindShort) << i;
        EXPECT_EQ(owner.items[i]->timeText, "10:0" + std::to_string(9 - i));
        titles.insert(owner.items[i]->title);
    }
    EXPECT_EQ(titles.size(), 3u);
}

// On the demo market's clock (a session of its own in the evening) the latest items are the
// minutes before its now, whatever the terminal's mark, and no earlier page starts after it: they
// carried the terminal's 20:10 beside a market at 09:31.
TEST(NewsWsStandIn, OnAClockOfItsOwnNoItemIsDatedAfterItsNow)
{
    std::tm tm {};
    tm.tm_year = 124;
    tm.tm_mon = 4;
    tm.tm_mday = 6;
    tm.tm_hour = 9 - 8;  // market time 09:31 is 01:31 UTC
    tm.tm_min = 31;
    const std::time_t marketNow = timegm(&tm);
    newsws::Server server {[&] {
        newsws::Options o;
        o.key = "abcdefgh12345678";
        o.clock = [marketNow] { return marketNow; };
        return o;
    }()};
    ASSERT_TRUE(server.start());
    const newstest::ProgramDir dir("SoapHost=127.0.0.1\nSoapPort=" + std::to_string(server.port())
        + "\nSoapKey=abcdefgh12345678\n");
    const struct {
        const char* mark;
        int mode;
        std::vector<std::string> times;
    } cases[] = {
        {"2024-05-06 20:10:00", kPullFirstLoad, {"09:30", "09:29", "09:28"}},
        {"2024-05-06 02:00:00", kPullFirstLoad, {"09:30", "09:29", "09:28"}},
        {"2024-05-06 09:20:00", kPullLoadMore, {"09:19", "09:18", "09:17"}},
        {"2024-05-06 20:10:00", kPullLoadMore, {"09:30", "09:29", "09:28"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + " mode " + std::to_string(c.mode));
        OwnerLog owner;
        CQuickInfoPullClient client {&owner};
        client.FetchNews(c.mark, c.mode);
        std::vector<std::string> times;
        for (const auto& item : owner.items)
            times.push_back(item->timeText);
        EXPECT_EQ(times, c.times);
    }
}

// In a session the feed tells what the market does, in the session's part of the day; at night,
// on a weekend, the markets that trade then.
TEST(NewsStandIn, TheHeadlinesFitTheMarketsHour)
{
    const std::int64_t monday = 1799020800;  // 2027-01-04 00:00 UTC, 08:00 market time
    const std::set<std::string> session = {"成交额", "北向资金", "板块", "国债期货", "人民币兑美元报", "上涨家数"};
    const std::set<std::string> closed = {"离岸人民币", "国际油价", "现货黄金", "融资余额", "美元指数"};
    const auto kind = [](const std::string& title, const std::set<std::string>& words) {
        for (const std::string& w : words)
            if (title.find(w) != std::string::npos) return true;
        return false;
    };
    const struct {
        std::int64_t from;  // UTC
        bool inSession;
        const char* absent;  // a part of the day the titles never name
    } hours[] = {
        {monday + 2 * 3600, true, "午后"},          // 10:00-10:59 market time
        {monday + 6 * 3600, true, "早盘"},          // 14:00-14:59
        {monday + 17 * 3600, false, "板块"},        // 01:00 Tuesday
        {monday - 2 * 24 * 3600 + 2 * 3600, false, "板块"},  // Saturday 10:00
    };
    for (const auto& h : hours) {
        for (int minute = 0; minute < 60; ++minute) {
            const std::string title = standin::SeededFlashAt(1, h.from + 60 * minute).title;
            EXPECT_TRUE(kind(title, h.inSession ? session : closed)) << h.from << " " << title;
            EXPECT_EQ(title.find(h.absent), std::string::npos) << title;
        }
    }
}

// An economic release names the month before the moment's (in market time), never a fixed one.
TEST(NewsStandIn, AReleaseIsOfTheMonthBeforeItsMoment)
{
    const struct {
        std::int64_t moment;  // UTC
        const char* period;
    } cases[] = {
        {1798761600 + 8 * 3600, "12月"},  // 2027-01-01 08:00 UTC
        {1798761600 - 3600, "12月"},      // 2026-12-31 23:00 UTC, already 1 January in market time
        {1709602260, "2月"},              // 2024-03-05
    };
    for (const auto& c : cases) {
        const standin::SeededFigure f = standin::SeededFigureAt(1, c.moment);
        EXPECT_EQ(f.period, c.period) << c.moment;
        EXPECT_FALSE(f.name.empty());
        EXPECT_EQ(f.analysis.empty(), false);
    }
}

TEST_F(PullClientTest, OddAnswers)
{
    const struct {
        const char* json;
        const char* mark;
    } cases[] = {
        {"{\"newsJsonData\": {}}", "M"},
        {"{\"other\": 1}", "M"},
        {"{\"newsJsonData\": []}", ""},
        {"not json", ""},
    };
    for (const auto& c : cases) {
        server.setAnswerJson(c.json);
        owner.calls.clear();
        EXPECT_EQ(client.FetchNews("M", kPullLoadMore), c.mark) << c.json;
        EXPECT_EQ(owner.calls, (std::vector<std::string> {"pending 0", "remove"})) << c.json;
    }
}

TEST_F(PullClientTest, AFaultRemovesTheIndicatorAndGivesNothing)
{
    server.setMode(newsws::Mode::fault);
    EXPECT_EQ(client.FetchNews("M", kPullLoadMore), "");
    EXPECT_EQ(owner.calls, (std::vector<std::string> {"pending 0", "remove"}));
}

TEST_F(PullClientTest, AMissingOrDroppingServiceLeavesTheOwnerAlone)
{
    server.setMode(newsws::Mode::drop);
    testing::internal::CaptureStdout();
    EXPECT_EQ(client.FetchNews("M", kPullLoadMore), "");
    server.stop();
    EXPECT_EQ(client.FetchNews("M", kPullLoadMore), "");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
        "Error while calling the soap_call_ns__postNews\nError while calling the "
        "soap_call_ns__postNews\n");
    EXPECT_TRUE(owner.calls.empty());

    CQuickInfoPullClient orphan;
    EXPECT_EQ(orphan.FetchNews("M", kPullLoadMore), "");
}

TEST(PullClientText, TimeOfDayAndKey)
{
    const struct {
        const char* text;
        const char* time;
    } cases[] = {{"2024-05-01 10:05:09", "10:05"}, {"2024-05-01 23:59", "23:59"},
        {"2024-13-01 10:05:09", ""}, {"", ""}, {"10:05", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CQuickInfoPullClient::FormatTimeOfDay(c.text), c.time) << c.text;
    // RFC 1321's "abc".
    EXPECT_EQ(CQuickInfoPullClient::RequestKey("ab", "c"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace

namespace {

TEST(NewsWsStandIn, RefusesEnvelopesOutOfOrderOrWronglySigned)
{
    const std::string head
        = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
          "xmlns:ns=\"urn:NewsCatchService\"><SOAP-ENV:Body><ns:conditionalCatchNews>";
    const std::string tail = "</ns:conditionalCatchNews></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    const std::string key = CQuickInfoPullClient::RequestKey("k", "t");
    const struct {
        const char* name;
        std::string children;
        bool valid;
    } cases[] = {
        {"right",
            "<key>" + key + "</key><clientTime>t</clientTime><newsCatchTime/><action>1</action>",
            true},
        {"order",
            "<clientTime>t</clientTime><key>" + key + "</key><newsCatchTime/><action>1</action>",
            false},
        {"key", "<key>00</key><clientTime>t</clientTime><newsCatchTime/><action>1</action>", false},
        {"missing", "<key>" + key + "</key><clientTime>t</clientTime><action>1</action>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newsws::ReadRequest(head + c.children + tail, "k").valid, c.valid) << c.name;
}

}  // namespace
