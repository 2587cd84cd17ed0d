// What tells one version of a file or folder from another without reading it, for the caches
// that keep what was read from the disk until it changes there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace plat {

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime = {};
    struct timespec ctime = {};
    bool operator==(const FileStamp& o) const;
};

FileStamp stampOf(const struct stat& st);

// Whether the version of the stamp has lasted long enough that a change made now gets other
// times: a change within the file system's clock tick of the last one can keep the stamp, so a
// cache trusts only settled stamps (and what the program itself just wrote). Told by the
// kernel's clock, which the file times come from, whatever clock the process runs on; `path` is
// the file or folder stamped (its file system tells how its changes are timed).
bool isSettled(const FileStamp& stamp, const std::string& path);

// plat::fileExists for a check asked many times a second: the answer is kept while the file's
// folder keeps its stamp (a name made, renamed or removed there moves the folder's times), so a
// check costs one stat of the folder. A folder changed within a clock tick of the answer could
// keep its stamp, so a recently changed one is looked up again each time.
class FileExistsCheck {
public:
    explicit FileExistsCheck(std::string path);
    const std::string& path() const { return m_path; }
    bool exists();
    // The full lookups made since the check was made (tests see that the answer was kept).
    std::size_t lookupsForTests() const { return m_lookups; }

private:
    std::string m_path;
    std::string m_folder;
    std::optional<FileStamp> m_keptFolder; // the folder's stamp the kept answer holds for
    bool m_kept = false;
    std::size_t m_lookups = 0;
};

// Folders listed to look a name up without regard to case, since the start (tests check with
// it that the folder's names kept answer).
std::size_t folderListingsForTests();
// Paths looked up and found missing since the start, not counting those answered from a miss
// kept for their unchanged folder (tests see that the answer was kept).
std::size_t missingPathLookupsForTests();

} // namespace plat

namespace plat::profile {
// Settings files read from the disk by the profile functions, since the start.
std::size_t fileReadsForTests();
// Drops the texts kept from earlier reads, so the next read of each file is from the disk.
void forgetReadTextsForTests();
} // namespace plat::profile
