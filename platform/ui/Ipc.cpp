// Messages between programs over owner-only Unix-domain sockets, with a per-program index of
// published windows in the user's runtime folder.
#include "platform/ui/Ipc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

constexpr std::uint32_t kMagic = 0x4F495043;  // "OIPC"
constexpr std::uint32_t kPost = 1;
constexpr std::uint32_t kSend = 2;
constexpr std::uint32_t kCopyData = 3;
constexpr std::uint32_t kReply = 0x80;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMaxName = 256;
constexpr std::size_t kMaxBody = Ipc::kMaxCopyData + 64;
constexpr qint64 kMaxIndexFile = 1 << 20;

// --- little-endian records, field by field ---

void putU16(QByteArray& b, std::uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
void putU32(QByteArray& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void putU64(QByteArray& b, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

class Reader {
 public:
  Reader(const char* p, std::size_t n) : p_(reinterpret_cast<const unsigned char*>(p)), n_(n) {}
  bool u8(std::uint8_t* v) { return take(1) && (*v = p_[pos_ - 1], true); }
  bool u16(std::uint16_t* v) {
    if (!take(2)) return false;
    *v = std::uint16_t(p_[pos_ - 2] | (p_[pos_ - 1] << 8));
    return true;
  }
  bool u32(std::uint32_t* v) {
    if (!take(4)) return false;
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= std::uint32_t(p_[pos_ - 4 + i]) << (8 * i);
    return true;
  }
  bool u64(std::uint64_t* v) {
    if (!take(8)) return false;
    *v = 0;
    for (int i = 0; i < 8; ++i) *v |= std::uint64_t(p_[pos_ - 8 + i]) << (8 * i);
    return true;
  }
  bool bytes(std::size_t n, const char** out) {
    if (!take(n)) return false;
    *out = reinterpret_cast<const char*>(p_ + pos_ - n);
    return true;
  }
  bool atEnd() const { return pos_ == n_; }

 private:
  bool take(std::size_t n) {
    if (n > n_ - pos_) return false;
    pos_ += n;
    return true;
  }
  const unsigned char* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
};

QByteArray frame(std::uint32_t type, WindowId target, const QByteArray& body) {
  QByteArray f;
  putU32(f, kMagic);
  putU32(f, type);
  putU32(f, target);
  putU32(f, std::uint32_t(body.size()));
  f.append(body);
  return f;
}

// Only the user's own programs may talk to us (and we only to them).
bool peerIsSameUser(qintptr fd) {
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
  std::set<WindowId> published;
  QPointer<IpcServer> server;
};

IpcState& state() {
  static IpcState* s = new IpcState;
  return *s;
}

QString socketPath(std::int64_t pid) { return QDir(QString::fromStdString(Ipc::runtimeDir())).filePath(QString::number(pid) + ".sock"); }
QString indexPath(std::int64_t pid) { return QDir(QString::fromStdString(Ipc::runtimeDir())).filePath(QString::number(pid) + ".idx"); }

struct Connection {
  QByteArray buffer;
};

class IpcServer : public QObject {
 public:
  explicit IpcServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_, &QLocalServer::newConnection, this, [this] { accept(); });
  }
  bool listen() {
    QString path = socketPath(getpid());
    QLocalServer::removeServer(path);
    return server_->listen(path);
  }

 private:
  void accept() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      if (!peerIsSameUser(s->socketDescriptor())) {
        qWarning("plat::Ipc: refused a connection from another user");
        s->abort();
        s->deleteLater();
        continue;
      }
      auto* conn = new Connection;
      QObject::connect(s, &QLocalSocket::readyRead, s, [this, s, conn] { readFrom(s, conn); });
      QObject::connect(s, &QLocalSocket::disconnected, s, [s] { s->deleteLater(); });
      QObject::connect(s, &QObject::destroyed, [conn] { delete conn; });
      if (s->bytesAvailable() > 0) readFrom(s, conn);
    }
  }

  void readFrom(QLocalSocket* s, Connection* conn) {
    conn->buffer.append(s->readAll());
    while (std::size_t(conn->buffer.size()) >= kHeaderSize) {
      Reader h(conn->buffer.constData(), kHeaderSize);
      std::uint32_t magic = 0, type = 0, target = 0, len = 0;
      h.u32(&magic);
      h.u32(&type);
      h.u32(&target);
      h.u32(&len);
      if (magic != kMagic || len > kMaxBody) {
        qWarning("plat::Ipc: dropped a malformed or oversized record");
        s->abort();
        return;
      }
      if (std::size_t(conn->buffer.size()) < kHeaderSize + len) return;
      QByteArray body = conn->buffer.mid(int(kHeaderSize), int(len));
      conn->buffer.remove(0, int(kHeaderSize + len));
      QPointer<QLocalSocket> guard(s);
      LParam result = 0;
      bool ok = handle(type, target, body, &result);
      if (!guard) return;
      if (type == kSend || type == kCopyData) {
        QByteArray reply;
        reply.append(char(ok ? 1 : 0));
        putU64(reply, std::uint64_t(result));
        s->write(frame(kReply, target, reply));
        s->flush();
      }
    }
  }

  static bool handle(std::uint32_t type, WindowId target, const QByteArray& body, LParam* result) {
    {
      auto& st = state();
      std::lock_guard lock(st.mutex);
      if (!st.published.count(target)) return false;  // only published windows take records
    }
    Reader r(body.constData(), std::size_t(body.size()));
    if (type == kPost || type == kSend) {
      std::uint16_t nameLen = 0;
      const char* name = nullptr;
      std::uint64_t w = 0, l = 0;
      if (!r.u16(&nameLen) || nameLen == 0 || nameLen > kMaxName || !r.bytes(nameLen, &name) || !r.u64(&w) ||
          !r.u64(&l) || !r.atEnd())
        return false;
      MsgId id = registerMessage(std::string(name, nameLen));
      if (!id) return false;
      if (type == kPost) return postMessage(target, id, WParam(w), LParam(l));
      return sendMessageTimeout(target, id, WParam(w), LParam(l), -1, result);
    }
    if (type == kCopyData) {
      std::uint64_t from = 0, kind = 0;
      std::uint32_t size = 0;
      const char* data = nullptr;
      if (!r.u64(&from) || !r.u64(&kind) || !r.u32(&size) || size > Ipc::kMaxCopyData || !r.bytes(size, &data) ||
          !r.atEnd())
        return false;
      CopyData cd{std::intptr_t(kind), data, size};
      return sendMessageTimeout(target, WM_COPYDATA, WParam(from), LParam(&cd), -1, result);
    }
    return false;
  }

  QLocalServer* server_;
};

