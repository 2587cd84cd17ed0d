// The page-link interpreter: chart and report verbs, the files and web addresses posted to the
// child frame, the tool-bar commands, and the verbs a page outside the trusted ones may not use.
#include "info/web/PageLinks.h"

#include "WebTestSupport.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "formula/data/DragDataInfo.h"
#include "platform/base/Path.h"
#include "platform/controls/Menu.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "frame/ChildFrameProbe.h"

#include <cstring>

namespace {

using webtest::WebTest;

class PageLinksTest : public WebTest {
protected:
    int Link(const std::string& address, bool trusted = true, CSelfMenuManager* menus = nullptr)
    {
        cancel = false;
        return HandlePageLink(menus, address, 0, &cancel, trusted);
    }
    bool cancel = false;
};

std::string CodeOf(const formula::FormulaParamInfo& r) { return std::string(r.code, strnlen(r.code, sizeof r.code)); }

TEST_F(PageLinksTest, ChartVerbsShowTheirKindMarketAndFlags)
{
    webtest::ShownPage* page = AddPageFrame(-1);
    ASSERT_NE(page, nullptr);
    const struct {
        const char* address;
        int kind;
        std::uint16_t market;
        std::uint32_t flags;
        const char* code;
    } cases[] = {
        {"x&Tech&600000&1101", 105, 0x1101, 6, "600000"},
        {"x&Fenshi&600000", 96, 0, 0x30, "600000"},
        {"x&tech&6000001234&1101&7", 105, 0x1101, 7, "600000"},
        {"x&Fenshi&000001&1201&65537", 96, 0x1201, 1, "000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Link(c.address), 1) << c.address;
        EXPECT_TRUE(cancel) << c.address;
        ASSERT_FALSE(page->shown.empty()) << c.address;
        const formula::FormulaParamInfo& r = page->shown.back();
        EXPECT_EQ(r.first, c.kind) << c.address;
        EXPECT_EQ(r.market, c.market) << c.address;
        EXPECT_EQ(r.second, c.flags) << c.address;
        EXPECT_EQ(CodeOf(r), c.code) << c.address;
    }
    // Chart verbs also work from any page.
    EXPECT_EQ(Link("x&Tech&600000&1101", false), 1);
    EXPECT_EQ(page->shown.size(), 5u);
}

TEST_F(PageLinksTest, NoLinkAndUnknownVerbs)
{
    EXPECT_EQ(Link("x&y"), 0);
    EXPECT_FALSE(cancel);
    // An unknown verb leaves the flag set for the caller to decide.
    EXPECT_EQ(Link("x&zzz&z"), 0);
    EXPECT_TRUE(cancel);
}

TEST_F(PageLinksTest, WebAndFileLinksArePostedWithTheirRecords)
{
    EXPECT_EQ(Link("x&url&a|b？c=1＆d=2"), 1);
    EXPECT_EQ(GetLastWebLinkRecord().request, 1);
    EXPECT_EQ(GetLastWebLinkRecord().GetText(), "http://a/b?c=1&d=2");
    EXPECT_EQ(Link("x&urlie&h||x？y"), 1);
    EXPECT_EQ(GetLastWebLinkRecord().request, 2);
    EXPECT_EQ(GetLastWebLinkRecord().GetText(), "http://h//x?y");
    // Other full-width characters stay; the landed numbers: xiadan 4, urlnotBar 5.
    EXPECT_EQ(Link("x&urlnotBar&h/（1）", false), 1);
    EXPECT_EQ(GetLastWebLinkRecord().request, 5);
    EXPECT_EQ(GetLastWebLinkRecord().GetText(), "http://h/（1）");

    EXPECT_EQ(Link("x&file&Setting\\a？.htm"), 1);
    EXPECT_EQ(GetLastFileLinkRecord().request, 1);
    EXPECT_EQ(GetLastFileLinkRecord().GetText(), plat::withSlash(plat::programDir()) + "Setting/a?.htm");
    // Outside the program folder nothing is posted.
    for (const char* outside : {"x&file&../x", "x&file&/etc/passwd", "x&file&Setting/../../x", "x&file&"}) {
        EXPECT_EQ(Link(outside), 1) << outside;
        EXPECT_EQ(GetLastFileLinkRecord().GetText(), plat::withSlash(plat::programDir()) + "Setting/a?.htm") << outside;
    }
    plat::App::processEvents(0);
}

TEST_F(PageLinksTest, TheMainMenuPopupOpensAtTheGivenCorner)
{
    plat::Menu bar;
    for (const char* title : {"系统", "功能", "工具"}) {
        plat::Menu sub;
        sub.appendMenu(plat::MF_STRING, 40000, std::string(title) + "项");
        bar.appendPopup(title, sub);
    }
    main.setMenu(bar);
    const plat::Rect corner = main.windowRect();
    EXPECT_EQ(Link("x&工具条&-103&2&10&20"), 1);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].first, "工具项");
    EXPECT_EQ(tracked[0].x, corner.left + 10);
    EXPECT_EQ(tracked[0].y, corner.top + 20);
    EXPECT_EQ(tracked[0].flags, kPageMenuFlags);
    // No such sub-menu: nothing shows, still handled.
    EXPECT_EQ(Link("x&工具条&-103&7&10&20"), 1);
    EXPECT_EQ(tracked.size(), 1u);
    EXPECT_EQ(Link("x&工具条&0"), 0);
    EXPECT_EQ(Link("x&工具条&-200"), 0);
    // From a page outside the trusted ones the tool bar does nothing.
    EXPECT_EQ(Link("x&工具条&-103&2&10&20", false), 1);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(tracked.size(), 1u);
}

