#include "platform/ui/Desktop.h"

#include "platform/base/Path.h"

#include "platform/paint/Bitmap.h"

#include <QDesktopServices>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace plat {

namespace {

struct DesktopState {
  std::mutex mutex;
  std::function<void(const std::string&)> openHook;
  std::function<void(const std::string&)> fileHook;
  std::function<void(const std::string&)> folderHook;
  std::string lastOpenedFile;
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
    desktopState().lastOpenedFile = path;
  }
  if (hook) {
    hook(path);
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string lastOpenedLocalFile() {
  std::lock_guard lock(desktopState().mutex);
  return desktopState().lastOpenedFile;
}

void setOpenLocalFileHookForTests(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().fileHook = std::move(hook);
}

bool openFolder(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(desktopState().mutex);
    hook = desktopState().folderHook;
  }
  if (hook) {
    hook(path);
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void setOpenFolderHookForTests(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().folderHook = std::move(hook);
}

void setOpenUrlHookForTests(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().openHook = std::move(hook);
}

namespace {

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::vector<std::string> splitOn(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, sep))
    if (!piece.empty()) out.push_back(piece);
  return out;
}

// An XDG folder list: the user's folder first, then the system's.
std::vector<std::string> xdgDirs(const char* homeVar, const char* homeDefault, const char* dirsVar,
                                 const char* dirsDefault) {
  std::vector<std::string> dirs;
  const char* home = std::getenv(homeVar);
  if (home && *home == '/') {
    dirs.push_back(home);
  } else if (const char* h = std::getenv("HOME"); h && *h == '/') {
    dirs.push_back(std::string(h) + homeDefault);
  }
  const char* list = std::getenv(dirsVar);
  for (const std::string& d : splitOn(list && *list ? list : dirsDefault, ':'))
    if (d[0] == '/') dirs.push_back(d);
  return dirs;
}

std::vector<std::string> dataDirs() { return xdgDirs("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }
std::vector<std::string> configDirs() { return xdgDirs("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg"); }

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The type of the extension (".pdf"): the heaviest "*.ext" glob, the user's folder first on a tie.
std::string mimeTypeOfExtension(const std::string& ext) {
  const std::string glob = "*" + lowered(ext);
  std::string best;
  int bestWeight = -1;
  for (const std::string& dir : dataDirs()) {
    std::vector<std::string> lines = readLines(dir + "/mime/globs2");
    const bool weighted = !lines.empty();
    if (!weighted) lines = readLines(dir + "/mime/globs");
    for (const std::string& line : lines) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> f = splitOn(line, ':');
      const std::size_t at = weighted ? 1 : 0;
      if (f.size() < at + 2 || lowered(f[at + 1]) != glob) continue;
      const int weight = weighted ? std::atoi(f[0].c_str()) : 50;
      if (weight > bestWeight) {
        bestWeight = weight;
        best = f[at];
      }
    }
  }
  return best;
}

// The type and the types it derives from, nearest first.
std::vector<std::string> typeAndParents(const std::string& type) {
  std::multimap<std::string, std::string> parents;
  for (const std::string& dir : dataDirs())
    for (const std::string& line : readLines(dir + "/mime/subclasses")) {
      const std::vector<std::string> f = splitOn(line, ' ');
      if (f.size() == 2) parents.emplace(f[0], f[1]);
    }
  std::vector<std::string> out{type};
  std::set<std::string> seen{type};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto [from, to] = parents.equal_range(out[i]);
    for (auto it = from; it != to; ++it)
      if (seen.insert(it->second).second) out.push_back(it->second);
  }
  return out;
}

// The keys of one group of a desktop-style file.
std::map<std::string, std::string> groupOf(const std::string& path, const std::string& group) {
  std::map<std::string, std::string> keys;
  bool inside = false;
  for (const std::string& line : readLines(path)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inside = line == "[" + group + "]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (inside && eq != std::string::npos) keys.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return keys;
}

// A desktop entry of that id that exists, isn't hidden and has a command.
bool usableEntry(const std::string& id) {
  if (id.empty() || id.find('/') != std::string::npos) return false;
  for (const std::string& dir : dataDirs()) {
    const std::string path = dir + "/applications/" + id;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto entry = groupOf(path, "Desktop Entry");
    const auto hidden = entry.find("Hidden");
    if (hidden != entry.end() && lowered(hidden->second) == "true") return false;
    const auto exec = entry.find("Exec");
    return exec != entry.end() && exec->second.size() > 2;
  }
  return false;
}

bool anyUsable(const std::map<std::string, std::string>& group, const std::string& type) {
  const auto it = group.find(type);
  if (it == group.end()) return false;
  for (const std::string& id : splitOn(it->second, ';'))
    if (usableEntry(id)) return true;
  return false;
}

}  // namespace

bool hasDefaultApplication(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot + 1 == fileName.size()) return false;
  const std::string type = mimeTypeOfExtension(fileName.substr(dot));
  if (type.empty()) return false;
  std::vector<std::string> lists;
  for (const std::string& dir : configDirs()) lists.push_back(dir + "/mimeapps.list");
  for (const std::string& dir : dataDirs()) lists.push_back(dir + "/applications/mimeapps.list");
  for (const std::string& t : typeAndParents(type)) {
    for (const std::string& list : lists)
      if (anyUsable(groupOf(list, "Default Applications"), t) || anyUsable(groupOf(list, "Added Associations"), t))
        return true;
    for (const std::string& dir : dataDirs())
      if (anyUsable(groupOf(dir + "/applications/mimeinfo.cache", "MIME Cache"), t)) return true;
    // Entries that name the type without being in any cache.
    for (const std::string& dir : dataDirs())
      for (const DirEntry& e : listDir(dir + "/applications", "*.desktop")) {
        if (e.isDir) continue;
        const auto entry = groupOf(dir + "/applications/" + e.name, "Desktop Entry");
        const auto types = entry.find("MimeType");
        if (types == entry.end()) continue;
        for (const std::string& named : splitOn(types->second, ';'))
          if (named == t && usableEntry(e.name)) return true;
      }
  }
  return false;
}

std::string mimeTypeOfFileName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot + 1 == fileName.size()) return {};
  return mimeTypeOfExtension(fileName.substr(dot));
}

