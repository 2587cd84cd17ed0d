#include "updater/UpdateRun.h"

#include "updater/FileInstall.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateManifest.h"
#include "updater/UpvaneDlg.h"

#include "common/settings/IniFile.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Http.h"
#include "platform/system/Signature.h"
#include "platform/ui/Desktop.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr std::uint32_t kBoxStyle =
    plat::MB_ICONINFORMATION | plat::MB_SETFOREGROUND | plat::MB_TOPMOST;
constexpr const char* kDownloadingText = "正在下载:";
constexpr const char* kRetryText = "下载更新文件失败,请检查网络连接后重试";
constexpr const char* kDownloadOfferText = "下载更新文件失败,是否前往官方网站下载最新安装包";
constexpr const char* kRefusedText = "更新未安装：";
constexpr const char* kRefusedOfferText = "，是否前往官方网站下载最新安装包";
constexpr const char* kSignatureSuffix = ".sig";
constexpr const char* kCodeExtensions[] = {".so", ".exe", ".dll", ".ocx"};
// A signature is 64 bytes. Room kept free beyond the files: the lists, the journal.
constexpr std::uint64_t kMaxSignatureBytes = 1024;
constexpr std::uint64_t kRoomMargin = 1024 * 1024;
constexpr std::uint64_t kMaxManifestBytes = 1024 * 1024;
constexpr char kElfMagic[] = "\x7F"
                             "ELF";

// The folder as the file system resolves it (links followed as far as the path exists).
std::string resolvedFolder(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return {};
    std::string text = p.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

bool startsWithElf(const std::string& path)
{
    plat::File file;
    if (!file.open(path, plat::File::Mode::readOnly)) return false;
    char bytes[4] = {};
    return file.readFully(bytes, sizeof bytes) &&
           std::string(bytes, 4) == std::string(kElfMagic, 4);
}

// What one attempt at one file came to.
enum class Fetch { ok, failed, tooLarge, diskFull, unsignedCode };

// One attempt at one file: into the staged path, no longer than the manifest signs it, and for
// code only with a valid signature.
Fetch downloadOne(CUpvaneDlg* dlg, const std::string& url, const FinalUpdateFileInfo& entry,
                  const std::string& staged, const std::string& target, std::uint64_t size)
{
    plat::removeFile(staged);
    CBindCallback callback(dlg);
    plat::HttpOptions options;
    options.totalTimeoutMs = 0;  // the longest transfer the layer allows
    options.maxBodyBytes = size;
    options.progress = [&](std::uint64_t received, std::uint64_t total, std::uint64_t,
                           std::uint64_t) {
        callback.OnProgress(received, total, 0, nullptr);
        return !dlg->IsCancelled();
    };
    const int before = errno;
    const plat::HttpResponse file = plat::httpGetToFile(url, staged, options);
    if (!file.ok()) {
        const int error = errno;
        errno = before;
        plat::removeFile(staged);
        if (file.error == plat::HttpError::TooLarge) return Fetch::tooLarge;
        if (file.error == plat::HttpError::File &&
            (IsDiskFullError(error) ||
             plat::freeDiskBytes(plat::folderOf(staged)) < std::int64_t(RoomNeeded(0))))
            return Fetch::diskFull;
        return Fetch::failed;
    }
    if (!IsCodeFile(entry.name, staged, target)) return Fetch::ok;

    plat::HttpOptions sigOptions;
    sigOptions.maxBodyBytes = kMaxSignatureBytes;
    const plat::HttpResponse sig = plat::httpGet(url + kSignatureSuffix, sigOptions);
    std::string data;
    Fetch result = Fetch::failed;
    if (sig.ok() && plat::readFile(staged, data, size))
        result = plat::verifySignature(data, sig.body, dlg->m_strPublicKey) ? Fetch::ok
                                                                           : Fetch::unsignedCode;
    // Unverified code never stays where the installation would take it from.
    if (result != Fetch::ok) plat::removeFile(staged);
    return result;
}

std::string releaseText(const ManifestRelease& release)
{
    return std::to_string(release.number) + (release.date.empty() ? "" : "(" + release.date + ")");
}

// Only a release above the installed one installs: an older one, signed as it was, would bring
// back what a later release mended.
std::string releaseReason(const ManifestRelease& offered, const ManifestRelease& installed)
{
    if (offered.number <= 0) return "已签名的更新文件清单没有版本号，无法确认它比已安装的新";
    if (offered.number > installed.number) return {};
    return "更新的版本号" + releaseText(offered) + "不高于已安装的版本号" + releaseText(installed);
}

// The signed manifest kept beside the list, read under the key in force; the reason when it
// can't be trusted or is no newer than what is installed.
std::string loadManifest(CUpvaneDlg* dlg)
{
    std::string text, signature;
    const bool present =
        plat::readFile(dlg->m_strProgramDir + kManifestName, text, kMaxManifestBytes) &&
        plat::readFile(dlg->m_strProgramDir + kManifestSignatureName, signature,
                       kMaxSignatureBytes);
    switch (ReadSignedManifest(text, present ? signature : std::string(), dlg->m_strPublicKey,
                               &dlg->m_manifest)) {
    case ManifestResult::ok:
        return releaseReason(dlg->m_manifest.release, ReadInstalledRelease(dlg->m_strProgramDir));
    case ManifestResult::noKey:
        return "没有可信的更新密钥(" + ListedName(kTrustedKeyName) + ")";
    case ManifestResult::unsigned_:
        return "更新文件清单没有当前密钥的签名";
    case ManifestResult::malformed:
        break;
    }
    return "已签名的更新文件清单无法读取";
}

// Empty when the staged file is the one the manifest signs under its name, else why not.
std::string unsignedReason(CUpvaneDlg* dlg, const std::string& rel, const std::string& staged)
{
    const auto it = dlg->m_manifest.files.find(rel);
    if (it != dlg->m_manifest.files.end() && plat::fileSize(staged) == it->second.size &&
        plat::sha256OfFile(staged) == it->second.sha256)
        return {};
    if (rel == kUpdateIniName) {
        // Named on its own: this is how a stranger would take over the updates.
        const std::string installed = dlg->m_strProgramDir + kUpdateIniName;
        for (const char* key : {"url", "pubkey"})
            if (IniReadString("Update", key, "", staged) !=
                IniReadString("Update", key, "", installed))
                return "更新将改变更新地址或密钥(" + ListedName(rel) + ")，但没有当前密钥的签名";
    }
    if (it == dlg->m_manifest.files.end()) return ListedName(rel) + "不在已签名的更新文件清单中";
    return ListedName(rel) + "与已签名的更新文件清单不符";
}

}  // namespace

