// The updater's progress dialog: it holds the update state (lists, settings), downloads the
// published list, runs the update worker and shows what it reports.
#pragma once

#include "common/UpdateLists.h"
#include "updater/ShowDlg.h"
#include "updater/UpdateManifest.h"

#include "platform/controls/Dialog.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Control ids of template 102.
inline constexpr std::uint32_t IDD_UPVANE_DIALOG = 102;
inline constexpr int IDC_PROGRESS_LABEL = 1009;
inline constexpr int IDC_PROGRESS = 1010;
inline constexpr int IDC_STATUS_TEXT = 1020;
inline constexpr int IDC_PERCENT_TEXT = 1023;
// Posted by the run when it has ended; ends the dialog.
inline constexpr plat::MsgId WM_UPDATE_END = plat::WM_USER + 100;

class CUpvaneDlg : public plat::Dialog {
public:
    CUpvaneDlg();
    ~CUpvaneDlg() override;

    // Update.ini into the settings; false (after its message) when the updater can't run.
    bool ReadUpdateSettings();
    // 1: Setting/LocalTable.ini, 2: Setting/UpdateConfig.ini, else empty.
    std::string GetListFilePath(int which) const;
    void ReadLocalTable();
    void ReadServerTable();
    void BuildFetchList();

    // The staging folder: program folder + "TempDir/".
    std::string GetStagingFolder() const;

    // What the worker reports; from any thread. The texts are shown by the UI thread.
    void ReportRange(int count, int pos);
    void ReportStatusText(const std::string& text);
    void ReportPercentText(const std::string& text);
    // A message box on the UI thread (owned by this dialog when `owned`); the button pressed.
    int Ask(const std::string& text, std::uint32_t type, bool owned = false);
    // The notice window for its 3 seconds, on the UI thread; returns when it has closed.
    void ShowNotice();
    // Asks, after `text`, whether to go to the website for the full installer; opens it on yes.
    void OfferWebsite(const std::string& text);
    // The offer after an install that failed: the program's update failed.
    void OfferWebsiteForFailedInstall();
    // Starts the main program with "Update"; false (after its message) when it can't start.
    bool StartMainProgram();
    // After a run that installed Update.ini (signed, as everything installed): its "pubkey",
    // when it names another valid key, becomes the key in force. False when it was to be
    // taken but couldn't be stored.
    bool TakeAnnouncedKey();
    // At start, before anything is fetched: finishes or undoes an install that was cut short.
    // False (after the message) when what it left can't be finished.
    bool FinishCutInstall();

    bool IsCancelled() const { return m_bCancel.load(); }

    // The update state, in the order the run fills and reads it.
    std::vector<LocalUpdateFileInfo> m_arrLocal;
    std::vector<ServerUpdateFileInfo> m_arrServer;
    std::vector<FinalUpdateFileInfo> m_arrFinal;
    std::string m_strProgramDir;  // ends with "/"
    std::string m_strExe;
    std::string m_strUrl;
    std::string m_strWebsite;
    std::int32_t m_nMode = 0;
    // The key in force (base64 Ed25519), from Setting/UpdateKey.ini: the manifest and the code
    // files must be signed with it. Update.ini's "pubkey" is only what an update announces.
    std::string m_strPublicKey;
    SignedManifest m_manifest;  // the signed manifest, once the run has read it
    CShowDlg m_showDlg;
    std::atomic<bool> m_bFinished{false};

    // How the worker waits between polls for the main program (tests: no real wait).
    std::function<void(int ms)> m_waitMs;

protected:
    bool onInitDialog() override;
    void onCancel() override;  // IDCANCEL: Esc and the close box
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    plat::LParam OnUpdateEnd(plat::WParam w, plat::LParam l);
    void OnCloseClicked();
    bool DownloadListThreadProc();
    bool TakeKeyOfInstalledIni();
    void StartUpdateThread();

    std::atomic<bool> m_bCancel{false};
    std::thread m_worker;
};
