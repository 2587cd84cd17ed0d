#include "common/FileUtils.h"

#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr const char* kAdvanceFileName = "AdvanceFile.cfg";

std::mutex g_lock;
std::string g_advancePath;
std::string g_advanceBase;  // the program folder it was made for

long long leadingNumber(const std::string& name) {
  long long n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') break;
    if (n > 100000000000LL) break;  // beyond any name the program makes
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string GetAdvanceFilePath() {
  const std::string base = GetProgramDir();
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_advancePath.empty() || g_advanceBase != base) {
    g_advancePath = GetUserDataPath(kFolderSetting) + kAdvanceFileName;
    g_advanceBase = base;
  }
  return g_advancePath;
}

std::string MakeNextNumberedPath(const std::string& folder) {
  // The highest number, not the last file listed: "10" lists before "2", and the next name
  // must never be one that exists.
  long long highest = 0;
  for (const plat::DirEntry& e : plat::listDir(folder)) {
    if (e.isDir) continue;
    const std::string stem = e.name.substr(0, e.name.find_last_of('.'));
    highest = std::max(highest, leadingNumber(stem));
  }
  return folder + std::to_string(highest + 1);
}

int GetFileDateYYYYMMDD(const std::string& path) {
  const auto info = plat::fileInfo(path);
  if (!info) return 0;
  const plat::DateTime t =
      plat::localTime(info->modified, plat::machineUtcOffsetMinutes(info->modified));
  return plat::packDate(t);
}
