// The connection object of a session: its socket, the proxy handshake, the login, the receive
// loop and the send queue, all driven by the socket's notifications on the connecting thread.
#pragma once

#include "comm/core/CommFrame.h"
#include "comm/core/CommLog.h"
#include "comm/core/FrameHunter.h"
#include "comm/core/HttpTunnel.h"
#include "comm/core/Session.h"
#include "comm/core/SessionSocket.h"
#include "platform/ui/Socket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The socket buffers, the largest piece sent per notification and the largest read.
constexpr int kSessionSocketBuffer = 30720;
constexpr std::size_t kSessionSendPiece = 30720;
constexpr std::size_t kSessionReadChunk = 30590;
// A socket that answers "would block" this long fails the connection.
constexpr std::int64_t kSessionWouldBlockLimitMs = 20000;
// Without a whole frame this long the heartbeat poll reports the link as dead.
constexpr std::int64_t kSessionSilenceLimitMs = 240000;
// A frame still incomplete this long after its head ends the link: a head that lies about its
// length would otherwise swallow every later byte. The settings can give other seconds.
constexpr std::int64_t kSessionFrameStallLimitMs = 60000;
// A frame in progress through this many link tests, whose bytes hold the answer to one, is given
// up: the peer has framed other packets after it, so its head promised bytes that never come.
constexpr int kSessionStalledFrameLinkTests = 2;
inline constexpr const char* kFrameStallKey = "帧超时";
// The smallest login answer looked at.
constexpr std::size_t kLoginAnswerMinimum = 25;
constexpr std::uint16_t kLoginRefusedType = 0x0104;
constexpr std::uint16_t kPlainLoginType = 0x0A00;
constexpr std::size_t kPlainLoginSize = 48;
// Send kinds.
constexpr int kSendUnframed = 0x200;
constexpr int kSendNeverCompress = 0x2000;
// Sub-kinds of the data and send events.
constexpr int kDataStarted = 1;
constexpr int kDataProgress = 2;
constexpr int kDataComplete = 4;
constexpr int kDataAbandoned = 16;
// The auxiliary word of progress records that tell a buffered HTTP answer.
constexpr int kDataHttpAnswer = 3;
constexpr int kSendQueued = 1;
constexpr int kSendPartial = 2;
constexpr int kSendWhole = 4;
// The user name of the pass-through mode.
inline constexpr const char* kPassThroughUser = "&&&MDIKTDIHWBKX&&&";

// The settings that the peer checks at login (Communication.ini; defaults ours or the peer's).
struct LoginSettings {
    std::string key;
    std::string account;
    std::string sn;
    std::string pw;
    int secondProtocol = 0;
    static LoginSettings FromLibrary();
};

class CExSession : public CSession, public SessionSocket::Sink {
public:
    CExSession(plat::WindowId notifyWindow, plat::MsgId message);
    ~CExSession() override;

    // The socket of the next connection; tests put a scripted one in (null: the platform's).
    using SocketMaker = std::function<std::unique_ptr<SessionSocket>(SessionSocket::Sink&)>;
    void SetSocketMaker(SocketMaker maker) { m_socketMaker = std::move(maker); }
    void SetLoginSettings(const LoginSettings& settings) { m_login = settings; }

    // Starts a connection; false when it failed at once.
    bool Start(const SessionOpenParams& params);

    bool IsConnect() override;
    int Read(void* buffer, int length) override;
    // 5 opens the monitor (or shows it) and keeps the level; 0 closes the monitor; any other
    // value becomes the level of the communication log.
    void SetLogLevel(int level) override;
    int LogLevel() const { return m_logLevel; }
    CCommLog& CommLog() { return m_log; }
    // What Read hands out: the last failure text or tunnelled body.
    const CommBytes& AnswerBuffer() const { return m_answer; }
    int GetConnectStatus() const override { return m_state; }
    int Close() override { return RequestClose(); }
    int SendData(const void* data, int length, int kind) override;

    int RequestClose();
    bool CanEnd() const { return m_depth == 0; }
    std::size_t QueueCount();
    bool ClosePending() const { return m_closePending; }

    // The socket's notifications (public for scripted sockets).
    void OnConnect(bool ok);
    void OnReceive();
    void OnSendData();
    void OnSessionEnd();

private:
    struct QueueBuffer {
        CommBytes bytes;
        std::size_t sent = 0;
    };

    void OnSocketConnect(bool ok) override { OnConnect(ok); }
    void OnSocketReceive() override { OnReceive(); }
    void OnSocketSend() override { OnSendData(); }
    void OnSocketClose() override { OnSessionEnd(); }

