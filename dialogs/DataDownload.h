// The operators' data download dialog, run modeless as the main window of a download thread;
// its work runs in a worker of its own that reports to the dialog by posted messages.
#pragma once

#include "controls/KtUiThread.h"
#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

inline constexpr std::uint32_t kDataDownloadDlgId = 30881;
// The dialog's command that opens a further download dialog.
inline constexpr std::uint32_t kCmdFurtherDownload = 10067;
// What the worker posts: wParam the step done; the dialog shows it.
inline constexpr plat::MsgId kMsgDownloadProgress = plat::WM_USER + 0x167;

class CDataDownload : public COstBaseDialog {
public:
    // The worker: runs off the UI thread and reports to the dialog's window id.
    using Work = std::function<void(plat::WindowId dialog)>;

    CDataDownload();
    ~CDataDownload() override;

    bool CreateModeless() override;
    // Starts the worker once (the dialog must exist); false when one ran or there's no window.
    bool StartWork(Work work);
    const std::string& GetStatusText() const { return m_strStatus; }
    int GetProgressCount() const { return m_nProgress; }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;

private:
    void JoinWorker();

    std::thread m_worker;
    std::string m_strStatus;
    int m_nProgress = 0;
};

// The user-interface thread of the data download: its first field is the dialog handed over
// before it starts (null after construction).
class CDataDownloadThread : public CKtUiThread {
public:
    CDataDownloadThread() = default;
    ~CDataDownloadThread() override;

    CDataDownload* m_pDownload = nullptr;

    // Takes the handed-over dialog (else the pending one, which it clears), creates it
    // modeless and makes it the main window.
    bool InitInstance() override;
    CDataDownload* GetDialog() const { return m_pOwned.get(); }

private:
    std::unique_ptr<CDataDownload> m_pOwned;
};

// The dialog a download thread takes when none was handed to it.
std::unique_ptr<CDataDownload>& PendingDataDownload();
// A fresh download dialog started in a download thread (highest priority, default stack, at
// once); false when the thread couldn't be made (the dialog is then freed).
bool StartDataDownload();
// The openers of the download windows: "CDataDownload" starts a download, "DownloadWindows"
// with the action (1 shows the recorded windows, -1 opens the start-up window) as argument.
void RegisterDataDownloadOpeners();
