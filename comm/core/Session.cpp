#include "comm/core/Session.h"

#include "data/comm/CommLibraryAbi.h"

#include <mutex>

namespace {

// The closed event's size word.
constexpr std::int32_t kClosedEventSize = 20;

std::mutex g_factoryLock;
CSession::Factory g_factory;

}  // namespace

CSession::CSession(plat::WindowId notifyWindow, plat::MsgId message)
    : m_notifyWindow(notifyWindow), m_message(message)
{
}

CSession::~CSession() = default;

void CSession::SetExtra(const void* data, int length)
{
    m_extra.clear();
    if (data && length > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_extra.assign(bytes, bytes + length);
    }
}

bool CSession::Open(const SessionOpenParams&) { return false; }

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
