// The tabbed browser page: favourites menu and shortcut files, text downloads from the web
// stand-in, the association learnt from an address, the tab context menu, the page file and
// the web-page record.
#include "host/CommandIds.h"
#include "info/web/KtHtmlManView.h"

#include "WebTestSupport.h"
#include "common/instruments/StockUserInfo.h"
#include "info/browser/KtIEView.h"
#include "platform/ui/TestSupport.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Desktop.h"
#include "tests/platform/system/LoopbackHttpServer.h"

#include <filesystem>
#include <fstream>

namespace htmlman_local {

// A page whose current instrument the test sets.
class CodedPage : public CKtHtmlManView {
public:
    StockUserInfo* GetCurrentStock(int, int) override { return stock.key.codeText().empty() ? nullptr : &stock; }
    StockUserInfo stock;
};

class HtmlManTest : public webtest::WebTest {
protected:
    void SetUp() override
    {
        webtest::WebTest::SetUp();
        page = std::make_unique<CodedPage>();
        ASSERT_TRUE(page->createView(*child, plat::Rect {0, 0, 640, 400}, 0xE901, nullptr));
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        page.reset();
        plat::App::processEvents(0);
        webtest::WebTest::TearDown();
    }
    void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string Profile() const { return (dir / "Setting" / "Brannock.ini").string(); }
    std::unique_ptr<CodedPage> page;
};

std::vector<std::string> MenuTexts(const plat::Menu& menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < menu.getMenuItemCount(); ++i) out.push_back(menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION));
    return out;
}

} // namespace htmlman_local
using namespace htmlman_local;

TEST_F(HtmlManTest, FavouritesMenuListsFoldersFirstThenShortcutsIgnoringCase)
{
    const std::filesystem::path fav = dir / "Setting" / "UserSeting" / "Favorites";
    Write(fav / "a.url", "[InternetShortcut]\nURL=http://a.cn/\n");
    Write(fav / "B.url", "[InternetShortcut]\nURL=http://b.cn/\n");
    Write(fav / "z" / "c.url", "[InternetShortcut]\nURL=http://c.cn/\n");
    Write(fav / "c.lnk", "not a shortcut");
    std::filesystem::create_directories(fav / "empty");
    EXPECT_EQ(CKtHtmlManView::FavoritesFolder(), (fav.string() + "/"));

    plat::Menu menu;
    std::vector<std::string> addresses;
    EXPECT_EQ(CKtHtmlManView::BuildFavoritesMenu(CKtHtmlManView::FavoritesFolder(), 0, &menu, &addresses), 3);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string> {"z", "a", "B"}));
    ASSERT_NE(menu.getSubMenu(0), nullptr);
    EXPECT_EQ(MenuTexts(*menu.getSubMenu(0)), std::vector<std::string> {"c"});
    // Ids continue across folders, addresses in the same order.
    EXPECT_EQ(menu.getSubMenu(0)->getMenuItemId(0), 1);
    EXPECT_EQ(menu.getMenuItemId(1), 2);
    EXPECT_EQ(menu.getMenuItemId(2), 3);
    EXPECT_EQ(addresses, (std::vector<std::string> {"http://c.cn/", "http://a.cn/", "http://b.cn/"}));

    // Choosing c opens its address in the active tab (a new one when there is none).
    plat::setMenuTrackHook([](const plat::Menu& shown) {
        EXPECT_EQ(MenuTexts(shown), (std::vector<std::string> {"z", "a", "B"}));
        return 1u;
    });
    page->send(plat::WM_COMMAND, kCmdWebFavourites, 0);
    EXPECT_EQ(page->GetOpenedUrl(), "http://c.cn/");
    ASSERT_NE(page->GetActiveTab(), nullptr);
    EXPECT_EQ(page->GetActiveTab()->GetRequestedUrl(), "http://c.cn/");
}

TEST_F(HtmlManTest, OrganisingOpensTheFavouritesFolder)
{
    std::vector<std::string> opened;
    plat::setOpenFolderHookForTests([&](const std::string& path) { opened.push_back(path); });
    page->OrganizeFavorites();
    plat::setOpenFolderHookForTests(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CKtHtmlManView::FavoritesFolder());
    EXPECT_TRUE(plat::dirExists(opened[0]));
}

