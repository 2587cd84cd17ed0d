#include "frame/download/HttpDownload.h"

#include "platform/base/Text.h"
#include "platform/system/Http.h"

#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::atomic<int> g_liveHttpTasks{0};
// Set by the worker that runs; one exchange, so two workers started together can't both pass.
std::atomic<bool> g_httpDownloadRunning{false};

std::mutex g_retrySleepMutex;
std::function<void(int)> g_retrySleep;

void PauseBeforeHttpRetry(int ms)
{
    std::function<void(int)> sleep;
    {
        std::lock_guard lock(g_retrySleepMutex);
        sleep = g_retrySleep;
    }
    if (sleep)
        sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool IsHostChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '.' || c == ':';
}

std::string UpperHttpAscii(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "Name: value" lines of the caller's header text; lines without a name are left out.
std::vector<std::pair<std::string, std::string>> SplitHttpHeaderLines(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0)
            out.emplace_back(std::string(plat::trimWhite(line.substr(0, colon))),
                             std::string(plat::trimWhite(line.substr(colon + 1))));
        start = end + 1;
    }
    return out;
}

}  // namespace

HttpDownloadTask::HttpDownloadTask() { ++g_liveHttpTasks; }
HttpDownloadTask::~HttpDownloadTask() { --g_liveHttpTasks; }
int HttpDownloadTask::LiveCount() { return g_liveHttpTasks.load(); }

void ParseHttpUrl(const std::string& url, std::string& scheme, std::size_t schemeSize, std::string& host,
                  std::size_t hostSize, std::string& path, std::size_t pathSize, int& port)
{
    scheme.clear();
    host.clear();
    path.clear();
    port = kHttpDefaultPort;
    const std::string upper = UpperHttpAscii(url);
    std::size_t pos = 0;
    const std::size_t colon = upper.find(':');
    if (colon != std::string::npos) {
        scheme = upper.substr(0, std::min(colon, schemeSize));
        pos = colon + 1;
    } else {
        scheme = "HTTP";
    }
    if (upper.compare(pos, 2, "//") == 0)
        pos += 2;
    std::size_t hostEnd = pos;
    while (hostEnd < upper.size() && IsHostChar(upper[hostEnd]))
        ++hostEnd;
    std::string hostPart = upper.substr(pos, hostEnd - pos);
    path = url.substr(hostEnd, pathSize);
    const std::size_t portColon = hostPart.find(':');
    if (portColon != std::string::npos) {
        const std::string digits = hostPart.substr(portColon + 1);
        hostPart.resize(portColon);
        int value = 0;
        for (char c : digits) {
            if (!std::isdigit(static_cast<unsigned char>(c)) || value > 65535)
                break;
            value = value * 10 + (c - '0');
        }
        port = value;
    }
    host = hostPart.substr(0, hostSize);
}

int HttpRequest(const std::string& url, const std::string& extraHeaders, const std::string* body,
                HttpResult& result, std::int32_t /*value*/, std::string& error)
{
    result = HttpResult{};
    std::string scheme, host, path;
    int port = kHttpDefaultPort;
    ParseHttpUrl(url, scheme, kHttpSchemeSize, host, kHttpHostSize, path, kHttpPathSize, port);
    // Plain HTTP only, as the servers of the express download speak it.
    if (scheme != "HTTP") {
        error = kHttpProtocolError;
        return 1;
    }
    if (host.empty() || port <= 0 || port > 65535) {
        error = kHttpConnectError;
        return 1;
    }
    std::string target = path.empty() ? "/" : path;
    if (target.front() != '/')
        target.insert(0, "/");
    const std::string address = "http://" + host + ":" + std::to_string(port) + target;

    plat::HttpOptions options;
    options.userAgent = "Mozilla/4.0";
    options.decodeContent = true;
    options.headers = {{"Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
                                  "application/msword, application/vnd.ms-powerpoint, */*"},
                       {"Accept-Language", "en-us"}};
    for (auto& header : SplitHttpHeaderLines(extraHeaders))
        options.headers.push_back(std::move(header));
    const plat::HttpResponse answer =
        body ? plat::httpPost(address, *body, {}, options) : plat::httpGet(address, options);
    if (answer.error == plat::HttpError::Connect || answer.error == plat::HttpError::BadUrl) {
        error = kHttpConnectError;
        return 1;
    }
    result.header = answer.rawHeaders;
    // The status line's own number, not a "200 OK" anywhere in the headers.
    if (answer.error != plat::HttpError::None || answer.status != 200) {
        error = kHttpStatusError;
        return 1;
    }
    result.body = answer.body;
    result.nBodyLength = static_cast<std::int32_t>(result.body.size());
    if (result.body.empty()) {
        error = kHttpLengthError;
        return 1;
    }
    return 0;
}

int HttpDownLoad(const char* url, const char* saveName, const char* /*fileName*/, std::int32_t wParam,
                 std::int32_t value, plat::WindowId window, plat::MsgId message, HttpResult& result,
                 std::string& error)
{
    if (!url || !saveName)
        return 0;
    result = HttpResult{};
    if (HttpRequest(url, {}, nullptr, result, value, error) != 0)
        return -1;
    if (plat::isWindow(window))
        plat::sendMessage(window, message, static_cast<plat::WParam>(wParam), reinterpret_cast<plat::LParam>(&result));
    return 0;
}

void HttpDownloadThread(HttpDownloadTask* taskIn)
{
    std::unique_ptr<HttpDownloadTask> task(taskIn);
    if (!task)
        return;
    task->nBusy = 1;
    if (g_httpDownloadRunning.exchange(true))
        return;  // the running download keeps the flag
    HttpResult result;
    std::string error;
    for (int attempt = 0; attempt < kHttpDownloadTries; ++attempt) {
        if (HttpDownLoad(task->strUrl.c_str(), task->strSaveName.c_str(), task->strFileName.c_str(), task->wParam,
                         task->nValue, task->hWnd, task->nMessage, result, error) == 0)
            break;
        result = HttpResult{};
        PauseBeforeHttpRetry(kHttpRetryPauseMs);
    }
    result = HttpResult{};
    g_httpDownloadRunning = false;
}

bool StartHttpDownload(const std::string& url, const std::string& saveName, const std::string& fileName,
                       std::int32_t wParam, std::int32_t value, plat::WindowId window, plat::MsgId message)
{
    auto task = std::make_unique<HttpDownloadTask>();
    task->strUrl = url;
    task->strSaveName = saveName;
    task->strFileName = fileName;
    task->wParam = wParam;
    task->nValue = value;
    task->hWnd = window;
    task->nMessage = message;
    try {
        std::thread(HttpDownloadThread, task.get()).detach();
    } catch (const std::system_error&) {
        return false;
    }
    task.release();  // the worker owns it now
    return true;
}

bool IsHttpDownloadRunning() { return g_httpDownloadRunning.load(); }

void SetHttpRetrySleepForTests(std::function<void(int ms)> sleep)
{
    std::lock_guard lock(g_retrySleepMutex);
    g_retrySleep = std::move(sleep);
}
