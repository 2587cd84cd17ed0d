// The system's request to end (SIGTERM and the like) reaches the program as one call on the UI
// thread, wherever the signal landed; after it the signal has the system's handling again, so
// a second request ends a program whose own end is stuck.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/EndRequest.h"
#include "UiTestUtil.h"

#include <csignal>
#include <thread>

namespace endrequesttest_local {

bool HasSystemHandling(int signal) {
  struct sigaction now = {};
  return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}

TEST(EndRequestTest, ASignalOnAWorkerBecomesOneCallOnTheUiThread) {
  int calls = 0;
  bool onUi = false;
  ASSERT_TRUE(plat::setEndRequestHandler([&] {
    ++calls;
    onUi = plat::App::isUiThread();
  }));
  EXPECT_FALSE(HasSystemHandling(SIGTERM));
  std::thread worker([] { ::raise(SIGTERM); });
  worker.join();
  EXPECT_EQ(calls, 0) << "the handler waits for the UI thread's loop";
  EXPECT_TRUE(uitest::waitFor([&] { return calls == 1; }));
  EXPECT_TRUE(onUi);
  // Taken once: the next request ends the process as if none were handled.
  for (int s : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(HasSystemHandling(s)) << s;
}

TEST(EndRequestTest, EachKindOfRequestIsHeardAndANullHandlerGivesThemBack) {
  for (int s : {SIGINT, SIGHUP}) {
    int calls = 0;
    ASSERT_TRUE(plat::setEndRequestHandler([&] { ++calls; }));
    ::raise(s);
    EXPECT_TRUE(uitest::waitFor([&] { return calls == 1; })) << s;
  }
  ASSERT_TRUE(plat::setEndRequestHandler([] {}));
  EXPECT_FALSE(HasSystemHandling(SIGHUP));
  ASSERT_TRUE(plat::setEndRequestHandler(nullptr));
  EXPECT_TRUE(HasSystemHandling(SIGHUP));
  EXPECT_TRUE(HasSystemHandling(SIGTERM));
}

}  // namespace endrequesttest_local
