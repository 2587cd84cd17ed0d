// Non-blocking TCP sockets with their events on the owning thread's loop, and name resolution.
#include "platform/ui/Socket.h"
#include "platform/ui/QueueHandOff.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace plat {

namespace {

void ensureDispatcher() {
  // A thread that never ran a Qt loop gets its dispatcher here, so notifiers work in it.
  if (!QAbstractEventDispatcher::instance()) QEventLoop tmp;
}

bool parseIpv4(const std::string& host, in_addr* out) { return inet_pton(AF_INET, host.c_str(), out) == 1; }

// A non-blocking TCP socket with one option turned on; -1 (errno set) when none can be made.
int openTcpSocket(int level, int option) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, level, option, &one, sizeof one);
  return fd;
}

sockaddr_in ipv4Address(const in_addr& addr, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr = addr;
  return sa;
}

}  // namespace

struct AsyncSocket::Impl {
  AsyncSocket* q = nullptr;
  int fd = -1;
  bool listening = false;
  bool connecting = false;
  bool connected = false;
  bool readArmed = true;  // a new readable event waits for the next receive(), as Winsock's does
  int error = 0;
  int depth = 0;  // inside a handler
  QSocketNotifier* reader = nullptr;
  QSocketNotifier* writer = nullptr;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  void arm(bool wantWrite) {
    reader = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
    writer = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write);
    writer->setEnabled(wantWrite);
    QObject::connect(reader, &QSocketNotifier::activated, reader, [this] { guarded(&Impl::readable); });
    QObject::connect(writer, &QSocketNotifier::activated, writer, [this] { guarded(&Impl::writable); });
  }

  // A notifier's slot: while it runs, notifiers are deleted only later.
  void guarded(void (Impl::*slot)()) {
    auto keep = alive;
    ++depth;
    (this->*slot)();
    if (*keep) --depth;
  }

  void dropNotifiers() {
    for (QSocketNotifier** n : {&reader, &writer}) {
      if (!*n) continue;
      (*n)->setEnabled(false);
      // A notifier whose signal is running now goes later.
      if (depth > 0) (*n)->deleteLater();
      else delete *n;
      *n = nullptr;
    }
  }

  template <class F>
  void call(F f) {
    try {
      f();
    } catch (...) {
      qWarning("plat::AsyncSocket: exception in a socket handler");
    }
  }

  void readable() {
    if (fd < 0) return;
    if (listening) {
      call([this] { q->onAccept(0); });
      return;
    }
    if (!connected) return;
    char c;
    ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
      if (reader) reader->setEnabled(false);
      readArmed = false;
      call([this] { q->onReceive(0); });
      return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    int err = n == 0 ? 0 : errno;
    connected = false;
    dropNotifiers();
    call([this, err] { q->onClose(err); });
  }

  void writable() {
    if (fd < 0) return;
    if (writer) writer->setEnabled(false);
    if (connecting) {
      int err = 0;
      socklen_t len = sizeof err;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      connecting = false;
      error = err;
      if (err != 0) {
        closeFd();  // a failed connect leaves nothing to reuse
        call([this, err] { q->onConnect(err); });
        return;
      }
      connected = true;
      auto keep = alive;
      call([this] { q->onConnect(0); });
      if (!*keep || fd < 0 || !connected) return;
    }
    call([this] { q->onSend(0); });
  }

  void closeFd() {
    dropNotifiers();
    if (fd >= 0) ::close(fd);
    fd = -1;
    listening = connecting = connected = false;
    readArmed = true;
  }
};

AsyncSocket::AsyncSocket() : d_(std::make_unique<Impl>()) {
  d_->q = this;
  ensureDispatcher();
}

AsyncSocket::~AsyncSocket() {
  *d_->alive = false;
  d_->closeFd();
}

