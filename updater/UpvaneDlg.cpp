#include "updater/UpvaneDlg.h"

#include "updater/FileInstall.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateRun.h"

#include "common/settings/IniFile.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/system/Http.h"
#include "platform/system/Process.h"
#include "platform/system/Signature.h"
#include "platform/ui/App.h"
#include "platform/ui/Desktop.h"

#include <chrono>
#include <memory>
#include <utility>

namespace {

constexpr const char* kUpdateSection = "Update";
constexpr const char* kStagingFolderName = "TempDir/";
// The settings' buffers: at most one byte less of each value counts.
constexpr std::size_t kExeBuffer = 30;
constexpr std::size_t kUrlBuffer = 100;
constexpr std::size_t kWebsiteBuffer = 100;
constexpr std::uint32_t kNoticeStyle =
    plat::MB_OK | plat::MB_ICONINFORMATION | plat::MB_SETFOREGROUND | plat::MB_TOPMOST;
constexpr std::uint32_t kOfferStyle =
    plat::MB_YESNO | plat::MB_ICONINFORMATION | plat::MB_SETFOREGROUND | plat::MB_TOPMOST;
constexpr const char* kMainStartArgument = "Update";
// The published list is small; a longer answer or a stalled server is not waited for.
constexpr std::uint64_t kListMaxBytes = 1024 * 1024;
constexpr std::uint64_t kSignatureMaxBytes = 1024;
constexpr int kListTimeoutMs = 30000;

// What the worker asks the UI thread to show.
constexpr plat::MsgId WM_UPDATE_PROGRESS = plat::WM_USER + 101;
constexpr plat::MsgId WM_UPDATE_ASK = plat::WM_USER + 102;
constexpr plat::MsgId WM_UPDATE_NOTICE = plat::WM_USER + 103;

struct ProgressNote {
    enum class Kind { Range, Status, Percent } kind = Kind::Range;
    int count = 0;
    int pos = 0;
    std::string text;
};

struct Question {
    std::string text;
    std::uint32_t type = 0;
    bool owned = false;
};

std::string readCut(const char* key, std::size_t buffer, const std::string& file)
{
    std::string value = IniReadString(kUpdateSection, key, "", file);
    if (value.size() >= buffer) value.resize(buffer - 1);
    return value;
}

plat::DialogTemplate UpvaneTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_UPVANE_DIALOG;
    t.caption = "Orvex更新";
    t.rect = {0, 0, 242, 75};
    t.style = plat::WS_POPUP | 0x00C00000 /*WS_CAPTION*/ | 0x00080000 /*WS_SYSMENU*/ |
              0x00020000 /*WS_MINIMIZEBOX*/ | plat::DS_MODALFRAME;
    t.exStyle = 0x00040000;  // WS_EX_APPWINDOW: shown in the task bar
    t.defPushButton("完成", plat::IDOK, {126, 1, 50, 16});
    t.pushButton("关闭", plat::IDCANCEL, {183, 1, 50, 16});
    t.ltext("更新进度:", IDC_PROGRESS_LABEL, {7, 21, 38, 10});
    t.add(plat::DlgItemKind::Progress, IDC_PROGRESS, {}, {45, 19, 188, 11}, 0,
          0x00020000 /*WS_EX_STATICEDGE*/);
    t.ltext({}, IDC_STATUS_TEXT, {7, 48, 129, 25});
    t.ltext({}, IDC_PERCENT_TEXT, {193, 48, 48, 25});
    return t;
}

}  // namespace

