// The flash-news push client: worker thread, connect, login and the frame pass.
#include "info/news/SocketClass.h"

#include "info/news/NewsMessages.h"
#include "info/news/QuickInfoLibApp.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr int kStopWaitMs = 100;
constexpr int kEventWaitMs = 100;
constexpr int kRetryPauseMs = 1000;
// The connect is waited for in slices that watch the stop event, up to this limit.
constexpr int kConnectSliceMs = 100;
constexpr int kConnectLimitMs = 10000;
constexpr int kKeepAliveIdleMs = 5000;
constexpr int kKeepAliveIntervalMs = 1000;

std::uint32_t readU32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
void writeU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

bool isHandledType(std::uint16_t type)
{
    switch (type) {
    case kPushMsgLogin:
    case kPushMsgNews:
    case kPushMsgIgnored:
    case kPushMsgQuotes:
    case kPushMsgQuotesLong:
    case kPushMsgEconomic:
    case kPushMsgLoginReply:
    case kPushMsgFixed:
        return true;
    default:
        return false;
    }
}

}  // namespace

CSocketClass::CSocketClass(CQuickInfoLibApp* owner)
    : m_receive(kPushReceiveBufferSize, 0)
    , m_pOwner(owner)
{
}

CSocketClass::~CSocketClass() { Stop(); }

void CSocketClass::Stop()
{
    m_stopEvent.set();
    if (m_thread.joinable()) m_thread.join();
    m_socket.close();
}

bool CSocketClass::Start(const std::string& address, int port, plat::WindowId notifyWindow)
{
    std::memset(m_login, 0, sizeof m_login);
    writeU32(m_login, std::uint32_t(kPushProtocolWord));
    std::memcpy(
        m_login + 4, m_strClientId.data(), std::min(m_strClientId.size(), kPushClientIdSize));
    std::vector<std::string> found;
    m_strServerIp
        = plat::resolveHost(address, &found) && !found.empty() ? found.front() : m_strFallbackIp;
    m_nPort = port;
    m_notifyWindow = notifyWindow;
    if (!m_thread.joinable()) m_thread = std::thread([this] { ThreadProc(); });
    return true;
}

void CSocketClass::ClearBuffer()
{
    m_nBuffered = 0;
    m_nFrameLength = -1;
}

void CSocketClass::Report(int code)
{
    if (m_notifyWindow)
        plat::postMessage(m_notifyWindow, kMsgPushClientState, plat::WParam(code), 0);
}

void CSocketClass::HandOn(std::unique_ptr<FlashNewsItem> item)
{
    if (m_pOwner) m_pOwner->PostNewsItem(std::move(item));
}

int CSocketClass::ThreadProc()
{
    while (m_stopEvent.wait(kStopWaitMs) != plat::WaitStatus::signalled) {
        if (!Connect()) {
            Report(kPushStateConnectFailed);
            // The pause watches the stop event, so teardown is not held up by it.
            m_stopEvent.wait(kRetryPauseMs);
            continue;
        }
        const int events = m_socket.waitEvents(kEventWaitMs);
        if (events == 0) continue;
        if (events < 0) {
            ClearBuffer();
            m_bLoggedIn = false;
            continue;
        }
        if (OnNetworkEvents(unsigned(events))) {
            ClearBuffer();
            m_bLoggedIn = false;
        }
    }
    m_socket.shutdownBoth();
    m_socket.close();
    return 0;
}

bool CSocketClass::Connect()
{
    if (!m_bEnabled || m_bLoggedIn) return true;
    ClearBuffer();
    m_bLoggedIn = false;
    m_socket.close();
    if (!m_socket.startConnect(m_strServerIp, std::uint16_t(m_nPort))) return false;
    for (int waited = 0;; waited += kConnectSliceMs) {
        const plat::TcpClient::ConnectState state = m_socket.waitConnected(kConnectSliceMs);
        if (state == plat::TcpClient::ConnectState::connected) break;
        if (state == plat::TcpClient::ConnectState::failed || m_stopEvent.isSet()
            || waited >= kConnectLimitMs) {
            m_socket.close();
            return false;
        }
    }
    m_socket.setKeepAlive(kKeepAliveIdleMs, kKeepAliveIntervalMs);
    return true;
}

bool CSocketClass::OnNetworkEvents(unsigned events)
{
    bool result = false;
    if (events & plat::TcpClient::kRead) result = OnReceive();
    if (events & plat::TcpClient::kConnect) result = OnConnect();
    if (events & plat::TcpClient::kClose) result = OnClose();
    return result;
}

