#include "dialogs/operator/DownloadLaunchers.h"

#include "common/RunLog.h"
#include "controls/KtUiThread.h"
#include "dialogs/operator/DataDownload.h"
#include "dialogs/operator/DataDownloadTempl.h"
#include "platform/base/ClassRegistry.h"

#include <vector>

namespace {

constexpr std::uint16_t kStartupServerKind = 1;
constexpr int kStartupWindowNumber = 1;

// Thread objects belong to the program once they run; one whose window is gone is freed at the
// next start.
std::vector<std::unique_ptr<CKtUiThread>>& DownloadThreads()
{
    static std::vector<std::unique_ptr<CKtUiThread>> threads;
    return threads;
}

void SweepEndedThreads()
{
    auto& threads = DownloadThreads();
    std::erase_if(threads, [](const std::unique_ptr<CKtUiThread>& t) { return t->HasStarted() && !t->IsRunning(); });
}

} // namespace

std::uint32_t DownloadWindowKey(std::uint16_t serverKind, int number)
{
    return (std::uint32_t(number) & 0xFFFFu) << 16 | serverKind;
}

CDataDownloadTempl* DownloadWindowMap::Record(std::uint32_t key, std::unique_ptr<CDataDownloadTempl> window)
{
    CDataDownloadTempl* raw = window.get();
    if (!raw) return nullptr;
    m_owned[raw] = std::move(window);
    m_map[key] = raw;
    return raw;
}

CDataDownloadTempl* DownloadWindowMap::Find(std::uint32_t key) const
{
    const auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second;
}

void DownloadWindowMap::Clear()
{
    m_map.clear();
    m_owned.clear();
}

DownloadWindowMap& GetDownloadWindowMap()
{
    static DownloadWindowMap store;
    return store;
}

CKtUiThread* BeginDownloadThread(const std::string& threadClass, int priority, unsigned stackSize,
                                 std::uint32_t flags, CDataDownload* dialog)
{
    try {
        std::unique_ptr<CKtUiThread> thread = plat::ClassRegistry::create<CKtUiThread>(threadClass);
        if (!thread) {
            WriteRunLog("download thread: no thread object of class " + threadClass);
            return nullptr;
        }
        auto* download = dynamic_cast<CDataDownloadThread*>(thread.get());
        if (dialog && !download) return nullptr;
        if (download) download->m_pDownload = dialog;
        thread->m_pThreadParams = nullptr;
        if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize)) {
            // The dialog was never the thread's.
            if (download) download->m_pDownload = nullptr;
            thread->Delete();
            return nullptr;
        }
        thread->SetThreadPriority(priority);
        if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
        SweepEndedThreads();
        DownloadThreads().push_back(std::move(thread));
        return DownloadThreads().back().get();
    } catch (...) {
        WriteRunLog("download thread: could not be started");
        return nullptr;
    }
}

CDataDownloadTempl* OpenDownloadWindow(std::uint16_t serverKind, int number, int pollMs)
{
    const std::uint32_t key = DownloadWindowKey(serverKind, number);
    auto window = std::make_unique<CDataDownloadTempl>(nullptr, number, serverKind, pollMs);
    window->DoModal();
    return GetDownloadWindowMap().Record(key, std::move(window));
}

void DownloadWindowCommand(int action)
{
    if (action == 1) {
        for (const auto& [key, window] : GetDownloadWindowMap().Map())
            if (window) window->ShowWindowEx(plat::SW_SHOW);
        return;
    }
    if (action == -1) OpenDownloadWindow(kStartupServerKind, kStartupWindowNumber, 0);
}

int DownloadThreadCount() { return int(DownloadThreads().size()); }

void ReleaseDownloadThreads() { DownloadThreads().clear(); }
