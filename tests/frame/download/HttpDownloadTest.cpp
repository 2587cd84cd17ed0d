// The express download's HTTP client against the loopback server: URL parts, the request it
// sends, the answers it takes and refuses, the retrying worker, and which links it fetches.
#include "frame/download/HttpDownload.h"

#include "frame/download/DownloadTestSupport.h"
#include "frame/download/ExpressDownload.h"
#include "info/web/LoginCredentials.h"
#include "platform/system/GzipBody.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httpdownloadtest_local {

using plat_test::LoopbackHttpServer;

using downloadtest::EnsureApp;

// Keeps what the downloads hand it.
class Receiver : public plat::Window {
public:
    std::vector<std::pair<plat::WParam, std::string>> got;
    plat::MsgId message = plat::registerMessage("DOWNLOAD_KT_MESSAGE");

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == message) {
            got.emplace_back(w, reinterpret_cast<const HttpResult*>(l)->body);
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

struct UrlCase {
    const char* url;
    const char* scheme;
    const char* host;
    const char* path;
    int port;
};

TEST(HttpDownload, UrlsSplitIntoTheirParts)
{
    const UrlCase cases[] = {
        {"HTTP://www.test.cn:8080", "HTTP", "WWW.TEST.CN", "", 8080},
        {"http://a-b.test/Express/Fun.fun?User=Ab", "HTTP", "A-B.TEST", "/Express/Fun.fun?User=Ab", 80},
        {"www.test.cn/x", "HTTP", "WWW.TEST.CN", "/x", 80},
        {"https://safe.test/a", "HTTPS", "SAFE.TEST", "/a", 80},
        {"127.0.0.1:99/", "127.0.0.1", "99", "/", 80},
        {"", "HTTP", "", "", 80},
    };
    for (const auto& c : cases) {
        std::string scheme, host, path;
        int port = -1;
        ParseHttpUrl(c.url, scheme, kHttpSchemeSize, host, kHttpHostSize, path, kHttpPathSize, port);
        EXPECT_EQ(scheme, c.scheme) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
    }
    std::string scheme, host, path;
    int port = 0;
    ParseHttpUrl("http://" + std::string(300, 'h') + "/" + std::string(3000, 'p'), scheme, kHttpSchemeSize, host,
                 kHttpHostSize, path, kHttpPathSize, port);
    EXPECT_EQ(host.size(), kHttpHostSize);
    EXPECT_EQ(path.size(), kHttpPathSize);
}

TEST(HttpDownload, TheRequestAsksForTheRootWithTheHostAndPort)
{
    LoopbackHttpServer server;
    const std::string port = std::to_string(server.port());
    HttpResult result;
    std::string error;
    EXPECT_EQ(HttpRequest("HTTP://127.0.0.1:" + port, {}, nullptr, result, 0, error), 1);
    EXPECT_EQ(error, kHttpStatusError);  // the server has no page at "/"
    ASSERT_EQ(server.requests().size(), 1u);
    const auto req = server.requests()[0];
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.target, "/");
    EXPECT_EQ(req.header("Host"), "127.0.0.1:" + port);
    EXPECT_EQ(req.header("User-Agent"), "Mozilla/4.0");
    EXPECT_EQ(req.header("Accept-Language"), "en-us");
    EXPECT_EQ(req.header("Accept-Encoding"), "gzip, deflate");
}

