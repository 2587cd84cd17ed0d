#include "platform/system/Http.h"
#include "platform/system/HttpTransfer.h"
#include "platform/system/Library.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<int> g_longestTransferMs{kHttpLongestTransferMs};
constexpr mode_t kDownloadMode = 0644;

bool isHttpUrl(const std::string& url)
{
    const std::string lower = toLowerAscii(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// The transfer library, beside this one, loaded with the first transfer and kept to the end;
// null (with the reason in *why) when it can't be.
const detail::HttpTransferEntry* transferEntry(std::string* why)
{
    static std::string failure;
    static const detail::HttpTransferEntry* entry = []() -> const detail::HttpTransferEntry* {
        std::string why;
        auto* fn = loadFunctionBeside<detail::HttpTransferEntryFn>(reinterpret_cast<const void*>(&transferEntry),
                                                                  "libplat_http.so", "orvexHttpTransfer", &why);
        if (!fn) {
            failure = "the HTTP library could not be loaded: " + why;
            return nullptr;
        }
        const detail::HttpTransferEntry* found = fn();
        if (!found || found->version != detail::kHttpTransferVersion) {
            failure = "the HTTP library does not fit this program";
            return nullptr;
        }
        return found;
    }();
    if (!entry && why)
        *why = failure;
    return entry;
}

long totalTimeoutOf(const HttpOptions& o)
{
    const int longest = g_longestTransferMs.load();
    return static_cast<long>(o.totalTimeoutMs <= 0 || o.totalTimeoutMs > longest ? longest : o.totalTimeoutMs);
}

HttpResponse perform(const std::string& url, const std::string* postBody, const std::string& contentType,
                     int fd, const HttpOptions& o)
{
    HttpResponse r;
    if (!isHttpUrl(url)) {
        r.error = HttpError::BadUrl;
        r.errorText = "not an http or https URL";
        return r;
    }
    std::string why;
    const detail::HttpTransferEntry* transfer = transferEntry(&why);
    if (!transfer) {
        r.errorText = why;
        return r;
    }
    const auto start = std::chrono::steady_clock::now();
    const long total = totalTimeoutOf(o);
    for (int attempt = 0;; ++attempt) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const long left = total - static_cast<long>(spent.count());
        if (attempt > 0 && left <= 0)
            return r;  // the last try's failure stands
        bool notConnected = false;
        r = transfer->performOnce(url, postBody, contentType, fd, o, std::max(left, 1L), &notConnected);
        r.tries = attempt + 1;
        if (!notConnected || attempt >= o.connectRetries)
            return r;
    }
}

HttpResponse performToFile(const std::string& url, const std::string* postBody, const std::string& contentType,
                           const std::string& path, const HttpOptions& o)
{
    HttpResponse r;
    if (path.empty()) {
        r.error = HttpError::File;
        r.errorText = "no target file";
        return r;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + (folder.ends_with('/') ? "" : "/") + "." + leaf + ".part-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        r.error = HttpError::File;
        r.errorText = "cannot create a file beside " + path;
        return r;
    }
    r = perform(url, postBody, contentType, fd, o);
    bool keep = r.ok();
    if (keep && (::fchmod(fd, kDownloadMode) != 0 || ::fsync(fd) != 0))
        keep = false;
    if (::close(fd) != 0)
        keep = false;
    if (keep && ::rename(temp.c_str(), path.c_str()) != 0)
        keep = false;
    if (keep)
        syncFolderOf(path);
    if (!keep) {
        ::unlink(temp.c_str());
        if (r.error == HttpError::None && r.status >= 200 && r.status < 300) {
            r.error = HttpError::File;
            r.errorText = "cannot write " + path;
        }
    }
    return r;
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (equalsNoCase(key, name))
            return value;
    return {};
}

void setHttpLongestTransferForTests(int ms)
{
    g_longestTransferMs = ms > 0 ? ms : kHttpLongestTransferMs;
}

HttpResponse httpGet(const std::string& url, const HttpOptions& options)
{
    return perform(url, nullptr, {}, -1, options);
}

HttpResponse httpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      const HttpOptions& options)
{
    return perform(url, &body, contentType, -1, options);
}

HttpResponse httpGetToFile(const std::string& url, const std::string& path, const HttpOptions& options)
{
    return performToFile(url, nullptr, {}, path, options);
}

HttpResponse httpPostToFile(const std::string& url, const std::string& body, const std::string& contentType,
                            const std::string& path, const HttpOptions& options)
{
    return performToFile(url, &body, contentType, path, options);
}

}  // namespace plat
