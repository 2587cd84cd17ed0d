// A non-blocking TCP socket whose events arrive on the thread that connected it (or made it
// listen, or accepted it); that thread runs an event loop: the App's, or a LocalLoop of its
// own. And name resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class AsyncSocket {
 public:
  AsyncSocket();
  virtual ~AsyncSocket();  // closes
  AsyncSocket(const AsyncSocket&) = delete;
  AsyncSocket& operator=(const AsyncSocket&) = delete;

  // Starts connecting to a numeric IPv4 address or a host name (resolved first, blocking);
  // onConnect follows with 0 or the error. false when it failed at once (lastError()).
  bool connect(const std::string& host, std::uint16_t port);
  // A connect started that is made already (a near server answers within the call) is told
  // now, onConnect and then onSend as the loop would, instead of on the loop's next pass;
  // false when it is still on its way or failed, which the loop tells as before.
  bool tellConnectIfMade();
  // Listens on an address ("127.0.0.1"); port 0 picks a free one (localPort()).
  bool listen(const std::string& address, std::uint16_t port, int backlog = 16);
  // Takes a waiting connection (call from onAccept) into `into`, which must be closed.
  bool accept(AsyncSocket& into);
  // Bytes sent, or -1 (lastError() EWOULDBLOCK: onSend follows when there is room again).
  long send(const void* data, std::size_t size);
  // Bytes read, 0 when the peer closed, -1 on error (EWOULDBLOCK: nothing there yet).
  long receive(void* buffer, std::size_t size);
  void shutdownSend();
  // Kernel send and receive buffer sizes of a made socket; false when it has none.
  bool setBufferSizes(int sendBytes, int receiveBytes);
  // Lingering on close: on with 0 seconds resets the connection at close instead of a graceful
  // end; false without a socket.
  bool setLinger(bool on, int seconds);
  // Seconds of lingering in force, -1 when off or without a socket.
  int lingerSeconds() const;
  // The sizes in force (the kernel may round them up); 0 without a socket.
  int sendBufferSize() const;
  int receiveBufferSize() const;
  // Asks for one more onSend, as soon as there is room (at once when there is room now).
  void armSend();
  void close();
  bool isOpen() const;
  bool isConnected() const;
  int lastError() const;  // an errno value
  std::uint16_t localPort() const;
  std::string peerAddress() const;

 protected:
  virtual void onConnect(int error) {}  // 0: connected
  virtual void onReceive(int error) {}  // data waiting
  virtual void onSend(int error) {}     // room to send again (also right after connecting)
  virtual void onClose(int error) {}    // the peer closed (0) or the connection broke
  virtual void onAccept(int error) {}   // a connection waits on a listening socket

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// A TCP client for a worker thread that runs no event loop: a non-blocking connect waited for
// in slices, then read, connect and close events waited for with a time-out, as a Windows
// socket with an event attached reports them (connect and close once each).
class TcpClient {
 public:
  enum Event : unsigned { kRead = 1, kConnect = 2, kClose = 4 };
  enum class ConnectState { connected, pending, failed };

  TcpClient() = default;
  ~TcpClient();  // closes
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Closes any previous socket and starts connecting to a dotted IPv4 address; false when the
  // attempt failed at once (lastError()).
  bool startConnect(const std::string& ipv4, std::uint16_t port);
  // Waits up to timeoutMs for the connect started last to end.
  ConnectState waitConnected(int timeoutMs);
  // Waits up to timeoutMs for events; the set (Event bits), 0 on a time-out, -1 without a
  // connected socket or on a failed wait.
  int waitEvents(int timeoutMs);
  // Bytes that can be read at once; -1 on failure.
  long bytesWaiting() const;
  // Bytes read, 0 when the peer closed, -1 on error (lastError() EWOULDBLOCK: nothing there).
  long receive(void* buffer, std::size_t size);
  // Sends everything, waiting for room up to timeoutMs in all; the bytes sent, -1 on error.
  long send(const void* data, std::size_t size, int timeoutMs = 5000);
  // TCP keep-alive: first probe after idleMs of silence, then every intervalMs.
  bool setKeepAlive(int idleMs, int intervalMs);
  // Keep-alive probe timing in force (milliseconds), false without a socket.
  bool keepAlive(int* idleMs, int* intervalMs) const;
  void shutdownBoth();
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int lastError() const { return error_; }

 private:
  int fd_ = -1;
  bool connecting_ = false;
  bool connectReported_ = true;
  bool closeReported_ = false;
  int error_ = 0;
};

// Blocking: IPv4 addresses (dotted) of a host name or numeric address; false when none.
bool resolveHost(const std::string& host, std::vector<std::string>* addresses);
// In the background; done runs on the calling thread (its event loop must run) unless the
// returned token is cancelled or destroyed first.
class ResolveToken {
 public:
  ResolveToken() = default;
  ~ResolveToken() { cancel(); }
  ResolveToken(ResolveToken&&) noexcept = default;
  ResolveToken& operator=(ResolveToken&& o) noexcept {
    cancel();
    state_ = std::move(o.state_);
    return *this;
  }
  void cancel();

 private:
  friend ResolveToken resolveHostAsync(const std::string&,
                                       std::function<void(bool, std::vector<std::string>)>);
  std::shared_ptr<struct ResolveState> state_;
};
ResolveToken resolveHostAsync(const std::string& host,
                              std::function<void(bool ok, std::vector<std::string> addresses)> done);

}  // namespace plat
