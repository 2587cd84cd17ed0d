// Timers that call a procedure with their id instead of the window's onTimer.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestUtil.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace TimerProcTest_local {

using namespace plat;

struct Call {
  WindowId window;
  MsgId msg;
  std::uint32_t id;
};
std::vector<Call> g_calls;
int g_onTimer = 0;

void recordProc(WindowId window, MsgId msg, std::uint32_t id, std::uint32_t) { g_calls.push_back({window, msg, id}); }

void killingProc(WindowId window, MsgId msg, std::uint32_t id, std::uint32_t) {
  g_calls.push_back({window, msg, id});
  killTimer(window, id);
}

class CountingWindow : public Window {
 protected:
  void onTimer(std::uint32_t) override { ++g_onTimer; }
};

class TimerProcs : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_onTimer = 0;
    test::useSimulatedTimers(true);
    CreateParams p;
    p.style = WS_POPUP;
    p.rect = {0, 0, 10, 10};
    ASSERT_TRUE(w.create(p));
  }
  void TearDown() override {
    w.destroy();
    test::useSimulatedTimers(false);
  }
  CountingWindow w;
};

TEST_F(TimerProcs, ExpiryCallsTheProcedureWithItsIdNotOnTimer) {
  ASSERT_TRUE(w.setTimer(0x1234, 100, &recordProc));
  test::advanceSimulatedTime(250);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].window, w.id());
  EXPECT_EQ(g_calls[0].msg, WM_TIMER);
  EXPECT_EQ(g_calls[1].id, 0x1234u);
  EXPECT_EQ(g_onTimer, 0);
}

TEST_F(TimerProcs, KillTimerStopsTheProcedureAndAPlainTimerOfTheIdGoesToOnTimer) {
  ASSERT_TRUE(w.setTimer(7, 50, &recordProc));
  EXPECT_TRUE(w.killTimer(7));
  test::advanceSimulatedTime(200);
  EXPECT_TRUE(g_calls.empty());
  ASSERT_TRUE(w.setTimer(8, 50, &recordProc));
  ASSERT_TRUE(w.setTimer(8, 50));  // replaces the procedure timer
  test::advanceSimulatedTime(60);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(g_onTimer, 1);
}

TEST_F(TimerProcs, ProcedureThatKillsItsTimerRunsOnceAndOneShotsRunOnce) {
  ASSERT_TRUE(w.setTimer(3, 10, &killingProc));
  ASSERT_TRUE(w.setTimer(4, 10, &recordProc, true));
  test::advanceSimulatedTime(100);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].id, 3u);
  EXPECT_EQ(g_calls[1].id, 4u);
  // The one-shot's procedure is gone: a plain message with its id reaches onTimer.
  w.send(WM_TIMER, 4, 0);
  EXPECT_EQ(g_onTimer, 1);
}

TEST_F(TimerProcs, DestroyedWindowCallsNothingAndNullProcedureIsRefused) {
  EXPECT_FALSE(w.setTimer(5, 10, TimerProc(nullptr)));
  ASSERT_TRUE(w.setTimer(5, 10, &recordProc));
  w.destroy();
  test::advanceSimulatedTime(100);
  EXPECT_TRUE(g_calls.empty());
}

TEST(TimerProcsRealLoop, EventLoopTimerCallsTheProcedure) {
  g_calls.clear();
  CountingWindow w;
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  ASSERT_TRUE(w.create(p));
  ASSERT_TRUE(w.setTimer(9, 5, &recordProc, true));
  ASSERT_TRUE(uitest::waitFor([] { return !g_calls.empty(); }));
  App::processEvents(20);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].id, 9u);
}

}  // namespace TimerProcTest_local
