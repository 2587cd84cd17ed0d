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
    CommConnectInfo* block = nullptr;  // the caller's; read during Open only
    std::uint32_t handle = 0;
    // The second login protocol's extra data: the length the block announces and the bytes an
    // in-process caller handed over (the block's pointer word is never followed).
    int extraLoginLength = 0;
    std::vector<std::uint8_t> extraLogin;
};

class CExSession;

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

    // Starts the connection through a new connection object; false when it could not be
    // started.
    virtual bool Open(const SessionOpenParams& params);
    virtual bool IsConnect();
    // -1 without a connection, else its state (0 closed, 1 handshake, 2 connecting, 3 connected).
    virtual int GetConnectStatus() const;
    // 1 while the close is still pending (an event is being delivered), else 0.
    virtual int Close();
    // With flag 0x2 the option goes on (SendDataEx) and the result is 0; otherwise the
    // connection's send with kind 0. A missing connection is started again first.
    virtual int SendData(const void* data, int length, int extra);
    virtual int SendDataEx(const void* data, int length, int option);
    // Copies of the last answer kept for reading (a failure text or a tunnelled body).
    virtual int Read(void* buffer, int length);
    // Starts the connection object's connection again with the stored parameters and no proxy;
    // 0 without a connection object or when the start failed.
    int Reconnect();
    // Forwarded to the connection object; without one the level is kept here.
    virtual void SetLogLevel(int level);
    // The connection object, made and started on demand with the stored parameters (no proxy).
    CExSession* GetConnection();
    CExSession* Connection() const { return m_connection.get(); }
    // Set from the login answer: its first two words differ.
    std::int16_t m_loginAnswerFlag = 1;
    // Hooks for a new connection object before it starts (tests script its socket and clock).
    using ConnectionHook = std::function<void(CExSession&)>;
    static void SetConnectionHook(ConnectionHook hook);
    int LogLevel() const;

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
    SessionOpenParams m_params;
    std::unique_ptr<CExSession> m_connection;
};

// Reason words of the closed event.
constexpr int kCommClosedOnRequest = 0;
constexpr int kCommClosedByPeer = 1;