bool AsyncSocket::connect(const std::string& host, std::uint16_t port) {
  if (d_->fd >= 0) {
    d_->error = EISCONN;
    return false;
  }
  in_addr addr{};
  if (!parseIpv4(host, &addr)) {
    std::vector<std::string> found;
    if (!resolveHost(host, &found) || !parseIpv4(found.front(), &addr)) {
      d_->error = EHOSTUNREACH;
      return false;
    }
  }
  int fd = openTcpSocket(IPPROTO_TCP, TCP_NODELAY);
  if (fd < 0) {
    d_->error = errno;
    return false;
  }
  sockaddr_in sa = ipv4Address(addr, port);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (r != 0 && errno != EINPROGRESS) {
    d_->error = errno;
    ::close(fd);
    return false;
  }
  d_->fd = fd;
  d_->connecting = true;
  d_->error = 0;
  d_->arm(true);  // writable means the connection is made (or failed): onConnect follows
  return true;
}

bool AsyncSocket::tellConnectIfMade() {
  if (d_->fd < 0 || !d_->connecting || d_->depth > 0) return false;
  pollfd p{d_->fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) != 1 || (p.revents & (POLLERR | POLLHUP)) || !(p.revents & POLLOUT)) return false;
  d_->guarded(&Impl::writable);
  return true;
}

bool AsyncSocket::listen(const std::string& address, std::uint16_t port, int backlog) {
  if (d_->fd >= 0) {
    d_->error = EISCONN;
    return false;
  }
  in_addr addr{};
  if (!parseIpv4(address, &addr)) {
    d_->error = EINVAL;
    return false;
  }
  int fd = openTcpSocket(SOL_SOCKET, SO_REUSEADDR);
  if (fd < 0) {
    d_->error = errno;
    return false;
  }
  sockaddr_in sa = ipv4Address(addr, port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, backlog) != 0) {
    d_->error = errno;
    ::close(fd);
    return false;
  }
  d_->fd = fd;
  d_->listening = true;
  d_->arm(false);
  return true;
}