TEST(HttpDownload, ThePathKeepsItsCaseAndTheBodyArrives)
{
    LoopbackHttpServer server;
    HttpResult result;
    std::string error;
    ASSERT_EQ(HttpRequest(server.url("/hello").replace(0, 4, "HTTP"), "X-Extra: yes\r\n", nullptr, result, 0, error), 0)
        << error;
    EXPECT_EQ(result.body, "hello world");
    EXPECT_EQ(result.nBodyLength, 11);
    EXPECT_TRUE(result.header.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(result.header.ends_with("\r\n\r\n"));
    EXPECT_EQ(server.requests()[0].header("X-Extra"), "yes");

    server.setRawAnswer("/Express/MixedCase", plat_test::rawAnswer("HTTP/1.1 200 OK", {}, "x"));
    ASSERT_EQ(HttpRequest(server.url("/Express/MixedCase"), {}, nullptr, result, 0, error), 0) << error;
    EXPECT_EQ(server.requests().back().target, "/Express/MixedCase");
}

TEST(HttpDownload, CodedAndLowerCaseAnswersAreTaken)
{
    LoopbackHttpServer server;
    const std::string text = "[公式]\r\nMA5: MA(C,5);\r\n";
    server.setRawAnswer("/gz", plat_test::rawAnswer("HTTP/1.1 200 OK", "Content-Encoding: gzip\r\n", plat_test::gzipBody(text)));
    server.setRawAnswer("/lower", plat_test::rawAnswer("http/1.0 200 ok", {}, "small"));
    HttpResult result;
    std::string error;
    ASSERT_EQ(HttpRequest(server.url("/gz"), {}, nullptr, result, 0, error), 0) << error;
    EXPECT_EQ(result.body, text);
    ASSERT_EQ(HttpRequest(server.url("/lower"), {}, nullptr, result, 0, error), 0) << error;
    EXPECT_EQ(result.body, "small");
}

TEST(HttpDownload, FailuresCarryTheirTexts)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/empty", plat_test::rawAnswer("HTTP/1.1 200 OK", {}, {}));
    server.setRawAnswer("/ok-elsewhere", plat_test::rawAnswer("HTTP/1.1 500 Bad", "X-Note: HTTP/1.1 200 OK\r\n", "no"));
    LoopbackHttpServer gone;
    const int closedPort = gone.port();
    gone.stop();
    struct Case {
        std::string url;
        const char* error;
    } cases[] = {
        {"HTTPS://127.0.0.1:" + std::to_string(server.port()) + "/hello", kHttpProtocolError},
        {"ftp://127.0.0.1/x", kHttpProtocolError},
        {server.url("/redirect"), kHttpStatusError},
        {server.url("/ok-elsewhere"), kHttpStatusError},
        {server.url("/empty"), kHttpLengthError},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", kHttpConnectError},
    };
    for (const auto& c : cases) {
        HttpResult result;
        std::string error;
        EXPECT_EQ(HttpRequest(c.url, {}, nullptr, result, 0, error), 1) << c.url;
        EXPECT_EQ(error, c.error) << c.url;
    }
    EXPECT_EQ(server.requests().size(), 3u);  // no request went out for the other schemes
}

TEST(HttpDownload, APostSendsItsBody)
{
    LoopbackHttpServer server;
    HttpResult result;
    std::string error;
    const std::string body = "code=600000";
    ASSERT_EQ(HttpRequest(server.url("/echo"), {}, &body, result, 0, error), 0) << error;
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].body, body);
}

TEST(HttpDownload, ADownloadHandsTheBodyToALiveWindowOnly)
{
    EnsureApp();
    LoopbackHttpServer server;
    Receiver receiver;
    ASSERT_TRUE(receiver.create({.className = "Receiver", .text = {}, .rect = {}}));
    HttpResult result;
    std::string error;
    EXPECT_EQ(HttpDownLoad(server.url("/hello").c_str(), "", "", 10001, 0, receiver.id(), receiver.message, result, error), 0);
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].first, 10001u);
    EXPECT_EQ(receiver.got[0].second, "hello world");
    EXPECT_EQ(HttpDownLoad(server.url("/missing").c_str(), "", "", 1, 0, receiver.id(), receiver.message, result, error), -1);
    EXPECT_EQ(HttpDownLoad(nullptr, "", "", 1, 0, receiver.id(), receiver.message, result, error), 0);
    EXPECT_EQ(HttpDownLoad(server.url("/hello").c_str(), nullptr, "", 1, 0, receiver.id(), receiver.message, result, error), 0);
    const plat::WindowId goneId = receiver.id();
    receiver.destroy();
    EXPECT_EQ(HttpDownLoad(server.url("/hello").c_str(), "", "", 1, 0, goneId, receiver.message, result, error), 0);
    EXPECT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(server.requests().size(), 3u);
}

class HttpWorkerTest : public ::testing::Test {
protected:
    void TearDown() override { SetHttpRetrySleepForTests(nullptr); }

    static HttpDownloadTask* MakeTask(const std::string& url)
    {
        auto* task = new HttpDownloadTask;
        task->strUrl = url;
        return task;
    }
};

TEST_F(HttpWorkerTest, ARefusedAnswerIsTriedTenTimesAndGivenUpSilently)
{
    LoopbackHttpServer server;
    std::vector<int> pauses;
    SetHttpRetrySleepForTests([&](int ms) { pauses.push_back(ms); });
    const int before = HttpDownloadTask::LiveCount();
    HttpDownloadThread(MakeTask(server.url("/redirect")));
    EXPECT_EQ(server.requests().size(), 10u);
    EXPECT_EQ(pauses, std::vector<int>(10, kHttpRetryPauseMs));
    EXPECT_FALSE(IsHttpDownloadRunning());
    EXPECT_EQ(HttpDownloadTask::LiveCount(), before);
}

