// The small dialog that fetches something for an information item and hands it on: an
// attachment (full form, its own server connection), an information list (compact form, shown
// in the information tree page) or a research document over HTTP (compact form, HTTP only).
#pragma once

#include "host/RequestSerials.h"
#include "controls/OstBaseDialog.h"
#include "data/comm/CommDataManager.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct CommEventRecord;
class CLabel;
class CTextProgressCtrl;
namespace plat {
class Event;
}

inline constexpr const char* kMsgDownloadFile = "Inter_MSG_DownloadFile";
inline constexpr const char* kTextConnecting = "建立链接...";
inline constexpr const char* kTextConnectFailed = "链接错误...";
inline constexpr const char* kTextConnected = "链接成功...";
inline constexpr const char* kTextDisconnected = "断开链接...";
inline constexpr const char* kTextReceiveError = "接收数据(出错)...";
inline constexpr const char* kTextReaderFound = "已经检测到相应软件,您可以直接下载阅读此文件.";
inline constexpr const char* kTextNoReader = "未安装相应的软件,请到相关网站下载并安装.";
inline constexpr const char* kTextNotOpened = "此类文件可以运行程序,已保存但不会自动打开.";
// Where a PDF reader can be had: a setting of [资讯设置] in the profile.
inline constexpr const char* kReaderPageSection = "资讯设置";
inline constexpr const char* kReaderPageKey = "PdfReaderUrl";
inline constexpr const char* kReaderPageDefault = "https://www.adobe.com/acrobat/pdf-reader.html";

class CDlgDownloadAttachFile : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10289;  // the full form
    static constexpr std::uint32_t kCompactTemplateId = 30873;
    static constexpr int kNameCaptionId = 10447;
    static constexpr int kFileNameId = 10433;
    static constexpr int kHintId = 10434;
    static constexpr int kIconId = 10444;
    static constexpr int kProgressId = 10247;
    static constexpr int kAutoOpenId = 10432;
    static constexpr int kOpenId = 10431;
    static constexpr std::uint32_t kTimeoutTimer = 1;
    static constexpr std::uint32_t kTimeoutMs = 30000;

    // slot: the opener's pointer, cleared when the dialog deletes itself.
    explicit CDlgDownloadAttachFile(CDlgDownloadAttachFile** slot = nullptr, std::uint32_t form = kTemplateId);
    ~CDlgDownloadAttachFile() override;

    std::string m_strCaption;  // the window caption
    std::string m_strLabel;    // the name caption
    std::string m_strName;     // the file name shown; in the full form its extension is the type
    std::vector<std::uint8_t> m_request;
    int m_bHttpOnly = 0;
    int m_bAutoStart = 1;

    // Makes the window, centred and shown. Without the communication library the request goes
    // at once on the frame's channel (the answer comes with the frame's broadcast). False when
    // the window or that send fails.
    bool Create(plat::Window* parent);
    // "OST Comm Data": a connection event, an answer (sub-kind 4) or the HTTP progress (wParam
    // 144). True when the record was this dialog's.
    bool OnCommData(const CommEventRecord* record);
    bool OnDownloadProgress(const void* progress);
    // "HTML_MSG_CLICKURL" and "Inter_MSG_DownloadFile".
    plat::LParam OnClickUrl(plat::WParam w, plat::LParam l);
    plat::LParam OnDownloadFile(plat::WParam w, plat::LParam l);
    // Ends the dialog: stops the HTTP download first (re-posting until it ended), opens a
    // finished download and destroys the window; a dialog made with new then deletes itself.
    void Finish();
    // The window frees itself once it is closed (a window made with new).
    void DeleteWhenClosed() { m_bDeleteWhenClosed = true; }

    std::uint32_t GetForm() const { return m_nForm; }
    bool IsCompact() const { return m_nForm == kCompactTemplateId; }
    const std::string& GetOpenedPath() const { return m_strOpened; }
    const std::string& GetTargetPath() const { return m_strTargetPath; }
    const std::vector<std::uint8_t>& GetKeptBytes() const { return m_keptBytes; }
    bool IsDownloading() const { return m_downloadThread.joinable(); }
    CTextProgressCtrl* GetProgress() const { return m_pProgress.get(); }
    CLabel* GetHint() const { return m_pHint.get(); }
    CCommDataManager& GetConnections() { return m_connections; }
    // The request was sent (on a connection or on the frame's channel).
    bool WasSent() const { return m_bSent; }

    // The three openers: each keeps its dialog in a slot of its own and ends the one before.
    // The attachment of an information item (full form).
    static CDlgDownloadAttachFile* OpenAttachment(const std::string& fileName, std::vector<std::uint8_t> request);
    // An information list (compact form).
    static CDlgDownloadAttachFile* OpenInfoList(const std::string& columnName, std::vector<std::uint8_t> request);
    // A research document over HTTP (compact form); the link is handed on as a click. A link
    // without "&" opens nothing (null), but the dialog before still ends.
    static CDlgDownloadAttachFile* OpenHttpDocument(const std::string& link);

protected:
    bool onInitDialog() override;
    void onDestroy() override;
    void onTimer(std::uint32_t id) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void OpenOwnConnection();
    void SendRequest();
    void StartTimer();
    void StopTimer();
    void SetProgressText(const std::string& text);
    void OnReply(const CommEventRecord& record);
    void OpenDocument(const std::uint8_t* bytes, std::size_t length);
    void OnOpenButton();
    static CDlgDownloadAttachFile* MakeInSlot(CDlgDownloadAttachFile** slot, std::uint32_t form);

    CDlgDownloadAttachFile** m_ppSlot = nullptr;
    std::uint32_t m_nForm = kTemplateId;
    std::unique_ptr<CLabel> m_pFileName;
    std::unique_ptr<CLabel> m_pHint;
    std::unique_ptr<CTextProgressCtrl> m_pProgress;
    CCommDataManager m_connections;
    CommConnectInfo m_connectBlock;  // the site of the default server kind
    bool m_bOwnConnection = false;
    bool m_bSent = false;
    bool m_bTimer = false;
    // The serial of the dialog's request: other requests draw serials before its answer comes.
    host::RequestSerials m_requestSerial;
    std::vector<std::uint8_t> m_keptBytes;
    std::shared_ptr<plat::Event> m_stopEvent;
    std::thread m_downloadThread;
    std::shared_ptr<std::atomic<int>> m_downloadResult;  // -1 while running, then the thread's answer
    bool m_bProgressStarted = false;
    std::string m_strTargetPath;
    std::string m_strOpened;
    bool m_bDeleteWhenClosed = false;
    bool m_bFinishing = false;
    bool m_bStopAsked = false;   // stopped before its fetch was over: nothing is said
    bool m_bFetchEnded = false;  // the thread's last post came
    // Stopped downloads whose last IDCANCEL post is still to come.
    bool m_bSuperseding = false;
    int m_nSupersededEnds = 0;
};
