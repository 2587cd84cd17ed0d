// Choosing the import source of a path: store folders, ".dad" and ".vqr" files and zip archives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/StockDay.h"

class CDataManagerBase;

// Flags of an import source.
constexpr uint16_t kImportDayRequest = 0x0010;
constexpr uint16_t kImportFolderSource = 0x2000;
constexpr uint16_t kImportUnknownSource = 0x6000;
// The unpacking folder below the temporary-data folder, made afresh for every archive.
constexpr const char* kImportTempFolder = "$&Temp^";

// TRUE when the text after the path's last "." (trimmed) equals extension, without case.
bool HasExtension(const std::string& path, const std::string& extension);
// TRUE for a ".zip" path or a file that starts with the zip local-header signature.
bool IsZipFile(const std::string& path);
// The signed amount word of each bar divided by divisor, cut toward zero.
void ScaleBarAmounts(StockDay* bars, int count, double divisor);
// Unpacks the archive inside folder (which must exist); unsafe archives are refused whole.
bool UnzipToFolder(const std::string& archive, const std::string& folder);
// Unpacks into a fresh temporary folder and appends every file directly in it to files; the
// new count.
int ExpandZipToTemp(const std::string& archive, std::vector<std::string>& files);
// flags becomes kImportDayRequest, plus the kind bits. With files: the files the path stands
// for are appended and null is returned. Without: the source object for a ".dad" or ".vqr" file;
// null for a folder (kImportFolderSource: the store itself reads it) and for anything else.
std::unique_ptr<CDataManagerBase> OpenImportSource(const std::string& path, uint16_t& flags,
                                                   std::vector<std::string>* files);
