// The worker-thread TCP client: connect in slices, events once each, keep-alive, close.
#include "platform/ui/Socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

// A loopback listener of the test's own.
struct LoopbackListener {
  int fd = -1;
  std::uint16_t port = 0;
  LoopbackListener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 4);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
  }
  ~LoopbackListener() { ::close(fd); }
  int accept() { return ::accept(fd, nullptr, nullptr); }
};

// Waits for the first non-empty event set (bounded).
int nextClientEvents(plat::TcpClient& c) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    const int e = c.waitEvents(100);
    if (e != 0) return e;
  }
  return 0;
}

bool connectClientNow(plat::TcpClient& c, std::uint16_t port) {
  if (!c.startConnect("127.0.0.1", port)) return false;
  for (int i = 0; i < 50; ++i) {
    const auto s = c.waitConnected(100);
    if (s == plat::TcpClient::ConnectState::connected) return true;
    if (s == plat::TcpClient::ConnectState::failed) return false;
  }
  return false;
}

TEST(TcpClient, ConnectIsToldOnceThenDataThenTheCloseOnce) {
  LoopbackListener server;
  plat::TcpClient client;
  ASSERT_TRUE(connectClientNow(client, server.port));
  const int peer = server.accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(client.waitEvents(0) & plat::TcpClient::kConnect, plat::TcpClient::kConnect);
  EXPECT_EQ(client.waitEvents(0), 0);  // told once

  ASSERT_EQ(::send(peer, "abcdef", 6, 0), 6);
  EXPECT_EQ(nextClientEvents(client), int(plat::TcpClient::kRead));
  EXPECT_EQ(client.bytesWaiting(), 6);
  char buf[16];
  EXPECT_EQ(client.receive(buf, sizeof buf), 6);
  EXPECT_EQ(std::memcmp(buf, "abcdef", 6), 0);

  ASSERT_EQ(client.send("xyz", 3), 3);
  EXPECT_EQ(::recv(peer, buf, sizeof buf, 0), 3);

  ::close(peer);
  EXPECT_EQ(nextClientEvents(client), int(plat::TcpClient::kClose));
  EXPECT_EQ(client.waitEvents(0), 0);  // the close is told once
  EXPECT_EQ(client.receive(buf, sizeof buf), 0);
}

TEST(TcpClient, DataBeforeTheCloseIsReadFirst) {
  LoopbackListener server;
  plat::TcpClient client;
  ASSERT_TRUE(connectClientNow(client, server.port));
  const int peer = server.accept();
  client.waitEvents(0);
  ::send(peer, "12", 2, 0);
  ::close(peer);
  EXPECT_EQ(nextClientEvents(client), int(plat::TcpClient::kRead));
  char buf[4];
  EXPECT_EQ(client.receive(buf, sizeof buf), 2);
  EXPECT_EQ(nextClientEvents(client), int(plat::TcpClient::kClose));
}

TEST(TcpClient, KeepAliveTimingIsInForce) {
  LoopbackListener server;
  plat::TcpClient client;
  ASSERT_TRUE(connectClientNow(client, server.port));
  EXPECT_TRUE(client.setKeepAlive(5000, 1000));
  int idle = 0, interval = 0;
  ASSERT_TRUE(client.keepAlive(&idle, &interval));
  EXPECT_EQ(idle, 5000);
  EXPECT_EQ(interval, 1000);
}

TEST(TcpClient, RefusedConnectFailsAndBadAddressesFailAtOnce) {
  std::uint16_t closedPort = 0;
  {
    LoopbackListener gone;
    closedPort = gone.port;
  }
  plat::TcpClient client;
  EXPECT_FALSE(client.startConnect("example.invalid", 80));
  EXPECT_FALSE(client.startConnect("", 80));
  EXPECT_FALSE(connectClientNow(client, closedPort));
  EXPECT_EQ(client.waitEvents(0), -1);
  EXPECT_EQ(client.send("x", 1), -1);
  client.close();
  EXPECT_FALSE(client.isOpen());
  EXPECT_EQ(client.bytesWaiting(), -1);
}

}  // namespace
