// The data download window: asks the configured quote server for the markets whose data can be
// downloaded and downloads the chosen kind of data into the local store (in operator mode also
// today's server files, deletions and modifications of server bars, and a relay to further
// servers). Each window is the main window of a download thread of its own.
#pragma once

#include "controls/KtUiThread.h"
#include "controls/OstBaseDialog.h"
#include "data/comm/CommDataManager.h"
#include "dialogs/blocks/TorTreeCtrl.h"
#include "dialogs/operator/OperatorData.h"
#include "dialogs/tools/PanHouBar.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/ProgressCtrl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CDataToSrv;
class CDlgPrompt;

inline constexpr std::uint32_t kDataDownloadDlgId = 309;
// The dialog's command that opens a further download dialog.
inline constexpr std::uint32_t kCmdFurtherDownload = 10067;
// What a worker posts: wParam the step done; the dialog shows it.
inline constexpr plat::MsgId kMsgDownloadProgress = plat::WM_USER + 0x167;

// One row of the operation combo box; item 0 is a line of dashes.
struct DownloadOperationRow {
    int item = 0;
    const char* text = "";
    std::int16_t operation = 0;
    std::int32_t period = 0;  // 0: unchanged
    std::int16_t multiple = 0;
};
// The rows in the combo box's order (operator mode adds the server entries and dashes).
std::vector<DownloadOperationRow> DownloadOperationRows(bool serverMode);

// What all download windows share.
struct DataDownloadShared {
    std::string afterClosePath;  // "盘后数据"
    std::string todayPath;       // "当日数据"
    bool closeMainWhenDone = false;
    int openWindows = 0;
};
DataDownloadShared& GetDataDownloadShared();

class CUpdatePanHouData;

class CDataDownload : public COstBaseDialog, public CCommDataNotify, public PanHouBarSender {
public:
    // The main manager's reconnect by kind; the dialog's own Reconnect () below redoes its own links.
    using CCommDataNotify::Reconnect;

    static constexpr std::uint32_t kStartId = 1006;
    static constexpr std::uint32_t kComboId = 1007;
    static constexpr std::uint32_t kProgressBarId = 1010;
    static constexpr std::uint32_t kStatusId = 1011;
    static constexpr std::uint32_t kWholeHistoryId = 1019;
    static constexpr std::uint32_t kProgressTextId = 1020;
    static constexpr std::uint32_t kTreeId = 1589;
    static constexpr std::uint32_t kCommSettingsId = 10064;
    static constexpr std::uint32_t kReconnectId = 10065;
    static constexpr std::uint32_t kAddCodeId = 10066;
    static constexpr std::uint32_t kHideMainId = 10068;
    static constexpr std::uint32_t kPathsId = 10070;
    static constexpr std::uint32_t kAutoCloseId = 10131;
    static constexpr std::uint32_t kFromId = 10132;
    static constexpr std::uint32_t kToId = 10133;
    static constexpr std::uint32_t kCloseMainId = 10134;
    static constexpr std::uint32_t kPasswordId = 10363;

    // The worker of a launcher: runs off the UI thread and reports to the dialog's window id.
    using Work = std::function<void(plat::WindowId dialog)>;
    CDataDownload();
    ~CDataDownload() override;

    bool CreateModeless() override;
    bool StartWork(Work work);

    // Builds and sends the bar modification of a combo item 121-129 after the user's yes; 1
    // when it was sent.
    int SendBarModification(int comboItem, const CodeInfo& code, const std::uint8_t* bars, int barCount);
    // The bar correction window's bars: sent as above.
    int SendPanHouBars(int periodKind, const CodeInfo& code, const PanHouBar* bars, int count) override;
    // The bar correction window of the chosen item (null when none is open).
    CUpdatePanHouData* GetBarEditor() const { return m_pBarEditor; }

