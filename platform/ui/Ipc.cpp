// Messages between programs over owner-only Unix-domain sockets, with a per-program index of
// published windows in the user's runtime folder.
#include "platform/ui/Ipc.h"
#include "platform/ui/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/IpcRecord.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

constexpr qint64 kMaxIndexFile = 1 << 20;

// The registered messages from other programs whose handlers run on this thread, innermost last.
struct OutsideMessage {
  MsgId msg;
  WParam w;
  LParam l;
};
thread_local std::vector<OutsideMessage> t_outside;

class OutsideScope {
 public:
  OutsideScope(MsgId msg, WParam w, LParam l) { t_outside.push_back({msg, w, l}); }
  ~OutsideScope() { t_outside.pop_back(); }
  OutsideScope(const OutsideScope&) = delete;
  OutsideScope& operator=(const OutsideScope&) = delete;
};

LParam sendFromOutside(WindowId target, MsgId id, WParam w, LParam l) {
  OutsideScope scope(id, w, l);
  return sendMessage(target, id, w, l);
}

std::string_view viewOf(const QByteArray& b) { return std::string_view(b.constData(), std::size_t(b.size())); }

// Only the user's own programs may talk to us (and we only to them).
bool peerIsSameUser(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == geteuid();
}

QString hexText(const std::string& s) { return QString::fromLatin1(QByteArray::fromStdString(s).toHex()); }
std::string unhex(const QByteArray& h) { return QByteArray::fromHex(h).toStdString(); }

bool processAlive(std::int64_t pid) {
  if (pid <= 0) return false;
  return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// --- this program's side: the listening socket and the index of published windows ---

class IpcServer;

struct IpcState {
  std::mutex mutex;
  // Published windows and the message names each takes from other programs.
  std::map<WindowId, std::vector<std::string>> published;
  QPointer<IpcServer> server;
};

IpcState& state() {
  static IpcState* s = new IpcState;
  return *s;
}

QString socketPath(std::int64_t pid) { return QDir(QString::fromStdString(Ipc::runtimeDir())).filePath(QString::number(pid) + ".sock"); }
QString indexPath(std::int64_t pid) { return QDir(QString::fromStdString(Ipc::runtimeDir())).filePath(QString::number(pid) + ".idx"); }

// The sockets are plain Unix-domain ones watched on the event loop: Qt's network module, and
// the name, proxy and Kerberos libraries under it, stay out of a start.

// An address for the path, or false when it does not fit one.
bool addressOf(const QString& path, sockaddr_un& addr) {
  const QByteArray native = QFile::encodeName(path);
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (native.isEmpty() || std::size_t(native.size()) >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, native.constData(), std::size_t(native.size()));
  return true;
}

int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// Waits at most timeoutMs for the events on fd; false on a time-out or an error.
bool waitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeoutMs);
    if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (n == 0 || errno != EINTR) return false;
  }
}

// Writes all of data on a non-blocking socket, waiting for room until the time is up.
bool sendAll(int fd, const std::string& data, const QElapsedTimer& timer, int timeoutMs) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int left = timeoutMs - int(timer.elapsed());
      if (left <= 0 || !waitFor(fd, POLLOUT, left)) return false;
      continue;
    }
    return false;
  }
  return true;
}

class IpcServer;

// One program's connection to us: its socket, what has come of its next record.
struct Connection {
  int fd = -1;
  QSocketNotifier* notifier = nullptr;
  QByteArray buffer;
  std::uint64_t serial = 0;  // tells a connection from a later one on the same descriptor
};

class IpcServer : public QObject {
 public:
  explicit IpcServer(QObject* parent) : QObject(parent) {}
  ~IpcServer() override {
    stopListening();
    for (auto& [fd, conn] : connections_) {
      delete conn->notifier;
      ::close(fd);
    }
  }
  IpcServer(const IpcServer&) = delete;
  IpcServer& operator=(const IpcServer&) = delete;

