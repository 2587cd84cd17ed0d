// The stand-in account services: one connection at a time, one request each.
#include "tools/accountweb/AccountWebServer.h"

#include "tools/common/StandInHttp.h"
#include "tools/common/StandInSocket.h"

#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace accountweb {

namespace {

constexpr std::size_t kRequestMax = 64 * 1024;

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

std::string Reply(const std::string& status, const std::string& type, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string Json(const char* code, const std::string& msg)
{
    return std::string("{\"code\":\"") + code + "\",\"msg\":\"" + msg + "\"}";
}

std::string Decode(const std::string& raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '+') {
            out.push_back(' ');
        } else if (raw[i] == '%' && i + 2 < raw.size() && std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
            out.push_back(char(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

}  // namespace

std::string FormValue(const std::string& form, const std::string& key)
{
    std::size_t at = 0;
    while (at <= form.size()) {
        std::size_t end = form.find('&', at);
        if (end == std::string::npos)
            end = form.size();
        const std::string pair = form.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == key)
            return eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1));
        at = end + 1;
    }
    return {};
}

std::string Md5Hex(const std::string& bytes)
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

Server::Server(Options options) : options_(std::move(options))
{
    if (options_.seed) {
        webAccounts_["13900000000"] = "demo123";
        tradingAccounts_["13900000000"] = "demo123";
    }
}

Server::~Server() { Stop(); }

bool Server::Start(std::uint16_t webPort, std::uint16_t accountPort)
{
    webFd_ = standin::ListenOnLoopback(webPort, &webPort_);
    accountFd_ = standin::ListenOnLoopback(accountPort, &accountPort_);
    if (webFd_ < 0 || accountFd_ < 0) {
        Stop();
        return false;
    }
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void Server::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (int* fd : {&webFd_, &accountFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

std::string Server::WebBase() const { return "http://127.0.0.1:" + std::to_string(webPort_); }
std::string Server::AccountHost() const { return "127.0.0.1:" + std::to_string(accountPort_); }

void Server::SetDown(bool down)
{
    std::lock_guard lock(mutex_);
    options_.down = down;
}

void Server::SetReply(const std::string& path, const std::string& line)
{
    std::lock_guard lock(mutex_);
    replies_[path] = line;
}

std::vector<Request> Server::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

bool Server::WebPassword(const std::string& account, std::string* password) const
{
    std::lock_guard lock(mutex_);
    const auto it = webAccounts_.find(account);
    if (it == webAccounts_.end())
        return false;
    if (password)
        *password = it->second;
    return true;
}

bool Server::TradingPassword(const std::string& account, std::string* password) const
{
    std::lock_guard lock(mutex_);
    const auto it = tradingAccounts_.find(account);
    if (it == tradingAccounts_.end())
        return false;
    if (password)
        *password = it->second;
    return true;
}

void Server::Run()
{
    while (!stop_) {
        pollfd p[2] = {{webFd_, POLLIN, 0}, {accountFd_, POLLIN, 0}};
        if (::poll(p, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & POLLIN))
                continue;
            const int fd = ::accept4(p[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            Serve(fd, i == 0 ? webPort_ : accountPort_);
            ::close(fd);
        }
    }
}

void Server::Serve(int fd, int port)
{
    std::string head, body;
    if (!standin::ReadHttpRequest(fd, kRequestMax, head, body))
        return;
    Request r;
    r.port = port;
    r.body = body;
    const std::string line = head.substr(0, head.find("\r\n"));
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = line.find(' ', sp1 == std::string::npos ? line.size() : sp1 + 1);
    r.method = line.substr(0, sp1);
    const std::string target = sp1 == std::string::npos ? std::string() : line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::size_t q = target.find('?');
    r.path = target.substr(0, q);
    r.query = q == std::string::npos ? std::string() : target.substr(q + 1);
    SendAll(fd, Answer(r));
}

std::string Server::Answer(const Request& r)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(r);
    if (options_.down)
        return Reply("503 Service Unavailable", "text/plain", "down\n");
    if (const auto it = replies_.find(r.path); it != replies_.end())
        return Reply("200 OK", "text/plain; charset=utf-8", it->second + "\r\n");
    const bool web = r.port == webPort_;
    const std::string line = web ? AnswerWeb(r) : AnswerTrading(r);
    if (line.empty())
        return Reply("404 Not Found", "text/plain", "no such page\n");
    return Reply("200 OK", web ? "application/json; charset=utf-8" : "text/plain", line + "\r\n");
}

bool Server::DigestMatches(const std::string& form, const std::string& keyText) const
{
    const std::string time = FormValue(form, "time");
    if (time.size() != 10)
        return false;
    return FormValue(form, "cipherText") == Md5Hex(options_.salt + keyText + time.substr(0, 9));
}

std::string Server::AnswerWeb(const Request& r)
{
    if (r.method != "POST")
        return {};
    const std::string& f = r.body;
    if (r.path == kLoginPath) {
        const std::string account = FormValue(f, "Account");
        if (!DigestMatches(f, account))
            return Json("2", "校验失败");
        const auto it = webAccounts_.find(account);
        if (it == webAccounts_.end() || it->second != FormValue(f, "Psw"))
            return Json("1", "账号或密码错误");
        return "{\"code\":\"0\",\"msg\":\"登录成功\",\"token\":\"" + Md5Hex(account + it->second) + "\"}";
    }
    if (r.path == kSmsPath) {
        const std::string mobile = FormValue(f, "mobile");
        if (!DigestMatches(f, mobile))
            return Json("2", "校验失败");
        const std::string type = FormValue(f, "sentType");
        const bool known = webAccounts_.count(mobile) != 0;
        if (type == "100" && known)
            return Json("1", "该手机号已注册");
        if (type == "2" && !known)
            return Json("1", "该手机号未注册");
        if (type != "100" && type != "2")
            return Json("1", "类型错误");
        return Json("0", "成功");
    }
    if (r.path == kRegisterPath) {
        const std::string mobile = FormValue(f, "Account");
        if (!DigestMatches(f, mobile))
            return Json("2", "校验失败");
        if (FormValue(f, "ActivationCode") != options_.code)
            return Json("1", "验证码错误");
        if (webAccounts_.count(mobile))
            return Json("1", "该手机号已注册");
        webAccounts_[mobile] = FormValue(f, "Psw");
        return Json("0", "成功");
    }
    if (r.path == kUpdatePwdPath) {
        const std::string mobile = FormValue(f, "Account");
        if (!DigestMatches(f, mobile))
            return Json("2", "校验失败");
        if (FormValue(f, "ActivationCode") != options_.code)
            return Json("1", "验证码错误");
        const auto it = webAccounts_.find(mobile);
        if (it == webAccounts_.end())
            return Json("1", "该手机号未注册");
        it->second = FormValue(f, "newPsw");
        return Json("0", "成功");
    }
    return {};
}

std::string Server::AnswerTrading(const Request& r)
{
    if (r.method != "GET")
        return {};
    const std::string name = FormValue(r.query, "name");
    const std::string pass = FormValue(r.query, "pass");
    // The client counts a line without "1" as a registration and a line with "0" as a reset.
    if (r.path == kTradingRegisterPath) {
        if (name.empty() || pass.empty())
            return "-1";
        if (FormValue(r.query, "key") != options_.registerKey)
            return "11";
        if (tradingAccounts_.count(name))
            return "1";
        tradingAccounts_[name] = pass;
        return "0";
    }
    if (r.path == kTradingResetPath) {
        const auto it = tradingAccounts_.find(name);
        if (name.empty() || pass.empty() || it == tradingAccounts_.end())
            return "1";
        it->second = pass;
        return "0";
    }
    return {};
}

}  // namespace accountweb
