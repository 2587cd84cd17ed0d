// The communication monitor: a modeless dialog, one per process, that logs the sessions'
// connection events and every packet sent and received, with counters and push-packet ages.
#pragma once

#include "comm/core/CommFrame.h"
#include "controls/ChatRichEd.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/controls/Dialog.h"
#include "platform/paint/Color.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Control ids of the monitor.
constexpr int kMonitorServerStatic = 1068;
constexpr int kMonitorTransferStatic = 1070;
constexpr int kMonitorSentPackets = 11007;
constexpr int kMonitorReceivedPackets = 11008;
constexpr int kMonitorSentBytes = 11009;
constexpr int kMonitorReceivedBytes = 11010;
constexpr int kMonitorLog = 11006;
constexpr int kMonitorClearOnSend = 11005;
constexpr int kMonitorTestPacket = 11014;
constexpr int kMonitorTickPrefix = 11015;
constexpr int kMonitorStopReceiving = 11016;
constexpr int kMonitorKindPrefix = 11017;
constexpr int kMonitorServerButton = 3;
constexpr int kMonitorEnableButton = 4;
constexpr int kMonitorEnableEdit = 11041;

// The push kinds whose ages are shown, in the order of their statics.
enum class PushKind { IndexBar, RealTime, Alarm, Broker, Tick };
constexpr std::size_t kPushKinds = 5;

// The one-line description of a packet; a received timing answer (0x0904) gets the client
// receive time written into these bytes. now: the system tick count. Packets inside packets are
// described down to depth kDescribeNesting; deeper ones by their own line only.
constexpr int kDescribeNesting = 4;
std::string DescribeCommPacket(CommBytes& packet, bool sending, std::int32_t now, int depth = 0);
// The display name of a request type, or null.
const char* CommRequestTypeName(std::uint16_t type);

class CDlgCommStatus : public plat::Dialog {
public:
    CDlgCommStatus(const std::string& captionLine, int* ownerTestFlag);
    ~CDlgCommStatus() override;

    // Opens the monitor of the process, or shows the open one; on the UI thread.
    static CDlgCommStatus* Open(plat::WindowId parent, const std::string& captionLine, int* ownerTestFlag = nullptr);
    // Closes and deletes the open monitor (and one closed earlier).
    static void CloseMonitor();
    // The library's exit: without the application object no window can go any more.
    static void ReleaseAtExit();
    static CDlgCommStatus* Instance();

    // One event record; w is the caller's window.
    void OnCommEvent(plat::WParam w, const CommEventRecord* record);
    // What the one-second timer does.
    void Tick();
    void BindTestFlag(int* flag);

    CChatRichEd& Log() { return m_log; }
    int PushAge(PushKind kind) const { return m_ages[std::size_t(kind)]; }
    int SentPackets() const { return m_sentPackets; }
    int ReceivedPackets() const { return m_receivedPackets; }
    // The session that is watched (0: all).
    void SetMonitored(std::uint32_t handle);

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onTimer(std::uint32_t timerId) override;
    void onCancel() override;
    void onClose() override;

private:
    std::int32_t Now() const;
    bool Checked(int id) const;
    // A log line in a colour: with the tick and the server-kind prefixes as the boxes ask.
    void Line(const std::string& text, plat::Color color, int kind, bool prefixed);
    void LogSend(const CommEventRecord& record);
    void LogReceive(const CommEventRecord& record);
    void ShowServer();
    void ChooseServer();
    std::string ServerText(std::uint32_t handle, bool withKind) const;

    std::string m_captionLine;
    std::uint32_t m_monitored = 0;
    int* m_testFlag = nullptr;
    bool m_sendStart = true;
    bool m_receiveStart = true;
    int m_sentPackets = 0;
    int m_receivedPackets = 0;
    std::int64_t m_sentBytes = 0;
    std::int64_t m_receivedBytes = 0;
    std::int64_t m_sendBase = 0;
    std::int64_t m_receiveBase = 0;
    std::array<int, kPushKinds> m_ages{};
    plat::MsgId m_message = 0;
    CChatRichEd m_log;
};

// The log colours.
constexpr plat::Color kMonitorReceiveStart = plat::rgb(83, 83, 255);
constexpr plat::Color kMonitorSendStart = plat::rgb(240, 80, 80);
constexpr plat::Color kMonitorReceiveEnd = plat::rgb(0, 0, 213);
constexpr plat::Color kMonitorSendEnd = plat::rgb(240, 0, 0);
