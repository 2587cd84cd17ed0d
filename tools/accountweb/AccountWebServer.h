// A stand-in for the account web service and the trading-account server on 127.0.0.1: the
// four /auth/ form requests answered with one JSON line (the request digest checked with the
// salt, the SMS code fixed), and on a second port /Register.ashx and /ResetPass.ashx answered
// with one plain line; accounts live in memory. Written apart from the client's code.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace accountweb {

inline constexpr const char* kLoginPath = "/auth/softWareLogin";
inline constexpr const char* kSmsPath = "/auth/sendSms";
inline constexpr const char* kRegisterPath = "/auth/register";
inline constexpr const char* kUpdatePwdPath = "/auth/updatePwd";
inline constexpr const char* kTradingRegisterPath = "/Register.ashx";
inline constexpr const char* kTradingResetPath = "/ResetPass.ashx";

struct Options {
    std::string salt = "orvex-demo-1";  // 12 characters, as the client's default
    std::string code = "246810";        // the SMS code every request must carry
    std::string registerKey = "27";     // the key of the trading-account registration
    bool down = false;                  // every request fails with 503
    bool seed = true;                   // the demo account 13900000000 / demo123 on both sides
};

struct Request {
    int port = 0;        // the port it came in on
    std::string method;  // "GET" or "POST"
    std::string path;    // without the query
    std::string query;   // raw, after "?"
    std::string body;    // raw form body
};

// The form value of a key in a "k=v&k=v" text, "+" and %XX decoded; "" when absent.
std::string FormValue(const std::string& form, const std::string& key);
// MD5 of the bytes as 32 lower-case hex digits.
std::string Md5Hex(const std::string& bytes);

class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on both ports (0: any free one); false when either can't be bound.
    bool Start(std::uint16_t webPort = 0, std::uint16_t accountPort = 0);
    void Stop();
    std::uint16_t WebPort() const { return webPort_; }
    std::uint16_t AccountPort() const { return accountPort_; }
    // "http://127.0.0.1:<web port>" and "127.0.0.1:<account port>", as the client's settings.
    std::string WebBase() const;
    std::string AccountHost() const;

    void SetDown(bool down);
    // Every later request of the path answers this line instead (tests of the reply rules).
    void SetReply(const std::string& path, const std::string& line);
    std::vector<Request> Requests() const;
    // The stored password of a web or trading account; false when there is none.
    bool WebPassword(const std::string& account, std::string* password) const;
    bool TradingPassword(const std::string& account, std::string* password) const;

private:
    void Run();
    void Serve(int fd, int port);
    std::string Answer(const Request& r);
    std::string AnswerWeb(const Request& r);
    std::string AnswerTrading(const Request& r);
    bool DigestMatches(const std::string& form, const std::string& keyText) const;

    Options options_;
    std::uint16_t webPort_ = 0, accountPort_ = 0;
    int webFd_ = -1, accountFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> webAccounts_, tradingAccounts_, replies_;
    std::vector<Request> requests_;
};

}  // namespace accountweb