void RefuseUpdate(CUpvaneDlg* dlg, const std::string& reason)
{
    dlg->OfferWebsite(kRefusedText + reason + kRefusedOfferText);
}

void RefuseForDisk(CUpvaneDlg* dlg, const std::string& reason)
{
    dlg->Ask(kRefusedText + reason, plat::MB_OK | kBoxStyle);
}

bool IsDiskFullError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

std::string DiskFullReason(const std::string& rel)
{
    return "程序文件夹所在的磁盘已满，" + ListedName(rel) + "无法写入";
}

std::uint64_t RoomNeeded(std::uint64_t bytes)
{
    return 2 * bytes + kRoomMargin;
}

std::string MegabyteText(std::uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

bool IsListFileName(const std::string& name)
{
    const std::string path = plat::nativePath(name);
    return path == plat::nativePath(kUpdateConfigName) || path == plat::nativePath(kLocalTableName);
}

std::string SafeRelativePath(const std::string& programDir, const std::string& name)
{
    const std::string path = plat::nativePath(name);
    if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos) return {};
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!plat::isSafeFileName(part)) return {};
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const std::string root = resolvedFolder(programDir);
    const std::string folder = resolvedFolder(programDir + plat::folderOf(path));
    if (root.empty() || folder.compare(0, root.size(), root) != 0) return {};
    return path;
}

bool IsReservedName(const std::string& rel)
{
    for (const char* name :
         {kTrustedKeyName, kManifestName, kManifestSignatureName, kReleaseName, kJournalName})
        if (rel == name) return true;
    return false;
}

bool IsCodeFile(const std::string& name, const std::string& stagedPath,
                const std::string& targetPath)
{
    std::string lower = plat::nativePath(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const char* ext : kCodeExtensions) {
        const std::string e = ext;
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return startsWithElf(stagedPath) || plat::isExecutableFile(targetPath);
}

std::string EncodeUrl(const std::string& url)
{
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%X", unsigned(c));
        out += hex;
    }
    return out;
}

int CBindCallback::OnProgress(std::uint64_t progress, std::uint64_t progressMax, std::uint32_t,
                              const char*)
{
    int percent = 0;
    if (progressMax != 0) {
        const double value = double(progress) * 100.0 / double(progressMax);
        percent = value < 0 ? 0 : int(value);
    }
    // The transfer reports often; the text changes only with the number.
    if (percent == m_nPercent) return 0;
    m_nPercent = percent;
    m_pDlg->ReportPercentText("已下载:" + std::to_string(percent) + "%");
    return 0;
}

