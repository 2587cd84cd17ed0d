// What a connection object needs of its socket, so tests can put a scripted one in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SessionSocket {
public:
    // The four notifications, on the thread that connected.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void OnSocketConnect(bool ok) = 0;
        virtual void OnSocketReceive() = 0;
        virtual void OnSocketSend() = 0;
        virtual void OnSocketClose() = 0;
    };

    virtual ~SessionSocket() = default;
    // A non-blocking connect to a dotted IPv4 address; false when it failed at once.
    virtual bool Connect(const std::string& address, std::uint16_t port) = 0;
    // A connect made already is told now (OnSocketConnect, then OnSocketSend); false when it
    // is still on its way.
    virtual bool TellConnectIfMade() { return false; }
    // Bytes sent or read; -1 on an error (WouldBlock() tells a full or empty buffer); a read
    // of 0 means the peer closed.
    virtual long Send(const void* data, std::size_t size) = 0;
    virtual long Receive(void* buffer, std::size_t size) = 0;
    virtual bool WouldBlock() const = 0;
    virtual void SetBufferSizes(int bytes) = 0;
    // Lingering on resets the connection when it is closed.
    virtual void SetLinger(bool on) = 0;
    // One more send notification as soon as there is room.
    virtual void ArmSend() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};
