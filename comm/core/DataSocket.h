// The connection object's TCP socket: a platform socket whose notifications go to its session.
#pragma once

#include "comm/core/SessionSocket.h"
#include "platform/ui/Socket.h"

class CDataSocket : public plat::AsyncSocket, public SessionSocket {
public:
    explicit CDataSocket(Sink& sink) : m_sink(sink) {}

    bool Connect(const std::string& address, std::uint16_t port) override { return connect(address, port); }
    bool TellConnectIfMade() override { return tellConnectIfMade(); }
    long Send(const void* data, std::size_t size) override;
    long Receive(void* buffer, std::size_t size) override;
    bool WouldBlock() const override { return m_wouldBlock; }
    void SetBufferSizes(int bytes) override { setBufferSizes(bytes, bytes); }
    void SetLinger(bool on) override { setLinger(on, 0); }
    void ArmSend() override { armSend(); }
    void Close() override { close(); }
    bool IsOpen() const override { return isOpen(); }

protected:
    void onConnect(int error) override;
    void onReceive(int error) override;
    void onSend(int error) override;
    void onClose(int error) override;

private:
    Sink& m_sink;
    bool m_wouldBlock = false;
};
