// Paths and files on POSIX calls; folder walks use the *at() calls so links are never followed.
#include "platform/base/Path.h"
#include "platform/base/PathStat.h"

#include "platform/base/DamagedFiles.h"

#include "platform/base/CacheFile.h"
#include "platform/base/FileStamp.h"
#include "platform/base/FileDescriptor.h"

#include "platform/base/Text.h"
#include "platform/base/TreeRemoval.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <map>
#include <utility>
#include <cstdlib>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace plat {

namespace {

std::mutex g_programDirMutex;
std::string g_programDir;
std::string g_programDirOverride;

std::string exeFolder()
{
    std::string buf(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0)
        return "./";
    buf.resize(static_cast<std::size_t>(n));
    std::size_t slash = buf.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return buf.substr(0, slash + 1);
}

bool lexists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The names of a folder as last listed, while the folder's stamp stays: a lookup of a missing
// file lists its folder, and the program asks for the same missing settings files hundreds of
// times at start. Any entry made, renamed or removed moves the folder's change times; a folder
// changed within a clock tick of its listing could keep them, so a recently changed one is
// listed again each time.
struct FolderNames {
    FileStamp stamp;
    std::vector<std::string> names; // readdir order, so the first match stays the first
};
std::mutex g_folderNamesMutex;
std::map<std::string, FolderNames> g_folderNames;
std::size_t g_folderListings = 0;
constexpr std::size_t kMaxListedFolders = 256;

// Name in folder `dir` ("" means the current folder) that equals `name` without regard to case.
std::optional<std::string> findNoCase(const std::string& dir, std::string_view name)
{
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    const bool stamped = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const FileStamp stamp = stamped ? stampOf(st) : FileStamp{};
    std::lock_guard lock(g_folderNamesMutex);
    auto it = g_folderNames.find(folder);
    if (stamped && it != g_folderNames.end() && it->second.stamp == stamp) {
        for (const std::string& n : it->second.names) {
            if (equalsNoCase(n, name))
                return n;
        }
        return std::nullopt;
    }
    if (it != g_folderNames.end())
        g_folderNames.erase(it);

    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return std::nullopt;
    ++g_folderListings;
    FolderNames listed;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        if (n == "." || n == "..")
            continue;
        if (!found && equalsNoCase(n, name))
            found = std::string(n);
        listed.names.emplace_back(n);
    }
    ::closedir(d);
    // Kept when the folder did not change during the walk and has been as it is for a while.
    struct stat after;
    if (stamped && ::stat(folder.c_str(), &after) == 0 && stampOf(after) == stamp && isSettled(stamp, folder)) {
        if (g_folderNames.size() >= kMaxListedFolders)
            g_folderNames.clear();
        listed.stamp = stamp;
        g_folderNames.emplace(folder, std::move(listed));
    }
    return found;
}

// The kept names of a folder, when it is as they were listed: a write checks it before it
// makes its temporary file, so the only changes after are its own.
bool folderNamesCurrent(const std::string& dir)
{
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    std::lock_guard lock(g_folderNamesMutex);
    const auto it = g_folderNames.find(folder);
    return it != g_folderNames.end() && it->second.stamp == stampOf(st);
}

// A file the program itself put into a folder whose names were current before: the names
// take it and the folder's new stamp, so the write doesn't cost the next lookup a listing.
void noteOwnFile(const std::string& dir, const std::string& name)
{
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    const bool stamped = ::stat(folder.c_str(), &st) == 0;
    std::lock_guard lock(g_folderNamesMutex);
    const auto it = g_folderNames.find(folder);
    if (it == g_folderNames.end())
        return;
    if (!stamped) {
        g_folderNames.erase(it);
        return;
    }
    if (std::find(it->second.names.begin(), it->second.names.end(), name) == it->second.names.end())
        it->second.names.push_back(name);
    it->second.stamp = stampOf(st);
}

