// The folder builder: folder kinds to paths under the program folder, and folder helpers.
#pragma once

#include <cstdint>
#include <string>

// Folder kinds that other code names; the full table lives in FolderBuilder.cpp.
constexpr int kFolderBlock = 0;
constexpr int kFolderSaveDrawInfo = 1;
constexpr int kFolderSaveGridInfo = 2;
constexpr int kFolderSavePageInfo = 3;
constexpr int kFolderSetting = 4;
constexpr int kFolderSelfMenu = 6;
constexpr int kFolderDownloadDataTemp = 8;
constexpr int kFolderDefault = 9;
constexpr int kFolderInfoData = 10;
constexpr int kFolderCurrentInfoData = 11;
constexpr int kFolderFinancialData = 14;
constexpr int kFolderHtml = 15;
constexpr int kFolderKeyboard = 16;
constexpr int kFolderUserDefineIndexFile = 17;
constexpr int kFolderFenshiDat = 18;
constexpr int kFolderInitDat = 19;
constexpr int kFolderSplitStockPool = 30;
constexpr int kFolderRssItemData = 33;
constexpr int kFolderTempData = 34;
constexpr int kFolderExchangeProgram = 35;
constexpr int kFolderIntelligentFile = 38;
constexpr int kFolderExchange = 39;
constexpr int kFolderSelfIpAddr = 48;

// The program folder, ending with "/".
std::string GetProgramDir();
// The same folder under the name the chart code uses.
inline std::string GetProgramFolder() { return GetProgramDir(); }
// Fills the program folder early in start-up.
void InitProgramDir();

// Temp/NAME/NUMBER/ under the program folder, created when missing; empty when the number is
// below 1, the name is empty or not one safe file name, or the folder cannot be made.
std::string GetTempSubDir(int number, const std::string& name);

// Absolute path of a folder kind, ending with "/" (kinds 17, 35 and 38: the path of a file).
// A missing folder is created (one level; failures are not reported). Kind 11 is never
// created and is empty before the application object exists. market only matters for kinds
// 0 and 27.
std::string GetUserDataPath(int kind, uint16_t market = 0);

// "HQ", "GG", "QH", "WH" for the market categories 0x1000, 0x2000, 0x4000, 0x8000; else "".
std::string GetMarketFolderPrefix(uint16_t market);

// allLevels TRUE: every missing level, FALSE at the first level that fails. FALSE: only the
// last level, always TRUE.
bool MakeDirectories(const std::string& path, bool allLevels);
// Every missing folder on the way to a file; TRUE at once when the file exists.
bool MakeFileDirectories(const std::string& filePath);
// Deletes a folder with everything in it; the result is that of removing the folder itself.
bool DeleteFolderTree(const std::string& path);
// Deletes the files (not folders) of one folder whose names end with suffix; the count.
int DeleteFilesByPattern(const std::string& folder, const std::string& suffix);

// File name of the backup archive of a folder kind, "" for kinds without one.
std::string GetBackupZipName(int kind);

// The per-user chart settings: Setting/UserSeting/UserSeting.ini.
std::string GetUserSettingIniPath();
