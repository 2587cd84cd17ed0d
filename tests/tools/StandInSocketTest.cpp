// The stand-ins' listening socket: loopback only, and what it accepts sends small frames at once.
#include "tools/common/StandInSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace {

int OptionOf(int fd, int level, int option)
{
    int value = -1;
    socklen_t len = sizeof value;
    if (::getsockopt(fd, level, option, &value, &len) != 0)
        return -1;
    return value;
}

TEST(StandInSocket, AnAcceptedClientIsServedWithoutNaglesWait)
{
    std::uint16_t port = 0;
    const int listening = standin::ListenOnLoopback(0, &port);
    ASSERT_GE(listening, 0);
    ASSERT_NE(port, 0);
    sockaddr_in bound{};
    socklen_t boundLen = sizeof bound;
    ASSERT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &boundLen), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);

    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    // The connection is already queued, so this accept does not wait.
    const int served = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(served, 0);
    EXPECT_GT(OptionOf(served, IPPROTO_TCP, TCP_NODELAY), 0);

    ::close(served);
    ::close(client);
    ::close(listening);
}

} // namespace