  bool listen() {
    stopListening();
    const QString path = socketPath(getpid());
    sockaddr_un addr;
    if (!addressOf(path, addr)) return false;
    const int fd = newSocket();
    if (fd < 0) return false;
    // Only the user may connect: the socket is made owner-only before it listens, and nobody
    // can connect before that.
    ::unlink(addr.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (!bound || ::chmod(addr.sun_path, 0700) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      if (bound) ::unlink(addr.sun_path);
      ::close(fd);
      return false;
    }
    listenFd_ = fd;
    listenPath_ = path;
    listener_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    QObject::connect(listener_, &QSocketNotifier::activated, this, [this] { accept(); });
    return true;
  }
  // Whether it listens where other programs look for it now (the runtime folder may change).
  bool listensAtCurrentPath() const { return listenFd_ >= 0 && listenPath_ == socketPath(getpid()); }

 private:
  void stopListening() {
    if (listenFd_ < 0) return;
    delete listener_;
    listener_ = nullptr;
    ::close(listenFd_);
    ::unlink(QFile::encodeName(listenPath_).constData());
    listenFd_ = -1;
    listenPath_.clear();
  }

  void accept() {
    for (;;) {
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;  // nothing more waits (or a connection that broke on the way)
      }
      if (!peerIsSameUser(fd)) {
        qWarning("plat::Ipc: refused a connection from another user");
        ::close(fd);
        continue;
      }
      auto conn = std::make_unique<Connection>();
      conn->fd = fd;
      conn->serial = ++serials_;
      conn->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
      QObject::connect(conn->notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
      connections_[fd] = std::move(conn);
      readFrom(fd);
    }
  }

  void drop(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    it->second->notifier->setEnabled(false);
    it->second->notifier->deleteLater();
    ::close(fd);
    connections_.erase(it);
  }

  // Takes what waits on the connection and handles each whole record in it.
  void readFrom(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    Connection* conn = it->second.get();
    // A handler may run a loop of its own: no record of this connection starts meanwhile.
    if (!conn->notifier->isEnabled()) return;
    char chunk[16384];
    bool closed = false;
    for (;;) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        conn->buffer.append(chunk, qsizetype(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    for (;;) {
      bool valid = true;
      std::optional<ipc::FrameHeader> h = ipc::readFrameHeader(viewOf(conn->buffer), valid);
      if (!valid) {
        qWarning("plat::Ipc: dropped a malformed or oversized record");
        drop(fd);
        return;
      }
      if (!h || std::size_t(conn->buffer.size()) < ipc::kHeaderSize + h->length) break;
      QByteArray body = conn->buffer.mid(qsizetype(ipc::kHeaderSize), qsizetype(h->length));
      conn->buffer.remove(0, qsizetype(ipc::kHeaderSize + h->length));
      QPointer<IpcServer> guard(this);
      conn->notifier->setEnabled(false);
      const std::uint64_t serial = conn->serial;
      LParam result = 0;
      bool ok = handle(h->type, h->target, viewOf(body), &result);
      if (!guard) return;
      auto again = connections_.find(fd);
      if (again == connections_.end() || again->second->serial != serial) return;
      conn->notifier->setEnabled(true);
      if (h->type == ipc::kSend || h->type == ipc::kCopyData) {
        // A reply is small and the caller waits for it: a peer with no room for it is dropped
        // rather than kept waiting on here.
        QElapsedTimer timer;
        timer.start();
        if (!sendAll(fd, ipc::frame(ipc::kReply, h->target, ipc::replyBody({ok, std::uint64_t(result)})), timer, 0)) {
          drop(fd);
          return;
        }
      }
    }
    if (closed) drop(fd);
  }

  // The id of a name the window takes from other programs, or 0. Names from outside are never
  // registered here, so other programs can't fill this program's table of names.
  static MsgId acceptedId(WindowId target, const std::string& name) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    auto it = st.published.find(target);
    if (it == st.published.end()) return 0;
    for (const std::string& accepted : it->second)
      if (equalsNoCase(accepted, name)) return registerMessage(accepted);
    return 0;
  }

  static bool handle(std::uint32_t type, WindowId target, std::string_view body, LParam* result) {
    {
      auto& st = state();
      std::lock_guard lock(st.mutex);
      if (!st.published.count(target)) return false;  // only published windows take records
    }
    if (type == ipc::kPost || type == ipc::kSend) {
      std::optional<ipc::MessageRecord> m = ipc::readMessageRecord(body);
      if (!m) return false;
      const MsgId id = acceptedId(target, m->name);
      if (!id) return false;
      const WParam w = WParam(m->wParam);
      const LParam l = LParam(m->lParam);
      if (type == ipc::kPost) {
        // Handled later, as a post is, but with the mark of its origin.
        if (!Window::fromId(target)) return false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [target, id, w, l] { sendFromOutside(target, id, w, l); },
            Qt::QueuedConnection);
        return true;
      }
      OutsideScope scope(id, w, l);
      return sendMessageTimeout(target, id, w, l, -1, result);
    }
    if (type == ipc::kCopyData) {
      std::optional<ipc::CopyDataRecord> c = ipc::readCopyDataRecord(body);
      if (!c) return false;
      CopyData cd{std::intptr_t(c->kind), c->data.data(), c->data.size()};
      return sendMessageTimeout(target, WM_COPYDATA, WParam(c->from), LParam(&cd), -1, result);
    }
    return false;
  }

  int listenFd_ = -1;
  QString listenPath_;
  QSocketNotifier* listener_ = nullptr;
  std::map<int, std::unique_ptr<Connection>> connections_;
  std::uint64_t serials_ = 0;
};

void writeIndex() {
  auto& st = state();
  std::vector<WindowId> ids;
  {
    std::lock_guard lock(st.mutex);
    for (const auto& [id, names] : st.published) ids.push_back(id);
  }
  QString path = indexPath(getpid());
  if (ids.empty()) {
    QFile::remove(path);
    return;
  }
  QByteArray text;
  for (WindowId id : ids) {
    Window* w = Window::fromId(id);
    if (!w || w->isChild()) continue;  // children take records by handle only
    text += QByteArray::number(id) + '\t' + hexText(w->className()).toLatin1() + '\t' + hexText(w->text()).toLatin1() + '\n';
  }
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    qWarning("plat::Ipc: cannot write the window index");
    return;
  }
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.write(text);
  if (!f.commit()) qWarning("plat::Ipc: cannot write the window index");
}

