#include "platform/ui/Desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace plat {

namespace {

struct DesktopState {
  std::mutex mutex;
  std::function<void(const std::string&)> openHook;
  std::function<void(const std::string&)> fileHook;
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

bool isSafeToOpenLocally(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const char* const kRunning[] = {"sh", "bash", "zsh", "csh", "ksh", "fish", "py", "pyc", "pl", "rb", "php",
                                         "js", "jse", "vbs", "vbe", "wsf", "ps1", "bat", "cmd", "com", "exe", "msi",
                                         "scr", "pif", "cpl", "jar", "appimage", "run", "bin", "elf", "so", "deb",
                                         "rpm", "desktop", "lnk", "url", "webloc", "command", "app", "reg", "hta"};
  for (const char* r : kRunning)
    if (ext == r) return false;
  return true;
}

bool openLocalFile(const std::string& path) {
  if (!isSafeToOpenLocally(path)) return false;
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(desktopState().mutex);
    hook = desktopState().fileHook;
  }
  if (hook) {
    hook(path);
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void setOpenLocalFileHookForTests(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().fileHook = std::move(hook);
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
