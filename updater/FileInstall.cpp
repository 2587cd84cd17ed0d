#include "updater/FileInstall.h"

#include "updater/UpdateJournal.h"
#include "updater/UpdateRun.h"
#include "updater/UpvaneDlg.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"
#include "platform/system/Signature.h"
#include "platform/ui/Ipc.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The poll for the closed main program: at most 4 waits of 500 ms.
constexpr int kPollWaits = 4;
constexpr int kPollWaitMs = 500;
// How long an ended main program may take before it is killed.
constexpr int kEndGraceMs = 1000;
// The close request, sent by name as messages between programs are.
constexpr const char* kCloseRequestName = "0x4C9";
// A running program whose file was replaced shows its path with this suffix.
constexpr std::string_view kDeletedSuffix = " (deleted)";

bool isInUse(int error)
{
    return error == ETXTBSY || error == EBUSY;
}

std::string withoutDeleted(std::string text)
{
    if (text.size() > kDeletedSuffix.size() &&
        text.compare(text.size() - kDeletedSuffix.size(), kDeletedSuffix.size(), kDeletedSuffix) ==
            0)
        text.resize(text.size() - kDeletedSuffix.size());
    return text;
}

// One attempt at preparing an entry: the staged file copied beside the installed one, with the
// installed one's permission bits.
bool prepareOne(const std::string& staged, const std::string& prepared, const std::string& target,
                bool makeFolder, int* error)
{
    *error = 0;
    if (makeFolder) CreateFolderPath(plat::folderOf(target));
    if (!plat::copyFile(staged, prepared, error)) return false;
    const int bits = plat::filePermissions(target);
    std::error_code ec;
    if (bits >= 0)
        std::filesystem::permissions(prepared, std::filesystem::perms(bits),
                                     std::filesystem::perm_options::replace, ec);
    return true;
}

// A failed step of the install: a full disk says so, anything else gets the website's offer.
void installFailed(CUpvaneDlg* dlg, int error, const std::string& rel)
{
    if (IsDiskFullError(error))
        RefuseForDisk(dlg, DiskFullReason(rel));
    else
        dlg->OfferWebsiteForFailedInstall();
}

}  // namespace

bool InstallFiles(CUpvaneDlg* dlg)
{
    const std::string& dir = dlg->m_strProgramDir;
    const std::string staging = dlg->GetStagingFolder();
    InstallJournal journal;
    journal.table = dlg->m_arrFinal;
    journal.release = dlg->m_manifest.release;
    std::vector<const ManifestEntry*> signedFor;
    for (const FinalUpdateFileInfo& entry : dlg->m_arrFinal) {
        if (IsListFileName(entry.name)) continue;
        const std::string rel = SafeRelativePath(dir, entry.name);
        if (rel.empty()) {
            dlg->OfferWebsiteForFailedInstall();
            return false;
        }
        const auto it = dlg->m_manifest.files.find(rel);
        if (it == dlg->m_manifest.files.end()) {
            RefuseUpdate(dlg, ListedName(rel) + "不在已签名的更新文件清单中");
            return false;
        }
        journal.files.push_back({rel, it->second.size == 0});
        signedFor.push_back(&it->second);
    }
    if (dlg->m_arrFinal.empty()) return true;
    // Recorded before anything is prepared, so a cut-short run's leftovers are known.
    int error = 0;
    if (!WriteJournal(dir, journal)) {
        installFailed(dlg, errno, kJournalName);
        RollBack(dir, journal);
        return false;
    }
    InstallStep();
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        // A cancel lets a copy finish and stops here, with nothing installed.
        if (dlg->IsCancelled()) {
            RollBack(dir, journal);
            return false;
        }
        const std::string& rel = journal.files[i].rel;
        const std::string staged = staging + rel;
        const std::string prepared = PreparedPath(dir, rel);
        const std::string target = dir + rel;
        RemoveTemporaries(dir, rel);
        bool done = prepareOne(staged, prepared, target, true, &error);
        if (!done && isInUse(error)) {
            // In use: the notice, the main program closed, a short wait for it, one more try.
            dlg->ShowNotice();
            ControlProcess(dlg, dlg->m_strExe, kActionClose);
            for (int n = 0; n < kPollWaits &&
                            ControlProcess(dlg, dlg->m_strExe, kActionFind) == kProcessRuns;
                 ++n)
                dlg->m_waitMs(kPollWaitMs);
            done = prepareOne(staged, prepared, target, false, &error);
        }
        if (!done) {
            installFailed(dlg, error, rel);
            RollBack(dir, journal);
            return false;
        }
        // The bytes checked are the bytes moved in: whatever changed the staged file since its
        // download shows here.
        if (plat::fileSize(prepared) != signedFor[i]->size ||
            plat::sha256OfFile(prepared) != signedFor[i]->sha256) {
            RollBack(dir, journal);
            RefuseUpdate(dlg, ListedName(rel) + "与已签名的更新文件清单不符");
            return false;
        }
        InstallStep();
    }
    journal.committed = true;
    if (!WriteJournal(dir, journal)) {
        installFailed(dlg, errno, kJournalName);
        RollBack(dir, journal);
        return false;
    }
    InstallStep();
    // From here on the install only goes forward; a step that fails is finished by the next
    // start.
    if (!RollForward(dir, journal)) {
        dlg->OfferWebsiteForFailedInstall();
        return false;
    }
    return true;
}

int ControlProcess(CUpvaneDlg* dlg, const std::string& fileName, int action)
{
    const std::vector<plat::ProcessInfo> processes = plat::listProcesses();
    if (processes.empty()) return kProcessListUnreadable;
    for (const plat::ProcessInfo& process : processes) {
        if (!plat::equalsNoCase(withoutDeleted(process.name), fileName)) continue;
        if (!plat::isProcessAlive(process.pid)) continue;  // a zombie runs nothing
        if (action == kActionFind) return kProcessRuns;
        if (action != kActionClose) continue;
        if (process.exePath.empty()) return kProcessPathUnreadable;
        const std::string folder = plat::folderOf(withoutDeleted(process.exePath));
        if (!plat::equalsNoCase(folder, dlg->m_strProgramDir)) continue;
        if (dlg->m_nMode == 0) {
            plat::endProcess(process.pid, kEndGraceMs);
        } else {
            std::string className = dlg->m_strExe;
            if (className.size() >= 4 &&
                plat::equalsNoCase(className.substr(className.size() - 4), ".exe"))
                className.resize(className.size() - 4);
            plat::RemoteWindow window;
            if (plat::Ipc::findWindow(className, {}, &window))
                plat::Ipc::send(window, kCloseRequestName, 0, 0, nullptr);
        }
        return kProcessClosed;
    }
    return kProcessNoneHandled;
}

bool CreateFolderPath(const std::string& path)
{
    if (path.size() < 2) return false;
    return plat::makeDirs(path);
}

bool IsFolder(const std::string& path)
{
    return plat::dirExists(path);
}

namespace {

// Read-only folders can't be emptied: they get the owner's write bit first. Links are left to
// the removal, which takes them away without following them.
void makeFoldersWritable(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (const plat::DirEntry& e : plat::listDir(folder))
        if (e.isDir && !e.isLink) makeFoldersWritable(plat::withSlash(folder) + e.name);
}

}  // namespace

void RemoveFolderTree(const std::string& path)
{
    if (path.empty() || !plat::dirExists(path)) return;
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::path(plat::withSlash(path)).parent_path(),
                                     ec))
        makeFoldersWritable(path);
    plat::removeTree(path);
}
