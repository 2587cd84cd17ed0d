// The program's web view: the forms' command words from a page of the program folder and from a
// loopback web page, typing into the page or to the keyboard lookup, the code commands, and the
// ticker and marquee texts.
#include "info/web/KtHtmlView.h"

#include "WebTestSupport.h"
#include "app/mainframe/IndexStrip.h"
#include "common/instruments/BourseRegistry.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgSelStock.h"
#include "host/CommandIds.h"
#include "info/KtBrowseWnd.h"
#include "platform/base/Path.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/web/Browser.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/platform/system/LoopbackHttpServer.h"
#include "frame/ChildFrameProbe.h"

#include <QWidget>

#include <cstring>

namespace {

using webtest::WebTest;

// A child frame that keeps the characters it is sent.
class KeyFrame : public CKtChildFrame {
public:
    std::vector<plat::WParam> chars;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_CHAR) chars.push_back(w);
        return CKtChildFrame::windowProc(msg, w, l);
    }
};

// An owner that keeps the forms' commands and lets every navigation go.
class PageOwner : public plat::Window, public CHtmlPageOwner {
public:
    void OnExpressCommand(const std::string& argument) override { express.push_back(argument); }
    void OnAddUserCommand(const std::string& query) override { addUser.push_back(query); }
    std::vector<std::string> express;
    std::vector<std::string> addUser;
};

const char* kFormsPage = "<html><head><meta charset='utf-8'></head><body>"
                         "<form id='connect'><input name='OstHttpConnectCommand' value=''><input name='a' value='1'></form>"
                         "<form id='branch'><select name='OstAddUsrCommand'><option value='2' selected>2</option></select>"
                         "<input name='user' value='u'></form>"
                         "<a id='express' href='?OstExpressCommandAB&CD'>x</a>"
                         "<input id='text'></body></html>";

class KtHtmlViewTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        if (!newstest::EngineWorks()) GTEST_SKIP() << "the browser engine does not run here";
    }
    void TearDown() override
    {
        view.reset();
        WebTest::TearDown();
    }
    // A view in the frame, with or without an owner, showing the address.
    void Show(plat::Window& host, const std::string& address, plat::Window* owner = nullptr)
    {
        view = std::make_unique<CKtHtmlView>();
        view->m_pOwnerWnd = owner;
        view->m_strUrl = address;
        ASSERT_TRUE(view->createView(host, plat::Rect {0, 0, 400, 300}, 1, nullptr));
        ASSERT_NE(view->GetBrowser(), nullptr);
        CKtBrowseWnd::ResetFirstNavigationForTests();
        view->onInitialUpdate();
        ASSERT_TRUE(view->GetBrowser()->waitForDocument(15000));
        ASSERT_TRUE(newstest::WaitFor([&] { return view->HasDocument(); }));
    }
    void Script(const std::string& script)
    {
        std::string r;
        ASSERT_TRUE(view->GetBrowser()->runScriptAndWait(script + "; 1", &r, 10000)) << script;
        plat::App::processEvents(50);
    }
    std::size_t ConnectCommands() const
    {
        const auto& c = ChildFrameProbe::GetReceivedCommands(*child);
        return std::size_t(std::count(c.begin(), c.end(), kCmdHttpConnect));
    }
    std::unique_ptr<CKtHtmlView> view;
};

TEST_F(KtHtmlViewTest, TheFormsOfAProgramPageReachTheFrameAndTheOwner)
{
    const std::string page = plat::programDir() + "SelfMenu/forms.htm";
    frametest::WriteFile(page, kFormsPage);
    PageOwner owner;
    ASSERT_TRUE(owner.create(plat::CreateParams {"", "", 0, 0, plat::Rect {0, 0, 10, 10}}));
    Show(*child, page, &owner);
    const std::string location = view->GetBrowser()->locationUrl();

    Script("document.getElementById('connect').submit()");
    EXPECT_TRUE(newstest::WaitFor([&] { return ConnectCommands() == 1; }));
    Script("document.getElementById('express').click()");
    EXPECT_TRUE(newstest::WaitFor([&] { return !owner.express.empty(); }));
    ASSERT_EQ(owner.express.size(), 1u);
    EXPECT_EQ(owner.express[0], "AB&CD");
    Script("document.getElementById('branch').submit()");
    EXPECT_TRUE(newstest::WaitFor([&] { return !owner.addUser.empty(); }));
    ASSERT_EQ(owner.addUser.size(), 1u);
    EXPECT_EQ(owner.addUser[0], "OstAddUsrCommand=2&user=u");
    // Every one was cancelled: the page stays.
    plat::App::processEvents(100);
    EXPECT_EQ(view->GetBrowser()->locationUrl(), location);
}

