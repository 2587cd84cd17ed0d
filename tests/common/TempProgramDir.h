// A fresh temporary program folder for one test; the real program folder is never touched.
#pragma once

#include "platform/base/Path.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

class TempProgramDir {
public:
  TempProgramDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path() /
                      ("orvex-common-" + std::to_string(plat::currentProcessId()) + "-" +
                       std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    m_dir = base.string() + "/";
    plat::setProgramDirForTests(m_dir);
  }
  ~TempProgramDir() {
    plat::setProgramDirForTests("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  TempProgramDir(const TempProgramDir&) = delete;
  TempProgramDir& operator=(const TempProgramDir&) = delete;

  const std::string& path() const { return m_dir; }
  std::string operator/(const std::string& rel) const { return m_dir + rel; }

private:
  std::string m_dir;
};

// Writes bytes to a file, creating its folder.
inline void WriteTestFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::string ReadTestFile(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}
