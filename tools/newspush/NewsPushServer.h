// A stand-in flash-news push server on 127.0.0.1: it checks each login, answers it with a
// status and sends seeded news or the frames a test hands it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace newspush {

struct Options {
    std::uint16_t port = 0;  // 0: a free port
    int status = 0;  // the login reply's status; a refused login is closed after it
    bool reply = true;  // answer the login at all
    int seedIntervalMs = 0;  // seeded news every so often to each logged-in client; 0: none
    unsigned seed = 1;
    // The clock the seeded news are dated by (UTC seconds); the stand-ins' own when not set.
    std::function<std::time_t()> clock;
};

// A frame as the server sends it (frame kind 2 unless told otherwise).
std::string Frame(std::uint16_t type, const std::string& payload, std::uint8_t kind = 2);
// A frame whose length field says `length`, whatever the bytes that follow.
std::string FrameWithLength(std::int32_t length, std::uint16_t type, const std::string& payload);

class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool start();
    void stop();
    std::uint16_t port() const { return port_; }

    // Connections accepted so far, and the logins (the 40 bytes of each valid one).
    int connections() const;
    std::vector<std::string> logins() const;
    // Logins that were malformed (wrong length, kind, type or protocol word).
    int badLogins() const;
    bool waitForLogins(std::size_t n, int timeoutMs) const;
    bool waitForConnections(int n, int timeoutMs) const;
    // Sends bytes to the connection that logged in last; false when it is gone.
    bool sendToLatest(const std::string& bytes);
    // Whether the latest connection is still open (neither side has closed it).
    bool latestOpen() const;
    bool waitLatestClosed(int timeoutMs) const;

private:
    struct Client {
        int fd = -1;
        std::string in;
        bool loggedIn = false;
        bool refused = false;
    };
    void run();
    void handleLogin(Client& c);
    void seedNews();

    Options options_;
    int listenFd_ = -1;
    int wakeFd_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Client> clients_;
    std::vector<std::string> logins_;
    int connections_ = 0;
    int badLogins_ = 0;
    int latestFd_ = -1;
    bool latestOpen_ = false;
    unsigned seeded_ = 0;
    // The minute of the last flash item and how many went in it, and the last titles pushed: a
    // feed paced faster than a headline a minute pushes no title twice.
    std::int64_t flashMinute_ = -1;
    int flashesInMinute_ = 0;
    std::deque<std::string> recentTitles_;
};

}  // namespace newspush