Icon fileTypeIcon(const std::string& fileName, int size) {
  size = std::clamp(size, 8, 256);
  const std::string type = mimeTypeOfFileName(fileName);
  std::vector<std::string> names;
  if (!type.empty()) {
    std::string own = type;
    std::replace(own.begin(), own.end(), '/', '-');
    names.push_back(own);
    names.push_back(type.substr(0, type.find('/')) + "-x-generic");
  }
  names.push_back("text-x-generic");
  for (const std::string& name : names) {
    const QIcon icon = QIcon::fromTheme(QString::fromStdString(name));
    if (icon.isNull()) continue;
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (!image.isNull()) return Icon(Image(Bitmap(image.scaled(size, size))));
  }
  // A white page with a folded corner, outlined in grey.
  QImage page(size, size, QImage::Format_ARGB32);
  page.fill(Qt::transparent);
  {
    QPainter painter(&page);
    const int l = size / 8, r = size - 1 - size / 8, fold = size / 4;
    const QPoint outline[] = {{l, 0}, {r - fold, 0}, {r, fold}, {r, size - 1}, {l, size - 1}};
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline, 5);
    painter.drawLine(r - fold, 0, r - fold, fold);
    painter.drawLine(r - fold, fold, r, fold);
  }
  return Icon(Image(Bitmap(page)));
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

namespace {

// The host part of "scheme://host:port/path", "host:port" or "[v6]:port".
std::string hostOfAddress(std::string_view address) {
  if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos)
    address.remove_prefix(scheme + 3);
  address = address.substr(0, address.find_first_of("/?#"));
  if (const std::size_t at = address.rfind('@'); at != std::string_view::npos) address.remove_prefix(at + 1);
  if (!address.empty() && address.front() == '[') {
    const std::size_t close = address.find(']');
    return std::string(address.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  // One colon is a port; more are a bare IPv6 address.
  if (address.find(':') == address.rfind(':')) address = address.substr(0, address.find(':'));
  std::string host(address);
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

bool isLoopbackHost(const std::string& host) {
  in_addr v4{};
  const bool loopbackV4 = ::inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
  return host == "localhost" || host == "::1" || loopbackV4 ||
         (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0);
}

bool loopbackUp() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
    up = a->ifa_addr && (a->ifa_flags & IFF_LOOPBACK) && (a->ifa_flags & IFF_UP);
  ::freeifaddrs(list);
  return up;
}

}  // namespace

bool isLocalServerAddress(std::string_view serverAddress) { return isLoopbackHost(hostOfAddress(serverAddress)); }

bool isNetworkAvailable(std::string_view serverAddress) {
  {
    std::lock_guard lock(desktopState().mutex);
    if (desktopState().network) return *desktopState().network;
  }
  if (isLocalServerAddress(serverAddress)) return loopbackUp();
  return isNetworkAvailable();
}

void setNetworkAvailableForTests(std::optional<bool> available) {
  std::lock_guard lock(desktopState().mutex);
  desktopState().network = available;
}

}  // namespace plat
