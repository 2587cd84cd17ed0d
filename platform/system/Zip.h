// Reading zip archives: list the entries, and extract them strictly inside a target folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct ZipEntry {
    std::string name;  // as stored (UTF-8; names that are no valid UTF-8 are read as GBK)
    std::uint64_t size = 0;            // uncompressed, as the archive declares it
    std::uint64_t compressedSize = 0;
    bool isDirectory = false;
    bool isSymlink = false;
};

// The entries of the archive in stored order; nothing with *error when it can't be read.
std::optional<std::vector<ZipEntry>> listZipEntries(const std::string& zipPath, std::string* error = nullptr);

struct ZipExtractResult {
    bool ok = false;
    std::string error;                   // why it failed
    std::vector<std::string> extracted;  // files written, relative to the target folder
    std::vector<std::string> refused;    // entries refused as unsafe
    std::uint64_t totalBytes = 0;        // bytes written
};

constexpr std::uint64_t kZipDefaultMaxTotal = 1024ull * 1024 * 1024;

// Extracts every entry into targetDir (created when missing). Before anything is written, an
// archive with an unsafe entry (a ".." part, an absolute or drive path, a symbolic link) or
// whose declared sizes add up past maxTotalBytes is refused whole. While writing, an entry
// whose way leads through a symbolic link, or that grows past its declared size or the cap,
// stops the extraction. Each file is written to a temporary name and renamed into place.
ZipExtractResult extractZip(const std::string& zipPath, const std::string& targetDir,
                            std::uint64_t maxTotalBytes = kZipDefaultMaxTotal);

}  // namespace plat
