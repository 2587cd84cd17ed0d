// The stand-in research-report web service: one connection at a time, one request each.
#include "tools/webserver/ResearchWebServer.h"

#include "tools/common/StandInHttp.h"
#include "tools/common/StandInSocket.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/webserver/F10Texts.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace webserver {

namespace {

constexpr std::size_t kRequestMax = 1 << 20;

// The update notes the terminal's 升级说明 opens (the server of F10.cfg [IP] ip).
constexpr const char* kUpdateNotesPath = "/Update_Explain.html";
constexpr const char* kUpdateNotesPage =
    "<html><head><meta charset=\"utf-8\"><title>升级说明</title></head><body>"
    "<h3>升级说明</h3><p>本地演示服务的升级说明：当前版本无需升级。</p></body></html>";

// The value of a query parameter ("" when absent); %XX decoded.
std::string QueryValue(const std::string& target, const std::string& name)
{
    const std::size_t q = target.find('?');
    if (q == std::string::npos)
        return {};
    std::size_t at = q + 1;
    while (at < target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos)
            end = target.size();
        const std::string pair = target.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) {
            std::string raw = eq == std::string::npos ? std::string() : pair.substr(eq + 1), out;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '%' && i + 2 < raw.size() &&
                    std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
                    std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
                    out.push_back(char(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16)));
                    i += 2;
                } else {
                    out.push_back(raw[i]);
                }
            }
            return out;
        }
        at = end + 1;
    }
    return {};
}

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

std::string Head(const std::string& status, const std::string& type, std::size_t length,
                 bool withLength, const std::string& extra = {})
{
    std::string head =
        "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nConnection: close\r\n" + extra;
    if (withLength)
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    return head + "\r\n";
}

// The seeded reports (GBK: 年度策略 by 宏远研究's 王磊, "四季度回顾, 维持评级" by 北辰证券's 李娜,
// a title with a comma inside quotes, 季报点评 by 东岳研究's 赵勇).
struct SeededReport {
    const char* wj;
    const char* title;
    const char* desk;
    const char* author;
    const char* grade;
    const char* kind;
};
constexpr SeededReport kSeededReports[] = {
    {"R1001", "\xC4\xEA\xB6\xC8\xB2\xDF\xC2\xD4", "\xBA\xEA\xD4\xB6\xD1\xD0\xBE\xBF", "\xCD\xF5\xC0\xDA", "A", "2"},
    {"R1002", "\"\xCB\xC4\xBC\xBE\xB6\xC8\xBB\xD8\xB9\xCB, \xCE\xAC\xB3\xD6\xC6\xC0\xBC\xB6\"",
     "\xB1\xB1\xB3\xBD\xD6\xA4\xC8\xAF", "\xC0\xEE\xC4\xC8", "B", "1"},
    {"R1003", "\xBC\xBE\xB1\xA8\xB5\xE3\xC6\xC0", "\xB6\xAB\xD4\xC0\xD1\xD0\xBE\xBF", "\xD5\xD4\xD3\xC2", "A", "0"},
};

bool IsSeededReport(const std::string& wj)
{
    for (const SeededReport& r : kSeededReports)
        if (wj == r.wj)
            return true;
    return false;
}

}  // namespace

std::string SeededListReply(const std::string& codes)
{
    std::string reply = "WJ,BBRQ,BT,CC,ZZ,PJ,CODE,JC,LX\r\n";
    // The asked codes the tables list as shares, with the names the quote server gives them.
    std::vector<std::pair<std::string, std::string>> shares;
    std::size_t at = 0;
    while (at <= codes.size()) {
        std::size_t end = codes.find(',', at);
        if (end == std::string::npos)
            end = codes.size();
        const std::string code = codes.substr(at, end - at);
        if (const std::vector<std::uint8_t> image = ListedShareImage(code); !image.empty())
            shares.emplace_back(code, quoteserver::ListedName(image.data()));
        at = end + 1;
    }
    if (shares.empty())
        return reply;
    // Published on the last trading days, newest first, dealt over the asked shares in turn.
    const std::vector<std::int32_t> dates = quoteserver::SeededHistoryDates(int(std::size(kSeededReports)));
    for (std::size_t i = 0; i < std::size(kSeededReports); ++i) {
        const SeededReport& r = kSeededReports[i];
        const auto& [code, name] = shares[i % shares.size()];
        reply += std::string(r.wj) + "," + std::to_string(dates[i]) + "," + r.title + "," + r.desk + "," +
                 r.author + "," + r.grade + "," + code + "," + name + "," + r.kind + "\r\n";
    }
    return reply;
}