// --- the calling side ---

// A socket of its own closed when the exchange ends.
class ClientSocket {
 public:
  ClientSocket() : fd_(newSocket()) {}
  ~ClientSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool connectTo(const ClientSocket& s, const RemoteWindow& to, int timeoutMs) {
  sockaddr_un addr;
  if (s.fd() < 0 || !addressOf(socketPath(to.pid), addr)) return false;
  int r;
  do {
    r = ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // A listener whose queue is full takes the connection once it has room.
    if (errno != EAGAIN && errno != EINPROGRESS) return false;
    if (!waitFor(s.fd(), POLLOUT, timeoutMs)) return false;
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return false;
  }
  return peerIsSameUser(s.fd());
}

int remaining(const QElapsedTimer& t, int timeoutMs) { return std::max(1, timeoutMs - int(t.elapsed())); }

// Sends one record; for records that want an answer waits for the reply.
bool exchange(const RemoteWindow& to, std::uint32_t type, const std::string& body, LParam* result, int timeoutMs,
              bool awaitReply = true) {
  if (!to.valid() || Ipc::runtimeDir().empty()) return false;
  QElapsedTimer timer;
  timer.start();
  ClientSocket s;
  if (!connectTo(s, to, timeoutMs)) return false;
  if (!sendAll(s.fd(), ipc::frame(type, to.window, body), timer, timeoutMs)) return false;
  if (type == ipc::kPost || !awaitReply) return true;
  std::string in;
  const std::size_t want = ipc::kHeaderSize + ipc::kReplySize;
  while (in.size() < want) {
    char chunk[64];
    const ssize_t n = ::recv(s.fd(), chunk, std::min(sizeof chunk, want - in.size()), 0);
    if (n > 0) {
      in.append(chunk, std::size_t(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (timer.elapsed() >= timeoutMs || !waitFor(s.fd(), POLLIN, remaining(timer, timeoutMs))) return false;
  }
  bool valid = true;
  std::optional<ipc::FrameHeader> h = ipc::readFrameHeader(in, valid);
  if (!h || h->type != ipc::kReply || h->length != ipc::kReplySize) return false;
  std::optional<ipc::Reply> reply = ipc::readReply(std::string_view(in).substr(ipc::kHeaderSize));
  if (!reply || !reply->handled) return false;
  if (result) *result = LParam(reply->result);
  return true;
}

}  // namespace

RemoteWindow RemoteWindow::fromHandle(std::uint64_t h) {
  RemoteWindow r;
  r.pid = std::int64_t(h >> 32);
  r.window = WindowId(h & 0xFFFFFFFF);
  return r;
}

std::string Ipc::runtimeDir() {
  std::string dir;
  if (const char* e = std::getenv("ORVEX_RUNTIME_DIR"); e && *e) {
    dir = e;
  } else if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) {
    dir = std::string(x) + "/orvex";
  } else {
    dir = "/tmp/orvex-" + std::to_string(geteuid());
  }
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  // Someone else's folder, or one others can write into, is not a place for our sockets.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 0077)) {
    qWarning("plat::Ipc: the runtime folder is not private: %s", dir.c_str());
    return {};
  }
  return dir;
}

bool Ipc::cameFromOutside(MsgId msg, WParam w, LParam l) {
  for (auto it = t_outside.rbegin(); it != t_outside.rend(); ++it)
    if (it->msg == msg && it->w == w && it->l == l) return true;
  return false;
}

namespace {

// The listening socket of this program, started on first use.
bool ensureIpcServer() {
  auto& st = state();
  if (!st.server) {
    auto* server = new IpcServer(qApp);
    if (!server->listen()) {
      delete server;
      qWarning("plat::Ipc: cannot listen in the runtime folder");
      return false;
    }
    st.server = server;
  } else if (!st.server->listensAtCurrentPath() && !st.server->listen()) {
    qWarning("plat::Ipc: cannot listen in the runtime folder");
    return false;
  }
  return true;
}

}  // namespace

bool Ipc::acceptCopyDataAtChild(WindowId child) {
  Window* w = Window::fromId(child);
  if (!w || !w->isChild() || !App::isUiThread() || runtimeDir().empty()) return false;
  if (!ensureIpcServer()) return false;
  {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.published[child] = {};
  }
  detail::ipcPublished(child, true);
  return true;
}

bool Ipc::publish(WindowId window, const std::vector<std::string>& acceptedFromOutside) {
  Window* w = Window::fromId(window);
  if (!w || w->isChild() || !App::isUiThread() || runtimeDir().empty()) return false;
  if (!ensureIpcServer()) return false;
  auto& st = state();
  std::vector<std::string> names;
  for (const std::string& name : acceptedFromOutside)
    if (registerMessage(name)) names.push_back(name);
  {
    std::lock_guard lock(st.mutex);
    st.published[window] = std::move(names);
  }
  detail::ipcPublished(window, true);
  writeIndex();
  return true;
}

void Ipc::unpublish(WindowId window) {
  auto& st = state();
  {
    std::lock_guard lock(st.mutex);
    if (!st.published.erase(window)) return;
  }
  detail::ipcPublished(window, false);
  writeIndex();
}

void Ipc::refresh() { writeIndex(); }

namespace detail {

void ipcWindowChanged(WindowId id, bool gone) {
  if (gone) {
    Ipc::unpublish(id);
  } else {
    writeIndex();
  }
}

}  // namespace detail

std::vector<RemoteWindow> Ipc::findWindows(const std::string& className, const std::string& title) {
  std::vector<RemoteWindow> found;
  std::string dirPath = runtimeDir();
  if (dirPath.empty()) return found;
  QDir dir(QString::fromStdString(dirPath));
  for (const QString& name : dir.entryList({"*.idx"}, QDir::Files, QDir::Name)) {
    bool ok = false;
    std::int64_t pid = name.left(name.size() - 4).toLongLong(&ok);
    if (!ok || pid <= 0) continue;
    if (!processAlive(pid)) {
      // A program that ended without cleaning up.
      QFile::remove(dir.filePath(name));
      QFile::remove(socketPath(pid));
      continue;
    }
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxIndexFile) continue;
    const QByteArray all = f.readAll();
    for (const QByteArray& line : all.split('\n')) {
      QList<QByteArray> parts = line.split('\t');
      if (parts.size() != 3) continue;
      RemoteWindow rw;
      rw.pid = pid;
      rw.window = parts[0].toUInt(&ok);
      if (!ok || !rw.window) continue;
      rw.className = unhex(parts[1]);
      rw.title = unhex(parts[2]);
      if (!className.empty() && rw.className != className) continue;
      if (!title.empty() && rw.title != title) continue;
      found.push_back(std::move(rw));
    }
  }
  return found;
}

