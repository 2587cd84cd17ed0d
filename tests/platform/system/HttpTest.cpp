#include "platform/system/Http.h"
#include "platform/system/Library.h"
#include "platform/system/Process.h"

#include "platform/system/GzipBody.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/system/LoopbackTlsRelay.h"
#include "platform/system/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using namespace plat;
using plat_test::Frontend;
using plat_test::LoopbackHttpServer;
using plat_test::TempDir;
namespace fs = std::filesystem;

namespace {

HttpOptions quick()
{
    HttpOptions o;
    o.connectTimeoutMs = 3000;
    o.totalTimeoutMs = 10000;
    return o;
}

// A loopback port with nobody listening.
int closedPort()
{
    LoopbackHttpServer s;
    const int port = s.port();
    s.stop();
    return port;
}

// The files a fresh helper process has mapped, after a GET of `url` when one is given; empty
// when the helper failed.
std::string helperMappedFiles(const std::string& folder, const std::string& url)
{
    const std::string out = folder + "/maps";
    std::vector<std::string> args{"maps", out};
    if (!url.empty())
        args.push_back(url);
    const auto pid = startProcess(ORVEX_TEST_HELPER, args, {});
    if (!pid)
        return {};
    const WaitResult w = waitProcess(*pid, 10000);
    if (!w.exited || w.exitCode != 0)
        return {};
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(Http, GetReturnsStatusHeadersAndBody)
{
    LoopbackHttpServer server;
    HttpOptions o = quick();
    o.userAgent = "OrvexTest/1";
    o.headers = {{"X-Request", "r1"}};
    HttpResponse r = httpGet(server.url("/hello"), o);
    ASSERT_EQ(r.error, HttpError::None) << r.errorText;
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello world");
    EXPECT_EQ(r.header("x-orvex"), "yes");
    EXPECT_EQ(r.header("CONTENT-LENGTH"), "11");
    EXPECT_EQ(r.header("X-Absent"), "");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("User-Agent"), "OrvexTest/1");
    EXPECT_EQ(requests[0].header("X-Request"), "r1");
}

TEST(Http, PostSendsBodyAndContentType)
{
    LoopbackHttpServer server;
    const std::string body = std::string("user=张三&code=600000\0tail", 29) + std::string(3000, 'p');
    HttpResponse r = httpPost(server.url("/echo"), body, "application/x-www-form-urlencoded", quick());
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.body, "POST\napplication/x-www-form-urlencoded\n" + body);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, body);
    EXPECT_EQ(server.requests()[0].header("Expect"), "");

    HttpResponse empty = httpPost(server.url("/echo"), "", "text/plain", quick());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.body, "POST\ntext/plain\n");
}

TEST(Http, StatusCodesAndRedirects)
{
    LoopbackHttpServer server;
    HttpResponse missing = httpGet(server.url("/missing"), quick());
    EXPECT_EQ(missing.error, HttpError::None);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.body, "not found here");

    HttpResponse stay = httpGet(server.url("/redirect"), quick());
    EXPECT_EQ(stay.status, 302);
    EXPECT_EQ(stay.header("Location"), "/hello");

    HttpOptions follow = quick();
    follow.followRedirects = true;
    HttpResponse moved = httpGet(server.url("/redirect"), follow);
    ASSERT_TRUE(moved.ok()) << moved.errorText;
    EXPECT_EQ(moved.body, "hello world");
    EXPECT_EQ(moved.effectiveUrl, server.url("/hello"));
    EXPECT_EQ(moved.header("X-Orvex"), "yes");  // headers of the last answer only
    EXPECT_EQ(moved.header("Location"), "");

    // A redirect never leaves http(s).
    HttpResponse toFile = httpGet(server.url("/to-file-scheme"), follow);
    EXPECT_NE(toFile.error, HttpError::None);
    EXPECT_TRUE(toFile.body.empty());
}

