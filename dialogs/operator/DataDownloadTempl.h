// The initialisation link: a hidden window with a connection of its own to the quote server
// of one kind that asks for the market initialisation, hands the answer to the session and
// ends; it also sends queued and saved request packets, optionally to an address list's server.
#pragma once

#include "controls/OstBaseDialog.h"
#include "data/comm/CommDataManager.h"
#include "dialogs/operator/OperatorData.h"
#include "host/AnswerBus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::uint32_t kDataDownloadTemplId = 30882;

// The address list of Setting/<file>: section "TCP/IP", the current entry "默认项" (from 1),
// "Address%i" and "Port%i" per entry.
class CUserCheckAddr {
public:
    explicit CUserCheckAddr(std::string fileName) : m_strFile(std::move(fileName)) {}
    // The current entry's address and port; false (the index back to 1) when it has no address.
    bool GetAddress(std::string& address, int& port);
    void Advance()
    {
        if (m_nIndex != -1) ++m_nIndex;
    }
    int Index() const { return m_nIndex; }
    std::string Path() const;

private:
    int m_nIndex = -1;
    std::string m_strFile;
};

// What "OST Comm Data" with wParam 100, 101 or 1000 carries: the flags, then two pointers.
struct LinkRequestRecord {
    double flags = 0;
    const void* first = nullptr;
    const void* second = nullptr;
};
inline constexpr std::uintptr_t kLinkQueueData = 100;
inline constexpr std::uintptr_t kLinkSaveBuffer = 101;
inline constexpr std::uintptr_t kLinkQueueBatch = 1000;
// wParam 101's buffer.
struct LinkBuffer {
    const std::uint8_t* data = nullptr;
    std::int32_t length = 0;
};
// wParam 1000's lists.
struct LinkBatch {
    std::vector<std::vector<std::uint8_t>> requests;
};

class CDataDownloadTempl : public COstBaseDialog, public CCommDataNotify {
public:
    static constexpr std::uint32_t kStatusId = 10036;
    static constexpr std::uint32_t kSendTimer = 1;
    static constexpr std::uint32_t kWatchdogTimer = 2;
    static constexpr std::uint32_t kDisconnectTimer = 3;
    static constexpr std::uint32_t kInitTimer = 4096;
    static constexpr std::uint32_t kDayBarsDueTimer = 4097;
    static constexpr std::uint32_t kInitWaitMs = 180000;
    static constexpr int kMaxReconnects = 3;

    CDataDownloadTempl(plat::Window* parent, std::int32_t extraFlags, std::uint16_t serverKind, int watchdogMs);
    ~CDataDownloadTempl() override;

    // "行情", "期货", "外汇", "港股", "外盘" for the kinds 1, 2, 4, 5, 6; empty for others.
    static std::string ServerKindName(std::uint16_t kind);

    // Whether the kind's current server of the communication settings has an address and port.
    static bool HasConfiguredServer(std::uint16_t kind);

    // "<kind>-<flags>-<server>:<port>", the window's title; of the kind's connection before any.
    std::string GetTitleText() const;

    void QueueRequest(std::vector<std::uint8_t> data, std::int32_t flags);
    void SaveRequest(const std::uint8_t* data, std::int32_t length);
    void SetAddressList(const std::string& fileName);
    void StartSending(int resend);

    // A whole packet from the server: the 0x0101 answer goes to the session and ends the run
    // (true); the echo lowers the outstanding count. With day-bar markets set the run goes on
    // after the markets: their download answers write the day files, its last one ends the run.
    bool OnServerPacket(const std::uint8_t* packet, int length);

