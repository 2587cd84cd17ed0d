// Files found damaged this run: set aside beside themselves, kept in one list, and told once to
// the program's notice, which names them to the user.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct DamagedFile {
    std::string path;
    // Where the damaged bytes now lie ("<name>.bad", or "<name>.bad2" and on when an older copy
    // is there); empty when the file could not be moved and stays where it was.
    std::string keptAs;
};

// What the program does with a damaged file found; called on the thread that found it, under
// the lock of the reader (so it must not read settings itself: post, then act).
class DamagedFileNotice {
public:
    virtual ~DamagedFileNotice() = default;
    virtual void DamagedFileFound(const DamagedFile& file) = 0;
};

// The program's notice, or null (files are then only listed).
void setDamagedFileNotice(DamagedFileNotice* notice);

// Moves a damaged file aside, never over an older copy's bytes, lists it and tells the notice;
// a path already listed is not listed again. The result's keptAs is empty when it can't move.
DamagedFile setAsideDamagedFile(const std::string& path);

// Every damaged file found this run, in the order found.
std::vector<DamagedFile> damagedFiles();
// Those not yet taken by a previous call: what a notice still has to name.
std::vector<DamagedFile> takeUnnamedDamagedFiles();

// For tests: forgets the list and the notice.
void resetDamagedFilesForTests();

// Saves that failed (writeFileAtomic false: the file keeps its older bytes), told to the
// program's notice once per file until a save of it lands again.
class FailedSaveNotice {
public:
    virtual ~FailedSaveNotice() = default;
    // On the thread that saved, under the list's lock: post, then act.
    virtual void SaveFailed(const std::string& path) = 0;
};
void setFailedSaveNotice(FailedSaveNotice* notice);
// Called by writeFileAtomic with each save's outcome.
void noteSaveOutcome(const std::string& path, bool saved);
// The files whose last save failed, in the order they failed.
std::vector<std::string> failedSaves();

} // namespace plat
