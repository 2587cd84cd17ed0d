#include "info/dialogs/InfoDownload.h"

#include "common/comm/CommLibraryAbi.h"
#include "info/InfoTextFile.h"
#include "info/service/BaseOracleTable.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/system/Http.h"

#include <cstdlib>

namespace {

constexpr std::size_t kFetchShortestUrl = 4;
constexpr const char* kFetchUrlPrefix = "URL:";
constexpr std::size_t kFetchUrlPrefixDrop = 5;
// The service's one request header; the agent is part of its value, as the service expects.
constexpr const char* kFetchAcceptHeader = "Accept";
constexpr const char* kFetchAcceptValue = "*/*   User-Agent:HttpClient   ";
constexpr const char* kFetchPartSuffix = ".part";
constexpr std::uint64_t kFetchMaxFileBytes = 512ull * 1024 * 1024;

void PostDownloadText(plat::WindowId window, bool show, const char* text)
{
    if (show && window)
        plat::postMessage(window, plat::registerMessage(kDownloadMessageName), 0,
                          std::make_unique<std::string>(text));
}

void PostDownloadProgress(plat::WindowId window, std::int32_t total, std::int32_t received)
{
    if (!window)
        return;
    auto record = std::make_unique<DownloadProgressRecord>();
    record->total = total;
    record->received = received;
    plat::postMessage(window, plat::registerMessage(kCommDataMessageName), kDownloadProgressCode,
                      std::move(record));
}

std::string FetchDocument(std::string url, const std::string& filePath, bool show,
                          plat::WindowId notify, bool wantText, const plat::Event* stop,
                          bool* stopped)
{
    if (url.size() <= kFetchShortestUrl) {
        PostDownloadText(notify, show, kTextBadUrlFormat);
        return {};
    }
    if (plat::equalsNoCase(url.substr(0, 4), kFetchUrlPrefix))
        url.erase(0, kFetchUrlPrefixDrop);
    const std::string scheme = plat::toLowerAscii(url.substr(0, url.find("://")));
    if (url.find("://") == std::string::npos || (scheme != "http" && scheme != "https")) {
        PostDownloadText(notify, show, kTextBadUrl);
        return {};
    }
    if (!filePath.empty() && !plat::makeFileDirs(filePath)) {
        PostDownloadText(notify, show, kTextCannotCreateFile);
        return {};
    }
    plat::HttpOptions options;
    options.proxy.type = plat::ProxyType::System;
    options.followRedirects = false;
    options.userAgent.clear();
    options.headers.emplace_back(kFetchAcceptHeader, kFetchAcceptValue);
    options.maxBodyBytes = kFetchMaxFileBytes;
    std::int32_t lastTotal = -1, lastReceived = -1;
    options.progress = [&](std::uint64_t received, std::uint64_t total, std::uint64_t,
                           std::uint64_t) {
        if (stop && stop->isSet()) {
            if (stopped)
                *stopped = true;
            return false;
        }
        // Bytes without an announced length: the answer can't be taken, so stop reading it.
        if (received > 0 && total == 0)
            return false;
        if (total > 0 &&
            (std::int32_t(total) != lastTotal || std::int32_t(received) != lastReceived)) {
            lastTotal = std::int32_t(total);
            lastReceived = std::int32_t(received);
            PostDownloadProgress(notify, lastTotal, lastReceived);
        }
        return true;
    };
    const bool toFile = !filePath.empty() && !wantText;
    const std::string part = filePath + kFetchPartSuffix;
    const plat::HttpResponse response = toFile ? plat::httpPostToFile(url, "", "", part, options)
                                               : plat::httpPost(url, "", "", options);
    const std::string length = response.header("Content-Length");
    if (!response.ok() || length.empty()) {
        if (response.error == plat::HttpError::BadUrl)
            PostDownloadText(notify, show, kTextBadUrl);
        else if (response.error == plat::HttpError::File)
            PostDownloadText(notify, show, kTextCannotCreateFile);
        if (toFile)
            plat::removeFile(part);
        return {};
    }
    if (toFile) {
        if (!plat::renameFile(part, filePath)) {
            plat::removeFile(part);
            PostDownloadText(notify, show, kTextCannotCreateFile);
            return {};
        }
        return "1";
    }
    if (!filePath.empty() && !plat::writeFileAtomic(filePath, response.body)) {
        PostDownloadText(notify, show, kTextCannotCreateFile);
        return {};
    }
    return wantText ? response.body : std::string("1");
}

}  // namespace

std::string HttpFetchToFile(const std::string& url, const std::string& filePath, bool showMessages,
                            plat::WindowId notifyWindow, bool wantText)
{
    return FetchDocument(url, filePath, showMessages, notifyWindow, wantText, nullptr, nullptr);
}

int AttachmentDownloadThread(std::unique_ptr<HttpDownloadParams> params)
{
    if (!params)
        return 0;
    bool stopped = false;
    const bool done = !FetchDocument(params->url, params->filePath, params->showMessages != 0,
                                     params->notifyWindow, false, params->stopEvent.get(), &stopped)
                           .empty();
    plat::postMessage(params->notifyWindow, plat::WM_COMMAND, plat::IDCANCEL, 0);
    if (params->stopEvent)
        params->stopEvent->reset();
    return done && !stopped ? 1 : 0;
}

int WriteTextToFile(const std::string& text, const std::string& path)
{
    return WriteTextFile(text, path) ? 1 : 0;
}

int ReadWholeFile(std::vector<std::uint8_t>& out, const std::string& path)
{
    if (!out.empty() || path.empty())
        return 0;
    std::string bytes;
    if (!plat::readFile(path, bytes, kFetchMaxFileBytes) || bytes.empty())
        return 0;
    out.assign(bytes.begin(), bytes.end());
    return 1;
}

int LoadLineList(std::vector<std::string>& lines, const std::string& path,
                 const std::string& defaultText)
{
    lines.clear();
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(bytes, path)) {
        if (!defaultText.empty() && !plat::fileExists(path))
            WriteTextToFile(defaultText, path);
        return 0;
    }
    const std::string text = plat::textFileToUtf8(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> all;
    SplitString(text, all, "\r\n");
    for (std::string& line : all)
        if (line.rfind(";", 0) != 0 && line.rfind("；", 0) != 0)
            lines.push_back(std::move(line));
    return lines.empty() ? 0 : 1;
}

int FindStringFrom(const std::vector<std::string>& lines, const std::string& text, int start)
{
    if (text.empty() || start < 0 || start >= int(lines.size()))
        return -1;
    for (std::size_t i = std::size_t(start); i < lines.size(); ++i)
        if (lines[i] == text)
            return int(i);
    return -1;
}
