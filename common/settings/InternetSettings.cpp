#include "common/settings/InternetSettings.h"

#include "platform/system/SystemProxy.h"

int ReadSystemProxy(ProxyInfo& proxy, int)
{
    const auto system = plat::systemProxy();
    if (!system)
        return 0;
    // Host names are ASCII (or punycode); a longer one than the field is refused, not cut.
    if (system->host.size() >= ProxyInfo::kAddressWidth || system->user.size() >= ProxyInfo::kUserWidth ||
        system->password.size() >= ProxyInfo::kPasswordWidth)
        return 0;
    int type = kProxyHttpConnect;
    switch (system->kind) {
    case plat::SystemProxy::Kind::Http: type = kProxyHttpConnect; break;
    case plat::SystemProxy::Kind::Socks4: type = kProxySocks4Local; break;
    case plat::SystemProxy::Kind::Socks4a: type = kProxySocks4; break;
    case plat::SystemProxy::Kind::Socks5: type = kProxySocks5; break;
    }
    proxy.Zero();
    proxy.SetRawText(ProxyInfo::kUser, ProxyInfo::kUserWidth, system->user);
    proxy.SetRawText(ProxyInfo::kPassword, ProxyInfo::kPasswordWidth, system->password);
    proxy.SetRawText(ProxyInfo::kAddress, ProxyInfo::kAddressWidth, system->host);
    proxy.SetI32(ProxyInfo::kPort, system->port);
    proxy.SetI32(ProxyInfo::kType, type);
    return 1;
}

int ReadSystemAutodial(int* noNetAutodial, std::string& entryName)
{
    entryName.clear();
    if (noNetAutodial)
        *noNetAutodial = 0;
    return 0;
}
