#include "common/UrlText.h"

#include "platform/base/Text.h"

namespace {

bool IsUrlUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string UrlEncodeComponent(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (IsUrlUnreserved(c)) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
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
    const std::size_t port = authority.find(':');
    return plat::toLowerAscii(authority.substr(0, port));
}
