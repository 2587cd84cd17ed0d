// The desktop's proxy setting as the environment gives it (http_proxy, all_proxy).
#pragma once

#include <optional>
#include <string>

namespace plat {

struct SystemProxy {
    enum class Kind { Http, Socks4, Socks4a, Socks5 };
    Kind kind = Kind::Http;
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
};

// The HTTP proxy (http_proxy, HTTP_PROXY) when one is set, else the proxy for everything
// (all_proxy, ALL_PROXY); nothing when neither is set or the value can't be read.
std::optional<SystemProxy> systemProxy();

// Reads one proxy value: "[scheme://][user[:password]@]host[:port][/]". Schemes http, https,
// socks4, socks4a, socks5 and socks5h; no scheme means http. The port defaults to 80 for
// http, 443 for https and 1080 for socks.
std::optional<SystemProxy> parseProxyValue(const std::string& value);

}  // namespace plat
