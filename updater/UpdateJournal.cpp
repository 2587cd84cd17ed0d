#include "updater/UpdateJournal.h"

#include "common/settings/IniFile.h"

#include "platform/base/Path.h"
#include "platform/system/ExitProcess.h"
#include "platform/system/Signature.h"
#include "platform/system/SingleInstance.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kCommitted = "state committed";
constexpr std::string_view kPrepared = "state prepared";
constexpr std::string_view kJournalReleaseWord = "release ";
constexpr std::string_view kJournalDateWord = "date ";
constexpr std::string_view kTableWord = "table ";
constexpr std::string_view kReplaceWord = "replace ";
constexpr std::string_view kRemoveWord = "remove ";
constexpr const char* kPreparedSuffix = ".tmp-new";
constexpr const char* kStopVariable = "ORVEX_TEST_UPDATE_STOP_AT";
// The exit status of a process killed with SIGKILL.
constexpr int kKilledStatus = 137;
constexpr std::uint64_t kMaxJournalBytes = 1024 * 1024;
// Base64 of a 32-byte key is 44 characters; at most one byte less than this counts, with
// blanks around it.
constexpr std::size_t kPublicKeyBuffer = 100;

std::string readKey(const std::string& file)
{
    std::string value = IniReadString(kTrustedKeySection, kTrustedKeyKey, "", file);
    if (value.size() >= kPublicKeyBuffer) value.resize(kPublicKeyBuffer - 1);
    return value;
}

bool journalStartsWith(const std::string& text, std::string_view word)
{
    return text.compare(0, word.size(), word) == 0;
}

bool isJournalDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// ".name.tmp<pid>_<n>": what an atomic write of the file leaves when it is cut short.
bool isAtomicTemporary(const std::string& candidate, const std::string& name)
{
    const std::string head = "." + name + ".tmp";
    if (!journalStartsWith(candidate, head)) return false;
    const std::string_view rest = std::string_view(candidate).substr(head.size());
    const std::size_t bar = rest.find('_');
    return bar != std::string_view::npos && isJournalDigits(rest.substr(0, bar)) &&
           isJournalDigits(rest.substr(bar + 1));
}

}  // namespace

std::string PreparedPath(const std::string& programDir, const std::string& rel)
{
    return programDir + plat::folderOf(rel) + "." + plat::fileName(rel) + kPreparedSuffix;
}

void RemoveTemporaries(const std::string& programDir, const std::string& rel)
{
    const std::string folder = programDir + plat::folderOf(rel);
    const std::string name = plat::fileName(rel);
    const std::string prepared = "." + name + kPreparedSuffix;
    for (const plat::DirEntry& e : plat::listDir(folder)) {
        if (e.isDir || !journalStartsWith(e.name, "." + name + ".tmp")) continue;
        if (e.name == prepared || isAtomicTemporary(e.name, name) ||
            isAtomicTemporary(e.name, name + kPreparedSuffix))
            plat::removeFile(folder + e.name);
    }
}

std::string JournalText(const InstallJournal& journal)
{
    std::string text = std::string(journal.committed ? kCommitted : kPrepared) + "\n";
    text += std::string(kJournalReleaseWord) + std::to_string(journal.release.number) + "\n";
    if (!journal.release.date.empty()) text += std::string(kJournalDateWord) + journal.release.date + "\n";
    for (const FinalUpdateFileInfo& t : journal.table)
        text += std::string(kTableWord) + t.key + " " + std::to_string(t.version) + " " + t.name +
                "\n";
    for (const JournalFile& f : journal.files)
        text += std::string(f.remove ? kRemoveWord : kReplaceWord) + ListedName(f.rel) + "\n";
    return text;
}

bool ReadJournalText(const std::string& text, InstallJournal* out)
{
    *out = {};
    InstallJournal journal;
    bool stated = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (line == kCommitted || line == kPrepared) {
            if (stated) return false;
            stated = true;
            journal.committed = line == kCommitted;
        } else if (journalStartsWith(line, kJournalReleaseWord)) {
            const std::string number = line.substr(kJournalReleaseWord.size());
            if (!isJournalDigits(number) || number.size() > 9) return false;
            journal.release.number = std::atoi(number.c_str());
        } else if (journalStartsWith(line, kJournalDateWord)) {
            journal.release.date = line.substr(kJournalDateWord.size());
        } else if (journalStartsWith(line, kTableWord)) {
            const std::string rest = line.substr(kTableWord.size());
            const std::size_t a = rest.find(' ');
            const std::size_t b = a == std::string::npos ? a : rest.find(' ', a + 1);
            if (b == std::string::npos) return false;
            const std::string version = rest.substr(a + 1, b - a - 1);
            const std::string digits = !version.empty() && version[0] == '-' ? version.substr(1)
                                                                             : version;
            if (!isJournalDigits(digits) || digits.size() > 10) return false;
            journal.table.push_back({rest.substr(0, a), rest.substr(b + 1),
                                     std::int32_t(std::atoll(version.c_str())), {}});
        } else if (journalStartsWith(line, kReplaceWord) || journalStartsWith(line, kRemoveWord)) {
            const bool remove = journalStartsWith(line, kRemoveWord);
            const std::string rel = plat::nativePath(
                line.substr(remove ? kRemoveWord.size() : kReplaceWord.size()));
            if (rel.empty()) return false;
            journal.files.push_back({rel, remove});
        } else {
            return false;
        }
    }
    if (!stated) return false;
    *out = std::move(journal);
    return true;
}

