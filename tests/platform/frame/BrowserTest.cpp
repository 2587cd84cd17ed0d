// The embedded browser offscreen: a local page whose script sets the title, and the
// before-navigate hook cancelling a private-scheme link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "platform/ui/TestSupport.h"
#include "platform/web/Browser.h"
#include "tests/platform/system/LoopbackHttpServer.h"

namespace {

// A view that shows web pages: the browser fills it and cancels "app:" links, reporting them.
class WebView : public plat::View {
 public:
  plat::Browser browser;
  std::vector<std::string> appLinks;
  std::vector<std::string> navigations;
  std::vector<std::string> titles;
  int documents = 0;

 protected:
  int onCreate() override {
    if (!browser.createBrowser(*this, clientRect())) return -1;
    plat::BrowserEvents ev;
    ev.beforeNavigate = [this](const std::string& url, bool, bool* cancel) {
      navigations.push_back(url);
      if (url.size() >= 4 && (url.compare(0, 4, "app:") == 0 || url.compare(0, 4, "APP:") == 0)) {
        *cancel = true;
        appLinks.push_back(url.substr(4));
      }
    };
    ev.documentComplete = [this](const std::string&) { ++documents; };
    ev.titleChange = [this](const std::string& t) { titles.push_back(t); };
    browser.setEvents(ev);
    return 0;
  }
  void onSize(std::uint32_t, int cx, int cy) override {
    if (browser.exists()) browser.moveWindow(plat::Rect{0, 0, cx, cy});
  }
};

plat::ClassRegistration<plat::View, WebView> regWeb("CTestWebView");

using frametest::engineWorks;

}  // namespace

TEST(BrowserTest, LocalPageScriptSetsTheTitleAndAppLinksAreCancelled) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  QTemporaryDir dir;
  const std::string page = dir.filePath("page.html").toStdString();
  {
    QFile f(QString::fromStdString(page));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>before</title></head><body>"
            "<a id='l' href='app:open?code=600000'>open</a>"
            "<script>document.title = '\xe8\xa1\x8c\xe6\x83\x85 after';</script></body></html>");
  }
  plat::MdiFrame main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 640, 480}));
  plat::MdiChild* child = main.openChildFrame("", "CTestWebView", "web");
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<WebView*>(child->activeView());
  ASSERT_NE(view, nullptr);

  view->browser.navigate(page);
  ASSERT_TRUE(view->browser.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return view->browser.title() == "行情 after"; }));
  EXPECT_EQ(view->documents, 1);
  ASSERT_FALSE(view->navigations.empty());
  EXPECT_EQ(view->navigations.front().rfind("file://", 0), 0u);  // the first navigation is heard too
  EXPECT_EQ(view->titles.back(), "行情 after");

  // A click on the link: the hook cancels it, reports it, and the page stays.
  std::string r;
  ASSERT_TRUE(view->browser.runScriptAndWait("document.getElementById('l').click(); 'clicked'", &r));
  EXPECT_EQ(r, "clicked");
  EXPECT_TRUE(frametest::waitUntil([&] { return !view->appLinks.empty(); }));
  ASSERT_EQ(view->appLinks.size(), 1u);
  EXPECT_EQ(view->appLinks[0], "open?code=600000");
  frametest::settle();
  EXPECT_EQ(view->browser.locationUrl().rfind("file://", 0), 0u);
  EXPECT_EQ(view->documents, 1);

  // HTML text, then back to the file.
  view->browser.loadHtml("<html><head><title>text</title></head><body></body></html>");
  ASSERT_TRUE(view->browser.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return view->browser.title() == "text"; }));
  EXPECT_TRUE(view->browser.canGoBack());
  view->browser.goBack();
  EXPECT_TRUE(frametest::waitUntil([&] { return view->browser.title() == "行情 after"; }, 10000));
  EXPECT_TRUE(view->browser.canGoForward());
  main.destroy();
  frametest::settle();
}

namespace {

// Width the page's vertical scroll bar takes from a tall page (0 without scroll bars).
int scrollBarWidth(plat::Browser& b) {
  b.loadHtml("<html><body style='margin:0'><div style='height:4000px'>tall</div></body></html>");
  if (!b.waitForDocument(15000)) return -1;
  std::string r;
  if (!b.runScriptAndWait("String(window.innerWidth - document.documentElement.clientWidth)", &r, 10000)) return -1;
  return std::atoi(r.c_str());
}

}  // namespace