void writeIndex() {
  auto& st = state();
  std::set<WindowId> ids;
  {
    std::lock_guard lock(st.mutex);
    ids = st.published;
  }
  QString path = indexPath(getpid());
  if (ids.empty()) {
    QFile::remove(path);
    return;
  }
  QByteArray text;
  for (WindowId id : ids) {
    Window* w = Window::fromId(id);
    if (!w) continue;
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

bool connectTo(QLocalSocket& s, const RemoteWindow& to, int timeoutMs) {
  s.connectToServer(socketPath(to.pid));
  if (!s.waitForConnected(timeoutMs)) return false;
  if (!peerIsSameUser(s.socketDescriptor())) {
    s.abort();
    return false;
  }
  return true;
}

int remaining(const QElapsedTimer& t, int timeoutMs) { return std::max(1, timeoutMs - int(t.elapsed())); }

// Sends one record; for records that want an answer waits for the reply.
bool exchange(const RemoteWindow& to, std::uint32_t type, const QByteArray& body, LParam* result, int timeoutMs) {
  if (!to.valid() || Ipc::runtimeDir().empty()) return false;
  QElapsedTimer timer;
  timer.start();
  QLocalSocket s;
  if (!connectTo(s, to, timeoutMs)) return false;
  s.write(frame(type, to.window, body));
  while (s.bytesToWrite() > 0) {
    if (timer.elapsed() >= timeoutMs || !s.waitForBytesWritten(remaining(timer, timeoutMs))) return false;
  }
  if (type == kPost) {
    s.disconnectFromServer();
    return true;
  }
  QByteArray in;
  const std::size_t want = kHeaderSize + 9;
  while (std::size_t(in.size()) < want) {
    if (s.bytesAvailable() == 0) {
      if (timer.elapsed() >= timeoutMs || !s.waitForReadyRead(remaining(timer, timeoutMs))) return false;
    }
    in.append(s.read(qint64(want) - in.size()));
  }
  Reader r(in.constData(), std::size_t(in.size()));
  std::uint32_t magic = 0, rtype = 0, target = 0, len = 0;
  std::uint8_t ok = 0;
  std::uint64_t value = 0;
  if (!r.u32(&magic) || !r.u32(&rtype) || !r.u32(&target) || !r.u32(&len) || magic != kMagic || rtype != kReply ||
      len != 9 || !r.u8(&ok) || !r.u64(&value))
    return false;
  s.disconnectFromServer();
  if (!ok) return false;
  if (result) *result = LParam(value);
  return true;
}

QByteArray messageBody(const std::string& name, WParam w, LParam l) {
  QByteArray b;
  putU16(b, std::uint16_t(name.size()));
  b.append(name.data(), int(name.size()));
  putU64(b, std::uint64_t(w));
  putU64(b, std::uint64_t(l));
  return b;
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

bool Ipc::publish(WindowId window) {
  Window* w = Window::fromId(window);
  if (!w || w->isChild() || !App::isUiThread() || runtimeDir().empty()) return false;
  auto& st = state();
  if (!st.server) {
    auto* server = new IpcServer(qApp);
    if (!server->listen()) {
      delete server;
      qWarning("plat::Ipc: cannot listen in the runtime folder");
      return false;
    }
    st.server = server;
  }
  {
    std::lock_guard lock(st.mutex);
    st.published.insert(window);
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
  if (messageName.empty() || messageName.size() > kMaxName) return false;
  if (to.pid == getpid()) return postMessage(to.window, registerMessage(messageName), w, l);
  return exchange(to, kPost, messageBody(messageName, w, l), nullptr, kDefaultTimeoutMs);
}

bool Ipc::send(const RemoteWindow& to, const std::string& messageName, WParam w, LParam l, LParam* result,
               int timeoutMs) {
  if (messageName.empty() || messageName.size() > kMaxName) return false;
  if (to.pid == getpid()) {
    // Our own window: no socket, or a send from the UI thread would wait for itself.
    return sendMessageTimeout(to.window, registerMessage(messageName), w, l, timeoutMs, result);
  }
  return exchange(to, kSend, messageBody(messageName, w, l), result, timeoutMs);
}

bool Ipc::sendCopyData(const RemoteWindow& to, WindowId from, std::intptr_t kind, const void* data, std::size_t size,
                       LParam* result, int timeoutMs) {
  if (size > kMaxCopyData || (size > 0 && !data)) return false;
  std::uint64_t fromHandle = from ? RemoteWindow{getpid(), from, {}, {}}.handle() : 0;
  if (to.pid == getpid()) {
    CopyData cd{kind, data, size};
    return sendMessageTimeout(to.window, WM_COPYDATA, WParam(fromHandle), LParam(&cd), timeoutMs, result);
  }
  QByteArray body;
  putU64(body, fromHandle);
  putU64(body, std::uint64_t(kind));
  putU32(body, std::uint32_t(size));
  if (size) body.append(static_cast<const char*>(data), int(size));
  return exchange(to, kCopyData, body, result, timeoutMs);
}

}  // namespace plat