std::string stripTrailingSlashes(std::string p)
{
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Deletes the folder `name` below dirFd and everything in it, never following links.
bool removeDirAt(int parentFd, const char* name)
{
    int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        DIR* d = ::fdopendir(fd);
        if (!d) {
            ::close(fd);
        } else {
            std::vector<std::pair<std::string, bool>> entries;
            while (dirent* e = ::readdir(d)) {
                std::string_view n(e->d_name);
                if (n == "." || n == "..")
                    continue;
                bool isDir = false;
                if (e->d_type == DT_DIR) {
                    isDir = true;
                } else if (e->d_type == DT_UNKNOWN) {
                    struct stat st;
                    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                        isDir = S_ISDIR(st.st_mode);
                }
                entries.emplace_back(std::string(n), isDir);
            }
            for (const auto& [n, isDir] : entries) {
                if (isDir)
                    removeDirAt(fd, n.c_str());
                else
                    ::unlinkat(fd, n.c_str(), 0); // a file that can't go stays; the walk goes on
            }
            ::closedir(d);
        }
    }
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

std::atomic<unsigned> g_tempCounter{0};

} // namespace

bool FileStamp::operator==(const FileStamp& o) const
{
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

FileStamp stampOf(const struct stat& st)
{
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

namespace {

// Whether the file system at `path` times each change by this kernel's own clock to the
// nanosecond (not a server's clock, not in steps of milliseconds), known per device.
bool timedByThisKernel(dev_t dev, const std::string& path)
{
    static std::mutex mutex;
    static std::map<dev_t, bool> known;
    std::lock_guard lock(mutex);
    if (const auto it = known.find(dev); it != known.end())
        return it->second;
    struct statfs fs = {};
    if (::statfs(path.empty() ? "." : path.c_str(), &fs) != 0)
        return false;
    bool local = false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2/3/4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x794C7630: // overlay (its upper folder's times)
        local = true;
        break;
    default:
        break;
    }
    known.emplace(dev, local);
    return local;
}

} // namespace

bool isSettled(const FileStamp& stamp, const std::string& path)
{
    // A file system that keeps parts of a second (both times of the stamp have them) and is timed
    // by this kernel to the nanosecond takes each change's time from the kernel's coarse clock
    // (which moves every few milliseconds) or a finer reading past it: once that clock has moved
    // past both times, a change made now gets later ones. One timed in steps of milliseconds or by
    // another machine's clock is given a tenth of a second; one that keeps whole seconds, or two
    // (or a time set to a whole second), needs two seconds. A start reads and lists what it made a
    // moment before.
    constexpr time_t kSettledSeconds = 2;
    constexpr long long kFineSettledNs = 100'000'000;
    const bool fine = stamp.mtime.tv_nsec != 0 && stamp.ctime.tv_nsec != 0;
    const bool exact = fine && stamp.mtime.tv_nsec % 1'000'000 != 0 && stamp.ctime.tv_nsec % 1'000'000 != 0 &&
                       timedByThisKernel(stamp.dev, path);
    // Straight from the kernel: a preloaded clock (the tests' set moments) would move the
    // process's time, not the file times.
    struct timespec now = {};
    if (::syscall(SYS_clock_gettime, exact ? CLOCK_REALTIME_COARSE : CLOCK_REALTIME, &now) != 0)
        return false;
    if (!fine)
        return now.tv_sec - std::max(stamp.mtime.tv_sec, stamp.ctime.tv_sec) >= kSettledSeconds;
    const auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
    const long long last = std::max(ns(stamp.mtime), ns(stamp.ctime));
    return exact ? ns(now) > last : ns(now) - last >= kFineSettledNs;
}

std::size_t folderListingsForTests()
{
    std::lock_guard lock(g_folderNamesMutex);
    return g_folderListings;
}

std::string homeDir()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return withSlash(home);
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return withSlash(found->pw_dir);
    return "/";
}

std::string userSettingsDir()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/orvex";
    return homeDir() + ".config/orvex";
}

std::string programDir()
{
    std::lock_guard lock(g_programDirMutex);
    if (!g_programDirOverride.empty())
        return g_programDirOverride;
    if (g_programDir.empty())
        g_programDir = exeFolder();
    return g_programDir;
}

void setProgramDirForTests(std::string_view dir)
{
    std::lock_guard lock(g_programDirMutex);
    g_programDirOverride = dir.empty() ? std::string() : withSlash(dir);
}

std::string nativePath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string withSlash(std::string_view dir)
{
    std::string out = nativePath(dir);
    while (out.size() > 1 && out.back() == '/' && out[out.size() - 2] == '/')
        out.pop_back();
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    return out;
}