// The engine draws in software unless the environment's flags choose a graphics path: a flag
// for the sandbox alone no longer takes the pages (and the main window) through OpenGL.
TEST(BrowserTest, TheEngineFlagsTurnTheGpuOffUnlessTheyChooseAGraphicsPath) {
  struct Case {
    const char* given;
    const char* set;
  };
  const Case cases[] = {
      {"", "--disable-gpu"},
      {"--no-sandbox", "--no-sandbox --disable-gpu"},
      {"--no-sandbox --disable-gpu", "--no-sandbox --disable-gpu"},
      {"--use-gl=egl", "--use-gl=egl"},
      {"--enable-gpu --no-sandbox", "--enable-gpu --no-sandbox"},
      // A switch only named inside another is no choice.
      {"--disable-gpu-compositing", "--disable-gpu-compositing --disable-gpu"},
      {"--x--use-angle", "--x--use-angle --disable-gpu"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::Browser::engineFlags(c.given), c.set) << c.given;
}

TEST(BrowserTest, ScrollBarsCanBeSwitchedOff) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser shown;
  EXPECT_TRUE(shown.scrollBars());
  ASSERT_TRUE(shown.createBrowser(host, host.clientRect()));
  EXPECT_GT(scrollBarWidth(shown), 0);

  plat::Browser hidden;
  hidden.setScrollBars(false);  // before the window exists
  ASSERT_TRUE(hidden.createBrowser(host, host.clientRect()));
  EXPECT_FALSE(hidden.scrollBars());
  EXPECT_EQ(scrollBarWidth(hidden), 0);
  // And switched on again afterwards.
  hidden.setScrollBars(true);
  EXPECT_GT(scrollBarWidth(hidden), 0);
}

TEST(BrowserTest, FailedLoadReportsTheAddressAskedFor) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  QTemporaryDir dir;
  const std::string missing = dir.filePath("missing.html").toStdString();
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  std::vector<std::string> failed;
  std::vector<int> codes;
  int documents = 0;
  plat::BrowserEvents ev;
  ev.navigateError = [&](const std::string& url, int status, bool* cancel) {
    failed.push_back(url);
    codes.push_back(status);
    EXPECT_TRUE(*cancel);
  };
  ev.documentComplete = [&](const std::string&) { ++documents; };
  b.setEvents(ev);
  b.navigate("file://" + missing);
  b.waitForDocument(15000);
  EXPECT_TRUE(frametest::waitUntil([&] { return !failed.empty(); }, 10000));
  frametest::settle();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed[0].find("missing.html"), std::string::npos) << failed[0];
  EXPECT_NE(codes[0], 0);
  EXPECT_EQ(documents, 0);
}

TEST(BrowserTest, TheLoadsProgressRunsToTheWholeOfIt) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  std::vector<int> steps;
  int documents = 0;
  plat::BrowserEvents ev;
  ev.progressChange = [&](int progress, int max) {
    EXPECT_EQ(max, plat::Browser::kProgressMax);
    steps.push_back(progress);
  };
  ev.documentComplete = [&](const std::string&) { ++documents; };
  b.setEvents(ev);
  b.loadHtml("<html><body>p</body></html>");
  ASSERT_TRUE(frametest::waitUntil([&] { return documents > 0; }, 15000));
  frametest::settle();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), plat::Browser::kProgressMax);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], 0);
}

TEST(BrowserTest, ScrollEventsReachTheProgramAndTheContextMenuCanBeOff) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  b.setPageEventsEnabled(true);
  b.setContextMenuEnabled(false);
  std::vector<std::string> events;
  plat::BrowserEvents ev;
  ev.pageEvent = [&](const std::string& name, const std::string& data) { events.push_back(name + " " + data); };
  b.setEvents(ev);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  EXPECT_EQ(b.widget()->contextMenuPolicy(), Qt::NoContextMenu);
  // The page's own console stays out of the events.
  b.loadHtml("<html><body style='margin:0'><div style='height:3000px'>x</div>"
             "<script>console.log('scroll 1 2');</script></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait("window.scrollTo(0, 500); 1", &r, 10000));
  EXPECT_TRUE(frametest::waitUntil([&] { return !events.empty(); }, 10000));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().rfind("scroll 500 ", 0), 0u) << events.back();
  b.setContextMenuEnabled(true);
  EXPECT_EQ(b.widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST(BrowserTest, ClicksAndMouseButtonsOfThePageReachTheProgram) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  b.setPageEventsEnabled(true);
  std::vector<std::string> events;
  plat::BrowserEvents ev;
  ev.pageEvent = [&](const std::string& name, const std::string& data) {
    if (name != "scroll" && name != "mousemove") events.push_back(name + " " + data);
  };
  b.setEvents(ev);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><body><table><tr><td id='c' name='cell' title='t'>x</td></tr></table></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait(
      "var c=document.getElementById('c');"
      "c.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:2}));"
      "c.dispatchEvent(new MouseEvent('mouseup',{bubbles:true,button:1}));"
      "c.dispatchEvent(new MouseEvent('click',{bubbles:true,button:0})); 1",
      &r, 10000));
  EXPECT_TRUE(frametest::waitUntil([&] { return events.size() >= 3; }, 10000));
  EXPECT_EQ(events, (std::vector<std::string>{"mousedown 2", "mouseup 4", "click TD\t\tcell"}));
}

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

