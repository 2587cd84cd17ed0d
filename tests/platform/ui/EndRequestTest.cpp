// The system's request to end (SIGTERM and the like) reaches the program as one call on the UI
// thread, wherever the signal landed, and the program ends within the bound even when that call
// never runs; after the first request the signals have the system's handling again, so a second
// one ends a program whose own end is stuck. The end is caught by the exit hook.
#include <gtest/gtest.h>

#include "platform/system/ExitProcess.h"
#include "platform/ui/App.h"
#include "platform/ui/EndRequest.h"
#include "UiTestUtil.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace endrequesttest_local {

constexpr int kBoundMs = 20;

bool HasSystemHandling(int signal) {
  struct sigaction now = {};
  return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}

class EndRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::setExitProcessHookForTests([this](int code) { exitCode.store(code); });
  }
  void TearDown() override {
    plat::setEndRequestHandler(nullptr, 0);
    plat::setExitProcessHookForTests(nullptr);
  }
  // Waits without turning the UI thread's loop, as a program whose UI thread is stuck.
  bool EndedWithoutTheLoop(int timeoutMs = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (exitCode.load() < 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return exitCode.load() >= 0;
  }
  std::atomic<int> exitCode{-1};
};

TEST_F(EndRequestTest, ASignalOnAWorkerBecomesOneCallOnTheUiThreadAndTheBoundEndsTheProcess) {
  int calls = 0;
  bool onUi = false;
  ASSERT_TRUE(plat::setEndRequestHandler(
      [&] {
        ++calls;
        onUi = plat::App::isUiThread();
      },
      kBoundMs));
  EXPECT_FALSE(HasSystemHandling(SIGTERM));
  std::thread worker([] { ::raise(SIGTERM); });
  worker.join();
  EXPECT_EQ(calls, 0) << "the handler waits for the UI thread's loop";
  EXPECT_TRUE(uitest::waitFor([&] { return calls == 1 && exitCode.load() >= 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onUi);
  EXPECT_EQ(exitCode.load(), 128 + SIGTERM);
  // Taken once: the next request ends the process as if none were handled.
  for (int s : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(HasSystemHandling(s)) << s;
}

TEST_F(EndRequestTest, AStuckUiThreadStillEndsWithinTheBound) {
  int calls = 0;
  ASSERT_TRUE(plat::setEndRequestHandler([&] { ++calls; }, kBoundMs));
  ::raise(SIGHUP);
  ASSERT_TRUE(EndedWithoutTheLoop()) << "no end while the UI thread did not turn";
  EXPECT_EQ(exitCode.load(), 128 + SIGHUP);
  EXPECT_EQ(calls, 0);
  // The call still waits in the queue; it runs once, however late.
  EXPECT_TRUE(uitest::waitFor([&] { return calls == 1; }));
}

TEST_F(EndRequestTest, EachKindIsHeardAgainOnceSetAgainAndANullHandlerGivesThemBack) {
  for (int s : {SIGINT, SIGTERM}) {
    exitCode = -1;
    int calls = 0;
    ASSERT_TRUE(plat::setEndRequestHandler([&] { ++calls; }, kBoundMs));
    ::raise(s);
    EXPECT_TRUE(uitest::waitFor([&] { return calls == 1 && exitCode.load() == 128 + s; })) << s;
  }
  ASSERT_TRUE(plat::setEndRequestHandler([] {}, kBoundMs));
  EXPECT_FALSE(HasSystemHandling(SIGHUP));
  ASSERT_TRUE(plat::setEndRequestHandler(nullptr, 0));
  for (int s : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(HasSystemHandling(s)) << s;
}

}  // namespace endrequesttest_local
