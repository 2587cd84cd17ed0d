#include "comm/core/Session.h"

#include "comm/core/ExSession.h"
#include "common/comm/CommLibraryAbi.h"

#include <mutex>

namespace {

// The closed event's size word.
constexpr std::int32_t kClosedEventSize = 20;

std::mutex g_factoryLock;
CSession::Factory g_factory;
CSession::ConnectionHook g_connectionHook;

}  // namespace

CSession::CSession(plat::WindowId notifyWindow, plat::MsgId message)
    : m_notifyWindow(notifyWindow), m_message(message)
{
}

CSession::~CSession()
{
    // The connection first: its end may still post through this session's window.
    m_connection.reset();
}

void CSession::SetExtra(const void* data, int length)
{
    m_extra.clear();
    if (data && length > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_extra.assign(bytes, bytes + length);
    }
}

bool CSession::Open(const SessionOpenParams& params)
{
    m_params = params;
    m_params.block = nullptr;
    m_params.proxy.reset();
    m_connection.reset();
    auto connection = std::make_unique<CExSession>(m_notifyWindow, m_message);
    {
        ConnectionHook hook;
        {
            std::lock_guard lock(g_factoryLock);
            hook = g_connectionHook;
        }
        if (hook)
            hook(*connection);
    }
    CExSession* started = connection.get();
    m_connection = std::move(connection);
    if (started->Start(params))
        return m_connection.get() == started;
    if (m_connection.get() == started)
        m_connection.reset();
    return false;
}

CExSession* CSession::GetConnection()
{
    if (!m_connection && !Open(m_params))
        return nullptr;
    return m_connection.get();
}

bool CSession::IsConnect() { return m_connection && m_connection->IsConnect(); }

int CSession::GetConnectStatus() const { return m_connection ? m_connection->GetConnectStatus() : -1; }

void CSession::SetLogLevel(int level)
{
    if (m_connection) {
        m_connection->SetLogLevel(level);
        return;
    }
    if (level != kCommLogMonitorLevel)
        m_logLevel = level;
}

int CSession::LogLevel() const { return m_connection ? m_connection->LogLevel() : m_logLevel; }

int CSession::Read(void* buffer, int length) { return m_connection ? m_connection->Read(buffer, length) : 0; }

int CSession::Reconnect()
{
    if (!m_connection)
        return 0;
    SessionOpenParams params = m_params;
    params.proxy.reset();
    return m_connection->Start(params) ? 1 : 0;
}

int CSession::Close() { return m_connection ? m_connection->RequestClose() : 0; }

int CSession::SendData(const void* data, int length, int extra)
{
    if (m_params.flags & kCommFlagConnectedAtOnce) {
        SendDataEx(data, length, extra);
        return 0;
    }
    CExSession* connection = GetConnection();
    return connection ? connection->SendData(data, length, 0) : 0;
}

int CSession::SendDataEx(const void* data, int length, int option)
{
    CExSession* connection = GetConnection();
    return connection ? connection->SendData(data, length, option) : 0;
}

void CSession::SetConnectionHook(ConnectionHook hook)
{
    std::lock_guard lock(g_factoryLock);
    g_connectionHook = std::move(hook);
}

bool CSession::PostClosed(std::uint32_t handle, int kind, int reason) const
{
    auto record = std::make_unique<CommEventRecord>();
    record->size = kClosedEventSize;
    record->handle = std::int32_t(handle);
    record->event = kCommEventClosed;
    record->kind = CommEventKind(kind);
    record->word4 = reason;
    return plat::postMessage(m_notifyWindow, m_message, 0, std::move(record));
}

std::unique_ptr<CSession> CSession::Create(plat::WindowId notifyWindow, plat::MsgId message)
{
    Factory factory;
    {
        std::lock_guard lock(g_factoryLock);
        factory = g_factory;
    }
    if (factory)
        return factory(notifyWindow, message);
    return std::make_unique<CSession>(notifyWindow, message);
}

void CSession::SetFactory(Factory factory)
{
    std::lock_guard lock(g_factoryLock);
    g_factory = std::move(factory);
}
