// Form requests to the account service against a loopback HTTP server, and the "msg" member.
#include "dialogs/common/WebForm.h"

#include "platform/system/Http.h"
#include "platform/system/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>

using plat_test::LoopbackHttpServer;

namespace {

std::string Answer(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

TEST(WebForm, APostGoesAsTheOldBrowserFormAndItsFirstLineComesBack)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/reg.aspx", Answer("200 OK", "{\"msg\":\"成功\"}\r\nsecond"));
    std::string line, message;
    WebFormRequest(server.url("/reg.aspx"), "a=1&b=%D6%D0", line, message, true);
    EXPECT_EQ(line, "{\"msg\":\"成功\"}\r");
    EXPECT_EQ(message, "成功");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.header("Content-Type"), kWebFormContentType);
    EXPECT_EQ(r.header("User-Agent"), kWebFormUserAgent);
    EXPECT_EQ(r.header("Referer"), "127.0.0.1");
    EXPECT_EQ(r.body, "a=1&b=%D6%D0");
}

TEST(WebForm, TheLineAndTheMessageAreFilledOnlyAsFarAsTheAnswerGoes)
{
    LoopbackHttpServer server;
    const struct {
        const char* path;
        std::string answer;
        const char* line;
        const char* message;
    } cases[] = {
        {"/plain", Answer("200 OK", "成功"), "成功", ""},
        {"/nomsg", Answer("200 OK", "{\"code\":1}\n"), "{\"code\":1}", ""},
        {"/spread", Answer("200 OK", "{\n\"msg\":\"x\"}"), "{", ""},  // the first line alone is no JSON
        {"/array", Answer("200 OK", "[\"msg\"]"), "[\"msg\"]", ""},
        {"/number", Answer("200 OK", "{\"msg\":5}"), "{\"msg\":5}", ""},
        {"/gone", Answer("404 Not Found", "{\"msg\":\"no\"}"), "", ""},
        {"/broken", Answer("500 Internal Server Error", "{\"msg\":\"no\"}"), "", ""},
        {"/moved", Answer("201 Created", "{\"msg\":\"no\"}"), "", ""},  // only 200 counts
    };
    for (const auto& c : cases) {
        server.setRawAnswer(c.path, c.answer);
        std::string line, message;
        WebFormRequest(server.url(c.path), "", line, message, true);
        EXPECT_EQ(line, c.line) << c.path;
        EXPECT_EQ(message, c.message) << c.path;
    }
    // A failure leaves what the caller held.
    std::string line = "kept", message = "kept too";
    WebFormRequest(server.url("/gone"), "", line, message, true);
    EXPECT_EQ(line, "kept");
    EXPECT_EQ(message, "kept too");
}

TEST(WebForm, AGetSendsNoBodyAndNoAddressSendsNothing)
{
    LoopbackHttpServer server;
    server.setRawAnswer("/q?u=1", Answer("200 OK", "{\"msg\":\"ok\"}"));
    std::string line, message;
    WebFormRequest(server.url("/q?u=1"), "", line, message, false);
    EXPECT_EQ(message, "ok");
    for (const char* url : {"nohost", "http://", "ftp://127.0.0.1/q?u=1", "127.0.0.1/q?u=1", ""}) {
        std::string l, m;
        WebFormRequest(url, "a=1", l, m, true);
        EXPECT_EQ(l, "") << url;
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].header("Content-Type"), kWebFormContentType);
}

TEST(WebForm, AServiceThatNeverAnswersIsLeftAtTheTotalTimeOut)
{
    LoopbackHttpServer server;
    // The longest transfer stands in for the 30 s, which a test can't wait for.
    plat::setHttpLongestTransferForTests(300);
    std::string line, message;
    const auto start = std::chrono::steady_clock::now();
    WebFormRequest(server.url("/slow"), "a=1", line, message, true);
    plat::setHttpLongestTransferForTests(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(line, "");
    EXPECT_EQ(server.requests().size(), 1u) << "a connection that stood is not tried again";
}

TEST(WebForm, JsonMessages)
{
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{\"msg\":\"成功\"}", "成功"},
        {"{\"a\":1,\"msg\":\"\"}", ""},
        {"{\"msg\":\"a\"} tail", "left"},  // text after the root
        {"{\"msg\":", "left"},
        {"", "left"},
        {"\"msg\"", "left"},
        {"{\"msg\":null}", "left"},
        {"{\"Msg\":\"x\"}", "left"},
    };
    for (const auto& c : cases) {
        std::string out = "left";
        GetJsonMessage(c.json, "msg", out);
        EXPECT_EQ(out, c.message) << c.json;
    }
}
