// HTTP(S) client on libcurl: GET and POST into memory or a file, with proxy, limits and progress.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

enum class ProxyType {
    None,    // direct; proxy variables of the environment are ignored too
    System,  // the desktop's preconfigured proxy: http_proxy, https_proxy, no_proxy
    Http,
    Socks4,  // the proxy resolves host names (SOCKS4a), as the quote connection does
    Socks5,  // the proxy resolves host names
};

struct ProxySettings {
    ProxyType type = ProxyType::None;
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
};

// Return false to cancel the transfer. Totals are 0 while unknown.
using HttpProgress = std::function<bool(std::uint64_t received, std::uint64_t receiveTotal,
                                        std::uint64_t sent, std::uint64_t sendTotal)>;

constexpr std::uint64_t kHttpDefaultMaxBody = 64ull * 1024 * 1024;
// No exchange runs longer, whatever its time-out says: a peer that trickles bytes can't hold a
// transfer (and its thread) for ever.
constexpr int kHttpLongestTransferMs = 60 * 60 * 1000;
// Caps of one answer's headers; an answer past them fails as TooLarge.
constexpr std::size_t kHttpMaxHeaderCount = 200;
constexpr std::size_t kHttpMaxHeaderBytes = 64 * 1024;

struct HttpOptions {
    int connectTimeoutMs = 15000;
    int totalTimeoutMs = 60000;   // 0 or more than kHttpLongestTransferMs: that longest time
    ProxySettings proxy;
    bool followRedirects = false;
    int maxRedirects = 5;
    std::string userAgent = "Orvex";
    std::uint64_t maxBodyBytes = kHttpDefaultMaxBody;  // a longer answer is aborted
    std::vector<std::pair<std::string, std::string>> headers;  // extra request headers
    std::string caFile;  // PEM certificates to trust in place of the system's; empty: the system's
    HttpProgress progress;
    // Offers "gzip, deflate" and decodes a body sent so; maxBodyBytes caps the decoded bytes.
    bool decodeContent = false;
    // The request goes as HTTP/1.0 (old services answer nothing else).
    bool http10 = false;
    // More tries after a connection that could not be made (refused, not found, its time-out);
    // all tries together stay within the total time-out.
    int connectRetries = 0;
    // The body ends at its first line feed (kept) or at maxBodyBytes, whichever comes first, and
    // the exchange counts as complete: the rest is never read.
    bool firstLineOnly = false;
};

enum class HttpError {
    None,         // the exchange completed (whatever the status code)
    BadUrl,       // not an http or https URL, or malformed
    Connect,      // host not found, refused, proxy failure
    Timeout,
    TooLarge,     // the body passed maxBodyBytes, or the headers their caps
    Cancelled,    // the progress callback said stop
    File,         // the target file could not be written
    Transfer,     // anything else on the way (TLS, broken connection, protocol)
};

struct HttpResponse {
    HttpError error = HttpError::Transfer;
    std::string errorText;  // curl's description of the failure
    int status = 0;         // HTTP status of the last answer (after redirects)
    std::vector<std::pair<std::string, std::string>> headers;  // of the last answer, in order
    std::string rawHeaders;  // the last answer's header block as received, status line included
    std::string body;       // empty when the body went to a file
    std::string effectiveUrl;
    int tries = 0;          // exchanges started: 1, more after connections that were not made

    // The exchange completed with a 2xx status.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    // First header of that name, compared case-insensitively; empty when absent.
    std::string header(const std::string& name) const;
};

HttpResponse httpGet(const std::string& url, const HttpOptions& options = {});
HttpResponse httpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      const HttpOptions& options = {});

// A redirect from https never goes to http.
//
// The body goes to `path` through a temporary file in the same folder, renamed into place only
// when the exchange completed with a 2xx status (and the folder flushed to disk); otherwise nothing is left and an existing file
// stays as it was. A non-2xx status is reported with error None and the status.
HttpResponse httpGetToFile(const std::string& url, const std::string& path, const HttpOptions& options = {});
HttpResponse httpPostToFile(const std::string& url, const std::string& body, const std::string& contentType,
                            const std::string& path, const HttpOptions& options = {});

// Lowers the longest transfer time (tests); 0 goes back to kHttpLongestTransferMs.
void setHttpLongestTransferForTests(int ms);

}  // namespace plat
