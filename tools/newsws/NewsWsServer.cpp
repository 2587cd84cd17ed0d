// The stand-in news web service: a small HTTP server and a hand-written reading of the
// request envelope.
#include "tools/newsws/NewsWsServer.h"
#include "tools/common/SeededNews.h"
#include "tools/common/StandInClock.h"
#include "tools/common/StandInHttp.h"
#include "tools/common/StandInSocket.h"

#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace newsws {

namespace {

constexpr const char* kEnvelope11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kServiceNs = "urn:NewsCatchService";
constexpr std::size_t kRequestMax = 1 << 20;
// The push stand-in's default seed: an item asked back reads as the demo's feed pushed it.
constexpr std::uint32_t kFeedSeed = 1;

std::string md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::string unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out.push_back(s[i]);
            continue;
        }
        const std::size_t semi = s.find(';', i);
        if (semi == std::string::npos) return out + s.substr(i);
        const std::string name = s.substr(i + 1, semi - i - 1);
        if (name == "amp")
            out.push_back('&');
        else if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else
            out += "&" + name + ";";
        i = semi;
    }
    return out;
}

std::string escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out.push_back(c);
    }
    return out;
}

// The namespace URI that prefix is declared for anywhere in the text; empty when none.
std::string namespaceOf(const std::string& xml, const std::string& prefix)
{
    const std::string decl = "xmlns:" + prefix + "=\"";
    const std::size_t at = xml.find(decl);
    if (at == std::string::npos) return {};
    const std::size_t end = xml.find('"', at + decl.size());
    return end == std::string::npos ? std::string()
                                    : xml.substr(at + decl.size(), end - at - decl.size());
}

// The next element at pos: its qualified name and its text (for a simple element); pos moves
// past it. False when there is none before `limit`.
bool nextElement(const std::string& xml, std::size_t& pos, std::size_t limit, std::string* name,
    std::string* text)
{
    std::size_t open = xml.find('<', pos);
    while (
        open != std::string::npos && open < limit && (xml[open + 1] == '?' || xml[open + 1] == '!'))
        open = xml.find('<', open + 1);
    if (open == std::string::npos || open >= limit || xml[open + 1] == '/') return false;
    std::size_t nameEnd = open + 1;
    while (nameEnd < xml.size() && !std::strchr(" \t\r\n/>", xml[nameEnd])) ++nameEnd;
    *name = xml.substr(open + 1, nameEnd - open - 1);
    const std::size_t close = xml.find('>', nameEnd);
    if (close == std::string::npos) return false;
    if (xml[close - 1] == '/') {
        text->clear();
        pos = close + 1;
        return true;
    }
    const std::string endTag = "</" + *name + ">";
    const std::size_t end = xml.find(endTag, close);
    if (end == std::string::npos) return false;
    *text = xml.substr(close + 1, end - close - 1);
    pos = end + endTag.size();
    return true;
}

std::string prefixOf(const std::string& qname)
{
    const std::size_t colon = qname.find(':');
    return colon == std::string::npos ? std::string() : qname.substr(0, colon);
}

std::string localOf(const std::string& qname)
{
    const std::size_t colon = qname.find(':');
    return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

std::string timeText(std::time_t t)
{
    std::tm tm {};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::time_t parseTime(const std::string& text)
{
    std::tm tm {};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm)) return 0;
    return timegm(&tm);
}

}  // namespace

Request ReadRequest(const std::string& xml, const std::string& serviceKey)
{
    Request r;
    const std::size_t bodyAt = xml.find(":Body");
    if (bodyAt == std::string::npos) {
        r.problem = "no Body";
        return r;
    }
    const std::size_t lt = xml.rfind('<', bodyAt);
    const std::string envPrefix = xml.substr(lt + 1, bodyAt - lt - 1);
    if (namespaceOf(xml, envPrefix) != kEnvelope11) {
        r.problem = "not a SOAP 1.1 envelope";
        return r;
    }
    std::size_t pos = xml.find('>', bodyAt) + 1;
    std::string name, inner;
    if (!nextElement(xml, pos, xml.size(), &name, &inner)) {
        r.problem = "empty Body";
        return r;
    }
    if (localOf(name) != "conditionalCatchNews" || namespaceOf(xml, prefixOf(name)) != kServiceNs) {
        r.problem = "not conditionalCatchNews of " + std::string(kServiceNs) + ": " + name;
        return r;
    }
    const char* order[] = {"key", "clientTime", "newsCatchTime", "action"};
    std::string* fields[] = {&r.key, &r.clientTime, &r.newsCatchTime, &r.action};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        std::string child, text;
        if (!nextElement(inner, at, inner.size(), &child, &text) || child != order[i]) {
            r.problem = std::string("expected ") + order[i] + ", found " + child;
            return r;
        }
        *fields[i] = unescape(text);
    }
    if (r.action != "0" && r.action != "1") {
        r.problem = "action " + r.action;
        return r;
    }
    if (r.key != md5Hex(serviceKey + r.clientTime)) {
        r.problem = "wrong key";
        return r;
    }
    r.valid = true;
    return r;
}

