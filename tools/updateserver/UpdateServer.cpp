#include "tools/updateserver/UpdateServer.h"
#include "tools/common/StandInSocket.h"
#include "updater/UpdateManifest.h"

#include "platform/base/Path.h"
#include "platform/system/Signature.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

constexpr const char* kListName = "UpdateConfig.ini";
constexpr const char* kSigSuffix = ".sig";
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr int kReadTimeoutMs = 5000;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool sendAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

void reply(int fd, int status, const char* reason, const std::string& body)
{
    sendAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

bool isCodeFile(const std::string& path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* ext : {".so", ".exe", ".dll", ".ocx"}) {
        const std::string e = ext;
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    std::string data;
    return plat::readFile(path, data) && data.compare(0, 4,
                                                      std::string("\x7F"
                                                                  "ELF",
                                                                  4)) == 0;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Files below the root, relative with "/" separators, sorted.
std::vector<std::string> filesBelow(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        out.push_back(std::filesystem::relative(it->path(), root).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

UpdateServer::UpdateServer(std::string root) : m_root(plat::withSlash(root)) {}

UpdateServer::~UpdateServer()
{
    stop();
}

bool UpdateServer::start(int port)
{
    std::uint16_t bound = 0;
    m_listen = standin::ListenOnLoopback(std::uint16_t(port), &bound);
    if (m_listen < 0) return false;
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        stop();
        return false;
    }
    m_port = bound;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void UpdateServer::holdOnce(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdPath = path;
    m_holdReleased = false;
}

void UpdateServer::releaseHold()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdReleased = true;
    }
    m_holdChanged.notify_all();
}

void UpdateServer::stop()
{
    releaseHold();
    if (m_thread.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::string UpdateServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void UpdateServer::failOnce(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failOnce[path] = 1;
}

std::vector<std::string> UpdateServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void UpdateServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        answer(fd);
        ::close(fd);
    }
}

void UpdateServer::answer(int fd)
{
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kReadTimeoutMs) <= 0) return;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, std::size_t(n));
        if (request.size() > kMaxRequestBytes) return reply(fd, 413, "Too Large", {});
    }
    const std::size_t sp1 = request.find(' ');
    const std::size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    if (sp2 == std::string::npos || request.compare(0, sp1, "GET") != 0)
        return reply(fd, 400, "Bad Request", {});
    const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string path = percentDecode(target.substr(0, target.find('?')));
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    bool fail = false;
    bool hold = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(target);
        if (auto it = m_failOnce.find(path); it != m_failOnce.end()) {
            m_failOnce.erase(it);
            fail = true;
        }
        if (!m_holdPath.empty() && path == m_holdPath) {
            m_holdPath.clear();
            hold = true;
        }
    }
    if (fail) return reply(fd, 503, "Service Unavailable", {});
    // Only files below the root: every component a plain name.
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        if (!plat::isSafeFileName(
                path.substr(start, slash == std::string::npos ? slash : slash - start)))
            return reply(fd, 404, "Not Found", {});
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string body;
    if (!plat::readFile(m_root + path, body)) return reply(fd, 404, "Not Found", {});
    if (!hold) return reply(fd, 200, "OK", body);
    const std::size_t half = body.size() / 2;
    if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body.substr(0, half)))
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holdChanged.wait(lock, [this] { return m_holdReleased; });
    lock.unlock();
    sendAll(fd, body.substr(half));
}

std::string UpdateServer::publish(int version) const
{
    std::string text = "[FileConfig]\n";
    int n = 0;
    for (const std::string& rel : publishedFiles())
        text += "file" + std::to_string(++n) + "=" + ListedName(rel) + "," +
                std::to_string(version) + "," + baseUrl() + rel + "\n";
    plat::writeFileAtomic(m_root + kListName, text);
    return text;
}

int UpdateServer::signCodeFiles(const std::string& privateKeyBase64) const
{
    if (plat::publicKeyOf(privateKeyBase64).empty()) return -1;
    int signedFiles = 0;
    for (const std::string& rel : filesBelow(m_root)) {
        if (endsWith(rel, kSigSuffix)) continue;
        const std::string path = m_root + rel;
        std::string data;
        if (!isCodeFile(path) || !plat::readFile(path, data)) continue;
        if (plat::writeFileAtomic(path + kSigSuffix, plat::signData(data, privateKeyBase64)))
            ++signedFiles;
    }
    return signedFiles;
}

std::vector<std::string> UpdateServer::publishedFiles() const
{
    std::vector<std::string> out;
    for (const std::string& rel : filesBelow(m_root))
        if (rel != kListName && rel != kManifestPublishedName && !endsWith(rel, kSigSuffix))
            out.push_back(rel);
    return out;
}

int UpdateServer::signManifest(const std::string& privateKeyBase64,
                               const ManifestRelease& release) const
{
    if (plat::publicKeyOf(privateKeyBase64).empty()) return -1;
    std::vector<ManifestFile> covered;
    for (const std::string& rel : publishedFiles()) {
        const std::string sha = plat::sha256OfFile(m_root + rel);
        if (!sha.empty()) covered.push_back({rel, sha, plat::fileSize(m_root + rel)});
    }
    const std::string text = ManifestText(release, covered);
    const std::string path = m_root + kManifestPublishedName;
    if (!plat::writeFileAtomic(path, text) ||
        !plat::writeFileAtomic(path + kManifestSignatureSuffix,
                               plat::signData(text, privateKeyBase64)))
        return -1;
    return int(covered.size());
}