TEST(BrowserTest, ARestrictedBrowserRunsNoScriptAndStaysInItsFolder) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("page"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
  const QString page = dir.filePath("page/a.htm");
  const QString sibling = dir.filePath("page/b.htm");
  const QString outside = dir.filePath("other/c.htm");
  writeBytes(page, "<html><head><title>page</title></head><body><script>document.title='scripted';</script>"
                   "</body></html>");
  writeBytes(sibling, "<html><head><title>sibling</title></head><body></body></html>");
  writeBytes(outside, "<html><head><title>outside</title></head><body></body></html>");

  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  b.setRestricted(true);
  b.setDefaultTextEncoding("GBK");
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.navigate(page.toStdString());
  ASSERT_TRUE(b.waitForDocument(15000));
  frametest::settle();
  EXPECT_EQ(b.title(), "page");  // the script did not run

  b.navigate(outside.toStdString());
  frametest::settle();
  EXPECT_EQ(b.title(), "page");
  EXPECT_EQ(b.locationUrl(), QUrl::fromLocalFile(page).toString().toStdString());

  b.navigate(sibling.toStdString());
  ASSERT_TRUE(b.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return b.title() == "sibling"; }));

  // A web page without a charset reads in the default encoding.
  plat_test::LoopbackHttpServer server;
  const std::string gbkPage = std::string("<html><head><title>") + "\xd0\xd0\xc7\xe9" + "</title></head><body>" +
                              std::string(200, ' ') + "\xc9\xcf\xba\xa3\xd6\xa4\xc8\xaf</body></html>";
  server.setRawAnswer("/gbk", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  std::to_string(gbkPage.size()) + "\r\nConnection: close\r\n\r\n" + gbkPage);
  b.navigate("http://127.0.0.1:" + std::to_string(server.port()) + "/gbk");
  ASSERT_TRUE(b.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return b.title() == "行情"; }));
}

TEST(BrowserTest, ScriptStringsKeepEveryTextInsideTheLiteral) {
  const struct {
    const char* text;
    const char* literal;
  } cases[] = {
      {"", "\"\""},
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"</script>", "\"\\x3c/script>\""},
      {"l1\r\nl2\t", "\"l1\\r\\nl2\\t\""},
      {"\x01", "\"\\x01\""},
      {"行情\xe2\x80\xa8", "\"行情\\u2028\""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Browser::scriptString(c.text), c.literal) << c.text;
}

TEST(BrowserTest, ASilentBrowserShowsNoBoxAndTheScriptGoesOn) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  b.setSilent(true);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><head><title>before</title></head><body><script>"
             "alert('a'); var c = confirm('b'); var p = prompt('c', 'd');"
             "document.title = 'after ' + c + ' ' + p; undefinedFunction(); document.title += ' never';"
             "</script></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return b.title() == "after false null"; })) << b.title();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // A later script still runs after the error.
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait("alert('x'); 'went on'", &r, 10000));
  EXPECT_EQ(r, "went on");
}