TEST(Http, ARedirectNeverLeavesHttps)
{
    LoopbackHttpServer server;
    TempDir dir;
    plat_test::LoopbackTlsRelay tls(server.port(), dir.path() + "/ca.pem");
    ASSERT_TRUE(tls.ready());
    HttpOptions o = quick();
    o.followRedirects = true;
    o.caFile = tls.caFile();
    HttpResponse secure = httpGet(tls.url("/redirect"), o);  // to /hello, still over https
    ASSERT_TRUE(secure.ok()) << secure.errorText;
    EXPECT_EQ(secure.body, "hello world");
    EXPECT_EQ(secure.effectiveUrl, tls.url("/hello"));

    HttpResponse down = httpGet(tls.url("/to-plain"), o);
    EXPECT_NE(down.error, HttpError::None);
    EXPECT_TRUE(down.body.empty());
    int plainHellos = 0;
    for (const auto& r : server.requests())
        plainHellos += r.target == "/hello";
    EXPECT_EQ(plainHellos, 1);  // only the one relayed from https

    // Without the certificate the peer is not trusted at all.
    o.caFile.clear();
    EXPECT_NE(httpGet(tls.url("/hello"), o).error, HttpError::None);

    // From plain http a redirect may still go anywhere in http(s).
    EXPECT_TRUE(httpGet(server.url("/to-plain"), o).ok());
}

TEST(Http, FailuresAreClassified)
{
    LoopbackHttpServer server;
    HttpOptions o = quick();
    o.totalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    HttpResponse slow = httpGet(server.url("/slow"), o);
    EXPECT_EQ(slow.error, HttpError::Timeout) << slow.errorText;
    EXPECT_FALSE(slow.errorText.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    HttpResponse refused = httpGet("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", quick());
    EXPECT_EQ(refused.error, HttpError::Connect) << refused.errorText;

    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "127.0.0.1/x", ""}) {
        HttpResponse r = httpGet(url, quick());
        EXPECT_EQ(r.error, HttpError::BadUrl) << url;
        EXPECT_TRUE(r.body.empty());
    }
}

TEST(Http, ATimeOutOfZeroStillEnds)
{
    LoopbackHttpServer server;
    setHttpLongestTransferForTests(300);
    HttpOptions o = quick();
    o.totalTimeoutMs = 0;
    const auto start = std::chrono::steady_clock::now();
    HttpResponse slow = httpGet(server.url("/slow"), o);
    setHttpLongestTransferForTests(0);
    EXPECT_EQ(slow.error, HttpError::Timeout) << slow.errorText;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // A time-out longer than the longest is cut to it as well.
    setHttpLongestTransferForTests(300);
    o.totalTimeoutMs = 10 * kHttpLongestTransferMs;
    EXPECT_EQ(httpGet(server.url("/slow"), o).error, HttpError::Timeout);
    setHttpLongestTransferForTests(0);
    o.totalTimeoutMs = 0;
    EXPECT_TRUE(httpGet(server.url("/hello"), o).ok());
}

TEST(Http, ResponseHeadersAreCappedInCountAndSize)
{
    LoopbackHttpServer server;
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {"/headers/150/10", true},
        {"/headers/" + std::to_string(kHttpMaxHeaderCount - 3) + "/1", true},  // with length and connection
        {"/headers/" + std::to_string(kHttpMaxHeaderCount + 1) + "/1", false},
        {"/headers/5000/1", false},
        {"/headers/1/30000", true},
        {"/headers/4/30000", false},  // each fits, together they don't
    };
    for (const auto& c : cases) {
        HttpResponse r = httpGet(server.url(c.path), quick());
        if (c.ok) {
            EXPECT_TRUE(r.ok()) << c.path << " " << r.errorText;
            EXPECT_EQ(r.body, "with headers") << c.path;
        } else {
            EXPECT_EQ(r.error, HttpError::TooLarge) << c.path << " " << r.errorText;
            EXPECT_TRUE(r.body.empty()) << c.path;
            EXPECT_LE(r.headers.size(), kHttpMaxHeaderCount) << c.path;
        }
    }
}

TEST(Http, BodySizeCap)
{
    LoopbackHttpServer server;
    struct Case {
        const char* path;
        std::uint64_t cap;
        HttpError error;
    };
    const Case cases[] = {
        {"/big/100000", 1000, HttpError::TooLarge},     // announced length over the cap
        {"/stream/300000", 1000, HttpError::TooLarge},  // no length: counted as it comes
        {"/big/1000", 1000, HttpError::None},
        {"/stream/1000", 1000, HttpError::None},
        {"/stream/1001", 1000, HttpError::TooLarge},
    };
    for (const Case& c : cases) {
        HttpOptions o = quick();
        o.maxBodyBytes = c.cap;
        HttpResponse r = httpGet(server.url(c.path), o);
        EXPECT_EQ(r.error, c.error) << c.path << ": " << r.errorText;
        if (c.error == HttpError::None) {
            EXPECT_EQ(r.body.size(), 1000u) << c.path;
        } else {
            EXPECT_TRUE(r.body.empty()) << c.path;
        }
    }
}