CUpvaneDlg::CUpvaneDlg() : plat::Dialog(UpvaneTemplate())
{
    m_waitMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

CUpvaneDlg::~CUpvaneDlg()
{
    m_bCancel = true;
    m_showDlg.Release();
    destroy();
    if (m_worker.joinable()) m_worker.join();
}

bool CUpvaneDlg::ReadUpdateSettings()
{
    const std::string file = m_strProgramDir + kUpdateIniName;
    if (!plat::fileExists(file)) {
        Ask("Update.ini不存在，更新程序失败", kNoticeStyle);
        return false;
    }
    m_strExe = readCut("exe", kExeBuffer, file);
    m_strUrl = readCut("url", kUrlBuffer, file);
    m_strWebsite = readCut("website", kWebsiteBuffer, file);
    m_nMode = IniGetIntDef(kUpdateSection, "mode", 0, file);
    // Never Update.ini's "pubkey": an update may replace that file.
    m_strPublicKey = ReadKeyInForce(m_strProgramDir);
    // The name is started from the program folder: a path in it would start something else.
    if (!plat::isSafeFileName(m_strExe)) m_strExe.clear();
    if (m_strExe.empty()) {
        Ask("无法读取到主程序的名字，更新程序失败", kNoticeStyle);
        return false;
    }
    return true;
}

std::string CUpvaneDlg::GetListFilePath(int which) const
{
    if (which == 1) return m_strProgramDir + plat::nativePath(kLocalTableName);
    if (which == 2) return m_strProgramDir + plat::nativePath(kUpdateConfigName);
    return {};
}

void CUpvaneDlg::ReadLocalTable()
{
    for (LocalUpdateFileInfo& entry : ReadLocalUpdateList(GetListFilePath(1)))
        m_arrLocal.push_back(std::move(entry));
}

void CUpvaneDlg::ReadServerTable()
{
    for (ServerUpdateFileInfo& entry : ReadServerUpdateList(GetListFilePath(2)))
        m_arrServer.push_back(std::move(entry));
}

void CUpvaneDlg::BuildFetchList()
{
    for (FinalUpdateFileInfo& entry : ::BuildFetchList(m_arrLocal, m_arrServer))
        m_arrFinal.push_back(std::move(entry));
}

std::string CUpvaneDlg::GetStagingFolder() const
{
    return m_strProgramDir + kStagingFolderName;
}

void CUpvaneDlg::ReportRange(int count, int pos)
{
    auto note = std::make_unique<ProgressNote>();
    note->kind = ProgressNote::Kind::Range;
    note->count = count;
    note->pos = pos;
    plat::postMessage(id(), WM_UPDATE_PROGRESS, 0, std::move(note));
}

void CUpvaneDlg::ReportStatusText(const std::string& text)
{
    auto note = std::make_unique<ProgressNote>();
    note->kind = ProgressNote::Kind::Status;
    note->text = text;
    plat::postMessage(id(), WM_UPDATE_PROGRESS, 0, std::move(note));
}

void CUpvaneDlg::ReportPercentText(const std::string& text)
{
    auto note = std::make_unique<ProgressNote>();
    note->kind = ProgressNote::Kind::Percent;
    note->text = text;
    plat::postMessage(id(), WM_UPDATE_PROGRESS, 0, std::move(note));
}

int CUpvaneDlg::Ask(const std::string& text, std::uint32_t type, bool owned)
{
    Question q{text, type, owned};
    if (!exists()) return plat::messageBox(static_cast<plat::Window*>(nullptr), text, {}, type);
    // From the worker this waits until the UI thread has the answer.
    return int(plat::sendMessage(id(), WM_UPDATE_ASK, 0, reinterpret_cast<plat::LParam>(&q)));
}

void CUpvaneDlg::ShowNotice()
{
    m_showDlg.SetProgramName(m_strExe);
    if (!plat::sendMessage(id(), WM_UPDATE_NOTICE, 0, 0)) return;
    m_showDlg.WaitClosed();
}

bool CUpvaneDlg::StartMainProgram()
{
    // An argument vector, never a shell; the updater's own working folder is kept.
    if (plat::startDetachedProcess(m_strProgramDir + m_strExe, {kMainStartArgument})) return true;
    Ask("自动升级完毕，可重新启动软件，体验新效果。", kNoticeStyle);
    return false;
}

bool CUpvaneDlg::TakeAnnouncedKey()
{
    bool installed = false;
    for (const FinalUpdateFileInfo& entry : m_arrFinal)
        installed |= plat::nativePath(entry.name) == kUpdateIniName;
    return !installed || TakeKeyOfInstalledIni();
}

bool CUpvaneDlg::FinishCutInstall()
{
    switch (SettleCutInstall(m_strProgramDir)) {
    case JournalOutcome::none:
    case JournalOutcome::rolledBack:
        return true;
    case JournalOutcome::rolledForward:
        m_strPublicKey = ReadKeyInForce(m_strProgramDir);
        return true;
    case JournalOutcome::failed:
        break;
    }
    OfferWebsiteForFailedInstall();
    return false;
}

void CUpvaneDlg::OfferWebsite(const std::string& text)
{
    if (Ask(text, kOfferStyle) == plat::IDYES && !m_strWebsite.empty()) plat::openUrl(m_strWebsite);
}

void CUpvaneDlg::OfferWebsiteForFailedInstall()
{
    OfferWebsite("更新" + m_strExe + "程序失败，是否前往官方网站下载最新安装包");
}

bool CUpvaneDlg::TakeKeyOfInstalledIni()
{
    return ::TakeAnnouncedKey(m_strProgramDir, m_strPublicKey);
}

bool CUpvaneDlg::onInitDialog()
{
    plat::Dialog::onInitDialog();
    if (plat::Window* ok = item(plat::IDOK)) {
        ok->enable(false);
        ok->show(plat::SW_HIDE);
    }
    if (plat::Window* close = item(plat::IDCANCEL)) close->show(plat::SW_HIDE);
    m_strProgramDir = plat::programDir();
    if (!ReadUpdateSettings()) {
        plat::postMessage(id(), WM_UPDATE_END, 0, 0);
        return true;
    }
    // An install the last run left half done is settled first: nothing new goes on top of it.
    if (!FinishCutInstall()) {
        StartMainProgram();
        plat::postMessage(id(), WM_UPDATE_END, 0, 0);
        return true;
    }
    // What a cut-short run staged goes too, whether this run gets its list or not.
    RemoveFolderTree(GetStagingFolder());
    // The dialog appears only after the list download, as the run needs the list on disk.
    if (!m_strUrl.empty() && !DownloadListThreadProc()) {
        // The user is not left without a program: the main program ended itself to update.
        StartMainProgram();
        plat::postMessage(id(), WM_UPDATE_END, 0, 0);
        return true;
    }
    StartUpdateThread();
    return true;
}

bool CUpvaneDlg::DownloadListThreadProc()
{
    const std::string path = GetListFilePath(2);
    plat::makeFileDirs(path);
    // There is no internet cache here to clear the address from.
    plat::HttpOptions options;
    options.totalTimeoutMs = kListTimeoutMs;
    options.maxBodyBytes = kListMaxBytes;
    bool inPlace = false;
    // A thread of its own, waited for, as the list must be in place before the run.
    std::thread list([&] {
        inPlace = plat::httpGetToFile(m_strUrl, path, options).ok();
        if (!inPlace) return;
        // The signed manifest beside the list; without it the run installs nothing, and an
        // older one must not stand in for it.
        const std::string manifestUrl = ManifestUrlBeside(m_strUrl);
        const std::string manifest = m_strProgramDir + kManifestName;
        const std::string signature = m_strProgramDir + kManifestSignatureName;
        plat::HttpOptions sigOptions = options;
        sigOptions.maxBodyBytes = kSignatureMaxBytes;
        if (!plat::httpGetToFile(manifestUrl, manifest, options).ok() ||
            !plat::httpGetToFile(manifestUrl + kManifestSignatureSuffix, signature, sigOptions)
                 .ok()) {
            plat::removeFile(manifest);
            plat::removeFile(signature);
        }
    });
    list.join();
    return inPlace;
}

void CUpvaneDlg::StartUpdateThread()
{
    m_worker = std::thread([this] { UpdateThreadProc(this); });
}

void CUpvaneDlg::onCancel()
{
    OnCloseClicked();
}

void CUpvaneDlg::OnCloseClicked()
{
    if (m_bFinished) {
        RemoveFolderTree(GetStagingFolder());
        plat::Dialog::onCancel();
        return;
    }
    if (m_bCancel) return;  // already stopping
    const int answer = plat::messageBox(this, "取消将停止升级,并清空已下载文件,是否退出?",
                                        plat::defaultMessageBoxCaption(), plat::MB_OKCANCEL);
    if (answer != plat::IDOK) return;
    // The worker stops at its next step (a running copy finishes first), cleans up, starts the
    // main program and ends the dialog with its end message.
    m_bCancel = true;
    RemoveFolderTree(GetStagingFolder());
    if (!m_worker.joinable()) plat::Dialog::onCancel();
}

plat::LParam CUpvaneDlg::OnUpdateEnd(plat::WParam, plat::LParam)
{
    if (m_worker.joinable()) m_worker.join();
    plat::Dialog::onCancel();
    return 0;
}

plat::LParam CUpvaneDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case WM_UPDATE_END:
        return OnUpdateEnd(w, l);
    case WM_UPDATE_PROGRESS: {
        const auto* note = reinterpret_cast<const ProgressNote*>(l);
        if (!note) return 0;
        if (note->kind == ProgressNote::Kind::Range) {
            if (auto* bar = itemAs<plat::ProgressCtrl>(IDC_PROGRESS)) {
                bar->setRange(0, note->count);
                bar->setPos(note->pos);
            }
        } else {
            setDlgItemText(note->kind == ProgressNote::Kind::Status ? IDC_STATUS_TEXT
                                                                    : IDC_PERCENT_TEXT,
                           note->text);
        }
        return 0;
    }
    case WM_UPDATE_ASK: {
        const auto* q = reinterpret_cast<const Question*>(l);
        if (!q) return 0;
        return plat::messageBox(q->owned ? this : nullptr, q->text, {}, q->type);
    }
    case WM_UPDATE_NOTICE:
        return m_showDlg.Open(this) ? 1 : 0;
    default:
        return plat::Dialog::onMessage(msg, w, l);
    }
}
