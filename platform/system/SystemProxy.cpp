#include "platform/system/SystemProxy.h"

#include <cstdlib>

namespace plat {

namespace {

std::string envValue(const char* lower, const char* upper)
{
    for (const char* name : {lower, upper}) {
        if (const char* v = std::getenv(name); v && *v)
            return v;
    }
    return {};
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// User and password in a URL are percent-encoded.
std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

std::optional<SystemProxy> parseProxyValue(const std::string& value)
{
    std::string rest = value;
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.pop_back();
    std::size_t lead = rest.find_first_not_of(" \t");
    if (lead == std::string::npos)
        return std::nullopt;
    rest.erase(0, lead);

    SystemProxy proxy;
    int defaultPort = 80;
    if (const std::size_t sep = rest.find("://"); sep != std::string::npos) {
        std::string scheme = rest.substr(0, sep);
        for (char& c : scheme)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        rest.erase(0, sep + 3);
        if (scheme == "http") {
            proxy.kind = SystemProxy::Kind::Http;
        } else if (scheme == "https") {
            proxy.kind = SystemProxy::Kind::Http;
            defaultPort = 443;
        } else if (scheme == "socks4") {
            proxy.kind = SystemProxy::Kind::Socks4;
            defaultPort = 1080;
        } else if (scheme == "socks4a") {
            proxy.kind = SystemProxy::Kind::Socks4a;
            defaultPort = 1080;
        } else if (scheme == "socks5" || scheme == "socks5h" || scheme == "socks") {
            proxy.kind = SystemProxy::Kind::Socks5;
            defaultPort = 1080;
        } else {
            return std::nullopt;
        }
    }
    if (const std::size_t slash = rest.find('/'); slash != std::string::npos)
        rest.erase(slash);
    if (const std::size_t at = rest.rfind('@'); at != std::string::npos) {
        const std::string login = rest.substr(0, at);
        rest.erase(0, at + 1);
        const std::size_t colon = login.find(':');
        proxy.user = percentDecoded(login.substr(0, colon));
        if (colon != std::string::npos)
            proxy.password = percentDecoded(login.substr(colon + 1));
    }
    proxy.port = defaultPort;
    std::string host = rest;
    if (!host.empty() && host.front() == '[') {
        // A bracketed IPv6 address.
        const std::size_t close = host.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        std::string after = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            rest = after.substr(1);
        } else {
            rest.clear();
        }
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) {
        rest = host.substr(colon + 1);
        host.erase(colon);
    } else {
        rest.clear();
    }
    if (!rest.empty()) {
        int port = 0;
        for (char c : rest) {
            if (c < '0' || c > '9')
                return std::nullopt;
            port = port * 10 + (c - '0');
            if (port > 65535)
                return std::nullopt;
        }
        if (port == 0)
            return std::nullopt;
        proxy.port = port;
    }
    if (host.empty())
        return std::nullopt;
    proxy.host = host;
    return proxy;
}

std::optional<SystemProxy> systemProxy()
{
    const std::string http = envValue("http_proxy", "HTTP_PROXY");
    if (!http.empty()) {
        if (auto proxy = parseProxyValue(http))
            return proxy;
    }
    const std::string all = envValue("all_proxy", "ALL_PROXY");
    if (!all.empty())
        return parseProxyValue(all);
    return std::nullopt;
}

}  // namespace plat