TEST(Http, ProgressReportsAndCanCancel)
{
    LoopbackHttpServer server;
    HttpOptions o = quick();
    std::uint64_t last = 0, total = 0;
    o.progress = [&](std::uint64_t received, std::uint64_t receiveTotal, std::uint64_t, std::uint64_t) {
        last = received;
        total = receiveTotal;
        return true;
    };
    HttpResponse r = httpGet(server.url("/big/50000"), o);
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(last, 50000u);
    EXPECT_EQ(total, 50000u);

    std::uint64_t seenAtCancel = 0;
    o.progress = [&](std::uint64_t received, std::uint64_t, std::uint64_t, std::uint64_t) {
        if (received == 0)
            return true;
        seenAtCancel = received;
        return false;
    };
    o.maxBodyBytes = 1ull << 30;
    HttpResponse cancelled = httpGet(server.url("/stream/50000000"), o);
    EXPECT_EQ(cancelled.error, HttpError::Cancelled) << cancelled.errorText;
    EXPECT_GT(seenAtCancel, 0u);
    EXPECT_LT(seenAtCancel, 50000000u);
    EXPECT_TRUE(cancelled.body.empty());

    // A callback that throws cancels instead of unwinding through curl.
    o.progress = [](std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t) -> bool { throw 1; };
    EXPECT_EQ(httpGet(server.url("/big/100"), o).error, HttpError::Cancelled);
}

TEST(Http, DownloadToFileIsAtomic)
{
    LoopbackHttpServer server;
    TempDir tmp;
    const std::string path = tmp / "list.dat";

    HttpResponse r = httpGetToFile(server.url("/big/200000"), path, quick());
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(plat_test::readFileText(path), std::string(200000, 'x'));
    EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{"list.dat"});

    HttpResponse post = httpPostToFile(server.url("/echo"), "q=1", "text/plain", tmp / "post.txt", quick());
    ASSERT_TRUE(post.ok());
    EXPECT_EQ(plat_test::readFileText(tmp / "post.txt"), "POST\ntext/plain\nq=1");
    fs::remove(tmp / "post.txt");

    // Failures leave the old file as it was and nothing beside it.
    plat_test::writeFileText(path, "old");
    struct Case {
        const char* path;
        HttpError error;
        int status;
    };
    const Case cases[] = {
        {"/missing", HttpError::None, 404},
        {"/stream/100000", HttpError::TooLarge, 200},
        {"/slow", HttpError::Timeout, 0},
    };
    for (const Case& c : cases) {
        HttpOptions o = quick();
        o.maxBodyBytes = 5000;
        o.totalTimeoutMs = 300;
        HttpResponse f = httpGetToFile(server.url(c.path), path, o);
        EXPECT_EQ(f.error, c.error) << c.path;
        EXPECT_EQ(f.status, c.status) << c.path;
        EXPECT_FALSE(f.ok());
        EXPECT_EQ(plat_test::readFileText(path), "old") << c.path;
        EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{"list.dat"}) << c.path;
    }
    fs::remove(path);
    EXPECT_EQ(httpGetToFile(server.url("/missing"), path, quick()).status, 404);
    EXPECT_FALSE(fs::exists(path));

    EXPECT_EQ(httpGetToFile(server.url("/hello"), tmp / "no/such/folder/x", quick()).error, HttpError::File);
}