bool AsyncSocket::accept(AsyncSocket& into) {
  if (!d_->listening || into.d_->fd >= 0) {
    d_->error = EINVAL;
    return false;
  }
  int nfd = ::accept4(d_->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (nfd < 0) {
    d_->error = errno;
    return false;
  }
  int one = 1;
  setsockopt(nfd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  into.d_->fd = nfd;
  into.d_->connected = true;
  into.d_->arm(false);
  return true;
}

long AsyncSocket::send(const void* data, std::size_t size) {
  if (d_->fd < 0 || !d_->connected) {
    d_->error = ENOTCONN;
    return -1;
  }
  ssize_t n = ::send(d_->fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0) {
    d_->error = errno == EAGAIN ? EWOULDBLOCK : errno;
    if (d_->error == EWOULDBLOCK && d_->writer) d_->writer->setEnabled(true);
    return -1;
  }
  return long(n);
}

long AsyncSocket::receive(void* buffer, std::size_t size) {
  if (d_->fd < 0) {
    d_->error = ENOTCONN;
    return -1;
  }
  ssize_t n = ::recv(d_->fd, buffer, size, MSG_DONTWAIT);
  // Reading asks for the next readable (or closed) event.
  if (!d_->readArmed && d_->reader) {
    d_->readArmed = true;
    d_->reader->setEnabled(true);
  }
  if (n < 0) {
    d_->error = errno == EAGAIN ? EWOULDBLOCK : errno;
    return -1;
  }
  return long(n);
}

void AsyncSocket::shutdownSend() {
  if (d_->fd >= 0) ::shutdown(d_->fd, SHUT_WR);
}

bool AsyncSocket::setBufferSizes(int sendBytes, int receiveBytes) {
  if (d_->fd < 0) return false;
  bool ok = setsockopt(d_->fd, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes) == 0;
  ok = setsockopt(d_->fd, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes) == 0 && ok;
  return ok;
}

bool AsyncSocket::setLinger(bool on, int seconds) {
  if (d_->fd < 0) return false;
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds < 0 ? 0 : seconds;
  return setsockopt(d_->fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0;
}

int AsyncSocket::lingerSeconds() const {
  linger l{};
  socklen_t len = sizeof l;
  if (d_->fd < 0 || getsockopt(d_->fd, SOL_SOCKET, SO_LINGER, &l, &len) != 0 || !l.l_onoff) return -1;
  return l.l_linger;
}

namespace {
int bufferOption(int fd, int option) {
  int value = 0;
  socklen_t len = sizeof value;
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, option, &value, &len) != 0) return 0;
  return value;
}
}  // namespace

int AsyncSocket::sendBufferSize() const { return bufferOption(d_->fd, SO_SNDBUF); }
int AsyncSocket::receiveBufferSize() const { return bufferOption(d_->fd, SO_RCVBUF); }

void AsyncSocket::armSend() {
  if (d_->fd >= 0 && d_->connected && d_->writer) d_->writer->setEnabled(true);
}

void AsyncSocket::close() { d_->closeFd(); }

bool AsyncSocket::isOpen() const { return d_->fd >= 0; }
bool AsyncSocket::isConnected() const { return d_->connected; }
int AsyncSocket::lastError() const { return d_->error; }

std::uint16_t AsyncSocket::localPort() const {
  if (d_->fd < 0) return 0;
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (getsockname(d_->fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

std::string AsyncSocket::peerAddress() const {
  if (d_->fd < 0) return {};
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (getpeername(d_->fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return {};
  char buf[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &sa.sin_addr, buf, sizeof buf);
  return buf;
}

// ---------------------------------------------------------------------------------------------

bool resolveHost(const std::string& host, std::vector<std::string>* addresses) {
  if (host.empty() || host.size() > 253) return false;
  std::vector<std::string> out;
  in_addr numeric{};
  if (parseIpv4(host, &numeric)) {
    out.push_back(host);
  } else {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    for (addrinfo* a = res; a; a = a->ai_next) {
      if (a->ai_family != AF_INET) continue;
      char buf[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, buf, sizeof buf);
      if (std::find(out.begin(), out.end(), buf) == out.end()) out.emplace_back(buf);
    }
    freeaddrinfo(res);
  }
  if (out.empty()) return false;
  if (addresses) *addresses = std::move(out);
  return true;
}

struct ResolveState {
  std::mutex mutex;
  bool cancelled = false;
  QObject* context = nullptr;  // lives in the caller's thread; its queued call runs there
  std::function<void(bool, std::vector<std::string>)> done;
};

void ResolveToken::cancel() {
  if (!state_) return;
  // Held here until the lock is released: the token may hold the last reference.
  const std::shared_ptr<ResolveState> state = std::move(state_);
  std::lock_guard lock(state->mutex);
  state->cancelled = true;
  if (state->context) {
    state->context->deleteLater();
    state->context = nullptr;
  }
  state->done = nullptr;
}

ResolveToken resolveHostAsync(const std::string& host, std::function<void(bool, std::vector<std::string>)> done) {
  ensureDispatcher();
  ResolveToken token;
  auto st = std::make_shared<ResolveState>();
  st->context = new QObject;
  st->done = std::move(done);
  token.state_ = st;
  std::thread([st, host] {
    std::vector<std::string> addrs;
    bool ok = resolveHost(host, &addrs);
    std::lock_guard lock(st->mutex);
    if (st->cancelled || !st->context) return;
    detail::QueueHandOff handOff;
    QMetaObject::invokeMethod(
        st->context,
        [st, ok, addrs = std::move(addrs)]() mutable {
          std::function<void(bool, std::vector<std::string>)> cb;
          {
            std::lock_guard lock(st->mutex);
            if (st->cancelled) return;
            cb = std::move(st->done);
            st->done = nullptr;
            if (st->context) st->context->deleteLater();
            st->context = nullptr;
          }
          if (cb) cb(ok, std::move(addrs));
        },
        Qt::QueuedConnection);
  }).detach();
  return token;
}

}  // namespace plat
