#include "comm/core/ExSession.h"

#include "comm/core/Base64Coding.h"
#include "comm/core/CommFrame.h"
#include "comm/core/CommMonitor.h"
#include "comm/core/DataSocket.h"
#include "comm/core/DlgCommStatus.h"
#include "comm/core/HttpTunnel.h"
#include "comm/core/LoginPacket.h"
#include "comm/core/SecondLogin.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/PasswordQuery.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/system/UserName.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Sizes of the event records.
constexpr std::int32_t kEventSmall = 16;
constexpr std::int32_t kEventData = 36;

// Where the login settings live in Communication.ini.
constexpr const char* kLoginSection = "登录协议";
constexpr const char* kKeyKey = "密码密钥";
constexpr const char* kAccountSettingKey = "验证账号";
constexpr const char* kSnKey = "SN";
constexpr const char* kPwKey = "PW";

constexpr const char* kConnectFailedText = "连接站点失败";
constexpr const char* kProxyConnectFailedText = "无法连接SOCKS代理服务器。";
constexpr const char* kProxyRefusedText = "SOCKS代理服务器拒绝提供代理服务.";
constexpr const char* kProxyReasonText = "原因：";
constexpr const char* kBadLoginAnswerText = "发现错误的登录应答信息";
constexpr const char* kConnectEstablished = "Connection established";
constexpr const char* kIsConnectLogLine = "BOOL CExSession::IsConnect()";
constexpr std::size_t kProxyUserLimit = 80;
constexpr std::size_t kSocks5FieldLimit = 255;
constexpr std::uint8_t kSocks4Granted = 90;

enum ProxyType { kSocks4 = 0, kHttpConnect = 1, kSocks5 = 2, kSocks4Local = 5 };

bool IsDottedIpv4(const std::string& text)
{
    int dots = 0;
    for (char c : text) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3 && !text.empty();
}

bool Ipv4Bytes(const std::string& text, std::uint8_t out[4])
{
    if (!IsDottedIpv4(text))
        return false;
    unsigned parts[4] = {};
    int at = 0;
    for (char c : text) {
        if (c == '.') {
            ++at;
            continue;
        }
        parts[at] = parts[at] * 10 + unsigned(c - '0');
        if (parts[at] > 255)
            return false;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint8_t(parts[i]);
    return true;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// A NUL-terminated text inside received bytes, never past them.
std::string TextAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    if (offset >= size)
        return {};
    const auto* p = reinterpret_cast<const char*>(data + offset);
    const void* end = std::memchr(p, 0, size - offset);
    return std::string(p, end ? static_cast<const char*>(end) - p : size - offset);
}

}  // namespace

LoginSettings LoginSettings::FromLibrary()
{
    LoginSettings s;
    s.key = kLoginDefaultKey;
    s.account = kSecondLoginDefaultAccount;
    s.sn = kTextLoginDefaultSn;
    s.pw = kTextLoginDefaultPw;
    if (CCommunicationDllApp* app = GetCommApp()) {
        s.key = app->GetString(kLoginSection, kKeyKey, kLoginDefaultKey);
        s.account = app->GetString(kLoginSection, kAccountSettingKey, kSecondLoginDefaultAccount);
        s.sn = app->GetString(kLoginSection, kSnKey, kTextLoginDefaultSn);
        s.pw = app->GetString(kLoginSection, kPwKey, kTextLoginDefaultPw);
        s.secondProtocol = app->m_forwarding;
    }
    return s;
}

namespace {

// The log's level and file of a new connection, from the library's settings.
int LogLevelSetting()
{
    CCommunicationDllApp* app = GetCommApp();
    return app ? app->GetInt(kCommLogSection, kCommLogLevelKey, 0) : 0;
}

std::string LogFileSetting()
{
    CCommunicationDllApp* app = GetCommApp();
    return app ? app->GetString(kCommLogSection, kCommLogFileKey, "") : std::string();
}

std::int64_t FrameStallSetting()
{
    CCommunicationDllApp* app = GetCommApp();
    const int seconds = app ? app->GetInt(kCommLogSection, kFrameStallKey, 0) : 0;
    return seconds > 0 ? std::int64_t(seconds) * 1000 : kSessionFrameStallLimitMs;
}

}  // namespace

CExSession::CExSession(plat::WindowId notifyWindow, plat::MsgId message)
    : CSession(notifyWindow, message), m_logLevel(LogLevelSetting()), m_log(LogFileSetting()),
      m_login(LoginSettings::FromLibrary()), m_frameStallLimit(FrameStallSetting())
{
}

CExSession::~CExSession()
{
    UnregisterCommSession(m_handle);
    *m_alive = false;
    m_resolve.cancel();
    m_socket.reset();
}

std::int64_t CExSession::Now() const
{
    return std::int64_t(plat::tickCount());
}

// --- starting and closing -------------------------------------------------------------------