TEST(BrowserTest, TheFocusOfATextFieldIsReported) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><body><input id='t'><input id='c' type='checkbox'><textarea id='a'></textarea>"
             "<iframe id='f' srcdoc='<input id=i>'></iframe></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  EXPECT_FALSE(b.textInputFocused());
  // Focus events come while the page has the keyboard, as it does when the user types.
  b.widget()->activateWindow();
  b.widget()->setFocus();
  const struct {
    const char* script;
    bool focused;
  } steps[] = {
      {"document.getElementById('t').focus()", true},
      {"document.getElementById('c').focus()", false},
      {"document.getElementById('a').focus()", true},
      {"document.activeElement.blur()", false},
      {"document.getElementById('f').contentDocument.getElementById('i').focus()", true},
  };
  for (const auto& s : steps) {
    std::string r;
    ASSERT_TRUE(b.runScriptAndWait(std::string(s.script) + "; 1", &r, 10000)) << s.script;
    EXPECT_TRUE(frametest::waitUntil([&] { return b.textInputFocused() == s.focused; }, 5000)) << s.script;
  }
  // Tab order: from the text field to the check box and back.
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait("document.getElementById('t').focus(); 1", &r, 10000));
  ASSERT_TRUE(frametest::waitUntil([&] { return b.textInputFocused(); }));
  b.tabFocus(true);
  EXPECT_TRUE(frametest::waitUntil([&] { return !b.textInputFocused(); }));
  ASSERT_TRUE(b.runScriptAndWait("document.activeElement.id", &r, 10000));
  EXPECT_EQ(r, "c");
  b.tabFocus(false);
  EXPECT_TRUE(frametest::waitUntil([&] { return b.textInputFocused(); }));
}

namespace {

// A host that hears the page's input first and keeps the digit 5 from it.
class KeyHost : public plat::Window {
 public:
  std::vector<std::uint32_t> chars;
  int clicks = 0;

 protected:
  bool preTranslateMessage(plat::Msg& msg) override {
    if (msg.message == plat::WM_LBUTTONDOWN) ++clicks;
    if (msg.message != plat::WM_CHAR) return false;
    chars.push_back(std::uint32_t(msg.wParam));
    return msg.wParam == '5';
  }
};

}  // namespace

TEST(BrowserTest, ThePagesInputMeetsTheHostsPreTranslateFirst) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  KeyHost host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><body style='margin:0'><input id='t' style='width:200px'></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  b.widget()->activateWindow();
  b.widget()->setFocus();
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait("document.getElementById('t').focus(); 1", &r, 10000));
  ASSERT_TRUE(frametest::waitUntil([&] { return b.textInputFocused(); }));
  ASSERT_TRUE(frametest::waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
  plat::test::injectKeyStroke(b, '5', 0, "5");
  plat::test::injectKeyStroke(b, 'A', 0, "a");
  EXPECT_EQ(host.chars, (std::vector<std::uint32_t>{'5', 'a'}));
  EXPECT_TRUE(frametest::waitUntil([&] {
    std::string v;
    return b.runScriptAndWait("document.getElementById('t').value", &v, 2000) && v == "a";
  }));
}

TEST(BrowserTest, TheProgramsResourcePagesAreServedUnderTheirScheme) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Browser::setResource("7001", "<html><head><meta charset='utf-8'><title>资源页</title></head>"
                                     "<body><form><input name='a' value='1'></form></body></html>");
  EXPECT_TRUE(plat::Browser::isResourceUrl(plat::Browser::resourceUrl("7001")));
  EXPECT_TRUE(plat::Browser::isResourceUrl("ORVEXRES:7001?a=1"));
  EXPECT_FALSE(plat::Browser::isResourceUrl("http://orvexres/7001"));
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  std::vector<std::string> failed;
  std::vector<std::string> heard;
  plat::BrowserEvents ev;
  ev.navigateError = [&](const std::string& url, int, bool*) { failed.push_back(url); };
  ev.beforeNavigate = [&](const std::string& url, bool, bool*) { heard.push_back(url); };
  b.setEvents(ev);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.navigate(plat::Browser::resourceUrl("7001"));
  ASSERT_TRUE(b.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return b.title() == "资源页"; })) << b.title();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "orvexres:7001");
  // The page's form goes to the page itself with its fields.
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait("document.forms[0].submit(); 1", &r, 10000));
  EXPECT_TRUE(frametest::waitUntil([&] { return heard.back() == "orvexres:7001?a=1"; }, 15000)) << heard.back();
  // The submitted page loads before the next address is asked for.
  b.waitForDocument(15000);
  b.navigate(plat::Browser::resourceUrl("no-such-page"));
  b.waitForDocument(15000);
  EXPECT_TRUE(frametest::waitUntil([&] { return !failed.empty(); }, 15000));
}

