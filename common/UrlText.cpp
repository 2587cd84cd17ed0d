#include "common/UrlText.h"

#include "platform/base/Text.h"

#include <algorithm>

namespace {

bool IsUrlUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string PercentEncode(std::string_view text, bool blankAsPlus)
{
    std::string out;
    for (unsigned char c : text) {
        if (IsUrlUnreserved(c)) {
            out += static_cast<char>(c);
            continue;
        }
        if (blankAsPlus && c == ' ') {
            out += '+';
            continue;
        }
        out += '%';
        out += HexDigit(c >> 4);
        out += HexDigit(c & 0xF);
    }
    return out;
}

} // namespace

char HexDigit(unsigned value)
{
    static const char kHex[] = "0123456789ABCDEF";
    return kHex[value & 0xF];
}

std::string UrlEncodeComponent(std::string_view text) { return PercentEncode(text, false); }

std::string UrlEncode(const std::string& bytes)
{
    return PercentEncode(std::string_view(bytes).substr(0, bytes.find('\0')), true);
}

std::string GetUrlScheme(std::string_view url)
{
    const std::size_t at = url.find("://");
    if (at == std::string_view::npos) return {};
    return plat::toLowerAscii(url.substr(0, at));
}

std::string GetUrlHost(std::string_view url)
{
    const std::size_t at = url.find("://");
    if (at == std::string_view::npos) return {};
    std::string_view rest = url.substr(at + 3);
    // A user part before "@" is no host.
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    const std::size_t user = authority.rfind('@');
    if (user != std::string_view::npos) authority = authority.substr(user + 1);
    // An IPv6 address stands in brackets, its colons no port.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string() : plat::toLowerAscii(authority.substr(1, close - 1));
    }
    const std::size_t port = authority.find(':');
    return plat::toLowerAscii(authority.substr(0, port));
}

std::string GetUrlOrigin(std::string_view url)
{
    // A file address has no origin to list.
    const std::string host = GetUrlHost(url);
    if (host.empty() || GetUrlScheme(url) == "file") return {};
    const std::size_t at = url.find("://");
    std::string_view rest = url.substr(at + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t user = authority.rfind('@');
    if (user != std::string_view::npos) authority = authority.substr(user + 1);
    return GetUrlScheme(url) + "://" + plat::toLowerAscii(authority);
}

std::string UrlDecodeText(std::string_view text)
{
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string UrlDecodeFormValue(std::string_view text)
{
    std::string blanks(text);
    std::replace(blanks.begin(), blanks.end(), '+', ' ');
    return UrlDecodeText(blanks);
}

std::string LocalPathOfFileUrl(std::string_view url)
{
    constexpr std::string_view kScheme = "file:";
    if (url.size() < kScheme.size() || plat::toLowerAscii(url.substr(0, kScheme.size())) != kScheme) return {};
    std::string_view rest = url.substr(kScheme.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    // "file:///p" and "file://localhost/p" name the local "/p"; another host is no local file.
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return {};
        const std::string host = plat::toLowerAscii(rest.substr(0, slash));
        if (!host.empty() && host != "localhost") return {};
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest.front() != '/') return {};
    return UrlDecodeText(rest);
}

std::string HtmlEscapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}