bool CExSession::Start(const SessionOpenParams& params)
{
    try {
        m_handle = params.handle;
        m_kind = params.kind;
        m_flags = params.flags;
        m_user = params.user;
        m_password = params.password;
        m_address = params.address;
        m_port = std::uint16_t(params.port);
        m_proxy = params.proxy;
        m_extraLoginLength = params.extraLoginLength;
        m_extraLogin = params.extraLogin;
        if ((m_flags & kCommFlagFrameMarker) && params.block)
            m_marker = CommMarkerFromNumber(params.block->I32(CommConnectInfo::kFrameMarker), m_marker);
        RegisterCommSession({m_handle, m_kind, m_address, m_port});
        m_hunter.SetMarker(m_marker);
        m_hunter.SetLargestPayload(kCommLargestAnswer);
        m_hunter.Reset();
        m_http.Reset();
        m_wouldBlock = false;
        m_secondProtocol = false;
        m_ended = false;
        m_closePending = false;
        m_socks5Stage = 0;
        m_state = 0;

        const std::string host = m_proxy ? m_proxy->address : m_address;
        const std::uint16_t port = m_proxy ? std::uint16_t(m_proxy->port) : m_port;
        m_localTarget.clear();
        if (m_proxy && m_proxy->type == kSocks4Local && !IsDottedIpv4(m_address)) {
            // This proxy is given the address: the target's name is looked up here first; when
            // that fails the name goes to the proxy after all.
            std::weak_ptr<bool> alive = m_alive;
            m_resolve = plat::resolveHostAsync(m_address, [this, alive, host, port](bool ok, std::vector<std::string> found) {
                if (alive.expired() || m_state != 2)
                    return;
                if (ok && !found.empty())
                    m_localTarget = found.front();
                ConnectLater(host, port);
            });
        } else if (IsDottedIpv4(host)) {
            if (!Connect(host, port))
                return false;
        } else {
            ConnectLater(host, port);
        }
        auto alive = m_alive;
        CommEventRecord connecting;
        connecting.size = kEventSmall;
        connecting.handle = std::int32_t(m_handle);
        connecting.event = kCommEventConnecting;
        connecting.kind = Kind();
        m_state = 2;
        if (!Deliver(&connecting))
            return false;
        FinishPendingClose();
        // A near server takes the connect within the call: the login goes out now, not after
        // whatever the caller does before its loop runs again.
        if (*alive && m_state == 2 && m_socket)
            m_socket->TellConnectIfMade();
        return *alive;
    } catch (...) {
        return false;
    }
}

void CExSession::ConnectLater(const std::string& host, std::uint16_t port)
{
    if (IsDottedIpv4(host)) {
        if (!OpenSocket(host, port))
            OnConnect(false);
        return;
    }
    // Names are looked up in the background; the connect follows on this thread.
    std::weak_ptr<bool> alive = m_alive;
    m_resolve = plat::resolveHostAsync(host, [this, alive, port](bool ok, std::vector<std::string> found) {
        if (alive.expired() || m_state != 2)
            return;
        if (!ok || found.empty() || !OpenSocket(found.front(), port))
            OnConnect(false);
    });
}

bool CExSession::OpenSocket(const std::string& address, std::uint16_t port)
{
    m_socket = m_socketMaker ? m_socketMaker(*this) : std::make_unique<CDataSocket>(*this);
    if (m_socket->Connect(address, port))
        return true;
    m_socket.reset();
    return false;
}

bool CExSession::Connect(const std::string& address, std::uint16_t port)
{
    if (OpenSocket(address, port))
        return true;
    CommFailedEventRecord failed;
    failed.handle = std::int32_t(m_handle);
    failed.kind = Kind();
    failed.stage = 0;
    Deliver(&failed);
    return false;
}

void CExSession::CloseSocket()
{
    if (m_socket)
        m_socket->Close();
}

void CExSession::CloseNow()
{
    m_resolve.cancel();
    m_socket.reset();
    auto alive = m_alive;
    if (m_flags & kCommFlagRawMode) {
        if (!DeliverWord(plat::WParam(Message() + 3), 0))
            return;
    }
    const bool wasClosed = m_ended;
    m_state = 0;
    m_ended = true;
    m_closePending = false;
    DropQueue();
    if (!wasClosed) {
        const int reason = m_closedByPeer ? kCommClosedByPeer : kCommClosedOnRequest;
        PostClosed(m_handle, m_kind, reason);
        CommEventRecord closed;
        closed.size = 20;
        closed.handle = std::int32_t(m_handle);
        closed.event = kCommEventClosed;
        closed.kind = Kind();
        closed.word4 = reason;
        ToMonitor(&closed);
    }
}

void CExSession::FinishPendingClose()
{
    if (m_closePending && CanEnd())
        CloseNow();
}

int CExSession::RequestClose()
{
    m_closedByPeer = false;
    m_closePending = false;
    if (CanEnd()) {
        CloseNow();
        return 0;
    }
    m_closePending = true;
    CloseSocket();
    return 1;
}

void CExSession::OnSessionEnd()
{
    try {
        m_closedByPeer = true;
        if (CanEnd())
            CloseNow();
        else
            m_closePending = true;
    } catch (...) {
    }
}

bool CExSession::IsConnect()
{
    if (!m_socket)
        return false;
    if (m_socket->IsOpen())
        return m_state == 3;
    // The socket went under the connection: it has ended.
    WriteRunLog(kIsConnectLogLine);
    OnSessionEnd();
    return false;
}

int CExSession::Read(void* buffer, int length)
{
    if (!buffer || length <= 0)
        return 0;
    const std::size_t n = std::min(std::size_t(length), m_answer.size());
    std::memcpy(buffer, m_answer.data(), n);
    return int(n);
}

// --- delivery ---------------------------------------------------------------------------------

void CExSession::ToMonitor(const void* record) const { SendToCommMonitor(Message(), NotifyWindow(), record); }

void CExSession::LogPacket(bool sent, const std::uint8_t* data, std::size_t size)
{
    if (m_logLevel != 0)
        m_log.LogPacket(sent, data, int(size), m_logLevel);
}

void CExSession::SetLogLevel(int level)
{
    if (level == kCommLogMonitorLevel) {
        // The monitor is a window of the UI thread.
        if (plat::App::isUiThread())
            CDlgCommStatus::Open(0, m_address + " : " + std::to_string(m_port));
        return;
    }
    if (level == 0 && plat::App::isUiThread())
        CDlgCommStatus::CloseMonitor();
    m_logLevel = level;
}

