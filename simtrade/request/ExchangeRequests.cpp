#include "simtrade/request/ExchangeRequests.h"

#include "common/TextScramble.h"
#include "common/UrlText.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"

namespace exchange_requests_detail {

// An address "https://host" is talked to over https; "http://host" and a bare host over http.
std::string Base(const std::string& address, int port)
{
    const std::string given = GetUrlScheme(address);
    const bool web = given == "https" || given == "http";
    const std::string scheme = given == "https" ? "https://" : "http://";
    std::string host = web ? address.substr(given.size() + 3) : address;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return scheme + host + ":" + std::to_string(port) + "/";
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
    return GetUrlScheme(url) == "http" && !plat::isLocalServerAddress(url);
}

bool MaySendPassword(ExchangeData& data, const std::string& url, const std::function<bool(const std::string&)>& ask)
{
    if (!CarriesPasswordInTheClear(url)) return true;
    const std::string host = GetUrlHost(url);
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
