#include "tools/quoteserver/FramedClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace quoteserver {

FramedClient::FramedClient(std::uint16_t port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

FramedClient::~FramedClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FramedClient::Send(const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> frame{'0', '0', '0', '1', 0, 0, 0, 0};
    const std::uint32_t n = std::uint32_t(payload.size());
    for (int i = 0; i < 4; ++i)
        frame[4 + i] = std::uint8_t(n >> (8 * i));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return m_fd >= 0 && ::send(m_fd, frame.data(), frame.size(), 0) == ssize_t(frame.size());
}

std::vector<std::vector<std::uint8_t>> FramedClient::Receive(int waitMs)
{
    std::vector<std::uint8_t> in;
    pollfd p{m_fd, POLLIN, 0};
    while (m_fd >= 0 && ::poll(&p, 1, waitMs) > 0) {
        std::uint8_t buf[4096];
        const ssize_t got = ::recv(m_fd, buf, sizeof buf, 0);
        if (got <= 0)
            break;
        in.insert(in.end(), buf, buf + got);
    }
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t at = 0;
    while (in.size() - at >= 8) {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= std::uint32_t(in[at + 4 + i]) << (8 * i);
        if (in.size() - at - 8 < n)
            break;
        out.emplace_back(in.begin() + std::ptrdiff_t(at + 8), in.begin() + std::ptrdiff_t(at + 8 + n));
        at += 8 + n;
    }
    return out;
}

}  // namespace quoteserver