Server::Server(Options options)
    : options_(std::move(options))
{
}

Server::~Server() { stop(); }

bool Server::start()
{
    listenFd_ = standin::ListenOnLoopback(options_.port, &port_, 8);
    if (listenFd_ < 0) return false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Server::stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

int Server::calendarGets() const
{
    std::lock_guard lock(mutex_);
    return calendarGets_;
}

std::vector<Request> Server::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void Server::setMode(Mode mode)
{
    std::lock_guard lock(mutex_);
    options_.mode = mode;
}

void Server::holdAnswers(bool hold)
{
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    released_.notify_all();
}

void Server::setAnswerJson(const std::string& json)
{
    std::lock_guard lock(mutex_);
    options_.answerJson = json;
}

void Server::run()
{
    while (!stop_) {
        pollfd p {listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        serve(fd);
        ::close(fd);
    }
}

std::string Server::answerFor(const Request& r) const
{
    if (!options_.answerJson.empty()) return options_.answerJson;
    // Seeded news, each older than the mark (or than now for an empty mark), newest first.
    // On a clock of its own the latest news (action 0) are those up to its now, whatever the
    // terminal's mark (its own clock, not the market's), and none is dated after it.
    const std::time_t now = (options_.clock ? options_.clock() : standin::Now()) + 8 * 3600;
    std::time_t from = parseTime(r.newsCatchTime);
    if (!from || (options_.clock && (r.action == "0" || from > now))) from = now;
    std::string json = "{\"newsJsonData\":[";
    for (int i = 1; i <= options_.count; ++i) {
        // The times are market time (UTC+8) read as UTC; the feed's item of that minute.
        const std::time_t t = from - 60 * i;
        const standin::SeededFlash item = standin::SeededFlashAt(kFeedSeed, std::int64_t(t) - 8 * 3600);
        if (i > 1) json += ",";
        // Short and long items by turns, the first short.
        json += "{\"IsShortNews\":\"" + std::string(i % 2 ? "1" : "0") + "\",\"NewsTitle\":\"" + item.title
            + "\",\"CreateDate\":\"" + timeText(t) + "\",\"newsID\":\"H" + std::to_string(long(t)) + "\",\"Level\":\""
            + std::to_string(item.level) + "\"}";
    }
    return json + "]}";
}

void Server::serve(int fd)
{
    std::string head, content;
    if (!standin::ReadHttpRequest(fd, kRequestMax, head, content)) return;
    if (head.rfind("GET /getTent", 0) == 0) {
        {
            std::lock_guard lock(mutex_);
            ++calendarGets_;
        }
        const std::string page = "<html><head><meta charset=\"utf-8\"><title>财经日历</title></head>"
                                 "<body><h3 id=\"here\">财经日历</h3><p>今日无重要经济数据公布</p></body></html>";
        const std::string out = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
            + std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
        std::size_t sent = 0;
        while (sent < out.size()) {
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += std::size_t(n);
        }
        return;
    }
    Request r = ReadRequest(content, options_.key);
    Mode mode;
    std::string json;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(r);
    }
    {
        std::unique_lock lock(mutex_);
        while (hold_ && !stop_) released_.wait_for(lock, std::chrono::milliseconds(100));
        mode = options_.mode;
        json = answerFor(r);
    }
    if (mode == Mode::drop) return;
    std::string body
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\""
        + std::string(kEnvelope11) + "\" xmlns:ns=\"" + kServiceNs + "\"><SOAP-ENV:Body>";
    std::string status = "200 OK";
    if (mode == Mode::fault || !r.valid) {
        status = "500 Internal Server Error";
        body += "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>"
            + escape(r.valid ? "refused" : r.problem) + "</faultstring></SOAP-ENV:Fault>";
    } else {
        body += "<ns:conditionalCatchNewsResponse><newsJson>" + escape(json)
            + "</newsJson></ns:conditionalCatchNewsResponse>";
    }
    body += "</SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
    const std::string out = "HTTP/1.1 " + status
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::send(fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

}  // namespace newsws