    std::int64_t Now() const;
    bool Connect(const std::string& address, std::uint16_t port);
    bool OpenSocket(const std::string& address, std::uint16_t port);
    // Connects once the host's name is looked up; failures arrive as a failed connect.
    void ConnectLater(const std::string& host, std::uint16_t port);
    void CloseSocket();
    void CloseNow();
    void FinishPendingClose();
    // Sends an event to the caller's window; false when this object went meanwhile.
    bool Deliver(const void* record, plat::LParam* answer = nullptr, plat::WParam w = 0);
    bool DeliverWord(plat::WParam w, plat::LParam l);
    bool DeliverData(int subKind, int aux, int total, int received, const std::uint8_t* data, int kind,
                     bool monitorOnly = false, plat::LParam* answer = nullptr);
    bool DeliverSend(int subKind, int total, int sent, const std::uint8_t* data);
    bool DeliverFailed(int stage, const std::string& gbkText);
    int ProxyType() const { return m_proxy ? m_proxy->type : 0; }
    int Kind() const { return CommEventKind(m_kind); }

    void AfterDirectConnect(bool fromProxyReply);
    void SendProxyRequest();
    void SendSocks5Connect();
    bool Socks5Step(const std::uint8_t* data, std::size_t size);
    void Login();
    void TextLogin();
    int HandleFirstAnswer(const std::uint8_t* data, std::size_t size);
    int HandleProxyReply(const std::uint8_t* data, std::size_t size);
    int HandleLoginAnswer(const std::uint8_t* data, std::size_t size);
    void HandleSecondAnswer(const CommBytes& packet);
    void ReceiveFramed(const std::uint8_t* data, std::size_t size);
    // The answers of the tunnels; raw hands out whole bodies.
    void ReceiveHttp(const std::uint8_t* data, std::size_t size, bool raw);
    // A whole packet: delivered when connected, else the first answer; false stops the chunk.
    // With `refused`, a packet the window refused as cut is put there as it came.
    bool CompletePacket(CommBytes& packet, CommBytes* refused = nullptr);
    FrameHunter::Events FramedEvents();
    void SendStandardLogin();
    void GetTunnelConnected();
    void ReceiveRaw();
    // With flag 0x20: the bytes become the file named by the extra data.
    void WriteRawFile(const void* data, std::size_t size);
    // Raw mode's failure report: the text to the file, kept for Read, and announced to the
    // window; false when this object went meanwhile.
    bool ReportRawFailure(const std::string& gbkText);
    // Bytes read into a chunk of kSessionReadChunk; 0 when nothing waits, -1 when the
    // connection ended (already handled).
    long ReadChunk(std::uint8_t* chunk);
    void HandleChunkAsAnswer(const std::uint8_t* chunk, std::size_t size);
    // A send whose communication log record is made from loggedPayload (when given) in place
    // of the payload: a copy with the password blanked.
    int SendPayload(CommBytes payload, int kind, const CommBytes* loggedPayload = nullptr);
    // What a payload becomes on the wire (a tunnel's request, a frame, or the bytes as they
    // are) through the given proxy (the session's, or the copy the log is made with).
    CommBytes WireBytes(CommBytes payload, int kind, std::uint32_t requestNumber, CommProxyRecord* proxy,
                        bool& unframed) const;
    // Logs the bytes (or the logged copy in their place) and queues them.
    int Enqueue(CommBytes bytes, bool unframed, const CommBytes* logged = nullptr);
    int Heartbeat();
    void DropQueue();

    // Sends the record to the open monitor only.
    void ToMonitor(const void* record) const;
    void LogPacket(bool sent, const std::uint8_t* data, std::size_t size);

    SocketMaker m_socketMaker;
    int m_logLevel = 0;
    CCommLog m_log;
    LoginSettings m_login;
    std::unique_ptr<SessionSocket> m_socket;
    plat::ResolveToken m_resolve;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // What the connection was started with: copies, the caller's block is not kept.
    std::uint32_t m_handle = 0;
    int m_kind = kCommDefaultServerKind;
    std::uint32_t m_flags = 0;
    std::string m_user;
    std::string m_password;
    std::string m_address;
    std::uint16_t m_port = 0;
    std::optional<CommProxyRecord> m_proxy;
    std::string m_localTarget;  // the target's address looked up for a SOCKS4 proxy
    std::string m_marker = kCommDefaultMarker;
    int m_extraLoginLength = 0;
    std::vector<std::uint8_t> m_extraLogin;

    int m_state = 0;
    int m_depth = 0;
    bool m_closePending = false;
    bool m_closedByPeer = false;
    bool m_ended = false;
    bool m_secondProtocol = false;
    bool m_heartbeat = false;
    bool m_serverOption = false;
    int m_socks5Stage = 0;
    CommBytes m_proxyReply;
    CommBytes m_answer;
    FrameHunter m_hunter;
    HttpAnswerReader m_http;
    std::int64_t m_lastActivity = -1;
    std::int64_t m_lastReceive = -1;
    std::int64_t m_frameStartedAt = -1;
    int m_frameLinkTests = 0;  // link tests sent while the frame in progress was
    std::int64_t m_frameStallLimit = kSessionFrameStallLimitMs;
    std::int64_t m_lastLoginAnswer = -1;

    std::recursive_mutex m_queueLock;
    std::deque<std::unique_ptr<QueueBuffer>> m_queue;
    bool m_writerBusy = false;
    bool m_inWriter = false;
    bool m_wouldBlock = false;
    std::int64_t m_wouldBlockSince = 0;
    std::int64_t m_bytesSent = 0;
};
