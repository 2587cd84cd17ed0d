// The simulated window timers: timers armed while they are on fire only when a test moves the
// test clock on, in the order of their due times.
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowInternal.h"

#include <cstdint>
#include <map>
#include <utility>

namespace plat {
namespace {

struct SimTimer {
  std::uint64_t due = 0;
  std::uint64_t seq = 0;  // arming order breaks ties
  std::uint32_t elapse = 0;
  bool oneShot = false;
};

struct SimClock {
  bool on = false;
  std::uint64_t seq = 0;
  std::map<std::pair<WindowId, std::uint32_t>, SimTimer> timers;
};

SimClock& simClock() {
  static SimClock clock;
  return clock;
}

}  // namespace

namespace detail {

bool simulatedTimersOn() { return simClock().on; }

bool setSimulatedTimer(WindowId window, std::uint32_t timerId, std::uint32_t elapseMs, bool oneShot) {
  SimClock& c = simClock();
  // A zero period would fire for ever within one advance; the event loop treats it as "soon".
  const std::uint32_t elapse = elapseMs == 0 ? 1 : elapseMs;
  c.timers[{window, timerId}] = SimTimer{test::testClockMs() + elapse, ++c.seq, elapse, oneShot};
  return true;
}

bool killSimulatedTimer(WindowId window, std::uint32_t timerId) {
  return simClock().timers.erase({window, timerId}) > 0;
}

void killSimulatedTimers(WindowId window) {
  auto& timers = simClock().timers;
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.first == window)
      it = timers.erase(it);
    else
      ++it;
  }
}

bool simulatedTimerArmed(WindowId window, std::uint32_t timerId) {
  return simClock().timers.count({window, timerId}) > 0;
}

}  // namespace detail

namespace {

// Moves the test clock to each due time in turn and fires what is due there.
int advanceWithTimers(std::uint64_t ms) {
  SimClock& c = simClock();
  const std::uint64_t end = test::testClockMs() + ms;
  int fired = 0;
  for (;;) {
    auto next = c.timers.end();
    for (auto it = c.timers.begin(); it != c.timers.end(); ++it) {
      if (it->second.due > end) continue;
      if (next == c.timers.end() || it->second.due < next->second.due ||
          (it->second.due == next->second.due && it->second.seq < next->second.seq))
        next = it;
    }
    if (next == c.timers.end()) break;
    const auto key = next->first;
    const std::uint64_t now = next->second.due;
    detail::setTestClockMs(now);
    if (next->second.oneShot) {
      c.timers.erase(next);
    } else {
      next->second.due = now + next->second.elapse;
      next->second.seq = ++c.seq;
    }
    if (!Window::fromId(key.first)) {
      c.timers.erase(key);
      continue;
    }
    sendMessage(key.first, WM_TIMER, key.second, 0);
    ++fired;
  }
  detail::setTestClockMs(end);
  return fired;
}

}  // namespace

namespace test {

void useSimulatedTimers(bool on) {
  SimClock& c = simClock();
  c.on = on;
  c.timers.clear();
  useTestClock(on);
  detail::setTestClockAdvancer(on ? advanceWithTimers : nullptr);
}

std::uint64_t simulatedTimeMs() { return testClockMs(); }

int advanceSimulatedTime(std::uint64_t ms) { return advanceTestClock(ms); }

bool hasSimulatedTimer(WindowId window, std::uint32_t timerId) {
  return simClock().timers.count({window, timerId}) > 0;
}

std::uint32_t simulatedTimerInterval(WindowId window, std::uint32_t timerId) {
  const auto& timers = simClock().timers;
  const auto it = timers.find({window, timerId});
  return it == timers.end() ? 0 : it->second.elapse;
}

}  // namespace test
}  // namespace plat
