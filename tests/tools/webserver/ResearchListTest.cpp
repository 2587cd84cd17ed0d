// The research stand-in's report list: the reports of the asked shares, named as the quote server
// names them and dated the last trading days before the stand-in's clock.
#include "tools/webserver/ResearchWebServer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/system/Http.h"
#include "tools/common/StandInClock.h"

namespace researchlisttest_local {

struct Row {
    std::string wj, date, code, name;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << r.wj << ' ' << r.date << ' ' << r.code << ' ' << r.name;
}

// WJ, BBRQ, CODE and JC of each line after the header (a title in quotes may hold a comma).
std::vector<Row> Rows(const std::string& reply)
{
    std::vector<Row> rows;
    std::size_t at = reply.find("\r\n");
    if (at == std::string::npos || reply.substr(0, at) != "WJ,BBRQ,BT,CC,ZZ,PJ,CODE,JC,LX")
        return {{"no header", "", "", ""}};
    for (at += 2; at < reply.size();) {
        const std::size_t end = reply.find("\r\n", at);
        const std::string line = reply.substr(at, end - at);
        at = end == std::string::npos ? reply.size() : end + 2;
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        if (fields.size() != 9)
            return {{"bad line", line, "", ""}};
        rows.push_back({fields[0], fields[1], fields[6], fields[7]});
    }
    return rows;
}

// GBK: 股票000, 股票001, 深股002.
const std::string kShare000 = "\xB9\xC9\xC6\xB1" "000";
const std::string kShare001 = "\xB9\xC9\xC6\xB1" "001";
const std::string kShenzhen002 = "\xC9\xEE\xB9\xC9" "002";

class ResearchListTest : public ::testing::Test {
protected:
    void TearDown() override { standin::Clock() = {}; }
};

TEST_F(ResearchListTest, TheReportsAreTheAskedSharesOfTheLastTradingDays)
{
    struct Case {
        const char* moment;  // UTC
        const char* codes;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // A Monday morning in a New Year's week: New Year's Day (a Friday) and the weekend are passed over.
        {"2027-01-04 02:00", "600000",
         {{"R1001", "20270104", "600000", kShare000},
          {"R1002", "20261231", "600000", kShare000},
          {"R1003", "20261230", "600000", kShare000}}},
        // Monday 01:00 in the market while still Sunday in UTC; two shares take the reports in turn.
        {"2026-12-27 17:00", "600000,000002",
         {{"R1001", "20261228", "600000", kShare000},
          {"R1002", "20261225", "000002", kShenzhen002},
          {"R1003", "20261224", "600000", kShare000}}},
        // A Sunday: the Thursday before New Year's Day is the newest; a code not listed is left out.
        {"2027-01-02 21:00", "999999,600001",
         {{"R1001", "20261231", "600001", kShare001},
          {"R1002", "20261230", "600001", kShare001},
          {"R1003", "20261229", "600001", kShare001}}},
        // No listed share asked: the header alone.
        {"2027-01-04 02:00", "999999", {}},
        {"2027-01-04 02:00", "", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(standin::SetClock(c.moment));
        EXPECT_EQ(Rows(webserver::SeededListReply(c.codes)), c.rows) << c.moment << " " << c.codes;
    }
}

TEST_F(ResearchListTest, TheServiceAnswersTheCodesOfTheRequestAndItsReportsDocuments)
{
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
    webserver::Server server;
    ASSERT_TRUE(server.start());
    plat::HttpOptions options;
    options.totalTimeoutMs = 20000;
    const plat::HttpResponse list = plat::httpGet(server.url("/yjbg/list?codes=000002&topcount=5"), options);
    ASSERT_TRUE(list.ok()) << list.errorText;
    EXPECT_EQ(list.body, webserver::SeededListReply("000002"));
    ASSERT_EQ(Rows(list.body).size(), 3u);
    EXPECT_EQ(Rows(list.body)[0], (Row{"R1001", "20270104", "000002", kShenzhen002}));
    // The seeded reports' documents, whichever codes were asked; none beyond them.
    EXPECT_EQ(plat::httpGet(server.url("/yjbg/file?wj=R1003"), options).body, "%PDF-1.4 report R1003\n");
    EXPECT_EQ(plat::httpGet(server.url("/yjbg/file?wj=R1004"), options).status, 404);
    // A list set in place of the seeded one is sent as it is, and names its documents.
    server.setListReply("WJ,BBRQ\r\nX9,20270104\r\n");
    EXPECT_EQ(plat::httpGet(server.url("/yjbg/list?codes=600000"), options).body, "WJ,BBRQ\r\nX9,20270104\r\n");
    EXPECT_EQ(plat::httpGet(server.url("/yjbg/file?wj=X9"), options).body, "%PDF-1.4 report X9\n");
    EXPECT_EQ(plat::httpGet(server.url("/yjbg/file?wj=R1001"), options).status, 404);
    server.stop();
}

}  // namespace researchlisttest_local
