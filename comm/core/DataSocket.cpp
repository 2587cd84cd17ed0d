#include "comm/core/DataSocket.h"

#include <cerrno>

long CDataSocket::Send(const void* data, std::size_t size)
{
    const long n = send(data, size);
    m_wouldBlock = n < 0 && lastError() == EWOULDBLOCK;
    return n;
}

long CDataSocket::Receive(void* buffer, std::size_t size)
{
    const long n = receive(buffer, size);
    m_wouldBlock = n < 0 && lastError() == EWOULDBLOCK;
    return n;
}

// Exceptions stop here: nothing may leave a socket notification.
void CDataSocket::onConnect(int error)
{
    try {
        m_sink.OnSocketConnect(error == 0);
    } catch (...) {
    }
}

void CDataSocket::onReceive(int)
{
    try {
        m_sink.OnSocketReceive();
    } catch (...) {
    }
}

void CDataSocket::onSend(int)
{
    try {
        m_sink.OnSocketSend();
    } catch (...) {
    }
}

void CDataSocket::onClose(int)
{
    try {
        m_sink.OnSocketClose();
    } catch (...) {
    }
}