bool CSocketClass::OnConnect()
{
    m_nBuffered = 0;
    m_nFrameLength = -1;
    if (SendFrame(kPushMsgLogin, m_login, sizeof m_login)) {
        m_bLoggedIn = true;
    } else {
        Report(kPushStateConnectFailed);
        ClearBuffer();
        m_bLoggedIn = false;
    }
    return false;
}

bool CSocketClass::OnClose()
{
    m_nBuffered = 0;
    m_bLoggedIn = false;
    return false;
}

bool CSocketClass::OnReceive()
{
    const long waiting = m_socket.bytesWaiting();
    if (waiting < 0) return true;
    if (waiting == 0) return false;
    const std::size_t room = kPushReceiveBufferSize - std::size_t(m_nBuffered);
    // A full buffer reads as a close: the frame in it can never complete.
    const long got = room ? m_socket.receive(m_receive.data() + m_nBuffered, room) : 0;
    if (got > 0) {
        m_nBuffered += int(got);
        if (ParseFrames() == 1) {
            ClearBuffer();
            m_bLoggedIn = false;
        }
    } else if (got == 0
        || (m_socket.lastError() != EWOULDBLOCK && m_socket.lastError() != EAGAIN)) {
        ClearBuffer();
        m_bLoggedIn = false;
    }
    return false;
}

int CSocketClass::FeedForTests(std::string_view bytes)
{
    const std::size_t room = kPushReceiveBufferSize - std::size_t(m_nBuffered);
    const std::size_t n = std::min(room, bytes.size());
    std::memcpy(m_receive.data() + m_nBuffered, bytes.data(), n);
    m_nBuffered += int(n);
    const int result = ParseFrames();
    if (result == 1) ClearBuffer();
    return result;
}

bool CSocketClass::SendFrame(std::uint16_t type, const void* payload, std::size_t length)
{
    std::vector<std::uint8_t> frame(kPushHeaderSize + length, 0);
    writeU32(frame.data(), std::uint32_t(kPushHeaderSize + length));
    frame[6] = type == kPushMsgLogin ? 1 : 6;
    frame[8] = std::uint8_t(type);
    frame[9] = std::uint8_t(type >> 8);
    if (length) std::memcpy(frame.data() + kPushHeaderSize, payload, length);
    return m_socket.send(frame.data(), frame.size()) >= long(frame.size());
}

int CSocketClass::ParseFrames()
{
    int result = 0;
    for (;;) {
        if (m_nFrameLength == -1) {
            if (m_nBuffered < kPushHeaderSize) return result;
            // Read as signed: a negative length is as malformed as a short one.
            const std::int64_t length = std::int32_t(readU32(m_receive.data()));
            if (length < kPushHeaderSize || length > kPushFrameMax) {
                m_nFrameLength = -1;
                return 1;
            }
            m_nFrameLength = length;
        }
        if (m_nBuffered < m_nFrameLength) return result;
        const std::uint8_t* frame = m_receive.data();
        if (frame[6] != kPushFrameKindServer) return 1;
        const std::uint16_t type = std::uint16_t(frame[8] | (frame[9] << 8));
        if (isHandledType(type))
            result = HandleMessage(type, frame + kPushHeaderSize, m_nFrameLength - kPushHeaderSize);
        const int length = int(m_nFrameLength);
        std::memmove(
            m_receive.data(), m_receive.data() + length, std::size_t(m_nBuffered - length));
        m_nBuffered -= length;
        m_nFrameLength = -1;
    }
}

int CSocketClass::HandleMessage(
    std::uint16_t type, const std::uint8_t* payload, std::int64_t length)
{
    if (!payload) return 1;
    switch (type) {
    case kPushMsgLogin:
    case kPushMsgLoginReply:
        return OnLoginReply(payload, length);
    case kPushMsgNews:
        return OnNewsMessage(payload, length);
    case kPushMsgIgnored:
        return 0;
    case kPushMsgQuotes:
        return OnQuoteRecords(payload, length);
    case kPushMsgQuotesLong:
        return OnQuoteRecordsLong(payload, length);
    case kPushMsgEconomic:
        return OnEconomicData(payload, length);
    case kPushMsgFixed:
        return length == std::int64_t(kPushFixedPayload) ? 0 : 1;
    default:
        return 0;
    }
}

int CSocketClass::OnLoginReply(const std::uint8_t* payload, std::int64_t length)
{
    if (!payload || length != 4) return 1;
    const int status = int(std::int32_t(readU32(payload)));
    if (status == 0) {
        Report(0);
        return 0;
    }
    m_bEnabled = false;
    const bool known = status == 1 || status == 2 || status == 4 || status == 5;
    Report(known ? status : 3);
    return status;
}
