// The install journal: what an install moves into the program folder, written before the first
// file is moved, so that an install cut short (the updater killed, the machine off) is undone or
// finished by the next start and never left half done.
//
// An install prepares every new file complete beside the one it replaces (".name.tmp-new"),
// then writes the journal as committed and moves the prepared files in, one rename each. A
// journal found at start that is not committed is rolled back (the prepared files go); a
// committed one is rolled forward (what is left is moved in), and then the versions and the
// release are recorded and the journal goes.
#pragma once

#include "common/UpdateLists.h"
#include "updater/UpdateManifest.h"

#include <string>
#include <vector>

inline constexpr const char* kJournalName = "Setting/UpdateJournal.txt";
// The lock a running updater holds (a second updater finds it taken).
inline constexpr const char* kUpvaneInstanceName = "CorlisApp";

struct JournalFile {
    std::string rel;      // below the program folder, "/" separators
    bool remove = false;  // the installed file goes; else the prepared one takes its place
};

struct InstallJournal {
    bool committed = false;
    std::vector<JournalFile> files;
    std::vector<FinalUpdateFileInfo> table;  // written into LocalTable.ini (key, name, version)
    ManifestRelease release;                 // recorded as installed; number 0: left as it is
};

// The prepared file beside the installed one: its folder, "." + its name + ".tmp-new".
std::string PreparedPath(const std::string& programDir, const std::string& rel);
// Takes away the prepared file and the temporaries an atomic write left beside the file
// (".name.tmp<n>_<n>", also those of the prepared file).
void RemoveTemporaries(const std::string& programDir, const std::string& rel);

std::string JournalText(const InstallJournal& journal);
// False when the text is no journal (then `out` is left empty).
bool ReadJournalText(const std::string& text, InstallJournal* out);
// Written whole and flushed before it returns true.
bool WriteJournal(const std::string& programDir, const InstallJournal& journal);

// Moves in what is left of a committed journal (each step may have been done already), records
// its versions and release, then removes the journal and the temporaries. False when a step
// failed: the journal stays for the next start.
bool RollForward(const std::string& programDir, const InstallJournal& journal);
// Takes away what an uncommitted journal prepared, and the journal.
void RollBack(const std::string& programDir, const InstallJournal& journal);

enum class JournalOutcome { none, rolledBack, rolledForward, failed };
// At start: finishes or undoes the install a journal left. The journal's files are given back
// when `files` is not null.
JournalOutcome FinishInstallJournal(const std::string& programDir,
                                    std::vector<JournalFile>* files = nullptr);

// At the start of the updater and of the terminal, before anything of the install is used:
// FinishInstallJournal, and when what it finished installed Update.ini, the key that announces
// taken into force (TakeAnnouncedKey). failed also when that key could not be stored.
JournalOutcome SettleCutInstall(const std::string& programDir);

// The terminal's start: SettleCutInstall, holding the updater's lock meanwhile; none while an
// updater runs, which settles what it installs itself.
JournalOutcome SettleCutInstallBesideUpdater(const std::string& programDir);

// The key in force (base64), from Setting/UpdateKey.ini.
std::string ReadKeyInForce(const std::string& programDir);
// Update.ini's "pubkey", when it names a valid key other than `inForce`, becomes the key in
// force, in Setting/UpdateKey.ini and in `inForce`. False when it could not be stored.
bool TakeAnnouncedKey(const std::string& programDir, std::string& inForce);

// The installed release (Setting/UpdateRelease.ini); number 0 when none is recorded.
ManifestRelease ReadInstalledRelease(const std::string& programDir);
bool WriteInstalledRelease(const std::string& programDir, const ManifestRelease& release);

// Marks a step of an install. A test may stop the process at the n-th step, as a kill would
// (ORVEX_TEST_UPDATE_STOP_AT=n): nothing after it runs.
void InstallStep();
