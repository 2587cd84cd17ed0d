// What tells one version of a file or folder from another without reading it, for the caches
// that keep what was read from the disk until it changes there.
#pragma once

#include <cstddef>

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
// kernel's clock, which the file times come from, whatever clock the process runs on.
bool isSettled(const FileStamp& stamp);

// Folders listed to look a name up without regard to case, since the start (tests check with
// it that the folder's names kept answer).
std::size_t folderListingsForTests();

} // namespace plat

namespace plat::profile {
// Settings files read from the disk by the profile functions, since the start.
std::size_t fileReadsForTests();
} // namespace plat::profile
