#include "common/bindings/TimedLog.h"

#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

std::mutex g_lastTextLock;
char* g_lastText = nullptr;
int g_lastTextSize = 0;

}  // namespace

void WriteTimedLog(const char* text, int length, const char* path) {
  if (!text || length <= 0 || !path || !*path) return;
  const std::string file = plat::resolvePath(path);
  std::FILE* f = std::fopen(file.c_str(), "ab");
  if (!f) return;
  // Strictly longer than the cap: a file of exactly the cap is appended to.
  if (plat::fileSize(file) > kTimedLogMaxSize) {
    std::error_code ec;
    std::filesystem::resize_file(file, 0, ec);
  }
  const int64_t now = plat::nowUtc();
  const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
  std::fprintf(f, "[%04d-%02d-%02d %02d:%02d:%02d] ", t.year, t.month, t.day, t.hour, t.minute,
               t.second);
  std::fwrite(text, 1, static_cast<size_t>(length), f);
  std::fputs("\r\n", f);
  std::fclose(f);

  std::lock_guard<std::mutex> guard(g_lastTextLock);
  if (g_lastText && g_lastTextSize > 0) {
    std::memset(g_lastText, 0, static_cast<size_t>(g_lastTextSize));
    std::memcpy(g_lastText, text, static_cast<size_t>(std::min(g_lastTextSize, length)));
  }
}

void SetTimedLogLastText(char* buffer, int size) {
  std::lock_guard<std::mutex> guard(g_lastTextLock);
  g_lastText = buffer;
  g_lastTextSize = buffer ? size : 0;
}
