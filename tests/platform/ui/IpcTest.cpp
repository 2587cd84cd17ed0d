// Messages between two programs: this test program starts itself as the peer program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/IpcRecord.h"
#include "platform/ui/App.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"
#include "fixtures/RuntimeFolder.h"

using namespace plat;

namespace {

const char* const kPeerClass = "OrvexIpcPeer";

// The peer's answers: copy data gives kind * 100000 + the sum of its bytes, plus 1 << 40 when
// the record names a window of its parent program as the sender.
class PeerWindow : public Window {
 protected:
  bool onCopyData(std::uint64_t from, const CopyData& cd) override {
    long long sum = 0;
    for (std::size_t i = 0; i < cd.size; ++i) sum += static_cast<const unsigned char*>(cd.data)[i];
    long long answer = cd.kind * 100000LL + sum;
    if (RemoteWindow::fromHandle(from).pid == getppid()) answer += 1LL << 40;
    lastAnswer = answer;
    return true;
  }
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == registerMessage("Peer Add")) return LParam(w) + l;
    if (msg == registerMessage("Peer Sleep")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      return 1;
    }
    if (msg == registerMessage("Peer Quit")) App::instance()->quit(0);
    // Sends and posts "Local Mark" back to the window of the handle in wParam.
    if (msg == registerMessage("Peer Call Back")) {
      LParam r = 0;
      const RemoteWindow back = RemoteWindow::fromHandle(std::uint64_t(w));
      if (!Ipc::send(back, "Local Mark", 7, 9, &r)) return -1;
      return Ipc::post(back, "Local Mark", 8, 9) ? r : -2;
    }
    // Takes an address in lParam, as messages inside one program may: never for other programs.
    if (msg == registerMessage("Peer Pointer")) return l ? *reinterpret_cast<const LParam*>(l) : 0;
    // A name never seen before: its id tells how many names the program has registered.
    if (msg == registerMessage("Peer Next Id")) return LParam(registerMessage("probe " + std::to_string(++probes_)));
    return 0;
  }

 public:
  long long lastAnswer = 0;

 private:
  int probes_ = 0;
};

// Copy data answers TRUE/FALSE; the value of interest travels back through a second message.
class PeerWindowWithAnswer : public PeerWindow {
 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == registerMessage("Peer Last Answer")) return LParam(lastAnswer);
    return PeerWindow::onMessage(msg, w, l);
  }
};

class Local : public Window {
 protected:
  LParam onMessage(MsgId msg, WParam w, LParam) override { return msg == registerMessage("Local Echo") ? LParam(w) : 0; }
  bool onCopyData(std::uint64_t, const CopyData& cd) override { return cd.size == 3; }
};

// Tells whether "Local Mark" came from another program, and what a window it sends the
// message on to (and one of its own messages) sees.
class MarkReceiver : public Window {
 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == registerMessage("Local Mark")) {
      marks.push_back({int(w), Ipc::cameFromOutside(msg, w, l)});
      if (next) {
        forwardedMarked = next->send(msg, w, l) == 1;
        ownMarked = next->send(msg, w + 100, l) == 1;
      }
      return 5;
    }
    return 0;
  }

 public:
  std::vector<std::pair<int, bool>> marks;
  Window* next = nullptr;
  bool forwardedMarked = false;
  bool ownMarked = true;
};

class MarkEcho : public Window {
 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    return msg == registerMessage("Local Mark") && Ipc::cameFromOutside(msg, w, l) ? 1 : 0;
  }
};

}  // namespace

std::string uitest::selfPath() { return QCoreApplication::applicationFilePath().toStdString(); }

