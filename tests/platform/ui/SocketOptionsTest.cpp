// Buffer sizes of a connected socket, and a send notification asked for while there is room.
#include <gtest/gtest.h>

#include "platform/ui/Socket.h"
#include "UiTestUtil.h"

namespace {

class Counting : public plat::AsyncSocket {
 public:
  int sends = 0;
  bool connected = false;

 protected:
  void onConnect(int error) override { connected = error == 0; }
  void onSend(int) override { ++sends; }
};

class Listener : public plat::AsyncSocket {
 public:
  plat::AsyncSocket peer;

 protected:
  void onAccept(int) override { accept(peer); }
};

TEST(SocketOptions, BufferSizesAndArmedSendNotifications) {
  Listener server;
  ASSERT_TRUE(server.listen("127.0.0.1", 0));
  Counting client;
  EXPECT_FALSE(client.setBufferSizes(30720, 30720));  // no socket yet
  EXPECT_EQ(client.sendBufferSize(), 0);
  EXPECT_FALSE(client.setLinger(true, 0));
  ASSERT_TRUE(client.connect("127.0.0.1", server.localPort()));
  ASSERT_TRUE(uitest::waitFor([&] { return client.connected && client.sends == 1; }));
  EXPECT_TRUE(client.setBufferSizes(30720, 30720));
  // The kernel keeps at least what was asked (Linux doubles it for its bookkeeping).
  EXPECT_GE(client.sendBufferSize(), 30720);
  EXPECT_GE(client.receiveBufferSize(), 30720);
  EXPECT_LT(client.sendBufferSize(), 4 * 30720);
  EXPECT_EQ(client.lingerSeconds(), -1);
  EXPECT_TRUE(client.setLinger(true, 0));
  EXPECT_EQ(client.lingerSeconds(), 0);
  EXPECT_TRUE(client.setLinger(false, 0));
  EXPECT_EQ(client.lingerSeconds(), -1);

  // Without a would-block no further notification comes by itself; armSend asks for one.
  uitest::waitFor([] { return false; }, 100);
  EXPECT_EQ(client.sends, 1);
  client.armSend();
  ASSERT_TRUE(uitest::waitFor([&] { return client.sends == 2; }));
  uitest::waitFor([] { return false; }, 100);
  EXPECT_EQ(client.sends, 2);
}

}  // namespace
