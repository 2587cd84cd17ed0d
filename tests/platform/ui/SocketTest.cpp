// Loopback sockets deliver their events on the thread that owns them; name resolution.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Socket.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

// Records every event with the thread it arrived on.
class Recorder : public AsyncSocket {
 public:
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  std::string received;
  std::function<void()> whenClosed;
  std::function<void()> whenAccept;
  std::function<void()> whenWritable;
  int connectError = -1;

 protected:
  void note(const std::string& e) {
    events.push_back(e);
    threads.push_back(std::this_thread::get_id());
  }
  void onConnect(int error) override {
    connectError = error;
    note(error ? "connect-failed" : "connected");
  }
  void onReceive(int) override {
    char buf[65536];
    long n = receive(buf, sizeof buf);
    if (n > 0) received.append(buf, std::size_t(n));
    if (events.empty() || events.back() != "readable") note("readable");
  }
  void onSend(int) override {
    if (events.empty() || events.back() != "writable") note("writable");
    if (whenWritable) whenWritable();
  }
  void onClose(int error) override {
    note(error ? "broken" : "closed");
    if (whenClosed) whenClosed();
  }
  void onAccept(int) override {
    note("accept");
    if (whenAccept) whenAccept();
  }
};

TEST(Socket, LoopbackPairDeliversConnectedReadableAndClosedOnTheOwningThread) {
  std::vector<std::string> clientEvents, serverEvents;
  std::string clientGot;
  bool sameThread = false;
  std::thread::id owner;
  std::thread worker([&] {
    owner = std::this_thread::get_id();
    LocalLoop loop;
    Recorder server, conn, client;
    ASSERT_TRUE(server.listen("127.0.0.1", 0));
    std::uint16_t port = server.localPort();
    ASSERT_NE(port, 0);
    server.whenAccept = [&] {
      ASSERT_TRUE(server.accept(conn));
      EXPECT_EQ(conn.peerAddress(), "127.0.0.1");
      const char hello[] = "hello from the stand-in server";
      EXPECT_EQ(conn.send(hello, sizeof hello - 1), long(sizeof hello - 1));
      conn.close();
    };
    client.whenClosed = [&] { loop.exit(0); };
    ASSERT_TRUE(client.connect("127.0.0.1", port));
    EXPECT_EQ(loop.exec(), 0);
    clientEvents = client.events;
    serverEvents = server.events;
    clientGot = client.received;
    sameThread = true;
    for (auto& t : client.threads) sameThread = sameThread && t == owner;
    for (auto& t : server.threads) sameThread = sameThread && t == owner;
    EXPECT_FALSE(client.isConnected());
  });
  worker.join();
  std::vector<std::string> want = {"connected", "writable", "readable", "closed"};
  EXPECT_EQ(clientEvents, want);
  EXPECT_EQ(serverEvents, std::vector<std::string>{"accept"});
  EXPECT_EQ(clientGot, "hello from the stand-in server");
  EXPECT_TRUE(sameThread);
}

TEST(Socket, WritableFollowsAFullSendBufferAndEverythingArrives) {
  Recorder server, conn, client;
  ASSERT_TRUE(server.listen("127.0.0.1", 0));
  server.whenAccept = [&] { server.accept(conn); };
  const std::size_t total = 8 << 20;
  std::size_t sent = 0;
  int wouldBlock = 0;
  std::string chunk(256 * 1024, 'x');
  client.whenWritable = [&] {
    while (sent < total) {
      long n = client.send(chunk.data(), std::min(chunk.size(), total - sent));
      if (n < 0) {
        EXPECT_EQ(client.lastError(), EWOULDBLOCK);
        ++wouldBlock;
        return;  // onSend comes again when there is room
      }
      sent += std::size_t(n);
    }
    client.shutdownSend();
  };
  bool closed = false;
  conn.whenClosed = [&] { closed = true; };
  ASSERT_TRUE(client.connect("127.0.0.1", server.localPort()));
  ASSERT_TRUE(uitest::waitFor([&] { return closed; }, 10000));
  EXPECT_EQ(conn.received.size(), total);
  EXPECT_GT(wouldBlock, 0);
}

TEST(Socket, RefusedConnectionReportsTheError) {
  std::uint16_t port;
  {
    Recorder probe;
    ASSERT_TRUE(probe.listen("127.0.0.1", 0));
    port = probe.localPort();
  }
  Recorder client;
  ASSERT_TRUE(client.connect("127.0.0.1", port));
  ASSERT_TRUE(uitest::waitFor([&] { return client.connectError >= 0; }));
  EXPECT_EQ(client.connectError, ECONNREFUSED);
  EXPECT_EQ(client.events, std::vector<std::string>{"connect-failed"});
  EXPECT_FALSE(client.isOpen());
  EXPECT_EQ(client.send("x", 1), -1);
  Recorder bad;
  EXPECT_FALSE(bad.listen("not an address", 0));
}

// A loopback server takes the connect within the call: it is told at once, and once; a refused
// one is left to the loop, which tells the error as before.
TEST(Socket, AConnectMadeWithinTheCallIsToldAtOnceAndOnlyOnce) {
  struct Case {
    const char* what;
    bool listening;
    bool told;
    std::vector<std::string> atOnce;
    std::vector<std::string> afterTheLoop;
  } cases[] = {
      {"a listening server", true, true, {"connected", "writable"}, {"connected", "writable"}},
      {"nobody listening", false, false, {}, {"connect-failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder server;
    ASSERT_TRUE(server.listen("127.0.0.1", 0));
    const std::uint16_t port = server.localPort();
    if (!c.listening) server.close();
    Recorder client;
    ASSERT_TRUE(client.connect("127.0.0.1", port));
    EXPECT_EQ(client.tellConnectIfMade(), c.told);
    EXPECT_EQ(client.events, c.atOnce);
    EXPECT_EQ(client.isConnected(), c.listening);
    EXPECT_FALSE(client.tellConnectIfMade()) << "nothing more to tell";
    // The loop tells nothing twice: a refused connect once, a made one not again.
    uitest::waitFor([&] { return client.events.size() > c.atOnce.size(); }, 200);
    EXPECT_EQ(client.events, c.afterTheLoop);
  }
}

TEST(Resolve, BlockingAndInTheBackgroundOnTheCallingThread) {
  std::vector<std::string> addrs;
  ASSERT_TRUE(resolveHost("127.0.0.1", &addrs));
  EXPECT_EQ(addrs, std::vector<std::string>{"127.0.0.1"});
  ASSERT_TRUE(resolveHost("localhost", &addrs));
  EXPECT_NE(std::find(addrs.begin(), addrs.end(), "127.0.0.1"), addrs.end());
  EXPECT_FALSE(resolveHost("", &addrs));

  bool called = false, ok = false;
  std::thread::id where;
  ResolveToken t = resolveHostAsync("localhost", [&](bool good, std::vector<std::string> a) {
    called = true;
    ok = good && !a.empty();
    where = std::this_thread::get_id();
  });
  ASSERT_TRUE(uitest::waitFor([&] { return called; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(where, std::this_thread::get_id());
  // A cancelled request never calls back.
  bool late = false;
  {
    ResolveToken gone = resolveHostAsync("localhost", [&](bool, std::vector<std::string>) { late = true; });
  }
  App::processEvents(50);
  EXPECT_FALSE(late);
}

}  // namespace