int uitest::runIpcPeer(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test that started it
  plat::App app(argc, argv);
  PeerWindowWithAnswer w;
  CreateParams p;
  p.className = kPeerClass;
  p.text = argc > 2 ? argv[2] : "peer";
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  // "Peer Pointer" is registered here but not taken from outside.
  registerMessage("Peer Pointer");
  const std::vector<std::string> accepted = {"Peer Add", "Peer Sleep", "Peer Quit", "PEER LAST ANSWER", "Peer Next Id",
                                             "Peer Call Back"};
  if (!w.create(p) || !Ipc::publish(w.id(), accepted)) return 2;
  // With "children": one child that takes copy data by handle and one that does not.
  PeerWindow taker, other;
  if (argc > 3 && std::string(argv[3]) == "children") {
    if (!taker.createChild(w, {0, 0, 5, 5}, 1) || !other.createChild(w, {5, 0, 10, 5}, 2)) return 3;
    if (!Ipc::acceptCopyDataAtChild(taker.id())) return 4;
    std::printf("children %u %u\n", taker.id(), other.id());
  }
  std::printf("ready %u\n", w.id());
  std::fflush(stdout);
  return app.run();
}

namespace {

class IpcTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  bool startPeer(QProcess& peer, const std::string& title) {
    peer.setProgram(QString::fromStdString(uitest::selfPath()));
    peer.setArguments({"--ipc-peer", QString::fromStdString(title)});
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start();
    if (!peer.waitForStarted(5000)) return false;
    QElapsedTimer t;
    t.start();
    while (!peer.canReadLine()) {
      if (t.elapsed() > 8000 || !peer.waitForReadyRead(8000 - int(t.elapsed()))) return false;
    }
    return peer.readLine().startsWith("ready");
  }
  testsupport::ScopedRuntimeFolder dir_;
};

