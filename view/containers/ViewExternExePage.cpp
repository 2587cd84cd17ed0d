#include "view/containers/ViewExternExePage.h"

#include <cstring>
#include <mutex>

#include "common/FolderBuilder.h"
#include "common/bindings/ProcessManager.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/frame/ForeignWindow.h"
#include "platform/paint/Dc.h"
#include "view/containers/PageBackground.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"
#include "view/containers/ViewExternDllPage.h"

namespace {

constexpr int kFolderExternExeProgram = 49;
constexpr const char* kProgramListFile = "ExternExeProgram.ini";
// The program's window is looked for every 100 ms for up to 3 s after the start.
constexpr std::uint32_t kFindWindowTimer = 1;
constexpr std::uint32_t kFindWindowIntervalMs = 100;
constexpr int kFindWindowTries = 30;
constexpr std::uint32_t kRestoreStartDelayMs = 500;
constexpr std::intptr_t kCopyDataChildWindow = 1;
constexpr std::intptr_t kCopyDataRightClick = 516;  // WM_RBUTTONDOWN
constexpr std::size_t kChildWindowIdSize = 4;

struct StartedExternPrograms {
    std::mutex mutex;
    std::set<int> ids;
};

StartedExternPrograms& ExternPrograms()
{
    static StartedExternPrograms programs;
    return programs;
}

// The restore timers' ids: handles of the pages, never their addresses.
plat::HandleTable& ExternRestoreTimers()
{
    static plat::HandleTable table(0x10000);
    return table;
}

// A relative path below its folder: no root, no "..", no empty or "." components.
bool ExternPathStaysInside(const std::string& relative)
{
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = relative.find_first_of("/\\", start);
        const std::string part = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// Ends a started program with its log line; never 0 or ourselves.
void EndExternProgram(int pid)
{
    if (pid <= 0 || std::uint32_t(pid) == plat::currentProcessId()) return;
    ForceExitProcess(std::uint32_t(pid));
}

} // namespace

CViewExternExePage::CViewExternExePage() : m_foreign(std::make_unique<plat::ForeignWindow>()) {}

CViewExternExePage::~CViewExternExePage()
{
    if (m_nRestoreTimer) ExternRestoreTimers().release(m_nRestoreTimer);
}

std::string CViewExternExePage::ProgramListPath() { return GetUserDataPath(kFolderExternExeProgram) + kProgramListFile; }

std::uint64_t CViewExternExePage::RemoteHandle() const
{
    plat::RemoteWindow me;
    me.pid = std::int64_t(plat::currentProcessId());
    me.window = id();
    return me.handle();
}

bool CViewExternExePage::ReadProgramRecord()
{
    // The section names the program's own folder: a bare name, or nothing starts.
    if (m_strSection.empty() || !plat::isSafeFileName(m_strSection)) return false;
    const std::string list = ProgramListPath();
    const std::string file = plat::profile::readString(m_strSection, "FileName", "", list);
    m_strParam = plat::profile::readString(m_strSection, "Param", "", list);
    if (!ExternPathStaysInside(file)) return false;
    m_strProgram = GetUserDataPath(kFolderExternExeProgram) + m_strSection + "/" + file;
    return true;
}

bool CViewExternExePage::StartExternalProgram()
{
    // One program per page: a recorded one still running is not started again.
    if (m_nProcessId > 0 && plat::isProcessAlive(m_nProcessId)) return false;
    if (m_strProgram.empty() && !ReadProgramRecord()) return false;
    if (!plat::fileExists(m_strProgram) || !plat::isExecutableFile(m_strProgram)) return false;
    std::vector<std::string> args = plat::splitCommandLine(m_strParam);
    args.push_back("/" + std::to_string(RemoteHandle()));
    // The program may hand its window over by copy data as soon as it runs.
    plat::Ipc::acceptCopyDataAtChild(id());
    std::optional<plat::ProcessId> pid = plat::startProcess(m_strProgram, args);
    if (!pid || *pid <= 0) return false;
    m_nProcessId = *pid;
    {
        auto& programs = ExternPrograms();
        std::lock_guard lock(programs.mutex);
        programs.ids.insert(m_nProcessId);
    }
    if (!m_hChildWnd) {
        m_nWindowSearches = 0;
        setTimer(kFindWindowTimer, kFindWindowIntervalMs);
    }
    return true;
}

void CViewExternExePage::LookForProgramWindow()
{
    if (m_hChildWnd || m_nProcessId <= 0 || ++m_nWindowSearches > kFindWindowTries) {
        plat::killTimer(id(), kFindWindowTimer);
        return;
    }
    for (const plat::NativeTopWindow& w : plat::nativeTopWindowsOf(m_nProcessId)) {
        if (w.title.empty()) break;  // titled ones come first
        m_hChildWnd = w.id;
        AttachChildWindow();
        if (m_hChildWnd) break;
    }
    if (m_hChildWnd) plat::killTimer(id(), kFindWindowTimer);
}

void CViewExternExePage::AttachChildWindow()
{
    if (!m_hChildWnd) return;
    if (m_foreign->embeddedId() != m_hChildWnd) {
        m_foreign->release();
        if (!m_foreign->embed(m_hChildWnd, *this)) {
            m_hChildWnd = 0;
            return;
        }
    }
    FitChildWindow();
    invalidate();
}

void CViewExternExePage::FitChildWindow()
{
    // The embedded window follows the page's client area by itself.
    if (!m_foreign->isEmbedded()) m_hChildWnd = 0;
}

void CViewExternExePage::ReleaseExternalProgram()
{
    plat::killTimer(id(), kFindWindowTimer);
    if (m_foreign->isEmbedded()) m_foreign->release();
    m_hChildWnd = 0;
    if (m_nProcessId) {
        bool ours = false;
        {
            auto& programs = ExternPrograms();
            std::lock_guard lock(programs.mutex);
            ours = programs.ids.erase(m_nProcessId) > 0;
        }
        if (ours) EndExternProgram(m_nProcessId);
        m_nProcessId = 0;
    }
}

void CViewExternExePage::KillAllExternalPrograms()
{
    std::set<int> ids;
    {
        auto& programs = ExternPrograms();
        std::lock_guard lock(programs.mutex);
        ids.swap(programs.ids);
    }
    for (int pid : ids) EndExternProgram(pid);
}

std::set<int> CViewExternExePage::StartedPrograms()
{
    auto& programs = ExternPrograms();
    std::lock_guard lock(programs.mutex);
    return programs.ids;
}

void CViewExternExePage::OnContentRestored()
{
    if (m_nRestoreTimer) ExternRestoreTimers().release(m_nRestoreTimer);
    m_nRestoreTimer = ExternRestoreTimers().add(this);
    setTimer(m_nRestoreTimer, kRestoreStartDelayMs);
}

void CViewExternExePage::onTimer(std::uint32_t timerId)
{
    if (timerId == kFindWindowTimer) {
        LookForProgramWindow();
        return;
    }
    if (timerId != 0 && timerId == m_nRestoreTimer && ExternRestoreTimers().find(timerId) == this) {
        plat::killTimer(id(), timerId);
        ExternRestoreTimers().release(timerId);
        m_nRestoreTimer = 0;
        StartExternalProgram();
        return;
    }
    CViewCutPage::onTimer(timerId);
}

int CViewExternExePage::ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t)
{
    if (!stock) return 0;
    m_currentCode.market = stock->key.market;
    std::memcpy(m_currentCode.code, stock->key.code, sizeof m_currentCode.code);
    return 1;
}

