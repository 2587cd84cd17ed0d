// Base of objects that own one background worker and stop it safely.
#pragma once

#include "platform/base/Sync.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// The state value that tells other threads the owner is being stopped.
constexpr int kOstThreadStopping = 3;

// The manual-reset stop event of a worker.
class OstStopEvent : public plat::Event {
public:
  OstStopEvent() : plat::Event(true) {}
  void Set() { set(); }
  // TRUE when set within waitMs milliseconds (0: just test).
  bool Wait(int waitMs) { return wait(waitMs > 0 ? waitMs : 0) == plat::WaitStatus::signalled; }
};

// A derived class starts its worker into m_thread, creates m_stopEvent (manual reset) and may
// lend a window's run flag (1 while the work may go on) in m_pRunFlag. The worker ends early
// when the run flag reads 0 or the stop event is set; it must poll them often and never wait
// for the owner's thread, because Stop blocks that thread until the worker has ended.
class OstThread {
public:
  OstThread() = default;
  // Stops the worker. A derived class whose worker uses its own members stops it in its own
  // destructor first.
  virtual ~OstThread();
  OstThread(const OstThread&) = delete;
  OstThread& operator=(const OstThread&) = delete;

  // 1 when a worker was stopped (run flag cleared and detached, event set, state 3, worker
  // joined, event deleted); 0 when none ran, and then nothing changes.
  virtual int Stop();

  int GetState() const { return m_nState.load(); }

protected:
  // For the worker: TRUE when it should end now (run flag 0, state 3 or the stop event set).
  // Waits up to waitMs for the stop event. A derived class sets its own state when it starts
  // a new worker.
  bool IsStopRequested(int waitMs = 0) const;

  uint32_t m_dwUserData = 0;                 // left to the derived classes
  std::unique_ptr<OstStopEvent> m_stopEvent;  // owned; null when there is none
  std::thread m_thread;                      // the worker; not joinable when none runs
  std::atomic<int> m_nState{0};              // kOstThreadStopping while stopping
  std::atomic<std::atomic<int>*> m_pRunFlag{nullptr};  // lent by somebody else, or null
};
