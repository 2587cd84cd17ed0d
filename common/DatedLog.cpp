#include "common/DatedLog.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <cstdio>
#include <mutex>

namespace datedlog_detail {

// The request workers and the UI thread may write one log at the same time.
std::mutex g_datedLogLock;

plat::DateTime LocalNow()
{
    const std::int64_t now = plat::nowUtc();
    return plat::localTime(now, plat::machineUtcOffsetMinutes(now));
}

// One level; an existing directory is fine, errors are left to the open that follows.
void MakeLevel(const std::string& dir)
{
    if (!plat::dirExists(dir))
        plat::makeDir(dir);
}

// The rotated name; a second rotation within the same second gets a number, so it never
// replaces the first.
std::string RotatedPath(const std::string& day, const std::string& fileName, const plat::DateTime& t)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d_", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string path = day + stamp + fileName;
    for (int n = 1; plat::fileExists(path) && n < 1000; ++n)
        path = day + stamp + std::to_string(n) + "_" + fileName;
    return path;
}

}  // namespace datedlog_detail

void WriteDatedLog(const std::string& text, const std::string& fileName, const std::string& folder)
{
    using namespace datedlog_detail;
    if (fileName.empty() || folder.empty())
        return;
    std::lock_guard guard(g_datedLogLock);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const plat::DateTime t = LocalNow();
        const std::string base = plat::withSlash(folder);
        char dayName[16];
        std::snprintf(dayName, sizeof dayName, "%d%02d%02d", t.year, t.month, t.day);
        const std::string day = base + dayName + "/";
        MakeLevel(base);
        MakeLevel(day);
        const std::string path = day + fileName;
        // The login trace and the trading client's orders are account data: only the user reads them.
        plat::File file;
        if (!file.open(path, plat::File::Mode::readWrite, true, plat::File::Access::ownerOnly))
            return;
        if (attempt == 0 && file.length() > kDatedLogMaxBytes) {
            file.close();
            if (!plat::renameFile(path, RotatedPath(day, fileName, t)))
                return;
            continue;
        }
        char stamp[32];
        const int n = std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d\t", t.year, t.month, t.day,
                                    t.hour, t.minute, t.second);
        const std::string line = std::string(stamp, std::size_t(n)) + text + "\r\n";
        if (file.seekToEnd())
            file.write(line.data(), line.size());
        return;
    }
}