void CViewExternExePage::onInitialUpdate()
{
    // The page never scrolls; the program starts with the page's view objects.
    if (!m_nProcessId) StartExternalProgram();
}

void CViewExternExePage::onDraw(plat::Dc& dc)
{
    if (m_foreign->isEmbedded()) return;
    dc.setTextColor(plat::rgb(255, 0, 0));
    StartExternalProgram();
}

bool CViewExternExePage::onEraseBkgnd(plat::Dc& dc)
{
    if (m_foreign->isEmbedded()) return true;
    FillDialogBackground(dc, clientRect());
    return true;
}

void CViewExternExePage::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    FitChildWindow();
}

void CViewExternExePage::onDestroy()
{
    ReleaseExternalProgram();
    CViewCutPage::onDestroy();
}

bool CViewExternExePage::onCopyData(std::uint64_t from, const plat::CopyData& data)
{
    if (data.kind == kCopyDataChildWindow) {
        // Exactly the 4 bytes of an X11 window id; an id of no window changes nothing.
        if (data.size != kChildWindowIdSize || !data.data) return false;
        std::uint32_t windowId = 0;
        std::memcpy(&windowId, data.data, sizeof windowId);
        if (windowId && windowId != m_hChildWnd) {
            auto fresh = std::make_unique<plat::ForeignWindow>();
            if (fresh->embed(windowId, *this)) {
                m_foreign = std::move(fresh);  // the window shown before goes back to the desktop
                m_hChildWnd = windowId;
                FitChildWindow();
                invalidate();
            }
        }
        return true;
    }
    if (data.kind == kCopyDataRightClick) {
        plat::postMessage(id(), plat::WM_RBUTTONDOWN, 0, 0);
        return true;
    }
    return CViewCutPage::onCopyData(from, data);
}

plat::LParam CViewExternExePage::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgReleasePageContent) {
        ReleaseExternalProgram();
        return 0;
    }
    return CViewCutPage::onMessage(msg, w, l);
}
