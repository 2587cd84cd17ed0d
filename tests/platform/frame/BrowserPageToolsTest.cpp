// The browser's page tools: text size levels, printing to PDF, saving the page, the statuses
// that mean the network failed, and the store of visited pages.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FrameTestUtil.h"
#include "platform/base/Path.h"
#include "platform/web/Browser.h"
#include "platform/web/VisitedPages.h"

namespace {

int innerWidth(plat::Browser& b) {
  std::string r;
  if (!b.runScriptAndWait("String(window.innerWidth)", &r, 10000)) return -1;
  return std::atoi(r.c_str());
}

std::time_t localTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// A loopback port that was free a moment ago and has no listener.
int closedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

}  // namespace

TEST(BrowserPageToolsTest, ZoomLevelsAreFixedFactorsAndStayInRange) {
  const struct {
    int asked;
    int kept;
  } cases[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {9, 4}};
  plat::Browser b;  // no window yet: the level is kept for it
  EXPECT_EQ(b.zoomLevel(), plat::Browser::kDefaultZoomLevel);
  for (const auto& c : cases) {
    b.setZoomLevel(c.asked);
    EXPECT_EQ(b.zoomLevel(), c.kept) << c.asked;
  }
  EXPECT_DOUBLE_EQ(plat::Browser::zoomFactorOf(2), 1.0);
  for (int level = 1; level < plat::Browser::kZoomLevels; ++level)
    EXPECT_GT(plat::Browser::zoomFactorOf(level), plat::Browser::zoomFactorOf(level - 1)) << level;
}

TEST(BrowserPageToolsTest, ZoomChangesTheShownPage) {
  if (!frametest::engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 420, 200}}));
  plat::Browser b;
  b.setZoomLevel(0);
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  b.loadHtml("<html><body>zoom</body></html>");
  ASSERT_TRUE(b.waitForDocument(15000));
  const int small = innerWidth(b);
  b.setZoomLevel(4);
  EXPECT_TRUE(frametest::waitUntil([&] { return innerWidth(b) > 0 && innerWidth(b) < small; }, 10000));
  const double ratio = double(small) / innerWidth(b);
  EXPECT_NEAR(ratio, plat::Browser::zoomFactorOf(4) / plat::Browser::zoomFactorOf(0), 0.1);
}

TEST(BrowserPageToolsTest, PrintWritesPdfAndSaveWritesThePage) {
  if (!frametest::engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
  QTemporaryDir dir;
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  EXPECT_FALSE(b.savePage(dir.filePath("early.htm").toStdString()));  // no page yet
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  const std::string page = dir.filePath("page.html").toStdString();
  ASSERT_TRUE(plat::writeFileAtomic(page, "<html><head><meta charset='utf-8'><title>t</title></head>"
                                          "<body>saved-body-text</body></html>"));
  b.navigate(page);
  ASSERT_TRUE(b.waitForDocument(15000));

  int printed = -1;
  const std::string pdf = dir.filePath("out.pdf").toStdString();
  b.printToPdf(pdf, [&](bool ok) { printed = ok ? 1 : 0; });
  ASSERT_TRUE(frametest::waitUntil([&] { return printed >= 0; }, 15000));
  EXPECT_EQ(printed, 1);
  std::string bytes;
  ASSERT_TRUE(plat::readFile(pdf, bytes));
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);

  int saved = -1;
  const std::string copy = dir.filePath("copy.htm").toStdString();
  ASSERT_TRUE(b.savePage(copy, [&](bool ok) { saved = ok ? 1 : 0; }));
  ASSERT_TRUE(frametest::waitUntil([&] { return saved >= 0; }, 15000));
  EXPECT_EQ(saved, 1);
  bytes.clear();
  ASSERT_TRUE(plat::readFile(copy, bytes));
  EXPECT_NE(bytes.find("saved-body-text"), std::string::npos);
}

