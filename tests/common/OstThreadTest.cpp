#include "common/OstThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A worker as the grids and connection holders run one: a loop that polls for the stop.
class Worker : public OstThread {
public:
  ~Worker() override { Stop(); }

  void Start(bool withEvent, std::atomic<int>* runFlag) {
    if (withEvent) m_stopEvent = std::make_unique<OstStopEvent>();
    m_pRunFlag = runFlag;
    m_thread = std::thread([this] {
      while (!IsStopRequested(20)) {
        ++loops;
        if (!m_stopEvent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ended = true;
    });
  }

  std::atomic<int> loops{0};
  std::atomic<bool> ended{false};
  bool HasEvent() const { return m_stopEvent != nullptr; }
};

}  // namespace

TEST(OstThread, StopOnAFreshObjectChangesNothing) {
  Worker w;
  EXPECT_EQ(w.Stop(), 0);
  EXPECT_EQ(w.GetState(), 0);
}

TEST(OstThread, StopEndsTheWorkerOnceThroughTheEvent) {
  Worker w;
  w.Start(true, nullptr);
  EXPECT_EQ(w.Stop(), 1);
  EXPECT_TRUE(w.ended);
  EXPECT_EQ(w.GetState(), kOstThreadStopping);
  EXPECT_FALSE(w.HasEvent());
  EXPECT_EQ(w.Stop(), 0);
}

TEST(OstThread, RunFlagAloneEndsTheWorker) {
  std::atomic<int> flag{1};
  Worker w;
  w.Start(false, &flag);
  while (w.loops == 0) std::this_thread::yield();
  EXPECT_EQ(w.Stop(), 1);
  EXPECT_TRUE(w.ended);
  EXPECT_EQ(flag.load(), 0);
}

TEST(OstThread, OwnerClearingTheRunFlagEndsTheWorker) {
  std::atomic<int> flag{1};
  Worker w;
  w.Start(true, &flag);
  flag = 0;
  for (int k = 0; k < 500 && !w.ended; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(w.ended);
  EXPECT_EQ(w.Stop(), 1);  // the handle is still held until Stop
}

TEST(OstThread, DestructionWaitsForTheWorker) {
  std::atomic<bool> ended{false};
  {
    struct Slow : OstThread {
      explicit Slow(std::atomic<bool>& e) {
        m_stopEvent = std::make_unique<OstStopEvent>();
        m_thread = std::thread([this, &e] {
          while (!IsStopRequested(20)) {
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          e = true;
        });
      }
    } slow(ended);
  }
  EXPECT_TRUE(ended);
}
