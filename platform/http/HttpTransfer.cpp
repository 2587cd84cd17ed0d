// The HTTP transfers on libcurl, in a library of their own (libplat_http.so beside
// libplat_system.so) loaded with the first transfer: curl and the twenty-odd TLS, name, proxy and
// directory libraries under it would otherwise be loaded, and searched by every symbol lookup,
// at each start, before anything asks for a page over HTTP.
#include "platform/system/HttpTransfer.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <memory>
#include <mutex>

#include <curl/curl.h>

namespace plat {

namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kSecureProtocols = "https";


struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string* body = nullptr;  // null when the body goes to fd
    int fd = -1;
    std::uint64_t received = 0;
    std::uint64_t cap = 0;
    bool tooLarge = false;
    bool fileFailed = false;
    bool cancelled = false;
    bool headersTooLarge = false;
    bool firstLine = false;   // stop at the body's first line feed
    bool lineDone = false;    // stopped there (or at the cap): a complete exchange
    std::size_t headerBytes = 0;  // of the current answer
    const HttpProgress* progress = nullptr;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string rawHeaders;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * count;
    if (t->firstLine) {
        const size_t room = static_cast<size_t>(t->cap - t->received);
        const void* lf = std::memchr(data, '\n', len);
        size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) + 1 : len;
        bool done = lf != nullptr;
        if (take >= room) {
            take = room;
            done = true;
        }
        t->received += take;
        if (t->body)
            t->body->append(data, take);
        else if (!writeFully(t->fd, data, take)) {
            t->fileFailed = true;
            return 0;
        }
        if (!done)
            return len;
        t->lineDone = true;
        return 0;  // ends the transfer here
    }
    if (len > t->cap - t->received) {
        t->tooLarge = true;
        return 0;
    }
    t->received += len;
    if (!t->body) {
        if (!writeFully(t->fd, data, len)) {
            t->fileFailed = true;
            return 0;
        }
        return len;
    }
    t->body->append(data, len);
    return len;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * count;
    std::string_view line(data, len);
    // Each answer (an interim one, or one before a redirect) starts with its status line,
    // whatever the case of its protocol name.
    if (line.size() >= 5 && equalsNoCase(line.substr(0, 5), "HTTP/")) {
        t->headers.clear();
        t->headerBytes = len;
        t->rawHeaders.assign(line);
        return len;
    }
    t->headerBytes += len;
    if (t->headerBytes > kHttpMaxHeaderBytes) {
        t->headersTooLarge = true;
        return 0;
    }
    t->rawHeaders.append(line);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return len;
    if (t->headers.size() == kHttpMaxHeaderCount) {
        t->headersTooLarge = true;
        return 0;
    }
    t->headers.emplace_back(std::string(trimWhite(line.substr(0, colon))),
                            std::string(trimWhite(line.substr(colon + 1))));
    return len;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* t = static_cast<Transfer*>(user);
    bool go = true;
    try {
        go = (*t->progress)(static_cast<std::uint64_t>(dlNow), static_cast<std::uint64_t>(dlTotal),
                            static_cast<std::uint64_t>(ulNow), static_cast<std::uint64_t>(ulTotal));
    } catch (...) {
        go = false;  // nothing may escape into curl
    }
    if (!go)
        t->cancelled = true;
    return go ? 0 : 1;
}

bool isHttpsUrl(const std::string& url)
{
    return toLowerAscii(url.substr(0, 8)).starts_with("https://");
}

HttpError errorOf(CURLcode code, const Transfer& t)
{
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY:
        return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return t.cancelled ? HttpError::Cancelled : HttpError::Transfer;
    case CURLE_WRITE_ERROR:
        if (t.lineDone && !t.fileFailed)
            return HttpError::None;
        if (t.tooLarge || t.headersTooLarge)
            return HttpError::TooLarge;
        return t.fileFailed ? HttpError::File : HttpError::Transfer;
    default:
        return HttpError::Transfer;
    }
}

long proxyTypeOf(ProxyType type)
{
    switch (type) {
    case ProxyType::Socks4:
        return CURLPROXY_SOCKS4A;
    case ProxyType::Socks5:
        return CURLPROXY_SOCKS5_HOSTNAME;
    default:
        return CURLPROXY_HTTP;
    }
}

// Whether a failed exchange never reached the peer: worth another try.
bool connectionNotMade(CURLcode code, CURL* c)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return true;
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        return curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK && connected == 0;
    }
    default:
        return false;
    }
}

// One exchange within totalMs; *notConnected tells a failure before any connection stood.
HttpResponse performOnce(const std::string& url, const std::string* postBody, const std::string& contentType,
                         int fd, const HttpOptions& o, long totalMs, bool* notConnected)
{
    HttpResponse r;
    *notConnected = false;
    globalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        r.errorText = "cannot start a transfer";
        return r;
    }
    CURL* c = curl.get();
    Transfer t;
    t.body = fd < 0 ? &r.body : nullptr;
    t.fd = fd;
    t.cap = o.maxBodyBytes;
    t.firstLine = o.firstLineOnly;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // What began encrypted stays encrypted.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, isHttpsUrl(url) ? kSecureProtocols : kAllowedProtocols);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(o.connectTimeoutMs, 1)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMs);
    if (o.http10)
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    if (!o.userAgent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.c_str());
    if (!o.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, o.caFile.c_str());
    if (o.decodeContent)
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // An announced length over the cap stops before the body starts (a first line is cut there).
    if (!o.firstLineOnly)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::uint64_t>(o.maxBodyBytes, INT64_MAX)));
    if (o.progress) {
        t.progress = &o.progress;
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    }

    if (o.proxy.type == ProxyType::System) {
        // Left unset, curl takes the proxy variables of the environment.
    } else if (o.proxy.type == ProxyType::None || o.proxy.host.empty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, "");  // and not the environment's
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, o.proxy.host.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(o.proxy.port));
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, proxyTypeOf(o.proxy.type));
        curl_easy_setopt(c, CURLOPT_NOPROXY, "");
        if (!o.proxy.user.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, o.proxy.user.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, o.proxy.password.c_str());
        }
    }

    curl_slist* raw = nullptr;
    for (const auto& [name, value] : o.headers)
        raw = curl_slist_append(raw, (name + ": " + value).c_str());
    if (postBody) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        if (!contentType.empty())
            raw = curl_slist_append(raw, ("Content-Type: " + contentType).c_str());
        raw = curl_slist_append(raw, "Expect:");  // no wait for "100 Continue"
    }
    std::unique_ptr<curl_slist, SlistDeleter> headerList(raw);
    if (raw)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, raw);

    const CURLcode code = curl_easy_perform(c);
    *notConnected = connectionNotMade(code, c);
    r.error = errorOf(code, t);
    if (code != CURLE_OK)
        r.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    char* effective = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        r.effectiveUrl = effective;
    r.headers = std::move(t.headers);
    r.rawHeaders = std::move(t.rawHeaders);
    if (r.error != HttpError::None)
        r.body.clear();  // a cut-off body is no body
    return r;
}

constexpr detail::HttpTransferEntry kEntry{detail::kHttpTransferVersion, &performOnce};

}  // namespace

}  // namespace plat

extern "C" __attribute__((visibility("default"))) const plat::detail::HttpTransferEntry* orvexHttpTransfer() {
  return &plat::kEntry;
}