    // The market words whose day bars the run downloads (whole history) once the markets have
    // come, into the local store's day files; empty (the default): none.
    void SetDayBarMarkets(std::vector<std::uint16_t> markets) { m_dayMarkets = std::move(markets); }
    // The day bars are asked once a page has shown its first answer (or after kDayBarsDueMs),
    // not with the markets: their files' work would hold up the start page's first prices.
    void SetDayBarsAfterFirstPage(bool on) { m_bDayBarsAfterPage = on; }
    bool DayBarsAsked() const { return m_bDayBarsAsked; }
    int GetDayFilesWritten() const { return m_nDayFiles; }
    // The start-up's run: the window made hidden and modeless, its loop run until the markets came
    // (IDOK) or the link failed (IDCANCEL). The day bars asked after the markets come after it, into
    // the day files, while the window stays; dayBarsEnd is called once when they all came, the
    // wait for them ran out or the link went (not empty).
    int RunUntilMarkets(std::function<void()> dayBarsEnd);
    // Whether the run's day bars are still coming: asked or due, and their end not yet called.
    bool DayBarsComing() const { return (m_bDayBarsAsked || m_bDayBarsDue) && m_dayBarsEnd != nullptr; }
    // How long the run waits for the day bars before it ends without the rest.
    static constexpr std::uint32_t kDayBarsWaitMs = 60000;
    // How long due day bars wait for a page's first answer: a start page that shows none (a web
    // page) still gets them.
    static constexpr std::uint32_t kDayBarsDueMs = 10000;

    std::int32_t GetWindowNumber() const { return m_nExtraFlags; }
    std::uint16_t GetServerKind() const { return m_wServerKind; }
    int GetPollInterval() const { return m_nWatchdogMs; }
    bool HasAnswered() const { return m_bAnswered; }
    int GetOutstandingEchoes() const { return m_nOutstanding; }
    int GetPendingCount() const { return int(m_pending.size()); }
    int GetSavedCount() const { return int(m_saved.size()); }
    bool IsLinkConnected() const { return m_bConnected; }
    const std::string& GetStatusText() const { return m_strStatus; }
    const std::string& GetLastSplashText() const { return m_strSplash; }
    CUserCheckAddr* GetAddressList() const { return m_pAddressList.get(); }
    CCommDataManager& Manager() { return m_manager; }
    // The process-wide count of reconnect attempts.
    static int& ReconnectAttempts();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void onTimer(std::uint32_t id) override;
    void onDestroy() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) override;

private:
    std::string TitleOf(const std::string& serverName, int port) const;
    // main: the port and address to use instead of the site entry's (the send timer's retry).
    void ConnectToKind(std::int32_t extraFlags, const oper::ConnectBlock* main = nullptr);
    void EndHiddenRun();
    void ReconnectToAnotherServer();
    void SendQueue();
    void TearDown();
    void SetStatus(const std::string& text, bool splash);
    void Splash(const std::string& text);
    bool SameServerAsMain(CommConnection* mine);
    // Asks the day bars of the day-bar markets on the link's connection; false when not sent.
    bool RequestDayBars();
    // Holds the day bars back until a page has shown its first answer.
    void HoldDayBarsForFirstPage();
    // Asks the held day bars; the end of the run when they cannot be asked.
    void AskDueDayBars();
    // A download answer of the day-bar request: a day file written, or the end of the run.
    bool OnDownloadAnswer(const std::uint8_t* packet, int length);
    // The end of the day bars that come after the start-up's run; cutShort, when given, says
    // in the run log why not all came.
    void EndDayBars(const char* cutShort = nullptr);

    CCommDataManager m_manager;
    std::vector<std::vector<std::uint8_t>> m_pending;
    std::vector<std::vector<std::uint8_t>> m_saved;
    std::string m_strStatus, m_strSplash;
    std::int32_t m_nExtraFlags = 0;
    std::uint16_t m_wServerKind = 0;
    int m_nWatchdogMs = 0;
    std::int32_t m_nStoredFlags = 0;
    int m_nOutstanding = 0;
    std::uint64_t m_lastAnswerMs = 0;
    bool m_bConnected = false;
    bool m_bAnswered = false;
    bool m_bDayBarsAsked = false;
    bool m_bDayBarsAfterPage = false;
    bool m_bDayBarsDue = false;
    host::AnswerSubscription m_firstPageAnswer;
    int m_nDayFiles = 0;
    // Set by the start-up's run until the day bars end.
    std::function<void()> m_dayBarsEnd;
    std::vector<std::uint16_t> m_dayMarkets;
    std::unique_ptr<CUserCheckAddr> m_pAddressList;
};
