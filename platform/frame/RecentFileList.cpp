#include "platform/frame/RecentFileList.h"

#include <QFileInfo>

#include <algorithm>

#include "platform/base/Profile.h"

namespace plat {

namespace {

std::string entryName(const std::string& pattern, int n) {
  const auto pos = pattern.find("%d");
  if (pos == std::string::npos) return pattern + std::to_string(n);
  return pattern.substr(0, pos) + std::to_string(n) + pattern.substr(pos + 2);
}

std::string normalised(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

}  // namespace

RecentFileList::RecentFileList(int capacity, std::string section, std::string entry)
    : capacity_(std::max(1, capacity)), section_(std::move(section)), entry_(std::move(entry)) {}

void RecentFileList::add(const std::string& path) {
  if (path.empty()) return;
  const std::string p = normalised(path);
  files_.erase(std::remove(files_.begin(), files_.end(), p), files_.end());
  files_.insert(files_.begin(), p);
  if (int(files_.size()) > capacity_) files_.resize(capacity_);
}

bool RecentFileList::remove(int index) {
  if (index < 0 || index >= size()) return false;
  files_.erase(files_.begin() + index);
  return true;
}

std::string RecentFileList::menuText(int index) const {
  if (index < 0 || index >= size()) return {};
  return "&" + std::to_string(index + 1) + " " + QFileInfo(QString::fromStdString(files_[index])).fileName().toStdString();
}

bool RecentFileList::load(const std::string& profileFile) {
  files_.clear();
  for (int i = 1; i <= capacity_; ++i) {
    const std::string p = profile::readString(section_, entryName(entry_, i), "", profileFile);
    if (p.empty()) continue;
    if (std::find(files_.begin(), files_.end(), p) == files_.end()) files_.push_back(p);
  }
  return true;
}

bool RecentFileList::save(const std::string& profileFile) const {
  bool ok = true;
  for (int i = 1; i <= capacity_; ++i) {
    const std::string key = entryName(entry_, i);
    if (i <= size()) {
      ok = profile::writeString(section_, key, files_[i - 1], profileFile) && ok;
    } else {
      profile::deleteKey(section_, key, profileFile);
    }
  }
  return ok;
}

}  // namespace plat