TEST(Http, RequestsGoThroughTheConfiguredProxy)
{
    // The target name is never resolved here: each proxy gets it as a name.
    const std::string target = "http://orvex.test:8123/hello";
    struct Case {
        Frontend frontend;
        ProxyType type;
        const char* user;
        const char* password;
        const char* body;
    };
    const Case cases[] = {
        {Frontend::Http, ProxyType::Http, "", "", "proxied http://orvex.test:8123/hello"},
        {Frontend::Http, ProxyType::Http, "puser", "p:ss", "proxied http://orvex.test:8123/hello"},
        {Frontend::Socks4, ProxyType::Socks4, "suser", "", "hello world"},
        {Frontend::Socks5, ProxyType::Socks5, "", "", "hello world"},
        {Frontend::Socks5, ProxyType::Socks5, "suser", "secret", "hello world"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer proxy(c.frontend);
        HttpOptions o = quick();
        o.proxy = {c.type, "127.0.0.1", proxy.port(), c.user, c.password};
        HttpResponse r = httpGet(target, o);
        ASSERT_TRUE(r.ok()) << static_cast<int>(c.type) << ": " << r.errorText;
        EXPECT_EQ(r.body, c.body);
        auto requests = proxy.requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& seen = requests[0];
        if (c.frontend == Frontend::Http) {
            EXPECT_EQ(seen.target, target);
            const std::string auth = seen.header("Proxy-Authorization");
            EXPECT_EQ(auth, *c.user ? "Basic cHVzZXI6cDpzcw==" : "");  // puser:p:ss
        } else {
            EXPECT_EQ(seen.socksTarget, "orvex.test:8123");
            EXPECT_EQ(seen.socksUser, c.user);
            EXPECT_EQ(seen.socksPassword, c.password);
            EXPECT_EQ(seen.target, "/hello");
        }
    }

    HttpOptions o = quick();
    o.proxy = {ProxyType::Socks5, "127.0.0.1", closedPort(), "", ""};
    EXPECT_EQ(httpGet(target, o).error, HttpError::Connect);
}

TEST(Http, SystemProxyComesFromTheEnvironmentAndOnlyThen)
{
    LoopbackHttpServer proxy;
    LoopbackHttpServer direct;
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    plat_test::ScopedEnv http("http_proxy", proxyUrl.c_str());
    plat_test::ScopedEnv all("ALL_PROXY", proxyUrl.c_str());
    plat_test::ScopedEnv noProxy("no_proxy", nullptr);
    plat_test::ScopedEnv noProxyUpper("NO_PROXY", nullptr);

    HttpOptions o = quick();
    o.proxy.type = ProxyType::System;
    HttpResponse viaProxy = httpGet(direct.url("/hello"), o);
    ASSERT_TRUE(viaProxy.ok()) << viaProxy.errorText;
    EXPECT_EQ(viaProxy.body, "proxied " + direct.url("/hello"));

    o.proxy.type = ProxyType::None;
    HttpResponse straight = httpGet(direct.url("/hello"), o);
    ASSERT_TRUE(straight.ok()) << straight.errorText;
    EXPECT_EQ(straight.body, "hello world");
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(direct.requests().size(), 1u);
}

TEST(Http, CodedBodiesAreDecodedOnlyWhenAsked)
{
    LoopbackHttpServer server;
    const std::string text = "formula text " + std::string(500, 'f');
    server.setRawAnswer("/gz", plat_test::rawAnswer("HTTP/1.1 200 OK", "Content-Encoding: gzip\r\n", plat_test::gzipBody(text)));
    server.setRawAnswer("/zl", plat_test::rawAnswer("HTTP/1.1 200 OK", "Content-Encoding: deflate\r\n", plat_test::deflateBody(text)));
    HttpOptions o = quick();
    o.decodeContent = true;
    for (const char* path : {"/gz", "/zl"}) {
        HttpResponse r = httpGet(server.url(path), o);
        ASSERT_TRUE(r.ok()) << path << " " << r.errorText;
        EXPECT_EQ(r.body, text) << path;
    }
    EXPECT_EQ(server.requests()[0].header("Accept-Encoding"), "gzip, deflate");

    HttpResponse packed = httpGet(server.url("/gz"), quick());
    ASSERT_TRUE(packed.ok()) << packed.errorText;
    EXPECT_EQ(packed.body, plat_test::gzipBody(text));
    EXPECT_EQ(server.requests().back().header("Accept-Encoding"), "");
}

TEST(Http, TheDecodedBodyKeepsTheCap)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/bomb", plat_test::rawAnswer("HTTP/1.1 200 OK", "Content-Encoding: gzip\r\n",
                                                      plat_test::gzipBody(std::string(200000, 'z'))));
    HttpOptions o = quick();
    o.decodeContent = true;
    o.maxBodyBytes = 10000;
    HttpResponse r = httpGet(server.url("/bomb"), o);
    EXPECT_EQ(r.error, HttpError::TooLarge);
    EXPECT_TRUE(r.body.empty());
}