    // The text of the status line and of the progress text.
    const std::string& GetStatusText() const { return m_strStatus; }
    std::string GetProgressText() const;
    int GetProgressCount() const { return m_nProgress; }
    int GetProgressPos();
    bool HasMarketList() const { return m_hRoot != 0; }
    CTorTreeCtrl& Tree() { return m_tree; }
    plat::TreeItem RootItem() const { return m_hRoot; }
    const std::vector<oper::ItemRecord>& Items() const { return m_items; }
    const oper::ConnectBlock& GetConnectBlock() const { return m_block; }
    std::int16_t GetOperation() const { return m_command.operation; }
    bool IsRunning() const { return m_bRunning; }
    int GetReceivedCount() const { return m_nReceived; }
    int GetExpectedCount() const { return m_nExpected; }
    CCommDataManager& Manager() { return m_manager; }
    CDataToSrv* GetRelay() const { return m_pRelay; }
    const std::string& GetTodayFolder() const { return m_strTodayFolder; }
    const std::vector<std::string>& GetReceivedFiles() const { return m_rawFiles; }
    const std::string& GetNoticeText() const { return m_strNotice; }
    // Selects the combo row of an item (tests and the editor's caller).
    bool SelectOperation(int item);
    void SetSwitches(bool skipToday, bool ticks, bool largeStruct, bool sunLinux);
    // Creates the relay window with this window's connect block as its source.
    CDataToSrv* CreateRelay();
    // The relay window went away.
    void ForgetRelay() { m_pRelay = nullptr; }

    // One whole packet as received (before unpacking).
    void OnPacket(const std::uint8_t* packet, int length);
    // One unpacked answer.
    void HandleAnswer(const std::uint8_t* p, int length);
    // The start button.
    void OnStart();
    // Installs today's files of a market (1 when done).
    int InstallTodayFiles(std::uint16_t market);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) override;

private:
    void JoinWorker();
    void SetStatus(const std::string& text);
    void SetProgressText(const std::string& text);
    void EnableControls(bool enable);
    const DownloadOperationRow* CurrentRow() const;
    void Reconnect();
    void StopRunning(const std::string& status);
    void OnStop();
    void OnDataPaths();
    void OnDroppedCode(const CodeInfo& code, plat::WParam w);
    void WriteDataFile(const oper::FileAnswer& file, std::int16_t subType);
    void WriteRawFile(const oper::RawFileAnswer& file);
    void OnFinished();
    bool ReadDates(const DownloadOperationRow& row);

    CTorTreeCtrl m_tree;
    plat::ComboBox m_combo;
    plat::DateTimeCtrl m_from, m_to;
    plat::ProgressCtrl m_progressBar;
    std::vector<DownloadOperationRow> m_rows;
    CCommDataManager m_manager;
    oper::ConnectBlock m_block;
    std::vector<oper::ItemRecord> m_items;
    plat::TreeItem m_hRoot = 0;
    oper::DownloadCommand m_command;
    int m_nReceived = 0;
    int m_nExpected = 0;
    std::string m_strTodayFolder;
    std::vector<std::uint16_t> m_todayMarkets;
    std::vector<std::string> m_rawFiles;
    bool m_bSkipToday = false, m_bTicks = false, m_bLargeStruct = false, m_bSunLinux = false;
    CDataToSrv* m_pRelay = nullptr;  // owned: destroyed with this window
    CUpdatePanHouData* m_pBarEditor = nullptr;  // deletes itself; closed with this window
    std::unique_ptr<CDataToSrv> m_relayOwner;
    bool m_bRunning = false;
    std::string m_strStatus;
    std::string m_strProgress;
    int m_nProgress = 0;
    int m_nProgressPos = 0;
    bool m_bCounted = false;
    std::thread m_worker;
    std::unique_ptr<CDlgPrompt> m_pPrompt;
    std::string m_strNotice;
    // The caption between downloads (the server's); a download names its instrument instead.
    std::string m_strRestTitle;
};

// The user-interface thread of a download window: its first field is the dialog handed over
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
