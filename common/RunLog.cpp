#include "common/RunLog.h"

#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace {

constexpr const char* kRunLogFileName = "runlog.dat";

// Callers on the UI thread and on the store's worker share one open file.
std::mutex g_runLogLock;
std::string g_path;
std::FILE* g_file = nullptr;

}  // namespace

void WriteRunLog(const std::string& text) {
  std::lock_guard<std::mutex> guard(g_runLogLock);
  if (g_path.empty()) g_path = plat::resolvePath(GetUserDataPath(kFolderSetting) + kRunLogFileName);
  if (!g_file) {
    // Append mode creates a missing file and never truncates one.
    g_file = std::fopen(g_path.c_str(), "ab");
    if (!g_file) return;
  }
  std::fflush(g_file);
  if (plat::fileSize(g_path) > kRunLogMaxSize) {
    std::error_code ec;
    std::filesystem::resize_file(g_path, 0, ec);
  }
  const int64_t now = plat::nowUtc();
  const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
  std::fprintf(g_file, "%04d-%02d-%02d %02d:%02d:%02d\t", t.year, t.month, t.day, t.hour,
               t.minute, t.second);
  std::fwrite(text.data(), 1, text.size(), g_file);
  std::fputs("\r\n", g_file);
  std::fflush(g_file);
}

void CloseRunLog() {
  std::lock_guard<std::mutex> guard(g_runLogLock);
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
  g_path.clear();
}
