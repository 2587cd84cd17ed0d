#include "simtrade/request/ExchangeRequests.h"

#include "common/TextScramble.h"
#include "common/UrlText.h"
#include "platform/base/Text.h"

namespace exchange_requests_detail {

bool StartsWithNoCase(const std::string& text, const std::string& head)
{
    return text.size() >= head.size() && plat::toLowerAscii(text.substr(0, head.size())) == head;
}

// An address "https://host" is talked to over https; "http://host" and a bare host over http.
std::string Base(const std::string& address, int port)
{
    std::string scheme = "http://", host = address;
    if (StartsWithNoCase(address, "https://")) {
        scheme = "https://";
        host = address.substr(8);
    } else if (StartsWithNoCase(address, "http://")) {
        host = address.substr(7);
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    return scheme + host + ":" + std::to_string(port) + "/";
}

// The host of an http(s) address, without port and brackets, in lower case.
std::string HostOf(const std::string& url)
{
    const std::size_t start = url.find("://");
    if (start == std::string::npos) return {};
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest[0] == '[') return plat::toLowerAscii(rest.substr(1, rest.find(']') - 1));
    return plat::toLowerAscii(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(const std::string& host)
{
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255 || (parts == 0 && part != "127"))
            return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

std::string Scrambled(const std::string& utf8) { return UrlEncodeComponent(ScrambleText(plat::toGbk(utf8))); }

std::string OrderQuery(const ExchangeData& data, const char* name, const std::string& payload)
{
    return Base(data.orderHost, data.orderPort) + "index.aspx?" + name + "=" + Scrambled(payload);
}

} // namespace exchange_requests_detail

using namespace exchange_requests_detail;

std::string LoginUrl(const ExchangeData& data, const std::string& account, const std::string& password)
{
    return OrderQuery(data, "login", account + "|" + password);
}

std::string KeepAliveUrl(const ExchangeData& data) { return OrderQuery(data, "active", data.account + "|" + data.loginToken); }

std::string LogoutUrl(const ExchangeData& data) { return OrderQuery(data, "logout", data.account); }

std::string PlaceOrderUrl(const ExchangeData& data, const std::string& payload) { return OrderQuery(data, "placeorder", payload); }

std::string ChangePasswordUrl(const ExchangeData& data, const std::string& account, const std::string& oldPassword,
                              const std::string& newPassword)
{
    return OrderQuery(data, "chpass", account + "|" + newPassword + "|" + data.loginToken + "|" + oldPassword);
}

std::string AccountDataUrl(const ExchangeData& data)
{
    return Base(data.infoHost, data.infoPort) + "GetUserData.aspx?userid=" + UrlEncodeComponent(data.account);
}

std::string OrderListUrl(const ExchangeData& data, int type)
{
    return Base(data.infoHost, data.infoPort) + "GetOrderData.aspx?userid=" + UrlEncodeComponent(data.account) +
           "&type=" + std::to_string(type) + "&from=1";
}

std::string PricesUrl(const ExchangeData& data) { return Base(data.infoHost, data.infoPort) + "getnewpriceall.aspx"; }

bool CarriesPasswordInTheClear(const std::string& url)
{
    return StartsWithNoCase(url, "http://") && !IsLoopbackHost(HostOf(url));
}

bool MaySendPassword(ExchangeData& data, const std::string& url, const std::function<bool(const std::string&)>& ask)
{
    if (!CarriesPasswordInTheClear(url)) return true;
    const std::string host = HostOf(url);
    const auto known = data.clearTextAnswers.find(host);
    if (known != data.clearTextAnswers.end()) return known->second;
    const bool yes = ask && ask("交易服务器" + host + "不使用加密连接(https)，账号密码将以明文在网络上传送。\n是否仍然发送？");
    data.clearTextAnswers[host] = yes;
    return yes;
}

std::string QueryName(const std::string& url)
{
    const std::size_t q = url.find('?');
    if (q == std::string::npos) return {};
    const std::size_t eq = url.find('=', q + 1);
    return url.substr(q + 1, eq == std::string::npos ? std::string::npos : eq - q);
}
