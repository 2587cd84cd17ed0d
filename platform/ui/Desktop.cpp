#include "platform/ui/Desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace plat {

namespace {

struct DesktopState {
  std::mutex mutex;
  std::function<void(const std::string&)> openHook;
  std::optional<bool> network;
};

DesktopState& desktopState() {
  static DesktopState s;
  return s;
}

}  // namespace

bool isWebUrl(const std::string& url) {
  // A blank or control character could split the address into an opener's options.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

bool openUrl(const std::string& url) {
  if (!isWebUrl(url)) return false;
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(desktopState().mutex);
    hook = desktopState().openHook;
  }
  if (hook) {
    hook(url);
    return true;
  }
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void setOpenUrlHookForTests(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().openHook = std::move(hook);
}

bool isNetworkAvailable() {
  {
    std::lock_guard lock(desktopState().mutex);
    if (desktopState().network) return *desktopState().network;
  }
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    const int family = a->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  ::freeifaddrs(list);
  return up;
}

void setNetworkAvailableForTests(std::optional<bool> available) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().network = available;
}

}  // namespace plat
