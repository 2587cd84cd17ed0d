// A small threaded HTTP server on 127.0.0.1 for the HTTP client tests, optionally behind a
// SOCKS4a or SOCKS5 handshake, and answering absolute-URI requests as an HTTP proxy would.
#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat_test {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::string version;  // "HTTP/1.1" as the request line ends
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string socksTarget;  // host:port asked of the SOCKS front
    std::string socksUser;
    std::string socksPassword;

    std::string header(const std::string& name) const
    {
        for (const auto& [k, v] : headers)
            if (k.size() == name.size() &&
                std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return v;
        return {};
    }
};

enum class Frontend { Http, Socks4, Socks5 };

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(Frontend frontend = Frontend::Http) : m_frontend(frontend)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;  // a free port
        socklen_t len = sizeof(addr);
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        if (::pipe2(m_wake, O_CLOEXEC) != 0)
            return;
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    // What "/verify?..." answers.
    void setVerifyAnswer(const std::string& answer)
    {
        std::lock_guard lock(m_mutex);
        m_verifyAnswer = answer;
    }
    // What a target answers, byte for byte, before the connection closes (a test's own route).
    void setRawAnswer(const std::string& target, const std::string& bytes)
    {
        std::lock_guard lock(m_mutex);
        m_rawAnswers[target] = bytes;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    std::vector<RecordedRequest> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_stopping = true;
        }
        m_stopCv.notify_all();
        if (m_wake[1] >= 0) {
            char c = 0;
            (void)!::write(m_wake[1], &c, 1);
        }
        if (m_acceptor.joinable())
            m_acceptor.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
        }
        for (auto& t : workers)
            t.join();
        for (int fd : {m_listen, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
        m_listen = m_wake[0] = m_wake[1] = -1;
    }

private:
    struct Conn {
        int fd;
        std::string buffer;
    };

    bool stopping() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    void acceptLoop()
    {
        for (;;) {
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents)
                return;
            int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard lock(m_mutex);
            m_workers.emplace_back([this, fd] {
                Conn c{fd, {}};
                serve(c);
                ::close(fd);
            });
        }
    }

    // Reads more bytes into the buffer; false on close, error, stop or 5 s of silence.
    bool fill(Conn& c)
    {
        for (int waited = 0; waited < 5000; waited += 50) {
            if (stopping())
                return false;
            pollfd p{c.fd, POLLIN, 0};
            int r = ::poll(&p, 1, 50);
            if (r == 0)
                continue;
            if (r < 0)
                return false;
            char buf[16384];
            ssize_t n = ::recv(c.fd, buf, sizeof(buf), 0);
            if (n <= 0)
                return false;
            c.buffer.append(buf, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    bool take(Conn& c, size_t n, std::string& out)
    {
        while (c.buffer.size() < n)
            if (!fill(c))
                return false;
        out = c.buffer.substr(0, n);
        c.buffer.erase(0, n);
        return true;
    }

    bool takeCString(Conn& c, std::string& out)
    {
        size_t nul;
        while ((nul = c.buffer.find('\0')) == std::string::npos)
            if (!fill(c))
                return false;
        out = c.buffer.substr(0, nul);
        c.buffer.erase(0, nul + 1);
        return true;
    }

    static void sendAll(int fd, const std::string& data)
    {
        size_t off = 0;
        while (off < data.size()) {
            ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            off += static_cast<size_t>(n);
        }
    }

    bool socks4(Conn& c, RecordedRequest& req)
    {
        std::string head, user, host;
        if (!take(c, 8, head) || head[0] != 4 || head[1] != 1 || !takeCString(c, user))
            return false;
        const int port = (static_cast<unsigned char>(head[2]) << 8) | static_cast<unsigned char>(head[3]);
        const bool named = head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] != 0;  // SOCKS4a
        if (named) {
            if (!takeCString(c, host))
                return false;
        } else {
            host = std::to_string(static_cast<unsigned char>(head[4])) + "." + std::to_string(static_cast<unsigned char>(head[5])) +
                   "." + std::to_string(static_cast<unsigned char>(head[6])) + "." + std::to_string(static_cast<unsigned char>(head[7]));
        }
        req.socksUser = user;
        req.socksTarget = host + ":" + std::to_string(port);
        sendAll(c.fd, std::string("\x00\x5A\x00\x00\x00\x00\x00\x00", 8));
        return true;
    }

    bool socks5(Conn& c, RecordedRequest& req)
    {
        std::string head, methods;
        if (!take(c, 2, head) || head[0] != 5 || !take(c, static_cast<unsigned char>(head[1]), methods))
            return false;
        if (methods.find('\x02') != std::string::npos) {
            sendAll(c.fd, std::string("\x05\x02", 2));
            std::string ver, ulen, user, plen, pass;
            if (!take(c, 1, ver) || !take(c, 1, ulen) || !take(c, static_cast<unsigned char>(ulen[0]), user) ||
                !take(c, 1, plen) || !take(c, static_cast<unsigned char>(plen[0]), pass))
                return false;
            req.socksUser = user;
            req.socksPassword = pass;
            sendAll(c.fd, std::string("\x01\x00", 2));
        } else {
            sendAll(c.fd, std::string("\x05\x00", 2));
        }
        std::string request, host, port;
        if (!take(c, 4, request) || request[1] != 1)
            return false;
        if (request[3] == 3) {
            std::string len;
            if (!take(c, 1, len) || !take(c, static_cast<unsigned char>(len[0]), host))
                return false;
        } else if (request[3] == 1) {
            std::string a;
            if (!take(c, 4, a))
                return false;
            host = std::to_string(static_cast<unsigned char>(a[0])) + "." + std::to_string(static_cast<unsigned char>(a[1])) + "." +
                   std::to_string(static_cast<unsigned char>(a[2])) + "." + std::to_string(static_cast<unsigned char>(a[3]));
        } else {
            return false;
        }
        if (!take(c, 2, port))
            return false;
        req.socksTarget = host + ":" + std::to_string((static_cast<unsigned char>(port[0]) << 8) | static_cast<unsigned char>(port[1]));
        sendAll(c.fd, std::string("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
        return true;
    }

    bool readRequest(Conn& c, RecordedRequest& req)
    {
        size_t end;
        while ((end = c.buffer.find("\r\n\r\n")) == std::string::npos)
            if (!fill(c))
                return false;
        const std::string head = c.buffer.substr(0, end);
        c.buffer.erase(0, end + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t s1 = first.find(' ');
        const size_t s2 = first.find(' ', s1 + 1);
        if (s1 == std::string::npos || s2 == std::string::npos)
            return false;
        req.method = first.substr(0, s1);
        req.target = first.substr(s1 + 1, s2 - s1 - 1);
        req.version = first.substr(s2 + 1);
        while (lineEnd != std::string::npos) {
            size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t v = colon + 1;
                while (v < line.size() && line[v] == ' ')
                    ++v;
                req.headers.emplace_back(line.substr(0, colon), line.substr(v));
            }
            lineEnd = next;
        }
        const std::string length = req.header("Content-Length");
        if (!length.empty() && !take(c, std::stoul(length), req.body))
            return false;
        return true;
    }

    static std::string response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = {}, bool withLength = true)
    {
        std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extraHeaders;
        if (withLength)
            r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return r + "Connection: close\r\n\r\n" + body;
    }

    void serve(Conn& c)
    {
        RecordedRequest req;
        bool ok = true;
        if (m_frontend == Frontend::Socks4)
            ok = socks4(c, req);
        else if (m_frontend == Frontend::Socks5)
            ok = socks5(c, req);
        if (!ok || !readRequest(c, req))
            return;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(req);
        }
        const std::string& t = req.target;
        {
            std::unique_lock lock(m_mutex);
            const auto raw = m_rawAnswers.find(t);
            if (raw != m_rawAnswers.end()) {
                const std::string bytes = raw->second;
                lock.unlock();
                sendAll(c.fd, bytes);
                return;
            }
        }
        auto sizeAfter = [&](const std::string& prefix) { return std::stoul(t.substr(prefix.size())); };
        if (t.starts_with("http://")) {
            sendAll(c.fd, response(200, "OK", "proxied " + t));
        } else if (t.starts_with("/verify?")) {
            // An account verification interface: the answer set by the test.
            std::lock_guard lock(m_mutex);
            sendAll(c.fd, response(200, "OK", m_verifyAnswer));
        } else if (t == "/hello") {
            sendAll(c.fd, response(200, "OK", "hello world", "X-Orvex: yes\r\n"));
        } else if (t == "/echo") {
            sendAll(c.fd, response(200, "OK", req.method + "\n" + req.header("Content-Type") + "\n" + req.body));
        } else if (t == "/missing") {
            sendAll(c.fd, response(404, "Not Found", "not found here"));
        } else if (t == "/redirect") {
            sendAll(c.fd, response(302, "Found", "moved", "Location: /hello\r\n"));
        } else if (t == "/to-plain") {
            sendAll(c.fd, response(302, "Found", "moved", "Location: http://127.0.0.1:" + std::to_string(m_port) + "/hello\r\n"));
        } else if (t == "/to-file-scheme") {
            sendAll(c.fd, response(302, "Found", "moved", "Location: file:///etc/passwd\r\n"));
        } else if (t == "/slow") {
            std::unique_lock lock(m_mutex);
            m_stopCv.wait_for(lock, std::chrono::seconds(10), [this] { return m_stopping; });
            lock.unlock();
            sendAll(c.fd, response(200, "OK", "late"));
        } else if (t.starts_with("/headers/")) {
            // "/headers/<count>/<bytes of each value>"
            const size_t slash = t.find('/', 9);
            const size_t count = std::stoul(t.substr(9, slash - 9));
            const size_t width = slash == std::string::npos ? 1 : std::stoul(t.substr(slash + 1));
            std::string extra;
            for (size_t i = 0; i < count; ++i)
                extra += "X-H" + std::to_string(i) + ": " + std::string(width, 'h') + "\r\n";
            sendAll(c.fd, response(200, "OK", "with headers", extra));
        } else if (t.starts_with("/big/")) {
            sendAll(c.fd, response(200, "OK", std::string(sizeAfter("/big/"), 'x')));
        } else if (t.starts_with("/stream/")) {
            // No length: the body ends when the connection closes.
            size_t left = sizeAfter("/stream/");
            sendAll(c.fd, response(200, "OK", {}, {}, false));
            while (left > 0 && !stopping()) {
                const size_t n = std::min<size_t>(left, 16384);
                const std::string piece(n, 'y');
                if (::send(c.fd, piece.data(), n, MSG_NOSIGNAL) <= 0)
                    return;
                left -= n;
            }
        } else {
            sendAll(c.fd, response(404, "Not Found", "no route"));
        }
    }

    Frontend m_frontend;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopCv;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
    std::vector<RecordedRequest> m_requests;
    std::string m_verifyAnswer = "1|u|p";
    std::map<std::string, std::string> m_rawAnswers;
};

}  // namespace plat_test