TEST_F(HtmlManTest, TextDownloadSavesTheSourceUnderOutTxtAndShowsIt)
{
    plat_test::LoopbackHttpServer server;
    ASSERT_GT(server.port(), 0);
    const std::string body = "report text";
    server.setRawAnswer("/view.asp?id=5", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    const plat::MsgId click = plat::registerMessage("HTML_MSG_CLICKURL");
    const auto send = [&](const std::string& link) { return page->send(click, 0, plat::LParam(&link)); };

    ASSERT_NE(page->NewTab(true), nullptr);
    EXPECT_EQ(send(base + "/view.asp?id=5&KTINFOKTURL&report1"), 1);
    const std::string saved = (dir / "Setting" / "OutTxt" / "report1.txt").string();
    std::string text;
    ASSERT_TRUE(plat::readFile(saved, text));
    EXPECT_EQ(text, body);
    EXPECT_EQ(page->GetActiveTab()->GetRequestedUrl(), saved);

    const struct {
        std::string link;
        plat::LParam result;
    } refused[] = {
        {"KTINFOKTURL&x", 1},                             // marker at 0: nothing done
        {"aKTINFOKTURL&y", 1},                            // marker at 1
        {base + "/view.asp?id=5&KTINFOKTURL&../x", 0},    // no file name
        {"ftp://127.0.0.1/view&KTINFOKTURL&ftp", 0},      // not a web source
        {base + "/missing&KTINFOKTURL&missing", 0},       // nothing came
    };
    for (const auto& c : refused) EXPECT_EQ(send(c.link), c.result) << c.link;
    // From another program lParam is no address of ours: refused unread.
    const std::string outside = base + "/view.asp?id=5&KTINFOKTURL&outside";
    EXPECT_EQ(plat::test::sendAsFromOutside(page->id(), click, 0, plat::LParam(&outside)), 0);
    EXPECT_FALSE(plat::pathExists((dir / "Setting" / "OutTxt" / "outside.txt").string()));
    EXPECT_FALSE(plat::pathExists((dir / "Setting" / "x.txt").string()));
    EXPECT_FALSE(plat::pathExists((dir / "Setting" / "OutTxt" / "missing.txt").string()));
    EXPECT_EQ(page->GetActiveTab()->GetRequestedUrl(), saved);
}

TEST_F(HtmlManTest, AnAddressWithTheCurrentCodeBecomesTheAssociation)
{
    const std::string address = "http://q.cn/a?code=600000&x=1";
    EXPECT_EQ(page->LearnAssociation(address), 0);  // no association set before
    page->GetRelationPair().association = "http://old/%s";
    EXPECT_EQ(page->LearnAssociation(address), 0);  // no current instrument
    page->stock.key.setCode("600000");
    EXPECT_EQ(page->LearnAssociation("http://q.cn/a?code=600001"), 0);
    EXPECT_EQ(page->GetAssociationString(), "http://old/%s");
    EXPECT_EQ(page->LearnAssociation(address), 1);
    EXPECT_EQ(page->GetAssociationString(), "http://q.cn/a?code=%s&x=1");

    // The address box shows addresses, but the default page is neither shown nor learnt.
    page->SetAddressText("http://q.cn/b?code=600000");
    ASSERT_NE(page->GetAddressBar(), nullptr);
    EXPECT_EQ(page->GetAddressBar()->GetCombo()->text(), "http://q.cn/b?code=600000");
    page->SetAddressText("file://" + CKtIEView::DefaultPagePath());
    EXPECT_EQ(page->GetAddressBar()->GetCombo()->text(), "http://q.cn/b?code=600000");
    EXPECT_EQ(page->GetAssociationString(), "http://q.cn/b?code=%s");
}

TEST_F(HtmlManTest, TabMenuMarksTheZoomAndTogglesTheNewestTabOption)
{
    CKtIEView* tab = page->NewTab(true);
    ASSERT_NE(tab, nullptr);
    tab->SetZoomLevel(2);
    std::vector<std::string> sizes;
    std::uint32_t checkedSize = 0;
    bool closeShown = true;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        const plat::Menu* sub = nullptr;
        for (int i = 0; i < menu.getMenuItemCount(); ++i)
            if (menu.getSubMenu(i)) sub = menu.getSubMenu(i);
        if (sub) {
            sizes = MenuTexts(*sub);
            for (int i = 0; i < sub->getMenuItemCount(); ++i)
                if (sub->getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_CHECKED)
                    checkedSize = std::uint32_t(sub->getMenuItemId(i));
        }
        closeShown = menu.getMenuString(CKtHtmlManView::kTabClose, plat::MF_BYCOMMAND) == "关闭(&C)";
        return std::uint32_t(CKtHtmlManView::kTabZoomLargest);
    });
    EXPECT_EQ(page->ShowTabMenu(plat::Point {0, 0}), CKtHtmlManView::kTabZoomLargest);
    EXPECT_EQ(sizes, (std::vector<std::string> {"最小(&A)", "较小(&S)", "中(&M)", "较大(&L)", "最大(&G)"}));
    EXPECT_EQ(checkedSize, 13u);  // "中(&M)"
    EXPECT_FALSE(closeShown);     // the page was not made closable
    EXPECT_EQ(tab->GetZoomLevel(), 4);

    // Item 16 flips the option and stores it.
    const bool before = page->IsActiveNewWnd();
    plat::setMenuTrackHook([](const plat::Menu&) { return std::uint32_t(CKtHtmlManView::kTabActivateNewest); });
    page->ShowTabMenu(plat::Point {0, 0});
    EXPECT_EQ(page->IsActiveNewWnd(), !before);
    EXPECT_EQ(plat::profile::readInt("OstViewTab", "ActiveNewWnd", -1, Profile()), before ? 0 : 1);
    page->ShowTabMenu(plat::Point {0, 0});
    EXPECT_EQ(plat::profile::readInt("OstViewTab", "ActiveNewWnd", -1, Profile()), before ? 1 : 0);

    // With the option off a new tab leaves the current one shown.
    page->SetActiveNewWnd(false);
    CKtIEView* hidden = page->NewTab(false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(page->GetActiveTab(), tab);
    CKtIEView* shown = page->NewTab(true);
    EXPECT_EQ(shown, page->GetActiveTab());
}

