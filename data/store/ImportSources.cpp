#include "data/store/ImportSources.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "common/FolderBuilder.h"
#include "data/files/DornFile.h"
#include "data/files/VqrFile.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Zip.h"

namespace {

constexpr uint8_t kZipSignature[4] = {0x50, 0x4B, 0x03, 0x04};
constexpr const char* kDataFolderSuffix = "DATA";

std::string trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

bool isFolderPath(const std::string& path)
{
    const auto info = plat::fileInfo(path);
    return info ? info->isDir : path.find('.') == std::string::npos;
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
        folder += '/';
    return folder;
}

}  // namespace

bool HasExtension(const std::string& path, const std::string& extension)
{
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    return plat::equalsNoCase(trimmed(path.substr(dot + 1)), extension);
}

bool IsZipFile(const std::string& path)
{
    if (HasExtension(path, "zip"))
        return true;
    plat::File file;
    uint8_t head[4] = {};
    return file.open(path, plat::File::Mode::readOnly) && file.readFully(head, sizeof head) &&
           std::equal(head, head + 4, kZipSignature);
}

void ScaleBarAmounts(StockDay* bars, int count, double divisor)
{
    if (!bars || divisor == 0)
        return;
    for (int i = 0; i < count; ++i)
        bars[i].amount = CutToInt32(bars[i].amount / divisor);
}

bool UnzipToFolder(const std::string& archive, const std::string& folder)
{
    if (archive.empty() || folder.empty() || plat::fileSize(archive) < 0)
        return false;
    const auto info = plat::fileInfo(folder);
    if (!info || !info->isDir)
        return false;
    ImportZipInterface* zip = GetZipInterface();
    return zip && zip->UnZip(archive, folder) != 0;
}

int ImportZipInterface::UnZip(const std::string& archive, const std::string& folder)
{
    return plat::extractZip(archive, folder).ok ? 1 : 0;
}

namespace {

std::mutex g_zipLock;
std::unique_ptr<ImportZipInterface> g_zip;

}  // namespace

ImportZipInterface* GetZipInterface()
{
    std::lock_guard lock(g_zipLock);
    if (!g_zip)
        g_zip = std::make_unique<ImportZipInterface>();
    return g_zip.get();
}

void ReleaseZipInterface()
{
    std::lock_guard lock(g_zipLock);
    g_zip.reset();
}

int ExpandZipToTemp(const std::string& archive, std::vector<std::string>& files)
{
    // A folder of our own, never the current directory.
    const std::string folder = GetUserDataPath(kFolderTempData) + kImportTempFolder + "/";
    plat::removeTree(folder);
    if (!plat::makeDirs(folder) || !UnzipToFolder(archive, folder))
        return static_cast<int>(files.size());
    for (const plat::DirEntry& entry : plat::listDir(folder))
        if (!entry.isDir && !entry.isLink)
            files.push_back(folder + entry.name);
    return static_cast<int>(files.size());
}

std::unique_ptr<CDataManagerBase> OpenImportSource(const std::string& path, uint16_t& flags,
                                                   std::vector<std::string>* files)
{
    flags = kImportDayRequest;
    if (isFolderPath(path)) {
        if (!files) {
            flags |= kImportFolderSource;
            return nullptr;
        }
        std::string folder = path;
        while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        const std::string suffix = folder.size() >= 4 ? folder.substr(folder.size() - 4) : "";
        folder = withSlash(folder);
        if (plat::equalsNoCase(suffix, kDataFolderSuffix)) {
            files->push_back(folder + "shase/DAY/");
            files->push_back(folder + "sznse/DAY/");
        } else {
            files->push_back(folder);
        }
        return nullptr;
    }
    if (IsZipFile(path)) {
        if (files)
            ExpandZipToTemp(path, *files);
        return nullptr;
    }
    if (files) {
        files->push_back(path);
        return nullptr;
    }
    if (HasExtension(path, "dad"))
        return std::make_unique<CDornFile>();
    if (HasExtension(path, "vqr"))
        return std::make_unique<CVqrFile>();
    flags |= kImportUnknownSource;
    return nullptr;
}
