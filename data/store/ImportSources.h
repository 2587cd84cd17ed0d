// The install request of the import driver, and choosing the import source of a path: store
// folders, ".dad" and ".vqr" files and zip archives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/instruments/StockDay.h"

class CDataManagerBase;

// Flags of an import source.
constexpr uint16_t kImportDayRequest = 0x0010;
constexpr uint16_t kImportFolderSource = 0x2000;
constexpr uint16_t kImportUnknownSource = 0x6000;
// The unpacking folder below the temporary-data folder, made afresh for every archive.
constexpr const char* kImportTempFolder = "$&Temp^";

// Flags of an install request.
constexpr uint16_t kInstallFromPath = 0x0008;
constexpr uint16_t kInstallMerge = 0x0800;
constexpr uint16_t kInstallNothing = 0x0400;
constexpr uint16_t kInstallFinance = 0x8000;
// wParam of the finished report sent to the install window (lParam: a DataTaskNotice with the
// report's text, the record the frame's notice pop-up reads).
constexpr std::uintptr_t kInstallReportParam = 8;

// What the data-installation thread hands to the driver. For a merge the output path is the
// path, the first date and the end are the two words and option byte 0 is the minute flag.
struct InstallRequest {
    uint16_t flags = 0;
    uint32_t window = 0;
    std::string path;
    uint8_t options[4] = {};
    int32_t words[2] = {};
};

// TRUE when the text after the path's last "." (trimmed) equals extension, without case.
bool HasExtension(const std::string& path, const std::string& extension);
// TRUE for a ".zip" path or a file that starts with the zip local-header signature.
bool IsZipFile(const std::string& path);
// The signed amount word of each bar divided by divisor, cut toward zero.
void ScaleBarAmounts(StockDay* bars, int count, double divisor);
// The driver's archive interface: unpacking goes through the platform's checked extractor,
// which refuses "..", absolute and link entries whole and writes only inside the target.
class ImportZipInterface {
public:
    // 1 when the archive was unpacked into folder, 0 otherwise.
    int UnZip(const std::string& archive, const std::string& folder);
};
// Made on first use; ReleaseZipInterface destroys it (at the program's end).
ImportZipInterface* GetZipInterface();
void ReleaseZipInterface();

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