bool CExSession::Deliver(const void* record, plat::LParam* answer, plat::WParam w)
{
    auto alive = m_alive;
    if (w == 0) {
        ToMonitor(record);
        if (!*alive)
            return false;
    }
    plat::LParam result = 0;
    ++m_depth;
    try {
        if (!(m_flags & kCommFlagNoEvents))
            result = plat::sendMessage(NotifyWindow(), Message(), w, plat::LParam(record));
    } catch (...) {
        result = 0;
    }
    if (!*alive)
        return false;
    --m_depth;
    if (answer)
        *answer = result;
    return true;
}

bool CExSession::DeliverWord(plat::WParam w, plat::LParam l)
{
    auto alive = m_alive;
    ++m_depth;
    try {
        if (!(m_flags & kCommFlagNoEvents))
            plat::sendMessage(NotifyWindow(), Message(), w, l);
    } catch (...) {
    }
    if (!*alive)
        return false;
    --m_depth;
    return true;
}

bool CExSession::DeliverData(int subKind, int aux, int total, int received, const std::uint8_t* data, int kind,
                             bool monitorOnly, plat::LParam* answer)
{
    CommEventRecord record;
    record.size = kEventData;
    record.handle = std::int32_t(m_handle);
    record.event = kCommEventData;
    record.kind = kind;
    record.word4 = subKind;
    record.word5 = aux;
    record.total = total;
    record.received = received;
    record.data = data;
    // Before the connection is up, and for buffered HTTP answers, only the monitor hears.
    if (monitorOnly || m_state != 3) {
        auto alive = m_alive;
        ToMonitor(&record);
        return *alive;
    }
    // An open password query also gets the answers of its session, inflated.
    if (subKind == kDataComplete && data && received > 0 && IsPasswordQueryOpen(m_handle)) {
        CommBytes inflated;
        const std::span<const std::uint8_t> packet(data, std::size_t(received));
        if (CommInflatePacket(packet, inflated) == CommInflateResult::Inflated)
            DeliverPasswordAnswer(m_handle, inflated.data(), int(inflated.size()));
        else
            DeliverPasswordAnswer(m_handle, data, received);
    }
    return Deliver(&record, answer);
}

bool CExSession::DeliverSend(int subKind, int total, int sent, const std::uint8_t* data)
{
    CommEventRecord record;
    record.size = kEventData;
    record.handle = std::int32_t(m_handle);
    record.event = kCommEventData2;
    record.kind = Kind();
    record.word4 = subKind;
    record.word5 = ProxyType();
    record.total = total;
    record.received = sent;
    record.data = data;
    // The window hears of sends only while connected; the monitor of every one.
    if (m_state != 3) {
        auto alive = m_alive;
        ToMonitor(&record);
        return *alive;
    }
    return Deliver(&record);
}

bool CExSession::DeliverFailed(int stage, const std::string& gbkText)
{
    CommFailedEventRecord failed;
    failed.handle = std::int32_t(m_handle);
    failed.kind = Kind();
    failed.stage = stage;
    failed.text = gbkText.c_str();
    return Deliver(&failed);
}

// --- connecting -------------------------------------------------------------------------------

void CExSession::OnConnect(bool ok)
{
    auto alive = m_alive;
    try {
        if (!ok) {
            const std::string text = plat::toGbk(m_proxy ? kProxyConnectFailedText : kConnectFailedText);
            if ((m_flags & kCommFlagRawMode) && !ReportRawFailure(text))
                return;
            m_state = 0;
            if (!DeliverFailed(0, text))
                return;
            RequestClose();
            return;
        }
        if (m_state != 2)
            return;
        m_state = 1;
        if (m_proxy) {
            if (m_proxy->user.empty())
                m_proxy->user = plat::loginName().substr(0, kProxyUserLimit);
            if (IsGetTunnel(m_proxy->type))
                GetTunnelConnected();
            else
                SendProxyRequest();
        } else {
            if (m_socket) {
                m_socket->SetBufferSizes(kSessionSocketBuffer);
                m_socket->SetLinger(true);
            }
            AfterDirectConnect(false);
        }
        if (*alive)
            FinishPendingClose();
    } catch (...) {
    }
}

void CExSession::AfterDirectConnect(bool fromProxyReply)
{
    auto alive = m_alive;
    if (m_flags & kCommFlagPlainLogin) {
        CommBytes record(kPlainLoginSize, 0);
        CommPutU16(record.data(), kPlainLoginType);
        std::memcpy(record.data() + 16, m_user.data(), std::min<std::size_t>(m_user.size(), 16));
        std::memcpy(record.data() + 32, m_password.data(), std::min<std::size_t>(m_password.size(), 16));
        SendData(record.data(), int(record.size()), 0);
        return;
    }
    CommConnectedEventRecord connected;
    connected.handle = std::int32_t(m_handle);
    if (!fromProxyReply && (m_flags & kCommFlagRawPassThrough)) {
        m_state = 3;
        connected.kind = m_kind;
        Deliver(&connected);
        return;
    }
    if (m_flags & kCommFlagNoLogin) {
        m_state = 3;
        if ((m_flags & kCommFlagSendExtraFirst) && !Extra().empty())
            SendData(Extra().data(), int(Extra().size()), 0);
        if (*alive)
            DeliverWord(plat::WParam(Message()), 0);
        return;
    }
    if (m_flags & kCommFlagConnectedAtOnce) {
        m_state = 3;
        connected.kind = Kind();
        Deliver(&connected);
        return;
    }
    if (m_flags & kCommFlagPassThroughUser) {
        if (EqualNoCase(m_user, kPassThroughUser)) {
            m_state = 3;
        } else {
            m_closePending = true;
            CloseNow();
        }
        return;
    }
    if (m_flags & kCommFlagTextLogin) {
        TextLogin();
        return;
    }
    Login();
}

