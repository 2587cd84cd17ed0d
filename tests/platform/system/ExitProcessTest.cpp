#include "platform/system/ExitProcess.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A static object whose destructor would write to stderr if it ran at the end.
struct LoudAtExit {
  bool armed = false;
  ~LoudAtExit() {
    if (armed) std::fprintf(stderr, "static destructor ran\n");
  }
};
LoudAtExit g_loud;

}  // namespace

TEST(ExitProcessTest, EndsAtOnceWithTheCodeAndNoStaticDestructors) {
  EXPECT_EXIT(
      {
        g_loud.armed = true;
        plat::exitProcess(7);
      },
      ::testing::ExitedWithCode(7), "^$");
  EXPECT_EXIT(plat::exitProcess(0), ::testing::ExitedWithCode(0), "");
}

TEST(ExitProcessTest, HookTakesTheCallAndReturns) {
  int seen = -1;
  plat::setExitProcessHookForTests([&](int code) { seen = code; });
  plat::exitProcess(3);
  plat::setExitProcessHookForTests(nullptr);
  EXPECT_EQ(seen, 3);
}