std::string fileName(std::string_view path)
{
    std::string p = nativePath(path);
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string folderOf(std::string_view path)
{
    std::string p = nativePath(path);
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string extensionOf(std::string_view path)
{
    std::string name = fileName(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string resolvePath(std::string_view path)
{
    std::string p = nativePath(path);
    if (p.empty() || lexists(p))
        return p;

    // The longest leading part that exists as given needs no check level by level: a name
    // missing from a folder that exists (most misses) costs one more check, not one per level.
    std::size_t known = 0;
    for (std::size_t slash = p.rfind('/'); slash != std::string::npos && slash > 0;
         slash = p.rfind('/', slash - 1)) {
        if (lexists(p.substr(0, slash))) {
            known = slash;
            break;
        }
    }

    std::string out;
    std::size_t pos = 0;
    if (p[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool matching = true; // once a level is missing, the rest is kept as given
    while (pos <= p.size()) {
        std::size_t slash = p.find('/', pos);
        std::size_t end = slash == std::string::npos ? p.size() : slash;
        std::string_view comp(p.data() + pos, end - pos);
        if (!comp.empty()) {
            std::string candidate = out + std::string(comp);
            if (matching && end > known && comp != "." && comp != ".." && !lexists(candidate)) {
                if (auto found = findNoCase(out, comp))
                    candidate = out + *found;
                else
                    matching = false;
            }
            out = candidate;
        }
        if (slash == std::string::npos)
            break;
        if (out.empty() || out.back() != '/')
            out.push_back('/');
        pos = slash + 1;
    }
    return out;
}

int openResolved(std::string_view path, int flags, int createFlags, bool ownerOnly, std::string& opened)
{
    const auto openAs = [&](int how) {
        int got;
        do {
            got = ::open(opened.c_str(), how, ownerOnly ? 0600 : 0666);
        } while (got < 0 && errno == EINTR);
        return got;
    };
    // A file there as named opens at once, which is what resolving it would have given.
    opened = nativePath(path);
    if (opened.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int fd = openAs(flags);
    if (fd >= 0)
        return fd;
    const int failure = errno;
    std::string resolved = resolvePath(path);
    if (resolved.empty() || (resolved == opened && createFlags == 0)) {
        errno = failure;
        return -1;
    }
    opened = std::move(resolved);
    return openAs(flags | createFlags);
}

namespace {

// Paths looked up and found missing, while their folder keeps its stamp: the program asks for
// the same absent settings files hundreds of times at start, and each miss costs four lookups
// (as given, without regard to case, the folder twice). Any entry made, renamed or removed in
// the folder moves its times, so the folder's stat alone tells the answer still holds; as with
// the listings, only a settled folder's answer is kept. Kept only where the folder was named as
// it is (a folder found in other letters could meet a new one of the given spelling).
struct KnownMiss {
    FileStamp folder;
    std::string resolved;
};
std::mutex g_missesMutex;
std::map<std::string, KnownMiss> g_misses;
std::size_t g_missLookups = 0;
constexpr std::size_t kMaxKnownMisses = 1024;

bool knownMissing(const std::string& p, std::string& resolved)
{
    std::lock_guard lock(g_missesMutex);
    const auto it = g_misses.find(p);
    if (it == g_misses.end())
        return false;
    struct stat st;
    if (::stat(folderOf(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && stampOf(st) == it->second.folder) {
        resolved = it->second.resolved;
        return true;
    }
    g_misses.erase(it);
    return false;
}

// After a lookup that found nothing there: kept when the folder has been as it is for a while
// and nothing of that name (not even a dangling link) is in it.
void keepMiss(const std::string& p, const std::string& resolved)
{
    const std::string folder = folderOf(p);
    if (folder.empty() || folderOf(resolved) != folder)
        return;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const FileStamp stamp = stampOf(st);
    struct stat entry;
    if (!isSettled(stamp, folder) || ::lstat(resolved.c_str(), &entry) == 0 || errno != ENOENT)
        return;
    std::lock_guard lock(g_missesMutex);
    if (g_misses.size() >= kMaxKnownMisses)
        g_misses.clear();
    g_misses[p] = KnownMiss{stamp, resolved};
}

} // namespace

std::size_t missingPathLookupsForTests()
{
    std::lock_guard lock(g_missesMutex);
    return g_missLookups;
}

std::string resolveAndStat(std::string_view path, struct stat& st, bool& found)
{
    // A stat that succeeds on the path as given means lstat would too, so resolvePath would
    // give the path unchanged; a dangling link fails both ways.
    std::string p = nativePath(path);
    found = false;
    if (p.empty())
        return p;
    if (std::string resolved; knownMissing(p, resolved)) {
        errno = ENOENT;
        return resolved;
    }
    found = ::stat(p.c_str(), &st) == 0;
    if (found)
        return p;
    std::string resolved = resolvePath(path);
    if (resolved != p)
        found = !resolved.empty() && ::stat(resolved.c_str(), &st) == 0;
    if (!found) {
        {
            std::lock_guard lock(g_missesMutex);
            ++g_missLookups;
        }
        keepMiss(p, resolved);
    }
    return resolved;
}

bool pathExists(std::string_view path)
{
    struct stat st;
    bool found = false;
    resolveAndStat(path, st, found);
    return found;
}

bool fileExists(std::string_view path)
{
    struct stat st;
    bool found = false;
    resolveAndStat(path, st, found);
    return found && S_ISREG(st.st_mode);
}

bool dirExists(std::string_view path)
{
    struct stat st;
    bool found = false;
    resolveAndStat(path, st, found);
    return found && S_ISDIR(st.st_mode);
}

FileExistsCheck::FileExistsCheck(std::string path) : m_path(std::move(path))
{
    m_folder = folderOf(nativePath(m_path));
    if (m_folder.empty())
        m_folder = ".";
}

bool FileExistsCheck::exists()
{
    struct stat st;
    const bool stamped = ::stat(m_folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const FileStamp stamp = stamped ? stampOf(st) : FileStamp{};
    if (stamped && m_keptFolder && *m_keptFolder == stamp)
        return m_kept;
    m_keptFolder.reset();
    ++m_lookups;
    const bool found = fileExists(m_path);
    struct stat after;
    if (stamped && ::stat(m_folder.c_str(), &after) == 0 && stampOf(after) == stamp && isSettled(stamp, m_folder)) {
        m_keptFolder = stamp;
        m_kept = found;
    }
    return found;
}

bool makeDirs(std::string_view path)
{
    std::string p = stripTrailingSlashes(resolvePath(path));
    if (p.empty())
        return false;
    if (dirExists(p))
        return true;
    std::size_t pos = p[0] == '/' ? 1 : 0;
    for (;;) {
        std::size_t slash = p.find('/', pos);
        std::string level = slash == std::string::npos ? p : p.substr(0, slash);
        if (!level.empty() && level.back() != '/') {
            struct stat st;
            if (::stat(level.c_str(), &st) != 0) {
                if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
                    return false;
            } else if (!S_ISDIR(st.st_mode)) {
                return false;
            }
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    return dirExists(p);
}

bool makeDir(std::string_view path)
{
    std::string p = stripTrailingSlashes(resolvePath(path));
    if (p.empty())
        return false;
    ::mkdir(p.c_str(), 0777);
    return dirExists(p);
}

bool makeFileDirs(std::string_view filePath)
{
    if (pathExists(filePath))
        return true;
    std::string dir = folderOf(resolvePath(filePath));
    return dir.empty() || makeDirs(dir);
}

bool removeTree(std::string_view path)
{
    return removeTreeExact(resolvePath(path));
}

bool removeTreeExact(std::string_view path)
{
    std::string p = stripTrailingSlashes(std::string(path));
    if (p.empty() || p == "/")
        return false;
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode))
        return ::unlink(p.c_str()) == 0;
    if (!S_ISDIR(st.st_mode))
        return false;
    return removeDirAt(AT_FDCWD, p.c_str());
}

bool removeFile(std::string_view path)
{
    std::string p = resolvePath(path);
    return !p.empty() && ::unlink(p.c_str()) == 0;
}

bool renameFile(std::string_view from, std::string_view to)
{
    std::string f = resolvePath(from);
    std::string t = resolvePath(to);
    return !f.empty() && !t.empty() && ::rename(f.c_str(), t.c_str()) == 0;
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*")
        pattern = "*";
    auto charLen = [](std::string_view s, std::size_t i) -> std::size_t {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return std::min(len, s.size() - i);
    };
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };

    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += charLen(name, n);
        } else if (p < pattern.size() && lower(pattern[p]) == lower(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starN += charLen(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<DirEntry> listDir(std::string_view dir, std::string_view pattern)
{
    std::vector<DirEntry> out;
    std::string base = withSlash(resolvePath(dir));
    DIR* d = ::opendir(base.c_str());
    if (!d)
        return out;
    while (dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        if (n == "." || n == ".." || !wildcardMatch(pattern, n))
            continue;
        DirEntry entry;
        entry.name = std::string(n);
        std::string full = base + entry.name;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            entry.isLink = true;
            if (::stat(full.c_str(), &st) != 0) // dangling link: keep the link's own data
                ::lstat(full.c_str(), &st);
        } else if (::stat(full.c_str(), &st) != 0) {
            continue; // vanished meanwhile
        }
        entry.isDir = S_ISDIR(st.st_mode);
        entry.size = static_cast<std::uint64_t>(st.st_size);
        entry.modified = st.st_mtim.tv_sec;
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
        int c = compareNoCase(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return out;
}

std::optional<FileInfo> fileInfo(std::string_view path)
{
    struct stat st;
    bool found = false;
    resolveAndStat(path, st, found);
    if (!found)
        return std::nullopt;
    FileInfo info;
    info.isDir = S_ISDIR(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modified = st.st_mtim.tv_sec;
    info.modifiedNs = st.st_mtim.tv_nsec;
    info.accessed = st.st_atim.tv_sec;
    info.changed = st.st_ctim.tv_sec;
    return info;
}

std::int64_t fileSize(std::string_view path)
{
    struct stat st;
    bool found = false;
    resolveAndStat(path, st, found);
    if (!found || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool isExecutableFile(std::string_view path)
{
    struct stat st;
    bool found = false;
    resolveAndStat(path, st, found);
    return found && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

bool setFileTime(std::string_view path, std::int64_t modified)
{
    std::string p = resolvePath(path);
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = static_cast<time_t>(modified);
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    return !p.empty() && ::utimensat(AT_FDCWD, p.c_str(), ts, 0) == 0;
}

namespace {

std::function<void(std::string_view)>& readFileHook()
{
    static std::function<void(std::string_view)> hook;
    return hook;
}

} // namespace

bool readFile(std::string_view path, std::string& out, std::uint64_t maxBytes)
{
    out.clear();
    std::string opened;
    const int fd = openResolved(path, O_RDONLY | O_CLOEXEC, 0, false, opened);
    if (fd < 0)
        return false;
    if (readFileHook())
        readFileHook()(path);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        if (out.size() + static_cast<std::uint64_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

namespace {

std::function<int(std::string_view)>& writeFileHook()
{
    static std::function<int(std::string_view)> hook;
    return hook;
}

std::function<int(std::string_view)>& copyFileHook()
{
    static std::function<int(std::string_view)> hook;
    return hook;
}

// Writes the bytes into the open temporary file (when `ok` still holds), syncs it if asked,
// closes it and renames it over the target; on any failure the temporary goes, errno telling why.
bool fillAndRename(int fd, bool ok, const std::string& tmp, const std::string& target, std::string_view data, bool sync)
{
    if (ok)
        ok = writeFully(fd, data.data(), data.size());
    if (ok && sync)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int failure = errno;
        ::unlink(tmp.c_str());
        errno = failure;
    }
    return ok;
}

// writeFileAtomic with the creation mode of a new file (less the umask); a cache file skips
// the syncs, and bytes known to differ from the file's skip the compare.
bool writeAtomic(std::string_view path, std::string_view data, mode_t newMode, bool sync = true,
                 bool knownChanged = false)
{
    std::string p = resolvePath(path);
    if (p.empty() || p.back() == '/')
        return false;
    // Write through a link to the file it names, so the link survives.
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(p.c_str(), nullptr)) {
            p = real;
            std::free(real);
        }
    }
    bool hadOld = ::stat(p.c_str(), &st) == 0;
    if (hadOld && !S_ISREG(st.st_mode))
        return false;
    // The same bytes again: the file already says it, and a rewrite (with its syncs) would only
    // cost the disk.
    if (hadOld && !knownChanged && static_cast<std::uint64_t>(st.st_size) == data.size()) {
        std::string old;
        if (readFile(p, old, data.size()) && old == data)
            return true;
    }

    std::string dir = folderOf(p);
    const bool namesCurrent = folderNamesCurrent(dir);
    std::string base = dir + "." + fileName(p) + ".tmp";
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = base + std::to_string(::getpid()) + "_" + std::to_string(g_tempCounter.fetch_add(1));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hadOld ? (st.st_mode & 0777) : newMode);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    // The umask may have narrowed the creation mode; the old bits are set before any byte lands.
    const bool modeSet = !hadOld || ::fchmod(fd, st.st_mode & 07777) == 0;
    if (!fillAndRename(fd, modeSet, tmp, p, data, sync))
        return false;
    if (sync)
        syncFolderOf(p); // a failure here no longer loses data
    if (namesCurrent)
        noteOwnFile(dir, fileName(p));
    return true;
}

} // namespace

namespace {

bool saveFileAtomic(std::string_view path, std::string_view data, bool knownChanged)
{
    bool saved = false;
    if (const int code = writeFileHook() ? writeFileHook()(path) : 0)
        errno = code;
    else
        saved = writeAtomic(path, data, 0666, true, knownChanged);
    const int failure = errno;
    noteSaveOutcome(std::string(path), saved);
    errno = failure;
    return saved;
}

} // namespace

bool writeFileAtomic(std::string_view path, std::string_view data)
{
    return saveFileAtomic(path, data, false);
}

bool writeChangedFileAtomic(std::string_view path, std::string_view data)
{
    return saveFileAtomic(path, data, true);
}

void setWriteFileHookForTests(std::function<int(std::string_view path)> hook)
{
    writeFileHook() = std::move(hook);
}

void setReadFileHookForTests(std::function<void(std::string_view path)> hook)
{
    readFileHook() = std::move(hook);
}

bool writeCacheFileAtomic(std::string_view path, std::string_view data)
{
    return writeAtomic(path, data, 0666, false);
}

void syncFolderOf(std::string_view path)
{
    const std::string dir = folderOf(path);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool copyFile(std::string_view from, std::string_view to, int* error)
{
    errno = 0;
    if (copyFileHook()) {
        if (const int code = copyFileHook()(to)) {
            if (error) *error = code;
            return false;
        }
    }
    std::string data;
    bool ok = readFile(from, data);
    // A program or library copied in runs: it gets the execute bits a build would give it.
    constexpr std::string_view kElfMagic("\x7F" "ELF", 4);
    const mode_t mode = data.compare(0, kElfMagic.size(), kElfMagic) == 0 ? 0755 : 0666;
    if (ok) ok = writeAtomic(to, data, mode);
    if (!ok && error) *error = errno ? errno : EIO;
    return ok;
}

void setCopyFileHookForTests(std::function<int(std::string_view to)> hook)
{
    copyFileHook() = std::move(hook);
}

namespace {

std::function<std::int64_t(std::string_view)>& freeDiskBytesHook()
{
    static std::function<std::int64_t(std::string_view)> hook;
    return hook;
}

}  // namespace

std::int64_t freeDiskBytes(std::string_view path)
{
    if (freeDiskBytesHook()) return freeDiskBytesHook()(path);
    struct statvfs st;
    if (::statvfs(std::string(path).c_str(), &st) != 0) return -1;
    const unsigned long long bytes =
        static_cast<unsigned long long>(st.f_bavail) * static_cast<unsigned long long>(st.f_frsize);
    return bytes > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX
                                                              : static_cast<std::int64_t>(bytes);
}

void setFreeDiskBytesHookForTests(std::function<std::int64_t(std::string_view path)> hook)
{
    freeDiskBytesHook() = std::move(hook);
}

bool isSafeFileName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

std::string tempFolder()
{
    const char* env = std::getenv("TMPDIR");
    std::string dir = env && *env == '/' ? env : "/tmp";
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string writePrivateTempFile(std::string_view prefix, std::string_view extension, std::string_view data)
{
    if (prefix.find('/') != std::string_view::npos || extension.find('/') != std::string_view::npos) return {};
    std::string path = tempFolder() + std::string(prefix) + "XXXXXX" + std::string(extension);
    // mkstemps makes the file with mode 0600 and never reuses an existing name.
    const int fd = ::mkstemps(path.data(), int(extension.size()));
    if (fd < 0) return {};
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    const bool ok = done == data.size() && ::close(fd) == 0;
    if (!ok) {
        if (done != data.size()) ::close(fd);
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

bool restrictToOwner(std::string_view path)
{
    const std::string resolved = resolvePath(path);
    return ::chmod(resolved.c_str(), S_IRUSR | S_IWUSR) == 0;
}

int filePermissions(std::string_view path)
{
    const std::string p = resolvePath(path);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

} // namespace plat