bool Ipc::findWindow(const std::string& className, const std::string& title, RemoteWindow* found) {
  std::vector<RemoteWindow> all = findWindows(className, title);
  if (all.empty()) return false;
  // Another program's window first: that is what callers look for.
  for (const RemoteWindow& r : all) {
    if (r.pid != getpid()) {
      if (found) *found = r;
      return true;
    }
  }
  if (found) *found = all.front();
  return true;
}

bool Ipc::post(const RemoteWindow& to, const std::string& messageName, WParam w, LParam l) {
  if (messageName.empty() || messageName.size() > ipc::kMaxName) return false;
  if (to.pid == getpid()) return postMessage(to.window, registerMessage(messageName), w, l);
  return exchange(to, ipc::kPost, ipc::messageBody(messageName, std::uint64_t(w), std::uint64_t(l)), nullptr,
                  kDefaultTimeoutMs);
}

bool Ipc::send(const RemoteWindow& to, const std::string& messageName, WParam w, LParam l, LParam* result,
               int timeoutMs) {
  if (messageName.empty() || messageName.size() > ipc::kMaxName) return false;
  if (to.pid == getpid()) {
    // Our own window: no socket, or a send from the UI thread would wait for itself.
    return sendMessageTimeout(to.window, registerMessage(messageName), w, l, timeoutMs, result);
  }
  return exchange(to, ipc::kSend, ipc::messageBody(messageName, std::uint64_t(w), std::uint64_t(l)), result,
                  timeoutMs);
}

