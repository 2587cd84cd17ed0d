// A connection of one thread to one server, known to the caller only by its handle. This is
// the session's face towards the thread object; the connection itself is made by the session
// classes that derive from it.
#pragma once

#include "comm/core/ConnectBlock.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a connection is started with.
struct SessionOpenParams {
    std::string address;   // raw text of the block
    int port = 0;
    std::string user;      // raw bytes
    std::string password;  // raw bytes
    std::uint32_t flags = 0;
    std::optional<CommProxyRecord> proxy;
    int kind = kCommDefaultServerKind;
    CommConnectInfo* block = nullptr;  // the caller's, valid while the session lives
    std::uint32_t handle = 0;
};

class CSession {
public:
    CSession(plat::WindowId notifyWindow, plat::MsgId message);
    virtual ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // A file name or a block of data to send first, as the flags say.
    void SetExtra(const void* data, int length);
    const std::vector<std::uint8_t>& Extra() const { return m_extra; }
    plat::WindowId NotifyWindow() const { return m_notifyWindow; }
    plat::MsgId Message() const { return m_message; }

    // Starts the connection; false when it could not be started. A session without a
    // connection of its own starts none.
    virtual bool Open(const SessionOpenParams& params);
    virtual bool IsConnect() const { return false; }
    // -1 without a connection, else its state (0 closed, 1 handshake, 2 connecting, 3 connected).
    virtual int GetConnectStatus() const { return -1; }
    // 1 while the close is still pending (an event is being delivered), else 0.
    virtual int Close() { return 0; }
    virtual int SendData(const void* data, int length, int extra) { return 0; }
    virtual int Read(void* buffer, int length) { return 0; }
    virtual void SetLogLevel(int level) { m_logLevel = level; }
    int LogLevel() const { return m_logLevel; }

    // Posts the closed event {20, handle, 8, kind, reason} to the notify window as a payload
    // the receiver owns, so it stays readable whatever happens to the session meanwhile.
    // reason: 1 closed by the peer or an error, 0 on request.
    bool PostClosed(std::uint32_t handle, int kind, int reason) const;

    // The session of a new connection; tests put their own maker in (null: the library's).
    using Factory = std::function<std::unique_ptr<CSession>(plat::WindowId, plat::MsgId)>;
    static std::unique_ptr<CSession> Create(plat::WindowId notifyWindow, plat::MsgId message);
    static void SetFactory(Factory factory);

private:
    plat::WindowId m_notifyWindow;
    plat::MsgId m_message;
    std::vector<std::uint8_t> m_extra;
    int m_logLevel = 0;
};

// Reason words of the closed event.
constexpr int kCommClosedOnRequest = 0;
constexpr int kCommClosedByPeer = 1;