void CExSession::SendProxyRequest()
{
    const std::uint16_t port = m_port;
    switch (m_proxy->type) {
    case kHttpConnect: {
        const std::string target = m_address + ":" + std::to_string(port);
        const std::string request = "CONNECT " + target + " HTTP/1.0\r\nHost: " + target +
                                    "\r\nProxy-Connection: Keep-Alive\r\n\r\n";
        SendData(request.data(), int(request.size()), 0);
        return;
    }
    case kSocks4:
    case kSocks4Local: {
        CommBytes request = {0x04, 0x01, std::uint8_t(port >> 8), std::uint8_t(port)};
        std::uint8_t address[4] = {0, 0, 0, 1};
        const bool dotted = Ipv4Bytes(m_proxy->type == kSocks4Local && !m_localTarget.empty() ? m_localTarget : m_address, address);
        request.insert(request.end(), address, address + 4);
        if (m_proxy->type == kSocks4Local && dotted) {
            // The proxy is given only the address: an empty user id padded as the peer expects.
            request.resize(10 + m_address.size(), 0);
        } else if (m_proxy->type == kSocks4Local) {
            request.push_back(0);
            request.insert(request.end(), m_address.begin(), m_address.end());
            request.push_back(0);
        } else {
            request.insert(request.end(), m_proxy->user.begin(), m_proxy->user.end());
            request.push_back(0);
            if (!dotted) {
                request.insert(request.end(), m_address.begin(), m_address.end());
                request.push_back(0);
            }
        }
        SendData(request.data(), int(request.size()), 0);
        return;
    }
    case kSocks5: {
        if (m_proxy->user.size() > kSocks5FieldLimit || m_proxy->password.size() > kSocks5FieldLimit) {
            // The user name and password fields are one byte long.
            if (DeliverFailed(1, plat::toGbk(kProxyRefusedText)))
                RequestClose();
            return;
        }
        const CommBytes greeting = m_proxy->password.empty() ? CommBytes{0x05, 0x01, 0x00}
                                                             : CommBytes{0x05, 0x02, 0x02, 0x00};
        m_socks5Stage = 1;
        SendData(greeting.data(), int(greeting.size()), 0);
        return;
    }
    default:
        return;  // the POST tunnel sends nothing before the caller's first packet
    }
}

void CExSession::SendSocks5Connect()
{
    CommBytes request = {0x05, 0x01, 0x00};
    std::uint8_t address[4];
    if (Ipv4Bytes(m_address, address)) {
        request.push_back(0x01);
        request.insert(request.end(), address, address + 4);
    } else {
        request.push_back(0x03);
        request.push_back(std::uint8_t(std::min<std::size_t>(m_address.size(), kSocks5FieldLimit)));
        request.insert(request.end(), m_address.begin(), m_address.begin() + std::min<std::size_t>(m_address.size(), kSocks5FieldLimit));
    }
    request.push_back(std::uint8_t(m_port >> 8));
    request.push_back(std::uint8_t(m_port));
    m_socks5Stage = 3;
    SendData(request.data(), int(request.size()), 0);
}

// The greeting and the authentication replies; true when the reply was taken here.
bool CExSession::Socks5Step(const std::uint8_t* data, std::size_t size)
{
    if (m_socks5Stage != 1 && m_socks5Stage != 2)
        return false;
    m_proxyReply.insert(m_proxyReply.end(), data, data + size);
    if (m_proxyReply.size() < 2)
        return true;
    const std::uint8_t second = m_proxyReply[1];
    m_proxyReply.clear();
    if (m_socks5Stage == 1) {
        const bool hasPassword = !m_proxy->password.empty();
        if (second == 0x00) {
            SendSocks5Connect();
        } else if (second == 0x02 && hasPassword) {
            CommBytes auth = {0x01, std::uint8_t(m_proxy->user.size())};
            auth.insert(auth.end(), m_proxy->user.begin(), m_proxy->user.end());
            auth.push_back(std::uint8_t(m_proxy->password.size()));
            const std::size_t passwordAt = auth.size();
            auth.insert(auth.end(), m_proxy->password.begin(), m_proxy->password.end());
            CommBytes logged = auth;
            std::fill(logged.begin() + std::ptrdiff_t(passwordAt), logged.end(), 0);
            m_socks5Stage = 2;
            SendPayload(std::move(auth), 0, &logged);
        } else {
            m_socks5Stage = 0;  // stopped: the connection stays in the handshake
        }
        return true;
    }
    if (second == 0x00)
        SendSocks5Connect();
    else
        m_socks5Stage = 0;
    return true;
}

void CExSession::Login()
{
    if (!m_login.secondProtocol || m_secondProtocol) {
        m_secondProtocol = false;
        m_hunter.SetSecondProtocol(false);
        SendStandardLogin();
        return;
    }
    // The announced extra data must be there in full.
    if (m_extraLoginLength < 1 || m_extraLogin.size() < std::size_t(m_extraLoginLength)) {
        OnSessionEnd();
        return;
    }
    const CommBytes packet = BuildSecondLoginPacket(
        m_login.account, std::span<const std::uint8_t>(m_extraLogin.data(), std::size_t(m_extraLoginLength)));
    SendData(packet.data(), int(packet.size()), kSendUnframed);
    m_secondProtocol = true;
    m_hunter.SetSecondProtocol(true);
}

void CExSession::SendStandardLogin()
{
    LoginPacketInput input;
    input.kind = m_kind;
    input.flags = m_flags;
    input.user = m_user;
    input.password = m_password;
    input.key = m_login.key;
    CommBytes packet = BuildLoginPacket(input);
    const CommBytes logged = BlankLoginPassword(packet);
    SendPayload(std::move(packet), kSendNeverCompress, &logged);
}

