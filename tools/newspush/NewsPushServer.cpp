// The stand-in push server: one thread polling the listener and the clients.
#include "tools/newspush/NewsPushServer.h"
#include "tools/common/SeededNews.h"
#include "tools/common/StandInClock.h"
#include "tools/common/StandInSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace newspush {

namespace {

constexpr std::size_t kLoginFrameSize = 40;

void put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

std::uint32_t get32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + i]);
    return v;
}

bool sendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

std::string FrameWithLength(std::int32_t length, std::uint16_t type, const std::string& payload)
{
    std::string f(16, '\0');
    put32(f, 0, std::uint32_t(length));
    f[6] = 2;
    f[8] = char(type & 0xFF);
    f[9] = char(type >> 8);
    return f + payload;
}

std::string Frame(std::uint16_t type, const std::string& payload, std::uint8_t kind)
{
    std::string f = FrameWithLength(std::int32_t(16 + payload.size()), type, payload);
    f[6] = char(kind);
    return f;
}

Server::Server(Options options)
    : options_(options)
{
}

Server::~Server() { stop(); }

bool Server::start()
{
    listenFd_ = standin::ListenOnLoopback(options_.port, &port_, 8);
    if (listenFd_ < 0) return false;
    if (::pipe(wakeFd_) != 0) return false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Server::stop()
{
    stop_ = true;
    if (wakeFd_[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_[1], &b, 1);
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    for (Client& c : clients_) ::close(c.fd);
    clients_.clear();
    for (int& fd : wakeFd_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void Server::handleLogin(Client& c)
{
    if (c.in.size() < kLoginFrameSize) return;
    const std::string frame = c.in.substr(0, kLoginFrameSize);
    c.in.erase(0, kLoginFrameSize);
    const bool good = get32(frame, 0) == kLoginFrameSize && frame[4] == 0 && frame[5] == 0
        && frame[6] == 1 && frame[7] == 0 && std::uint8_t(frame[8]) == 0x01
        && std::uint8_t(frame[9]) == 0x02 && get32(frame, 10 - 2) == 0x0201 && get32(frame, 12) == 0
        && get32(frame, 16) == 189;
    if (!good) {
        ++badLogins_;
        changed_.notify_all();
        return;
    }
    c.loggedIn = true;
    logins_.push_back(frame);
    latestFd_ = c.fd;
    latestOpen_ = true;
    changed_.notify_all();
    if (!options_.reply) return;
    std::string status(4, '\0');
    put32(status, 0, std::uint32_t(options_.status));
    sendAll(c.fd, Frame(513, status));
    if (options_.status != 0) c.refused = true;  // sent away once answered
}

void Server::seedNews()
{
    const unsigned n = ++seeded_;
    const long now = long(options_.clock ? options_.clock() : standin::Now());
    std::string json;
    std::uint16_t type = 514;
    if (n % 5 == 0) {
        type = 518;
        const standin::SeededFigure f = standin::SeededFigureAt(options_.seed, now);
        json = "{\"newsId\":\"E" + std::to_string(n) + "\",\"actionType\":\"1\",\"newsTitle\":\"" + f.name
            + "\",\"country\":\"" + f.country + "\",\"period\":\"" + f.period + "\",\"currentValue\":\"" + f.current
            + "\",\"previousValue\":\"" + f.previous + "\",\"forecaseValue\":\"" + f.forecast + "\",\"newsAnalysis\":\""
            + f.analysis + "\",\"importantLevel\":" + std::to_string(f.level) + ",\"publishtime\":" + std::to_string(now) + "}";
    } else {
        if (now / 60 != flashMinute_) {
            flashMinute_ = now / 60;
            flashesInMinute_ = 0;
        }
        // The minute's headline first (the news service's history gives it for the minute), then
        // headlines of their own; one of the last few titles again is passed over.
        standin::SeededFlash item = standin::SeededFlashAt(options_.seed, now, flashesInMinute_++);
        for (int tries = 0; tries < 64 && std::find(recentTitles_.begin(), recentTitles_.end(), item.title) !=
                                              recentTitles_.end(); ++tries)
            item = standin::SeededFlashAt(options_.seed, now, flashesInMinute_++);
        recentTitles_.push_back(item.title);
        if (recentTitles_.size() > 16) recentTitles_.pop_front();
        json = "{\"IsShortNews\":" + std::string(item.brief ? "1" : "0") + ",\"NewsAct\":1,\"NewsID\":\"S"
            + std::to_string(n) + "\",\"NewsTitle\":\"" + item.title + "\",\"TimeStamp\":" + std::to_string(now)
            + ",\"Level\":" + std::to_string(item.level) + ",\"NewsType\":" + std::to_string(item.kind) + "}";
    }
    const std::string frame = Frame(type, json);
    for (Client& c : clients_)
        if (c.loggedIn) sendAll(c.fd, frame);
}

void Server::run()
{
    auto nextSeed
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.seedIntervalMs);
    while (!stop_) {
        std::vector<pollfd> fds {{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        {
            std::lock_guard lock(mutex_);
            for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
        }
        int timeout = 200;
        if (options_.seedIntervalMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                nextSeed - std::chrono::steady_clock::now());
            timeout = int(std::max<long long>(0, std::min<long long>(timeout, left.count())));
        }
        ::poll(fds.data(), fds.size(), timeout);
        if (stop_) break;
        std::lock_guard lock(mutex_);
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                clients_.push_back({fd, {}, false, false});
                ++connections_;
                changed_.notify_all();
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            auto it = std::find_if(clients_.begin(), clients_.end(),
                [&](const Client& c) { return c.fd == fds[i].fd; });
            if (it == clients_.end()) continue;
            char buf[4096];
            const ssize_t n = ::recv(it->fd, buf, sizeof buf, 0);
            if (n <= 0) {
                if (it->fd == latestFd_) latestOpen_ = false;
                ::close(it->fd);
                clients_.erase(it);
                changed_.notify_all();
                continue;
            }
            it->in.append(buf, std::size_t(n));
            if (!it->loggedIn) handleLogin(*it);
            if (it->refused) {
                if (it->fd == latestFd_) latestOpen_ = false;
                ::close(it->fd);
                clients_.erase(it);
                changed_.notify_all();
            }
        }
        if (options_.seedIntervalMs > 0 && std::chrono::steady_clock::now() >= nextSeed) {
            seedNews();
            nextSeed = std::chrono::steady_clock::now()
                + std::chrono::milliseconds(options_.seedIntervalMs);
        }
    }
}

int Server::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

std::vector<std::string> Server::logins() const
{
    std::lock_guard lock(mutex_);
    return logins_;
}

int Server::badLogins() const
{
    std::lock_guard lock(mutex_);
    return badLogins_;
}

bool Server::waitForLogins(std::size_t n, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return logins_.size() >= n; });
}

bool Server::waitForConnections(int n, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return connections_ >= n; });
}

bool Server::sendToLatest(const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    return latestOpen_ && sendAll(latestFd_, bytes);
}

bool Server::latestOpen() const
{
    std::lock_guard lock(mutex_);
    return latestOpen_;
}

bool Server::waitLatestClosed(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return !latestOpen_; });
}

}  // namespace newspush