TEST_F(HttpWorkerTest, AnEmptyBodyIsAFailedTryAndASuccessEndsTheTries)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/empty", plat_test::rawAnswer("HTTP/1.1 200 OK", {}, {}));
    int pauses = 0;
    SetHttpRetrySleepForTests([&](int) { ++pauses; });
    HttpDownloadThread(MakeTask(server.url("/empty")));
    EXPECT_EQ(pauses, 10);
    pauses = 0;
    HttpDownloadThread(MakeTask(server.url("/hello")));
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(server.requests().size(), 11u);
}

TEST_F(HttpWorkerTest, OfTwoDownloadsStartedTogetherOneRuns)
{
    LoopbackHttpServer server;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    int pauses = 0;
    // The first download waits in its first pause until the second has come and gone.
    SetHttpRetrySleepForTests([&](int) {
        std::unique_lock lock(m);
        ++pauses;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    const int before = HttpDownloadTask::LiveCount();
    std::thread first(HttpDownloadThread, MakeTask(server.url("/redirect")));
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return pauses == 1; });
    }
    EXPECT_TRUE(IsHttpDownloadRunning());
    auto* second = MakeTask(server.url("/hello"));
    HttpDownloadThread(second);  // returns at once, its task freed
    EXPECT_EQ(HttpDownloadTask::LiveCount(), before + 1);
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    first.join();
    EXPECT_EQ(HttpDownloadTask::LiveCount(), before);
    for (const auto& req : server.requests())
        EXPECT_EQ(req.target, "/redirect");
    EXPECT_FALSE(IsHttpDownloadRunning());
}

TEST_F(HttpWorkerTest, TwoWorkersRacingNeverBothRun)
{
    LoopbackHttpServer server;
    SetHttpRetrySleepForTests([](int) {});
    for (int round = 0; round < 5; ++round) {
        std::thread a(HttpDownloadThread, MakeTask(server.url("/hello")));
        std::thread b(HttpDownloadThread, MakeTask(server.url("/hello")));
        a.join();
        b.join();
    }
    // Each pair runs one or, when the first had finished already, two downloads.
    EXPECT_GE(server.requests().size(), 5u);
    EXPECT_LE(server.requests().size(), 10u);
    EXPECT_FALSE(IsHttpDownloadRunning());
}

TEST_F(HttpWorkerTest, StartedDownloadsReachTheWindow)
{
    EnsureApp();
    LoopbackHttpServer server;
    Receiver receiver;
    ASSERT_TRUE(receiver.create({.className = "Receiver", .text = {}, .rect = {}}));
    ASSERT_TRUE(StartHttpDownload(server.url("/hello"), "", "", 10001, 0, receiver.id(), receiver.message));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (receiver.got.empty() && std::chrono::steady_clock::now() < deadline)
        plat::App::processEvents(10);
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].second, "hello world");
    while (IsHttpDownloadRunning() && std::chrono::steady_clock::now() < deadline)
        plat::App::processEvents(10);
}

}  // namespace httpdownloadtest_local

namespace httpdownloadtest_local {

TEST(ExpressDownload, OnlyMarkedWebLinksAreFetched)
{
    downloadtest::EnsureApp();
    const auto dir = std::filesystem::temp_directory_path() / ("orvex-express-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());
    EXPECT_EQ(ExpressDownloadAddress("http://a.test/expressDL/f.fun"), "");  // no marker configured
    downloadtest::WriteText(dir / "Setting" / "userCheckAddr.cfg", "[UrlKey]\nexpressDownload=expressDL\nexpressUser=&u=7\n");
    EXPECT_EQ(ExpressDownloadAddress("http://a.test/expressDL/f.fun?x=1"), "http://a.test/expressDL/f.fun?x=1&u=7");
    EXPECT_EQ(ExpressDownloadAddress("http://a.test/other/f.fun"), "");
    EXPECT_EQ(ExpressDownloadAddress("file:///expressDL/f.fun"), "");
    EXPECT_FALSE(StartExpressDownload("http://a.test/plain", 0));
    // The marker in another letter case; the user's part with the account name filled in.
    SetLoginCredentials("li", "secret");
    downloadtest::WriteText(dir / "Setting" / "userCheckAddr.cfg",
                            "[UrlKey]\nexpressDownload=ExpressDL\nexpressUser=&u=%username%&p=%password%\n");
    EXPECT_EQ(ExpressDownloadAddress("http://a.test/EXPRESSdl/f.fun"), "http://a.test/EXPRESSdl/f.fun&u=li&p=");
    SetLoginCredentials("", "");
    std::filesystem::remove_all(dir);
}

}  // namespace httpdownloadtest_local