void CExSession::GetTunnelConnected()
{
    auto alive = m_alive;
    if (!(m_flags & kCommFlagRawMode)) {
        SendStandardLogin();
        return;
    }
    m_state = 3;
    if ((m_flags & kCommFlagSendExtraFirst) && !Extra().empty())
        SendData(Extra().data(), int(Extra().size()), 0);
    if (*alive)
        DeliverWord(plat::WParam(Message()), 0);
}

void CExSession::TextLogin()
{
    const CommBytes packet = BuildTextLoginPacket(m_login.sn, m_login.pw);
    SendData(packet.data(), int(packet.size()), kSendUnframed);
}

void CExSession::HandleSecondAnswer(const CommBytes& packet)
{
    const auto text = SecondLoginAnswerText(packet);
    const bool accepted = text && SecondLoginAccepted(ParseSecondLoginItems(*text));
    if (accepted) {
        Login();
        return;
    }
    m_secondProtocol = false;
    m_hunter.SetSecondProtocol(false);
}

int CExSession::HandleFirstAnswer(const std::uint8_t* data, std::size_t size)
{
    if (m_proxy && (m_proxy->type == kSocks4 || m_proxy->type == kHttpConnect || m_proxy->type == kSocks5 ||
                    m_proxy->type == kSocks4Local))
        return HandleProxyReply(data, size);
    return HandleLoginAnswer(data, size);
}

int CExSession::HandleProxyReply(const std::uint8_t* data, std::size_t size)
{
    const int type = m_proxy->type;
    m_proxy.reset();  // direct from now on
    const std::string reply(reinterpret_cast<const char*>(data), size);
    bool accepted = false;
    if (type == kHttpConnect) {
        const std::size_t at = reply.find(kConnectEstablished);
        accepted = reply.rfind("HTTP/1.1 200 OK", 0) == 0 || reply.rfind("HTTP/1.0 200 OK", 0) == 0 ||
                   (at != std::string::npos && at > 0);
    } else if (type == kSocks5) {
        // The connect reply: version 5 and the success code.
        accepted = size >= 2 && data[0] == 0x05 && data[1] == 0x00;
    } else {
        accepted = size >= 2 && data[1] == kSocks4Granted;
    }
    if (!accepted) {
        std::string text = plat::toGbk(kProxyRefusedText);
        const std::string shown = TextAt(data, size, 0);
        if (!shown.empty())
            text += plat::toGbk(kProxyReasonText) + shown;
        if ((m_flags & kCommFlagRawMode) && !ReportRawFailure(text))
            return 0;
        if (DeliverFailed(1, text))
            RequestClose();
        return 0;
    }
    AfterDirectConnect(true);
    return (m_flags & kCommFlagPlainLogin) ? 0 : 1;
}

int CExSession::HandleLoginAnswer(const std::uint8_t* data, std::size_t size)
{
    if (m_flags & kCommFlagTextLogin) {
        m_state = 3;
        CommConnectedEventRecord connected;
        connected.handle = std::int32_t(m_handle);
        connected.kind = Kind();
        connected.answer = data;
        return Deliver(&connected) ? 1 : 0;
    }
    // One level is opened here and one more by the window; deeper nestings are not opened.
    CommBytes inflated;
    if (CommInflatePacket(std::span<const std::uint8_t>(data, size), inflated) == CommInflateResult::Inflated) {
        size = inflated.size();
        inflated.resize(size + 3, 0);
        data = inflated.data();
    }
    if (size < kLoginAnswerMinimum)
        return 1;
    const std::uint16_t type = CommGetU16(data);
    if (type == kLoginRefusedType || (type != kCommTypeCompressed && std::int16_t(CommGetU16(data + 16)) != 0)) {
        std::string text;
        if (type == kLoginRefusedType)
            text = TextAt(data, size, 20);
        else if (CommGetI32(data + 20) >= 1)
            text = TextAt(data, size, 24);
        CommFailedEventRecord failed;
        failed.handle = std::int32_t(m_handle);
        failed.kind = Kind();
        failed.stage = 1;
        failed.text = text.empty() ? nullptr : text.c_str();
        if (Deliver(&failed))
            RequestClose();
        return 0;
    }
    if (CommGetU16(data + 10) & 0x100)
        m_serverOption = true;
    m_loginAnswerFlag = CommGetI32(data) != CommGetI32(data + 4) ? 1 : 0;
    m_state = 3;
    m_heartbeat = true;
    m_lastActivity = Now();
    CommConnectedEventRecord connected;
    connected.handle = std::int32_t(m_handle);
    connected.kind = Kind();
    connected.answerLength = std::int32_t(size);
    connected.answer = data;
    plat::LParam answer = 0;
    if (!Deliver(&connected, &answer))
        return 0;
    if (answer == -1) {
        if (DeliverFailed(1, plat::toGbk(kBadLoginAnswerText)))
            RequestClose();
        return 0;
    }
    m_lastLoginAnswer = Now();
    return 1;
}

// --- receiving --------------------------------------------------------------------------------