TEST_F(IpcTest, TwoProgramsFindEachOtherAndExchangeRecords) {
  QProcess peer;
  ASSERT_TRUE(startPeer(peer, "报价 peer"));
  Local me;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  ASSERT_TRUE(me.create(p));

  RemoteWindow rw;
  ASSERT_TRUE(Ipc::findWindow(kPeerClass, "报价 peer", &rw));
  EXPECT_EQ(rw.pid, peer.processId());
  EXPECT_EQ(rw.className, kPeerClass);
  EXPECT_TRUE(Ipc::findWindow("", "报价 peer", nullptr));
  EXPECT_FALSE(Ipc::findWindow(kPeerClass, "another title", nullptr));
  EXPECT_FALSE(Ipc::findWindow("OtherClass", "", nullptr));

  // A copy-data record and its reply.
  const std::string record = "600000";
  LParam r = 0;
  ASSERT_TRUE(Ipc::sendCopyData(rw, me.id(), 1000, record.data(), record.size(), &r));
  EXPECT_EQ(r, 1);
  ASSERT_TRUE(Ipc::send(rw, "Peer Last Answer", 0, 0, &r));
  long long sum = 0;
  for (unsigned char c : record) sum += c;
  EXPECT_EQ(r, LParam(1000 * 100000LL + sum + (1LL << 40)));
  // An empty record (the main program's "closing" notice), and one at the size limit.
  ASSERT_TRUE(Ipc::sendCopyData(rw, 0, 1001, nullptr, 0, &r));
  ASSERT_TRUE(Ipc::send(rw, "Peer Last Answer", 0, 0, &r));
  EXPECT_EQ(r, LParam(1001 * 100000LL));
  std::string big(Ipc::kMaxCopyData, '\x01');
  ASSERT_TRUE(Ipc::sendCopyData(rw, 0, 2, big.data(), big.size(), &r));
  ASSERT_TRUE(Ipc::send(rw, "Peer Last Answer", 0, 0, &r));
  EXPECT_EQ(r, LParam(2 * 100000LL + LParam(Ipc::kMaxCopyData)));
  // Over the limit: refused by the sender.
  big.push_back('\x01');
  EXPECT_FALSE(Ipc::sendCopyData(rw, 0, 2, big.data(), big.size(), &r));

  // Registered messages by name; a window the peer did not publish takes nothing.
  ASSERT_TRUE(Ipc::send(rw, "Peer Add", 40, 2, &r));
  EXPECT_EQ(r, 42);
  RemoteWindow unpublished = rw;
  unpublished.window += 1000;
  EXPECT_FALSE(Ipc::send(unpublished, "Peer Add", 1, 1, &r));

  // The receiver refuses an over-size record on its own as well: it drops the connection.
  {
    QLocalSocket raw;
    raw.connectToServer(QString::fromStdString(dir_.path() + "/" + std::to_string(rw.pid) + ".sock"));
    ASSERT_TRUE(raw.waitForConnected(2000));
    QByteArray header;
    auto put = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) header.append(char((v >> (8 * i)) & 0xFF));
    };
    put(0x4F495043);
    put(3);
    put(rw.window);
    put(std::uint32_t(Ipc::kMaxCopyData + 1000));
    raw.write(header);
    raw.waitForBytesWritten(2000);
    bool dropped = raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(3000);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(raw.bytesAvailable(), 0);
  }

  // A record whose fields run past its end is answered "not handled", and the peer lives on.
  {
    QLocalSocket raw;
    raw.connectToServer(QString::fromStdString(dir_.path() + "/" + std::to_string(rw.pid) + ".sock"));
    ASSERT_TRUE(raw.waitForConnected(2000));
    QByteArray rec;
    auto put = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) rec.append(char((v >> (8 * i)) & 0xFF));
    };
    put(0x4F495043);
    put(2);  // a send of a registered message
    put(rw.window);
    put(4);
    rec.append(char(0xFF));  // a name of 255 bytes in a 4-byte body
    rec.append(char(0));
    rec.append("ab");
    raw.write(rec);
    QByteArray reply;
    while (reply.size() < 25 && raw.waitForReadyRead(3000)) reply += raw.readAll();
    ASSERT_EQ(reply.size(), 25);
    EXPECT_EQ(reply[16], char(0));
  }
  ASSERT_TRUE(Ipc::send(rw, "Peer Add", 1, 2, &r));
  EXPECT_EQ(r, 3);

  // Only the names the window takes from outside reach it: a handler reading lParam as an
  // address never runs for another program's message, posted or sent.
  EXPECT_FALSE(Ipc::send(rw, "Peer Pointer", 0, 8, &r));
  EXPECT_TRUE(Ipc::post(rw, "Peer Pointer", 0, 8));  // delivered, and dropped unseen
  ASSERT_TRUE(Ipc::send(rw, "peer add", 2, 2, &r));  // the peer lives on; names match without case
  EXPECT_EQ(r, 4);

  // Names from outside are not learnt: a thousand unknown ones leave the table as it was.
  LParam before = 0, after = 0;
  ASSERT_TRUE(Ipc::send(rw, "Peer Next Id", 0, 0, &before));
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(Ipc::send(rw, "unknown " + std::to_string(i), 0, 0, &r));
  ASSERT_TRUE(Ipc::send(rw, "Peer Next Id", 0, 0, &after));
  EXPECT_EQ(after, before + 1);

  // A send waits for its reply only as long as asked.
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(Ipc::send(rw, "Peer Sleep", 0, 0, &r, 150));
  EXPECT_LT(t.elapsed(), 500);

  ASSERT_TRUE(Ipc::post(rw, "Peer Quit", 0, 0));
  ASSERT_TRUE(peer.waitForFinished(5000));
  EXPECT_EQ(peer.exitCode(), 0);
  EXPECT_FALSE(Ipc::findWindow(kPeerClass, "", nullptr));
  EXPECT_FALSE(Ipc::send(rw, "Peer Add", 1, 1, &r, 500));
}

