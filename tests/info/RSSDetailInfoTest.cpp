// The RSS item viewer: dates for display, the template filled in its order with escaped
// fields, the template's own encoding kept, one viewer reused, and Esc only hiding it.
#include "info/FeedItem.h"
#include "info/RSSDataBrowser.h"
#include "info/RSSDetailInfo.h"
#include "info/web/KtHtmlManView.h"

#include "news/NewsTestSupport.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

namespace rssdetail_local {

class RssViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        dir = std::make_unique<newstest::ProgramDir>("");
        std::filesystem::create_directories(Folder());
        CRSSDetailInfo::ForgetTemplateForTests();
    }
    void TearDown() override
    {
        CloseRssItemDetail();
        CRSSDetailInfo::ForgetTemplateForTests();
        dir.reset();
    }
    std::filesystem::path Folder() const { return dir->path() / "RSSItemData"; }
    void Template(const std::string& bytes) { ASSERT_TRUE(plat::writeFileAtomic((Folder() / "ReadTitle.txt").string(), bytes)); }
    std::string Shown() const
    {
        std::string out;
        plat::readFile((Folder() / "Disp.htm").string(), out);
        return out;
    }
    std::unique_ptr<newstest::ProgramDir> dir;
};

} // namespace rssdetail_local
using namespace rssdetail_local;

TEST(RssDateTest, ZonesWeekdaysAndMinusOffsetsGo)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Mon, 02 Jul 2018 10:00:00 GMT", "02 JUL 2018 10:00:00"},
        {"Tue, 03 Jul 2018 08:30:00 -0800", "03 JUL 2018 08:30:00"},
        {"Tue, 03 Jul 2018 08:30:00 +0800", "03 JUL 2018 08:30:00 +0800"},
        {"2018-07-02", "2018-07-02"},
        {"MON 02 JUL", "MON 02 JUL"},
        {"  sun, 1 jan 2017 pst ", "1 JAN 2017"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeRssDate(c.in), c.out) << c.in;
}

TEST_F(RssViewerTest, TheTemplateIsFilledInItsOrderWithTextFields)
{
    Template("<p>『strTitle』|『strTitle』|『strLink』|『strDate』|『strAuthor』|『strCategory』|『strDescription』</p>");
    CFeedItem item;
    item.title = "<b>x 『strLink』";
    item.link = "http://a.cn/n?a=1&b=2";
    item.date = "Mon, 02 Jul 2018 10:00:00 GMT";
    item.author = "记者";
    item.category = "财经";
    item.description = "<i>正文</i>";
    EXPECT_EQ(CRSSDetailInfo::BuildItemHtml(item),
              "<p>&lt;b&gt;x http://a.cn/n?a=1&amp;b=2|&lt;b&gt;x http://a.cn/n?a=1&amp;b=2|http://a.cn/n?a=1&amp;b=2|"
              "02 JUL 2018 10:00:00|记者|财经|<i>正文</i></p>");
    // A link that is no web address stays out of the page.
    item.title = "t";
    item.link = "javascript:alert(1)";
    EXPECT_EQ(CRSSDetailInfo::BuildItemHtml(item).find("javascript"), std::string::npos);
}

TEST_F(RssViewerTest, AGbkTemplateGivesAGbkPageAndAMissingOneIsInstalled)
{
    Template(plat::toGbk("<title>『strTitle』</title>"));
    CFeedItem item;
    item.title = "新闻";
    const std::string path = CRSSDetailInfo::WriteDisplayFile(CRSSDetailInfo::BuildItemHtml(item));
    EXPECT_EQ(path, (Folder() / "Disp.htm").string());
    EXPECT_EQ(Shown(), plat::toGbk("<title>新闻</title>"));

    CRSSDetailInfo::ForgetTemplateForTests();
    std::filesystem::remove(Folder() / "ReadTitle.txt");
    EXPECT_NE(CRSSDetailInfo::BuildItemHtml(item).find("<h1>新闻</h1>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "ReadTitle.txt"));
}

TEST_F(RssViewerTest, ASecondItemReusesTheViewerAndEscOnlyHidesIt)
{
    Template("<h1>『strTitle』</h1>");
    CFeedItem first;
    first.title = "第一条";
    CRSSDataBrowser list;
    list.m_items.push_back(first);
    EXPECT_EQ(list.OnItemDoubleClick(1), nullptr);
    CRSSDetailInfo* viewer = list.OnItemDoubleClick(0);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->text(), "资讯内容浏览器");
    EXPECT_EQ(Shown(), "<h1>第一条</h1>");
    CFeedItem second;
    second.title = "第二条";
    EXPECT_EQ(ShowRssItemDetail(&second, false, false), viewer);
    EXPECT_EQ(Shown(), "<h1>第二条</h1>");
    viewer->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_TRUE(viewer->exists());
    EXPECT_FALSE(viewer->isVisible());
    viewer->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_TRUE(viewer->exists());
    EXPECT_EQ(ShowRssItemDetail(&first, false, false), viewer);
    EXPECT_TRUE(viewer->isVisible());
    if (newstest::EngineWorks() && viewer->GetBrowserPage()) {
        EXPECT_EQ(viewer->GetBrowserPage()->GetOpenedUrl(), (Folder() / "Disp.htm").string());
    }
}
