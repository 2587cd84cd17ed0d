// Between the HTTP calls and the transfers themselves, which live in a library of their own
// (libplat_http.so beside this one) loaded with the first transfer: libcurl and the libraries
// under it cost every start their loading, and a start asks nothing over HTTP.
#pragma once

#include "platform/system/Http.h"

#include <string>

namespace plat::detail {

// The HTTP library's one export, "orvexHttpTransfer".
struct HttpTransferEntry {
    int version;
    // One exchange of `url` within totalMs (POST when postBody is set; the body into fd when it
    // is not -1); *notConnected tells a failure before any connection stood.
    HttpResponse (*performOnce)(const std::string& url, const std::string* postBody, const std::string& contentType,
                                int fd, const HttpOptions& options, long totalMs, bool* notConnected);
};
inline constexpr int kHttpTransferVersion = 1;
using HttpTransferEntryFn = const HttpTransferEntry*();

}  // namespace plat::detail
