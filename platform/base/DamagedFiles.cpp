#include "platform/base/DamagedFiles.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <unistd.h>

namespace plat {

namespace {

// A run that finds more copies than this aside leaves the file where it is.
constexpr int kMaxKeptCopies = 99;

std::mutex g_mutex;
std::vector<DamagedFile> g_found;
std::size_t g_named = 0;
DamagedFileNotice* g_notice = nullptr;

// Moves the file to the first free "<path>.bad", "<path>.bad2", ...: a hard link never
// replaces what is there, so an older copy's bytes stay as they were.
std::string moveAside(const std::string& path)
{
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const std::string target = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0)
                return target;
            ::unlink(target.c_str());
            return {};
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a rename to a name that is free.
        if (pathExists(target))
            continue;
        return renameFile(path, target) ? target : std::string();
    }
    return {};
}

} // namespace

void setDamagedFileNotice(DamagedFileNotice* notice)
{
    std::lock_guard lock(g_mutex);
    g_notice = notice;
}

DamagedFile setAsideDamagedFile(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    DamagedFile file{path, moveAside(path)};
    for (DamagedFile& known : g_found) {
        if (known.path != path)
            continue;
        // Met again (made again and damaged again, or still where it was): the later copy
        // counts, the notice has named the file already or will.
        if (!file.keptAs.empty())
            known.keptAs = file.keptAs;
        return file;
    }
    g_found.push_back(file);
    if (g_notice)
        g_notice->DamagedFileFound(file);
    return file;
}

std::vector<DamagedFile> damagedFiles()
{
    std::lock_guard lock(g_mutex);
    return g_found;
}

std::vector<DamagedFile> takeUnnamedDamagedFiles()
{
    std::lock_guard lock(g_mutex);
    std::vector<DamagedFile> out(g_found.begin() + static_cast<std::ptrdiff_t>(g_named), g_found.end());
    g_named = g_found.size();
    return out;
}

namespace {

std::vector<std::string> g_failed;
FailedSaveNotice* g_saveNotice = nullptr;

} // namespace

void setFailedSaveNotice(FailedSaveNotice* notice)
{
    std::lock_guard lock(g_mutex);
    g_saveNotice = notice;
}

void noteSaveOutcome(const std::string& path, bool saved)
{
    std::lock_guard lock(g_mutex);
    const auto it = std::find(g_failed.begin(), g_failed.end(), path);
    if (saved) {
        if (it != g_failed.end()) g_failed.erase(it);
        return;
    }
    if (it != g_failed.end()) return;  // told already; the next landing save clears it
    g_failed.push_back(path);
    if (g_saveNotice) g_saveNotice->SaveFailed(path);
}

std::vector<std::string> failedSaves()
{
    std::lock_guard lock(g_mutex);
    return g_failed;
}

void resetDamagedFilesForTests()
{
    std::lock_guard lock(g_mutex);
    g_found.clear();
    g_named = 0;
    g_notice = nullptr;
    g_failed.clear();
    g_saveNotice = nullptr;
}

} // namespace plat
