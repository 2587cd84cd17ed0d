#include "platform/system/Zip.h"

#include "platform/base/FileDescriptor.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

namespace plat {

namespace {

constexpr unsigned kHostUnix = 3;
constexpr unsigned long kFlagEncrypted = 0x1;
constexpr unsigned long kFlagUtf8Name = 0x800;
constexpr std::size_t kReadChunk = 64 * 1024;

struct UnzCloser {
    void operator()(void* z) const { unzClose(z); }
};
using UnzHandle = std::unique_ptr<void, UnzCloser>;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int take() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

struct RawEntry {
    ZipEntry entry;
    unsigned mode = 0;  // permission bits from a Unix-made archive, 0 when none
    bool encrypted = false;
};

bool readCurrent(unzFile z, RawEntry& out)
{
    unz_file_info64 info{};
    char name[65536];
    if (unzGetCurrentFileInfo64(z, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::string raw(name, std::min<std::size_t>(info.size_filename, sizeof(name) - 1));
    const bool utf8 = (info.flag & kFlagUtf8Name) || isValidUtf8(raw);
    out.entry.name = utf8 ? raw : fromGbk(raw);
    out.entry.size = info.uncompressed_size;
    out.entry.compressedSize = info.compressed_size;
    out.entry.isDirectory = !out.entry.name.empty() && (out.entry.name.back() == '/' || out.entry.name.back() == '\\');
    out.encrypted = info.flag & kFlagEncrypted;
    if ((info.version >> 8) == kHostUnix) {
        const unsigned unixMode = static_cast<unsigned>(info.external_fa >> 16);
        out.entry.isSymlink = (unixMode & S_IFMT) == S_IFLNK;
        if ((unixMode & S_IFMT) == S_IFDIR)
            out.entry.isDirectory = true;
        out.mode = unixMode & 0777;
    }
    return true;
}

bool readAll(unzFile z, std::vector<RawEntry>& out, std::string& error)
{
    int rc = unzGoToFirstFile(z);
    while (rc == UNZ_OK) {
        RawEntry e;
        if (!readCurrent(z, e)) {
            error = "damaged entry header";
            return false;
        }
        out.push_back(std::move(e));
        rc = unzGoToNextFile(z);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        error = "damaged central directory";
        return false;
    }
    return true;
}

// Splits an entry name into the folder parts it names; false when it could reach outside.
bool safeParts(const std::string& name, std::vector<std::string>& parts)
{
    parts.clear();
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    std::string part;
    auto flush = [&]() {
        if (!part.empty() && part != ".") {
            if (!isSafeFileName(part))
                return false;  // "..", control characters, overlong names
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') {
            if (!flush())
                return false;
            continue;
        }
        part += static_cast<char>(c);
    }
    if (!flush())
        return false;
    // A drive name ("C:") would be a path of the archive's platform, not ours.
    if (!parts.empty() && parts[0].size() == 2 && parts[0][1] == ':')
        return false;
    return true;
}

std::string joinParts(const std::vector<std::string>& parts)
{
    std::string s;
    for (const auto& p : parts) {
        if (!s.empty())
            s += '/';
        s += p;
    }
    return s;
}

// Opens (creating when missing) the folder below `dirFd`, never following a symbolic link.
int openChildDir(int dirFd, const std::string& name)
{
    int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(dirFd, name.c_str(), 0755) != 0 && errno != EEXIST)
            return -1;
        fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fd;
}

// Whether the file just written (fd, at its end) holds the bytes and mode of `leaf` in the
// folder, whose stat (inPlace) was taken before; false when there is no such regular file.
bool sameAsInPlace(int dirFd, const std::string& leaf, const struct stat& inPlace, int fd)
{
    struct stat mine{};
    if (!S_ISREG(inPlace.st_mode) || ::fstat(fd, &mine) != 0 || mine.st_size != inPlace.st_size ||
        (mine.st_mode & 07777) != (inPlace.st_mode & 07777))
        return false;
    Fd old(::openat(dirFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (old.get() < 0)
        return false;
    std::vector<char> a(1 << 16), b(1 << 16);
    off_t at = 0;
    while (at < mine.st_size) {
        const ssize_t n = ::pread(fd, a.data(), a.size(), at);
        if (n <= 0 || ::pread(old.get(), b.data(), static_cast<std::size_t>(n), at) != n ||
            std::memcmp(a.data(), b.data(), static_cast<std::size_t>(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

std::string tempNameFor(const std::string& leaf)
{
    static std::atomic<unsigned> counter{0};
    return "." + leaf + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

std::optional<std::vector<ZipEntry>> listZipEntries(const std::string& zipPath, std::string* error)
{
    UnzHandle z(unzOpen64(zipPath.c_str()));
    if (!z) {
        if (error)
            *error = "cannot open archive " + zipPath;
        return std::nullopt;
    }
    std::vector<RawEntry> raw;
    std::string why;
    if (!readAll(z.get(), raw, why)) {
        if (error)
            *error = why + " in " + zipPath;
        return std::nullopt;
    }
    std::vector<ZipEntry> out;
    out.reserve(raw.size());
    for (auto& r : raw)
        out.push_back(std::move(r.entry));
    return out;
}

ZipExtractResult extractZip(const std::string& zipPath, const std::string& targetDir, std::uint64_t maxTotalBytes)
{
    ZipExtractResult result;
    UnzHandle z(unzOpen64(zipPath.c_str()));
    if (!z) {
        result.error = "cannot open archive " + zipPath;
        return result;
    }
    std::vector<RawEntry> entries;
    if (!readAll(z.get(), entries, result.error))
        return result;

    // Check the whole archive before anything is written.
    std::vector<std::vector<std::string>> partsOf(entries.size());
    std::uint64_t declared = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RawEntry& e = entries[i];
        if (e.entry.isSymlink || !safeParts(e.entry.name, partsOf[i]) || (!e.entry.isDirectory && partsOf[i].empty()))
            result.refused.push_back(e.entry.name);
        else if (e.encrypted && !e.entry.isDirectory)
            result.refused.push_back(e.entry.name);
        declared += std::min<std::uint64_t>(e.entry.size, maxTotalBytes + 1);
    }
    if (!result.refused.empty()) {
        result.error = "archive has unsafe or encrypted entries: " + result.refused.front();
        return result;
    }
    if (declared > maxTotalBytes) {
        result.error = "archive holds more than " + std::to_string(maxTotalBytes) + " bytes";
        return result;
    }

    std::error_code ec;
    std::filesystem::create_directories(targetDir, ec);
    Fd root(::open(targetDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) {
        result.error = "cannot open target folder " + targetDir + ": " + std::strerror(errno);
        return result;
    }

    std::vector<char> buffer(kReadChunk);
    int rc = unzGoToFirstFile(z.get());
    for (std::size_t i = 0; i < entries.size(); ++i, rc = unzGoToNextFile(z.get())) {
        if (rc != UNZ_OK) {
            result.error = "damaged central directory";
            return result;
        }
        const RawEntry& e = entries[i];
        const std::vector<std::string>& parts = partsOf[i];
        const std::string shown = joinParts(parts);
        const std::size_t folderCount = e.entry.isDirectory ? parts.size() : parts.size() - 1;

        Fd dir(::dup(root.get()));
        for (std::size_t p = 0; p < folderCount && dir.get() >= 0; ++p)
            dir.reset(openChildDir(dir.get(), parts[p]));
        if (dir.get() < 0) {
            result.refused.push_back(e.entry.name);
            result.error = "entry " + e.entry.name + " leads through a symbolic link or a file";
            return result;
        }
        if (e.entry.isDirectory)
            continue;

        const std::string& leaf = parts.back();
        struct stat st{};
        if (::fstatat(dir.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            result.refused.push_back(e.entry.name);
            result.error = "entry " + e.entry.name + " would replace a symbolic link or folder";
            return result;
        }
        const unsigned mode = e.mode ? ((e.mode & 0755) | 0600) : 0644;
        const std::string temp = tempNameFor(leaf);
        Fd out(::openat(dir.get(), temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (out.get() < 0) {
            result.error = "cannot write " + shown + ": " + std::strerror(errno);
            return result;
        }
        auto discard = [&](std::string why) {
            out.reset();
            ::unlinkat(dir.get(), temp.c_str(), 0);
            result.error = std::move(why);
            return result;
        };

        if (unzOpenCurrentFile(z.get()) != UNZ_OK)
            return discard("cannot read entry " + e.entry.name);
        std::uint64_t written = 0;
        bool readOk = true;
        std::string why;
        for (;;) {
            int n = unzReadCurrentFile(z.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n == 0)
                break;
            if (n < 0) {
                readOk = false;
                why = "damaged data in entry " + e.entry.name;
                break;
            }
            written += static_cast<std::uint64_t>(n);
            // Declared sizes can lie: count what really comes out.
            if (written > e.entry.size || result.totalBytes + written > maxTotalBytes) {
                readOk = false;
                why = "entry " + e.entry.name + " is larger than declared or the limit";
                break;
            }
            if (!writeFully(out.get(), buffer.data(), static_cast<std::size_t>(n))) {
                readOk = false;
                why = "cannot write " + shown + ": " + std::strerror(errno);
                break;
            }
        }
        const int closeRc = unzCloseCurrentFile(z.get());
        if (!readOk)
            return discard(why);
        if (closeRc != UNZ_OK)
            return discard("checksum mismatch in entry " + e.entry.name);
        if (written != e.entry.size)
            return discard("entry " + e.entry.name + " is shorter than declared");
        // The same bytes and mode as the file in place (an archive fetched again at each start):
        // it stays as it is, with no sync and no rename.
        if (sameAsInPlace(dir.get(), leaf, st, out.get())) {
            out.reset();
            ::unlinkat(dir.get(), temp.c_str(), 0);
            result.totalBytes += written;
            result.extracted.push_back(shown);
            continue;
        }
        const bool synced = ::fsync(out.get()) == 0;
        const bool closed = ::close(out.take()) == 0;
        if (!synced || !closed) {
            ::unlinkat(dir.get(), temp.c_str(), 0);
            result.error = "cannot write " + shown;
            return result;
        }
        if (::renameat(dir.get(), temp.c_str(), dir.get(), leaf.c_str()) != 0) {
            ::unlinkat(dir.get(), temp.c_str(), 0);
            result.error = "cannot write " + shown + ": " + std::strerror(errno);
            return result;
        }
        result.totalBytes += written;
        result.extracted.push_back(shown);
    }
    result.ok = true;
    return result;
}

}  // namespace plat
