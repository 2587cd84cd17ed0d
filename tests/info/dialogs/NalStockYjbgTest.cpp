// The research-report page: templates from Setting/Style_HTML.dat, the report list's records
// (quoted titles, records over two lines, missing WJ) as rows, and the page around them.
#include "info/dialogs/NalStockYjbg.h"

#include "info/dialogs/HtmlTemplate.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* kTemplates =
    "[HTML_BODY]<html><title>@@@TITLE@@@</title>@@@CODE@@@</html>[END]\r\n"
    "[BODY_TABLE]<table>@@@CODE@@@</table>[END]\r\n"
    "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
    "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n"
    "[TABLE_CODETD]<td class=\"@@@CLASS@@@\">@@@CODE@@@</td>[END]\r\n"
    "[TABLE_HREFTD]<td class=\"@@@CLASS@@@\"><a "
    "href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n"
    "[BROKEN]no end\r\n";
constexpr const char* kFileUrl = "http://svc/file?wj=[WJ]";

class NalStockYjbgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-yjbg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        ASSERT_TRUE(plat::writeFileAtomic((dir / "Setting" / kStyleHtmlFile).string(), kTemplates));
        page.SetStatusSink([this](const std::string& s) { statuses.push_back(s); });
    }
    void TearDown() override
    {
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    CNalStockYjbg page;
    std::vector<std::string> statuses;
};

TEST_F(NalStockYjbgTest, TemplatesAreReadBetweenTheirTagAndTheEnd)
{
    EXPECT_EQ(ReadHtmlTemplate("[TABLE_TR]"), "<tr>@@@CODE@@@</tr>");
    EXPECT_EQ(ReadHtmlTemplate("[BROKEN]"), "");
    EXPECT_EQ(ReadHtmlTemplate("[MISSING]"), "");
    EXPECT_EQ(ReadHtmlTemplate("[TABLE_TR]", (dir / "none.dat").string()), "");
    EXPECT_EQ(ReplaceInTemplate("a@b@", "@", "xy"), "axybxy");
    EXPECT_EQ(ReplaceInTemplate("a@", "", "x"), "a@");
    std::vector<std::string> out{"old"};
    EXPECT_EQ(SplitKeepEmpty("a,,b", ",", out), 3);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitKeepEmpty("a,b,", ",", out), 2);
    EXPECT_EQ(SplitKeepEmpty(",", ",", out), 0);
    EXPECT_EQ(SplitKeepEmpty("ab", ",", out), 0);
    EXPECT_TRUE(out.empty());
}

// A damaged template file is set aside whole and named; one that only lacks a template's end,
// or its last line end after an end, still reads.
TEST_F(NalStockYjbgTest, ADamagedTemplateFileIsSetAsideAndNamed)
{
    const std::string file = (dir / "Setting" / kStyleHtmlFile).string();
    const std::string whole = kTemplates;
    std::string flipped = whole;
    flipped[whole.find("<tr>") + 1] = char('t' | 0x80); // with the next byte a GBK character
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"whole", whole, false},
        {"ending at a template's end", whole.substr(0, whole.find("[END]") + 5), false},
        {"a byte flipped", flipped, true},
        {"cut inside a template", whole.substr(0, whole.find("<tr>") + 3), true},
        {"zero-filled", std::string(whole.size(), '\0'), true},
        {"its end zero-filled", whole.substr(0, 60) + std::string(40, '\0') + "\r\n", true},
    };
    for (const auto& c : cases) {
        plat::resetDamagedFilesForTests();
        std::filesystem::remove(file + ".bad");
        ASSERT_TRUE(plat::writeFileAtomic(file, c.bytes));
        EXPECT_EQ(ReadHtmlTemplate("[HTML_BODY]").empty(), c.damaged) << c.name;
        EXPECT_EQ(plat::damagedFiles().size(), c.damaged ? 1u : 0u) << c.name;
        EXPECT_EQ(plat::fileExists(file + ".bad"), c.damaged) << c.name;
        EXPECT_EQ(ReadHtmlTemplate("[HTML_BODY]").empty(), c.damaged) << c.name << ", read again";
        EXPECT_EQ(plat::damagedFiles().size(), c.damaged ? 1u : 0u) << c.name << ", named once";
    }
    plat::resetDamagedFilesForTests();
}

