#include "updater/UpdateRun.h"

#include "updater/FileInstall.h"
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

#include <cstdio>
#include <filesystem>
#include <system_error>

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
// An update file may be a whole program; a signature is 64 bytes.
constexpr std::uint64_t kMaxFileBytes = 1024ull * 1024 * 1024;
constexpr std::uint64_t kMaxSignatureBytes = 1024;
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

// One attempt at one file: into the staged path, and for code only with a valid signature.
bool downloadOne(CUpvaneDlg* dlg, const std::string& url, const FinalUpdateFileInfo& entry,
                 const std::string& staged, const std::string& target)
{
    plat::removeFile(staged);
    CBindCallback callback(dlg);
    plat::HttpOptions options;
    options.totalTimeoutMs = 0;  // the longest transfer the layer allows
    options.maxBodyBytes = kMaxFileBytes;
    options.progress = [&](std::uint64_t received, std::uint64_t total, std::uint64_t,
                           std::uint64_t) {
        callback.OnProgress(received, total, 0, nullptr);
        return !dlg->IsCancelled();
    };
    if (!plat::httpGetToFile(url, staged, options).ok()) return false;
    if (!IsCodeFile(entry.name, staged, target)) return true;

    plat::HttpOptions sigOptions;
    sigOptions.maxBodyBytes = kMaxSignatureBytes;
    const plat::HttpResponse sig = plat::httpGet(url + kSignatureSuffix, sigOptions);
    std::string data;
    if (sig.ok() && plat::readFile(staged, data) &&
        plat::verifySignature(data, sig.body, dlg->m_strPublicKey))
        return true;
    // Unverified code never stays where the installation would take it from.
    plat::removeFile(staged);
    return false;
}

void offerWebsite(CUpvaneDlg* dlg, const std::string& text)
{
    if (dlg->Ask(text, plat::MB_YESNO | kBoxStyle) == plat::IDYES && !dlg->m_strWebsite.empty())
        plat::openUrl(dlg->m_strWebsite);
}

// An update that isn't signed whole installs nothing: the reason, with the website's offer.
void refuse(CUpvaneDlg* dlg, const std::string& reason)
{
    offerWebsite(dlg, kRefusedText + reason + kRefusedOfferText);
}

// The signed manifest kept beside the list, read under the key in force; the reason when it
// can't be trusted.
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
        return {};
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
    const auto it = dlg->m_manifest.find(rel);
    if (it != dlg->m_manifest.end() && plat::sha256OfFile(staged) == it->second) return {};
    if (rel == kUpdateIniName) {
        // Named on its own: this is how a stranger would take over the updates.
        const std::string installed = dlg->m_strProgramDir + kUpdateIniName;
        for (const char* key : {"url", "pubkey"})
            if (IniReadString("Update", key, "", staged) !=
                IniReadString("Update", key, "", installed))
                return "更新将改变更新地址或密钥(" + ListedName(rel) + ")，但没有当前密钥的签名";
    }
    if (it == dlg->m_manifest.end()) return ListedName(rel) + "不在已签名的更新文件清单中";
    return ListedName(rel) + "与已签名的更新文件清单不符";
}

}  // namespace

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
    for (const char* name : {kTrustedKeyName, kManifestName, kManifestSignatureName})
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
    bool manifestRead = false;
    for (int i = 0; i < count; ++i) {
        if (dlg->IsCancelled()) return false;
        const FinalUpdateFileInfo& entry = dlg->m_arrFinal[std::size_t(i)];
        if (IsListFileName(entry.name)) continue;
        const std::string rel = SafeRelativePath(dlg->m_strProgramDir, entry.name);
        if (rel.empty()) {
            offerWebsite(dlg, kDownloadOfferText);
            return false;
        }
        if (IsReservedName(rel)) {
            refuse(dlg, ListedName(rel) + "不能由更新替换");
            return false;
        }
        if (!manifestRead) {
            const std::string why = loadManifest(dlg);
            if (!why.empty()) {
                refuse(dlg, why);
                return false;
            }
            manifestRead = true;
        }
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
        bool ok = downloadOne(dlg, safe, entry, staged, target);
        if (!ok && !dlg->IsCancelled() &&
            dlg->Ask(kRetryText, plat::MB_RETRYCANCEL | kBoxStyle) == plat::IDRETRY)
            ok = downloadOne(dlg, safe, entry, staged, target);
        if (!ok) {
            if (!dlg->IsCancelled()) offerWebsite(dlg, kDownloadOfferText);
            return false;
        }
        const std::string why = unsignedReason(dlg, rel, staged);
        if (!why.empty()) {
            plat::removeFile(staged);
            refuse(dlg, why);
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
    if (DownloadFiles(dlg) && InstallFiles(dlg)) {
        dlg->WriteLocalTable();
        dlg->TakeAnnouncedKey();
    }
    dlg->m_bFinished = true;
    dlg->StartMainProgram();
    RemoveFolderTree(dlg->GetStagingFolder());
    plat::postMessage(dlg->id(), WM_UPDATE_END, 0, 0);
    return 0;
}
