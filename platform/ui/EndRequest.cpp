#include "platform/ui/EndRequest.h"

#include "platform/system/ExitProcess.h"
#include "platform/ui/App.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler only writes the signal's number to this pipe; a thread of its own reads
// it, so the bound runs even while the UI thread is blocked or the program is in exit().
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_taken{false};

// Never destroyed: the watcher may still run while static objects go at exit.
struct Pending {
  std::mutex lock;
  std::function<void()> handler;
  int boundMs = 0;
};
Pending& pending() {
  static Pending* p = new Pending;
  return *p;
}

void setDisposition(void (*action)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : kEndSignals) ::sigaction(s, &sa, nullptr);
}

extern "C" void onEndSignal(int signal) {
  const int saved = errno;
  if (!g_taken.exchange(true)) {
    // Taken once: the next request meets the system's handling and ends the process.
    setDisposition(SIG_DFL);
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  }
  errno = saved;
}

void watch() {
  for (;;) {
    char signal = 0;
    const ssize_t n = ::read(g_pipe[0], &signal, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return;
    std::function<void()> handler;
    int boundMs = 0;
    {
      std::lock_guard<std::mutex> guard(pending().lock);
      handler = std::move(pending().handler);
      pending().handler = nullptr;
      boundMs = pending().boundMs;
    }
    if (handler) App::postTask(std::move(handler));
    std::this_thread::sleep_for(std::chrono::milliseconds(boundMs));
    exitProcess(128 + int(signal));
  }
}

bool startWatcher() {
  static const bool started = [] {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return false;
    std::thread(watch).detach();
    return true;
  }();
  return started;
}

}  // namespace

bool setEndRequestHandler(std::function<void()> handler, int boundMs) {
  if (!handler) {
    setDisposition(SIG_DFL);
    std::lock_guard<std::mutex> guard(pending().lock);
    pending().handler = nullptr;
    return true;
  }
  if (!App::instance() || !startWatcher()) return false;
  {
    std::lock_guard<std::mutex> guard(pending().lock);
    pending().handler = std::move(handler);
    pending().boundMs = boundMs > 0 ? boundMs : 0;
  }
  g_taken.store(false);
  setDisposition(onEndSignal);
  return true;
}

}  // namespace plat
