// A stand-in research-report web service on 127.0.0.1: report lists for codes in the comma
// format (header line first), documents by their WJ and the instruments' F10 texts, over HTTP;
// on demand it answers 404, leaves out Content-Length or holds a body half sent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace webserver {

// Where the service answers: the list of the codes in "codes", the document of "wj".
inline constexpr const char* kListPath = "/yjbg/list";
inline constexpr const char* kFilePath = "/yjbg/file";

enum class Mode {
    answer,    // as asked
    notFound,  // 404 with a page and its length
    noLength,  // the body without Content-Length, ended by closing
    holdBody,  // the length and half the body, then nothing until stopped
};

struct Request {
    std::string method;
    std::string target;  // path and query
    std::string headers;
    std::string body;
};

class Server {
public:
    explicit Server(std::uint16_t port = 0);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool start();
    void stop();
    std::uint16_t port() const { return port_; }
    std::string url(const std::string& pathAndQuery) const;

    void setMode(Mode mode);
    // The seed of the F10 texts' company figures, as the quote server's (1 until set).
    void setSeed(std::uint32_t seed);
    // The list answer (bytes as sent; until set, the seeded GBK list of the asked codes).
    void setListReply(const std::string& bytes);
    void setDocument(const std::string& wj, const std::string& bytes);
    std::vector<Request> requests() const;
    // Waits until a held body is half sent.
    bool waitForHeldBody(int timeoutMs);

private:
    void run();
    void serve(int fd);

    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Mode mode_ = Mode::answer;
    std::uint32_t seed_ = 1;
    std::optional<std::string> listReply_;
    std::map<std::string, std::string> documents_;
    std::vector<Request> requests_;
    bool held_ = false;
};

// The seeded list of comma-separated codes: header WJ,BBRQ,BT,CC,ZZ,PJ,CODE,JC,LX, then three
// reports R1001..R1003 of the last trading days, newest first, dealt over the asked codes the
// market tables list as shares (code and name as the quote server gives them); the header alone
// when they list none of them.
std::string SeededListReply(const std::string& codes);

}  // namespace webserver