TEST_F(PageLinksTest, TheChartSwitchSendsItsFourthPartOnly)
{
    const std::size_t before = ChildFrameProbe::GetReceivedCommands(*child).size();
    EXPECT_EQ(Link("x&工具条&-104"), 1);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child).size(), before);
    EXPECT_EQ(Link("x&工具条&-104&1,M5"), 1);
    EXPECT_GT(ChildFrameProbe::GetReceivedCommands(*child).size(), before);
}

TEST_F(PageLinksTest, BlockAndPageVerbsNeedATrustedPage)
{
    ClearAllBourses();
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"A股", 0x1101, 1, 0}},
                                                    {{"浦发银行", 0x1101, "600000", 100, 0}})),
              nullptr);
    const std::string block = BlockFilePath(kFavouriteBlock);
    EXPECT_EQ(Link("x&addselfStock&600000", false), 1);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(plat::fileExists(block));
    EXPECT_EQ(Link("x&addselfStock&600000"), 1);
    EXPECT_TRUE(plat::fileExists(block));
    ClearAllBourses();
}

TEST(PageTrust, ProgramFilesResourcesAndListedOriginsAreTrusted)
{
    frametest::EnsurePlatformApp();
    const std::string dir = std::string(::testing::TempDir()) + "orvex-trust/";
    plat::makeDirs(dir + "Setting");
    plat::setProgramDirForTests(dir);
    const struct {
        std::string url;
        bool trusted;
    } cases[] = {
        {"file://" + dir + "SelfMenu/webmenu.htm", true},
        {"file://" + dir + "SelfMenu/webmenu.htm?OstHttpConnectCommand=&a=1", true},
        {"file://" + dir + "SelfMenu/../../etc/x.htm", false},
        {"file:///etc/x.htm", false},
        {"orvexres:10045", true},
        {"http://127.0.0.1:8000/a.htm", false},
        {"https://info.example/a", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTrustedPage(c.url), c.trusted) << c.url;
    frametest::WriteFile(dir + "Setting/FilterMenu.cfg", "[选项]\n可信页面来源=https://info.example, http://127.0.0.1:8000\n");
    EXPECT_TRUE(IsTrustedPage("http://127.0.0.1:8000/a.htm"));
    EXPECT_TRUE(IsTrustedPage("HTTPS://Info.Example/b?c"));
    EXPECT_FALSE(IsTrustedPage("http://127.0.0.1:8001/a.htm"));
    plat::setProgramDirForTests("");
    plat::removeTree(dir);
}

} // namespace