void CExSession::OnReceive()
{
    auto alive = m_alive;
    try {
        if (m_closePending || !m_socket)
            return;
        const bool getTunnel = m_proxy && IsGetTunnel(m_proxy->type);
        const bool rawMode = (m_flags & kCommFlagRawPassThrough) || ((m_flags & kCommFlagRawMode) && !getTunnel);
        if (m_proxy && m_proxy->type == kProxyPostTunnel) {
            std::uint8_t chunk[kSessionReadChunk];
            const long n = ReadChunk(chunk);
            if (n > 0) {
                m_lastActivity = m_lastReceive = Now();
                ReceiveHttp(chunk, std::size_t(n), false);
            }
        } else if (rawMode) {
            ReceiveRaw();
        } else if (m_state != 0 && m_state != 2) {
            std::uint8_t chunk[kSessionReadChunk];
            const long n = ReadChunk(chunk);
            if (n <= 0)
                return;
            const std::size_t size = std::size_t(n);
            if ((m_flags & kCommFlagPassThroughUser) && EqualNoCase(m_user, kPassThroughUser)) {
                DeliverData(kDataComplete, 0, int(size), int(size), chunk, Kind());
                return;
            }
            // Bytes alone are no proof of life: only whole frames are (see CompletePacket).
            m_lastReceive = Now();
            if (m_lastActivity < 0 || !m_heartbeat || getTunnel || m_proxy || (m_flags & kCommFlagTextLogin))
                m_lastActivity = m_lastReceive;
            if (getTunnel) {
                ReceiveHttp(chunk, size, (m_flags & kCommFlagRawMode) != 0);
            } else if (m_proxy && m_socks5Stage != 0 && Socks5Step(chunk, size)) {
                // a step of the SOCKS5 handshake
            } else if (m_proxy || (m_flags & kCommFlagTextLogin)) {
                HandleChunkAsAnswer(chunk, size);
            } else {
                ReceiveFramed(chunk, size);
            }
        }
        if (*alive)
            FinishPendingClose();
    } catch (...) {
    }
}

void CExSession::WriteRawFile(const void* data, std::size_t size)
{
    if (!(m_flags & kCommFlagRawToFile) || Extra().empty())
        return;
    const std::string name = plat::fromGbk(TextAt(Extra().data(), Extra().size(), 0));
    if (!name.empty())
        plat::writeFileAtomic(name, std::string_view(static_cast<const char*>(data), size));
}

bool CExSession::ReportRawFailure(const std::string& gbkText)
{
    WriteRawFile(gbkText.data(), gbkText.size());
    m_answer.assign(gbkText.begin(), gbkText.end());
    return DeliverWord(plat::WParam(Message() + 2), plat::LParam(gbkText.size()));
}

long CExSession::ReadChunk(std::uint8_t* chunk)
{
    const long n = m_socket->Receive(chunk, kSessionReadChunk);
    if (n < 0 && m_socket->WouldBlock())
        return 0;
    if (n <= 0) {
        OnSessionEnd();
        return -1;
    }
    return n;
}

void CExSession::HandleChunkAsAnswer(const std::uint8_t* chunk, std::size_t size)
{
    // A NUL behind it, so a text answer can be read as one.
    CommBytes answer(chunk, chunk + size);
    answer.push_back(0);
    HandleFirstAnswer(answer.data(), size);
}

void CExSession::ReceiveRaw()
{
    if (m_state == 0 || m_state == 2)
        return;
    std::uint8_t chunk[kSessionReadChunk];
    const long n = ReadChunk(chunk);
    if (n <= 0)
        return;
    const std::size_t size = std::size_t(n);
    if (m_proxy) {
        HandleChunkAsAnswer(chunk, size);
    } else if (m_flags & kCommFlagRawPassThrough) {
        DeliverData(kDataComplete, 0, int(size), int(size), chunk, m_kind);
    } else if (!Extra().empty()) {
        WriteRawFile(chunk, size);
        DeliverWord(plat::WParam(Message() + 1), plat::LParam(size));
    }
}

bool CExSession::CompletePacket(CommBytes& packet, CommBytes* refused)
{
    auto alive = m_alive;
    const std::size_t length = packet.size();
    if (m_state != 3) {
        packet.resize(length + 3, 0);
        if (!DeliverData(kDataComplete, 0, int(length), int(length), packet.data(), Kind(), true))
            return false;
        return HandleFirstAnswer(packet.data(), length) != 0 && *alive;
    }
    LogPacket(false, packet.data(), length);
    CommBytes received;  // the frame's own bytes, when inflating replaced them
    if (m_flags & kCommFlagInflate) {
        CommBytes inflated;
        switch (CommInflatePacket(packet, inflated)) {
        case CommInflateResult::Dropped:
            return true;
        case CommInflateResult::Inflated:
            if (refused)
                received = std::move(packet);
            packet = std::move(inflated);
            break;
        case CommInflateResult::NotCompressed:
            break;
        }
    }
    const std::size_t size = packet.size();
    if (size == kCommLinkTestSize && CommGetU16(packet.data()) == kCommTypeLinkTest)
        m_lastActivity = Now();
    // A pushed account record goes to the window as a copy of its own as well, so the window
    // reads it whenever it gets to it.
    if (size >= 2 && CommGetU16(packet.data()) == kCommTypeAccountRecord && !(m_flags & kCommFlagNoEvents)) {
        auto copy = std::make_unique<CommPushedPacket>();
        copy->bytes.assign(packet.begin(), packet.begin() + std::ptrdiff_t(size));
        plat::postMessage(NotifyWindow(), Message(), plat::WParam(kCommNoticeAccountRecord), std::move(copy));
    }
    // Three zero bytes behind the payload, so a text payload can be read as a C string.
    packet.resize(size + 3, 0);
    plat::LParam answer = 0;
    if (!DeliverData(kDataComplete, 0, int(size), int(size), packet.data(), Kind(), false, &answer) || !*alive)
        return false;
    if (refused && answer == kCommDataRefusedCut) {
        if (received.empty()) {
            packet.resize(size);
            received = std::move(packet);
        }
        *refused = std::move(received);
    }
    return true;
}

