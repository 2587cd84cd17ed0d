#include "common/InfoTree.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"

namespace {

constexpr const char* kInfoTreeFile = "InfoTree.ini";
constexpr const char* kOnlineStockInfo = "网上个股资料";

std::string infoTreePath() {
  return GetUserDataPath(kFolderSetting) + kInfoTreeFile;
}

}  // namespace

int GetOnlineInfoSections(std::vector<std::string>& out) {
  out.clear();
  std::vector<std::string> sections;
  IniGetKeyNames(nullptr, sections, infoTreePath());
  for (const std::string& s : sections) {
    if (s.find(kOnlineStockInfo) != std::string::npos) out.push_back(s);
  }
  return static_cast<int>(out.size());
}

int GetInfoTreeKeys(const std::vector<std::string>& sections, std::vector<std::string>& out) {
  out.clear();
  const std::string file = infoTreePath();
  for (const std::string& s : sections) {
    if (s.empty()) continue;
    std::vector<std::string> keys;
    IniGetKeyNames(s.c_str(), keys, file);
    out.insert(out.end(), keys.begin(), keys.end());
  }
  return static_cast<int>(out.size());
}

bool HasOnlineStockInfo() {
  std::vector<std::string> sections, keys;
  if (GetOnlineInfoSections(sections) == 0) return false;
  return GetInfoTreeKeys(sections, keys) > 0;
}