TEST(Http, RawHeadersKeepTheAnswerAsReceived)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/lower", "http/1.1 200 ok\r\nX-One: 1\r\nContent-Length: 2\r\n\r\nhi");
    HttpResponse r = httpGet(server.url("/lower"), quick());
    ASSERT_EQ(r.error, HttpError::None) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.rawHeaders, "http/1.1 200 ok\r\nX-One: 1\r\nContent-Length: 2\r\n\r\n");
    EXPECT_EQ(r.header("X-One"), "1");
    EXPECT_EQ(r.body, "hi");
}

TEST(Http, AnOldServiceIsAskedInHttp10)
{
    LoopbackHttpServer server;
    HttpOptions o = quick();
    o.http10 = true;
    ASSERT_TRUE(httpPost(server.url("/echo"), "a=1", "text/plain", o).ok());
    ASSERT_TRUE(httpGet(server.url("/hello"), quick()).ok());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].version, "HTTP/1.0");
    EXPECT_EQ(requests[0].body, "a=1");
    EXPECT_EQ(requests[1].version, "HTTP/1.1");
}

TEST(Http, AFirstLineEndsTheBodyAtItsLineFeedOrTheCap)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/lines", "HTTP/1.1 200 OK\r\nContent-Length: 19\r\n\r\nfirst\r\nsecond\nthird");
    server.setRawAnswer("/bare", "HTTP/1.1 200 OK\r\n\r\nno feed at all");
    server.setRawAnswer("/gone", "HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\n\r\nx\ny\nz\n!");
    struct Case {
        const char* path;
        std::uint64_t cap;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/lines", 1000, 200, "first\r\n"},  // the carriage return stays, nothing after the feed
        {"/bare", 1000, 200, "no feed at all"},
        {"/bare", 5, 200, "no fe"},          // cut at the cap, still complete
        {"/gone", 1000, 404, "x\n"},
        {"/big/100000", 10, 200, "xxxxxxxxxx"},  // an announced length over the cap is no failure
    };
    for (const Case& c : cases) {
        HttpOptions o = quick();
        o.firstLineOnly = true;
        o.maxBodyBytes = c.cap;
        HttpResponse r = httpGet(server.url(c.path), o);
        EXPECT_EQ(r.error, HttpError::None) << c.path << ": " << r.errorText;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
    }
}

TEST(Http, OnlyAConnectionNotMadeIsTriedAgain)
{
    LoopbackHttpServer server;
    HttpOptions o = quick();
    o.connectRetries = 1;
    HttpResponse refused = httpGet("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", o);
    EXPECT_EQ(refused.error, HttpError::Connect);
    EXPECT_EQ(refused.tries, 2);
    EXPECT_EQ(httpGet(server.url("/hello"), o).tries, 1);
    EXPECT_EQ(httpGet(server.url("/missing"), o).tries, 1);
    // A peer that took the connection and then kept silent is not asked twice.
    o.totalTimeoutMs = 300;
    HttpResponse slow = httpGet(server.url("/slow"), o);
    EXPECT_EQ(slow.error, HttpError::Timeout);
    EXPECT_EQ(slow.tries, 1);
    EXPECT_EQ(httpGet("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", quick()).tries, 1);
}

// The transfers live beside the system library and come with the first one: a program that
// never asks over HTTP never loads libcurl and the libraries under it.
TEST(Http, TheTransfersAreLoadedFromBesideTheSystemLibraryWithTheFirstOne)
{
    TempDir tmp;
    const std::string beside =
        loadedFileFolder(reinterpret_cast<const void*>(&httpGet)) + "libplat_http.so";
    ASSERT_TRUE(fs::exists(beside)) << beside;
    const std::string expected = fs::canonical(beside).string();

    const std::string idle = helperMappedFiles(tmp.path(), {});
    ASSERT_NE(idle.find("libplat_system.so"), std::string::npos) << idle;
    EXPECT_EQ(idle.find("libplat_http.so"), std::string::npos);
    EXPECT_EQ(idle.find("libcurl"), std::string::npos);

    LoopbackHttpServer server;
    const std::string asked = helperMappedFiles(tmp.path(), server.url("/hello"));
    ASSERT_FALSE(asked.empty()) << "the helper's GET failed";
    EXPECT_NE(asked.find(expected + "\n"), std::string::npos) << expected;
    EXPECT_NE(asked.find("libcurl"), std::string::npos);
}