bool DownloadFiles(CUpvaneDlg* dlg)
{
    const std::string staging = dlg->GetStagingFolder();
    // A staging folder left by a crash holds nothing this run should install.
    RemoveFolderTree(staging);
    const int count = int(dlg->m_arrFinal.size());
    // Everything that needs no download is checked before the first: the names, the manifest,
    // its release, and the room on the disk for the sizes it signs.
    std::vector<std::string> rels(dlg->m_arrFinal.size());
    bool manifestRead = false;
    std::uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        const FinalUpdateFileInfo& entry = dlg->m_arrFinal[std::size_t(i)];
        if (IsListFileName(entry.name)) continue;
        const std::string rel = SafeRelativePath(dlg->m_strProgramDir, entry.name);
        if (rel.empty()) {
            RefuseUpdate(dlg, entry.name + "不是程序文件夹内的文件名");
            return false;
        }
        if (IsReservedName(rel)) {
            RefuseUpdate(dlg, ListedName(rel) + "不能由更新替换");
            return false;
        }
        if (!manifestRead) {
            const std::string why = loadManifest(dlg);
            if (!why.empty()) {
                RefuseUpdate(dlg, why);
                return false;
            }
            manifestRead = true;
        }
        const auto it = dlg->m_manifest.files.find(rel);
        if (it == dlg->m_manifest.files.end()) {
            RefuseUpdate(dlg, ListedName(rel) + "不在已签名的更新文件清单中");
            return false;
        }
        rels[std::size_t(i)] = rel;
        bytes += std::uint64_t(it->second.size);
    }
    if (manifestRead) {
        const std::int64_t free = plat::freeDiskBytes(dlg->m_strProgramDir);
        if (free >= 0 && std::uint64_t(free) < RoomNeeded(bytes)) {
            RefuseForDisk(dlg, "程序文件夹所在的磁盘空间不足(需要" + MegabyteText(RoomNeeded(bytes)) +
                                   "，可用" + MegabyteText(std::uint64_t(free)) + ")");
            return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (dlg->IsCancelled()) return false;
        const FinalUpdateFileInfo& entry = dlg->m_arrFinal[std::size_t(i)];
        const std::string& rel = rels[std::size_t(i)];
        if (rel.empty()) continue;  // a list file
        const std::uint64_t size = std::uint64_t(dlg->m_manifest.files.at(rel).size);
        CreateFolderPath(staging);
        const std::string staged = staging + rel;
        const std::string target = dlg->m_strProgramDir + rel;
        CreateFolderPath(plat::folderOf(staged));

        // Encode until nothing is left to encode (one pass does it all here).
        std::string safe = EncodeUrl(entry.url);
        std::string previous;
        while (safe != entry.url && safe != previous) {
            previous = safe;
            safe = EncodeUrl(previous);
        }

        dlg->ReportRange(count, i);
        dlg->ReportStatusText(kDownloadingText + plat::fileName(rel));
        Fetch fetch = downloadOne(dlg, safe, entry, staged, target, size);
        // Only what the network may mend is tried again.
        if (fetch == Fetch::failed && !dlg->IsCancelled() &&
            dlg->Ask(kRetryText, plat::MB_RETRYCANCEL | kBoxStyle) == plat::IDRETRY)
            fetch = downloadOne(dlg, safe, entry, staged, target, size);
        switch (fetch) {
        case Fetch::ok:
            break;
        case Fetch::failed:
            if (!dlg->IsCancelled()) dlg->OfferWebsite(kDownloadOfferText);
            return false;
        case Fetch::tooLarge:
            RefuseUpdate(dlg, ListedName(rel) + "比已签名的更新文件清单所列的大");
            return false;
        case Fetch::diskFull:
            RefuseForDisk(dlg, DiskFullReason(rel));
            return false;
        case Fetch::unsignedCode:
            RefuseUpdate(dlg, ListedName(rel) + "没有当前密钥的签名");
            return false;
        }
        const std::string why = unsignedReason(dlg, rel, staged);
        if (!why.empty()) {
            plat::removeFile(staged);
            RefuseUpdate(dlg, why);
            return false;
        }
    }
    return true;
}

unsigned UpdateThreadProc(CUpvaneDlg* dlg)
{
    dlg->ReadLocalTable();
    dlg->ReadServerTable();
    dlg->BuildFetchList();
    // After any failure LocalTable.ini stays as it was, so the next start fetches again.
    // The install records the new versions and the release itself, as one with the files.
    if (DownloadFiles(dlg) && InstallFiles(dlg)) dlg->TakeAnnouncedKey();
    dlg->m_bFinished = true;
    dlg->StartMainProgram();
    RemoveFolderTree(dlg->GetStagingFolder());
    plat::postMessage(dlg->id(), WM_UPDATE_END, 0, 0);
    return 0;
}
