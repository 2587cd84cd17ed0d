#include "platform/system/NetworkState.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace plat {

namespace {

// -1: ask the interfaces; 0 or 1: a test's answer.
std::atomic<int> g_override{-1};

}  // namespace

bool networkAvailable()
{
    const int forced = g_override.load();
    if (forced >= 0)
        return forced == 1;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP))
            continue;
        const int family = it->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return up;
}

void setNetworkAvailableForTests(std::optional<bool> available)
{
    g_override.store(available ? (*available ? 1 : 0) : -1);
}

}  // namespace plat
