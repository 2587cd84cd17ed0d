// A stand-in news web service on 127.0.0.1: it answers conditionalCatchNews over HTTP POST,
// checking the envelope, the element order and the request key, and serves the financial
// calendar page at GET /getTent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace newsws {

enum class Mode { answer, fault, drop };

struct Options {
    std::uint16_t port = 0;  // 0: a free port
    std::string key = "orvexnewskey0001";  // the service key shared with the client
    Mode mode = Mode::answer;
    int count = 3;  // seeded news per answer
    std::string answerJson;  // when set, the "newsJson" of every answer
    // The clock the seeded news are dated by (UTC seconds); the stand-ins' own when not set.
    std::function<std::time_t()> clock;
};

// One request as the service read it.
struct Request {
    std::string key;
    std::string clientTime;
    std::string newsCatchTime;
    std::string action;
    bool valid = false;  // envelope, namespace, order and key all right
    std::string problem;  // why not
};

class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool start();
    void stop();
    std::uint16_t port() const { return port_; }
    std::vector<Request> requests() const;
    // How many times the calendar page was asked for.
    int calendarGets() const;
    void setMode(Mode mode);
    void setAnswerJson(const std::string& json);
    // While held, a request is read and recorded but its answer waits (for a slow service).
    void holdAnswers(bool hold);

private:
    void run();
    void serve(int fd);
    std::string answerFor(const Request& r) const;

    Options options_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    std::vector<Request> requests_;
    int calendarGets_ = 0;
};

// The parts of a request envelope (exposed for the program's self-check).
Request ReadRequest(const std::string& xml, const std::string& serviceKey);

}  // namespace newsws
