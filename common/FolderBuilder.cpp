#include "common/FolderBuilder.h"

#include "platform/base/Path.h"
// The communication library carries its own copy of this file and has no main application
// object, so its information folder (kind 11) stays empty.
#ifndef ORVEX_COMM_LIBRARY
#include "common/AppServices.h"
#endif

#include <mutex>

namespace {

// Sub-folders of the ordinary kinds, indexed by kind; kinds 0, 11, 17, 27, 35 and 38 are
// built apart.
const char* const kSubFolders[50] = {
    "Block/",            "SaveDrawInfo/",       "SaveGridInfo/",      "SavePageInfo/",
    "Setting/",          "SelfDir/",            "SelfMenu/",          "SelfTemp/",
    "DownloadDataTemp/", "Default/",            "InfoData/",          "InfoData/",
    "QQBasePath/",       "Memo/",               "FinancialData/",     "html/",
    "Keyboard/",         "UserDefineIndex/",    "FenshiDat/",         "InitDat/",
    "XiaDan/",           "修改数据/",           "板块指数/",          "ExternDll/",
    "SplitDir/",         "SplitRestoreDir/",    "SplitSetting/",      "Block/",
    "Face/",             "SplitTempletDir/",    "SplitStockPoolDir/", "ObjectButtomDir/",
    "IndicateConditionDir/", "RSSItemData/",    "TempData/",          "Exchange/",
    "Sound/",            "IntelligentPath/",    "IntelligentPath/",   "Exchange/",
    "DrawLineExchange/", "HqLog/",              "RemoteTeach/",       "IntelligentDir/",
    "GCCDir/",           "SelfFunData/",        "SelfFunSouces/",     "SelfFunTemp/",
    "SelfIpAddr/",       "ExternExeProgram/",
};

// The profile entry that names the current information provider's folder.
const char* const kInfoPathSection = "数据读取路径";
const char* const kInfoPathEntry = "当前缺省资讯数据路径";
const char* const kInfoPathDefault = "lumo";

// Kept once per run; the program folder it was built for is kept too, so a test that moves
// the program folder does not see the last one's path.
std::mutex g_infoLock;
std::string g_infoPath;
std::string g_infoPathBase;

std::string infoDataPath() {
  const std::string base = GetProgramDir();
  std::lock_guard<std::mutex> guard(g_infoLock);
  if (!g_infoPath.empty() && g_infoPathBase == base) return g_infoPath;
#ifdef ORVEX_COMM_LIBRARY
  return std::string();
#else
  AppServices* app = GetAppServices();
  if (!app) return std::string();
  std::string value = app->GetProfileString(kInfoPathSection, kInfoPathEntry, kInfoPathDefault);
  std::string path = base + "InfoData/" + plat::nativePath(value);
  if (path.back() != '/') path += '/';
  g_infoPath = path;
  g_infoPathBase = base;
  return path;
#endif
}

void makeFolderOnce(const std::string& folder) {
  if (!plat::dirExists(folder)) plat::makeDir(folder);
}

}  // namespace

std::string GetProgramDir() {
  return plat::programDir();
}

void InitProgramDir() {
  (void)plat::programDir();
}

std::string GetMarketFolderPrefix(uint16_t market) {
  switch (market & 0xF000) {
  case 0x1000: return "HQ";
  case 0x2000: return "GG";
  case 0x4000: return "QH";
  case 0x8000: return "WH";
  default: return std::string();
  }
}

std::string GetUserDataPath(int kind, uint16_t market) {
  if (kind < 0 || kind > 49) kind = kFolderDefault;
  if (kind == kFolderCurrentInfoData) return infoDataPath();

  const std::string base = GetProgramDir();
  std::string folder;
  if (kind == 0 || kind == 27)
    folder = base + GetMarketFolderPrefix(market) + "Block/";
  else
    folder = base + kSubFolders[kind];
  makeFolderOnce(folder);

  switch (kind) {
  case kFolderUserDefineIndexFile: return folder + "UserDefineIndex.dat";
  case kFolderExchangeProgram: return folder + "exchange";
  case kFolderIntelligentFile: return folder + "Intelligent.dat";
  default: return folder;
  }
}

bool MakeDirectories(const std::string& path, bool allLevels) {
  if (!allLevels) {
    plat::makeDir(path);
    return true;
  }
  if (plat::pathExists(path)) return true;
  return plat::makeDirs(path);
}

bool MakeFileDirectories(const std::string& filePath) {
  if (plat::pathExists(filePath)) return true;
  const std::string folder = plat::folderOf(plat::nativePath(filePath));
  if (folder.empty() || plat::pathExists(folder)) return true;
  return plat::makeDirs(folder);
}

namespace {

// Separators made native, trailing ones cut; "" for an empty path or the root.
std::string normalisedFolder(const std::string& path) {
  std::string p = plat::nativePath(path);
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

bool DeleteFolderTree(const std::string& path) {
  if (path.empty()) return false;
  const std::string p = normalisedFolder(path);
  if (p.empty()) return false;  // never the root
  if (!plat::pathExists(p)) return true;
  return plat::removeTree(p);
}

int DeleteFilesByPattern(const std::string& folder, const std::string& suffix) {
  if (folder.empty()) return 0;
  const std::string p = normalisedFolder(folder);
  if (p.empty() || !plat::dirExists(p)) return 0;
  const std::string dir = plat::resolvePath(p) + "/";
  int count = 0;
  for (const plat::DirEntry& e : plat::listDir(dir, "*" + suffix)) {
    if (e.isDir) continue;
    if (plat::removeFile(dir + e.name)) ++count;
  }
  return count;
}

std::string GetBackupZipName(int kind) {
  switch (kind) {
  case 4: return "_selfSetting.zip";
  case 5: return "_selfSelfDir.zip";
  case 23: return "_selfExternDll.zip";
  case 24: return "_selfSplitDir.zip";
  case 25: return "_selfSplitRestoreDir.zip";
  case 26: return "_selfSplitSetting.zip";
  case 27: return "selfBlock.zip";
  case 28: return "_selfFace.zip";
  case 29: return "_selfSplitTempletDir.zip";
  case 30: return "_selfSplitStockPoolDir.zip";
  case 48: return "_selfIpAddr.zip";
  default: return std::string();
  }
}

std::string GetUserSettingIniPath()
{
    return GetUserDataPath(kFolderSetting) + "UserSeting/UserSeting.ini";
}

std::string GetTempSubDir(int number, const std::string& name)
{
    if (number < 1 || !plat::isSafeFileName(name)) return {};
    const std::string dir = GetProgramDir() + "Temp/" + name + "/" + std::to_string(number) + "/";
    return plat::makeDirs(dir) || plat::dirExists(dir) ? dir : std::string();
}
