// The small HTTP client of the express download: URL parsing, one request, and the worker that
// retries a download and hands the answer to a window.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

// URL part sizes of the client.
inline constexpr std::size_t kHttpSchemeSize = 19;
inline constexpr std::size_t kHttpHostSize = 127;
inline constexpr std::size_t kHttpPathSize = 2047;
inline constexpr int kHttpDefaultPort = 80;
// Tries of one download and the pause after each failed one.
inline constexpr int kHttpDownloadTries = 10;
inline constexpr int kHttpRetryPauseMs = 300;

// The failure texts of a request.
inline constexpr const char* kHttpProtocolError = "strcmp protocol,HTTP failed\r\n";
inline constexpr const char* kHttpConnectError = "请检查网络是否正常。";
inline constexpr const char* kHttpStatusError = "数据传输断开，请重试！";
inline constexpr const char* kHttpLengthError = "length error...\r\n";

// One download, made by StartHttpDownload and owned by its worker.
struct HttpDownloadTask {
    HttpDownloadTask();
    ~HttpDownloadTask();
    HttpDownloadTask(const HttpDownloadTask&) = delete;
    HttpDownloadTask& operator=(const HttpDownloadTask&) = delete;

    std::atomic<std::int32_t> nBusy{0};
    std::string strUrl;
    std::string strSaveName;
    std::string strFileName;
    std::int32_t wParam = 0;
    std::int32_t nValue = 0;
    plat::WindowId hWnd = 0;
    plat::MsgId nMessage = 0;

    // Tasks alive in the process (what the tests see freed).
    static int LiveCount();
};

// What a request received; the receiver of a download reads it during the send only.
struct HttpResult {
    std::string header;  // the header block as received, status line included
    std::string body;    // decoded when it came gzip or deflate coded
    std::int32_t nBodyLength = 0;
    std::int32_t nReserved = 0;
};

// Splits a URL: the scheme and host upper-cased, the path as written, the port (80 unless the
// host names one). A URL without ":" is HTTP from its start.
void ParseHttpUrl(const std::string& url, std::string& scheme, std::size_t schemeSize, std::string& host,
                  std::size_t hostSize, std::string& path, std::size_t pathSize, int& port);

// One HTTP exchange (GET, or POST when body is not null); 0 on a 200 answer with a body,
// otherwise 1 with the failure text in error. extraHeaders are "Name: value\r\n" lines.
int HttpRequest(const std::string& url, const std::string& extraHeaders, const std::string* body,
                HttpResult& result, std::int32_t value, std::string& error);

// One try of a download: 0 on success (the answer sent to a live window with the message,
// wParam and the result's address), -1 on failure, 0 doing nothing when url or saveName is null.
int HttpDownLoad(const char* url, const char* saveName, const char* fileName, std::int32_t wParam,
                 std::int32_t value, plat::WindowId window, plat::MsgId message, HttpResult& result,
                 std::string& error);

// The worker: one download at a time in the process; a task started while another runs is
// dropped. Takes the task.
void HttpDownloadThread(HttpDownloadTask* task);

// Copies the arguments into a task and starts its worker; true when the worker started.
bool StartHttpDownload(const std::string& url, const std::string& saveName, const std::string& fileName,
                       std::int32_t wParam, std::int32_t value, plat::WindowId window, plat::MsgId message);

// Whether a download is running.
bool IsHttpDownloadRunning();
// The pause between tries (tests put a fake clock in; null restores the real one).
void SetHttpRetrySleepForTests(std::function<void(int ms)> sleep);