TEST(BrowserPageToolsTest, NetworkFailuresAreToldApartFromAStop) {
  const struct {
    int status;
    bool network;
  } cases[] = {{plat::Browser::kErrorNameNotResolved, true}, {plat::Browser::kErrorConnectionRefused, true},
               {plat::Browser::kErrorConnectionTimedOut, true}, {plat::Browser::kErrorTimedOut, true},
               {plat::Browser::kErrorAborted, false}, {404, false}, {-6 /* file not found */, false}, {0, false}};
  for (const auto& c : cases) EXPECT_EQ(plat::Browser::isNetworkFailure(c.status), c.network) << c.status;

  if (!frametest::engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
  // A loopback port nobody listens on: the connection is refused.
  const int port = closedLoopbackPort();
  ASSERT_GT(port, 0);
  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  plat::Browser b;
  ASSERT_TRUE(b.createBrowser(host, host.clientRect()));
  std::vector<int> codes;
  plat::BrowserEvents ev;
  ev.navigateError = [&](const std::string&, int status, bool*) { codes.push_back(status); };
  b.setEvents(ev);
  b.navigate("http://127.0.0.1:" + std::to_string(port) + "/x");
  ASSERT_TRUE(frametest::waitUntil([&] { return !codes.empty(); }, 15000));
  EXPECT_TRUE(plat::Browser::isNetworkFailure(codes[0])) << codes[0];
}

TEST(BrowserPageToolsTest, VisitedPagesKeepNewestFirstUpToTheCapacity) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("visited.txt").toStdString();
  const std::time_t last2009 = localTime(2009, 12, 31, 23, 59, 59);
  plat::VisitedPageStore::setFile({});
  EXPECT_FALSE(plat::VisitedPageStore::record("http://a.cn/", "a", last2009));  // no store
  plat::VisitedPageStore::setFile(file);

  EXPECT_DOUBLE_EQ(plat::VisitedPageStore::timeStamp(last2009), 20091231235959.0);
  ASSERT_TRUE(plat::VisitedPageStore::record("http://a.cn/", "A\tpage", last2009));
  ASSERT_TRUE(plat::VisitedPageStore::record("http://b.cn/", "", last2009 + 1));
  ASSERT_TRUE(plat::VisitedPageStore::record("http://a.cn/", "A again", last2009 + 2));  // a revisit
  std::vector<plat::VisitedPage> pages = plat::VisitedPageStore::list();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].url, "http://a.cn/");
  EXPECT_EQ(pages[0].title, "A again");
  EXPECT_DOUBLE_EQ(pages[0].lastVisited, 20100101000001.0);
  EXPECT_DOUBLE_EQ(pages[0].lastUpdated, 20100101000001.0);
  EXPECT_DOUBLE_EQ(pages[0].expires, 20100121000001.0);
  EXPECT_EQ(pages[1].url, "http://b.cn/");

  // A full store: the oldest page goes when one more comes.
  std::string full;
  for (int i = int(plat::VisitedPageStore::kCapacity) - 1; i >= 1; --i)
    full += "http://p" + std::to_string(i) + ".cn/\tp\t1\t1\t1\n";
  ASSERT_TRUE(plat::writeFileAtomic(file, full + "http://a.cn/\tA\t1\t1\t1\n"));
  ASSERT_EQ(plat::VisitedPageStore::list().size(), plat::VisitedPageStore::kCapacity);
  ASSERT_TRUE(plat::VisitedPageStore::record("http://p0.cn/", "p", last2009));
  pages = plat::VisitedPageStore::list();
  ASSERT_EQ(pages.size(), plat::VisitedPageStore::kCapacity);
  EXPECT_EQ(pages.front().url, "http://p0.cn/");
  EXPECT_EQ(pages.back().url, "http://p1.cn/");  // a went as the oldest

  // A damaged line is passed over, the rest stays.
  std::string text;
  ASSERT_TRUE(plat::readFile(file, text));
  ASSERT_TRUE(plat::writeFileAtomic(file, "broken line\n" + text.substr(0, text.find('\n') + 1)));
  pages = plat::VisitedPageStore::list();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].url, "http://p0.cn/");

  const struct {
    const char* url;
    bool kept;
  } kinds[] = {{"http://x.cn/", true}, {"HTTPS://x.cn/", true}, {"file:///tmp/a.htm", true},
               {"about:blank", false}, {"data:text/html,x", false}, {"orvexres:page", false}};
  for (const auto& k : kinds) EXPECT_EQ(plat::VisitedPageStore::isRecordable(k.url), k.kept) << k.url;
  plat::VisitedPageStore::setFile({});
}