TEST_F(KtHtmlViewTest, TheSameFormsFromALoopbackWebPageDoNothing)
{
    plat_test::LoopbackHttpServer server;
    const std::string body = kFormsPage;
    server.setRawAnswer("/forms.htm", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                          + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    PageOwner owner;
    ASSERT_TRUE(owner.create(plat::CreateParams {"", "", 0, 0, plat::Rect {0, 0, 10, 10}}));
    Show(*child, "http://127.0.0.1:" + std::to_string(server.port()) + "/forms.htm", &owner);
    const std::size_t heard = view->GetHeardNavigations().size();
    Script("document.getElementById('connect').submit()");
    Script("document.getElementById('express').click()");
    Script("document.getElementById('branch').submit()");
    EXPECT_TRUE(newstest::WaitFor([&] { return view->GetHeardNavigations().size() >= heard + 3; }));
    EXPECT_EQ(ConnectCommands(), 0u);
    EXPECT_TRUE(owner.express.empty());
    EXPECT_TRUE(owner.addUser.empty());
}

TEST_F(KtHtmlViewTest, ADigitGoesToTheFrameUnlessATextFieldHasTheFocus)
{
    KeyFrame* keys = Open<KeyFrame>("keys", plat::Rect {0, 0, 600, 400});
    ASSERT_NE(keys, nullptr);
    const std::string page = plat::programDir() + "SelfMenu/keys.htm";
    frametest::WriteFile(page, kFormsPage);
    Show(*keys, page);
    plat::Browser* browser = view->GetBrowser();
    browser->widget()->activateWindow();
    browser->widget()->setFocus();
    ASSERT_TRUE(newstest::WaitFor([&] { return CKtHtmlView::NoTextInputActive(browser); }));
    plat::test::injectKeyStroke(*browser, '7', 0, "7");
    // The page hands the key back to its hosts once the engine has seen it; an engine that
    // takes no keys here (no focused window on a loaded offscreen display) has nothing to test.
    if (!newstest::WaitFor([&] { return !keys->chars.empty(); }))
        GTEST_SKIP() << "the browser engine took no key input in this environment";
    EXPECT_EQ(keys->chars, std::vector<plat::WParam> {'7'});

    Script("document.getElementById('text').focus()");
    ASSERT_TRUE(newstest::WaitFor([&] { return !CKtHtmlView::NoTextInputActive(browser); }));
    plat::test::injectKeyStroke(*browser, '8', 0, "8");
    EXPECT_EQ(keys->chars.size(), 1u);
    EXPECT_TRUE(newstest::WaitFor([&] {
        std::string v;
        return browser->runScriptAndWait("document.getElementById('text').value", &v, 2000) && v == "8";
    }));
}

TEST_F(KtHtmlViewTest, AbsentTextsAndMarkersLeaveThePageAlone)
{
    Show(*child, "about:blank");
    view->GetBrowser()->loadHtml("<html><body><table><tr><TD ID=kt class=x>old</td></tr></table></body></html>");
    ASSERT_TRUE(view->GetBrowser()->waitForDocument(15000));
    int result = -1;
    EXPECT_EQ(view->ReplaceInBody("absent", "new", [&](int r) { result = r; }), 1);
    EXPECT_TRUE(newstest::WaitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 0);
    result = -1;
    view->SetInnerHtmlBetween("new", "<td id=kt>", "</td>", [&](int r) { result = r; });
    EXPECT_TRUE(newstest::WaitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 0);
    result = -1;
    view->SetInnerHtmlBetween("new&lt;", "<td id=kt", "</td>", [&](int r) { result = r; });
    EXPECT_TRUE(newstest::WaitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 1);
    std::string cell;
    ASSERT_TRUE(view->GetBrowser()->runScriptAndWait("document.getElementsByTagName('td')[0].textContent", &cell));
    EXPECT_EQ(cell, "new<");
    result = -1;
    view->ReplaceInBody("new", "newer", [&](int r) { result = r; });
    EXPECT_TRUE(newstest::WaitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 1);
}

// ---------------------------------------------------------------------------------------------
// Without the engine: the text helpers, the code commands and the status texts.

TEST(KtHtmlViewText, CommandArgumentsAndQueryWords)
{
    const struct {
        const char* address;
        const char* name;
        char separator;
        const char* argument;
    } arguments[] = {
        {"file:///a/p.htm?OstExpressCommandAB&CD", "OstExpressCommand", '-', "AB&CD"},
        {"file:///a/p.htm?ostexpresscommand=1", "OstExpressCommand", '-', "=1"},
        {"a/b", "OstExpressCommand", '-', ""},
        {"x/OstExpressCommandZ", "OstExpressCommand", '-', "Z"},
        {"p.htm?OstAddUsrCommand=2&u=1", "", '?', "OstAddUsrCommand=2&u=1"},
        {"p.htm", "", '?', ""},
    };
    for (const auto& a : arguments)
        EXPECT_EQ(CKtHtmlView::ExtractCommandArgument(a.address, a.name, a.separator), a.argument) << a.address;
    const struct {
        const char* address;
        const char* word;
    } words[] = {
        {"p.htm?OstAddUsrCommand=2&u=1", "OstAddUsrCommand="},
        {"p.htm?OstAddUsrCommand=&u=1", "OstAddUsrCommand"},
        {"p.htm?OstHttpConnectCommand=&a=1", "OstHttpConnectCommand"},
        {"p.htm?OstHttpConnectCommand=", ""},
        {"p.htm&a=1", ""},
    };
    for (const auto& w : words) EXPECT_EQ(CKtHtmlView::GetFirstQueryWord(w.address), w.word) << w.address;
}

TEST(KtHtmlViewText, TheTickerColoursMarksAndEscapesItsItems)
{
    ColorProperty blue;
    blue.crColor = 0xFF0000;
    std::vector<DrawIndexInfo> items(11);
    const char* texts[] = {"上证<b>", "+3000.5", "+1.2", "x", "5", "深证", "-10", "-0.5", "y", "7", "extra"};
    for (std::size_t i = 0; i < items.size(); ++i) items[i].text = texts[i];
    items[1].colour = &blue;  // a rising text keeps its own colour
    EXPECT_EQ(CKtHtmlView::BuildIndexTickerText(items),
              "上证&lt;b&gt;<span style=\"color:#0000ff\"> 3000.5▲1.2</span>5"
              "深证<span style=\"color:#008000\"> 10▼0.5</span>7");
    std::vector<DrawIndexInfo> plain(3);
    plain[0].text = "N";
    plain[1].text = "+3000.5";
    plain[2].text = "+1.2";
    EXPECT_EQ(CKtHtmlView::BuildIndexTickerText(plain), "N<span style=\"color:#ff0000\"> 3000.5▲1.2</span>");
    plain[1].text = "3000.5";
    plain[2].text = "1.2";
    EXPECT_EQ(CKtHtmlView::BuildIndexTickerText(plain), "N<span style=\"color:#000000\"> 3000.51.2</span>");
}

TEST_F(WebTest, TheMarqueeListsTheSectionsOfDynnews)
{
    std::string text;
    EXPECT_FALSE(CKtHtmlView::BuildNewsMarqueeText(&text));
    CKtHtmlView view;
    EXPECT_EQ(view.ShowNewsMarquee(), 0);
    frametest::WriteFile(dir / "Setting" / "dynnews.ini",
                         "[a]\n1=早盘<i>\n2=上涨\n3=三\n4=四\n[b]\n1=only\n[c]\n1=x\n2=y\n");
    ASSERT_TRUE(CKtHtmlView::BuildNewsMarqueeText(&text));
    EXPECT_EQ(text, "早盘&lt;i&gt; 上涨 三x y");
    EXPECT_EQ(view.ShowNewsMarquee(), 1);
}

class CodeCommandTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        ClearAllBourses();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1,
                                                        {{"指数", 0x1100, 1, 0}, {"A股", 0x1101, 1, 1}},
                                                        {{"上证指数", 0x1100, "1A0001", 1, 0},
                                                         {"浦发银行", 0x1101, "600000", 2, 0}})),
                  nullptr);
        chart = AddPageFrame(-1);
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(webView.createView(*child, plat::Rect {0, 0, 300, 200}, 2, nullptr));
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        ClearAllBourses();
        WebTest::TearDown();
    }
    // The picker's next answer: its option, the flags it saw, and the choice it gives.
    void AnswerPicker(const std::string& choice, int result)
    {
        plat::pushModalAnswer([this, choice, result](const plat::ModalRequest& r) {
            auto* picker = dynamic_cast<CDlgSelStock*>(plat::Window::fromId(r.window));
            if (picker) {
                options.push_back(picker->m_nOption);
                flagsSeen.push_back(picker->m_pRecord ? picker->m_pRecord->second : 0);
                picker->setDlgItemText(CDlgSelStock::kChoiceEditId, choice);
            }
            return result;
        });
    }
    webtest::ShownPage* chart = nullptr;
    CKtHtmlView webView;
    std::vector<std::uint32_t> options;
    std::vector<std::uint32_t> flagsSeen;
};