// Writes the pieces one by one on a connection of its own to the peer's socket and reads the
// replies that come back, as many as asked for (each one whole, or the read ends).
std::vector<LParam> repliesTo(const std::string& socketPath, const std::vector<std::string>& pieces, std::size_t want) {
  std::vector<LParam> results;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return results;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return results;
  }
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  for (const std::string& piece : pieces)
    if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) != ssize_t(piece.size())) break;
  const std::size_t replySize = ipc::kHeaderSize + ipc::kReplySize;
  std::string in;
  while (results.size() < want) {
    char chunk[64];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    in.append(chunk, std::size_t(n));
    while (in.size() >= replySize && results.size() < want) {
      const std::optional<ipc::Reply> reply = ipc::readReply(std::string_view(in).substr(ipc::kHeaderSize, ipc::kReplySize));
      results.push_back(reply && reply->handled ? LParam(reply->result) : -1);
      in.erase(0, replySize);
    }
  }
  ::close(fd);
  return results;
}

TEST_F(IpcTest, RecordsAreAnsweredHoweverTheirBytesArrive) {
  QProcess peer;
  ASSERT_TRUE(startPeer(peer, "pieces peer"));
  RemoteWindow rw;
  ASSERT_TRUE(Ipc::findWindow(kPeerClass, "pieces peer", &rw));
  const std::string path = dir_.path() + "/" + std::to_string(rw.pid) + ".sock";
  // Only the user's own programs may connect.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0077, 0u);

  const std::string add = ipc::frame(ipc::kSend, rw.window, ipc::messageBody("Peer Add", 40, 2));
  const std::string other = ipc::frame(ipc::kSend, rw.window, ipc::messageBody("Peer Add", 5, 6));
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<LParam> replies;
  };
  const std::vector<Case> cases = {
      {"whole", {add}, {42}},
      {"cut inside the header", {add.substr(0, 3), add.substr(3)}, {42}},
      {"cut after the header", {add.substr(0, ipc::kHeaderSize), add.substr(ipc::kHeaderSize)}, {42}},
      {"cut inside the body", {add.substr(0, add.size() - 1), add.substr(add.size() - 1)}, {42}},
      {"two records in one write", {add + other}, {42, 11}},
      {"the second record cut", {add + other.substr(0, 5), other.substr(5)}, {42, 11}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(repliesTo(path, c.pieces, c.replies.size()), c.replies) << c.name;

  // A connection closed with half a record leaves the peer answering the next one.
  EXPECT_TRUE(repliesTo(path, {add.substr(0, 10)}, 0).empty());
  LParam r = 0;
  ASSERT_TRUE(Ipc::send(rw, "Peer Add", 1, 2, &r));
  EXPECT_EQ(r, 3);
  ASSERT_TRUE(Ipc::post(rw, "Peer Quit", 0, 0));
  ASSERT_TRUE(peer.waitForFinished(5000));
}

TEST_F(IpcTest, APostedCopyDataRecordArrivesWithoutAWait) {
  QProcess peer;
  ASSERT_TRUE(startPeer(peer, "posting peer"));
  RemoteWindow rw;
  ASSERT_TRUE(Ipc::findWindow(kPeerClass, "posting peer", &rw));
  const std::string record = "|abc=1";
  ASSERT_TRUE(Ipc::postCopyData(rw, 0, 1000, record.data(), record.size()));
  long long sum = 0;
  for (unsigned char c : record) sum += c;
  // The post and the question travel on separate connections: ask until the record is in.
  LParam r = 0;
  QElapsedTimer t;
  t.start();
  do {
    ASSERT_TRUE(Ipc::send(rw, "Peer Last Answer", 0, 0, &r));
  } while (r != LParam(1000 * 100000LL + sum) && t.elapsed() < 8000);
  EXPECT_EQ(r, LParam(1000 * 100000LL + sum));
  std::string big(Ipc::kMaxCopyData + 1, '\x01');
  EXPECT_FALSE(Ipc::postCopyData(rw, 0, 2, big.data(), big.size()));
  RemoteWindow gone = rw;
  gone.pid = 0;
  EXPECT_FALSE(Ipc::postCopyData(gone, 0, 2, "x", 1));
  ASSERT_TRUE(Ipc::post(rw, "Peer Quit", 0, 0));
  ASSERT_TRUE(peer.waitForFinished(5000));
}

TEST_F(IpcTest, OwnWindowsArePublishedAndAnsweredWithoutASocket) {
  Local a, child;
  CreateParams p;
  p.className = "OrvexMain";
  p.text = "Orvex";
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  ASSERT_TRUE(a.create(p));
  ASSERT_TRUE(child.createChild(a, {0, 0, 5, 5}, 1));
  EXPECT_FALSE(Ipc::publish(child.id()));  // only top-level windows
  ASSERT_TRUE(Ipc::publish(a.id()));
  RemoteWindow rw;
  ASSERT_TRUE(Ipc::findWindow("OrvexMain", "Orvex", &rw));
  EXPECT_EQ(rw.pid, getpid());
  EXPECT_EQ(rw.window, a.id());
  EXPECT_EQ(RemoteWindow::fromHandle(rw.handle()).window, a.id());
  LParam r = 0;
  ASSERT_TRUE(Ipc::send(rw, "Local Echo", 77, 0, &r));
  EXPECT_EQ(r, 77);
  ASSERT_TRUE(Ipc::sendCopyData(rw, 0, 5, "abc", 3, &r));
  EXPECT_EQ(r, 1);
  // The index follows the title, and forgets a destroyed window.
  a.setText("Orvex 2");
  EXPECT_TRUE(Ipc::findWindow("OrvexMain", "Orvex 2", nullptr));
  a.destroy();
  EXPECT_FALSE(Ipc::findWindow("OrvexMain", "", nullptr));
}

TEST(IpcFolder, ATestProgramPublishesInAFolderOfItsOwn) {
  EXPECT_FALSE(testsupport::ProgramRuntimeFolder().empty());
  EXPECT_EQ(Ipc::runtimeDir(), testsupport::ProgramRuntimeFolder());
}

TEST(IpcFolder, ARuntimeFolderOthersCanEnterIsRefused) {
  const testsupport::ScopedRuntimeFolder restored;  // the program's folder comes back after
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string open = dir.filePath("open").toStdString();
  ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
  chmod(open.c_str(), 0777);
  setenv("ORVEX_RUNTIME_DIR", open.c_str(), 1);
  EXPECT_EQ(Ipc::runtimeDir(), "");
  EXPECT_FALSE(Ipc::findWindow("", "", nullptr));
  std::string fresh = dir.filePath("fresh").toStdString();
  setenv("ORVEX_RUNTIME_DIR", fresh.c_str(), 1);
  EXPECT_EQ(Ipc::runtimeDir(), fresh);  // made, owner-only
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace

namespace {

TEST_F(IpcTest, MessagesFromAnotherProgramCarryTheirMark) {
  QProcess peer;
  ASSERT_TRUE(startPeer(peer, "mark peer"));
  MarkReceiver me;
  MarkEcho child;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  ASSERT_TRUE(me.create(p));
  ASSERT_TRUE(child.create(p));
  me.next = &child;
  ASSERT_TRUE(Ipc::publish(me.id(), {"Local Mark"}));

  // Sent here in this program: no mark.
  EXPECT_EQ(me.send(registerMessage("Local Mark"), 1, 9), 5);
  ASSERT_EQ(me.marks.size(), 1u);
  EXPECT_FALSE(me.marks[0].second);
  EXPECT_FALSE(me.forwardedMarked);
  EXPECT_FALSE(Ipc::cameFromOutside(registerMessage("Local Mark"), 1, 9));

  RemoteWindow rw;
  ASSERT_TRUE(Ipc::findWindow(kPeerClass, "mark peer", &rw));
  const std::uint64_t mine = RemoteWindow{getpid(), me.id(), {}, {}}.handle();
  ASSERT_TRUE(Ipc::post(rw, "Peer Call Back", WParam(mine), 0));
  QElapsedTimer t;
  t.start();
  while (me.marks.size() < 3 && t.elapsed() < 8000) App::processEvents(10);
  ASSERT_EQ(me.marks.size(), 3u);
  // The peer's send and its post are both marked; the send passed on unchanged keeps the mark,
  // the receiver's own message does not get it.
  EXPECT_EQ(me.marks[1], std::make_pair(7, true));
  EXPECT_EQ(me.marks[2], std::make_pair(8, true));
  EXPECT_TRUE(me.forwardedMarked);
  EXPECT_FALSE(me.ownMarked);
  // Once handled, the mark is gone.
  EXPECT_FALSE(Ipc::cameFromOutside(registerMessage("Local Mark"), 7, 9));

  LParam r = 0;
  Ipc::send(rw, "Peer Quit", 0, 0, &r, 2000);
  peer.waitForFinished(5000);
}

}  // namespace

namespace ipctest_child_local {

class CopyCounter : public Window {
 protected:
  bool onCopyData(std::uint64_t, const CopyData& cd) override {
    ++records;
    lastKind = cd.kind;
    return true;
  }

 public:
  int records = 0;
  std::intptr_t lastKind = 0;
};

}  // namespace ipctest_child_local

TEST_F(IpcTest, AChildThatAsksTakesCopyDataFromAnotherProgramButIsNotListed) {
  Local top;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 40, 40};
  ASSERT_TRUE(top.create(p));
  Local child;
  ASSERT_TRUE(child.createChild(top, {0, 0, 20, 20}, 1));
  EXPECT_FALSE(Ipc::acceptCopyDataAtChild(top.id()));  // top-level windows publish
  EXPECT_FALSE(Ipc::acceptCopyDataAtChild(0));
  EXPECT_TRUE(Ipc::acceptCopyDataAtChild(child.id()));

  QProcess peer;
  peer.setProgram(QString::fromStdString(uitest::selfPath()));
  peer.setArguments({"--ipc-peer", "parent", "children"});
  peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  peer.start();
  ASSERT_TRUE(peer.waitForStarted(5000));
  QByteArray out;
  QElapsedTimer t;
  t.start();
  while (!out.contains("ready") && t.elapsed() < 8000) {
    peer.waitForReadyRead(200);
    out += peer.readAll();
  }
  unsigned taker = 0, other = 0;
  ASSERT_EQ(std::sscanf(out.constData(), "children %u %u", &taker, &other), 2) << out.toStdString();
  // Only the top-level window is listed.
  const std::vector<RemoteWindow> listed = Ipc::findWindows("", "");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_NE(listed[0].window, WindowId(taker));

  RemoteWindow to;
  to.pid = peer.processId();
  to.window = WindowId(taker);
  LParam r = 0;
  EXPECT_TRUE(Ipc::sendCopyData(RemoteWindow::fromHandle(to.handle()), 0, 516, "x", 1, &r));
  EXPECT_EQ(r, 1);
  to.window = WindowId(other);
  EXPECT_FALSE(Ipc::sendCopyData(to, 0, 1, "x", 1, &r, 2000));
  // Named messages stay with published windows.
  to.window = WindowId(taker);
  EXPECT_FALSE(Ipc::send(to, "Peer Add", 1, 1, &r, 2000));

  ASSERT_TRUE(Ipc::post(listed[0], "Peer Quit", 0, 0));
  if (!peer.waitForFinished(5000)) peer.kill();
}

namespace {

// Tests of handlers that must refuse addresses from outside send the message as if it came so.
TEST(IpcTestSupport, AMessageSentAsFromOutsideCarriesTheMarkOnlyWhileItIsHandled) {
  MarkReceiver me;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  ASSERT_TRUE(me.create(p));
  EXPECT_EQ(test::sendAsFromOutside(me.id(), registerMessage("Local Mark"), 3, 9), 5);
  EXPECT_EQ(me.send(registerMessage("Local Mark"), 4, 9), 5);
  ASSERT_EQ(me.marks.size(), 2u);
  EXPECT_EQ(me.marks[0], std::make_pair(3, true));
  EXPECT_EQ(me.marks[1], std::make_pair(4, false));
  EXPECT_FALSE(Ipc::cameFromOutside(registerMessage("Local Mark"), 3, 9));
}

}  // namespace