void CExSession::ReceiveHttp(const std::uint8_t* data, std::size_t size, bool raw)
{
    auto alive = m_alive;
    m_http.Append(std::span<const std::uint8_t>(data, size));
    const int buffered = int(m_http.Buffered());
    const int expected = m_http.ContentLength() >= 0 ? int(m_http.ContentLength()) : buffered;
    if (!DeliverData(kDataProgress, kDataHttpAnswer, expected, buffered, nullptr, Kind(), true))
        return;
    for (;;) {
        CommBytes body;
        if (m_http.Take(raw, body) != HttpAnswerReader::Step::Answer)
            return;
        if (raw) {
            m_answer = std::move(body);
            if (!Extra().empty() && !DeliverWord(plat::WParam(Message() + 1), plat::LParam(m_answer.size())))
                return;
        } else if (!CompletePacket(body)) {
            return;
        }
        if (!*alive)
            return;
    }
}

FrameHunter::Events CExSession::FramedEvents()
{
    auto alive = m_alive;
    FrameHunter::Events events;
    events.started = [this](std::int32_t length) {
        m_frameStartedAt = Now();
        m_frameLinkTests = 0;
        DeliverData(kDataStarted, 0, length, 0, nullptr, Kind());
    };
    events.complete = [this](CommBytes& packet) {
        m_frameStartedAt = -1;
        m_lastActivity = Now();
        CommBytes refused;
        if (!CompletePacket(packet, &refused))
            return false;
        if (!refused.empty()) {
            // Its head took the next frames' bytes for its own: they are read once more.
            WriteRunLog("行情连接 " + m_address + ":" + std::to_string(m_port) + " 数据包 " +
                        std::to_string(refused.size()) + " 字节不完整, 重新读取其中的数据包");
            m_hunter.GiveBack(refused);
        }
        return true;
    };
    events.secondAnswer = [this, alive](const CommBytes& packet) {
        HandleSecondAnswer(packet);
        return bool(*alive);
    };
    return events;
}

void CExSession::ReceiveFramed(const std::uint8_t* data, std::size_t size)
{
    auto alive = m_alive;
    FrameHunter::Events events = FramedEvents();
    const FrameHunter::Result fed = m_hunter.Feed(std::span<const std::uint8_t>(data, size), events);
    if (fed == FrameHunter::Result::TooLarge && *alive) {
        // Waiting for such a frame would take every later byte into it.
        m_frameStartedAt = -1;
        WriteRunLog("行情连接 " + m_address + ":" + std::to_string(m_port) + " 数据包头声明 " +
                    std::to_string(m_hunter.RefusedLength()) + " 字节, 超过最大应答 " +
                    std::to_string(kCommLargestAnswer) + " 字节, 断开连接");
        OnSessionEnd();
        return;
    }
    if (fed == FrameHunter::Result::Overflow) {
        // More than the read buffer holds: the peer is not speaking the protocol.
        if (*alive)
            OnSessionEnd();
        return;
    }
    if (*alive && m_hunter.InProgress() && m_state == 3)
        DeliverData(kDataProgress, 0, m_hunter.Expected(), m_hunter.Filled(), m_hunter.Buffer().data(), Kind());
}

// --- sending ----------------------------------------------------------------------------------

int CExSession::SendData(const void* data, int length, int kind)
{
    if (!data && length == -1)
        return Heartbeat();
    if (!data || length <= 0)
        return 0;
    try {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return SendPayload(CommBytes(bytes, bytes + length), kind);
    } catch (...) {
        return 0;
    }
}

int CExSession::SendPayload(CommBytes payload, int kind, const CommBytes* loggedPayload)
{
    try {
        // A connection that ended takes nothing: the caller must know the bytes did not go.
        if (m_ended || m_handle == 0 || payload.empty())
            return 0;
        if (m_proxy && m_proxy->type == kProxyPostTunnel)
            m_state = 3;
        // The log's copy of a GET request carries the same number as the one sent.
        const std::uint32_t number = m_proxy && m_proxy->type == kProxyGetTunnel ? NextTunnelRequestNumber() : 0;
        std::optional<CommBytes> logged;
        if (m_logLevel != 0) {
            // The log keeps no password: neither the caller's (the logged payload blanks it) nor
            // the proxy's.
            std::optional<CommProxyRecord> proxy = m_proxy;
            if (proxy)
                proxy->credential = CBase64Coding::Encode(proxy->user + ":", false);
            bool unframed = false;
            logged = WireBytes(loggedPayload ? *loggedPayload : payload, kind, number,
                               proxy ? &*proxy : nullptr, unframed);
        }
        bool unframed = false;
        CommBytes wire = WireBytes(std::move(payload), kind, number, m_proxy ? &*m_proxy : nullptr, unframed);
        return Enqueue(std::move(wire), unframed, logged ? &*logged : nullptr);
    } catch (...) {
        return 0;
    }
}

CommBytes CExSession::WireBytes(CommBytes payload, int kind, std::uint32_t requestNumber, CommProxyRecord* proxy,
                                bool& unframed) const
{
    unframed = true;
    if (proxy && proxy->type == kProxyPostTunnel)
        return BuildTunnelPost(payload, m_marker);
    if (proxy && IsGetTunnel(proxy->type)) {
        if (!(m_flags & (kCommFlagNeverCompress | kCommFlagRawMode)) && payload.size() > kCommCompressAbove) {
            if (std::optional<CommBytes> packed = CommCompressPacket(payload))
                payload = std::move(*packed);
        }
        return BuildTunnelGet(m_address, m_port, payload, *proxy, requestNumber);
    }
    unframed = proxy || kind == kSendUnframed ||
               (m_flags & (kCommFlagRawPassThrough | kCommFlagPassThroughUser | kCommFlagNoLogin));
    if (unframed)
        return payload;
    if (kind != kSendNeverCompress && !(m_flags & kCommFlagNeverCompress) && payload.size() > kCommCompressAbove) {
        if (std::optional<CommBytes> packed = CommCompressPacket(payload))
            payload = std::move(*packed);
    }
    return CommBuildFrame(m_marker, payload);
}