TEST(BrowserTest, TheProgramsScriptsRunWithThePagesOwnOffAndTellItsEdits) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  b.setPageScriptsEnabled(false);
  b.setEditEventsEnabled(true);
  std::vector<std::string> events;
  plat::BrowserEvents ev;
  ev.pageEvent = [&](const std::string& name, const std::string&) { events.push_back(name); };
  b.setEvents(ev);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><head><title>page</title></head><body contenteditable='true'><p id='p'>ab</p>"
             "<script>document.title='scripted';</script></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  frametest::settle();
  EXPECT_EQ(b.title(), "page");
  using World = plat::Browser::ScriptWorld;
  std::string r;
  ASSERT_TRUE(b.runScriptAndWait("document.title='program'; 'ran'", &r, 10000, World::Program));
  EXPECT_EQ(r, "ran");
  EXPECT_TRUE(frametest::waitUntil([&] { return b.title() == "program"; })) << b.title();

  // A selection move, then an edit by command, each reach the program.
  ASSERT_TRUE(b.runScriptAndWait("var t=document.getElementById('p').firstChild;"
                                 "getSelection().setBaseAndExtent(t,1,t,1); 1",
                                 &r, 10000, World::Program));
  EXPECT_TRUE(frametest::waitUntil(
      [&] { return std::find(events.begin(), events.end(), "selection") != events.end(); }, 10000));
  EXPECT_EQ(std::find(events.begin(), events.end(), "input"), events.end());
  ASSERT_TRUE(b.runScriptAndWait("document.execCommand('insertText', false, 'x'); "
                                 "document.getElementById('p').textContent",
                                 &r, 10000, World::Program));
  EXPECT_EQ(r, "axb");
  EXPECT_TRUE(frametest::waitUntil(
      [&] { return std::find(events.begin(), events.end(), "input") != events.end(); }, 10000));

  // Turned back on, the page's own scripts run again in the next page.
  b.setPageScriptsEnabled(true);
  b.loadHtml("<html><head><title>page</title></head><body><script>document.title='scripted';</script></body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  EXPECT_TRUE(frametest::waitUntil([&] { return b.title() == "scripted"; })) << b.title();
}

TEST(BrowserTest, AnOfferedContextMenuGoesToTheProgramFirst) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  std::vector<plat::Point> asked;
  bool take = true;
  plat::BrowserEvents ev;
  ev.contextMenu = [&](const plat::Point& p) {
    asked.push_back(p);
    return take;
  };
  b.setEvents(ev);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  EXPECT_EQ(b.widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
  b.setContextMenuOffered(true);
  EXPECT_EQ(b.widget()->contextMenuPolicy(), Qt::CustomContextMenu);
  b.loadHtml("<html><body>x</body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));

  emit b.widget()->customContextMenuRequested(QPoint(7, 9));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].x, 7);
  EXPECT_EQ(asked[0].y, 9);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // Left by the program, a request the page did not make shows nothing (the engine's menu is
  // made from the page's request).
  take = false;
  emit b.widget()->customContextMenuRequested(QPoint(3, 4));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  b.setContextMenuEnabled(false);
  EXPECT_EQ(b.widget()->contextMenuPolicy(), Qt::CustomContextMenu);
  emit b.widget()->customContextMenuRequested(QPoint(3, 4));
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  b.setContextMenuOffered(false);
  EXPECT_EQ(b.widget()->contextMenuPolicy(), Qt::NoContextMenu);
}

// Colour attributes written as RGB(r,g,b) show in those colours, not in what the hex reading of
// the text gives (RGB(0,0,0) would be a bright red ground); a hex colour stays as written.
TEST(BrowserTest, RgbColourAttributesShowTheirColours) {
  if (!engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  b.setPageScriptsEnabled(false);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><head></head><BODY text=RGB(212,212,127) bgColor=RGB(0,0,0) ></body>"
             "<font id='f' color='rgb( 1 , 2 , 300 )'>a</font><font id='h' color=#102030>b</font></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  using World = plat::Browser::ScriptWorld;
  const std::string expected = "rgb(212, 212, 127)|rgb(0, 0, 0)|rgb(1, 2, 255)|rgb(16, 32, 48)";
  std::string r;
  EXPECT_TRUE(frametest::waitUntil(
      [&] {
        return b.runScriptAndWait("var s=getComputedStyle(document.body);s.color+'|'+s.backgroundColor+'|'+"
                                  "getComputedStyle(document.getElementById('f')).color+'|'+"
                                  "getComputedStyle(document.getElementById('h')).color",
                                  &r, 2000, World::Program) &&
               r == expected;
      },
      10000))
      << r;
}
