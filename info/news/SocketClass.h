// The flash-news push client: one TCP connection to the push server on a worker thread of its
// own, the login, the reassembly of the server's frames and their handling by message type.
#pragma once

#include "info/news/FlashNewsItem.h"
#include "platform/base/Sync.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Socket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CQuickInfoLibApp;

// Push protocol constants.
inline constexpr int kPushHeaderSize = 16;
inline constexpr std::int64_t kPushFrameMax = 1048576;
inline constexpr std::size_t kPushReceiveBufferSize = 0x80000;
inline constexpr std::size_t kPushLoginBodySize = 24;
inline constexpr std::size_t kPushClientIdSize = 20;
inline constexpr std::int32_t kPushProtocolWord = 189;
inline constexpr std::uint8_t kPushFrameKindServer = 2;
inline constexpr std::uint16_t kPushMsgLogin = 513;
inline constexpr std::uint16_t kPushMsgNews = 514;
inline constexpr std::uint16_t kPushMsgIgnored = 515;
inline constexpr std::uint16_t kPushMsgQuotes = 516;
inline constexpr std::uint16_t kPushMsgQuotesLong = 517;
inline constexpr std::uint16_t kPushMsgEconomic = 518;
inline constexpr std::uint16_t kPushMsgLoginReply = 1537;
inline constexpr std::uint16_t kPushMsgFixed = 1538;
inline constexpr std::size_t kPushFixedPayload = 536;

// The abstract base of the client: the six operations of a socket's message map.
class CNetworkMessageMap {
public:
    virtual bool OnNetworkEvents(unsigned events) = 0;
    virtual ~CNetworkMessageMap() = default;
    virtual bool OnReceive() = 0;
    virtual bool OnSend() = 0;
    virtual bool OnConnect() = 0;
    virtual bool OnClose() = 0;
};

class CSocketClass : public CNetworkMessageMap {
public:
    explicit CSocketClass(CQuickInfoLibApp* owner);
    ~CSocketClass() override;  // stops and joins the thread
    CSocketClass(const CSocketClass&) = delete;
    CSocketClass& operator=(const CSocketClass&) = delete;

    bool OnNetworkEvents(unsigned events) override;
    bool OnReceive() override;
    bool OnSend() override { return false; }
    bool OnConnect() override;
    bool OnClose() override;

    // What the settings give before Start: the 20-byte identifier (cut to 20 bytes) and the
    // address kept when the host-name lookup fails.
    void SetClientIdentifier(const std::string& id) { m_strClientId = id; }
    void SetFallbackAddress(const std::string& address) { m_strFallbackIp = address; }

    // Resolves the address once, keeps the port and the window and starts the worker; true.
    bool Start(const std::string& address, int port, plat::WindowId notifyWindow);
    // Signals the stop event and joins the worker (also done by the destructor).
    void Stop();
    bool SendFrame(std::uint16_t type, const void* payload, std::size_t length);
    int ThreadProc();
    bool Connect();
    int ParseFrames();
    int HandleMessage(std::uint16_t type, const std::uint8_t* payload, std::int64_t length);
    int OnLoginReply(const std::uint8_t* payload, std::int64_t length);

    // The content handlers; each returns 0 when the frame was taken, 1 when malformed.
    int OnNewsMessage(const std::uint8_t* payload, std::int64_t length);
    int OnEconomicData(const std::uint8_t* payload, std::int64_t length);
    int OnQuoteRecords(const std::uint8_t* payload, std::int64_t length);
    int OnQuoteRecordsLong(const std::uint8_t* payload, std::int64_t length);
    static std::string FormatImpact(const std::string& analysis);

    // Test feed: bytes as if received; returns the frame pass's result.
    int FeedForTests(std::string_view bytes);

    bool IsEnabled() const { return m_bEnabled.load(); }
    bool IsLoggedIn() const { return m_bLoggedIn.load(); }
    const std::string& ServerAddress() const { return m_strServerIp; }
    int Port() const { return m_nPort; }
    int BufferedCount() const { return m_nBuffered; }

private:
    void ClearBuffer();
    void Report(int code);
    void HandOn(std::unique_ptr<FlashNewsItem> item);

    std::atomic<bool> m_bEnabled {true};
    std::atomic<bool> m_bLoggedIn {false};
    plat::Event m_stopEvent {true, false};
    std::thread m_thread;
    plat::TcpClient m_socket;
    std::string m_strServerIp;
    int m_nPort = 0;
    std::vector<std::uint8_t> m_receive;
    int m_nBuffered = 0;
    std::int64_t m_nFrameLength = -1;
    std::uint8_t m_login[kPushLoginBodySize] = {};
    plat::WindowId m_notifyWindow = 0;
    CQuickInfoLibApp* m_pOwner = nullptr;
    std::string m_strClientId = "OrvexNewsClient";
    std::string m_strFallbackIp = "127.0.0.1";
};