int CExSession::Enqueue(CommBytes bytes, bool unframed, const CommBytes* logged)
{
    auto alive = m_alive;
    auto buffer = std::make_unique<QueueBuffer>();
    buffer->bytes = std::move(bytes);
    const QueueBuffer* queued = buffer.get();
    bool wasIdle = false;
    std::size_t count = 0;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(std::move(buffer));
        wasIdle = !m_writerBusy;
        if (!unframed)
            m_writerBusy = true;
        count = m_queue.size();
    }
    const int size = int(queued->bytes.size());
    const CommBytes& record = logged ? *logged : queued->bytes;
    LogPacket(true, record.data(), record.size());
    if (!DeliverSend(kSendQueued, size, size, queued->bytes.data()))
        return 0;
    if (unframed || wasIdle) {
        OnSendData();
        return *alive ? int(count) : 0;
    }
    return 1;
}

std::size_t CExSession::QueueCount()
{
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

void CExSession::DropQueue()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
    m_writerBusy = false;
}

void CExSession::OnSendData()
{
    auto alive = m_alive;
    if (m_closePending || m_inWriter || !m_socket)
        return;
    m_inWriter = true;
    bool failed = false;
    // What to report once the lock is released: the window may send from its handler.
    int subKind = 0;
    int total = 0;
    int sent = 0;
    const std::uint8_t* bytes = nullptr;
    std::unique_ptr<QueueBuffer> finished;
    try {
        std::lock_guard lock(m_queueLock);
        if (m_queue.empty()) {
            m_writerBusy = false;
        } else {
            m_writerBusy = true;
            QueueBuffer* head = m_queue.front().get();
            const std::size_t piece = std::min(kSessionSendPiece, head->bytes.size() - head->sent);
            const long n = m_socket->Send(head->bytes.data() + head->sent, piece);
            if (n < 1) {
                m_writerBusy = false;
                if (m_wouldBlock) {
                    if (Now() - m_wouldBlockSince > kSessionWouldBlockLimitMs) {
                        m_wouldBlock = false;
                        failed = true;
                    }
                } else if (m_socket->WouldBlock()) {
                    m_wouldBlock = true;
                    m_wouldBlockSince = Now();
                } else {
                    failed = true;
                }
            } else {
                m_wouldBlock = false;
                m_bytesSent += n;
                head->sent += std::size_t(n);
                total = int(head->bytes.size());
                sent = int(head->sent);
                bytes = head->bytes.data();
                subKind = kSendPartial;
                if (head->sent >= head->bytes.size()) {
                    subKind = kSendWhole;
                    finished = std::move(m_queue.front());
                    m_queue.pop_front();
                }
                if (m_queue.empty())
                    m_writerBusy = false;
                else
                    m_socket->ArmSend();
            }
        }
    } catch (...) {
    }
    if (subKind != 0 && !DeliverSend(subKind, total, sent, bytes))
        return;
    m_inWriter = false;
    if (failed) {
        DropQueue();
        // The socket is gone for sending: end the connection as a broken one.
        m_closePending = true;
        m_closedByPeer = true;
        if (CanEnd())
            CloseNow();
        return;
    }
    FinishPendingClose();
}

int CExSession::Heartbeat()
{
    if (QueueCount() > 0)
        return 1;  // traffic waiting is proof of life enough
    if (m_heartbeat) {
        const std::int64_t now = Now();
        if (m_lastActivity < 0)
            m_lastActivity = now;
        if (now - m_lastActivity > kSessionSilenceLimitMs) {
            WriteRunLog("行情连接 " + m_address + ":" + std::to_string(m_port) + " " +
                        std::to_string(kSessionSilenceLimitMs / 1000) + " 秒内没有收到完整的数据包, 重新连接");
            return 0;
        }
        if (m_hunter.InProgress() && m_frameStartedAt >= 0 && m_frameLinkTests >= kSessionStalledFrameLinkTests &&
            m_hunter.Holds(CommLinkTestPacket())) {
            // The peer answered link tests after this frame's head: its bytes will never come.
            WriteRunLog("行情连接 " + m_address + ":" + std::to_string(m_port) + " 数据包 " +
                        std::to_string(m_hunter.Filled()) + "/" + std::to_string(m_hunter.Expected()) + " 字节 " +
                        std::to_string(m_frameLinkTests) + " 次连接测试后未收完, 放弃该包, 读取其中的数据包");
            m_frameStartedAt = -1;
            m_frameLinkTests = 0;
            auto alive = m_alive;
            FrameHunter::Events events = FramedEvents();
            if (m_hunter.GiveUp(events) != FrameHunter::Result::Done || !*alive)
                return *alive ? 0 : 1;
        }
        if (m_hunter.InProgress() && m_frameStartedAt >= 0 && now - m_frameStartedAt > m_frameStallLimit) {
            WriteRunLog("行情连接 " + m_address + ":" + std::to_string(m_port) + " 数据包 " +
                        std::to_string(m_hunter.Filled()) + "/" + std::to_string(m_hunter.Expected()) + " 字节 " +
                        std::to_string(m_frameStallLimit / 1000) + " 秒未收完, 重新连接");
            m_hunter.Reset();
            m_frameStartedAt = -1;
            return 0;
        }
        const CommBytes probe = CommLinkTestPacket();
        if (m_hunter.InProgress())
            ++m_frameLinkTests;
        SendData(probe.data(), int(probe.size()), 0);
    } else {
        const CommBytes zeros(kCommLinkTestSize, 0);
        SendData(zeros.data(), int(zeros.size()), 0);
    }
    return 1;
}
