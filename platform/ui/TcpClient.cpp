// The worker-thread TCP client: poll() on a non-blocking socket, events reported once each.
#include "platform/ui/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace plat {

TcpClient::~TcpClient() { close(); }

void TcpClient::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  connectReported_ = true;
  closeReported_ = false;
}

bool TcpClient::startConnect(const std::string& ipv4, std::uint16_t port) {
  close();
  in_addr addr{};
  if (inet_pton(AF_INET, ipv4.c_str(), &addr) != 1) {
    error_ = EINVAL;
    return false;
  }
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr = addr;
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
    connectReported_ = false;
    return true;
  }
  if (errno != EINPROGRESS) {
    error_ = errno;
    close();
    return false;
  }
  connecting_ = true;
  return true;
}

TcpClient::ConnectState TcpClient::waitConnected(int timeoutMs) {
  if (fd_ < 0) return ConnectState::failed;
  if (!connecting_) return ConnectState::connected;
  pollfd p{fd_, POLLOUT, 0};
  const int n = ::poll(&p, 1, timeoutMs);
  if (n == 0) return ConnectState::pending;
  if (n < 0) {
    if (errno == EINTR) return ConnectState::pending;
    error_ = errno;
    return ConnectState::failed;
  }
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  if (err != 0) {
    error_ = err;
    return ConnectState::failed;
  }
  connecting_ = false;
  connectReported_ = false;
  return ConnectState::connected;
}

int TcpClient::waitEvents(int timeoutMs) {
  if (fd_ < 0 || connecting_) return -1;
  int events = 0;
  if (!connectReported_) {
    connectReported_ = true;
    events |= kConnect;
    timeoutMs = 0;
  }
  // Once the close was told, the socket has nothing more to say until it is replaced.
  if (closeReported_) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 0, timeoutMs);
    return events;
  }
  pollfd p{fd_, POLLIN | POLLRDHUP, 0};
  const int n = ::poll(&p, 1, timeoutMs);
  if (n < 0) {
    if (errno == EINTR) return events;
    error_ = errno;
    return -1;
  }
  if (n == 0) return events;
  const long waiting = bytesWaiting();
  if (waiting > 0) events |= kRead;
  if ((p.revents & (POLLHUP | POLLERR | POLLRDHUP)) || ((p.revents & POLLIN) && waiting == 0)) {
    // Data still waiting is read first; the close follows once it is gone.
    if (waiting <= 0) {
      events |= kClose;
      closeReported_ = true;
    }
  }
  return events;
}

long TcpClient::bytesWaiting() const {
  if (fd_ < 0) return -1;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0) return -1;
  return n;
}

long TcpClient::receive(void* buffer, std::size_t size) {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  const ssize_t n = ::recv(fd_, buffer, size, 0);
  if (n < 0) error_ = errno;
  return long(n);
}

long TcpClient::send(const void* data, std::size_t size, int timeoutMs) {
  if (fd_ < 0 || connecting_) {
    error_ = ENOTCONN;
    return -1;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  const char* bytes = static_cast<const char*>(data);
  while (done < size) {
    const ssize_t n = ::send(fd_, bytes + done, size - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += std::size_t(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      error_ = errno;
      return done ? long(done) : -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, int(left.count()));
  }
  return long(done);
}

bool TcpClient::setKeepAlive(int idleMs, int intervalMs) {
  if (fd_ < 0) return false;
  int one = 1;
  // Linux counts in whole seconds; at least one.
  int idle = idleMs >= 1000 ? idleMs / 1000 : 1;
  int interval = intervalMs >= 1000 ? intervalMs / 1000 : 1;
  bool ok = setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one) == 0;
  ok = setsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 && ok;
  ok = setsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 && ok;
  return ok;
}

bool TcpClient::keepAlive(int* idleMs, int* intervalMs) const {
  if (fd_ < 0) return false;
  int on = 0, idle = 0, interval = 0;
  socklen_t len = sizeof on;
  if (getsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, &len) != 0 || !on) return false;
  len = sizeof idle;
  getsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &len);
  len = sizeof interval;
  getsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &interval, &len);
  if (idleMs) *idleMs = idle * 1000;
  if (intervalMs) *intervalMs = interval * 1000;
  return true;
}

void TcpClient::shutdownBoth() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace plat