bool Ipc::sendCopyData(const RemoteWindow& to, WindowId from, std::intptr_t kind, const void* data, std::size_t size,
                       LParam* result, int timeoutMs) {
  if (size > kMaxCopyData || (size > 0 && !data)) return false;
  std::uint64_t fromHandle = from ? RemoteWindow{getpid(), from, {}, {}}.handle() : 0;
  if (to.pid == getpid()) {
    CopyData cd{kind, data, size};
    return sendMessageTimeout(to.window, WM_COPYDATA, WParam(fromHandle), LParam(&cd), timeoutMs, result);
  }
  const std::string_view bytes(size ? static_cast<const char*>(data) : "", size);
  return exchange(to, ipc::kCopyData, ipc::copyDataBody(fromHandle, std::uint64_t(kind), bytes), result, timeoutMs);
}

bool Ipc::postCopyData(const RemoteWindow& to, WindowId from, std::intptr_t kind, const void* data, std::size_t size) {
  if (size > kMaxCopyData || (size > 0 && !data)) return false;
  std::uint64_t fromHandle = from ? RemoteWindow{getpid(), from, {}, {}}.handle() : 0;
  std::string bytes(size ? static_cast<const char*>(data) : "", size);
  if (to.pid == getpid()) {
    // Our own window: handled later from a copy, as a post is.
    if (!Window::fromId(to.window)) return false;
    const WindowId target = to.window;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, fromHandle, kind, bytes = std::move(bytes)] {
          CopyData cd{kind, bytes.data(), bytes.size()};
          sendMessage(target, WM_COPYDATA, WParam(fromHandle), LParam(&cd));
        },
        Qt::QueuedConnection);
    return true;
  }
  return exchange(to, ipc::kCopyData, ipc::copyDataBody(fromHandle, std::uint64_t(kind), bytes), nullptr,
                  kDefaultTimeoutMs, false);
}

namespace test {
LParam sendAsFromOutside(WindowId window, MsgId msg, WParam w, LParam l) { return sendFromOutside(window, msg, w, l); }
}  // namespace test

}  // namespace plat