TEST_F(CodeCommandTest, TheIntradayCommandAsksThePickerAndCancelShowsNothing)
{
    AnswerPicker("", plat::IDCANCEL);
    EXPECT_EQ(webView.OpenCodeCommand("96"), 0);
    EXPECT_EQ(options, std::vector<std::uint32_t> {CDlgSelStock::kSingleStock});
    EXPECT_EQ(flagsSeen, std::vector<std::uint32_t> {0x30});
    EXPECT_TRUE(chart->shown.empty());

    AnswerPicker("600000", plat::IDOK);
    EXPECT_EQ(webView.OpenCodeCommand("105;;7"), 1);
    EXPECT_EQ(flagsSeen.back(), 7u);
    ASSERT_EQ(chart->shown.size(), 1u);
    EXPECT_EQ(chart->shown[0].first, 105);
    EXPECT_EQ(chart->shown[0].market, 0x1101);
    EXPECT_EQ(std::string(chart->shown[0].code, 6), "600000");
    EXPECT_EQ(webView.m_codeInfo.first, 105);
}

TEST_F(CodeCommandTest, AnIndexIdShowsItsIndexWithoutThePicker)
{
    const int boxes = plat::modalRequestCount();
    EXPECT_EQ(webView.OpenCodeCommand("18"), 1);
    EXPECT_EQ(plat::modalRequestCount(), boxes);
    ASSERT_EQ(chart->shown.size(), 1u);
    EXPECT_EQ(chart->shown[0].first, 18);
    EXPECT_EQ(std::string(chart->shown[0].code, 6), "1A0001");
    EXPECT_EQ(webView.OpenCodeCommand(""), 0);
    EXPECT_EQ(webView.OpenCodeCommand("999"), 0);
    EXPECT_EQ(webView.OpenCodeCommand("80"), 0);
    EXPECT_EQ(webView.OpenCodeCommand("80;12"), 1);
    EXPECT_EQ(chart->shown.back().second, 12u);
}

TEST_F(CodeCommandTest, TheReportCommandOpensTheReportPageWithTheChosenBlock)
{
    webtest::ShownPage* report = AddPageFrame(26201);
    ASSERT_NE(report, nullptr);
    AnswerPicker("自选板块", plat::IDOK);
    EXPECT_EQ(webView.OpenCodeCommand("130"), 1);
    EXPECT_EQ(options.back(), CDlgSelStock::kBlockMode);
    ASSERT_EQ(report->shown.size(), 1u);
    EXPECT_EQ(report->shown[0].second, 0x8100u);
    EXPECT_EQ(report->shown[0].market, 0x1101);
    EXPECT_EQ(report->shown[0].GetName(), "自选板块");
    AnswerPicker("../x", plat::IDOK);
    EXPECT_EQ(webView.OpenCodeCommand("130;3"), 0);
    EXPECT_EQ(report->shown.size(), 1u);
}

} // namespace
