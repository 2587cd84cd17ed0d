#include "info/web/LoginCredentials.h"

#include "info/web/InfoLinks.h"
#include "data/comm/LoginAccount.h"

#include "common/settings/FilterMenuPath.h"
#include "common/UrlText.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/base/Text.h"

#include <algorithm>

std::string g_szUserName;
std::string g_szUserPassword;

void SetLoginCredentials(const std::string& user, const std::string& password)
{
    g_szUserName = std::string(plat::utf8FirstChars(user, kLoginTextLimit));
    g_szUserPassword = std::string(plat::utf8FirstChars(password, kLoginTextLimit));
}

void ClearLoginCredentials()
{
    g_szUserName.clear();
    g_szUserPassword.clear();
}

namespace {

constexpr const char* kUserNameMark = "%username%";
constexpr const char* kPasswordMark = "%password%";
constexpr const char* kServerIpSection = "服务器IP";
constexpr const char* kServerIpKey = "ip";
constexpr const char* kPasswordHostsKey = "密码网址主机";
constexpr const char* kInfoPasswordHostSection = "选项";
constexpr const char* kInfoPasswordHostKey = "资讯口令站点";

void ReplaceEvery(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

void AppendHosts(const std::string& listed, std::vector<std::string>& hosts)
{
    for (std::size_t start = 0; start <= listed.size();) {
        const std::size_t end = std::min(listed.find(',', start), listed.size());
        std::string host = plat::toLowerAscii(plat::trimWhite(std::string_view(listed).substr(start, end - start)));
        if (!host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end())
            hosts.push_back(std::move(host));
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> AccountPasswordHosts()
{
    const std::string profile = CPublicData::MainProfilePath();
    std::string listed = IniReadString(kServerIpSection, kPasswordHostsKey, "", profile);
    if (listed.empty()) {
        const std::string ip = IniReadString(kServerIpSection, kServerIpKey, "", profile);
        listed = ip.find("://") == std::string::npos ? GetUrlHost("http://" + ip) : GetUrlHost(ip);
    }
    std::vector<std::string> hosts;
    AppendHosts(listed, hosts);
    AppendHosts(IniGetStringDef(kInfoPasswordHostSection, kInfoPasswordHostKey, "", GetFilterMenuCfgPath()), hosts);
    return hosts;
}

std::string ExpandAccountPlaceholders(const std::string& text)
{
    std::string out = text;
    ReplaceEvery(out, kUserNameMark, UrlEncodeComponent(g_szUserName));
    if (out.find(kPasswordMark) == std::string::npos) return out;
    const std::vector<std::string> hosts = AccountPasswordHosts();
    const bool allowed = GetUrlScheme(text) == "https" &&
                         std::find(hosts.begin(), hosts.end(), GetUrlHost(text)) != hosts.end();
    ReplaceEvery(out, kPasswordMark, allowed ? UrlEncodeComponent(g_szUserPassword) : std::string());
    return out;
}

LinkFill LoginLinkFill(const std::string& code)
{
    return LinkFill{GetLoginUserName(), GetLoginPassword(), code, AccountPasswordHosts()};
}