TEST_F(NalStockYjbgTest, RecordsBecomeRowsWithTheirLinksAndTextsStayText)
{
    const std::string reply = "WJ,BBRQ,BT,CC,LX\r\n"
                              "A1,20240105,\"Up, and away\",Desk,2\r\n"
                              "A2,20240104,Over\r\n"
                              "two lines,Desk,1\r\n"
                              ",20240103,No link,Desk,0\n"
                              "A4,20240102,<i>x,Desk&co,0\r\n";
    const std::string rows = page.BuildReportTable(reply, kFileUrl);
    EXPECT_EQ(rows.find("<tr><th>日期</th>\r\n<th>标题</th>\r\n<th>出处</th>\r\n</tr>"), 0u)
        << rows;
    EXPECT_NE(rows.find("<td class=\"lb5\"><a "
                        "href=\"http://svc/file?wj=A1&amp;KTINFOKTURL&amp;A1&amp;2\">Up, and "
                        "away</a></td>\r\n<td class=\"lb5\">Desk</td>"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("<td class=\"lb6\"><a "
                        "href=\"http://svc/file?wj=A2&amp;KTINFOKTURL&amp;A2&amp;1\">Overtwo "
                        "lines</a>"),
              std::string::npos)
        << rows;
    // No WJ: no title cell, the rest of the row stays.
    EXPECT_NE(
        rows.find("<tr><td class=\"lb5\">20240103</td>\r\n<td class=\"lb5\">Desk</td>\r\n</tr>"),
        std::string::npos)
        << rows;
    EXPECT_NE(rows.find(">&lt;i&gt;x</a>"), std::string::npos) << rows;
    EXPECT_NE(rows.find(">Desk&amp;co<"), std::string::npos) << rows;
    EXPECT_EQ(statuses.front(), "获取标题数据0%...");
}

TEST_F(NalStockYjbgTest, AWjThatWouldAddLinkPartsIsEncoded)
{
    const std::string rows = page.BuildReportTable("WJ,BBRQ,BT,CC\r\na&b\"c,1,t,s\r\n", kFileUrl);
    EXPECT_NE(rows.find("wj=a%26b%22c&amp;KTINFOKTURL&amp;a%26b%22c&amp;0"), std::string::npos)
        << rows;
}

TEST_F(NalStockYjbgTest, RepliesWithoutRecordsOrColumnsGiveNoTitles)
{
    for (const char* reply :
         {"WJ,BBRQ,BT,CC\r\n", "WJ,BT,CC\r\nA1,t,s\r\n", "BBRQ,BT,CC,ZZ\r\n1,t,s,z\r\n", ""}) {
        statuses.clear();
        EXPECT_EQ(page.BuildReportTable(reply, kFileUrl), "") << reply;
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), "没有相应的标题数据！") << reply;
    }
    EXPECT_NE(page.BuildReportTable("WJ,BBRQ,BT,CC\r\nA1,1,t,s\r\n", kFileUrl), "");
}

TEST_F(NalStockYjbgTest, ThePageHoldsTheTableAndTheEscapedTitleAndAStopGivesNothing)
{
    page.SetWindowTitle("研报<1>");
    const std::string pageText = page.BuildReportPage("WJ,BBRQ,BT,CC\r\nA1,1,t,s\r\n", kFileUrl);
    EXPECT_EQ(pageText.find("<html><title>研报&lt;1&gt;</title><table><tr><th>"), 0u) << pageText;
    EXPECT_NE(pageText.find("</table></html>"), std::string::npos);
    page.SetRunState(CNalStockYjbg::kStopRequested);
    statuses.clear();
    EXPECT_EQ(page.BuildReportPage("WJ,BBRQ,BT,CC\r\nA1,1,t,s\r\n", kFileUrl), "");
    EXPECT_TRUE(statuses.empty());
}

}  // namespace
