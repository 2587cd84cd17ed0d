#include "simtrade/request/ExchangeRequests.h"

#include "common/TextScramble.h"
#include "common/UrlText.h"
#include "platform/base/Text.h"

namespace exchange_requests_detail {

std::string Base(const std::string& host, int port) { return "http://" + host + ":" + std::to_string(port) + "/"; }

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

std::string QueryName(const std::string& url)
{
    const std::size_t q = url.find('?');
    if (q == std::string::npos) return {};
    const std::size_t eq = url.find('=', q + 1);
    return url.substr(q + 1, eq == std::string::npos ? std::string::npos : eq - q);
}