TEST_F(HtmlManTest, PageFileAndRecordKeepAddressCaptionAndAssociation)
{
    ASSERT_NE(page->NewTab(true), nullptr);
    page->GetRelationPair() = {"行情页", "http://q.cn/?code=%s"};
    page->GetActiveTab()->NavigateTo("http://q.cn/?code=600000");
    plat::Archive out;
    ASSERT_TRUE(page->SerializePageStrings(out));
    const std::vector<std::uint8_t> bytes = out.data();

    CodedPage loaded;
    ASSERT_TRUE(loaded.createView(*child, plat::Rect {0, 0, 320, 200}, 0xE902, nullptr));
    plat::Archive in(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.SerializePageStrings(in));
    EXPECT_EQ(loaded.GetRelationPair().caption, "行情页");
    EXPECT_EQ(loaded.GetAssociationString(), "http://q.cn/?code=%s");
    ASSERT_NE(loaded.GetActiveTab(), nullptr);
    EXPECT_EQ(loaded.GetActiveTab()->GetRequestedUrl(), "http://q.cn/?code=600000");

    // A cut page file fails cleanly and changes nothing.
    plat::Archive cut(bytes.data(), bytes.size() - 3);
    CodedPage other;
    ASSERT_TRUE(other.createView(*child, plat::Rect {0, 0, 320, 200}, 0xE903, nullptr));
    EXPECT_FALSE(other.SerializePageStrings(cut));
    EXPECT_EQ(other.GetRelationPair().caption, "");

    // The record: GBK fields cut at a character boundary.
    WebPageRecord record;
    std::string longCaption;
    for (int i = 0; i < 70; ++i) longCaption += "行";  // 140 GBK bytes
    page->GetRelationPair().caption = longCaption;
    page->FillWebPageRecord(&record);
    EXPECT_EQ(plat::gbkLength(record.Caption()), 126u);
    EXPECT_EQ(record.Association(), "http://q.cn/?code=%s");
    const std::vector<std::uint8_t> image = record.ToBytes();
    ASSERT_EQ(image.size(), WebPageRecord::kSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 384, 20), "http://q.cn/?code=%s");
    WebPageRecord back;
    EXPECT_FALSE(WebPageRecord::FromBytes(image.data(), image.size() - 1, &back));
    ASSERT_TRUE(WebPageRecord::FromBytes(image.data(), image.size(), &back));
    EXPECT_EQ(back.Caption(), record.Caption());
}

TEST_F(HtmlManTest, ClosingTheLastTabLeavesABlankTab)
{
    ASSERT_NE(page->NewTab(true), nullptr);
    page->GetActiveTab()->NavigateTo("http://a.cn/");
    EXPECT_FALSE(page->CloseActiveTab());
    ASSERT_NE(page->GetActiveTab(), nullptr);  // the page answered the container's last-tab message
    EXPECT_EQ(page->GetActiveTab()->GetRequestedUrl(), "about:blank");
}

TEST_F(HtmlManTest, ANavigationToTheShownAddressDoesNotReload)
{
    if (!newstest::EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    const std::string file = (dir / "page.htm").string();
    ASSERT_TRUE(plat::writeFileAtomic(file, "<html><head><meta charset='utf-8'><title>页面</title></head><body>x</body></html>"));
    page->SetRestricted(false);
    ASSERT_EQ(page->NavigateTab(file), 1);
    CKtIEView* tab = page->GetActiveTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(newstest::WaitFor([&] { return tab->GetBrowserTitle() == "页面"; }, 15000));
    const std::string shown = tab->GetLocationUrl();
    EXPECT_EQ(page->NavigateTab(shown), 0);
    EXPECT_EQ(page->NavigateTab(plat::toUpperAscii(shown.substr(0, 4)) + shown.substr(4)), 0);
    EXPECT_EQ(page->NavigateTab(""), 0);  // the active tab's own address
}
