// The local data store's data roots and the folders it keeps below them.
#pragma once

#include <string>

// Section and keys of the roots in Setting/Quillon.INI.
constexpr const char* kDataRootSection = "数据读取路径";
constexpr const char* kAfterCloseRootKey = "盘后数据";
constexpr const char* kIntradayRootKey = "盘中数据";
constexpr const char* kDataRootFile = "Quillon.INI";

// Reads the roots once per process and creates their folders; later calls return at once.
void InitDataFolders();
// Forgets the roots so the next InitDataFolders reads them again (tests that move the program
// folder).
void ResetDataFoldersForTests();

// The roots, each ending with "/"; empty until InitDataFolders has run.
std::string AfterCloseDataPath();
std::string IntradayDataPath();
std::string InfoDataPath();