bool WriteJournal(const std::string& programDir, const InstallJournal& journal)
{
    return plat::writeFileAtomic(programDir + kJournalName, JournalText(journal));
}

bool RollForward(const std::string& programDir, const InstallJournal& journal)
{
    for (const JournalFile& f : journal.files) {
        const std::string target = programDir + f.rel;
        const std::string prepared = PreparedPath(programDir, f.rel);
        if (f.remove) {
            if (plat::pathExists(target) && !plat::removeFile(target)) return false;
            plat::removeFile(prepared);
        } else if (plat::fileExists(prepared)) {
            // One rename: the old file or the new one stands under the name, never a part.
            if (!plat::renameFile(prepared, target)) return false;
            plat::syncFolderOf(target);
        } else if (!plat::fileExists(target)) {
            return false;  // neither prepared nor moved in: no longer what was committed
        }
        InstallStep();
    }
    if (!WriteLocalTable(journal.table, programDir + plat::nativePath(kLocalTableName)))
        return false;
    InstallStep();
    if (journal.release.number > 0 && !WriteInstalledRelease(programDir, journal.release))
        return false;
    InstallStep();
    if (!plat::removeFile(programDir + kJournalName)) return false;
    plat::syncFolderOf(programDir + kJournalName);
    InstallStep();
    for (const JournalFile& f : journal.files) RemoveTemporaries(programDir, f.rel);
    return true;
}

void RollBack(const std::string& programDir, const InstallJournal& journal)
{
    for (const JournalFile& f : journal.files) RemoveTemporaries(programDir, f.rel);
    plat::removeFile(programDir + kJournalName);
    plat::syncFolderOf(programDir + kJournalName);
}

JournalOutcome FinishInstallJournal(const std::string& programDir, std::vector<JournalFile>* files)
{
    const std::string path = programDir + kJournalName;
    if (!plat::fileExists(path)) return JournalOutcome::none;
    std::string text;
    InstallJournal journal;
    // Written whole by one rename: a journal that doesn't read is none of ours to follow.
    if (!plat::readFile(path, text, kMaxJournalBytes) || !ReadJournalText(text, &journal)) {
        plat::removeFile(path);
        return JournalOutcome::rolledBack;
    }
    if (files) *files = journal.files;
    if (!journal.committed) {
        RollBack(programDir, journal);
        return JournalOutcome::rolledBack;
    }
    return RollForward(programDir, journal) ? JournalOutcome::rolledForward
                                            : JournalOutcome::failed;
}

JournalOutcome SettleCutInstall(const std::string& programDir)
{
    std::vector<JournalFile> files;
    const JournalOutcome outcome = FinishInstallJournal(programDir, &files);
    if (outcome != JournalOutcome::rolledForward) return outcome;
    for (const JournalFile& f : files) {
        if (f.rel != kUpdateIniName) continue;
        std::string inForce = ReadKeyInForce(programDir);
        if (!TakeAnnouncedKey(programDir, inForce)) return JournalOutcome::failed;
    }
    return outcome;
}

JournalOutcome SettleCutInstallBesideUpdater(const std::string& programDir)
{
    if (!plat::fileExists(programDir + kJournalName)) return JournalOutcome::none;
    const plat::SingleInstance updater(kUpvaneInstanceName);
    if (!updater.acquired()) return JournalOutcome::none;
    return SettleCutInstall(programDir);
}

std::string ReadKeyInForce(const std::string& programDir)
{
    return readKey(programDir + kTrustedKeyName);
}

bool TakeAnnouncedKey(const std::string& programDir, std::string& inForce)
{
    const std::string announced = readKey(programDir + kUpdateIniName);
    if (!plat::isPublicKey(announced) || announced == inForce) return true;
    if (!plat::writeFileAtomic(programDir + kTrustedKeyName,
                               std::string("[") + kTrustedKeySection + "]\r\n" + kTrustedKeyKey +
                                   "=" + announced + "\r\n"))
        return false;
    inForce = announced;
    return true;
}

ManifestRelease ReadInstalledRelease(const std::string& programDir)
{
    const std::string file = programDir + kReleaseName;
    ManifestRelease release;
    release.number = IniGetIntDef(kReleaseSection, "release", 0, file);
    if (release.number < 0) release.number = 0;
    release.date = IniReadString(kReleaseSection, "date", "", file);
    return release;
}

bool WriteInstalledRelease(const std::string& programDir, const ManifestRelease& release)
{
    std::string text = std::string("[") + kReleaseSection + "]\r\nrelease=" +
                       std::to_string(release.number) + "\r\n";
    if (!release.date.empty()) text += "date=" + release.date + "\r\n";
    return plat::writeFileAtomic(programDir + kReleaseName, text);
}

void InstallStep()
{
    static const int stopAt = [] {
        const char* value = std::getenv(kStopVariable);
        return value ? std::atoi(value) : 0;
    }();
    static std::atomic<int> steps{0};
    if (stopAt > 0 && ++steps == stopAt) plat::exitProcess(kKilledStatus);
}
