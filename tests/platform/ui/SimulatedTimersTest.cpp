// The simulated clock of window timers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace SimulatedTimersTest_local {

using namespace plat;

class ClockWindow : public Window {
 public:
  std::vector<std::pair<std::uint32_t, std::uint64_t>> fired;  // id and the clock then
  bool rearm = false;

 protected:
  void onTimer(std::uint32_t id) override {
    fired.push_back({id, test::simulatedTimeMs()});
    if (rearm && id == 1) {
      killTimer(1);
      setTimer(2, 60000, true);
    }
  }
};

bool createClockWindow(Window& w) {
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 10, 10};
  return w.create(p);
}

class SimulatedTimers : public ::testing::Test {
 protected:
  void SetUp() override { test::useSimulatedTimers(true); }
  void TearDown() override { test::useSimulatedTimers(false); }
};

TEST_F(SimulatedTimers, FireInDueOrderAtTheirTimes) {
  ClockWindow w;
  ASSERT_TRUE(createClockWindow(w));
  w.setTimer(1, 300);
  w.setTimer(2, 500, true);
  EXPECT_EQ(test::advanceSimulatedTime(299), 0);
  EXPECT_EQ(test::advanceSimulatedTime(1001), 5);  // 1 at 300, 600, 900, 1200; 2 at 500
  const std::vector<std::pair<std::uint32_t, std::uint64_t>> expected = {
      {1, 300}, {2, 500}, {1, 600}, {1, 900}, {1, 1200}};
  EXPECT_EQ(w.fired, expected);
  EXPECT_EQ(test::simulatedTimeMs(), 1300u);
  EXPECT_TRUE(w.killTimer(1));
  EXPECT_FALSE(w.killTimer(2));  // the one-shot timer is gone
  EXPECT_EQ(test::advanceSimulatedTime(10000), 0);
}

TEST_F(SimulatedTimers, TimerArmedByAHandlerCountsFromThen) {
  ClockWindow w;
  ASSERT_TRUE(createClockWindow(w));
  w.rearm = true;
  w.setTimer(1, 1000);
  test::advanceSimulatedTime(60999);
  ASSERT_EQ(w.fired.size(), 1u);
  test::advanceSimulatedTime(1);
  ASSERT_EQ(w.fired.size(), 2u);
  EXPECT_EQ(w.fired[1], (std::pair<std::uint32_t, std::uint64_t>{2, 61000}));
  test::advanceSimulatedTime(600000);
  EXPECT_EQ(w.fired.size(), 2u);
}

TEST_F(SimulatedTimers, TimersAndTickCountRunOnTheTestClock) {
  // A 3-second timer is due when the test clock has moved 3 s, whichever call moved it, and
  // its handler reads the due time from tickCount().
  struct TickWindow : Window {
    std::vector<std::uint64_t> ticks;
    void onTimer(std::uint32_t) override { ticks.push_back(tickCount()); }
  } w;
  ASSERT_TRUE(createClockWindow(w));
  EXPECT_EQ(tickCount(), 0u);
  w.setTimer(1, 3000);
  EXPECT_EQ(test::advanceTestClock(2999), 0);
  EXPECT_EQ(tickCount(), 2999u);
  EXPECT_EQ(test::advanceTestClock(1), 1);
  EXPECT_EQ(test::advanceSimulatedTime(3500), 1);
  EXPECT_EQ(w.ticks, (std::vector<std::uint64_t>{3000, 6000}));
  EXPECT_EQ(tickCount(), 6500u);
  EXPECT_EQ(test::simulatedTimeMs(), 6500u);
}

TEST_F(SimulatedTimers, GoneWindowsGetNothing) {
  auto w = std::make_unique<ClockWindow>();
  ASSERT_TRUE(createClockWindow(*w));
  const WindowId id = w->id();
  w->setTimer(7, 10);
  EXPECT_TRUE(test::hasSimulatedTimer(id, 7));
  w.reset();
  EXPECT_EQ(test::advanceSimulatedTime(100), 0);
  EXPECT_FALSE(test::hasSimulatedTimer(id, 7));
}

TEST_F(SimulatedTimers, IntervalOfRunningTimers) {
  ClockWindow w;
  ASSERT_TRUE(createClockWindow(w));
  EXPECT_EQ(test::simulatedTimerInterval(w.id(), 3), 0u);
  w.setTimer(3, 500);
  EXPECT_EQ(test::simulatedTimerInterval(w.id(), 3), 500u);
  w.setTimer(3, 1000);  // re-arming replaces the period
  EXPECT_EQ(test::simulatedTimerInterval(w.id(), 3), 1000u);
  w.killTimer(3);
  EXPECT_EQ(test::simulatedTimerInterval(w.id(), 3), 0u);
}

}  // namespace SimulatedTimersTest_local
