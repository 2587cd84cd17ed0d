// The current user's Internet settings that the connections follow: the system proxy and the
// automatic dial-up entry.
#pragma once

#include "common/settings/CommSettingsRecords.h"

#include <string>

// Proxy types of the proxy record.
constexpr int kProxySocks4 = 0;
constexpr int kProxyHttpConnect = 1;
constexpr int kProxySocks5 = 2;
constexpr int kProxySocks4Local = 5;

// Fills the proxy record from the system's proxy setting; non-zero when one is set, else 0
// with the record untouched. The option is kept for the callers and not read.
int ReadSystemProxy(ProxyInfo& proxy, int option = 0);

// The system's automatic dial-up entry: there is no dial-up networking here, so always 0 with
// an empty entry name and the flag 0.
int ReadSystemAutodial(int* noNetAutodial, std::string& entryName);