Server::Server(std::uint16_t port) : port_(port) {}

Server::~Server()
{
    stop();
}

bool Server::start()
{
    listenFd_ = standin::ListenOnLoopback(port_, &port_);
    if (listenFd_ < 0)
        return false;
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Server::stop()
{
    stop_ = true;
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

std::string Server::url(const std::string& pathAndQuery) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void Server::setSeed(std::uint32_t seed)
{
    std::lock_guard lock(mutex_);
    seed_ = seed;
}

void Server::setMode(Mode mode)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void Server::setListReply(const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    listReply_ = bytes;
}

void Server::setDocument(const std::string& wj, const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    documents_[wj] = bytes;
}

std::vector<Request> Server::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

bool Server::waitForHeldBody(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return held_; });
}

void Server::run()
{
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        serve(fd);
        ::close(fd);
    }
}

void Server::serve(int fd)
{
    Request r;
    if (!standin::ReadHttpRequest(fd, kRequestMax, r.headers, r.body))
        return;
    const std::string line = r.headers.substr(0, r.headers.find("\r\n"));
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = line.find(' ', sp1 + 1);
    r.method = line.substr(0, sp1);
    r.target = sp1 == std::string::npos ? std::string() : line.substr(sp1 + 1, sp2 - sp1 - 1);
    Mode mode;
    std::uint32_t seed = 1;
    std::string body;
    bool found = true;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(r);
        mode = mode_;
        seed = seed_;
        const std::string path = r.target.substr(0, r.target.find('?'));
        if (path == kListPath) {
            body = listReply_ ? *listReply_ : SeededListReply(QueryValue(r.target, "codes"));
        } else if (path == kFilePath) {
            const std::string wj = QueryValue(r.target, "wj");
            const auto it = documents_.find(wj);
            if (it != documents_.end())
                body = it->second;
            else if (!wj.empty() && (listReply_ ? listReply_->find(wj + ",") != std::string::npos : IsSeededReport(wj)))
                body = "%PDF-1.4 report " + wj + "\n";
            else
                found = false;
        } else if (path == kUpdateNotesPath) {
            body = kUpdateNotesPage;
        } else if (std::string text = SeededTextPage(path, seed); !text.empty()) {
            body = std::move(text);
        } else {
            found = false;
        }
    }
    if (mode == Mode::notFound || !found) {
        const std::string page = "<html><body>404 Not Found</body></html>";
        SendAll(fd, Head("404 Not Found", "text/html", page.size(), true) + page);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    const std::string path = r.target.substr(0, r.target.find('?'));
    // The text pages are GBK text, so a browser shows them as they are.
    std::string type = r.target.rfind(kListPath, 0) == 0 ? "text/plain"
                             : path == kUpdateNotesPath       ? "text/html; charset=utf-8"
                             : !SeededTextPage(path, seed).empty()  ? "text/plain; charset=gbk"
                                                              : "application/octet-stream";
    // A report document comes as a file of its own name, as a research service sends it: a
    // browser saves it rather than showing it.
    std::string extra;
    if (path == kFilePath) {
        const std::string wj = QueryValue(r.target, "wj");
        const bool pdf = body.rfind("%PDF", 0) == 0;
        if (pdf)
            type = "application/pdf";
        std::string safe;
        for (char c : wj)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
                safe.push_back(c);
        extra = "Content-Disposition: attachment; filename=\"" + (safe.empty() ? "report" : safe) +
                (pdf ? ".pdf" : ".txt") + "\"\r\n";
    }
    if (mode == Mode::noLength) {
        SendAll(fd, Head("200 OK", type, 0, false, extra) + body);
        return;
    }
    if (mode == Mode::holdBody) {
        SendAll(fd, Head("200 OK", type, body.size(), true, extra) + body.substr(0, body.size() / 2));
        {
            std::lock_guard lock(mutex_);
            held_ = true;
        }
        changed_.notify_all();
        // Until the client gives up (closes) or the server stops.
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            char byte[256];
            if (::poll(&p, 1, 100) > 0 && ::recv(fd, byte, sizeof byte, 0) <= 0)
                break;
        }
        return;
    }
    SendAll(fd, Head("200 OK", type, body.size(), true, extra) + body);
}

}  // namespace webserver
